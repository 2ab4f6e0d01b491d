#pragma once
// The stages of the main window and the routine that enters them.
#include <cstdint>
#include <string>

namespace installer {

enum TInstallState : uint8_t {
  isStartup,
  isWelcome,
  isLicenseConfirm,
  isSelectPreset,
  isSelectProg,
  isPrepare,
  isPreInstall,
  isInstallProg,
  isPostInstall,
  isReboot,
  isFinish,
};

class TInstallFm;

void SetInstallState(TInstallFm& form, TInstallState state);
// The start-up stage: the checks, the log and the first page.
void Startup(TInstallFm& form);
// The 5 ms one-shot tick after the window's creation.
void StartDelayTimerTimer(TInstallFm& form);
// Fills the preset list and chooses the preset.
void InitPresets(TInstallFm& form);
// Loads the programs once, with the loading indicator.
void PrepareSelection(TInstallFm& form);
// The three run stages; each enters the next stage itself.
void RunPreInstall(TInstallFm& form);
void RunInstallItems(TInstallFm& form);
void RunPostInstall(TInstallFm& form);
// Minutes and seconds ("%2.2d:%2.2d") of a time in hundredths of a second.
std::wstring FormatCountdown(int hundredths);
// The finish choice and the last stage label.
void UpdateRebootCaption(TInstallFm& form);

}  // namespace installer
