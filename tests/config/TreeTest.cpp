// The program tree over a real tree view in a hidden window: nodes, check
// states, hints, the summary and the counters.
#include <windows.h>
// commctrl.h needs the Windows types first.
#include <commctrl.h>

#include "SelectFixture.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"

namespace {

// Owns a popup window that is never shown, together with its state image list; the tests need a
// real control because they read the nodes back from it.
class TreeWindow {
 public:
  TreeWindow() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    wnd_ = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASBUTTONS, 0, 0, 300, 400, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // Six state pictures, as the windows' check images have.
    states_ = ImageList_Create(16, 16, ILC_COLOR32, 7, 0);
    HDC dc = GetDC(nullptr);
    // One strip of 112 by 16 pixels supplies seven pictures. A tree view takes state index 0 as no
    // picture, which leaves 1 to 6 for the check states.
    HBITMAP bmp = CreateCompatibleBitmap(dc, 16 * 7, 16);
    ReleaseDC(nullptr, dc);
    ImageList_Add(states_, bmp, nullptr);
    // The image list has copied the pixels, so the bitmap can go at once.
    DeleteObject(bmp);
    TreeView_SetImageList(wnd_, states_, TVSIL_STATE);
  }
  ~TreeWindow() {
    // The control does not free its state list, so that is done here, after the window that uses
    // it is gone.
    DestroyWindow(wnd_);
    ImageList_Destroy(states_);
  }
  HWND Handle() const { return wnd_; }

 private:
  HWND wnd_ = nullptr;
  HIMAGELIST states_ = nullptr;
};

class Tree : public ModelTest {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the engine reset has to be called explicitly.
    ModelTest::SetUp();
    ASSERT_NE(window.Handle(), nullptr);
  }

  // Must stay declared ahead of tree, whose initializer takes the window's handle; members are
  // built in declaration order.
  TreeWindow window;
  TSoftwareTree tree{window.Handle()};
};

}  // namespace

TEST_F(Tree, FillShowsGroupsAndProgramsWithTheirImages) {
  PInstallGroup office = AddRowGroup({{1, "d"}, {2, "h"}, {3, "fd"}});
  PInstallGroup hidden = AddRowGroup({{4, "h"}});
  PInstallGroup fixed = AddRowGroup({{5, "f"}, {6, "fh"}, {7, "fd"}});
  AddGroup(L"Empty", L"");
  office->ItemList[0]->ImageId = 9;
  fixed->Blocked = true;
  ApplyDefaultSelection();
  // Group visibility is not derived when the rows are added. Without this step the groups "hidden"
  // and "Empty" would still count as visible.
  for (auto& g : GroupList) g->Visible = GroupHasVisibleItems(*g);

  // Each sum gives the groups first, then their programs: two groups with two shown programs each
  // make 6, and three groups with 3, 1 and 3 programs make 10. The empty group gets no node in
  // either view.
  struct {
    bool onlyVisible;
    int nodes;
  } cases[] = {{true, 2 + 2 + 2}, {false, 3 + 3 + 1 + 3}};
  for (auto& c : cases) {
    FillSoftwareTree(tree, c.onlyVisible, c.onlyVisible);
    EXPECT_EQ(tree.Count(), c.nodes) << c.onlyVisible;
    EXPECT_EQ(hidden->INode != nullptr, !c.onlyVisible);
    EXPECT_EQ(office->ItemList[1]->INode != nullptr, !c.onlyVisible);
  }

  // The installer's view.
  FillSoftwareTree(tree, true, true);
  // Read only after the last fill, since handles from an earlier fill need not be valid any more.
  HTREEITEM g = office->INode;
  EXPECT_EQ(tree.Text(g), L"--- G1 ---");
  EXPECT_EQ(tree.GroupOf(g), office);
  EXPECT_EQ(tree.Image(g), 0);
  // All the tree shows are selected (1 and 3); the hidden 2 does not count.
  EXPECT_EQ(tree.StateImage(g), 2);
  HTREEITEM first = tree.FirstChild(g);
  EXPECT_EQ(tree.ItemOf(first), office->ItemList[0].get());
  EXPECT_EQ(tree.Text(first), L"P1");
  EXPECT_EQ(tree.Image(first), 9);
  EXPECT_EQ(tree.SelectedImage(first), 9);
  EXPECT_EQ(tree.StateImage(first), 2);
  // State pictures 1, 2 and 3 stand for clear, selected and partly selected; 4, 5 and 6 are the
  // same for fixed nodes.
  EXPECT_EQ(tree.StateImage(office->ItemList[2]->INode), 5);  // fixed, selected
  // Program 3 is fixed but 1 is not, and one changeable program is enough to keep the group
  // changeable.
  EXPECT_FALSE(office->Fixed);

  // Every shown program of the blocked group is fixed: the group is fixed.
  EXPECT_TRUE(fixed->Fixed);
  EXPECT_EQ(tree.Image(fixed->INode), 2);
  EXPECT_EQ(tree.StateImage(fixed->INode), 6);
  EXPECT_EQ(tree.StateImage(fixed->ItemList[0]->INode), 4);
}

