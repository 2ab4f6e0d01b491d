// The configuration set as a whole and its common part.
#include "ConfigTestUtil.h"
#include "engine/ChkSumm.h"
#include "engine/CommonProc.h"
#include "engine/ProgramEnv.h"

namespace {

class CommonConfigTest : public ::testing::Test {
 protected:
  // The settings are variables that outlive a test, so each test starts from a reset and does not
  // depend on the order of the tests.
  void SetUp() override { cfgtest::ResetEngine(); }
  cfgtest::TScratch dir_{L"common"};
};

}  // namespace

TEST_F(CommonConfigTest, ValidityNeedsVersionAndSections) {
  // The four headers a valid set needs besides its version; nopost.ini lists them without
  // [PostInstall] to show that one gap is enough.
  const std::wstring sections = L"[Setup]\r\n[PreInstall]\r\n[PostInstall]\r\n[SoftwareGroup]\r\n";
  struct {
    const wchar_t* name;
    std::wstring text;
    const wchar_t* commandLine;
    bool valid;
  } cases[] = {
      {L"good.ini", L"[Common_Info]\r\nVer=2.1\r\n" + sections, L"x.exe", true},
      {L"lower.ini",
       L"[common_info]\r\nver=2.1\r\n[setup]\r\n[preinstall]\r\n[postinstall]\r\n[softwaregroup]\r\n",
       L"x.exe", true},
      {L"ver210.ini", L"[Common_Info]\r\nVer=2.10\r\n" + sections, L"x.exe", false},
      {L"ver20.ini", L"[Common_Info]\r\nVer= 2.0\r\n" + sections, L"x.exe", false},
      {L"nopost.ini", L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\n[PreInstall]\r\n[SoftwareGroup]\r\n", L"x.exe",
       false},
      {L"nocaps.ini", L"[Common_Info]\r\nVer=2.10\r\n", L"x.exe NOCRC", true},
      {L"slash.ini", L"[Common_Info]\r\nVer=2.10\r\n" + sections, L"x.exe /nocrc", false},
      {L"garbage.ini", L"\x01\x02 not an ini [[[ =\r\n==\r\n[", L"x.exe", false},
  };
  // The version must be 2.1 as text, since 2.10 is refused although it is the same number. The
  // bare word NOCRC waives both checks: nocaps.ini has neither the version nor the sections and
  // passes. With a slash the word has no effect.
  for (auto& c : cases) {
    base::SetCommandLineForTest(c.commandLine);
    EXPECT_EQ(IsValidConfig(dir_.Write(c.name, c.text)), c.valid) << base::WideToUtf8(c.name);
  }
  base::SetCommandLineForTest(L"x.exe nocrc");
  EXPECT_FALSE(IsValidConfig(dir_.Path(L"missing.ini")));
  EXPECT_FALSE(IsValidConfig(L""));
}

