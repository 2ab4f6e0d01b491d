// The selection model on small models: presets, defaults, links and the
// user's clicks, as tables of cases.
#include <functional>
#include <string>

#include "SelectFixture.h"

namespace {

// What the windows do when the user clicks a program's check image.
void Click(int number) {
  // Takes the same steps as a click, in the same order. The flag is flipped first, so exclusions
  // and then links work on the new state, and the link step may clear the program again when its
  // needs cannot be met. A fixed program ignores the click.
  PInstallItem it = FindItemByNumber(number);
  ASSERT_NE(it, nullptr);
  if (it->Fixed) return;
  it->Selected = !it->Selected;
  DeselectExcluded(*it);
  ApplyItemLinks(*it);
}

// One model and what is done to it. The items stand in file order, and expected lists the selected
// numbers in that same order, because SelectedNumbers walks the model and does not sort.
struct TLinkCase {
  const char* name;
  std::vector<TItemRow> items;
  std::function<void()> act;
  std::vector<int> expected;
};

void RunCases(const std::vector<TLinkCase>& cases) {
  for (auto& c : cases) {
    // Every case reuses the numbers 1, 2, 3, so the former model must be gone before the next is
    // built.
    ClearInstallGroups(true);
    PInstallGroup g = AddGroup(L"G", L"");
    // AddRow leaves every program clear, even one flagged 'd'; a default takes effect only once
    // act applies the defaults.
    for (auto& s : c.items) AddRow(g, s);
    c.act();
    EXPECT_EQ(SelectedNumbers(), c.expected) << c.name;
  }
}

}  // namespace

class SelectModel : public ModelTest {};

// After number and flags, a row lists Depends, DependsOr and Exclude. A default whose needs cannot
// all be met ends clear and leaves no half-selected helpers behind: if 1 needs 2 and 3 while 2
// excludes 3, nothing stays selected. If 1 excludes 2 and 3 needs 2, then 3 falls with 2 and only
// 1 remains, in whichever order the rows stand.
TEST_F(SelectModel, DefaultSelectionFollowsLinksWhateverTheFileOrder) {
  auto defaults = [] { ApplyDefaultSelection(); };
  RunCases({
      {"default pulls in a later dependency", {{1, "d", {2}}, {2}}, defaults, {1, 2}},
      {"default pulls in an earlier dependency", {{1}, {2, "d", {1}}}, defaults, {1, 2}},
      {"dependency through three levels", {{1, "d", {2}}, {2, "", {3}}, {3}}, defaults, {1, 2, 3}},
      {"dependency that names no program", {{1, "d", {9}}}, defaults, {}},
      {"blocked dependency", {{1, "d", {2}}, {2, "b"}}, defaults, {}},
      {"dependency whose own link fails", {{1, "d", {2}}, {2, "", {9}}}, defaults, {}},
      {"dependencies that exclude each other", {{1, "d", {2, 3}}, {2, "", {}, {}, {3}}, {3}}, defaults, {}},
      {"fixed dependency is selected all the same", {{1, "d", {2}}, {2, "f"}}, defaults, {1, 2}},
      {"DependsOr takes the first alternative", {{1, "d", {}, {2, 3}}, {2}, {3}}, defaults, {1, 2}},
      {"DependsOr prefers a default alternative", {{1, "d", {}, {2, 3}}, {2}, {3, "d"}}, defaults, {1, 3}},
      {"DependsOr passes over a blocked alternative",
       {{1, "d", {}, {2, 3}}, {2, "b"}, {3}},
       defaults,
       {1, 3}},
      {"DependsOr without a usable alternative", {{1, "d", {}, {2, 9}}, {2, "b"}}, defaults, {}},
      {"excluded default clears its dependents",
       {{1, "d", {}, {}, {2}}, {2, "d"}, {3, "d", {2}}},
       defaults,
       {1}},
      {"the same, excluder last", {{3, "d", {2}}, {2, "d"}, {1, "d", {}, {}, {2}}}, defaults, {1}},
      {"link brings in what a default excludes", {{1, "d", {}, {}, {2}}, {3, "d", {2}}, {2}}, defaults, {1}},
      {"two programs depending on each other", {{1, "d", {2}}, {2, "", {1}}}, defaults, {1, 2}},
      {"blocked default stays clear", {{1, "db"}, {2, "d"}}, defaults, {2}},
  });
}

