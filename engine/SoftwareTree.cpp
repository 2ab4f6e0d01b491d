#include "engine/SoftwareTree.h"

#include <algorithm>

#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"

bool ExpandingTree = false;

namespace {

// The window of the last FillSoftwareTree call. It can be destroyed while this still holds its
// handle, hence the IsWindow test in TreeAlive.
HWND FilledTree = nullptr;  // not owned

bool TreeAlive() { return FilledTree && IsWindow(FilledTree); }

// Joins the captions with the conjunction, putting a bar where a line has grown past the hint
// width. The test runs before a caption is added, so breaks fall only between captions: with width
// 10 and "and", the captions Alpha, Beta, Gamma give "Alpha and Beta and |Gamma". Lines still too
// long are broken by WrapHintText.
std::wstring LinkText(const std::vector<int>& list, const std::wstring& conjunction) {
  // At least 1, so a zero or negative setting cannot stop lineStart from advancing.
  const int width = std::max(MaxHintChars, 1);
  std::wstring text;
  int lineStart = 0;
  for (int n : list) {
    if (!text.empty()) text += L" " + conjunction + L" ";
    if ((int)text.size() > lineStart + width) {
      text += L"|";
      lineStart += width;
    }
    text += GetItemCaption(n);
  }
  return text;
}

// Forgets all node handles. Without it, a group or item filtered out of the next fill would keep
// the handle of a deleted node.
void ClearNodes() {
  for (auto& g : GroupList) {
    g->INode = nullptr;
    for (auto& it : g->ItemList) it->INode = nullptr;
  }
}

}  // namespace

// ---- TSoftwareTree ----

namespace {

constexpr wchar_t TextPad = L'\u00A0';

}  // namespace

void TSoftwareTree::Clear() { TreeView_DeleteAllItems(wnd_); }

// Appends after the existing siblings, so the tree keeps the order of the lists; a null parent
// makes a top-level node. The control copies the text but stores data as a bare pointer, which
// must outlive the node.
HTREEITEM TSoftwareTree::AddNode(HTREEITEM parent, const std::wstring& text, int image, int stateImage,
                                 void* data) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent ? parent : TVI_ROOT;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  ins.item.iImage = image;
  // The same picture for both states, so the icon does not change when the node is selected.
  ins.item.iSelectedImage = image;
  ins.item.lParam = (LPARAM)data;
  ins.item.state = INDEXTOSTATEIMAGEMASK(stateImage);
  ins.item.stateMask = TVIS_STATEIMAGEMASK;
  return (HTREEITEM)SendMessageW(wnd_, TVM_INSERTITEMW, 0, (LPARAM)&ins);
}

int TSoftwareTree::Count() const { return (int)TreeView_GetCount(wnd_); }
HTREEITEM TSoftwareTree::FirstNode() const { return TreeView_GetRoot(wnd_); }
HTREEITEM TSoftwareTree::Parent(HTREEITEM node) const { return TreeView_GetParent(wnd_, node); }
HTREEITEM TSoftwareTree::FirstChild(HTREEITEM node) const { return TreeView_GetChild(wnd_, node); }
HTREEITEM TSoftwareTree::NextSibling(HTREEITEM node) const { return TreeView_GetNextSibling(wnd_, node); }

// Depth-first order: the first child, else the next sibling, else the next sibling of the nearest
// ancestor that has one. Null after the last node.
HTREEITEM TSoftwareTree::NextNode(HTREEITEM node) const {
  if (HTREEITEM c = FirstChild(node)) return c;
  for (HTREEITEM n = node; n; n = Parent(n))
    if (HTREEITEM s = NextSibling(n)) return s;
  return nullptr;
}

// Counts the ancestors: 0 for a group, 1 for an item.
int TSoftwareTree::Level(HTREEITEM node) const {
  int level = 0;
  for (HTREEITEM p = Parent(node); p; p = Parent(p)) ++level;
  return level;
}

