#pragma once
// What the main window's buttons and tray items do.
class TInstallFm;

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
// Ends the auto-start countdown after user activity.
void StopCountdown(TInstallFm& form);