TEST_F(SelectModel, ClicksFollowLinksAndExclusions) {
  RunCases({
      {"selecting clears what it excludes, with its dependents",
       {{1, "", {}, {}, {2}}, {2, "d"}, {3, "d", {2}}},
       [] {
         // Selects 2 and 3 but not 1, which is no default. The click on 1 then clears 2, and 3
         // goes because it needs 2.
         ApplyDefaultSelection();
         Click(1);
       },
       {1}},
      {"clearing clears the dependents transitively",
       {{1, "d"}, {2, "d", {1}}, {3, "d", {2}}},
       [] {
         // Clearing 1 takes 2 with it, and the loss of 2 takes 3, so the effect must travel more
         // than one link.
         ApplyDefaultSelection();
         Click(1);
       },
       {}},
      {"DependsOr holds while another alternative is selected",
       {{1, "d"}, {2, "d"}, {3, "d", {}, {1, 2}}},
       [] {
         // 3 needs either 1 or 2. With 1 cleared, 2 still satisfies it, so 3 stays.
         ApplyDefaultSelection();
         Click(1);
       },
       {2, 3}},
      {"DependsOr goes with its last alternative",
       {{1, "d"}, {3, "d", {}, {1, 2}}, {2}},
       [] {
         // Here 2 is no default, so 1 is the only selected alternative. Clearing it takes 3 along;
         // 2 is not brought in as a replacement.
         ApplyDefaultSelection();
         Click(1);
       },
       {}},
      {"Depends that exclude each other clear the program again",
       {{1, "", {2, 3}}, {2, "", {}, {}, {3}}, {3}},
       [] { Click(1); },
       {}},
      {"cycle of two, selected", {{1, "", {2}}, {2, "", {1}}}, [] { Click(1); }, {1, 2}},
      {"cycle of two, selected then cleared",
       {{1, "", {2}}, {2, "", {1}}},
       [] {
         // The first click selects both programs. The second clears 1, and 2 follows because it
         // needs 1; the walk round the cycle has to end.
         Click(1);
         Click(1);
       },
       {}},
      {"cycle of three, selected", {{1, "", {2}}, {2, "", {3}}, {3, "", {1}}}, [] { Click(1); }, {1, 2, 3}},
      {"cycle of three, one cleared",
       {{1, "", {2}}, {2, "", {3}}, {3, "", {1}}},
       [] {
         // The first click selects the whole ring. Clearing 2 then removes 1, which needs it, and
         // through 1 also 3.
         Click(1);
         Click(2);
       },
       {}},
      {"DependsOr cycle", {{1, "", {}, {2}}, {2, "", {}, {1}}}, [] { Click(2); }, {1, 2}},
      {"blocked program is never selected",
       {{1, "b"}, {2, "", {}, {1, 3}}, {3}},
       [] {
         // The direct request for the blocked 1 must have no effect. The click on 2 then has to
         // pass over 1 and take 3 as its alternative.
         SetItemSelected(1, true);
         Click(2);
       },
       {2, 3}},
      {"a number without a program does nothing", {{1}}, [] { SetItemSelected(9, true); }, {}},
  });
}

