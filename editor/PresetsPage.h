#pragma once
// The wizard page "Редактирование пресетов".
#include "editor/PresetsPanel.h"
#include "editor/WizardPage.h"

namespace editor {

class TPresetsPage : public TWizardPage {
 public:
  explicit TPresetsPage(TQuenbyFm& form);
  void FillPage() override { Panel.Fill(); }
  bool StorePage() override { return Panel.Store(); }
  TPresetsPanel Panel;
};

}  // namespace editor
