#pragma once
// The wizard page "Редактирование программ"; the program it shows is the
// window's CurrInstallItem.
#include "editor/ProgramsPanel.h"
#include "editor/WizardPage.h"

namespace editor {

class TProgramsPage : public TWizardPage {
 public:
  explicit TProgramsPage(TQuenbyFm& form);
  void FillPage() override;
  bool StorePage() override {
    Panel.LeavePage();
    return true;
  }
  TProgramsPanel Panel;
};

}  // namespace editor