TEST_F(SelectModel, SelectAllAndNoneKeepFixedAndExclusionDefaults) {
  // In the first case 2 and 7 are fixed without being defaults, 4 is marked 'x' without being one,
  // and 6 is blocked, so all four stay clear; 3 and 5 are defaults and get selected. A fixed
  // program is out of reach of the mass selection itself, but a link from a selected program still
  // brings it in.
  RunCases({
      {"select all",
       {{1}, {2, "f"}, {3, "fd"}, {4, "x"}, {5, "xd"}, {6, "b"}, {7, "f"}},
       [] { SetAllSelected(true); },
       {1, 3, 5}},
      {"select all follows exclusions", {{1, "", {}, {}, {2}}, {2}}, [] { SetAllSelected(true); }, {1}},
      {"select all follows links to fixed programs",
       {{1, "", {2}}, {2, "f"}},
       [] { SetAllSelected(true); },
       {1, 2}},
      {"select none keeps fixed defaults",
       {{1, "fd"}, {2, "d"}},
       [] {
         // The defaults are applied first so that there is something to clear: 2 goes, while 1
         // stays because it is both fixed and default.
         ApplyDefaultSelection();
         SetAllSelected(false);
       },
       {1}},
      {"select none keeps a fixed default's dependency",
       {{1, "fd", {2}}, {2, "d"}},
       [] {
         // 2 is not fixed, but clearing it would break the fixed 1 that needs it, so it has to
         // survive.
         ApplyDefaultSelection();
         SetAllSelected(false);
       },
       {1, 2}},
  });
}

namespace {

// Sets of pairs whose links pull against each other. Pair i holds A and B
// (numbers 100 i + 10 and + 11) in the group "Pairs"; their link programs L1
// and L2 sit in the group "Base", shared by every pair or one set per pair
// (100 i + 1 and + 2).
enum class TPairLinks {
  Alternating,    // A needs L1, B needs L2, L1 and L2 exclude each other
  NeedsExcludes,  // A needs L1, B excludes L1
};

// Base is added before Pairs, so the link programs come first in the model. The Pairs group is
// returned for the cases that act on a group click.
PInstallGroup AddPairs(TPairLinks links, int pairs, bool shared) {
  PInstallGroup base = AddGroup(L"Base", L"");
  // Shared links are built once, with i at 0, and get the numbers 1 and 2. Otherwise pair 3, for
  // example, has 301 and 302 beside its programs 310 and 311, so numbers never collide.
  for (int i = 0; i < (shared ? 1 : pairs); ++i) {
    int l1 = 100 * i + 1, l2 = 100 * i + 2;
    if (links == TPairLinks::Alternating) {
      AddRow(base, {l1, "", {}, {}, {l2}});
      AddRow(base, {l2, "", {}, {}, {l1}});
    } else {
      // L1 alone is enough for this kind of pair, since B excludes the very program that A needs;
      // no L2 is created.
      AddRow(base, {l1});
    }
  }
  PInstallGroup group = AddGroup(L"Pairs", L"");
  for (int i = 0; i < pairs; ++i) {
    // Must yield the same numbers as the loop above, or the pairs would name link programs that do
    // not exist.
    int l1 = shared ? 1 : 100 * i + 1, l2 = l1 + 1;
    AddRow(group, {100 * i + 10, "", {l1}});
    if (links == TPairLinks::Alternating)
      AddRow(group, {100 * i + 11, "", {l2}});
    else
      AddRow(group, {100 * i + 11, "", {}, {}, {l1}});
  }
  return group;
}

// Which of L1, L2, A and B of a pair end selected: "1", "2", "A", "B".
std::vector<int> PairNumbers(int pair, const std::string& which, bool links) {
  // Picks either the link programs or the pair's own programs out of which. For pair 2 and "1A",
  // links true gives 201 and links false gives 210. Asking for them separately lets the caller put
  // all links ahead of all programs.
  std::vector<int> r;
  for (char c : which) {
    bool link = c == '1' || c == '2';
    if (link == links) r.push_back(100 * pair + (c == '1' ? 1 : c == '2' ? 2 : c == 'A' ? 10 : 11));
  }
  return r;
}

}  // namespace