void* TSoftwareTree::Data(HTREEITEM node) const {
  if (!node) return nullptr;
  TVITEMW it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = node;
  if (!TreeView_GetItem(wnd_, &it)) return nullptr;
  return (void*)it.lParam;
}

// The stored pointer is untyped, so depth decides what it is: a node without a parent holds a
// group, one with a parent an item. Adding another level or other top-level nodes would make these
// casts wrong.
PInstallGroup TSoftwareTree::GroupOf(HTREEITEM node) const {
  return node && !Parent(node) ? static_cast<PInstallGroup>(Data(node)) : nullptr;
}

PInstallItem TSoftwareTree::ItemOf(HTREEITEM node) const {
  return node && Parent(node) ? static_cast<PInstallItem>(Data(node)) : nullptr;
}

std::wstring TSoftwareTree::Text(HTREEITEM node) const {
  wchar_t buf[1024] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = node;
  it.pszText = buf;
  it.cchTextMax = 1024;
  if (!node || !TreeView_GetItem(wnd_, &it)) return L"";
  std::wstring text = buf;
  text.erase(text.find_last_not_of(TextPad) + 1);
  return text;
}

void TSoftwareTree::SetTextPadding(HTREEITEM node, int count) {
  if (!node) return;
  std::wstring text = Text(node) + std::wstring(std::max(count, 0), TextPad);
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = node;
  it.pszText = text.data();
  TreeView_SetItem(wnd_, &it);
}

int TSoftwareTree::Image(HTREEITEM node) const {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_HANDLE;
  it.hItem = node;
  return node && TreeView_GetItem(wnd_, &it) ? it.iImage : -1;
}

int TSoftwareTree::SelectedImage(HTREEITEM node) const {
  TVITEMW it{};
  it.mask = TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = node;
  return node && TreeView_GetItem(wnd_, &it) ? it.iSelectedImage : -1;
}

void TSoftwareTree::SetImages(HTREEITEM node, int image) {
  TVITEMW it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = node;
  it.iImage = image;
  it.iSelectedImage = image;
  TreeView_SetItem(wnd_, &it);
}

int TSoftwareTree::StateImage(HTREEITEM node) const {
  if (!node) return 0;
  UINT state = TreeView_GetItemState(wnd_, node, TVIS_STATEIMAGEMASK);
  // The index sits in bits 12 to 15 of the state: index 5 is stored as 0x5000 and shifted back to
  // 5.
  return (int)((state & TVIS_STATEIMAGEMASK) >> 12);
}

void TSoftwareTree::SetStateImage(HTREEITEM node, int index) {
  if (!node) return;
  TreeView_SetItemState(wnd_, node, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK);
}

