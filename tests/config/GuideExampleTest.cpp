// The selection that the author's guide promises for its worked example, on
// the set as the guide prints it: presets, a dependency, an exclusion, a
// bitness condition and a tag file.
#include <set>

#include "ConfigTestUtil.h"
#include "engine/ConfigReader.h"
#include "engine/ProgramEnv.h"

namespace {

// The fenced block that follows "<!-- file: NAME -->" in the guide.
std::wstring GuideFile(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(base::ReadFileBytes(cfgtest::WinePath(ZELVAR_GUIDE_UNIX), bytes));
  const std::string marker = "<!-- file: " + name + " -->\n```";
  size_t at = bytes.find(marker);
  if (at == std::string::npos) return {};
  size_t start = bytes.find('\n', at + marker.size()) + 1;
  size_t end = bytes.find("\n```", start);
  std::string block = bytes.substr(start, end - start + 1), crlf;
  for (char c : block) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return base::Utf8ToWide(crlf);
}

class GuideExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfgtest::ResetEngine();
    InitProgramEnvironment();
    set_ = dir_.Write(L"ZELVAR.INI", GuideFile("ZELVAR.INI"));
    dir_.Write(L"Programs\\Plugin\\plugin.tag", GuideFile("Programs/Plugin/plugin.tag"));
  }
  void TearDown() override { SetEnvVar(L"Bits", Is64BitOS ? L"x64" : L"x86"); }

  // Reads the set as the installer does, with the preset chosen; the set's
  // %SELF% is the scratch folder, as if the installer lay there.
  void Load(int preset, const wchar_t* bits = L"x64") {
    ASSERT_TRUE(ReadCommonConfig(set_, true));
    SetEnvVar(L"SELF", dir_.Dir());
    SetEnvVar(L"Bits", bits);
    PresetsEnabled = true;
    CurrentPreset = preset;
    ASSERT_TRUE(LoadSoftwareTree(set_, false));
  }
  std::set<int> Where(bool (*test)(const TInstallItem&)) {
    std::set<int> r;
    for (auto& g : GroupList)
      for (auto& it : g->ItemList)
        if (test(*it)) r.insert(it->Number);
    return r;
  }
  std::set<int> Selected() {
    return Where([](const TInstallItem& it) { return it.Selected; });
  }
  std::set<int> Shown() {
    return Where([](const TInstallItem& it) { return it.Visible && !it.Blocked; });
  }

  cfgtest::TScratch dir_{L"guide"};
  std::wstring set_;
};

TEST_F(GuideExampleTest, PresetsSelectAndShowWhatTheGuideSays) {
  ASSERT_FALSE(GuideFile("ZELVAR.INI").empty()) << "the guide's example set is missing";
  Load(1);
  ASSERT_EQ(PresetList.size(), 2u);
  EXPECT_EQ(Selected(), (std::set<int>{1}));  // Basic: the editor
  EXPECT_EQ(Shown(), (std::set<int>{1, 2}));  // and the viewer, unselected
  EXPECT_TRUE(FindItemByNumber(4)->Blocked);  // the 32-bit-only editor, on 64-bit Windows
  ResetEngineState();
  InitProgramEnvironment();
  Load(2);
  EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3}));  // Full
}

TEST_F(GuideExampleTest, ThePluginPullsInTheViewerAndNeedsItsTagFile) {
  Load(2);
  SetAllSelected(false);
  SetItemSelected(3, true);
  EXPECT_EQ(Selected(), (std::set<int>{2, 3}));
  ResetEngineState();
  InitProgramEnvironment();
  DeleteFileW(dir_.Path(L"Programs\\Plugin\\plugin.tag").c_str());
  Load(2);
  EXPECT_TRUE(FindItemByNumber(3)->Blocked);
  EXPECT_EQ(Selected(), (std::set<int>{1, 2}));
}

TEST_F(GuideExampleTest, OnThirtyTwoBitWindowsTheClassicEditorExcludesTheNewOne) {
  Load(1, L"x86");
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 4}));
  SetItemSelected(4, true);
  EXPECT_EQ(Selected(), (std::set<int>{4}));
}

}  // namespace
