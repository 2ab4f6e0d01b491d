#pragma once
// The stage pages of the main window: each routine shows or hides the
// controls of its page.
#include <string>
#include <vector>

class TInstallFm;

void ShowWelcomePage(TInstallFm& form, bool Shown);
void ShowLicensePage(TInstallFm& form, bool Shown);
void ShowPresetsPage(TInstallFm& form, bool Shown);
void ShowSelectProgPage(TInstallFm& form, bool Shown);
void ShowPreparePage(TInstallFm& form, bool Shown);
void ShowPreInstallPage(TInstallFm& form, bool Shown);
void ShowInstallPage(TInstallFm& form, bool Shown);
void ShowPostInstallPage(TInstallFm& form, bool Shown);
void ShowRebootPage(TInstallFm& form, bool Shown);
void ShowFinishPage(TInstallFm& form, bool Shown);
// The page shown when the countdown stops: the welcome texts without waiting,
// the quick-selection buttons on the program page.
void ShowCountdownStopped(TInstallFm& form);
// Every page hidden (the window's creation starts from a bare surface).
void HideAllPages(TInstallFm& form);

// The static preview of demo stage 1 to 15.
void ShowDemoStage(TInstallFm& form, int Stage);

// The line the log view starts at: two lines above the last start banner;
// -2 without one.
int LastLogStartLine(const std::vector<std::wstring>& Lines);
// Around every page change.
void BeginPageUpdate();
void EndPageUpdate();
