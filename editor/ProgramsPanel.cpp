#include "editor/ProgramsPanel.h"

#include <algorithm>

#include "base/FlagScope.h"
#include "base/GdiHandle.h"
#include "editor/CheckOsDlg.h"
#include "editor/CheckOsRules.h"
#include "editor/Config.h"
#include "editor/DependsFm.h"
#include "editor/EditModel.h"
#include "editor/PageRules.h"
#include "editor/PicIconDlg.h"
#include "editor/PresetDlg.h"
#include "editor/ProgramRules.h"
#include "editor/SpecDlg.h"
#include "engine/ConfigSettings.h"
#include "engine/UserFunc.h"

namespace editor {

namespace {

constexpr int kMargin = 10, kSide = 25;
constexpr int kTreeBoxWidth = 276;
constexpr wchar_t kAllFiles[] = L"Все файлы (*.*)|*.*";

// Program nodes carry their program, group nodes their group.
TSoftwareTree TreeOf(ui::TTreeView& tree) { return TSoftwareTree(tree.Handle()); }

std::wstring GroupNodeText(const TInstallGroup& g) { return L"--- " + g.Group + L" ---"; }

// Whether the mouse is over a node's state image right now.
bool MouseOnStateImage(HWND tree) {
  TVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(tree, &hit.pt);
  TreeView_HitTest(tree, &hit);
  return (hit.flags & TVHT_ONITEMSTATEICON) != 0;
}

}  // namespace

TProgramTreeView::TProgramTreeView() {
  // Lines have to stay off: a tree view ignores TVS_FULLROWSELECT, set in CreateParams, when it
  // also has TVS_HASLINES.
  ShowLines = false;
  ShowButtons = false;
  ShowRoot = false;
  // Keeps the current program marked in the tree while the focus is in one of its property fields.
  HideSelection = false;
  ReadOnly = true;
}

void TProgramTreeView::CreateParams(ui::TCreateParams& p) {
  ui::TTreeView::CreateParams(p);
  p.style |= TVS_FULLROWSELECT | TVS_NOTOOLTIPS;
}

// Without a caller's pointer the panel falls back on ownCurrent_, so it can also work outside the
// form.
TProgramsPanel::TProgramsPanel(PInstallItem* current) : CurrInstallItem(current ? *current : ownCurrent_) {
  SetBounds(0, 0, 620, 560);
  CreateTreeSide();
  PrgBox.SetCaption(L" Программы ");
  PrgBox.SetParent(this);
  GroupWarningLabel.SetAutoSize(false);
  GroupWarningLabel.SetWordWrap(true);
  GroupWarningLabel.SetBounds(kMargin, 24, 300, 120);
  GroupWarningLabel.SetParent(&PrgBox);
  PrgBox.Stretch(&GroupWarningLabel, kMargin);
  PrgScrollBox.SetParent(&PrgBox);
  CreateGeneralBox();
  CreateExtraBox();
  CreateLinksBox();
  CreateCommandsBox();
  CreateRegistryBox();
  CreateConditionsBox();
}

void TProgramsPanel::CreateTreeSide() {
  PrgItemViewGb.SetCaption(L" Группы программ");
  PrgItemViewGb.SetParent(this);
  // The height here and the top of the button panel below are provisional; AlignControls sets both
  // from the height of the panel.
  SelectProgTree.SetBounds(kMargin, 20, kTreeBoxWidth - 2 * kMargin, 300);
  SelectProgTree.SetParent(&PrgItemViewGb);
  SelectProgTree.OnNotify = [this](NMHDR& h, bool& handled) { return TreeNotify(h, handled); };
  PrgItemEditPanel.SetBounds(kMargin, 330, kTreeBoxWidth - 2 * kMargin, 52);
  PrgItemEditPanel.SetParent(&PrgItemViewGb);
  struct TBt {
    ui::TButton* Bt;
    const wchar_t* Caption;
    int X, Y, W;
  };
  for (TBt b : {TBt{&PrgUpBt, L"Вверх", 0, 0, 60}, TBt{&PrgDownBt, L"Вниз", 64, 0, 60},
                TBt{&PrgAddBt, L"Добавить", 0, 27, 80}, TBt{&PrgDeleteBt, L"Удалить", 84, 27, 80},
                TBt{&PrgCopyBt, L"Дубликат", 168, 27, 80}}) {
    b.Bt->SetCaption(b.Caption);
    b.Bt->SetBounds(b.X, b.Y, b.W, 23);
    b.Bt->SetParent(&PrgItemEditPanel);
  }
  PrgUpBt.OnClick = [this] { PrgUpBtClick(); };
  PrgDownBt.OnClick = [this] { PrgDownBtClick(); };
  PrgAddBt.OnClick = [this] { PrgAddBtClick(); };
  PrgDeleteBt.OnClick = [this] { PrgDeleteBtClick(); };
  PrgCopyBt.OnClick = [this] { PrgCopyBtClick(); };
}

TPageBox& TProgramsPanel::NewBox(TPageBox& box, const wchar_t* caption, int height) {
  box.SetCaption(caption);
  box.SetBounds(0, 0, 320, height);
  box.SetAlign(ui::alTop);
  box.SetParent(&PrgScrollBox);
  return box;
}

int TProgramsPanel::EditRow(TPageBox& box, const std::wstring& label, ui::TEdit& edit, int y,
                            ui::TButton* browse, ui::TButton* view) {
  // The result is the y of the next row, so callers chain rows through it. A null browse or view
  // leaves that button out.
  return PlaceEditRow(labels_, box, label, edit, kMargin, y, 200, browse, view, kMargin);
}

void TProgramsPanel::CreateGeneralBox() {
  TPageBox& b = NewBox(PrgItemPropGb, L" Общие свойства ", 376);
  labels_.Add(&b, L"Родительская группа", kMargin, 20);
  GroupCb2.SetBounds(kMargin, 35, 200, 21);
  GroupCb2.SetParent(&b);
  b.Stretch(&GroupCb2, kMargin);
  int y = EditRow(b, L"Название программы", PrgNameEd, 62, nullptr, nullptr);
  labels_.Add(&b, L"Описание программы (подсказка)", kMargin, y);
  PrgDiskrEd.ScrollBars = ui::ssVertical;
  PrgDiskrEd.SetBounds(kMargin, y + 15, 200, 52);
  PrgDiskrEd.SetParent(&b);
  b.Stretch(&PrgDiskrEd, kMargin);
  y = EditRow(b, L"Папка программы", PrgFolderEd, y + 74, &PrgFolderEdBt, nullptr);
  for (auto [cb, caption] : {std::pair{&PrgDefaultCb, L"Пункт выбран по умолчанию"},
                             {&PrgFixedCb, L"Запрет изменения выбора"},
                             {&PrgVisibleCb, L"Скрыть пункт из списка"}}) {
    cb->SetCaption(caption);
    cb->SetBounds(kMargin, y, 280, 17);
    cb->SetParent(&b);
    // The three boxes share one handler, because together they decide the program's state image.
    cb->OnClick = [this] { PrgDefaultCbClick(); };
    y += 20;
  }
  y = EditRow(b, L"Пункт выбран по умолчанию в наборах:", PrgPresetEd, y + 4, &PrgPresetEdBt, nullptr);
  EditRow(b, L"Пункт отображается в наборах:", PrgVisibleInPresetEd, y, nullptr, nullptr);
  // Both set texts are changed through the EditPresets dialog only, which keeps them in the form
  // the set functions search.
  PrgPresetEd.SetReadOnly(true);
  PrgVisibleInPresetEd.SetReadOnly(true);

  GroupCb2.OnChange = [this] { GroupCb2Select(); };
  PrgNameEd.OnChange = [this] { PrgNameEdChange(PrgNameEd); };
  PrgFolderEdBt.OnClick = [this] { PrgFolderEdBtClick(); };
  PrgPresetEdBt.OnClick = [this] { PrgPresetEdBtClick(); };
}

void TProgramsPanel::CreateExtraBox() {
  TPageBox& b = NewBox(PrgItemExtPropGb, L"Дополнительные свойства ", 270);
  int y = EditRow(b, L"Производитель программы", PrgPublisherEdit, 20, nullptr, nullptr);
  y = EditRow(b, L"Сайт производителя программы", PrgPublisherURLEdit, y, nullptr, nullptr);
  // The two publisher fields are shown but disabled. They are still filled and stored with the
  // rest, so a program's values pass through unchanged.
  PrgPublisherEdit.SetEnabled(false);
  PrgPublisherURLEdit.SetEnabled(false);
  labels_.Add(&b, L"Иконка программы", kMargin, y);
  IconPanel.SetBounds(kMargin, y + 15, 48, 48);
  IconPanel.SetParent(&b);
  IconImage.SetBounds(8, 8, 32, 32);
  IconImage.SetParent(&IconPanel);
  IconFileEd.SetBounds(kMargin + 56, y + 15, 150, 21);
  IconFileEd.SetParent(&b);
  PlaceSideButton(IconFileEdBt, &b, L"...", 0, y + 15);
  b.KeepRight(&IconFileEdBt, kMargin);
  b.Stretch(&IconFileEd, kMargin + kSide + 2);
  IconNumEd.SetBounds(kMargin + 56, y + 42, 50, 21);
  IconNumEd.SetParent(&b);
  // The default -1 (no icon of its own) is a value too.
  IconNumEdUpDown.Min = -1;
  IconNumEdUpDown.Max = 999;
  IconNumEdUpDown.Associate = &IconNumEd;
  IconNumEdUpDown.SetBounds(kMargin + 106, y + 42, 17, 21);
  IconNumEdUpDown.SetParent(&b);
  y += 15 + 48 + 10;
  y = EditRow(b, L"Файл скриншота", PrgScreenShotEd, y, &PrgScreenShotEdBt, &PrgScreenShotEdPrevBt);
  EditRow(b, L"Файл описания", PrgNfotEd, y, &PrgNfotEdBt, &PrgNfotEdPrevBt);

  PrgPublisherEdit.OnChange = [this] { PrgNameEdChange(PrgPublisherEdit); };
  PrgPublisherURLEdit.OnChange = [this] { PrgNameEdChange(PrgPublisherURLEdit); };
  IconFileEdBt.OnClick = [this] { IconFileEdBtClick(); };
  PrgScreenShotEdBt.OnClick = [this] { PrgScreenShotEdBtClick(); };
  PrgScreenShotEdPrevBt.OnClick = [this] { PrgScreenShotEdPrevBtClick(); };
  PrgNfotEdBt.OnClick = [this] { PrgNfotEdBtClick(); };
  PrgNfotEdPrevBt.OnClick = [this] { PrgNfotEdPrevBtClick(); };
}

void TProgramsPanel::CreateLinksBox() {
  TPageBox& b = NewBox(PrgItemExDpGb, L" Зависимости и исключения ", 152);
  int y = EditRow(b, L"Зависит от программ (от всех)", PrgDependsEd, 20, &PrgDependsEdBt, nullptr);
  y = EditRow(b, L"Зависит от программ (от любой)", PrgOrDependsEd, y, nullptr, nullptr);
  EditRow(b, L"Исключая программы", PrgExcludeEd, y, nullptr, nullptr);
  for (ui::TEdit* e : {&PrgDependsEd, &PrgOrDependsEd, &PrgExcludeEd}) {
    e->SetReadOnly(true);
    // Only the first row has a button. All three edits leave the same 37 pixels at the right (10 +
    // 25 + 2), so that their edges line up.
    b.Stretch(e, kMargin + kSide + 2);
  }
  PrgDependsEdBt.OnClick = [this] { PrgDependsEdBtClick(); };
}

void TProgramsPanel::CreateCommandsBox() {
  TPageBox& b = NewBox(PrgItemCommandGb, L" Команды установки ", 250);
  PrgCommandEdit.SetBounds(kMargin, 22, 300, 130);
  PrgCommandEdit.SetParent(&b);
  b.Stretch(&PrgCommandEdit, kMargin);
  PrgCommandEdit.Folder = [this] { return PrgFolderEd.Text(); };
  ui::TLabel& killWait = labels_.Add(&b, L"Убивать процесс через (секунд):", kMargin, 163);
  // The edit follows the caption, however wide the font draws it.
  int x = std::max(200, killWait.Left() + killWait.Width() + 6);
  PrgKillWaitEd.SetBounds(x, 160, 50, 21);
  PrgKillWaitEd.SetParent(&b);
  UpDown3.Min = 0;
  UpDown3.Max = 100;
  UpDown3.Associate = &PrgKillWaitEd;
  UpDown3.SetBounds(x + 50, 160, 17, 21);
  UpDown3.SetParent(&b);
  int y = 188;
  for (auto [cb, caption] : {std::pair{&PrgRebootCb, L"Перезагрузить после установки программы"},
                             {&PrgMinToTrayCb, L"Свернуть перед стартом установки"},
                             {&RunAsNative64bitAppCb, L"Запускать как 64бит процесс"}}) {
    cb->SetCaption(caption);
    cb->SetBounds(kMargin, y, 290, 17);
    cb->SetParent(&b);
    y += 20;
  }
}

void TProgramsPanel::CreateRegistryBox() {
  TPageBox& b = NewBox(PrgItemRegGb, L" Работа с реестром ", 110);
  int y = EditRow(b, L"Импортировать до установки", PreRegEd, 20, &PreRegEditBt, nullptr);
  EditRow(b, L"Импортировать  после установки", PostRegEd, y, &PostRegEditBt, nullptr);
  PreRegEditBt.OnClick = [this] { PreRegEditBtClick(); };
  PostRegEditBt.OnClick = [this] { PostRegEditBtClick(); };
}

void TProgramsPanel::CreateConditionsBox() {
  TPageBox& b = NewBox(PrgItemCheckTagGb, L" Условия установки программы", 202);
  int y = EditRow(b, L"Проверять наличие файла", CheckTagFileEd, 20, &CheckTagFileEdCb, nullptr);
  labels_.Add(&b, L"Битность системы", kMargin, y);
  CheckBitsCb.SetBounds(kMargin, y + 15, 80, 21);
  CheckBitsCb.SetParent(&b);
  // The order of the entries matters: WinBitsEntryIndex and StoredWinBits translate between the
  // position in this list and the program's WinBits.
  for (const wchar_t* entry : WinBitsEntries) CheckBitsCb.Add(entry);
  // One version a row: the two captions side by side are wider than the box.
  y += 42;
  labels_.Add(&b, L"Минимальная версия системы", kMargin, y);
  CheckMinWinVerEd.SetBounds(kMargin, y + 15, 120, 21);
  CheckMinWinVerEd.SetParent(&b);
  y += 42;
  labels_.Add(&b, L"Максимальная версия системы", kMargin, y);
  CheckMaxWinVerEd.SetBounds(kMargin, y + 15, 120, 21);
  CheckMaxWinVerEd.SetParent(&b);
  for (ui::TEdit* e : {&CheckMinWinVerEd, &CheckMaxWinVerEd}) e->SetReadOnly(true);
  // One button serves both versions. At this point y is still that of the maximum's row, and 124
  // leaves 4 pixels after the edit, which is 120 wide.
  PlaceSideButton(CheckWinVerEdBt, &b, L"...", kMargin + 124, y + 15);
  CheckTagFileEdCb.OnClick = [this] { CheckTagFileEdCbClick(); };
  CheckWinVerEdBt.OnClick = [this] { CheckWinVerEdBtClick(); };
}

void TProgramsPanel::AlignControls() {
  ui::TPanel::AlignControls();
  // At 620 by 560 the right box starts at 4 + 276 + 6 = 286 and is 330 wide, the button panel sits
  // at 552 - 8 - 52 = 492, and the tree gets 492 - 6 - 20 = 466. The lower limits keep the sizes
  // positive in a small window; with the buttons at 80 the tree still has 54.
  int h = Height();
  PrgItemViewGb.SetBounds(4, 4, kTreeBoxWidth, h - 8);
  int buttonsTop = std::max(80, PrgItemViewGb.Height() - 8 - PrgItemEditPanel.Height());
  SelectProgTree.SetHeight(buttonsTop - 6 - SelectProgTree.Top());
  PrgItemEditPanel.SetTop(buttonsTop);
  int right = 4 + kTreeBoxWidth + 6;
  PrgBox.SetBounds(right, 4, std::max(200, Width() - right - 4), h - 8);
  PrgScrollBox.SetBounds(4, 18, PrgBox.Width() - 8, PrgBox.Height() - 22);
  GroupWarningLabel.SetHeight(std::max(40, PrgBox.Height() - 40));
}

void TProgramsPanel::SetTreeImages(ui::TImageList* images, ui::TImageList* stateImages) {
  SelectProgTree.SetImages(images);
  SelectProgTree.SetStateImages(stateImages);
  stateImages_ = stateImages;
}

std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> TProgramsPanel::CollapsibleBoxes() {
  return {{L"PrgItemPropGb", &PrgItemPropGb}, {L"PrgItemExtPropGb", &PrgItemExtPropGb},
          {L"PrgItemExDpGb", &PrgItemExDpGb}, {L"PrgItemCommandGb", &PrgItemCommandGb},
          {L"PrgItemRegGb", &PrgItemRegGb},   {L"PrgItemCheckTagGb", &PrgItemCheckTagGb}};
}

std::vector<ui::TEdit*> TProgramsPanel::MenuEdits() {
  return {&PrgNameEd,     &PrgFolderEd, &IconFileEd, &PrgScreenShotEd, &PrgNfotEd,
          &PrgKillWaitEd, &PreRegEd,    &PostRegEd,  &CheckTagFileEd};
}

// ---- the tree

void TProgramsPanel::FillProgramsPage() {
  {
    base::TFlagScope quiet(quiet_);
    CurrInstallItem = nullptr;
    pendingNodeMove_ = nullptr;
    TSoftwareTree tree = TreeOf(SelectProgTree);
    FillSoftwareTree(tree, false, false);
    AddMissingGroupNodes();
    for (auto& g : GroupList)
      for (auto& it : g->ItemList)
        if (it->INode) tree.SetStateImage(it->INode, ProgramStateImage(*it));
    // A fixed group never folds: it is shown open from the start.
    for (auto& g : GroupList)
      if (g->INode && g->Blocked) tree.Expand(g->INode, false);
    if (HTREEITEM first = tree.FirstNode()) tree.MakeVisible(first);
    SendMessageW(SelectProgTree.Handle(), WM_HSCROLL, SB_LEFT, 0);
    GroupCb2.Clear();
    for (auto& g : GroupList) GroupCb2.Add(g->Group);
  }
  PrgScrollBox.SetVisible(false);
  bool groups = !GroupList.empty();
  PrgItemEditPanel.SetVisible(groups);
  GroupWarningLabel.SetCaption(
      groups ? L"Свойства групп можно отредактировать на предидущей странице мастера!\r\n\r\nДля добавления "
               L"программы нажмите \"Добавить\" и отредактируйте свойста."
             : L"Нет (не созданно) ни одной группы программ!\r\n\r\nСоздать группы можно на предидущей "
               L"странице мастера!");
  GroupWarningLabel.SetVisible(true);
}

// The tree builder leaves out groups without programs; they are put in at
// their place in the list of groups.
void TProgramsPanel::AddMissingGroupNodes() {
  HWND wnd = SelectProgTree.Handle();
  // Holds the node of the group before the current one. TVI_FIRST puts a missing first group at
  // the top; with A present and B missing, B goes in right after A.
  HTREEITEM previous = TVI_FIRST;
  for (auto& g : GroupList) {
    if (!g->INode) {
      std::wstring text = GroupNodeText(*g);
      TVINSERTSTRUCTW ins{};
      ins.hParent = TVI_ROOT;
      ins.hInsertAfter = previous;
      ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
      ins.item.pszText = text.data();
      // Groups use three pictures: 2 for a fixed one, 0 for a folded one and, once it is opened, 1
      // from SelectProgTreeExpanded. A group added here has no programs and starts as folded.
      ins.item.iImage = ins.item.iSelectedImage = g->Blocked ? 2 : 0;
      ins.item.lParam = reinterpret_cast<LPARAM>(g.get());
      // State images count from 1, with 0 meaning none, so Selected is shifted by one.
      ins.item.state = INDEXTOSTATEIMAGEMASK(g->Selected + 1);
      ins.item.stateMask = TVIS_STATEIMAGEMASK;
      g->INode =
          reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    }
    previous = g->INode;
  }
}

void TProgramsPanel::LeavePage() {
  StoreItemProperties(CurrInstallItem);
  {
    base::TFlagScope quiet(quiet_);
    SelectProgTree.Clear();
  }
  for (auto& g : GroupList) {
    g->INode = nullptr;
    for (auto& it : g->ItemList) it->INode = nullptr;
  }
  CurrInstallItem = nullptr;
}

LRESULT TProgramsPanel::TreeNotify(NMHDR& h, bool& handled) {
  auto& nm = reinterpret_cast<NMTREEVIEWW&>(h);
  switch (h.code) {
    case TVN_SELCHANGINGW:
      if (!quiet_) SelectProgTreeChanging();
      return 0;
    case TVN_SELCHANGEDW:
      if (!quiet_) SelectProgTreeChange(nm.itemNew.hItem);
      return 0;
    case TVN_ITEMEXPANDINGW:
      // The answer matters for this notification alone: TRUE tells the tree to refuse the fold or
      // unfold, FALSE lets it go on.
      handled = true;
      refusedNode_ = nullptr;
      if (SelectProgTreeExpanding(nm.itemNew.hItem, nm.action & TVE_COLLAPSE)) return FALSE;
      refusedNode_ = nm.itemNew.hItem;
      // A request to collapse comes from an open node, so the refused action also tells which
      // state SelectProgTreeExpanded has to restore.
      refusedExpanded_ = (nm.action & TVE_COLLAPSE) != 0;
      return TRUE;
    case TVN_ITEMEXPANDEDW:
      SelectProgTreeExpanded(nm.itemNew.hItem);
      return 0;
    default:
      return 0;
  }
}

void TProgramsPanel::SelectProgTreeChanging() {
  // Runs before the selection moves, while the controls still show the old program. A null
  // CurrInstallItem skips the store, which PrgDeleteBtClick uses to leave a program without saving
  // it.
  if (CurrInstallItem) StoreItemProperties(CurrInstallItem);
}

void TProgramsPanel::SelectProgTreeChange(HTREEITEM node) {
  TSoftwareTree tree = TreeOf(SelectProgTree);
  PInstallItem item = tree.ItemOf(node);
  CurrInstallItem = item;
  if (item) {
    ShowItemProperties(item);
  } else {
    base::TFlagScope filling(FillingControls);
    GroupCb2.SetItemIndex(GroupCb2.Count() > 0 ? 0 : -1);
  }
  ShowPageState(item != nullptr);
  if (PInstallItem moved = pendingNodeMove_) {
    pendingNodeMove_ = nullptr;
    PlaceProgramNode(moved);
  }
}

void TProgramsPanel::ShowPageState(bool programShown) {
  PrgScrollBox.SetVisible(programShown);
  GroupWarningLabel.SetVisible(!programShown);
}

bool TProgramsPanel::SelectProgTreeExpanding(HTREEITEM node, bool collapse) {
  PInstallGroup g = TreeOf(SelectProgTree).GroupOf(node);
  // Program nodes pass, and so do the panel's own Expand calls. Without the quiet_ test, a mouse
  // resting on a state image could block an Expand that the code needs.
  if (!g || quiet_) return true;
  // A click on a state image marks, it does not fold.
  if (MouseOnStateImage(SelectProgTree.Handle())) return false;
  // A fixed group may be opened but not folded; other groups may do both.
  return !collapse || !g->Blocked;
}

void TProgramsPanel::SelectProgTreeExpanded(HTREEITEM node) {
  TSoftwareTree tree = TreeOf(SelectProgTree);
  PInstallGroup g = tree.GroupOf(node);
  if (!g) return;
  // Wine's tree folds a node even when the request was refused: it is put
  // back as it was.
  if (node == refusedNode_ && !quiet_ && tree.Expanded(node) != refusedExpanded_) {
    refusedNode_ = nullptr;
    base::TFlagScope quiet(quiet_);
    if (refusedExpanded_)
      tree.Expand(node, false);
    else
      tree.Collapse(node);
  }
  tree.SetImages(node, g->Blocked ? 2 : (tree.Expanded(node) ? 1 : 0));
}

HTREEITEM TProgramsPanel::InsertProgramNode(PInstallItem item, HTREEITEM after) {
  TVINSERTSTRUCTW ins{};
  // The group must already have its node, as a null parent would put the program at the root of
  // the tree. A null after makes it the first in its group.
  ins.hParent = item->Parent->INode;
  ins.hInsertAfter = after ? after : TVI_FIRST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  ins.item.pszText = item->Caption.data();
  ins.item.iImage = ins.item.iSelectedImage = static_cast<int>(item->ImageId);
  // The node holds the bare pointer that ItemOf returns, so it has to be deleted before its
  // program is destroyed.
  ins.item.lParam = reinterpret_cast<LPARAM>(item);
  ins.item.state = INDEXTOSTATEIMAGEMASK(ProgramStateImage(*item));
  ins.item.stateMask = TVIS_STATEIMAGEMASK;
  item->INode = reinterpret_cast<HTREEITEM>(
      SendMessageW(SelectProgTree.Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  return item->INode;
}

void TProgramsPanel::PlaceProgramNode(PInstallItem item) {
  if (!item || !item->Parent || !item->Parent->INode) return;
  TSoftwareTree tree = TreeOf(SelectProgTree);
  bool selected = item->INode && tree.Selected() == item->INode;
  {
    base::TFlagScope quiet(quiet_);
    if (item->INode) TreeView_DeleteItem(SelectProgTree.Handle(), item->INode);
    int index = ProgramIndex(*item);
    HTREEITEM after = index > 0 ? item->Parent->ItemList[index - 1]->INode : nullptr;
    InsertProgramNode(item, after);
    tree.Expand(item->Parent->INode, false);
    if (selected) tree.Select(item->INode);
  }
  SelectProgTree.Invalidate();
}

void TProgramsPanel::PaintProgramNode(PInstallItem item) {
  if (!item || !item->INode) return;
  TSoftwareTree tree = TreeOf(SelectProgTree);
  tree.SetImages(item->INode, static_cast<int>(item->ImageId));
  tree.SetStateImage(item->INode, ProgramStateImage(*item));
  // The caption is written each time too, because this method also runs while the name is being
  // typed.
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item->INode;
  it.pszText = item->Caption.data();
  TreeView_SetItem(SelectProgTree.Handle(), &it);
  RECT r;
  // FALSE asks for the whole line, which full row selection paints. An item out of view has no
  // rectangle and needs no repaint.
  if (TreeView_GetItemRect(SelectProgTree.Handle(), item->INode, &r, FALSE))
    InvalidateRect(SelectProgTree.Handle(), &r, TRUE);
}

// ---- the buttons

void TProgramsPanel::PlaceNewProgram(PInstallGroup group, PInstallItem reference,
                                     std::unique_ptr<TInstallItem> item) {
  PInstallItem raw = item.get();
  if (reference)
    InsertItemToGroup(group, reference, std::move(item));
  else
    AddItemToGroup(group, std::move(item));
  if (ProgramIndex(*raw) < 0) return;
  int index = ProgramIndex(*raw);
  {
    base::TFlagScope quiet(quiet_);
    InsertProgramNode(raw, index > 0 ? group->ItemList[index - 1]->INode : nullptr);
    TreeOf(SelectProgTree).Expand(group->INode, false);
  }
  // Selecting stores the program shown before and shows the new one.
  SelectProgTree.Select(raw->INode);
}

void TProgramsPanel::PrgAddBtClick() {
  TSoftwareTree tree = TreeOf(SelectProgTree);
  HTREEITEM node = tree.Selected();
  PInstallItem reference = tree.ItemOf(node);
  // With a program selected, the new one goes into its group with that program as the reference.
  // With a group selected it is appended there, and with nothing selected it goes to the first
  // group.
  PInstallGroup group = reference ? reference->Parent : tree.GroupOf(node ? node : tree.FirstNode());
  // Without groups there is nowhere to put a program.
  if (!group || !group->INode) return;
  std::unique_ptr<TInstallItem> item = MakeNewProgram(group);
  // Own copies of the default pictures let a later icon change write into them directly. A failed
  // copy answers -1, which max turns into 0, since as an unsigned index it would become a huge
  // number.
  item->ImageId = static_cast<uint32_t>(std::max(0, AppendImageCopy(SmallImages, 3)));
  item->ImageIdBig = static_cast<uint32_t>(std::max(0, AppendImageCopy(BigImages, 0)));
  // The copy of image 3 always lands behind it, so 0 can only mean failure. The program then shows
  // the built-in picture 3 itself; for the big list 0 is the built-in picture already.
  if (item->ImageId == 0) item->ImageId = 3;
  PlaceNewProgram(group, reference, std::move(item));
}

void TProgramsPanel::PrgCopyBtClick() {
  PInstallItem source = TreeOf(SelectProgTree).ItemOf(TreeOf(SelectProgTree).Selected());
  if (!source || !source->Parent) return;
  // The copy starts from what the page shows of its source.
  StoreItemProperties(source);
  PlaceNewProgram(source->Parent, source, CopyProgram(*source));
}

void TProgramsPanel::PrgDeleteBtClick() {
  TSoftwareTree tree = TreeOf(SelectProgTree);
  HTREEITEM node = tree.Selected();
  PInstallItem item = tree.ItemOf(node);
  if (!item) return;
  HTREEITEM next = tree.NextSibling(node);
  if (!next) next = TreeView_GetPrevSibling(SelectProgTree.Handle(), node);
  if (!next) next = tree.Parent(node);
  // The selection leaves the program before it goes; nothing of it is stored.
  CurrInstallItem = nullptr;
  tree.Select(next);
  {
    base::TFlagScope quiet(quiet_);
    TreeView_DeleteItem(SelectProgTree.Handle(), node);
  }
  item->INode = nullptr;
  if (CurrInstallItem == item) CurrInstallItem = nullptr;
  DeleteInstallItem(item);
}

void TProgramsPanel::MoveSelected(int delta) {
  PInstallItem item = TreeOf(SelectProgTree).ItemOf(TreeOf(SelectProgTree).Selected());
  if (!item || !item->Parent) return;
  int index = ProgramIndex(*item);
  int target = index + delta;
  // A move stays within the group: the first program moved up gives target -1 and the last moved
  // down gives the size of the list, and both are ignored.
  if (index < 0 || target < 0 || target >= static_cast<int>(item->Parent->ItemList.size())) return;
  MoveProgramInGroup(item, target);
  // Comes after the move in the list, since the node's new place is read from there.
  PlaceProgramNode(item);
}

void TProgramsPanel::PrgUpBtClick() { MoveSelected(-1); }

void TProgramsPanel::PrgDownBtClick() { MoveSelected(+1); }

// ---- the properties

void TProgramsPanel::ShowLinks(const TInstallItem& item) {
  PrgDependsEd.SetText(DependsText(item));
  PrgOrDependsEd.SetText(DependsOrText(item));
  PrgExcludeEd.SetText(ExcludeText(item));
}

void TProgramsPanel::ShowConditions(const TInstallItem& item) {
  base::TFlagScope filling(FillingControls);
  CheckMinWinVerEd.SetText(item.WinMinVer);
  CheckMaxWinVerEd.SetText(item.WinMaxVer);
  CheckBitsCb.SetItemIndex(WinBitsEntryIndex(item.WinBits));
  RunAsNative64bitAppCb.SetChecked(item.RunAsNative64bitApp);
}

void TProgramsPanel::ShowItemIcon(PInstallItem item) {
  HICON icon =
      BigImages ? ImageList_GetIcon(BigImages, static_cast<int>(item->ImageIdBig), ILD_NORMAL) : nullptr;
  IconImage.SetIcon(icon);
  // The image control gets the new icon before reset destroys the old one, so it never refers to a
  // destroyed icon. shownIcon_ has to own it, as ImageList_GetIcon makes a new icon on each call.
  shownIcon_.reset(icon);
  IconImage.Invalidate();
}

void TProgramsPanel::ShowItemProperties(PInstallItem item) {
  if (!item) return;
  base::TFlagScope filling(FillingControls);
  int group = -1;
  for (int i = 0; i < GroupCount(); ++i)
    if (GetGroup(i) == item->Parent) group = i;
  GroupCb2.SetItemIndex(group);
  PrgNameEd.SetText(item->Caption);
  PrgDiskrEd.SetText(BarsToLines(item->Description));
  PrgFolderEd.SetText(item->Folder);
  PrgDefaultCb.SetChecked(item->SelectDefault);
  PrgFixedCb.SetChecked(item->Fixed);
  PrgVisibleCb.SetChecked(!item->Visible);
  PrgPresetEd.SetText(item->Presets);
  PrgVisibleInPresetEd.SetText(item->VisibleInPresets);
  PrgPublisherEdit.SetText(item->Publisher);
  PrgPublisherURLEdit.SetText(item->PublisherURL);
  IconFileEd.SetText(item->IconFileName);
  IconNumEd.SetText(std::to_wstring(item->IconNumber));
  PrgScreenShotEd.SetText(item->ScreenShotImage);
  PrgNfotEd.SetText(item->NfoFileName);
  ShowLinks(*item);
  PrgCommandEdit.SetList(&item->Commands);
  PrgKillWaitEd.SetText(std::to_wstring(item->KillWait));
  PrgRebootCb.SetChecked(item->RebootNeed);
  PrgMinToTrayCb.SetChecked(item->MinToTray);
  PreRegEd.SetText(item->PreRegFile);
  PostRegEd.SetText(item->PostRegFile);
  CheckTagFileEd.SetText(item->CheckTagFile);
  ShowConditions(*item);
  ShowItemIcon(item);
}

void TProgramsPanel::StoreItemProperties(PInstallItem item) {
  if (!item) return;
  bool moved = false;
  {
    base::TFlagScope filling(FillingControls);
    PrgCommandEdit.Grid.HideEditor();
    int chosen = GroupCb2.ItemIndex();
    PInstallGroup target = chosen >= 0 && chosen < GroupCount() ? GetGroup(chosen) : nullptr;
    moved = target && MoveProgramToGroup(item, target);
    item->Caption = PrgNameEd.Text();
    item->Description = LinesToBars(PrgDiskrEd.Text());
    item->Folder = PrgFolderEd.Text();
    item->SelectDefault = PrgDefaultCb.Checked();
    item->Fixed = PrgFixedCb.Checked();
    item->Visible = !PrgVisibleCb.Checked();
    item->Presets = PrgPresetEd.Text();
    item->VisibleInPresets = PrgVisibleInPresetEd.Text();
    item->Publisher = PrgPublisherEdit.Text();
    item->PublisherURL = PrgPublisherURLEdit.Text();
    item->IconFileName = IconFileEd.Text();
    item->IconNumber = IconNumberFromText(IconNumEd.Text());
    item->ScreenShotImage = PrgScreenShotEd.Text();
    item->NfoFileName = PrgNfotEd.Text();
    item->KillWait = TimerFromText(PrgKillWaitEd.Text());
    item->RebootNeed = PrgRebootCb.Checked();
    item->MinToTray = PrgMinToTrayCb.Checked();
    item->RunAsNative64bitApp = RunAsNative64bitAppCb.Checked();
    item->PreRegFile = PreRegEd.Text();
    item->PostRegFile = PostRegEd.Text();
    item->CheckTagFile = CheckTagFileEd.Text();
    item->WinBits = StoredWinBits(item->WinBits, CheckBitsCb.ItemIndex());
    item->WinMinVer = CheckMinWinVerEd.Text();
    item->WinMaxVer = CheckMaxWinVerEd.Text();
  }
  // The moved program is the last of its new group, in the tree as in the
  // list; while the selection is leaving its node, the node moves after.
  TSoftwareTree tree = TreeOf(SelectProgTree);
  bool leaving = item->INode && tree.Selected() == item->INode && item != CurrInstallItem;
  if (moved) {
    if (quiet_ || leaving || item->INode == nullptr)
      pendingNodeMove_ = item;
    else
      PlaceProgramNode(item);
  }
  PaintProgramNode(item);
}

void TProgramsPanel::PrgNameEdChange(ui::TEdit& changed) {
  // Only typing counts: text set by ShowItemProperties is already in the program. The value goes
  // into the model at once, so that the tree shows a new name while it is typed.
  if (FillingControls || !CurrInstallItem) return;
  if (&changed == &PrgNameEd) CurrInstallItem->Caption = PrgNameEd.Text();
  if (&changed == &PrgPublisherEdit) CurrInstallItem->Publisher = PrgPublisherEdit.Text();
  if (&changed == &PrgPublisherURLEdit) CurrInstallItem->PublisherURL = PrgPublisherURLEdit.Text();
  PaintProgramNode(CurrInstallItem);
}

void TProgramsPanel::PrgDefaultCbClick() {
  // The boxes are filled one after another. Without this test, a click raised by the first would
  // write the former program's states of the other two into the program being shown.
  if (FillingControls || !CurrInstallItem) return;
  CurrInstallItem->SelectDefault = PrgDefaultCb.Checked();
  CurrInstallItem->Fixed = PrgFixedCb.Checked();
  CurrInstallItem->Visible = !PrgVisibleCb.Checked();
  PaintProgramNode(CurrInstallItem);
}

void TProgramsPanel::GroupCb2Select() {
  if (FillingControls || !CurrInstallItem) return;
  // A full store also carries out the move, since it reads the target group from the combo. The
  // program thus changes its group as soon as one is chosen.
  StoreItemProperties(CurrInstallItem);
}

// ---- browse, view and the dialogs

void TProgramsPanel::PrgFolderEdBtClick() {
  std::wstring text = PrgFolderEd.Text();
  if (PickFolderField(this, L"Выбор папки программы", true, text, FolderFieldBase()))
    PrgFolderEd.SetText(text);
}

void TProgramsPanel::PrgNfotEdBtClick() {
  std::wstring value = PrgNfotEd.Text();
  // The folder comes from its field rather than from the program, so a folder that was just typed
  // counts at once.
  if (SelectFile(SourceOverrideFolder, PrgFolderEd.Text(), value, false, L"Открыть файл описания", kAllFiles))
    PrgNfotEd.SetText(value);
}

void TProgramsPanel::PrgNfotEdPrevBtClick() {
  ViewTextFile(Handle(), SourceOverrideFolder, PrgFolderEd.Text(), PrgNfotEd.Text());
}

void TProgramsPanel::PrgScreenShotEdBtClick() {
  std::wstring value = PrgScreenShotEd.Text();
  if (SelectPictureFile(SourceOverrideFolder, ShotPickFolder(CommonShotFolder, PrgFolderEd.Text()), value))
    PrgScreenShotEd.SetText(value);
}

void TProgramsPanel::PrgScreenShotEdPrevBtClick() {
  PreviewPictureFile(Handle(), SourceOverrideFolder, PrgFolderEd.Text(), PrgScreenShotEd.Text());
}

void TProgramsPanel::PreRegEditBtClick() {
  std::wstring value = PreRegEd.Text();
  if (SelectRegFile(SourceOverrideFolder, PrgFolderEd.Text(), value)) PreRegEd.SetText(value);
}

void TProgramsPanel::PostRegEditBtClick() {
  std::wstring value = PostRegEd.Text();
  if (SelectRegFile(SourceOverrideFolder, PrgFolderEd.Text(), value)) PostRegEd.SetText(value);
}

void TProgramsPanel::CheckTagFileEdCbClick() {
  std::wstring value = CheckTagFileEd.Text();
  if (SelectFile(SourceOverrideFolder, PrgFolderEd.Text(), value, false, L"Открыть файл проверочного тэга",
                 kAllFiles))
    CheckTagFileEd.SetText(value);
}

void TProgramsPanel::PrgPresetEdBtClick() {
  if (!CurrInstallItem) return;
  // Both texts have the same type and the order is visible first, then selected; swapped arguments
  // would still compile. Cancel leaves both fields alone.
  std::wstring visible = PrgVisibleInPresetEd.Text(), selected = PrgPresetEd.Text();
  if (!EditPresets(Handle(), CurrInstallItem->Caption, visible, selected)) return;
  PrgVisibleInPresetEd.SetText(visible);
  PrgPresetEd.SetText(selected);
}

void TProgramsPanel::PrgDependsEdBtClick() {
  if (!CurrInstallItem) return;
  // The dialog gets the program itself, and StoreItemProperties does not read the link fields, so
  // these texts only need to be shown again.
  if (EditDepends(Handle(), *CurrInstallItem)) ShowLinks(*CurrInstallItem);
}

void TProgramsPanel::CheckWinVerEdBtClick() {
  if (!CurrInstallItem) return;
  EditCheckOs(Handle(), *CurrInstallItem);
  // The fields have to follow the program here, because the next store reads WinMinVer and
  // WinMaxVer back from them and stale texts would undo the dialog's choice.
  ShowConditions(*CurrInstallItem);
}

void TProgramsPanel::IconFileEdBtClick() {
  if (!CurrInstallItem) return;
  std::wstring file = IconFileEd.Text();
  int number = IconNumberFromText(IconNumEd.Text());
  if (!SelectIcon(Handle(), SourceOverrideFolder, PrgFolderEd.Text(), file, number)) return;
  IconFileEd.SetText(file);
  IconNumEd.SetText(std::to_wstring(number));
  // The pictures change at once, while the file name and number reach the program with the next
  // store. ApplyIcon therefore gets both as arguments.
  ApplyIcon(CurrInstallItem, file, number);
}

namespace {

// Puts the 16x16 icon, centred on the tree's background, in the list's slot.
void ReplaceSmallIcon(HIMAGELIST list, int index, HICON icon) {
  int cx = 16, cy = 16;
  ImageList_GetIconSize(list, &cx, &cy);
  base::TBitmapHandle bmp;
  {
    base::TWindowDC screen;
    base::TMemoryDC mem(screen.get());
    bmp.reset(CreateCompatibleBitmap(screen.get(), cx, cy));
    base::TSelectObject select(mem.get(), bmp.get());
    RECT all{0, 0, cx, cy};
    base::TBrushHandle back(CreateSolidBrush(TreeBackColor));
    FillRect(mem.get(), &all, back.get());
    DrawIconEx(mem.get(), (cx - 16) / 2, (cy - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
  }
  // A masked replace takes the mask from the colour: the same call as add.
  base::TImageListHandle one(ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 1));
  ImageList_AddMasked(one.get(), bmp.get(), TreeBackColor);
  if (base::TIconHandle masked{ImageList_GetIcon(one.get(), 0, ILD_NORMAL)})
    ImageList_ReplaceIcon(list, index, masked.get());
}

}  // namespace

void TProgramsPanel::ApplyIcon(PInstallItem item, const std::wstring& iconFile, int iconNumber) {
  std::wstring path = ItemIconPath(SourceOverrideFolder, PrgFolderEd.Text(), iconFile, CommonIconLib);
  if (path.empty() && iconNumber < 0) return;
  // Copies and programs without an icon of their own show the same slots:
  // this program takes slots of its own before its icon changes.
  if (ItemImageSlotsShared(*item)) {
    int small = AppendImageCopy(SmallImages, static_cast<int>(item->ImageId));
    int big = AppendImageCopy(BigImages, static_cast<int>(item->ImageIdBig));
    if (small >= 0) item->ImageId = static_cast<uint32_t>(small);
    if (big >= 0) item->ImageIdBig = static_cast<uint32_t>(big);
  }
  if (base::TIconHandle sm = ExtractFileIcon(path, iconNumber, true); sm && SmallImages) {
    ReplaceSmallIcon(SmallImages, static_cast<int>(item->ImageId), sm.get());
  }
  if (base::TIconHandle large = ExtractFileIcon(path, iconNumber, false); large && BigImages)
    ImageList_ReplaceIcon(BigImages, static_cast<int>(item->ImageIdBig), large.get());
  ShowItemIcon(item);
  PaintProgramNode(item);
}

}  // namespace editor