bool TSoftwareTree::Expanded(HTREEITEM node) const {
  return node && (TreeView_GetItemState(wnd_, node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Opens the node before its children, and with withChildren the whole branch below it.
void TSoftwareTree::Expand(HTREEITEM node, bool withChildren) {
  if (!node) return;
  TreeView_Expand(wnd_, node, TVE_EXPAND);
  if (withChildren)
    for (HTREEITEM c = FirstChild(node); c; c = NextSibling(c)) Expand(c, true);
}

void TSoftwareTree::Collapse(HTREEITEM node) {
  if (node) TreeView_Expand(wnd_, node, TVE_COLLAPSE);
}

void TSoftwareTree::Select(HTREEITEM node) { TreeView_SelectItem(wnd_, node); }
HTREEITEM TSoftwareTree::Selected() const { return TreeView_GetSelection(wnd_); }
void TSoftwareTree::MakeVisible(HTREEITEM node) {
  if (node) TreeView_EnsureVisible(wnd_, node);
}
HTREEITEM TSoftwareTree::TopNode() const { return TreeView_GetFirstVisible(wnd_); }

// ---- filling and state images ----

int ItemStateImage(const TInstallItem& item) { return (item.Selected ? 2 : 1) + (item.Fixed ? 3 : 0); }
// Images 1 to 3 show Selected values 0 to 2, and 4 to 6 show the same for a fixed group: Selected
// 2 with Fixed gives 2 + 1 + 3 = 6. Items have just two states, so they use 1, 2, 4 and 5.
int GroupStateImage(const TInstallGroup& group) { return group.Selected + 1 + (group.Fixed ? 3 : 0); }

HWND FilledSoftwareTree() { return TreeAlive() ? FilledTree : nullptr; }

void FillSoftwareTree(TSoftwareTree& tree, bool onlyVisibleGroups, bool onlyVisibleItems) {
  // Comes before the old nodes are deleted, so no INode points to a deleted node while the tree is
  // rebuilt.
  ClearNodes();
  // Painting is off while nodes are added one by one; it must be switched on again at the end, or
  // the tree stays blank.
  SendMessageW(tree.Handle(), WM_SETREDRAW, FALSE, 0);
  tree.Clear();
  FilledTree = tree.Handle();
  for (auto& g : GroupList) {
    // Skipping empty groups also makes front() below valid. A skipped group keeps a null INode and
    // its earlier Fixed.
    if (g->ItemList.empty() || (onlyVisibleGroups && !g->Visible)) continue;
    g->INode =
        tree.AddNode(nullptr, L"--- " + g->Group + L" ---", g->Blocked ? 2 : 0, g->Selected + 1, g.get());
    bool allFixed = g->ItemList.front()->Fixed;
    for (auto& it : g->ItemList) {
      if (onlyVisibleItems && !it->Visible) continue;
      it->INode = tree.AddNode(g->INode, it->Caption, (int)it->ImageId, ItemStateImage(*it), it.get());
      allFixed = allFixed && it->Fixed;
    }
    // Known only after the items have been walked, so the group node was added with the image for
    // a group that is not fixed. Selected + 4 is what GroupStateImage gives once Fixed is set.
    g->Fixed = allFixed;
    if (allFixed) tree.SetStateImage(g->INode, g->Selected + 4);
  }
  SendMessageW(tree.Handle(), WM_SETREDRAW, TRUE, 0);
  // Changes made while redraw was off were not painted, so the whole window is repainted.
  InvalidateRect(tree.Handle(), nullptr, TRUE);
}

void ExpandTreeGroups(TSoftwareTree& tree) {
  // Stays true until the end, so notifications the control sends during the expansion and
  // selection calls are handled with the flag up.
  ExpandingTree = true;
  HTREEITEM firstExpanded = nullptr;
  for (HTREEITEM n = tree.FirstNode(); n; n = tree.NextSibling(n)) {
    PInstallGroup g = tree.GroupOf(n);
    if (!g || !g->Expandet) continue;
    tree.Expand(n, true);
    if (!firstExpanded) firstExpanded = n;
  }
  // Scrolls to the top first; the later MakeVisible then moves down only as far as the first
  // opened group requires. With no group to open, the view stays at the top and the selection is
  // unchanged.
  tree.MakeVisible(tree.FirstNode());
  if (firstExpanded) {
    tree.Select(firstExpanded);
    tree.MakeVisible(firstExpanded);
  }
  ExpandingTree = false;
}

// At most one of the two lookups succeeds; a null node or one without data is left unchanged.
void UpdateNodeStateImage(TSoftwareTree& tree, HTREEITEM node) {
  if (PInstallItem it = tree.ItemOf(node))
    tree.SetStateImage(node, ItemStateImage(*it));
  else if (PInstallGroup g = tree.GroupOf(node))
    tree.SetStateImage(node, GroupStateImage(*g));
}

void UpdateTreeStateImages(TSoftwareTree& tree) {
  for (HTREEITEM n = tree.FirstNode(); n; n = tree.NextNode(n)) UpdateNodeStateImage(tree, n);
}

// Call after an item's selection has changed. It refreshes the shown items of the group,
// recomputes the group's own state and redraws its node. Nothing happens, not even to Selected,
// when the item has no node or the filled tree's window is gone.
void UpdateGroupStateImages(PInstallItem item) {
  if (!item || !item->INode || !item->Parent || !TreeAlive()) return;
  TSoftwareTree tree(FilledTree);
  TInstallGroup& g = *item->Parent;
  for (auto& it : g.ItemList)
    if (it->Visible && it->INode) tree.SetStateImage(it->INode, ItemStateImage(*it));
  uint8_t state = GroupCheckState(g);
  // Stored before the image is set, because GroupStateImage reads it. St3Checked follows states 0
  // and 1 and keeps its last value on state 2.
  g.Selected = state;
  if (state != 2) g.St3Checked = state == 1;
  if (g.INode) tree.SetStateImage(g.INode, GroupStateImage(g));
}

// ---- hints ----

std::wstring GetItemCaption(int number) {
  // An unknown number gives an empty caption, not an error.
  PInstallItem it = FindItemByNumber(number);
  return it ? it->Caption : std::wstring();
}

std::wstring DependsText(const TInstallItem& item) { return LinkText(item.DependsList, HintDependsAnd); }
std::wstring DependsOrText(const TInstallItem& item) { return LinkText(item.DependsOrList, HintDependsOr); }
std::wstring ExcludeText(const TInstallItem& item) { return LinkText(item.ExcludeList, HintDependsAnd); }

// Positions are 1-based as in the text; at(i) is the character at i.
std::wstring WrapHintText(std::wstring s, int width) {
  // A line is allowed m characters, at least 1, before a break is sought.
  const int m = std::max(width, 1);
  if ((int)s.size() > m) {
    auto at = [&](int i) -> wchar_t& { return s[i - 1]; };
    // i runs ahead until the line exceeds m, then walks back to the nearest blank and turns it
    // into a bar. With width 5, "aaa bbb ccc" is over the limit at i = 7, walks back to the blank
    // at 4, and ends as "aaa|bbb|ccc". A bar already in the text restarts the count.
    int i = 1, lineStart = 1;
    while (i < (int)s.size()) {
      if (at(i) == L'|') lineStart = i + 2;
      ++i;
      if (i - lineStart <= m) continue;
      const int mark = i;
      while (at(i) != L' ' && at(i) != L'|' && i > mark - m && lineStart < i) --i;
      if (at(i) == L' ' || at(i) == L'|') {
        at(i) = L'|';
        lineStart = i + 1;
        i += 1;
      } else {
        // No blank in the line: cut the word where the line overflows
        // rather than just after the line's first character.
        i = mark;
        // Lengthens the text by one, which the loop condition picks up by asking for the size each
        // time. With width 3, "abcdefgh" becomes "abcd|efgh".
        s.insert(s.begin() + (i - 1), L'|');
        lineStart = i + 1;
        i += 1;
      }
    }
  }
  // Done last, so that a break counts as one character in the positions above rather than as CR
  // LF.
  return BarsToLineBreaks(s);
}

// Starts with the description and, when ExtendInfo is on, appends parts that each begin with a
// bar. A heading appears only if its list gives some text, as in "description|heading|A and B".
// The joined text is wrapped as a whole.
std::wstring BuildItemHint(const TInstallItem& item) {
  std::wstring h = item.Description;
  if (ExtendInfo) {
    if (item.Fixed) h += L"|" + HintNoChangeSelect;
    if (item.RebootNeed) h += L"|" + HintNeedReboot;
    auto add = [&](const std::wstring& heading, const std::wstring& list) {
      if (!list.empty()) h += L"|" + heading + L"|" + list;
    };
    add(HintExcludeItems, ExcludeText(item));
    add(HintDependsItems, DependsText(item));
    add(HintDependsOrItems, DependsOrText(item));
  }
  return WrapHintText(std::move(h), MaxHintChars);
}

std::wstring BuildNodeHint(const TSoftwareTree& tree, HTREEITEM node) {
  if (PInstallItem it = tree.ItemOf(node)) return BuildItemHint(*it);
  // A group's description is returned as it stands, neither wrapped nor with bars replaced.
  if (PInstallGroup g = tree.GroupOf(node)) return g->Description;
  return L"";
}

// ---- summary and counters ----

void ListSelectedItems(base::TStringList& lines) {
  // Collected apart from lines, whose old content is replaced at the end; with an empty GroupList
  // the result is an empty list.
  base::TStringList out;
  int groups = 0, items = 0, reboots = 0;
  if (!GroupList.empty()) {
    const std::wstring rule(80, L'-');
    for (auto& g : GroupList) {
      // Groups without a selected item get no heading and are not counted in the totals.
      if (GroupSelectedCount(*g) == 0) continue;
      ++groups;
      out.Add(SelectLogGroupName + L" " + g->Group);
      out.Add(rule);
      for (auto& it : g->ItemList) {
        if (!it->Selected) continue;
        out.Add(it->Caption);
        ++items;
        if (it->RebootNeed) ++reboots;
      }
      out.Add(rule);
      out.Add(L"");
    }
    // Items come before groups, in the order the format text takes them. This total is written
    // even when nothing is selected.
    out.Add(SafeFormat(SelectLogCommon, {items, groups}));
    out.Add(L"");
    if (reboots > 0) {
      out.Add(SafeFormat(SelectLogRebootCount, {reboots}));
      out.Add(L"");
    }
    if (items == 0) out.Add(SelectLogNoSelPrgMsg);
  }
  // Moving out into lines replaces the whole object, so the caller's encoding is copied over
  // first.
  out.encoding = lines.encoding;
  lines = std::move(out);
}

int GroupSelectedCount(const TInstallGroup& group) {
  return (int)std::count_if(group.ItemList.begin(), group.ItemList.end(),
                            [](auto& it) { return it->Selected; });
}

// An item that is installed but not selected is left out, which makes the result comparable with
// GroupSelectedCount.
int GroupInstalledCount(const TInstallGroup& group) {
  return (int)std::count_if(group.ItemList.begin(), group.ItemList.end(),
                            [](auto& it) { return it->Selected && it->Installed; });
}

int SelectedItemCount() {
  int n = 0;
  for (auto& g : GroupList) n += GroupSelectedCount(*g);
  return n;
}

int SelectedGroupCount() {
  return (int)std::count_if(GroupList.begin(), GroupList.end(),
                            [](auto& g) { return GroupSelectedCount(*g) > 0; });
}

int CompletedGroupCount() {
  return (int)std::count_if(GroupList.begin(), GroupList.end(), [](auto& g) {
    int sel = GroupSelectedCount(*g);
    // Without sel > 0, a group with nothing selected would count as completed, as 0 equals 0.
    return sel > 0 && GroupInstalledCount(*g) == sel;
  });
}

// Matches the groups FillSoftwareTree shows when onlyVisibleGroups is set.
int VisibleGroupCount() {
  return (int)std::count_if(GroupList.begin(), GroupList.end(),
                            [](auto& g) { return g->Visible && !g->ItemList.empty(); });
}

// Counts all items of the visible groups; the items' own Visible is not consulted.
int VisibleItemCount() {
  int n = 0;
  for (auto& g : GroupList)
    if (g->Visible) n += (int)g->ItemList.size();
  return n;
}

bool AnyItemHasNfo() {
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (!it->NfoFileName.empty()) return true;
  return false;
}

bool AnyItemHasShot() {
  // One common picture is enough, whatever the items have.
  if (!CommonScreenShotImage.empty()) return true;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (!it->ScreenShotImage.empty()) return true;
  return false;
}

// An unselected item has no work, whatever files or commands it carries.
bool ItemHasWork(const TInstallItem& item) {
  return item.Selected &&
         (!item.PreRegFile.empty() || !item.PostRegFile.empty() || item.Commands.Count() > 0);
}

bool GroupHasWork(const TInstallGroup& group) {
  return std::any_of(group.ItemList.begin(), group.ItemList.end(), [](auto& it) { return ItemHasWork(*it); });
}

// FilledTree is left as it is; TreeAlive rejects it once its window is destroyed.
void ResetSoftwareTreeState() { ExpandingTree = false; }
