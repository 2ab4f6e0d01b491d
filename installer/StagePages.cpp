#include "installer/StagePages.h"

#include "installer/InstallForm.h"

// The pages' controls come with the skinned window; until they exist the
// routines have nothing to show or hide.
void ShowWelcomePage(TInstallFm&, bool) {}
void ShowLicensePage(TInstallFm&, bool) {}
void ShowPresetsPage(TInstallFm&, bool) {}
void ShowSelectProgPage(TInstallFm&, bool) {}
void ShowPreparePage(TInstallFm&, bool) {}
void ShowPreInstallPage(TInstallFm&, bool) {}
void ShowInstallPage(TInstallFm&, bool) {}
void ShowPostInstallPage(TInstallFm&, bool) {}
void ShowRebootPage(TInstallFm&, bool) {}
void ShowFinishPage(TInstallFm&, bool) {}

void HideAllPages(TInstallFm& form) {
  ShowWelcomePage(form, false);
  ShowLicensePage(form, false);
  ShowPresetsPage(form, false);
  ShowSelectProgPage(form, false);
  ShowPreparePage(form, false);
  ShowPreInstallPage(form, false);
  ShowInstallPage(form, false);
  ShowPostInstallPage(form, false);
  ShowRebootPage(form, false);
  ShowFinishPage(form, false);
}

void ShowDemoStage(TInstallFm& form, int Stage) {
  // A preview shows controls only; the tray button works in every stage.
  if (form.TrayBt) form.TrayBt->SetEnabled(true);
}
