#pragma once
// The wizard page "Редактирование заголовка".
#include "editor/HeaderPanel.h"
#include "editor/WizardPage.h"

namespace editor {

class THeaderPage : public TWizardPage {
 public:
  explicit THeaderPage(TQuenbyFm& form);
  void FillPage() override { Panel.Fill(); }
  bool StorePage() override { return Panel.Store(); }
  THeaderPanel Panel;
};

}  // namespace editor