TEST_F(Tree, SelectionChangesRefreshTheCheckImages) {
  PInstallGroup a = AddRowGroup({{1}, {2, "", {3}}});
  PInstallGroup b = AddRowGroup({{3}, {4}});
  UpdateGroupStates();
  FillSoftwareTree(tree, false, false);
  EXPECT_EQ(tree.StateImage(a->INode), 1);

  // No refresh is called here or after the next change, so SetItemSelected itself has to update
  // the pictures in both groups.
  SetItemSelected(2, true);  // pulls in 3 from the other group
  EXPECT_EQ(tree.StateImage(a->ItemList[1]->INode), 2);
  EXPECT_EQ(tree.StateImage(a->INode), 3);
  EXPECT_EQ(tree.StateImage(b->ItemList[0]->INode), 2);
  EXPECT_EQ(tree.StateImage(b->INode), 3);

  // Clearing the dependency clears its dependent in the other group.
  SetItemSelected(3, false);
  EXPECT_EQ(tree.StateImage(a->ItemList[1]->INode), 1);
  EXPECT_EQ(tree.StateImage(a->INode), 1);
  EXPECT_FALSE(a->St3Checked);

  // The windows' group click: flip St3Checked, select the group, refresh.
  a->St3Checked = !a->St3Checked;
  // Unlike the single selection above, the group click is followed by an explicit refresh. The
  // flag was false, so the flip selects the group, and 2 again brings in 3.
  SetGroupSelected(*a, a->St3Checked);
  UpdateGroupStateImages(a->ItemList[0].get());
  EXPECT_EQ(tree.StateImage(a->INode), 2);
  EXPECT_EQ(tree.StateImage(b->INode), 3);
  EXPECT_TRUE(a->St3Checked);

  SetAllSelected(false);
  UpdateTreeStateImages(tree);
  // No program here is a fixed default, so nothing may survive and each node shows the clear
  // picture.
  for (HTREEITEM n = tree.FirstNode(); n; n = tree.NextNode(n)) EXPECT_EQ(tree.StateImage(n), 1);
}

TEST_F(Tree, ExpandTreeGroupsOpensTheMarkedGroups) {
  PInstallGroup a = AddRowGroup({{1}});
  PInstallGroup b = AddRowGroup({{2}});
  PInstallGroup c = AddRowGroup({{3}});
  b->Expandet = true;
  c->Expandet = true;
  FillSoftwareTree(tree, false, false);
  ExpandTreeGroups(tree);
  // The flag must be down again once the call returns.
  EXPECT_FALSE(ExpandingTree);
  EXPECT_FALSE(tree.Expanded(a->INode));
  EXPECT_TRUE(tree.Expanded(b->INode));
  EXPECT_TRUE(tree.Expanded(c->INode));
  // Two groups are marked; the first of them in list order ends up as the selected node.
  EXPECT_EQ(tree.Selected(), b->INode);
}

TEST_F(Tree, NodeHintsCarryTheLinksAndWrap) {
  PInstallGroup g = AddRowGroup({{1, "fr", {2, 3, 4}, {5}, {6}}, {2}, {3}, {4}, {5}, {6}});
  g->Description = L"Group description";
  PInstallItem it = g->ItemList[0].get();
  it->Description = L"Main program";
  FillSoftwareTree(tree, false, false);
  // Wide enough that the long hint below is not broken anywhere except at its own line ends.
  MaxHintChars = 200;

  ExtendInfo = false;
  EXPECT_EQ(BuildNodeHint(tree, it->INode), L"Main program");
  EXPECT_EQ(BuildNodeHint(tree, g->INode), L"Group description");
  EXPECT_EQ(BuildNodeHint(tree, nullptr), L"");

  ExtendInfo = true;
  const std::wstring br = L"\r\n";
  // The extended hint has a fixed order: description, the fixed and reboot notes, then exclusions,
  // needs and alternatives, each under its heading.
  EXPECT_EQ(BuildNodeHint(tree, it->INode), L"Main program" + br + HintNoChangeSelect + br + HintNeedReboot +
                                                br + HintExcludeItems + br + L"P6" + br + HintDependsItems +
                                                br + L"P2 " + HintDependsAnd + L" P3 " + HintDependsAnd +
                                                L" P4" + br + HintDependsOrItems + br + L"P5");

  // Three captions: the "|" comes once the text passes MaxHintChars.
  HintDependsAnd = L"and";
  // "P2 and " has 7 characters and does not pass 8; "P2 and P3 and " has 14 and does. The count
  // does not restart at a bar, so the entry after P4 gets one as well.
  MaxHintChars = 8;
  EXPECT_EQ(DependsText(*it), L"P2 and P3 and |P4");
  it->DependsList.push_back(99);  // no such program: an empty caption
  EXPECT_EQ(DependsText(*it), L"P2 and P3 and |P4 and |");
  EXPECT_EQ(GetItemCaption(99), L"");

  // Words are joined while the line fits: "one two" is exactly 7, but "three four" would be 10. A
  // word without spaces is cut into pieces of width + 1, so 5 gives "abcdef", and "|" forces a
  // break.
  struct {
    const wchar_t* text;
    int width;
    const wchar_t* wrapped;
  } cases[] = {
      {L"short", 10, L"short"},
      {L"one two three four", 7, L"one two\r\nthree\r\nfour"},
      {L"abcdefghijklmnop", 5, L"abcdef\r\nghijkl\r\nmnop"},
      {L"ab|cdefgh ij", 6, L"ab\r\ncdefgh\r\nij"},
  };
  for (auto& c : cases) EXPECT_EQ(WrapHintText(c.text, c.width), c.wrapped) << c.text;
}

