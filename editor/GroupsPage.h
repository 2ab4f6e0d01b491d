#pragma once
// The wizard page "Редактирование групп"; the group it shows is the
// window's CurrInstallGroup.
#include "editor/GroupsPanel.h"
#include "editor/WizardPage.h"

namespace editor {

class TGroupsPage : public TWizardPage {
 public:
  explicit TGroupsPage(TQuenbyFm& form);
  void FillPage() override { Panel.Fill(); }
  // A refused group name keeps the author on the page to mend it.
  bool StorePage() override { return Panel.Store(); }
  TGroupsPanel Panel;
};

}  // namespace editor
