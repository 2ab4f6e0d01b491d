// List operations of the groups and presets pages.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "EditorTestUtil.h"
#include "base/TextFile.h"
#include "editor/PageLogic.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigWriter.h"

using namespace editor;

namespace {

// Groups and presets live in globals, so each test starts from a fresh model and sees no rows left
// by the test before it.
class PageLogicTest : public ::testing::Test {
 protected:
  void SetUp() override { edtest::ResetModel(); }
  static std::vector<int> PresetNumbers() {
    std::vector<int> out;
    for (auto& p : PresetList) out.push_back(p.Number);
    return out;
  }
};

TEST_F(PageLogicTest, GroupNamesThatWouldNotReadBack) {
  PInstallGroup office = AddGroup(L"Office", L"");
  PInstallGroup tools = AddGroup(L"Tools", L"");
  struct TCase {
    const wchar_t* name;
    // The group the name is meant for. Its own present name is accepted; with null no group is
    // exempt, so "OFFICE" collides with the existing "Office", letter case ignored.
    PInstallGroup group;
    bool refused;
  };
  const TCase cases[] = {
      {L"Drivers", tools, false}, {L"Tools", tools, false},  // its own name
      {L"Офис", tools, false},    {L"Ex+tra", tools, false}, {L"", tools, true},
      {L"office", tools, true},   {L"+Tools", office, true}, {L"#Fixed", tools, true},
      {L";Comment", tools, true}, {L"[Setup]", tools, true}, {L"A=B", tools, true},
      {L"OFFICE", nullptr, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case of " << wcslen(c.name) << " characters");
    // An empty text from GroupNameProblem means the name is accepted.
    EXPECT_EQ(!GroupNameProblem(c.name, c.group).empty(), c.refused);
  }
}

TEST_F(PageLogicTest, AddTakesTheSmallestFreeNumberAfterTheCurrentRow) {
  EXPECT_EQ(AddPreset(1), 0);
  ASSERT_EQ(PresetList.size(), 1u);
  EXPECT_EQ(PresetList[0].Text, L"##");
  EXPECT_EQ(PresetList[0].Number, 1);

  // Numbers 1, 2 and 5 are taken, so the new preset gets 3. The argument acts as the insertion
  // index, cut to the list size: 1 puts it behind A, while the call on the empty list above gave
  // index 0.
  PresetList = {{L"A##", 1}, {L"B##", 2}, {L"C##", 5}};
  EXPECT_EQ(AddPreset(1), 1);
  EXPECT_EQ(PresetNumbers(), (std::vector<int>{1, 3, 2, 5}));
  EXPECT_EQ(AddPreset(4), 4);  // after the last row
  EXPECT_EQ(PresetNumbers(), (std::vector<int>{1, 3, 2, 5, 4}));

  PresetList.clear();
  // With 1 to 99 all in use no number is left: the call gives -1 and adds nothing.
  for (int n = 1; n <= MaxPresetNumber; ++n) PresetList.push_back({L"P##", n});
  EXPECT_EQ(AddPreset(1), -1);
  EXPECT_EQ(PresetList.size(), 99u);
}

TEST_F(PageLogicTest, RemovingANumberFromAPresetList) {
  struct TCase {
    const wchar_t *list, *expected;
  };
  // Entries are compared as whole numbers, so 12 and 21 survive the removal of 2. Repeated entries
  // all go, empty ones are dropped, and what remains ends in a semicolon.
  const TCase cases[] = {
      {L"", L""},         {L"2;", L""},        {L"1;2;5;", L"1;5;"}, {L"12;2;21", L"12;21;"},
      {L"2;2;3;", L"3;"}, {L"1;;3;", L"1;3;"},
  };
  for (const TCase& c : cases) EXPECT_EQ(RemovePresetNumber(c.list, 2), c.expected);
}

TEST_F(PageLogicTest, DeleteTakesThePresetOutOfEveryProgram) {
  PresetList = {{L"A##", 1}, {L"B##", 2}, {L"C##", 5}};
  DefaultPreset = 2;
  PInstallGroup g = edtest::AddGroupWith(L"G", {0, 1});
  g->ItemList[0]->Presets = L"1;2;5;";
  g->ItemList[0]->VisibleInPresets = L"2;";
  g->ItemList[1]->Presets = L"2;";
  // The argument is a row index, not a preset number: row 1 holds B, number 2.
  DeletePreset(1);
  EXPECT_EQ(PresetNumbers(), (std::vector<int>{1, 5}));
  EXPECT_EQ(g->ItemList[0]->Presets, L"1;5;");
  EXPECT_EQ(g->ItemList[0]->VisibleInPresets, L"");
  EXPECT_EQ(g->ItemList[1]->Presets, L"");
  EXPECT_EQ(DefaultPreset, 1);

  // A new preset takes the freed number without inheriting the members.
  EXPECT_EQ(AddPreset(1), 1);
  EXPECT_EQ(PresetList[1].Number, 2);
  EXPECT_EQ(g->ItemList[1]->Presets, L"");

  // Rows outside the list are ignored.
  DeletePreset(7);
  DeletePreset(-1);
  EXPECT_EQ(PresetList.size(), 3u);
  DefaultPreset = 5;
  DeletePreset(0);
  EXPECT_EQ(DefaultPreset, 5);  // not the default: unchanged
  // The rows are now 2 and 5. This removes the default, 5, and the next call empties the list,
  // which leaves the default at 0.
  DeletePreset(1);
  DeletePreset(0);
  EXPECT_TRUE(PresetList.empty());
  EXPECT_EQ(DefaultPreset, 0);
}

}  // namespace