TEST_F(SelectModel, MassSelectionDoesNotDependOnTheNumberOfPrograms) {
  // Two pairs that share their links, with the outcomes "1AB" and "B", must end with 1, 10, 11 and
  // 111 selected; with separate links each pair repeats the first, giving 1, 101, 10, 11, 110 and
  // 111.
  struct {
    const char* name;
    TPairLinks links;
    std::function<void(TInstallGroup&)> act;
    // The outcome of one pair alone, and of every further pair when the
    // pairs share their link programs.
    std::string alone, further;
  } cases[] = {
      {"alternating, select all", TPairLinks::Alternating, [](TInstallGroup&) { SetAllSelected(true); }, "1A",
       ""},
      {"alternating, group click", TPairLinks::Alternating,
       [](TInstallGroup& g) { SetGroupSelected(g, true); }, "1A", ""},
      {"needs and excludes, select all", TPairLinks::NeedsExcludes,
       [](TInstallGroup&) { SetAllSelected(true); }, "1AB", "B"},
      {"needs and excludes, group click", TPairLinks::NeedsExcludes,
       [](TInstallGroup& g) { SetGroupSelected(g, true); }, "1AB", "B"},
  };
  for (auto& c : cases)
    for (bool shared : {true, false})
      for (int pairs = 1; pairs <= 20; ++pairs) {
        ClearInstallGroups(true);
        // The model is built while the argument is evaluated, so act always finds it complete. The
        // select-all cases ignore the group they are given.
        c.act(*AddPairs(c.links, pairs, shared));
        // Link programs come first in the model, then the pairs in order.
        std::vector<int> expected, programs;
        for (int i = 0; i < pairs; ++i) {
          // The first pair always behaves as if alone. Later pairs differ only when the links are
          // shared, and their outcome strings then name no link program, so 101 or 102 is never
          // expected where it was not built.
          const std::string& which = i == 0 || !shared ? c.alone : c.further;
          for (int n : PairNumbers(i, which, true)) expected.push_back(n);
          for (int n : PairNumbers(i, which, false)) programs.push_back(n);
        }
        // SelectedNumbers walks Base before Pairs, so the two lists are joined in that order.
        expected.insert(expected.end(), programs.begin(), programs.end());
        EXPECT_EQ(SelectedNumbers(), expected)
            << c.name << ", " << pairs << (shared ? " pairs sharing their links" : " independent pairs");
      }
}

TEST_F(SelectModel, GroupSelectionReportsWhatItReached) {
  PInstallGroup plain = AddRowGroup({{1}, {2}});
  PInstallGroup fixed = AddRowGroup({{3}, {4, "f"}});
  PInstallGroup empty = AddGroup(L"Empty", L"");
  // The result is the group's check state after the call: 1 when all its programs are selected, 2
  // when only some are, as with the fixed 4 here, and 0 when none is. An empty group also reports
  // 0.
  EXPECT_EQ(SetGroupSelected(*plain, true), 1);
  EXPECT_EQ(SetGroupSelected(*fixed, true), 2);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(SetGroupSelected(*plain, false), 0);
  EXPECT_EQ(SetGroupSelected(*empty, true), 0);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int>{3}));

  // Selecting all and the defaults leave St3Checked as the next click needs it.
  SetAllSelected(true);
  // A group click flips this flag before it uses it, so a fully selected group must hold true for
  // the next click to clear it.
  EXPECT_TRUE(plain->St3Checked);
  EXPECT_EQ(plain->Selected, 1);
  EXPECT_EQ(fixed->Selected, 2);
  ApplyDefaultSelection();
  EXPECT_FALSE(plain->St3Checked);
  EXPECT_EQ(plain->Selected, 0);
}

TEST_F(SelectModel, GroupCheckState) {
  // State 0 means that none of the counted programs is selected, 1 all of them and 2 a mixture. A
  // group with nothing to count, whether empty or fully hidden, also gives 2.
  struct {
    std::vector<TItemRow> items;
    std::vector<int> selected;
    int state;
  } cases[] = {
      {{}, {}, 2},
      {{{1}, {2}}, {}, 0},
      {{{1}, {2}}, {1, 2}, 1},
      {{{1}, {2}}, {2}, 2},
      // Programs the tree does not show (hidden, blocked) do not count.
      {{{1, "b"}, {2}}, {2}, 1},
      {{{1}, {2, "h"}}, {1}, 1},
      {{{1, "h"}, {2}}, {1}, 0},
      {{{1, "h"}, {2, "h"}}, {1}, 2},
  };
  for (auto& c : cases) {
    ClearInstallGroups(true);
    PInstallGroup g = AddGroup(L"G", L"");
    for (auto& s : c.items) AddRow(g, s);
    // Set directly, without links or exclusions, so that a hidden program can be selected while
    // the visible ones are not.
    for (int n : c.selected) FindItemByNumber(n)->Selected = true;
    EXPECT_EQ(GroupCheckState(*g), c.state)
        << c.items.size() << " items, " << c.selected.size() << " selected";
  }
}

