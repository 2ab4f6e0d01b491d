#include "installer/SkinnedUI.h"

#include "controls/CommonCtrl.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/TrayIcon.h"

// The controls of the skin are created here; for now the window has only its
// design-time parts, and the tray menu is bound to its handlers.
void BuildSkinnedUI(TInstallFm& form) {
  PEMode = IsSystemSetupInProgress();
  BindTrayMenu(form);
}

void ApplySkinColors(TInstallFm&) {}

void SetTestMode(TInstallFm& form, bool Value) {
  IsTest = Value;
  if (form.TestModeLabel) form.TestModeLabel->SetVisible(IsTest);
}

void SetDemoStage(TInstallFm& form, int Stage) {
  if (Stage <= 0) return;
  DemoStage = Stage;
  IsTest = true;
  if (form.TestModeLabel) form.TestModeLabel->Show();
}

void SetDesignerBorders(TInstallFm&, bool Value) { DesignerBorders = Value; }

void BindTrayMenu(TInstallFm& form) {
  form.RestoreMi->OnClick = [&form] { TrayMenuClick(form); };
  form.ScipMi->OnClick = [&form] { ScipBtClick(form); };
  form.HelpMi->OnClick = [&form] { HelpBtClick(form); };
  form.AboutMi->OnClick = [&form] { CopyRightLabelClick(form); };
  form.CloseMi->OnClick = [&form] { CloseBtClick(form); };
}
