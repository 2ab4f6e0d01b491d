#pragma once
// The wizard page "Подготовка и завершение установки".
#include "editor/PrePostPanel.h"
#include "editor/WizardPage.h"

namespace editor {

class TPrePostPage : public TWizardPage {
 public:
  explicit TPrePostPage(TQuenbyFm& form);
  void FillPage() override { Panel.Fill(); }
  bool StorePage() override { return Panel.Store(); }
  TPrePostPanel Panel;
};

}  // namespace editor
