// The configuration model: groups, items, the number index, clearing.
#include <algorithm>

#include "ConfigTestUtil.h"
#include "engine/LogEngine.h"
#include "engine/SkinTexts.h"

namespace {

// The groups, image lists and presets under test are globals, so each test begins by resetting the
// engine and leaves its own state to the next reset.
class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { cfgtest::ResetEngine(); }
  // The raw pointer is taken before the move because the group owns the item afterwards. It stays
  // usable only as long as the item remains in that group.
  PInstallItem Add(PInstallGroup g, int number) {
    auto it = NewInstallItem(g);
    it->Number = number;
    PInstallItem raw = it.get();
    AddItemToGroup(g, std::move(it));
    return raw;
  }
};

// Adds the same stock icon count times, so only the number of images matters; a count of 0 gives a
// valid empty list. The caller must destroy the list.
HIMAGELIST ListWith(int cx, int count) {
  HIMAGELIST l = ImageList_Create(cx, cx, ILC_COLOR32 | ILC_MASK, 0, 4);
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  for (int i = 0; i < count; ++i) ImageList_AddIcon(l, icon);
  return l;
}

}  // namespace

TEST_F(ModelTest, GroupListOperations) {
  PInstallGroup a = AddGroup(L"Tools", L"hint");
  PInstallGroup b = AddGroup(L"Games", L"");
  EXPECT_EQ(GroupCount(), 2);
  EXPECT_EQ(GetGroup(1), b);
  EXPECT_EQ(GetGroup(2), nullptr);
  EXPECT_EQ(GetGroup(-1), nullptr);
  EXPECT_EQ(FindGroup(L"Tools"), a);
  EXPECT_EQ(FindGroup(L"tools"), nullptr);
  EXPECT_EQ(a->Selected, 0);
  EXPECT_TRUE(a->Visible);
  EXPECT_FALSE(a->Expandet || a->Blocked || a->St3Checked || a->Fixed);

  auto loose = NewInstallItem(nullptr);
  EXPECT_EQ(loose->Parent, nullptr);
  EXPECT_EQ(loose->ImageId, 3u);
  EXPECT_TRUE(loose->Visible);
  // The name differs from that of the group joined later: the refused add must leave it alone, and
  // the accepted one must overwrite it with "Tools".
  loose->Group = L"Elsewhere";
  EXPECT_EQ(AddItemToGroup(nullptr, std::move(loose)), 0);
  ASSERT_NE(loose, nullptr);  // still the caller's, unchanged
  EXPECT_EQ(loose->Parent, nullptr);
  EXPECT_EQ(loose->Group, L"Elsewhere");
  EXPECT_EQ(AddItemToGroup(a, std::move(loose)), 1);
  EXPECT_EQ(a->ItemList[0]->Group, L"Tools");
  EXPECT_EQ(a->ItemList[0]->Parent, a);

  DeleteGroup(nullptr);
  DeleteGroup(a);
  EXPECT_EQ(GroupCount(), 1);
  EXPECT_EQ(GetGroup(0), b);
}

TEST_F(ModelTest, FindItemByNumberFirstWinsAndFollowsChanges) {
  PInstallGroup a = AddGroup(L"A", L""), b = AddGroup(L"B", L"");
  // The second group gets its 5 first, and it is looked up at once. The next lookup then shows
  // that the first match goes by group order, not by time of adding, and that an earlier answer is
  // not kept.
  PInstallItem b5 = Add(b, 5);
  EXPECT_EQ(FindItemByNumber(5), b5);
  PInstallItem a5 = Add(a, 5);  // an earlier group now holds the first 5
  EXPECT_EQ(FindItemByNumber(5), a5);
  PInstallItem a7 = Add(a, 7);
  EXPECT_EQ(FindItemByNumber(7), a7);
  EXPECT_EQ(FindItemByNumber(8), nullptr);

  a7->Number = 8;  // the editor renumbers in place
  // Number was written directly, which no model function sees, so the index must be dropped by
  // hand before the next lookup.
  InvalidateItemIndex();
  EXPECT_EQ(FindItemByNumber(8), a7);
  EXPECT_EQ(FindItemByNumber(7), nullptr);

  // This frees a5, the first 5, without any explicit invalidation; the lookup must fall through to
  // b5 and not return the freed item.
  a->ItemList.erase(a->ItemList.begin());  // freeing an item drops the index
  EXPECT_EQ(FindItemByNumber(5), b5);
  DeleteGroup(b);
  EXPECT_EQ(FindItemByNumber(5), nullptr);
  EXPECT_EQ(FindItemByNumber(8), a7);
  ClearInstallGroups(false);
  EXPECT_EQ(FindItemByNumber(8), nullptr);
}