TEST_F(CommonConfigTest, ReadsEveryKeyOfTheCommonSections) {
  // Mixes well-formed keys with malformed, out-of-order and out-of-range ones, so a single load
  // shows both what is taken over and what falls back to a default.
  std::wstring set = dir_.Write(
      L"full.ini",
      L"[Common_Info]\r\nVer=2.1\r\nAuthor=Ann\r\nDescription=Office set\r\n"
      L"[Setup]\r\nRootInstallDir=C:\\Dist\r\nTempDir=C:\\T\r\nEnableScipProgramButton=0\r\nCheckHDD=5\r\n"
      L"DefaultTimer=12abc\r\nDefaultPreset=300\r\nRunOnceKey=42\r\nBeepOnStart=0\r\n"
      L"[Preinstall]\r\nFolder=pre\r\nMinToTray=1\r\nCommand1= first \r\nCommand3=third\r\nCommand2=\r\n"
      L"Command100=never\r\nCommand07=never\r\nPostRegFile=post.reg\r\n"
      L"[Postinstall]\r\nRunAsNative64bitApp=1\r\nCommand2=only\r\nReboot=1\r\nPowerOff=0x1\r\n"
      L"[SoftwarePreSets]\r\n7=Seven##Desc 7 \r\n1= One##First\r\n100=ignored\r\n"
      L"[UserButton_2]\r\nCaption=Help\r\nCommand=help.exe\r\nVisible=1\r\n"
      L"[SoftwareGroup]\r\nG=\r\n");
  ASSERT_TRUE(ReadCommonConfig(set, true));
  EXPECT_EQ(ConfigAuthor, L"Ann");
  EXPECT_EQ(ConfigDate, L"XX.XX.XX");
  EXPECT_EQ(ConfigDescription, L"Office set");
  EXPECT_EQ(RootInstallDir, L"C:\\Dist");
  EXPECT_EQ(TempDir, L"C:\\T");
  EXPECT_EQ(LogFile, L"%SystemDrive%\\InstallLog.txt");
  EXPECT_FALSE(EnableScipProgramButton);
  EXPECT_TRUE(CheckHDD);
  EXPECT_EQ(DefaultTimer, 0);   // malformed: the default
  EXPECT_EQ(DefaultPreset, 0);  // no preset has that number
  EXPECT_EQ(RunOnceKey, L"42");
  EXPECT_EQ(RunValyeName, L"TEMP_ZELVARINSTALLER");
  EXPECT_FALSE(BeepOnStart);
  EXPECT_TRUE(AutoClose);
  EXPECT_EQ(PreInstallFolder, L"pre");
  EXPECT_TRUE(PreInstallMinToTray);
  EXPECT_EQ(PreInstallPostRegFile, L"post.reg");
  // The file lists Command1, Command3 and then Command2. Command100 and Command07 add no entry, so
  // three remain.
  ASSERT_EQ(PreInstallCommands.Count(), 3);  // by number, gaps closed, empty kept
  EXPECT_EQ(PreInstallCommands[0], L"first");
  EXPECT_EQ(PreInstallCommands[1], L"");
  EXPECT_EQ(PreInstallCommands[2], L"third");
  ASSERT_EQ(PostInstallCommands.Count(), 1);
  EXPECT_TRUE(PostInstallRunAs64);
  EXPECT_TRUE(RebootFlag);
  EXPECT_FALSE(PowerOffFlag);  // integers are decimal
  // Key 100 is dropped, and the list is sorted by number although 7 comes first in the file.
  ASSERT_EQ(PresetList.size(), 2u);
  EXPECT_EQ(PresetList[0].Number, 1);
  EXPECT_EQ(PresetList[0].Text, L"One##First");
  EXPECT_EQ(PresetList[1].Number, 7);
  EXPECT_EQ(PresetList[1].Text, L"Seven##Desc 7");
  EXPECT_EQ(ResolvePresetNumber(7), 7);
  EXPECT_EQ(ResolvePresetNumber(2), 1);  // a missing number falls back to the first preset
  // The index is the number in the section name, so [UserButton_2] fills item 2 and item 1 stays
  // hidden.
  EXPECT_EQ(UserFuncItems[2].Caption, L"Help");
  EXPECT_TRUE(UserFuncItems[2].Visible);
  EXPECT_FALSE(UserFuncItems[1].Visible);
  EXPECT_EQ(ConfigCrc, FileCrc32(set));
  EXPECT_FALSE(ConfigIsUnicode);
}

TEST_F(CommonConfigTest, DefaultPresetOutsideThePresetNumbersIsNone) {
  struct {
    const wchar_t* value;
    int preset;
  } cases[] = {{L"1", 1},   {L"2", 2}, {L"99", 99},  {L"258", 0}, {L"300", 0},
               {L"100", 0}, {L"0", 0}, {L"-254", 0}, {L"x", 1},   {L"4294967298", 1}};
  for (auto& c : cases) {
    cfgtest::ResetEngine();
    std::wstring setup = std::wstring(L"DefaultPreset=") + c.value + L"\r\n";
    ASSERT_TRUE(ReadCommonConfig(
        dir_.Write(L"preset.ini", cfgtest::MinimalSet(setup, L"[SoftwarePreSets]\r\n1=A\r\n2=B\r\n")), true));
    EXPECT_EQ(DefaultPreset, c.preset) << base::WideToUtf8(c.value);
    // The preset taken: the first one when the set names none, the last one
    // for a number past them all.
    EXPECT_EQ(ResolvePresetNumber(DefaultPreset), c.preset >= 2 ? 2 : 1) << base::WideToUtf8(c.value);
  }
}

TEST_F(CommonConfigTest, Utf16SetIsReadAndMarkedUnicode) {
  std::wstring text = cfgtest::MinimalSet(L"RootInstallDir=C:\\Программы\r\n");
  // Replacing zero characters inserts the Author line ahead of [Setup], which puts it into the
  // section before.
  text.replace(text.find(L"[Setup]"), 0, L"Author=Пётр\r\n");
  for (auto e : {base::TTextEncoding::Utf16LE, base::TTextEncoding::Utf16BE, base::TTextEncoding::Utf8}) {
    // Without the reset, values left by the previous encoding would satisfy the checks of the
    // next.
    cfgtest::ResetEngine();
    ASSERT_TRUE(ReadCommonConfig(dir_.Write(L"u.ini", text, e), true));
    EXPECT_TRUE(ConfigIsUnicode);
    EXPECT_EQ(ConfigAuthor, L"Пётр");
    EXPECT_EQ(RootInstallDir, L"C:\\Программы");
  }
}

