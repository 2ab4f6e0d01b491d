#include "editor/GroupsPanel.h"

#include <commctrl.h>

#include "controls/MyDialogs.h"
#include "editor/EditModel.h"
#include "editor/PageLogic.h"
#include "editor/PageRules.h"

using namespace controls;

namespace editor {

namespace {
constexpr int kMargin = 12;
constexpr int kImageWidth = 16, kImageHeight = 20;
}  // namespace

TGroupListBox::TGroupListBox() {
  Style = ui::lbOwnerDrawFixed;
  SetItemHeight(22);
}

int TGroupListBox::IndexOf(PInstallGroup group) const {
  for (int i = 0; i < Count(); ++i)
    if (Group(i) == group) return i;
  return -1;
}

// The background is painted before the index is checked, so a call without a valid item still
// clears its rectangle. The text drawn is the group's own name; the item's text is used only when
// no group is attached.
void TGroupListBox::DrawItem(int index, const RECT& rect, UINT state) {
  ui::TCanvas& c = ItemCanvas();
  bool selected = state & ODS_SELECTED;
  c.Brush.SetColor(selected ? ui::clHighlight : Color());
  c.FillRect(rect);
  if (index < 0 || index >= Count()) return;
  PInstallGroup g = Group(index);
  int height = rect.bottom - rect.top;
  if (SmallImages && g)
    ImageList_Draw(SmallImages, GroupKindImage(*g), c.Handle(), rect.left + 2,
                   rect.top + (height - kImageHeight) / 2, ILD_TRANSPARENT);
  c.Font.SetColor(selected ? ui::clHighlightText : Font().Color());
  c.Brush.SetStyle(ui::bsClear);
  RECT r = rect;
  r.left += 2 + kImageWidth + 4;
  c.DrawText(g ? g->Group : Item(index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// CurrInstallGroup is a reference: given the window's field, each change here is seen by the
// window at once. Binding it to ownCurrent_ before that member is initialised is allowed, as
// nothing is read yet.
TGroupsPanel::TGroupsPanel(PInstallGroup* current) : CurrInstallGroup(current ? *current : ownCurrent_) {
  SetBounds(0, 0, 620, 500);
  PrgGroupGb.SetCaption(L" Группы программ ");
  PrgGroupGb.SetParent(this);
  GroupListBox.SetBounds(kMargin, 22, 400, 180);
  GroupListBox.SetParent(&PrgGroupGb);
  PrgGroupGb.Stretch(&GroupListBox, kMargin + 75 + 8);
  int y = 22;
  // Only the first entry spells out std::pair; the element type is deduced from it and the braces
  // after it are converted.
  for (auto [bt, caption] : {std::pair{&GrpAddBt, L"Добавить"},
                             {&GrpDelBt, L"Удалить"},
                             {&GrpUpBt, L"Вверх"},
                             {&GrpDownBt, L"Вниз"}}) {
    bt->SetCaption(caption);
    bt->SetBounds(0, y, 75, 23);
    bt->SetParent(&PrgGroupGb);
    PrgGroupGb.KeepRight(bt, kMargin);
    y += 27;
  }

  PrgGroupPropGb.SetCaption(L" Свойства группы ");
  PrgGroupPropGb.SetParent(this);
  labels_.Add(&PrgGroupPropGb, L"Название группы", kMargin, 20);
  NameGroupEd.SetBounds(kMargin, 35, 400, 21);
  NameGroupEd.SetParent(&PrgGroupPropGb);
  PrgGroupPropGb.Stretch(&NameGroupEd, kMargin);
  labels_.Add(&PrgGroupPropGb, L"Описание группы", kMargin, 62);
  DescrGroupEd.ScrollBars = ui::ssVertical;
  DescrGroupEd.SetBounds(kMargin, 77, 400, 70);
  DescrGroupEd.SetParent(&PrgGroupPropGb);
  PrgGroupPropGb.Stretch(&DescrGroupEd, kMargin);
  labels_.Add(&PrgGroupPropGb, L"Вид группы:", kMargin, 156);
  y = 174;
  for (auto [rb, caption] : {std::pair{&NormGroupRb, L"Обычная группа"},
                             {&ExpandGroupRb, L"Развернутая группа"},
                             {&BlockedGroupRb, L"Развернутая и зафиксированная группа"}}) {
    rb->SetCaption(caption);
    rb->SetBounds(kMargin, y, 320, 17);
    rb->SetParent(&PrgGroupPropGb);
    rb->OnClick = [this] { NormGroupRbClick(); };
    y += 21;
  }

  // The handlers are attached last, so nothing done while the controls are built can call them.
  GroupListBox.OnClick = [this] { GroupListBoxClick(); };
  GrpAddBt.OnClick = [this] { GrpAddBtClick(); };
  GrpDelBt.OnClick = [this] { GrpDelBtClick(); };
  GrpUpBt.OnClick = [this] { GrpUpBtClick(); };
  GrpDownBt.OnClick = [this] { GrpDownBtClick(); };
  NameGroupEd.OnChange = [this] { NameGroupEdChange(); };
  DescrGroupEd.OnChange = [this] { NameGroupEdChange(); };
}

void TGroupsPanel::AlignControls() {
  ui::TPanel::AlignControls();
  int w = Width() - 8, h = Height();
  // The list box takes what the fixed lower box leaves. At a height of 500 it gets 500 - 264 =
  // 236, and the lower box runs from 246 to 498. Below a height of 384 the list stays at 120 and
  // the lower box reaches past that space.
  int listHeight = std::max(120, h - 252 - 12);
  PrgGroupGb.SetBounds(4, 4, w, listHeight);
  GroupListBox.SetHeight(std::max(60, listHeight - 22 - 10));
  PrgGroupPropGb.SetBounds(4, 4 + listHeight + 6, w, 252);
}

void TGroupsPanel::Fill() {
  GroupListBox.Clear();
  // Cleared before the first selection, so that GroupListBoxClick does not store the old controls
  // into a group that may no longer exist.
  CurrInstallGroup = nullptr;
  for (auto& g : GroupList) GroupListBox.Add(g->Group, reinterpret_cast<LPARAM>(g.get()));
  if (GroupListBox.Count() > 0) GroupListBox.SetItemIndex(0);
  GroupListBoxClick();
  // With an empty list GroupListBoxClick returns early, so the controls are emptied and disabled
  // here.
  if (!CurrInstallGroup) ShowGroupProperties(nullptr);
}

void TGroupsPanel::GroupListBoxClick() {
  int i = GroupListBox.ItemIndex();
  if (i < 0) return;
  // Must come before CurrInstallGroup changes, since the controls still hold the old group's
  // values. A refused name does not stop the change of group.
  StoreGroupProperties(CurrInstallGroup);
  CurrInstallGroup = GroupListBox.Group(i);
  ShowGroupProperties(CurrInstallGroup);
}

void TGroupsPanel::ShowGroupProperties(PInstallGroup group) {
  filling_ = true;
  bool has = group != nullptr;
  for (ui::TWinControl* c :
       std::initializer_list<ui::TWinControl*>{&NameGroupEd, &DescrGroupEd, &NormGroupRb, &ExpandGroupRb,
                                               &BlockedGroupRb, &GrpDelBt, &GrpUpBt, &GrpDownBt})
    c->SetEnabled(has);
  if (has) {
    shownName_ = group->Group;
    NameGroupEd.SetText(group->Group);
    if (NameGroupEd.HandleAllocated()) SendMessageW(NameGroupEd.Handle(), EM_LIMITTEXT, 255, 0);
    DescrGroupEd.SetText(BarsToLines(group->Description));
    // The order decides: the ordinary kind is the starting point, and a group with both flags set
    // ends on the blocked button.
    NormGroupRb.SetChecked(true);
    if (group->Expandet) ExpandGroupRb.SetChecked(true);
    if (group->Blocked) BlockedGroupRb.SetChecked(true);
  } else {
    shownName_.clear();
    NameGroupEd.SetText(L"");
    DescrGroupEd.SetText(L"");
    NormGroupRb.SetChecked(true);
  }
  filling_ = false;
}

void TGroupsPanel::TakeKind(PInstallGroup group) {
  group->Expandet = ExpandGroupRb.Checked();
  group->Blocked = BlockedGroupRb.Checked();
}

// Only the name can be refused; description and kind are stored either way. On refusal the group
// goes back to shownName_ and not merely to its present name, because NameGroupEdChange may have
// written several acceptable names while the author was typing. The edit gets the old name back
// too, so storing again does not repeat the message.
bool TGroupsPanel::StoreGroupProperties(PInstallGroup group) {
  if (!group) return true;
  bool wasFilling = filling_;
  filling_ = true;
  std::wstring name = NameGroupEd.Text();
  std::wstring problem = GroupNameProblem(name, group);
  bool accepted = problem.empty();
  group->Group = accepted ? name : shownName_;
  if (accepted) shownName_ = name;
  group->Description = LinesToBars(DescrGroupEd.Text());
  TakeKind(group);
  if (!accepted) NameGroupEd.SetText(shownName_);
  RepaintGroup(group);
  filling_ = wasFilling;
  if (!accepted) {
    std::wstring text = L"Название группы \"" + name + L"\" не принято.##" + problem +
                        L"\r\nГруппа сохраняет прежнее название \"" + shownName_ + L"\".";
    if (OnRefused)
      OnRefused(text);
    else
      MyMessageDlg(text, L"Ошибка в названии группы.", mtError, MsgDlgBtn(mbOK));
  }
  return accepted;
}

void TGroupsPanel::RepaintGroup(PInstallGroup group) {
  int i = GroupListBox.IndexOf(group);
  if (i < 0) return;
  GroupListBox.SetItem(i, group->Group);
  GroupListBox.Invalidate();
}

void TGroupsPanel::NameGroupEdChange() {
  if (filling_ || !CurrInstallGroup) return;
  // The list follows the typing; a name that could not be saved reaches the
  // group only when it is stored, and is refused there.
  std::wstring name = NameGroupEd.Text();
  // shownName_ is left alone here, so a later refusal can still return to the name from before the
  // typing.
  if (GroupNameProblem(name, CurrInstallGroup).empty()) CurrInstallGroup->Group = name;
  CurrInstallGroup->Description = DescrGroupEd.Text();
  TakeKind(CurrInstallGroup);
  int i = GroupListBox.IndexOf(CurrInstallGroup);
  if (i >= 0) {
    GroupListBox.SetItem(i, name);
    GroupListBox.Invalidate();
  }
}

void TGroupsPanel::NormGroupRbClick() {
  if (filling_ || !CurrInstallGroup) return;
  TakeKind(CurrInstallGroup);
  // The image in the row depends on the kind, so the row has to be drawn again.
  RepaintGroup(CurrInstallGroup);
}

void TGroupsPanel::GrpAddBtClick() {
  // Stored before the new name is made, so that MakeNewGroupName compares against the names as
  // they now stand.
  StoreGroupProperties(CurrInstallGroup);
  PInstallGroup g = AddGroup(MakeNewGroupName(), L"Описание новой группы");
  int i = GroupListBox.Add(g->Group, reinterpret_cast<LPARAM>(g));
  GroupListBox.SetItemIndex(i);
  GroupListBoxClick();
}

void TGroupsPanel::GrpDelBtClick() {
  int i = GroupListBox.ItemIndex();
  if (i < 0) return;
  StoreGroupProperties(CurrInstallGroup);
  CurrInstallGroup = nullptr;
  DeleteInstallGroup(GroupListBox.Group(i));
  GroupListBox.Delete(i);
  int next = SelectionAfterDelete(i, GroupListBox.Count());
  GroupListBox.SetItemIndex(next);
  if (next >= 0)
    GroupListBoxClick();
  else
    ShowGroupProperties(nullptr);
}

// The model moves first and its refusal leaves the list alone. The row is then taken out and put
// back at i + delta: in A B C, moving C up leaves A B and inserts at 1, giving A C B. The same
// group stays shown, so nothing needs storing.
void TGroupsPanel::Move(int delta) {
  int i = GroupListBox.ItemIndex();
  if (i < 0 || !MoveGroup(i, delta)) return;
  std::wstring text = GroupListBox.Item(i);
  LPARAM data = GroupListBox.ItemData(i);
  GroupListBox.Delete(i);
  GroupListBox.Insert(i + delta, text, data);
  GroupListBox.SetItemIndex(i + delta);
}

void TGroupsPanel::GrpUpBtClick() { Move(-1); }

void TGroupsPanel::GrpDownBtClick() { Move(+1); }

}  // namespace editor