TEST_F(ModelTest, ClearingKeepsTheBuiltInImages) {
  struct {
    int small, big;
    bool all;
    int smallAfter, bigAfter;
  } cases[] = {{7, 3, false, 4, 1}, {2, 1, false, 2, 1}, {0, 0, false, 0, 0}, {7, 3, true, 0, 0}};
  for (auto& c : cases) {
    SmallImages = ListWith(16, c.small);
    BigImages = ListWith(32, c.big);
    AddGroup(L"G", L"");
    PreInstallCommands.Add(L"x");
    PresetList.push_back({L"p", 3});
    UserEnvVars.Add(L"A=1");
    ClearInstallGroups(c.all);
    EXPECT_EQ(ImageList_GetImageCount(SmallImages), c.smallAfter);
    EXPECT_EQ(ImageList_GetImageCount(BigImages), c.bigAfter);
    EXPECT_EQ(GroupCount(), 0);
    EXPECT_TRUE(PreInstallCommands.Empty() && PresetList.empty() && UserEnvVars.Empty());
    ImageList_Destroy(SmallImages);
    ImageList_Destroy(BigImages);
    // The handles are dead after the destroy calls, so the globals are cleared before anything
    // else can use them.
    SmallImages = BigImages = nullptr;
  }
}

TEST_F(ModelTest, FreeingLogsAPendingReboot) {
  cfgtest::TScratch dir(L"model");
  std::wstring log = dir.Path(L"log.txt");
  for (bool reboot : {false, true}) {
    LogStart(log, L"Title", true);
    std::string before;
    base::ReadFileBytes(log, before);
    AddGroup(L"G", L"");
    RebootScheduled = reboot;
    FreeInstallLists();
    std::string after;
    // Read while the log is still open, so that nothing LogStop may write is counted as added by
    // FreeInstallLists.
    base::ReadFileBytes(log, after);
    LogStop(false);
    EXPECT_EQ(GroupCount(), 0);
    // Skips the bytes present before the call. The log holds two-byte characters, hence the byte
    // difference is halved.
    std::wstring added((const wchar_t*)(after.data() + before.size()), (after.size() - before.size()) / 2);
    if (!reboot) {
      EXPECT_EQ(added, L"");
    } else {
      // An empty line, then the text and the time in the long time format.
      std::wstring head = L"\r\n" + RebootSheduledLMsg + L" ";
      // An assertion that stops the test, because the substr below throws when the text is shorter
      // than the expected head.
      ASSERT_EQ(added.rfind(head, 0), 0u) << base::WideToUtf8(added);
      std::wstring time = added.substr(head.size());
      EXPECT_EQ(std::count(time.begin(), time.end(), L':'), 2) << base::WideToUtf8(time);
      // The first line break is also the end of the text, so exactly one line follows the blank
      // one.
      EXPECT_EQ(time.find(L"\r\n"), time.size() - 2);
    }
  }
}

TEST_F(ModelTest, PresetsAreNamedByNumber) {
  EXPECT_EQ(ResolvePresetNumber(1), 0);  // no presets at all
  PresetList.push_back({L"Three##", 3});
  PresetList.push_back({L"Nine##", 9});
  EXPECT_EQ(FindPresetIndex(9), 1);
  EXPECT_EQ(FindPresetIndex(1), -1);
  PresetList.push_back({L"Five##", 5});  // list order, not number order
  EXPECT_EQ(ResolvePresetNumber(9), 9);
  EXPECT_EQ(ResolvePresetNumber(1), 3);   // below them all: the first
  EXPECT_EQ(ResolvePresetNumber(7), 3);   // a gap: the first
  EXPECT_EQ(ResolvePresetNumber(99), 5);  // past them all: the last
  // 300 & 0xFF is 44, which is above the highest number 9, so the last entry in the list, 5, is
  // the answer.
  EXPECT_EQ(ResolvePresetNumber(300 & 0xFF), 5);
}
