#pragma once
// The controls of the groups page: the groups in their order, and the name,
// description and kind of the group shown. A group's name is checked when
// the group is stored: a name that would not read back as this group is
// refused with a message and the group keeps the name it had.
#include <functional>
#include <string>

#include "editor/PageKit.h"
#include "engine/InstallProc.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

namespace editor {

// One item per group, its kind's image before its name.
class TGroupListBox : public ui::TListBox {
 public:
  TGroupListBox();
  PInstallGroup Group(int index) const { return reinterpret_cast<PInstallGroup>(ItemData(index)); }
  int IndexOf(PInstallGroup group) const;

 protected:
  void DrawItem(int index, const RECT& rect, UINT state) override;
};

class TGroupsPanel : public ui::TPanel {
 public:
  // The group shown lives in current when one is given (the window's own
  // field), otherwise in the panel.
  explicit TGroupsPanel(PInstallGroup* current = nullptr);

  // Fills the list and shows the first group.
  void Fill();
  // Stores the group shown; false when its name was refused.
  bool Store() { return StoreGroupProperties(CurrInstallGroup); }

  TPlainPageBox PrgGroupGb, PrgGroupPropGb;
  TGroupListBox GroupListBox;
  ui::TButton GrpAddBt, GrpDelBt, GrpUpBt, GrpDownBt;
  ui::TEdit NameGroupEd;
  ui::TMemo DescrGroupEd;
  ui::TRadioButton NormGroupRb, ExpandGroupRb, BlockedGroupRb;

  // The group shown (not owned); none before the page is filled.
  PInstallGroup& CurrInstallGroup;

  void ShowGroupProperties(PInstallGroup group);
  bool StoreGroupProperties(PInstallGroup group);
  void GroupListBoxClick();
  void GrpAddBtClick();
  void GrpDelBtClick();
  void GrpUpBtClick();
  void GrpDownBtClick();
  void NameGroupEdChange();
  void NormGroupRbClick();

  // Tells the author why a name was refused (a message dialog unless set).
  std::function<void(const std::wstring&)> OnRefused;

 protected:
  void AlignControls() override;

 private:
  void RepaintGroup(PInstallGroup group);
  void TakeKind(PInstallGroup group);
  void Move(int delta);
  // The name the group had when it was shown: kept when the new one is refused.
  std::wstring shownName_;
  PInstallGroup ownCurrent_ = nullptr;
  bool filling_ = false;
  TPageLabels labels_;
};

}  // namespace editor
