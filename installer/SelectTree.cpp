#include "installer/SelectTree.h"

#include <algorithm>

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "controls/RichViewFm.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "ui/Application.h"

namespace installer {

using namespace controls;

namespace {

constexpr COLORREF FocusFrameColor = RGB(0, 0, 255);
constexpr int CaptionGap = 5;

// A missing list or one without a handle counts as zero wide, so its zone in the row vanishes.
int ImageWidth(const ui::TImageList* list) { return list && list->Handle() ? list->Width() : 0; }
int ImageHeight(const ui::TImageList* list) { return list && list->Handle() ? list->Height() : 0; }

int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
  base::TSelectObject sel(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
  return size.cx;
}

// A program's row shows the information marker between its icon and caption.
bool ShowsNfoMarker(const TInstallItem* item) { return item && !NoNfoPreview; }

void SetFontFrom(ui::TFont& font, const TFontParam& p) {
  font.SetName(p.Name);
  font.SetSize(p.Size);
  font.SetStyle(p.Style);
  font.SetColor(p.Color);
}

// The group a click asked to select whole that stayed partly selected (a
// fixed program or an exclusion kept one out): its next click clears it.
PInstallGroup PartialSelectAsked = nullptr;  // not owned; only compared

// Brings a group's pictures and stored state in line with its programs. State 2 means partly
// selected; it leaves St3Checked as it was, while 0 and 1 overwrite it.
void RefreshGroupImages(TSoftwareTree& tree, TInstallGroup& g) {
  for (auto& it : g.ItemList)
    if (it->Visible && it->INode) tree.SetStateImage(it->INode, ItemStateImage(*it));
  uint8_t state = GroupCheckState(g);
  g.Selected = state;
  if (state != 2) g.St3Checked = state == 1;
  if (g.INode) tree.SetStateImage(g.INode, GroupStateImage(g));
}

}  // namespace

// The borders run from left to right, each zone excluding its right edge. With Left 0, Indent 19
// and both widths 16, a program row gives None up to 18, Check for 19 to 34, FirstIcon for 35 to
// 50, SecondIcon for 51 to 66 and Caption from 67. A group has no second icon, so its caption
// begins at 51.
TTreeZone RowZoneAt(int x, const TRowGeometry& row, bool program) {
  int a = row.Left + row.Indent;
  if (x < a) return TTreeZone::None;
  if (x < a + row.StateWidth) return TTreeZone::Check;
  if (x < a + row.StateWidth + row.ImageWidth) return TTreeZone::FirstIcon;
  if (program && x < a + row.StateWidth + 2 * row.ImageWidth) return TTreeZone::SecondIcon;
  return TTreeZone::Caption;
}

// States 0, 1 and 2 map to pictures 1 to 3, and to 4 to 6 when fixed: a fixed, partly selected
// node gets 2 + 1 + 3 = 6. Index 0 stays unused because a tree view takes state image 0 as no
// picture.
int NodeStateIndex(int selected, bool fixed) { return selected + 1 + (fixed ? 3 : 0); }

// Blocked outranks expanded, so a blocked group shows picture 2 whether it is open or not.
int GroupImageIndex(bool expanded, bool blocked) { return blocked ? 2 : expanded ? 1 : 0; }

// The markers share one image list with the folder pictures 0 to 2 and therefore start at 3.
int NfoMarkerIndex(bool hasNfo) { return hasNfo ? 3 : 4; }

// The last field of the result asks for the hand cursor. An icon whose preview is switched off
// falls back to the node's own hint, as the caption does, while an enabled preview without a file
// gets a text saying so and no hand.
TZoneHint ZoneHint(TTreeZone zone, const TInstallGroup* group, const TInstallItem* item,
                   const std::wstring& nodeHint) {
  if (!group && !item) return {};
  switch (zone) {
    case TTreeZone::Check:
      return {true, item ? HintClickToSelectItem : HintClickToSelectGroup, true};
    case TTreeZone::FirstIcon:
      if (!item) return {true, HintClickToExpandGroup, true};
      if (NoShotPreview) return {true, nodeHint, false};
      if (!item->ScreenShotImage.empty()) return {true, HintClickToViewShot, true};
      return {true, HintClickNoViewShot, false};
    case TTreeZone::SecondIcon:
      if (!item) return {};
      if (NoNfoPreview) return {true, nodeHint, false};
      if (!item->NfoFileName.empty()) return {true, HintClickToViewNfo, true};
      return {true, HintClickNoViewNfo, false};
    case TTreeZone::Caption:
      return {true, nodeHint, false};
    default:
      return {};
  }
}

std::wstring TreeHintText(const std::wstring& heading, const std::wstring& body) {
  return heading + L"##" + body;
}

void ToggleTreeNode(TSoftwareTree& tree, HTREEITEM node) {
  if (!node) return;
  PInstallGroup g = nullptr;
  if (PInstallItem it = tree.ItemOf(node)) {
    // A fixed program keeps its state; returning here also skips the exclusions and links that a
    // change would bring.
    if (it->Fixed) return;
    it->Selected = !it->Selected;
    DeselectExcluded(*it);
    ApplyItemLinks(*it);
    g = it->Parent;
    // The group's contents have changed by hand, so its next click starts again with selecting it
    // whole.
    PartialSelectAsked = nullptr;
  } else if ((g = tree.GroupOf(node))) {
    if (g->Fixed) return;
    // A partly selected group is selected whole, as a check box with a
    // third state is; only when that could not be done does the next click
    // clear it.
    bool select = g->Selected == 2 ? g != PartialSelectAsked : g->Selected == 0;
    g->St3Checked = select;
    // A partly selected group keeps its 2 here; RefreshGroupImages works out the final state from
    // the programs afterwards.
    if (g->Selected != 2) g->Selected = select ? 1 : 0;
    SetGroupSelected(*g, select);
    // Example: a group in state 2 holds a fixed program that is off. The first click selects the
    // rest, the state is still 2 and the group is remembered; the second click finds it
    // remembered, clears what it can and forgets it.
    PartialSelectAsked = select && GroupCheckState(*g) == 2 ? g : nullptr;
  }
  if (!g) return;
  RefreshGroupImages(tree, *g);
}

// ---- TSelectTree ----

TSelectTree::TSelectTree(const TSelectTreeParts& parts) : parts_(parts) {
  // Without a separate control to cover, the previews are shown over the tree itself.
  if (!parts_.PreviewOver) parts_.PreviewOver = parts_.Tree;
  iconTimer_.SetInterval(10);
  iconTimer_.OnTimer = [this] { FinishIconToggle(); };
  Wire();
}

TSelectTree::~TSelectTree() {
  if (!parts_.Tree) return;
  // The handlers capture this object, so they must be gone before it is; the controls belong to
  // someone else and may live on.
  parts_.Tree->OnNotify = nullptr;
  parts_.Tree->OnCustomDraw = nullptr;
  parts_.Tree->OnMouseMove = nullptr;
  parts_.Tree->OnKeyPress = nullptr;
  if (parts_.PresetList) {
    parts_.PresetList->OnClickCheck = nullptr;
    parts_.PresetList->OnClick = nullptr;
  }
}

void TSelectTree::Wire() {
  TCoolTreeView& tree = *parts_.Tree;
  tree.OnCustomDraw = [this](NMTVCUSTOMDRAW& cd) { return SelectProgTreeAdvancedCustomDraw(cd); };
  tree.OnMouseMove = [this](ui::TShiftState, int x, int y) { SelectProgTreeMouseMove(x, y); };
  tree.OnKeyPress = [this](wchar_t& key) { SelectProgTreeKeyPress(key); };
  tree.OnNotify = [this](NMHDR& hdr, bool& handled) -> LRESULT {
    // The NMTREEVIEW view of the header is valid only for the TVN codes. NM_CLICK brings a plain
    // NMHDR, so nm must not be read in that case.
    auto& nm = reinterpret_cast<NMTREEVIEWW&>(hdr);
    switch (hdr.code) {
      case NM_CLICK:
        handled = true;
        SelectProgTreeClick();
        return 0;
      case TVN_ITEMEXPANDINGW: {
        handled = true;
        bool expand = (nm.action & TVE_EXPAND) != 0;
        bool allow =
            expand ? SelectProgTreeExpanding(nm.itemNew.hItem) : SelectProgTreeCollapsing(nm.itemNew.hItem);
        // The tree view reads a nonzero answer as a veto, hence the inversion.
        return allow ? FALSE : TRUE;
      }
      case TVN_ITEMEXPANDEDW:
        handled = true;
        if (nm.action & TVE_EXPAND)
          SelectProgTreeExpanded(nm.itemNew.hItem);
        else
          SelectProgTreeCollapsed(nm.itemNew.hItem);
        return 0;
      default:
        return 0;
    }
  };
  if (parts_.PresetList) {
    parts_.PresetList->OnClickCheck = [this] { PresetCheckListClickCheck(); };
    parts_.PresetList->OnClick = [this] { PresetCheckListClick(); };
  }
}

void TSelectTree::Setup() {
  TCoolTreeView& tree = *parts_.Tree;
  // The main window's rule: NoCollapseNode turns the tree's own expansion of
  // the selected group on.
  HWND wnd = tree.Handle();
  LONG style = GetWindowLongW(wnd, GWL_STYLE);
  style = NoCollapseNode ? style | TVS_SINGLEEXPAND : style & ~TVS_SINGLEEXPAND;
  SetWindowLongW(wnd, GWL_STYLE, style);
  tree.SetImages(parts_.Images);
  tree.SetStateImages(parts_.StateImages);
  tree.ShowHint = true;
  tree.ParentShowHint = false;
  MakeFonts();
  nodes_ = TSoftwareTree(wnd);
  PadCaptions();
}

void TSelectTree::MakeFonts() {
  groupFont_.Assign(parts_.Tree->Font());
  itemFont_.Assign(parts_.Tree->Font());
  // A skin font replaces name, size, style and colour together; without one, groups differ from
  // programs only by bold type.
  if (parts_.GroupFont)
    SetFontFrom(groupFont_, *parts_.GroupFont);
  else
    groupFont_.SetStyle(groupFont_.Style() | ui::fsBold);
  if (parts_.ItemFont) SetFontFrom(itemFont_, *parts_.ItemFont);
}

void TSelectTree::FillPresets(int wanted) {
  TCoolCheckListBox* list = parts_.PresetList;
  // The preset is resolved even when there is no list, because the selection depends on
  // CurrentPreset, not on a row.
  CurrentPreset = ResolvePresetNumber(wanted);
  if (!list) return;
  list->Clear();
  int chosen = -1;
  for (const TPresetLine& p : PresetList) {
    int index = list->Count();
    list->Add(p.Text);
    // The row stores its preset number, since row index and number may differ;
    // PresetCheckListClickCheck reads it back.
    list->SetItemData(index, p.Number);
    // The first match wins: for numbers 3, 7, 7 and CurrentPreset 7 row 1 is chosen. Without a
    // match row 0 is highlighted, but CurrentPreset keeps its value.
    if (p.Number == CurrentPreset && chosen < 0) chosen = index;
  }
  if (list->Count() > 0) list->SetSelectedIndex(chosen < 0 ? 0 : chosen);
  list->ResetItemHeight();
  list->ScrollToSelectedItem();
}

void TSelectTree::Fill() {
  PartialSelectAsked = nullptr;
  nodes_ = TSoftwareTree(parts_.Tree->Handle());
  // The fill gives every row its state picture.
  FillSoftwareTree(nodes_, true, true);
  iconGroup_ = nullptr;
  ExpandTreeGroups(nodes_);
  for (HTREEITEM n = nodes_.FirstNode(); n; n = nodes_.NextSibling(n)) RefreshFolderImage(n);
  PadCaptions();
  ScrollLeft();
}

// The tree sizes its sideways scroll by its own font and the caption alone,
// while a row is drawn in the row's font, with a gap (and a program's
// information marker) before the caption: blanks after the caption make the
// tree's measure as wide, so that a row scrolled fully right shows it whole.
void TSelectTree::PadCaptions() {
  HWND wnd = parts_.Tree->Handle();
  HFONT treeFont = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  if (!treeFont) treeFont = parts_.Tree->Font().Handle();
  base::TWindowDC window(wnd);
  HDC dc = window.get();
  const int pad = TextWidth(dc, treeFont, L"\u00A0");
  for (HTREEITEM n = nodes_.FirstNode(); n && pad > 0; n = nodes_.NextNode(n)) {
    PInstallItem item = nodes_.ItemOf(n);
    std::wstring caption = nodes_.Text(n);
    int before = 1 + (ShowsNfoMarker(item) ? ImageWidth(parts_.Images) : 0) + CaptionGap;
    int drawn = before + TextWidth(dc, (item ? itemFont_ : groupFont_).Handle(), caption);
    int measured = TextWidth(dc, treeFont, caption);
    nodes_.SetTextPadding(n, drawn > measured ? (drawn - measured + pad - 1) / pad : 0);
  }
}

void TSelectTree::ScrollLeft() { SendMessageW(parts_.Tree->Handle(), WM_HSCROLL, SB_LEFT, 0); }

void TSelectTree::StopCountdown() {
  if (parts_.StopCountdown) parts_.StopCountdown();
}

void TSelectTree::Changed() {
  if (parts_.SelectionChanged) parts_.SelectionChanged();
}

TRowGeometry TSelectTree::RowGeometry(HTREEITEM node) const {
  TRowGeometry g;
  HWND wnd = parts_.Tree->Handle();
  RECT r{};
  g.Indent = node && TreeView_GetParent(wnd, node) ? (int)TreeView_GetIndent(wnd) : 0;
  g.StateWidth = ImageWidth(parts_.StateImages);
  g.ImageWidth = ImageWidth(parts_.Images);
  // The tree's row rectangles stay at the client's left edge whatever its
  // sideways scroll, and its scroll position lags while it scrolls; its
  // labels stand where it lays them out now, after the two pictures.
  if (node && TreeView_GetItemRect(wnd, node, &r, TRUE))
    g.Left = r.left - g.Indent - g.StateWidth - g.ImageWidth;
  return g;
}

RECT TSelectTree::ScrolledRow(HTREEITEM node, const RECT& row) const {
  HWND wnd = parts_.Tree->Handle();
  int scroll = row.left - RowGeometry(node).Left;
  LONG right = row.right;
  SCROLLINFO si{sizeof(si), SIF_RANGE};
  if ((GetWindowLongW(wnd, GWL_STYLE) & WS_HSCROLL) && GetScrollInfo(wnd, SB_HORZ, &si))
    right = std::max<LONG>(right, si.nMax + 1);
  return RECT{row.left - scroll, row.top, right - scroll, row.bottom};
}

TTreeZone TSelectTree::ZoneAt(POINT client, HTREEITEM* node) const {
  HWND wnd = parts_.Tree->Handle();
  TVHITTESTINFO hit{};
  hit.pt = client;
  HTREEITEM n = TreeView_HitTest(wnd, &hit);
  RECT r{};
  // The hit must lie inside the row's own height, bottom edge excluded: for a row from 16 to 32, y
  // = 32 no longer counts.
  if (n && (!TreeView_GetItemRect(wnd, n, &r, FALSE) || client.y < r.top || client.y >= r.bottom))
    n = nullptr;
  // The node is reported even if the zone turns out to be None, as when the pointer is left of an
  // indented row's check box.
  if (node) *node = n;
  if (!n) return TTreeZone::None;
  return RowZoneAt(client.x, RowGeometry(n), TreeView_GetParent(wnd, n) != nullptr);
}

POINT TSelectTree::CursorInTree() const {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(parts_.Tree->Handle(), &p);
  return p;
}

// Where the mouse is now: a click, an expansion or a collapse that comes
// from the mouse is judged by the zone under it.
TTreeZone TSelectTree::ZoneUnderCursor(HTREEITEM* node) const {
  POINT p = CursorInTree();
  RECT client;
  GetClientRect(parts_.Tree->Handle(), &client);
  // A key or a button can open a row while the pointer is elsewhere; with no zone under it, the
  // expansion handlers have nothing to object to.
  if (!PtInRect(&client, p)) {
    if (node) *node = nullptr;
    return TTreeZone::None;
  }
  return ZoneAt(p, node);
}

void TSelectTree::ToggleTreeNode(HTREEITEM node) { installer::ToggleTreeNode(nodes_, node); }

void TSelectTree::SelectProgTreeClick() {
  StopCountdown();
  // The click that closed a preview.
  if (PreviewShowing) return;
  HTREEITEM node = nullptr;
  TTreeZone zone = ZoneUnderCursor(&node);
  if (!node) return;
  // A click on the check box ends here, so it opens no preview and toggles no folder.
  if (zone == TTreeZone::Check) {
    ToggleTreeNode(node);
    if (parts_.ClickSound) PlaySkinSound(SkinDir + ClickSound, false);
    Changed();
    return;
  }
  PInstallItem item = nodes_.ItemOf(node);
  if (!item && zone == TTreeZone::FirstIcon && NoCollapseNode) {
    // The tree may still expand the row it selects with this click: the
    // toggle waits until the click is over.
    iconGroup_ = nodes_.GroupOf(node);
    // The wanted state is fixed at the moment of the click: a closed group will end up open even
    // if the tree opens it by itself before the timer fires.
    iconExpand_ = !nodes_.Expanded(node);
    iconTimer_.SetEnabled(true);
    return;
  }
  if (item) ShowPreview(*item, zone);
}

void TSelectTree::FinishIconToggle() {
  // The timer serves one click only, so it is stopped before anything else.
  iconTimer_.SetEnabled(false);
  PInstallGroup g = iconGroup_;
  iconGroup_ = nullptr;
  bool known = false;
  // The group list may have been rebuilt since the click. The saved pointer is only compared until
  // it is found in the list, and dereferenced after that.
  for (auto& each : GroupList) known = known || each.get() == g;
  if (!known || !g->INode) return;
  SetExpanded(g->INode, iconExpand_, false);
}

void TSelectTree::SetExpanded(HTREEITEM node, bool expand, bool withChildren) {
  if (!node) return;
  if (nodes_.Expanded(node) != expand) {
    PInstallGroup g = nodes_.GroupOf(node);
    if (!expand && g && g->Blocked) return;
    // While this flag is set, the expanding and collapsing handlers ignore the mouse; otherwise a
    // pointer resting on a check box would veto the program's own change.
    ownChange_ = true;
    if (expand)
      nodes_.Expand(node, false);
    else
      nodes_.Collapse(node);
    ownChange_ = false;
    RefreshFolderImage(node);
  }
  // The descent also happens when the node was open already, since its children may be closed.
  // Collapsing does not descend.
  if (expand && withChildren)
    for (HTREEITEM c = nodes_.FirstChild(node); c; c = nodes_.NextSibling(c)) SetExpanded(c, true, true);
}

void TSelectTree::RefreshFolderImage(HTREEITEM node) {
  if (PInstallGroup g = nodes_.GroupOf(node))
    nodes_.SetImages(node, GroupImageIndex(nodes_.Expanded(node), g->Blocked));
}

void TSelectTree::ShowPreview(const TInstallItem& item, TTreeZone zone) {
  // These conditions mirror ZoneHint: a click opens a preview just where the hint offers one, and
  // does nothing when the preview is off or the program names no file.
  if (zone == TTreeZone::FirstIcon && !NoShotPreview && !item.ScreenShotImage.empty())
    ShowShotPreview(parts_.PreviewOver, ResolveShotFile(item.Folder, item.ScreenShotImage), item.Caption);
  else if (zone == TTreeZone::SecondIcon && !NoNfoPreview && !item.NfoFileName.empty())
    ShowNfoPreview(parts_.PreviewOver, ResolveItemFile(item.Folder, item.NfoFileName), item.Caption);
}

bool TSelectTree::SelectProgTreeExpanding(HTREEITEM node) {
  if (ExpandingTree || ownChange_) return true;
  HTREEITEM under = nullptr;
  TTreeZone zone = ZoneUnderCursor(&under);
  // With single expansion on, selecting a row also opens it; refusing here keeps a click on the
  // check box from doing both.
  if (zone == TTreeZone::Check) return false;
  // A folder icon's click does the toggling itself: the tree's own
  // expansion of the row it selects would undo it.
  if (NoCollapseNode && zone == TTreeZone::FirstIcon && under == node && nodes_.GroupOf(node)) return false;
  return true;
}

bool TSelectTree::SelectProgTreeCollapsing(HTREEITEM node) {
  PInstallGroup g = nodes_.GroupOf(node);
  // This test precedes the one for the program's own changes, so a blocked group stays open
  // whoever asks.
  if (g && g->Blocked) return false;
  if (ownChange_) return true;
  HTREEITEM under = nullptr;
  TTreeZone zone = ZoneUnderCursor(&under);
  if (zone == TTreeZone::Check) return false;
  if (NoCollapseNode && zone == TTreeZone::FirstIcon && under == node && g) return false;
  return true;
}

void TSelectTree::SelectProgTreeExpanded(HTREEITEM node) { RefreshFolderImage(node); }

void TSelectTree::SelectProgTreeCollapsed(HTREEITEM node) { RefreshFolderImage(node); }

void TSelectTree::SetTreeCursor(bool hand) {
  // Mouse moves arrive constantly; the cursor is touched only when it has to change.
  if (hand == handCursor_) return;
  handCursor_ = hand;
  HCURSOR c = hand ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
  // The control keeps the cursor for later, and the direct call below shows it at once without
  // waiting for the next mouse move. Null gives the control its default back, shown as an arrow.
  parts_.Tree->SetCursor(c);
  ::SetCursor(c ? c : LoadCursorW(nullptr, IDC_ARROW));
}

void TSelectTree::ReplaceHint(const std::wstring& text, int x, int y) {
  TCoolTreeView& tree = *parts_.Tree;
  // Moving within one zone yields the same text, and returning here keeps the hint from restarting
  // at each step.
  if (text == tree.Hint) return;
  tree.Hint = text;
  // The hint manager shows a control's hint once per entry: start it anew
  // so that the new text shows.
  POINT screen = tree.ClientToScreen(POINT{x, y});
  ui::Application.CancelHint();
  ui::Application.HintMouseMove(nullptr, screen);
  ui::Application.HintMouseMove(&tree, screen);
}

void TSelectTree::SelectProgTreeMouseMove(int x, int y) {
  HTREEITEM node = nullptr;
  TTreeZone zone = ZoneAt(POINT{x, y}, &node);
  PInstallItem item = nodes_.ItemOf(node);
  // At most one of item and group is set, and an item takes precedence; over empty space both are
  // null and the hint becomes empty.
  PInstallGroup group = item ? nullptr : nodes_.GroupOf(node);
  std::wstring heading = item ? item->Caption : group ? group->Group : std::wstring();
  std::wstring nodeHint = node ? BuildNodeHint(nodes_, node) : std::wstring();
  // Without zone hints the whole row shares one text, and the hand cursor is not used.
  if (!parts_.ZoneHints) {
    SetTreeCursor(false);
    ReplaceHint(node ? TreeHintText(nodes_.Text(node), nodeHint) : std::wstring(), x, y);
    return;
  }
  TZoneHint hint = ZoneHint(zone, group, item, nodeHint);
  SetTreeCursor(hint.Exists && hint.Hand);
  ReplaceHint(hint.Exists ? TreeHintText(heading, hint.Body) : std::wstring(), x, y);
}

void TSelectTree::SelectProgTreeKeyPress(wchar_t& key) {
  if (PreviewShowing) return;
  // Any key counts as user activity, even one that changes no selection.
  StopCountdown();
  if (key != L' ' && key != L'\r') return;
  // Zero marks the key as used, so the tree does not process it further.
  key = 0;
  ToggleTreeNode(nodes_.Selected());
  Changed();
}

LRESULT TSelectTree::SelectProgTreeAdvancedCustomDraw(NMTVCUSTOMDRAW& cd) {
  switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without this answer the tree view would not ask about the single rows.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      SelectProgTreeAdvancedCustomDrawItem(cd);
      // The row has been painted completely, background included, so the tree must not draw over
      // it.
      return CDRF_SKIPDEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

// The row's node is the one the tree shows in the row's rectangle.
void TSelectTree::SelectProgTreeAdvancedCustomDrawItem(NMTVCUSTOMDRAW& cd) {
  HWND wnd = parts_.Tree->Handle();
  TVHITTESTINFO hit{};
  hit.pt = POINT{std::max<LONG>(cd.nmcd.rc.left, 0) + 1, (cd.nmcd.rc.top + cd.nmcd.rc.bottom) / 2};
  HTREEITEM node = TreeView_HitTest(wnd, &hit);
  RECT row{};
  if (!node || !TreeView_GetItemRect(wnd, node, &row, FALSE)) return;
  DrawRow(cd.nmcd.hdc, node, ScrolledRow(node, row));
}

void TSelectTree::DrawRow(HDC dc, HTREEITEM node, const RECT& row) {
  TCoolTreeView& tree = *parts_.Tree;
  HWND wnd = tree.Handle();
  PInstallItem item = nodes_.ItemOf(node);
  const TFontParam* param = item ? parts_.ItemFont : parts_.GroupFont;
  const ui::TFont& font = item ? itemFont_ : groupFont_;
  bool selected = (TreeView_GetItemState(wnd, node, TVIS_SELECTED) & TVIS_SELECTED) != 0;
  COLORREF back = ui::ColorToRGB(tree.Color());
  COLORREF text = ui::ColorToRGB(font.Color());
  if (param) {
    back = SkinColorToRGB(selected ? param->ActiveBackColor : param->BackColor, back);
    text = SkinColorToRGB(selected ? param->ActiveColor : param->Color, text);
  }
  base::TBrushHandle brush(CreateSolidBrush(back));
  FillRect(dc, &row, brush.get());

  TRowGeometry g = RowGeometry(node);
  int x = row.left + g.Indent + 1;
  auto drawImage = [&](const ui::TImageList* list, int index) {
    if (!list || !list->Handle() || index < 0) return;
    if (list->Handle() == SmallImages) MakeSmallImage(index);
    int y = row.top + (row.bottom - row.top - ImageHeight(list)) / 2;
    ImageList_Draw(list->Handle(), index, dc, x, y, ILD_TRANSPARENT);
    x += list->Width();
  };
  drawImage(parts_.StateImages, nodes_.StateImage(node));
  drawImage(parts_.Images, nodes_.Image(node));
  if (ShowsNfoMarker(item)) drawImage(parts_.Images, NfoMarkerIndex(!item->NfoFileName.empty()));

  RECT tr{x + CaptionGap, row.top, row.right, row.bottom};
  base::TSelectObject sel(dc, font.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  std::wstring caption = nodes_.Text(node);
  DrawTextW(dc, caption.c_str(), (int)caption.size(), &tr,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
  if (selected && GetFocus() == wnd) {
    base::TBrushHandle frame(CreateSolidBrush(FocusFrameColor));
    FrameRect(dc, &row, frame.get());
  }
}

void TSelectTree::CheckAllBtClick(int tag) {
  // A bulk change makes the remembered group click meaningless.
  PartialSelectAsked = nullptr;
  if (tag == 1)
    SetAllSelected(true);
  else if (tag == 2)
    SetAllSelected(false);
  else if (tag == 3)
    ApplyDefaultSelection();
  else
    return;
  // The change can reach any group, so the whole tree is updated instead of a single group.
  UpdateTreeStateImages(nodes_);
  Changed();
}

void TSelectTree::ExpandBtClick() {
  StopCountdown();
  for (HTREEITEM n = nodes_.FirstNode(); n; n = nodes_.NextSibling(n)) SetExpanded(n, true, true);
  // Opening the groups can leave the view further down; this brings the first row back into sight.
  nodes_.MakeVisible(nodes_.FirstNode());
  ScrollLeft();
}

void TSelectTree::CollapseBtClick() {
  StopCountdown();
  // Blocked groups stay open, because SetExpanded refuses to close them.
  for (HTREEITEM n = nodes_.FirstNode(); n; n = nodes_.NextSibling(n)) SetExpanded(n, false, false);
  ScrollLeft();
}

void TSelectTree::PresetCheckListClickCheck() {
  StopCountdown();
  TCoolCheckListBox* list = parts_.PresetList;
  if (!list) return;
  int index = list->SelectedIndex();
  if (index < 0) return;
  // The row's stored number is resolved again, as in FillPresets, before it becomes the current
  // preset.
  CurrentPreset = ResolvePresetNumber(static_cast<int>(list->ItemData(index)));
  ApplyPreset();
  ApplyDefaultSelection();
  // The rows are rebuilt after the preset and its default selection are applied, since their state
  // pictures come from the model.
  Fill();
  Changed();
}

// A click that checks nothing still counts as user activity, but leaves the preset alone.
void TSelectTree::PresetCheckListClick() { StopCountdown(); }

}  // namespace installer
