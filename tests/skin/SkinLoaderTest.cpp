/*
 * Exercises skin start-up from the command line to the loaded globals: which file is chosen,
 * whether it is accepted, what is read from it and which messages appear. The SkinLoad fixture
 * resets the engine's global state around each case and routes messages into the shown list, so no
 * dialog opens. Cases write small skins with Write or copy the real one with InstallDefaultSkin,
 * set a command line, then call the loader and inspect the globals. The command line has to be set
 * before the call that depends on it.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinTestFiles.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Params.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/EngineState.h"
#include "engine/SkinLoader.h"
#include "engine/SkinMessage.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"

namespace {

struct Shown {
  std::wstring text, caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
};
// Shared by the whole file because Record is a plain function with no access to the fixture. SetUp
// empties it before each case.
std::vector<Shown> shown;

// Stands in for the message dialog and answers at once with 1, so the loader goes on without a
// user.
int Record(const std::wstring& text, const std::wstring& caption, TMsgDlgType type, TMsgDlgButtons buttons) {
  shown.push_back({text, caption, type, buttons});
  return 1;
}

// Every case starts from a new process's state, with the messages recorded.
class SkinLoad : public ::testing::Test {
 protected:
  // Record is installed after the reset, so the reset can't undo it. The fixed command line keeps
  // the test runner's own arguments away from the loader.
  void SetUp() override {
    ResetEngineState();
    shown.clear();
    SkinMessageProc = Record;
    base::SetCommandLineForTest(L"prog.exe");
    dir_ = ProgramDir() + L"skinload_cases\\";
    base::ForceDirectories(dir_);
  }
  void TearDown() override {
    base::SetCommandLineForTest(L"prog.exe");
    ResetEngineState();
  }
  // Returns the full path to hand to the loader. A failed write is reported but doesn't stop the
  // case, since EXPECT_TRUE carries on.
  std::wstring Write(const std::wstring& name, const std::wstring& text) {
    std::wstring path = dir_ + name;
    base::TMemIniFile ini;
    ini.SetText(text);
    ini.SetFileName(path);
    EXPECT_TRUE(ini.UpdateFile());
    return path;
  }
  std::wstring dir_;
};

// The seven required sections, all empty: acceptance asks for their presence, not their keys.
// [Common_Info] is left out so that each case can supply its own version.
const wchar_t* const kAllSections =
    L"[Interface]\r\n[Skinset_DEFxDEF]\r\n[Sound]\r\n[ProcessForm]\r\n[ConfigForm]\r\n[CommonConst]\r\n["
    L"LogConst]\r\n";

struct AcceptCase {
  const wchar_t* name;
  std::wstring text;
  bool accepted;
};

TEST_F(SkinLoad, AcceptanceTest) {
  std::wstring head = L"[Common_Info]\r\nVer=2.2\r\nAuthor=A\r\n";
  // The version is compared as text: "2.20" is refused although it equals 2.2 as a number. A skin
  // with a section for one screen size but without Skinset_DEFxDEF is refused too.
  std::vector<AcceptCase> cases = {
      {L"valid", head + kAllSections, true},
      {L"ver220", L"[Common_Info]\r\nVer=2.20\r\n" + std::wstring(kAllSections), false},
      {L"ver21", L"[Common_Info]\r\nVer=2.1\r\n" + std::wstring(kAllSections), false},
      {L"nover", std::wstring(kAllSections), false},
      {L"sizeonly", base::ReplaceAll(head + kAllSections, L"[Skinset_DEFxDEF]", L"[Skinset_800x600]"), false},
  };
  // Each required section missing in turn.
  for (const wchar_t* s : {L"Interface", L"Skinset_DEFxDEF", L"Sound", L"ProcessForm", L"ConfigForm",
                           L"CommonConst", L"LogConst"})
    cases.push_back(
        {s, base::ReplaceAll(head + kAllSections, std::wstring(L"[") + s + L"]", L"[Other]"), false});
  for (const auto& c : cases)
    EXPECT_EQ(IsValidSkinFile(Write(std::wstring(c.name) + L".ini", c.text)), c.accepted) << c.name;
  EXPECT_FALSE(IsValidSkinFile(dir_ + L"no_such_skin.ini"));
  EXPECT_FALSE(IsValidSkinFile(L""));
}

TEST_F(SkinLoad, CommonInfoIsReadEvenWhenTheVersionIsWrong) {
  EXPECT_FALSE(
      IsValidSkinFile(Write(L"wrongver.ini", L"[Common_Info]\r\nVer=2.1\r\nAuthor=Me\r\nDate=01.02.03\r\n")));
  EXPECT_EQ(SkinAuthor, L"Me");
  EXPECT_EQ(SkinDescription, L"No Description");
  EXPECT_EQ(SkinDate, L"01.02.03");
}

TEST_F(SkinLoad, BareNocrcAcceptsAnyExistingFile) {
  std::wstring empty = dir_ + L"empty.ini";
  ASSERT_TRUE(base::WriteTextFile(empty, L"", base::TTextEncoding::Ansi));
  base::SetCommandLineForTest(L"prog.exe /nocrc");  // the slash form concerns other files
  EXPECT_FALSE(IsValidSkinFile(empty));
  // Clears whatever the refused call read, so that the empty author and date below can be put down
  // to the accepted calls.
  ResetSkinState();
  base::SetCommandLineForTest(L"prog.exe NoCrc");
  EXPECT_TRUE(IsValidSkinFile(empty));
  EXPECT_TRUE(IsValidSkinFile(Write(L"author.ini", L"[Common_Info]\r\nVer=1\r\nAuthor=Someone\r\n")));
  EXPECT_EQ(SkinAuthor, L"");  // the file is not opened
  EXPECT_EQ(SkinDate, L"");
  // The switch skips the content checks, but the file must still exist.
  EXPECT_FALSE(IsValidSkinFile(dir_ + L"still_missing.ini"));
}

// Shows how odd values are taken: "$10" is hexadecimal 16, "abc" gives the default -1, any
// non-zero number such as 7 counts as true, and 258 keeps its low byte, 258 - 256 = 2.
// MaxHintChars and InterfacePlaySound have no key here and show their defaults.
TEST_F(SkinLoad, InterfaceValues) {
  ReadSkinInterface(
      Write(L"iface.ini",
            L"[Interface]\r\nAlphaBlendLevel=300\r\nShowHint=true\r\nExtendInfo=0x0\r\nTop=$10\r\n"
            L"Width=abc\r\nMovable=7\r\nStretchScreenShots=258\r\n"
            L"[Sound]\r\nCLICK=click.wav\r\nBACKSOUND=music.mid\r\n"));
  EXPECT_EQ(AlphaBlendLevel, 44);  // the low 8 bits of 300
  EXPECT_TRUE(ShowHint);           // a word keeps the default
  EXPECT_FALSE(ExtendInfo);
  EXPECT_EQ(InterfaceTop, 16);
  EXPECT_EQ(InterfaceWidth, -1);
  EXPECT_TRUE(Movable);
  EXPECT_EQ(StretchScreenShots, 2);
  EXPECT_EQ(MaxHintChars, 80);
  EXPECT_TRUE(InterfacePlaySound);
  EXPECT_EQ(ClickSound, L"click.wav");
  EXPECT_EQ(BackSound, L"music.mid");
  EXPECT_EQ(OverSound, L"");
  ReadSkinInterface(dir_ + L"missing.ini");  // nothing happens
  EXPECT_EQ(AlphaBlendLevel, 44);
}

TEST_F(SkinLoad, RefusedSkinShowsTheFatalMessageOnce) {
  struct Case {
    const wchar_t* name;
    const wchar_t* text;  // nullptr: no file
  } cases[] = {{L"missing", nullptr}, {L"ver220", L"[Common_Info]\r\nVer=2.20\r\n"}};
  for (const auto& c : cases) {
    shown.clear();
    std::wstring path = dir_ + c.name + L".ini";
    if (c.text) Write(std::wstring(c.name) + L".ini", std::wstring(c.text) + kAllSections);
    // The quotes enclose the whole argument, so a program folder with spaces in its path still
    // arrives as one parameter.
    base::SetCommandLineForTest(L"prog.exe \"/altskin:" + path + L"\"");
    EXPECT_FALSE(LoadSkinAndStrings()) << c.name;
    // ASSERT_EQ ends the test here if nothing was recorded, otherwise shown[0] below would read
    // past the end of the list.
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].caption, L"Fatal error!");
    EXPECT_EQ(shown[0].text, InvalidSkinMsg);
    EXPECT_EQ(shown[0].type, mtError);
    EXPECT_EQ(shown[0].buttons, MsgDlgBtn(mbOK));
  }
  // Eleven lines, English then Russian.
  std::wstring text = InvalidSkinMsg;
  // Line ends are reduced to a single character first, because Split cuts at one character.
  EXPECT_EQ(base::Split(base::ReplaceAll(text, L"\r\n", L"\n"), L'\n').size(), 11u);
  EXPECT_EQ(text.substr(0, 34), L"Skin configuration file not found,");
}

TEST_F(SkinLoad, AltskinIsRelativeToTheProgramFolder) {
  std::wstring path = InstallDefaultSkin(dir_ + L"alt\\");
  // The working folder is elsewhere; the relative name must still find the file.
  wchar_t old[MAX_PATH];
  // The working folder belongs to the whole process, so it is saved here and put back before the
  // results are compared. The load is checked with EXPECT_TRUE, which lets a failure still reach
  // the restoring call.
  GetCurrentDirectoryW(MAX_PATH, old);
  SetCurrentDirectoryW(base::TempDirectory().c_str());
  base::SetCommandLineForTest(L"prog.exe /altskin:skinload_cases\\alt\\skin.ini");
  EXPECT_TRUE(LoadSkinAndStrings());
  SetCurrentDirectoryW(old);
  EXPECT_TRUE(base::SameText(SkinFileName, path)) << SkinFileName;
  EXPECT_TRUE(base::SameText(SkinDir, dir_ + L"alt\\")) << SkinDir;
  EXPECT_TRUE(shown.empty());
}

TEST_F(SkinLoad, DefaultSkinLoadsWithoutMissingKeys) {
  // Without "/altskin:" the skin is skin\skin.ini beside the program.
  std::wstring path = InstallDefaultSkin(ProgramDir() + L"skin\\");
  EXPECT_TRUE(LoadSkinAndStrings());
  EXPECT_TRUE(base::SameText(SkinFileName, path));
  // An untouched default skin must supply every text the loader asks for, so this list stays empty
  // and no message is recorded.
  EXPECT_EQ(MissingSkinKeys, L"");
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? L"" : shown[0].text).size();
  EXPECT_EQ(SkinAuthor, L"Zelvar team");
  EXPECT_EQ(InterfaceWidth, 800);
  EXPECT_EQ(ClickSound, L"click.wav");
}

TEST_F(SkinLoad, MissingTextsAreListedInOneMessage) {
  // Copying overwrites existing files, so keys deleted by an earlier run are back before this one
  // deletes them.
  std::wstring path = InstallDefaultSkin(dir_ + L"lacking\\");
  // This object is still alive when the skin is loaded, so the test relies on each DeleteKey
  // reaching the disk at once.
  base::TIniFile ini(path);
  ini.DeleteKey(L"ProcessForm", L"HelpTexts3");
  ini.DeleteKey(L"CommonConst", L"Yes");
  ini.DeleteKey(L"LogConst", L"CommentLMsg");
  base::SetCommandLineForTest(L"prog.exe /altskin:skinload_cases\\lacking\\skin.ini");
  // Unlike a refused skin, missing texts don't make the load fail: it returns true and shows one
  // message that gathers all three keys.
  EXPECT_TRUE(LoadSkinAndStrings());  // start-up goes on
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, L"Skin localization error!");
  EXPECT_EQ(shown[0].text,
            L"This localized string not found:\r\n\r\n"
            L"\tSection: ProcessForm Ident: HelpTexts3\r\n"
            L"\tSection: CommonConst Ident: Yes\r\n"
            L"\tSection: LogConst Ident: CommentLMsg\r\n");
  EXPECT_EQ(shown[0].type, mtError);
}

}  // namespace