TEST_F(Tree, SelectionSummaryAndCounters) {
  base::TStringList lines;
  // A leftover line shows that the list is emptied even when there is nothing to report.
  lines.Add(L"old");
  ListSelectedItems(lines);
  EXPECT_EQ(lines.Count(), 0);  // no groups at all

  PInstallGroup a = AddRowGroup({{1, "r"}, {2}});
  PInstallGroup b = AddRowGroup({{3}, {4, "h"}});
  PInstallGroup c = AddRowGroup({{5, "h"}});
  c->Visible = false;
  a->ItemList[1]->NfoFileName = L"x.nfo";
  SelectLogGroupName = L"Group:";
  SelectLogCommon = L"%d programs in %d groups";
  SelectLogRebootCount = L"%d reboots";
  SelectLogNoSelPrgMsg = L"Nothing selected";

  ListSelectedItems(lines);
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[0], L"0 programs in 0 groups");
  EXPECT_EQ(lines[2], L"Nothing selected");

  // Set directly, so the summary and the counters are tested without links or group states playing
  // a part.
  for (int n : {1, 2, 3}) FindItemByNumber(n)->Selected = true;
  FindItemByNumber(1)->Installed = true;
  FindItemByNumber(2)->Installed = true;
  ListSelectedItems(lines);
  const std::wstring rule(80, L'-');
  // Each group gives its title, a rule, its selected programs, a rule and a blank line; the totals
  // follow. Only program 1 carries 'r', hence one reboot.
  std::vector<std::wstring> expected = {L"Group: G1", rule,         L"P1",        L"P2",
                                        rule,         L"",          L"Group: G2", rule,
                                        L"P3",        rule,         L"",          L"3 programs in 2 groups",
                                        L"",          L"1 reboots", L""};
  // Stops the test on a different length, because the loop below indexes both lists.
  ASSERT_EQ(lines.Count(), (int)expected.size());
  for (int i = 0; i < lines.Count(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;

  EXPECT_EQ(SelectedItemCount(), 3);
  EXPECT_EQ(SelectedGroupCount(), 2);
  EXPECT_EQ(GroupSelectedCount(*a), 2);
  EXPECT_EQ(GroupInstalledCount(*a), 2);
  EXPECT_EQ(GroupInstalledCount(*b), 0);
  // Group a counts, as both its selected programs are installed; b has 3 selected but not
  // installed.
  EXPECT_EQ(CompletedGroupCount(), 1);
  EXPECT_EQ(VisibleGroupCount(), 2);
  // Only 1, 2 and 3 have Visible set, so the expected 4 is not a plain count of that flag.
  EXPECT_EQ(VisibleItemCount(), 4);
  EXPECT_TRUE(AnyItemHasNfo());
  EXPECT_FALSE(AnyItemHasShot());
  // A common image is enough on its own; no program needs a picture of its own.
  CommonScreenShotImage = L"all.jpg";
  EXPECT_TRUE(AnyItemHasShot());

  // Being selected is not work in itself; a single registry file, set below, is enough to make it
  // so.
  EXPECT_FALSE(ItemHasWork(*a->ItemList[0]));
  EXPECT_FALSE(GroupHasWork(*a));
  a->ItemList[0]->PreRegFile = L"a.reg";
  EXPECT_TRUE(ItemHasWork(*a->ItemList[0]));
  EXPECT_TRUE(GroupHasWork(*a));
  // The registry file is still set, but a program that is not selected gives its group no work.
  a->ItemList[0]->Selected = false;
  EXPECT_FALSE(GroupHasWork(*a));
}
