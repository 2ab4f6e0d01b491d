// The editor's model operations: new names, numbers, placing and deleting
// programs, the renumbering before a save, and icons of a file.
#include <windows.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "EditorTestUtil.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "editor/EditModel.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigWriter.h"

using namespace editor;

using edtest::AddGroupWith;
using edtest::AddItem;
using edtest::Numbers;

namespace {

// The groups and programs live in global state, so each test starts from an emptied model; tests
// that loop over cases empty it again for each case.
class EditModelTest : public ::testing::Test {
 protected:
  void SetUp() override { edtest::ResetModel(); }
};

TEST_F(EditModelTest, NewGroupNameTakesTheSmallestFreeNumber) {
  struct TCase {
    std::vector<std::wstring> groups;
    const wchar_t* expected;
  };
  // Names are compared whole and exactly, so "01" or a trailing space does not occupy number 1.
  // With 1 and 3 taken the answer is the gap, 2, and the order of the groups does not matter.
  const TCase cases[] = {
      {{}, L"Новая группа 1"},
      {{L"Новая группа 1", L"Новая группа 3"}, L"Новая группа 2"},
      {{L"Новая группа 2", L"Новая группа 1"}, L"Новая группа 3"},
      {{L"новая группа 1"}, L"Новая группа 1"},  // letter case counts
      {{L"Новая группа 01", L"Новая группа 1 "}, L"Новая группа 1"},
      {{L"Office", L"Новая группа 1"}, L"Новая группа 2"},
  };
  for (const TCase& c : cases) {
    edtest::ResetModel();
    for (auto& g : c.groups) AddGroup(g, L"");
    EXPECT_EQ(MakeNewGroupName(), c.expected) << c.groups.size();
  }
}

TEST_F(EditModelTest, NewItemNameLooksOnlyAtItsOwnGroup) {
  PInstallGroup a = AddGroup(L"A", L"");
  PInstallGroup b = AddGroup(L"B", L"");
  // Without a group there is nothing to number against, and the name comes back empty.
  EXPECT_EQ(MakeNewItemName(nullptr), L"");
  EXPECT_EQ(MakeNewItemName(a), L"Новая программа 1");
  AddItem(a, 0, L"Новая программа 1");
  AddItem(a, 1, L"Новая программа 3");
  EXPECT_EQ(MakeNewItemName(a), L"Новая программа 2");
  EXPECT_EQ(MakeNewItemName(b), L"Новая программа 1");
  AddItem(b, 2, L"НОВАЯ ПРОГРАММА 1");
  EXPECT_EQ(MakeNewItemName(b), L"Новая программа 1");
}

TEST_F(EditModelTest, NextItemNumberIsOneAboveTheHighest) {
  struct TCase {
    std::vector<std::vector<int>> groups;
    int expected;
  };
  // The maximum is taken over all groups, not from the last one: 2, 40 and 5 give 41. Gaps are not
  // filled, and a model without programs starts at 0.
  const TCase cases[] = {
      {{}, 0},       {{{}}, 0}, {{{0}}, 1}, {{{3, 17}}, 18}, {{{17}, {3}}, 18}, {{{2}, {}, {40, 5}}, 41},
      {{{5, 5}}, 6},
  };
  for (const TCase& c : cases) {
    edtest::ResetModel();
    for (size_t i = 0; i < c.groups.size(); ++i) {
      PInstallGroup g = AddGroup(L"G" + std::to_wstring(i), L"");
      for (int n : c.groups[i]) AddItem(g, n);
    }
    EXPECT_EQ(NextItemNumber(), c.expected);
  }
}

TEST_F(EditModelTest, FindNewNumberFollowsTheTieRules) {
  // OldNumber -> Number per group, as a renumbering leaves them.
  struct TItem {
    int oldNumber, number;
  };
  struct TCase {
    const char* name;
    std::vector<std::vector<TItem>> groups;
    int ask;
    // An empty optional means that no program had the old number; 0 could not say so, being a
    // valid new number.
    std::optional<int> expected;
  };
  // Within a group the first match counts, but a match in a later group replaces an earlier one.
  // With 5 -> 0 in the first group and 5 -> 1, 5 -> 2 in the second, asking for 5 gives 1.
  const TCase cases[] = {
      {"empty model", {}, 4, std::nullopt},
      {"unique", {{{5, 0}, {12, 1}}, {{9, 2}}}, 9, 2},
      {"no such program", {{{5, 0}, {12, 1}}}, 7, std::nullopt},
      {"first in a group wins", {{{5, 0}, {5, 1}}}, 5, 0},
      {"later group wins", {{{5, 0}}, {{5, 1}, {5, 2}}}, 5, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    edtest::ResetModel();
    for (size_t i = 0; i < c.groups.size(); ++i) {
      PInstallGroup g = AddGroup(L"G" + std::to_wstring(i), L"");
      // OldNumber is set by hand here, so the lookup is tested without RenumberItems.
      for (const TItem& t : c.groups[i]) AddItem(g, t.number)->OldNumber = t.oldNumber;
    }
    EXPECT_EQ(FindNewNumber(c.ask), c.expected);
  }
}

TEST_F(EditModelTest, RenumberingIsDenseAndRemapsTheLinks) {
  PInstallGroup a = AddGroupWith(L"A", {5, 12});
  PInstallGroup b = AddGroupWith(L"B", {9});
  PInstallItem first = a->ItemList[0].get();
  // Renumbering makes 5, 12 and 9 into 0, 1 and 2 in list order. The links {9, 44, 12} therefore
  // become {2, 1}: their order stays, and 44, which matches no program, is dropped.
  first->DependsList = {9, 44, 12};  // 44 was deleted since the last save
  first->DependsOrList = {44};
  b->ItemList[0]->ExcludeList = {12, 5};
  // The group name held by a program is rewritten from the group that owns it, so a wrong one does
  // not survive the renumbering.
  b->ItemList[0]->Group = L"stale";
  RenumberItems();
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(first->OldNumber, 5);
  EXPECT_EQ(first->DependsList, (std::vector<int>{2, 1}));
  EXPECT_TRUE(first->DependsOrList.empty());
  EXPECT_EQ(b->ItemList[0]->ExcludeList, (std::vector<int>{1, 0}));
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) EXPECT_EQ(it->Group, g->Group);
  // The lookup by number must already know the new numbers: 2 is now the program that had 9.
  EXPECT_EQ(FindItemByNumber(2), b->ItemList[0].get());

  edtest::ResetModel();
  RenumberItems();  // an empty model: nothing to do
  EXPECT_EQ(GroupCount(), 0);
}

// A copy carries its original's number until the save; references to the
// number stay with the original, which comes first in the list.
TEST_F(EditModelTest, CopyFollowsItsOriginalAndKeepsTheReferences) {
  PInstallGroup a = AddGroupWith(L"A", {3, 8});
  PInstallGroup b = AddGroupWith(L"B", {6});
  b->ItemList[0]->DependsList = {3};
  // The copy constructor takes over the number too, so two programs hold 3 until RenumberItems
  // runs.
  auto copy = std::make_unique<TInstallItem>(*a->ItemList[0]);
  copy->Caption = L"copy";
  // The result is the number of programs now in this group, not in the whole model.
  EXPECT_EQ(InsertItemToGroup(a, a->ItemList[0].get(), std::move(copy)), 3);
  EXPECT_EQ(a->ItemList[1]->Caption, L"copy");
  RenumberItems();
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
  // Original, copy, 8 and 6 become 0, 1, 2 and 3. The link to 3 becomes 0 because the first match
  // in a group wins; a copy placed before its original would take the link over.
  EXPECT_EQ(b->ItemList[0]->DependsList, (std::vector<int>{0}));
}

TEST_F(EditModelTest, InsertPlacesAfterTheReference) {
  PInstallGroup a = AddGroupWith(L"A", {0, 1, 2});
  // These programs start without a parent, so the Parent and Group checked below can only come
  // from the insertion.
  auto make = [](const wchar_t* caption) {
    auto it = NewInstallItem(nullptr);
    it->Caption = caption;
    return it;
  };
  EXPECT_EQ(InsertItemToGroup(a, a->ItemList[1].get(), make(L"mid")), 4);
  EXPECT_EQ(a->ItemList[2]->Caption, L"mid");
  EXPECT_EQ(a->ItemList[2]->Parent, a);
  EXPECT_EQ(a->ItemList[2]->Group, L"A");
  // The list is now 0, 1, "mid", 2, so index 3 is the last program and the new one lands at the
  // end.
  EXPECT_EQ(InsertItemToGroup(a, a->ItemList[3].get(), make(L"last")), 5);
  EXPECT_EQ(a->ItemList[4]->Caption, L"last");
  // A null reference means appending.
  EXPECT_EQ(InsertItemToGroup(a, nullptr, make(L"end")), 6);
  EXPECT_EQ(a->ItemList[5]->Caption, L"end");

  auto kept = make(L"kept");
  // Without a group the call is refused with 0. The pointer must be taken by reference and moved
  // from only on success; a parameter taken by value would have emptied "kept" even here.
  EXPECT_EQ(InsertItemToGroup(nullptr, a->ItemList[0].get(), std::move(kept)), 0);
  ASSERT_NE(kept, nullptr);  // still the caller's, unchanged
  EXPECT_EQ(kept->Parent, nullptr);
  EXPECT_EQ(InsertItemToGroup(a, nullptr, nullptr), 0);
  EXPECT_EQ(a->ItemList.size(), 6u);
}

// A deleted program's number is free again for the next new program; the
// references to the deleted one must not pass to it.
TEST_F(EditModelTest, DeletedProgramLeavesEveryLinkList) {
  PInstallGroup a = AddGroupWith(L"A", {0, 1});
  PInstallGroup b = AddGroupWith(L"B", {2});
  PInstallItem keep = a->ItemList[0].get();
  keep->DependsList = {2, 1};
  keep->DependsOrList = {2};
  a->ItemList[1]->ExcludeList = {2, 0};
  // The call removes the program from its group and frees it, so its pointer must not be used
  // afterwards.
  DeleteInstallItem(b->ItemList[0].get());
  EXPECT_TRUE(b->ItemList.empty());
  EXPECT_EQ(keep->DependsList, (std::vector<int>{1}));
  EXPECT_TRUE(keep->DependsOrList.empty());
  EXPECT_EQ(a->ItemList[1]->ExcludeList, (std::vector<int>{0}));

  // The highest number left is 1, so the new program gets 2 again. Had a link to 2 stayed behind,
  // RenumberItems would have tied it to the new program.
  int reused = NextItemNumber();
  EXPECT_EQ(reused, 2);
  auto fresh = NewInstallItem(b);
  fresh->Number = reused;
  AddItemToGroup(b, std::move(fresh));
  RenumberItems();
  EXPECT_EQ(keep->DependsList, (std::vector<int>{1}));
  EXPECT_TRUE(keep->DependsOrList.empty());
}

TEST_F(EditModelTest, DeletingACopyKeepsTheOriginalsReferences) {
  PInstallGroup a = AddGroupWith(L"A", {0, 1});
  a->ItemList[1]->DependsList = {0};
  auto copy = std::make_unique<TInstallItem>(*a->ItemList[0]);
  InsertItemToGroup(a, a->ItemList[0].get(), std::move(copy));
  // Index 1 is the copy, which shares number 0 with its original. Links to 0 must stay as long as
  // another program holds that number.
  DeleteInstallItem(a->ItemList[1].get());
  EXPECT_EQ(a->ItemList.size(), 2u);
  EXPECT_EQ(a->ItemList[1]->DependsList, (std::vector<int>{0}));

  DeleteInstallItem(nullptr);
  // The call takes ownership of a raw pointer, hence release().
  DeleteInstallItem(NewInstallItem(nullptr).release());  // in no group: freed alone
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
}

// The whole road of a save: delete, add, renumber, write, read back.
TEST_F(EditModelTest, SavedSetRefersOnlyToExistingPrograms) {
  edtest::TScratch dir(L"renumber");
  PInstallGroup a = AddGroupWith(L"A", {5, 12});
  PInstallGroup b = AddGroupWith(L"B", {9, 20});
  a->ItemList[0]->DependsList = {9, 20};
  a->ItemList[1]->ExcludeList = {20};
  DeleteInstallItem(b->ItemList[1].get());
  auto fresh = NewInstallItem(b);
  fresh->Number = NextItemNumber();  // 20 again
  fresh->Caption = L"fresh";
  AddItemToGroup(b, std::move(fresh));
  // The numbers 5, 12, 9 and 13 become 0 to 3. The link to 9 thus turns into 2, while the links to
  // the deleted 20 are gone already.
  RenumberItems();
  std::wstring file = dir.Path(L"set.ini");
  ASSERT_TRUE(SaveConfig(file, false, false)) << SaveConfigError();

  std::wstring text;
  base::TTextEncoding enc;
  ASSERT_TRUE(base::ReadTextFile(file, text, enc));
  // Sections are named after the new numbers in five digits, so the first program, once 5, must
  // now appear as 00000.
  EXPECT_NE(text.find(L"[Installitem_00000]"), std::wstring::npos);
  EXPECT_EQ(text.find(L"[Installitem_00005]"), std::wstring::npos);
  // The model is emptied first, so that what is checked below can only come from the file.
  ClearInstallGroups(true);
  SourceOverride = true;
  ASSERT_TRUE(ReadCommonConfig(file, false));
  ASSERT_TRUE(LoadSoftwareTree(file, true));
  SourceOverride = false;
  ASSERT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(GetGroup(0)->ItemList[0]->DependsList, (std::vector<int>{2}));
  EXPECT_TRUE(GetGroup(0)->ItemList[1]->ExcludeList.empty());
  EXPECT_EQ(GetGroup(1)->ItemList[1]->Caption, L"fresh");
}

// Turns the source directory, a Unix path fixed at build time, into a Windows path: Wine by
// default maps drive Z: to the Unix root, and the slashes are changed to backslashes.
std::wstring DataFile(const char* name) {
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/data/") + base::Utf8ToWide(name);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

// The colour in the middle of image i of the list.
COLORREF ImageColor(HIMAGELIST list, int i) {
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made for the screen and not for the new memory DC, which starts with a
  // monochrome bitmap and would lead to a bitmap without colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, cx, cy);
  HGDIOBJ old = SelectObject(dc, bmp);
  ImageList_Draw(list, i, dc, 0, 0, ILD_NORMAL);
  COLORREF c = GetPixel(dc, cx / 2, cy / 2);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return c;
}

TEST_F(EditModelTest, IconsOfAFileFillEachList) {
  edtest::TScratch dir(L"icons");
  std::wstring text = dir.Path(L"plain.txt");
  ASSERT_TRUE(base::WriteTextFile(text, L"no icons here", base::TTextEncoding::Ansi));
  std::wstring module = base::ExtractFilePath(base::ModuleFileName()) + L"icons5.dll";
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
  HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4);
  HICON stock = LoadIconW(nullptr, IDI_APPLICATION);
  // One stock icon in each list serves as a marker: a load that finds nothing must leave it there,
  // and a successful one must replace it.
  ImageList_AddIcon(small, stock);
  ImageList_AddIcon(large, stock);

  EXPECT_EQ(LoadIconsFromFile(text, small, large), 0);
  EXPECT_EQ(LoadIconsFromFile(dir.Path(L"missing.ico"), small, large), 0);
  // The module does hold icons, but with no list to fill the result is 0.
  EXPECT_EQ(LoadIconsFromFile(module, nullptr, nullptr), 0);
  EXPECT_EQ(ImageList_GetImageCount(small), 1);
  EXPECT_EQ(ImageList_GetImageCount(large), 1);

  EXPECT_EQ(LoadIconsFromFile(module, small, large), 5);
  // Five and not six: the marker is gone, so loading replaces the contents instead of adding to
  // them.
  ASSERT_EQ(ImageList_GetImageCount(small), 5);
  ASSERT_EQ(ImageList_GetImageCount(large), 5);
  // Each icon has its own colour, so this shows that image i is icon i of the file, in both sizes.
  const COLORREF order[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0),
                            RGB(0, 200, 200)};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ImageColor(small, i), order[i]) << i;
    EXPECT_EQ(ImageColor(large, i), order[i]) << i;
  }
  // Five sizes of one picture are one icon, as the installer takes icons by number.
  EXPECT_EQ(LoadIconsFromFile(DataFile("five_images.ico"), nullptr, large), 1);
  // Only the list that was passed changes: the large one drops from five images to one, while the
  // small one keeps its five.
  EXPECT_EQ(ImageList_GetImageCount(large), 1);
  EXPECT_EQ(ImageList_GetImageCount(small), 5);
  ImageList_Destroy(small);
  ImageList_Destroy(large);
}

}  // namespace