TEST_F(CommonConfigTest, CommonFoldersJoinRootWithOneBackslashAndResetPerSet) {
  struct {
    const wchar_t* shotFolder;
    const wchar_t* root;
    const wchar_t* expected;
  } cases[] = {
      {L"shots", L"C:\\Dist", L"C:\\Dist\\shots"},
      {L"\\shots", L"C:\\Dist\\", L"C:\\Dist\\shots"},
      {L"|C:\\Pics", L"C:\\Dist", L"C:\\Pics"},
      {L"|%ZCFG_PICS%\\x", L"C:\\Dist", L"D:\\Pics\\x"},
  };
  // Set before the first load, because the last row expects the folder already expanded when the
  // load returns.
  SetEnvVar(L"ZCFG_PICS", L"D:\\Pics");
  for (auto& c : cases) {
    std::wstring setup = std::wstring(L"RootInstallDir=") + c.root + L"\r\nCommonShotFolder=" + c.shotFolder +
                         L"\r\nCommonIconLib=" + c.shotFolder + L"\\icons.dll\r\n";
    ASSERT_TRUE(ReadCommonConfig(dir_.Write(L"shots.ini", cfgtest::MinimalSet(setup)), true));
    // A leading | marks a full path that ignores the root. Other folders are joined to the root,
    // and a backslash on both sides of the joint still gives one.
    EXPECT_EQ(CommonShotDir, c.expected);
    EXPECT_EQ(CommonIconLibPath, std::wstring(c.expected) + L"\\icons.dll");
  }
  // A second set without the keys must not keep the first one's folders.
  ASSERT_TRUE(ReadCommonConfig(dir_.Write(L"plain.ini", cfgtest::MinimalSet()), true));
  EXPECT_EQ(CommonShotDir, L"");
  EXPECT_EQ(CommonIconLibPath, L"");
}

TEST_F(CommonConfigTest, RefusedSetChangesNothing) {
  // Loaded as UTF-16 so that ConfigIsUnicode is true and a refused set that altered it would be
  // noticed.
  ASSERT_TRUE(ReadCommonConfig(dir_.Write(L"first.ini", cfgtest::MinimalSet(L"RootInstallDir=C:\\First\r\n"),
                                          base::TTextEncoding::Utf16LE),
                               true));
  const uint32_t crc = ConfigCrc;
  struct {
    const wchar_t* name;
    std::wstring text;
    bool checkVersion;
  } bad[] = {
      {L"ver.ini", L"[Common_Info]\r\nVer=2.0\r\n[Setup]\r\nRootInstallDir=C:\\Second\r\n", true},
      {L"nosetup.ini", L"[Common_Info]\r\nVer=2.1\r\n[Preinstall]\r\nCommand1=x\r\n", false},
      {L"empty.ini", L"", false},
  };
  for (auto& b : bad) {
    EXPECT_FALSE(ReadCommonConfig(dir_.Write(b.name, b.text), b.checkVersion)) << base::WideToUtf8(b.name);
    EXPECT_FALSE(ReadCommonConfig(dir_.Path(L"missing.ini"), b.checkVersion));
    EXPECT_EQ(RootInstallDir, L"C:\\First");
    EXPECT_EQ(ConfigCrc, crc);
    EXPECT_TRUE(ConfigIsUnicode);
    // nosetup.ini has a Command1, so an entry here would mean that a set was applied before it was
    // refused.
    EXPECT_EQ(PreInstallCommands.Count(), 0);
  }
  // The editor reads an older version.
  EXPECT_TRUE(ReadCommonConfig(dir_.Path(L"ver.ini"), false));
  EXPECT_EQ(ConfigVer, L"2.0");
  EXPECT_EQ(RootInstallDir, L"C:\\Second");
}

TEST_F(CommonConfigTest, StartingValuesBeforeAnySet) {
  // Two kinds of defaults are told apart: BeepOnStart is on before a set is read, but off after a
  // set that lacks the key.
  ResetConfigSettings();
  EXPECT_EQ(TempDir, L"%TEMP%");
  EXPECT_EQ(RunOnceKey, L"999");
  EXPECT_TRUE(BeepOnStart);
  EXPECT_FALSE(EnableScipProgramButton);
  EXPECT_EQ(DefaultPreset, 1);
  EXPECT_TRUE(CheckCd);
  EXPECT_FALSE(CheckFDD);
  EXPECT_EQ(ConfigAuthor, L"");
  // A set without the keys gets the keys' defaults, not the starting values.
  ASSERT_TRUE(ReadCommonConfig(dir_.Write(L"bare.ini", cfgtest::MinimalSet()), true));
  EXPECT_FALSE(BeepOnStart);
  EXPECT_TRUE(EnableScipProgramButton);
  EXPECT_EQ(ConfigAuthor, L"NoName");
  EXPECT_EQ(ConfigDate, L"XX.XX.XX");
  EXPECT_EQ(TempDir, L"%TEMP%");
  // And the next reset gives the starting values again.
  ResetConfigSettings();
  // Both had been turned over by the bare set, so the reset must write them and not only fill in
  // empty ones.
  EXPECT_TRUE(BeepOnStart);
  EXPECT_FALSE(EnableScipProgramButton);
  EXPECT_EQ(ConfigDescription, L"");
}
