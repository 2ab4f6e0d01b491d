#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/DependsEdit.h"
#include "engine/EngineState.h"
#include "engine/InstallProc.h"

using namespace editor;

namespace {

// Groups A (programs 1 "One", 2 "Two", 3 "Three") and B (4 "Four", 5 "Five").
class DependsEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    PInstallGroup a = AddGroup(L"A", L""), b = AddGroup(L"B", L"");
    const wchar_t* names[] = {L"One", L"Two", L"Three", L"Four", L"Five"};
    for (int n = 1; n <= 5; ++n) {
      auto item = NewInstallItem(n <= 3 ? a : b);
      item->Number = n;
      item->Caption = names[n - 1];
      AddItemToGroup(n <= 3 ? a : b, std::move(item));
    }
    InvalidateItemIndex();
  }
  void TearDown() override { ResetEngineState(); }
  TInstallItem& Item(int number) { return *FindItemByNumber(number); }
};

std::vector<int> Numbers(const TDependsList& list) {
  std::vector<int> r;
  for (auto& e : list.Entries) r.push_back(e.Number);
  return r;
}

using V = std::vector<int>;

TEST_F(DependsEdit, OpensWithTheListsOfTheItemAndTheEditedProgramInNone) {
  TInstallItem& two = Item(2);
  two.DependsList = {5, 2, 99, 1};  // itself and a program that is gone: left out
  two.DependsOrList = {3};
  two.ExcludeList = {4, 1};  // 1 already stands in Depends
  TDependsLists l = FillDependsLists(two);
  EXPECT_EQ(Numbers(l.All), V{});
  EXPECT_EQ(Numbers(l.Depends), (V{5, 1}));
  EXPECT_EQ(Numbers(l.DependsOr), V{3});
  EXPECT_EQ(Numbers(l.Exclude), V{4});
  EXPECT_EQ(l.Depends.Entries[0].Caption, L"Five");

  two.DependsList.clear();
  two.DependsOrList.clear();
  two.ExcludeList.clear();
  EXPECT_EQ(Numbers(FillDependsLists(two).All), (V{1, 3, 4, 5}));
}

// A copy carries its source's number until it gets one of its own: the
// source must not be offered, or the copy would depend on itself.
TEST_F(DependsEdit, AProgramSharingTheEditedNumberIsNotOffered) {
  auto copy = NewInstallItem(GetGroup(0));
  copy->Number = 2;
  copy->Caption = L"Two {копия}";
  PInstallItem c = copy.get();
  AddItemToGroup(GetGroup(0), std::move(copy));
  InvalidateItemIndex();
  EXPECT_EQ(Numbers(FillDependsLists(*c).All), (V{1, 3, 4, 5}));
}

TEST_F(DependsEdit, AddMovesConsecutiveProgramsAndOkKeepsListBoxOrder) {
  TInstallItem& three = Item(3);
  TDependsLists l = FillDependsLists(three);  // All: 1 2 4 5
  l.All.Selected = 1;
  AddDependsEntry(l, l.Depends);  // 2
  EXPECT_EQ(l.All.Selected, 1);   // now on 4
  AddDependsEntry(l, l.Depends);  // 4
  AddDependsEntry(l, l.Exclude);  // 5, the last: All selects its new last
  EXPECT_EQ(Numbers(l.All), V{1});
  EXPECT_EQ(l.All.Selected, 0);
  EXPECT_EQ(l.Depends.Selected, 1);
  l.All.Selected = 0;
  AddDependsEntry(l, l.DependsOr);  // 1; All is empty now
  EXPECT_EQ(l.All.Selected, -1);

  l.Depends.Selected = 0;
  RemoveDependsEntry(l, l.Depends);  // 2 back at the end of All
  EXPECT_EQ(Numbers(l.All), V{2});
  EXPECT_EQ(l.All.Selected, -1);  // All's selection is not touched
  l.All.Selected = 0;
  AddDependsEntry(l, l.Depends);  // 2 after 4 now

  StoreDependsLists(l, three);
  EXPECT_EQ(three.DependsList, (V{4, 2}));
  EXPECT_EQ(three.DependsOrList, V{1});
  EXPECT_EQ(three.ExcludeList, V{5});
}

TEST_F(DependsEdit, SelectionAfterMovesFollowsTheList) {
  struct Case {
    const char* name;
    V depends;  // of program 3, whose All starts as 1 2 4 5 without these
    bool add;   // Add from All into Depends, else Remove from Depends
    int selected;
    V wantAll, wantDepends;
    int wantAllSel, wantDepSel;
  };
  const Case cases[] = {
      {"add with nothing selected", {4}, true, -1, {1, 2, 5}, {4}, -1, 0},
      {"add into an empty list", {}, true, 0, {2, 4, 5}, {1}, 0, 0},
      {"add the last entry", {}, true, 3, {1, 2, 4}, {5}, 2, 0},
      {"remove the last entry", {4, 5}, false, 1, {1, 2, 5}, {4}, -1, 0},
      {"remove a middle entry", {1, 4, 5}, false, 1, {2, 4}, {1, 5}, -1, 1},
      {"remove the only entry", {4}, false, 0, {1, 2, 5, 4}, {}, -1, -1},
      {"remove with nothing selected", {4}, false, -1, {1, 2, 5}, {4}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInstallItem& three = Item(3);
    three.DependsList = c.depends;
    TDependsLists l = FillDependsLists(three);
    if (c.add) {
      l.All.Selected = c.selected;
      AddDependsEntry(l, l.Depends);
    } else {
      l.Depends.Selected = c.selected;
      RemoveDependsEntry(l, l.Depends);
    }
    EXPECT_EQ(Numbers(l.All), c.wantAll);
    EXPECT_EQ(Numbers(l.Depends), c.wantDepends);
    EXPECT_EQ(l.All.Selected, c.wantAllSel);
    EXPECT_EQ(l.Depends.Selected, c.wantDepSel);
  }
}

// Cancel stores nothing: the item keeps even the number of a program that
// is gone, which OK drops.
TEST_F(DependsEdit, OkDropsNumbersWithoutAProgramAndCancelKeepsThem) {
  TInstallItem& one = Item(1);
  one.DependsList = {99, 2};
  TDependsLists l = FillDependsLists(one);
  EXPECT_EQ(one.DependsList, (V{99, 2}));
  StoreDependsLists(l, one);
  EXPECT_EQ(one.DependsList, V{2});
}

}  // namespace
