#pragma once
// The wizard page "Редактирование программ"; the program it shows is the
// window's CurrInstallItem.
#include "editor/ProgramsPanel.h"
#include "editor/WizardPage.h"

class TProgramsPage : public TWizardPage {
 public:
  explicit TProgramsPage(TQuenbyFm& form);
  void FillPage() override;
  void StorePage() override { Panel.LeavePage(); }
  TProgramsPanel Panel;

 protected:
  void AlignControls() override;
};