TEST_F(SelectModel, PresetListMembership) {
  // Whole entries between semicolons are compared as text: 1 is not found in "11;21;", and 5 does
  // not match "05". Empty entries and a missing final semicolon do no harm.
  struct {
    const wchar_t* list;
    int number;
    bool in;
  } cases[] = {{L"1;11;", 1, true},  {L"11;21;", 1, false}, {L"", 1, false},    {L"3", 3, true},
               {L"2;13;", 3, false}, {L"7;12;", 12, true},  {L";;5;", 5, true}, {L"05;", 5, false}};
  for (auto& c : cases) EXPECT_EQ(PresetInList(c.list, c.number), c.in) << c.list << " " << c.number;
}

TEST_F(SelectModel, PresetSetsVisibilityDefaultsAndFixedState) {
  PresetList = {{L"Base##", 3}, {L"Full##", 7}};
  PInstallGroup g = AddRowGroup({{1, "f"}, {2, "d"}, {3}, {4, "b"}});
  // Program 5 is never given a preset to be visible in, so every preset hides it and with it its
  // group.
  PInstallGroup hidden = AddRowGroup({{5}});
  auto& it = g->ItemList;
  it[0]->VisibleInPresets = L"3;7;";
  it[0]->Presets = L"7;";
  it[1]->VisibleInPresets = L"7;";
  // Selected beforehand so that preset 3, which hides this program, has a selection to clear.
  it[1]->Selected = true;
  it[2]->VisibleInPresets = L"3;";
  it[2]->Presets = L"3;";
  it[3]->VisibleInPresets = L"3;7;";
  it[3]->Presets = L"3;7;";

  struct {
    int preset;
    int resolved;
    bool visible[3];
    bool def[3];
  } cases[] = {
      {7, 7, {true, true, false}, {true, false, false}},
      {3, 3, {true, false, true}, {false, false, true}},
      {5, 3, {true, false, true}, {false, false, true}},  // no preset 5: the first one
  };
  for (auto& c : cases) {
    // The cases run on one model in sequence, so each preset must also undo what the one before it
    // set: 3 hides program 2 again and shows program 3.
    CurrentPreset = c.preset;
    ApplyPreset();
    EXPECT_EQ(CurrentPreset, c.resolved);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(it[i]->Visible, c.visible[i]) << "preset " << c.preset << " item " << i;
      EXPECT_EQ(it[i]->SelectDefault, c.def[i]) << "preset " << c.preset << " item " << i;
      // Fixed follows visibility alone, so program 1 loses its 'f' as soon as a preset shows it.
      EXPECT_EQ(it[i]->Fixed, !c.visible[i]) << "preset " << c.preset << " item " << i;
      if (!c.visible[i]) {
        EXPECT_FALSE(it[i]->Selected);
      }
    }
    // The blocked program keeps its blocked state whatever the preset says.
    EXPECT_FALSE(it[3]->Visible);
    EXPECT_FALSE(it[3]->SelectDefault);
    EXPECT_TRUE(g->Visible);
    EXPECT_FALSE(hidden->Visible);
  }
}

TEST_F(SelectModel, LongDependencyChainsEnd) {
  PInstallGroup g = AddGroup(L"Chain", L"");
  const int length = 20000;
  // Each program needs the one before it, 20000 links deep; handling each link by a nested call
  // could exhaust the stack.
  for (int n = 1; n <= length; ++n) AddRow(g, {n, "", {n - 1}});
  // Program 1 was built needing 0, which does not exist. That one failed need would keep the whole
  // chain from being selected.
  g->ItemList[0]->DependsList.clear();
  SetItemSelected(length, true);
  EXPECT_EQ((int)SelectedNumbers().size(), length);
  // Works the chain from the other end: losing 1 has to clear every program up to the last.
  SetItemSelected(1, false);
  EXPECT_TRUE(SelectedNumbers().empty());
}
