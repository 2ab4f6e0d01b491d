#pragma once
// What the main window's buttons and tray items do.
#include <windows.h>

#include <string>

#include "ui/Types.h"

namespace installer {

class TInstallFm;

// The exit code of a run whose reboot or power-off the system refused.
constexpr int ShutdownFailedExitCode = 10;

// Cancels or closes, after the confirmation the configuration asks for.
void CloseBtClick(TInstallFm& form);
// Closes as the Close button does, without asking (the end of the Windows
// session): the cancellation is logged, the exit code set, the window closed
// and released at once, since the process may end as soon as the message
// has been answered.
void EndSessionClose(TInstallFm& form);
void ScipBtClick(TInstallFm& form);
void HelpBtClick(TInstallFm& form);
void CopyRightLabelClick(TInstallFm& form);
// Prev (Tag 1) and Next (Tag 2).
void NextBtClick(TInstallFm& form, int Tag);
void LicConfirmBtClick(TInstallFm& form);
void FinishBtClick(TInstallFm& form);
// User button 1 to 3.
void UserFuncBtClick(TInstallFm& form, int Tag);
// The finish action: reboot (Tag 1), power off (2) or close (3).
void CheckRebootBtClick(TInstallFm& form, int Tag);
void NoRebootBtClick(TInstallFm& form);
void ReadMeMemoKeyDown(TInstallFm& form, WORD& Key, ui::TShiftState Shift);
void ReadMeMemoMouseDown(TInstallFm& form, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
// Ends the auto-start countdown after user activity.
void StopCountdown(TInstallFm& form);
// The auto-start countdown's tick (100 ms).
void StartDefautInstallTimerTimer(TInstallFm& form);
// The reboot countdown's tick.
void RebootTimerTimer(TInstallFm& form);
// Its interval: 100 ms before a resume reboot, else 1 s (the bar loses a
// twentieth each tick). A "/test" run takes ZELVAR_TEST_REBOOT_TICK (1 to
// 1000 ms) instead, so that a test of the page does not wait it out.
UINT RebootTickInterval();
// With key preview: the countdown's end and the demo stepping.
void FormKeyUp(TInstallFm& form, WORD& Key, ui::TShiftState Shift);
// F10 (screenshot) and F1 (help); true when the key was handled.
bool FormShortCut(TInstallFm& form, WORD Key, ui::TShiftState Shift);
// Where F10 saves the window: the program's folder, "Shots_", the local date
// and time without any character a file name cannot hold, ".jpg".
std::wstring ShotFileName();

}  // namespace installer
