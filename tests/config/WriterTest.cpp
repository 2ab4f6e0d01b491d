// The configuration set writer against the real reader and real files.
#include <windows.h>

#include <array>
#include <functional>
#include <iterator>

#include "SelectFixture.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "engine/ChkSumm.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigWriter.h"

namespace {

// One folder serves all the tests, which overwrite each other's files by name. The path ends with
// a backslash because file names are appended to it directly.
std::wstring TestDir() {
  std::wstring d = base::TempDirectory() + L"zelvar_writer\\";
  base::ForceDirectories(d);
  return d;
}

// The undecoded content, for checks on the byte order mark and for byte-for-byte comparison;
// FileText gives the decoded text instead.
std::string Bytes(const std::wstring& path) {
  std::string b;
  base::ReadFileBytes(path, b);
  return b;
}

// ASSERT_TRUE needs a function that returns void. A failure leaves this helper and marks the test
// as failed, but the caller carries on.
void WriteText(const std::wstring& path, const std::wstring& text, base::TTextEncoding enc) {
  ASSERT_TRUE(base::WriteTextFile(path, text, enc));
}

// Reads a set as the editor does: no load-time filters, orphans kept.
bool ReadAsEditor(const std::wstring& path) {
  // Reading starts from an empty model, so what a test finds afterwards came from the file and not
  // from the step before.
  ClearInstallGroups(true);
  SourceOverride = true;
  return ReadCommonConfig(path, false) && LoadSoftwareTree(path, true);
}

std::wstring FileText(const std::wstring& path) {
  std::wstring text;
  base::TTextEncoding enc;
  base::ReadTextFile(path, text, enc);
  return text;
}

// A set that sets every kind of key away from its default.
const wchar_t* const RichSet =
    L"[Common_Info]\r\nVer=2.1\r\nAuthor=Автор\r\nDate=01.02.03\r\nDescription=Полный набор\r\n"
    L"CustomAboutCaption=About\r\nCustomAboutString=Line|two\r\nCustomAboutLogo=logo.png\r\n"
    L"[Setup]\r\nRootInstallDir=|D:\\Soft\r\nTempDir=C:\\T\r\nCommonIconLib=icons.dll\r\nCommonShotFolder="
    L"shots\r\n"
    L"CommonScreenShotImage=all.jpg\r\nLogFile=C:\\log.txt\r\nLogInstall=0\r\nDetaliseLog="
    L"0\r\nEnableUserInput=0\r\n"
    L"EnableCloseMsg=0\r\nEnableWelcomeDlg=0\r\nEnablePresetsPage=0\r\nEnableScipProgramButton=0\r\n"
    L"AdminRightsRequired=1\r\nCheckFDD=1\r\nCheckCd=0\r\nCheckFlash=0\r\nCheckHDD=1\r\nCheckNet=1\r\n"
    L"SourceTagFile=tag.txt\r\nDefaultTimer=30\r\nReadMeText=readme.txt\r\nLicenseText=license.txt\r\n"
    L"RunOnceKey=777\r\nRunValyeName=RESUME\r\nUseRunKey=1\r\nShowLog=1\r\nAutoClose=0\r\nSupressReboot=1\r\n"
    L"BeepOnStart=1\r\nDefaultPreset=7\r\n"
    L"[Preinstall]\r\nFolder=pre\r\nScreenShotImage=pre.jpg\r\nMinToTray=1\r\nRunAsNative64bitApp=1\r\n"
    L"PreRegFile=pre.reg\r\nCommand1=first.cmd\r\nCommand2=\r\nCommand5=fifth.cmd\r\nPostRegFile=post.reg\r\n"
    L"[Postinstall]\r\nFolder=post\r\nMinToTray=1\r\nRunAsNative64bitApp=1\r\nCommand3=last.cmd\r\n"
    L"PostRegFile=end.reg\r\nReboot=1\r\nPowerOff=1\r\n"
    L"[SoftwarePreSets]\r\n3=Base##Small set\r\n7=Full##Everything [all]\r\n"
    L"[UserButton_2]\r\nCaption=Help\r\nHint=Opens help\r\nFolder=help\r\nCommand=help.exe /a\r\nText=Help "
    L"text\r\n"
    L"Visible=1\r\n"
    L"[UserEnvironmentVariable]\r\nSRC=%ROOT%\\src\r\nDST=%SRC%\\out\r\n"
    L"[SoftwareGroup]\r\nOffice=Office programs\r\n+Tools=Small tools\r\n#Drivers=Fixed drivers\r\nEmpty=No "
    L"programs\r\n"
    L"[Installitem_00002]\r\nGroup=Office\r\nCaption=Редактор\r\nDescription=Текст\r\nPublisher=Pub\r\n"
    L"PublisherURL=http://"
    L"x\r\nDepends=Installitem_00003;Installitem_123456;\r\nDependsOr=Installitem_00003;\r\n"
    L"Exclude=Installitem_00004;\r\nFolder=office\r\nSourceFolder=src\r\nCheckTagFile=tag.ok\r\nIconFile=e."
    L"ico\r\n"
    L"IconNumber=2\r\nScreenShotImage=e.jpg\r\nNfoFileName=e.nfo\r\nMinToTray=1\r\nPreRegFile=a.reg\r\n"
    L"Command1=setup.exe /S\r\nCommand3=  second.cmd  \r\nPostRegFile=b.reg\r\nKillWait=60\r\n"
    L"WinMinVer=;5.1.2600sp2\r\nWinMaxVer=;6.1\r\nWinBits=X64\r\nRunAsNative64bitApp=1\r\nDefault=1\r\n"
    L"Presets=3;7\r\nVisibleInPresets=3;7;\r\nFixed=1\r\nVisible=0\r\nRebootNeed=1\r\n"
    L"[Installitem_00003]\r\nGroup=Tools\r\nCaption=Tool [beta]\r\nVisibleInPresets=7;\r\n"
    L"[Installitem_123456]\r\nGroup=Drivers\r\nCaption=Driver\r\nCommand1=drv.exe\r\n"
    L"[Installitem_00004]\r\nGroup=Tools\r\nCaption=Other\r\nWinBits=all\r\n";

}  // namespace

class Writer : public ModelTest {
 protected:
  std::wstring dir = TestDir();
};

// read, write, read and write again: the same bytes, and the model kept
// what the set said.
TEST_F(Writer, RoundTripKeepsTheSetInBothEncodings) {
  for (auto enc : {base::TTextEncoding::Utf16LE, base::TTextEncoding::Ansi}) {
    std::wstring text = RichSet;
    // Code page 1252 has no Cyrillic, which starts at U+0400. Each such letter becomes é, a single
    // byte in that page, so the set still holds text beyond ASCII.
    if (enc == base::TTextEncoding::Ansi)  // the test runs in code page 1252
      for (auto& c : text)
        if (c >= 0x400) c = L'é';
    // The comparison is between first and second, both made by the writer. The hand-written
    // rich.ini would differ from them, since the writer drops the empty group and closes the gaps
    // in the command numbers.
    std::wstring src = dir + L"rich.ini", first = dir + L"first.ini", second = dir + L"second.ini";
    WriteText(src, text, enc);
    ASSERT_TRUE(ReadAsEditor(src));
    ASSERT_TRUE(SaveConfig(first, false, false)) << SaveConfigError();
    ASSERT_TRUE(ReadAsEditor(first));
    ASSERT_TRUE(SaveConfig(second, false, false)) << SaveConfigError();
    EXPECT_EQ(Bytes(first), Bytes(second));

    const std::string b = Bytes(first);
    if (enc == base::TTextEncoding::Utf16LE) {
      EXPECT_EQ(b.substr(0, 2), "\xFF\xFE");
      EXPECT_NE(FileText(first).find(L"Caption=Редактор"), std::wstring::npos);
    } else {
      EXPECT_NE(b.substr(0, 2), "\xFF\xFE");
      // The caption's Cyrillic letters were replaced by é above, which must come out as the single
      // byte E9, not as a UTF-8 pair.
      EXPECT_NE(b.find("Caption=\xE9"), std::string::npos);
    }

    ASSERT_EQ(GroupCount(), 3);  // the group without programs is gone
    EXPECT_FALSE(GetGroup(0)->Expandet);
    EXPECT_TRUE(GetGroup(1)->Expandet);
    EXPECT_TRUE(GetGroup(2)->Blocked);
    PInstallItem ed = FindItemByNumber(2);
    ASSERT_NE(ed, nullptr);
    // Shows both lengths of section number: the padded 00003 reads as 3, and the six digits of
    // 123456 are read in full.
    EXPECT_EQ(ed->DependsList, (std::vector<int>{3, 123456}));
    EXPECT_EQ(ed->DependsOrList, (std::vector<int>{3}));
    EXPECT_EQ(ed->ExcludeList, (std::vector<int>{4}));
    // The set gives Command1 and Command3 with no Command2. The missing number leaves no hole, so
    // the third key becomes index 1, and its surrounding blanks are gone.
    ASSERT_EQ(ed->Commands.Count(), 2);
    EXPECT_EQ(ed->Commands[1], L"second.cmd");
    // The set says "3;7"; the list comes back closed with a semicolon.
    EXPECT_EQ(ed->Presets, L"3;7;");
    EXPECT_EQ(ed->WinMinVer, L";5.1.2600sp2");
    EXPECT_TRUE(ed->RebootNeed && ed->Fixed && !ed->Visible && ed->SelectDefault && ed->MinToTray);
    EXPECT_EQ(ed->KillWait, 60);
    EXPECT_EQ(ed->IconNumber, 2);
    EXPECT_TRUE(ed->SourceFolder.empty());  // never written
    EXPECT_NE(FindItemByNumber(123456), nullptr);
    ASSERT_EQ(PresetList.size(), 2u);
    EXPECT_EQ(PresetList[1].Number, 7);
    EXPECT_EQ(DefaultPreset, 7);
    ASSERT_EQ(PreInstallCommands.Count(), 3);  // the empty command stays without the option
    // Command2 is present but empty and keeps its place, while the absent Command3 and Command4
    // take none, so Command5 ends at index 2.
    EXPECT_EQ(PreInstallCommands[2], L"fifth.cmd");
    // The index is the number in the section name: [UserButton_2] fills entry 2.
    EXPECT_EQ(UserFuncItems[2].Command, L"help.exe /a");
    EXPECT_EQ(UserEnvVars.Count(), 2);
    // The last step on the model was the save to second, so a save has to update ConfigCrc to
    // match the file it has just written.
    EXPECT_EQ(ConfigCrc, FileCrc32(second));
  }
}

TEST_F(Writer, NonDefaultOptionOnAnAllDefaultSet) {
  std::wstring src = dir + L"defaults.ini", out = dir + L"defaults_out.ini";
  WriteText(src,
            L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\n[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\n",
            base::TTextEncoding::Ansi);
  // No programs are loaded in this test; emptying the groups leaves nothing for the writer beyond
  // the common sections.
  ClearInstallGroups(true);
  ASSERT_TRUE(ReadCommonConfig(src, true));
  ASSERT_TRUE(SaveConfig(out, false, true)) << SaveConfigError();
  // With the third argument true, settings at their default are left out, except for the keys
  // listed here, which are written whatever their value. [SoftwareGroup] is missing since there
  // are no groups. The text starts without a byte order mark, as the source was ANSI.
  EXPECT_EQ(
      Bytes(out),
      "\r\n[Common_Info]\r\nVer=2.1\r\nAuthor=NoName\r\nDescription=No Description\r\nDate=XX.XX.XX\r\n"
      "\r\n[Setup]\r\nRootInstallDir=\r\nTempDir=%TEMP%\r\nLogFile=%SystemDrive%\\InstallLog.txt\r\n"
      "RunOnceKey=999\r\nRunValyeName=TEMP_ZELVARINSTALLER\r\nUseRunKey=0\r\nShowLog=0\r\nAutoClose=1\r\n"
      "SupressReboot=0\r\nBeepOnStart=0\r\n"
      "\r\n[Preinstall]\r\nRunAsNative64bitApp=0\r\n"
      "\r\n[Postinstall]\r\nPostRegFile=\r\n");
  // The checksum covers the finished file, including the blank lines before the sections.
  EXPECT_EQ(ConfigCrc, FileCrc32(out));
}

TEST_F(Writer, CommandsAreNumberedDenselyAndPresetsKeepTheirNumbers) {
  PreInstallCommands.Add(L"a.cmd");
  PreInstallCommands.Add(L"");
  PreInstallCommands.Add(L"c.cmd");
  PresetList = {{L"Only##one", 7}};
  PInstallGroup g = AddRowGroup({{5}});
  // The program gets the same three commands as the pre-install section, so one pair of
  // expectations checks both places.
  g->ItemList[0]->Commands = PreInstallCommands;
  std::wstring out = dir + L"commands.ini";
  struct {
    bool nonDefault;
    const wchar_t* second;
    const wchar_t* third;
  } cases[] = {{false, L"", L"c.cmd"}, {true, L"c.cmd", nullptr}};
  for (auto& c : cases) {
    // Both passes write the same file. The second finds no Command3 though the first wrote one, so
    // a save does not carry over old keys.
    ASSERT_TRUE(SaveConfig(out, false, c.nonDefault)) << SaveConfigError();
    base::TMemIniFile ini(out);
    for (const wchar_t* section : {L"Preinstall", L"Installitem_00005"}) {
      EXPECT_EQ(ini.ReadString(section, L"Command1", L"?"), L"a.cmd");
      // The default "?" tells an empty value from a missing key: the first case expects "", so the
      // key must be there.
      EXPECT_EQ(ini.ReadString(section, L"Command2", L"?"), c.second) << section;
      EXPECT_EQ(ini.ValueExists(section, L"Command3"), c.third != nullptr) << section;
      if (c.third) {
        EXPECT_EQ(ini.ReadString(section, L"Command3", L"?"), c.third);
      }
    }
    // A preset is stored under its own number. Renumbering the single entry to 1 would break the
    // link from DefaultPreset and from the programs' lists.
    EXPECT_EQ(ini.ReadString(L"SoftwarePreSets", L"7", L"?"), L"Only##one");
  }
}

TEST_F(Writer, GroupLinesSectionNamesAndItemKeys) {
  PInstallGroup plain = AddRowGroup({{5}});
  PInstallGroup open = AddRowGroup({{123456}});
  PInstallGroup blocked = AddRowGroup({{0}});
  AddGroup(L"Nothing", L"no programs");
  open->Expandet = true;
  // blocked carries both marks to show which one wins: its line starts with "#", not "+".
  blocked->Expandet = true;
  blocked->Blocked = true;
  PInstallItem it = plain->ItemList[0].get();
  it->DependsList = {3, 17};
  // The default of WinBits is compared with letter case: "all" is written even with the option on,
  // whereas "ALL" below is left out.
  it->WinBits = L"all";
  it->Presets = L"1;2";
  open->ItemList[0]->WinBits = L"ALL";

  std::wstring out = dir + L"groups.ini";
  ASSERT_TRUE(SaveConfig(out, false, true)) << SaveConfigError();
  base::TMemIniFile ini(out);
  base::TStringList lines;
  ini.ReadSectionValues(L"SoftwareGroup", lines);
  // Four groups exist, but the one without programs gets no line.
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[0], L"G1=Group hint");
  EXPECT_EQ(lines[1], L"+G2=Group hint");
  EXPECT_EQ(lines[2], L"#G3=Group hint");
  for (const wchar_t* s : {L"Installitem_00005", L"Installitem_123456", L"Installitem_00000"})
    EXPECT_TRUE(ini.SectionExists(s)) << s;
  // Numbers are padded to five digits, 3 to 00003 and 17 to 00017. Longer ones such as 123456 are
  // not cut.
  EXPECT_EQ(ini.ReadString(L"Installitem_00005", L"Depends", L""), L"Installitem_00003;Installitem_00017;");
  EXPECT_EQ(ini.ReadString(L"Installitem_00005", L"WinBits", L"?"), L"all");
  EXPECT_FALSE(ini.ValueExists(L"Installitem_123456", L"WinBits"));
  EXPECT_EQ(ini.ReadString(L"Installitem_00005", L"Presets", L""), L"1;2;");
  EXPECT_EQ(it->Presets, L"1;2;");  // the model keeps the closed list
  EXPECT_EQ(ItemSectionName(5), L"Installitem_00005");
  EXPECT_EQ(ItemSectionName(123456), L"Installitem_123456");
  EXPECT_EQ(DependsListValue(TInstallItem{}), L"");

  TInstallItem lone;
  // A null INI object or a null program is refused with false, not dereferenced.
  EXPECT_FALSE(WriteInstallItem(nullptr, &lone, false));
  EXPECT_FALSE(WriteInstallItem(&ini, nullptr, false));
}

// Names are written trimmed, as every key is, so that the programs of a
// marked group find it again.
TEST_F(Writer, GroupNamesWithBlanksKeepTheirPrograms) {
  PInstallGroup open = AddRowGroup({{1}});
  PInstallGroup blocked = AddRowGroup({{2}});
  open->Group = L" Tools ";
  open->Expandet = true;
  blocked->Group = L" Drivers";
  blocked->Blocked = true;
  // A program keeps the name of its group as text of its own, so both are changed together.
  for (PInstallGroup g : {open, blocked}) g->ItemList[0]->Group = g->Group;
  std::wstring out = dir + L"blanks.ini";
  ASSERT_TRUE(SaveConfig(out, false, false)) << SaveConfigError();
  ASSERT_TRUE(ReadAsEditor(out));
  ASSERT_EQ(GroupCount(), 2);  // no group of lost programs
  // The marker goes before the trimmed name: " Tools " is written as "+Tools", which reads back as
  // an open group named Tools.
  EXPECT_EQ(GetGroup(0)->Group, L"Tools");
  EXPECT_TRUE(GetGroup(0)->Expandet);
  EXPECT_EQ(GetGroup(1)->Group, L"Drivers");
  EXPECT_TRUE(GetGroup(1)->Blocked);
  // One program in each group shows that the names in the program sections were trimmed in the
  // same way as the group lines.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetGroup(i)->ItemList.size(), 1u) << i;
}

TEST_F(Writer, BlankLinesBeforeEveryLineWithABracket) {
  std::wstring src = dir + L"space.ini";
  // The third line is a value that merely contains a bracket, to show that the test for "[" looks
  // at the whole line and not at its start.
  WriteText(src, L"[A]\r\nx=1\r\nv=see [this]\r\n[B]\r\ny=2\r\n", base::TTextEncoding::Utf16LE);
  ASSERT_TRUE(SpaceIniSections(src));
  std::string b = Bytes(src);
  EXPECT_EQ(b.substr(0, 2), "\xFF\xFE");  // the encoding it was read in
  // Three lines hold a bracket, so three blank lines are added: before [A], before v and before
  // [B]. The first section gets one too, right after the byte order mark.
  EXPECT_EQ(FileText(src), L"\r\n[A]\r\nx=1\r\n\r\nv=see [this]\r\n\r\n[B]\r\ny=2\r\n");
  base::TMemIniFile ini(src);
  // The blank line now inside [A] does not end the section: v is still found there.
  EXPECT_EQ(ini.ReadString(L"A", L"v", L""), L"see [this]");
  EXPECT_EQ(ini.ReadString(L"B", L"y", L""), L"2");
}

TEST_F(Writer, WorkOptionKeepsOnlyProgramsWithWork) {
  PInstallGroup busy = AddRowGroup({{1}, {2}, {3}});
  PInstallGroup idle = AddRowGroup({{4}});
  busy->ItemList[0]->Commands.Add(L"run.exe");
  // Program 1 alone is both selected and has something to run. The others each miss one of the
  // two, and the second argument of SaveConfig must drop them.
  busy->ItemList[0]->Selected = true;
  busy->ItemList[1]->PostRegFile = L"x.reg";  // not selected
  busy->ItemList[2]->Selected = true;         // selected, nothing to do
  idle->ItemList[0]->Selected = true;
  std::wstring out = dir + L"work.ini";
  ASSERT_TRUE(SaveConfig(out, true, false)) << SaveConfigError();
  base::TMemIniFile ini(out);
  base::TStringList lines;
  ini.ReadSectionValues(L"SoftwareGroup", lines);
  // idle goes as a whole, since its one program is selected but has no work.
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines[0], L"G1=Group hint");
  EXPECT_TRUE(ini.SectionExists(L"Installitem_00001"));
  for (const wchar_t* s : {L"Installitem_00002", L"Installitem_00003", L"Installitem_00004"})
    EXPECT_FALSE(ini.SectionExists(s)) << s;
}

// A model that would not read back as itself, or a file that cannot be
// replaced: false, a reason, and the old set as it was.
TEST_F(Writer, RefusesBadInputAndKeepsTheOldFile) {
  std::wstring target = dir + L"keep.ini";
  const std::string old = "[Common_Info]\r\nVer=2.1\r\n";
  // Each case damages a good model in one way and names a part of the message and the kind
  // expected. The line breaks matter because a file has one value per line: "hint\r\nG9=forged"
  // would read back as a second group.
  struct {
    const char* name;
    std::function<void()> spoil;
    const wchar_t* reason;
    TSaveFaultKind kind;
  } cases[] = {
      {"two programs with one number", [] { AddRowGroup({{4}})->ItemList[0]->Caption = L"Twin"; },
       L"share the number 4", TSaveFaultKind::ProgramsShareNumber},
      {"two groups named alike", [] { AddRowGroup({{9}})->Group = L"g1"; }, L"named",
       TSaveFaultKind::GroupNamedTwice},
      {"a line break in a value", [] { FindItemByNumber(4)->Caption = L"two\r\nlines"; }, L"line break",
       TSaveFaultKind::ValueLineBreak},
      {"a line break in a setting", [] { ConfigAuthor = L"a\nb"; }, L"line break",
       TSaveFaultKind::ValueLineBreak},
      {"a line break in a group's description", [] { GetGroup(0)->Description = L"hint\r\nG9=forged"; },
       L"line break", TSaveFaultKind::ValueLineBreak},
      {"a user variable without a name", [] { UserEnvVars.Add(L"=x"); }, L"user variable",
       TSaveFaultKind::VariableName},
      {"two user variables named alike",
       [] {
         // The names differ in letter case and in a trailing blank, and still count as one.
         UserEnvVars.Add(L"Dir=a");
         UserEnvVars.Add(L"DIR =b");
       },
       L"Two user variables", TSaveFaultKind::VariableNamedTwice},
      {"a group name that reads as a marker", [] { GetGroup(0)->Group = L"+G"; }, L"group name",
       TSaveFaultKind::GroupName},
      {"a marker behind a blank", [] { GetGroup(0)->Group = L" #G"; }, L"group name",
       TSaveFaultKind::GroupName},
      {"a hundred commands",
       [] {
         // One more than the 99 that a set can hold; the program and the post-install section each
         // get their own kind of fault.
         for (int i = 0; i < 100; ++i) FindItemByNumber(4)->Commands.Add(L"c.cmd");
       },
       L"99 commands", TSaveFaultKind::ProgramTooManyCommands},
      {"a hundred post-install commands",
       [] {
         for (int i = 0; i < 100; ++i) PostInstallCommands.Add(L"c.cmd");
       },
       L"99 commands", TSaveFaultKind::SectionTooManyCommands},
      {"a preset numbered 100",
       [] {
         PresetList.push_back({L"Big##x", 100});
       },
       L"outside 1 to 99", TSaveFaultKind::PresetNumberRange},
      {"two presets with one number",
       [] {
         PresetList = {{L"A", 3}, {L"B", 3}};
       },
       L"share the number 3", TSaveFaultKind::PresetsShareNumber},
      {"text outside the ANSI code page",
       [] {
         // The loop turns ConfigIsUnicode on before each case; this one turns it off again, so
         // Cyrillic text has to fit the ANSI page and cannot.
         ConfigIsUnicode = false;
         ConfigDescription = L"Текст";
       },
       L"ANSI", TSaveFaultKind::AnsiLoss},
  };
  for (auto& c : cases) {
    // The damage of one case must not reach the next, so the model is rebuilt each time with one
    // group and its program 4, which the cases look up by number.
    ResetEngineState();
    AddRowGroup({{4}});
    ConfigIsUnicode = true;
    // Puts known old bytes in place, against which the refused save is checked.
    ASSERT_TRUE(base::WriteFileBytesAtomic(target, old));
    c.spoil();
    // The cases change lists and programs directly, so an item index built earlier could be stale
    // by now.
    InvalidateItemIndex();
    // A value that a successful save would replace; it must still be 1 after the refusal.
    ConfigCrc = 1;
    EXPECT_FALSE(SaveConfig(target, false, false)) << c.name;
    EXPECT_NE(SaveConfigError().find(c.reason), std::wstring::npos) << c.name;
    EXPECT_EQ(SaveConfigFault().Kind, c.kind) << c.name;
    EXPECT_EQ(Bytes(target), old) << c.name;
    EXPECT_EQ(ConfigCrc, 1u) << c.name;
  }

  ResetEngineState();
  AddRowGroup({{4}});
  EXPECT_FALSE(SaveConfig(dir + L"no\\such\\folder\\set.ini", false, false));
  EXPECT_EQ(SaveConfigFault().Kind, TSaveFaultKind::FileNotWritten);
  // The system's error number is taken from the fault itself, so the test does not depend on which
  // one Windows reports.
  EXPECT_EQ(SaveConfigError(), L"The file " + dir +
                                   L"no\\such\\folder\\set.ini could not be written (error " +
                                   SaveConfigFault().Params[1] + L").");

  // A target that another program holds open without sharing cannot be
  // replaced; the old bytes stay and no temporary file is left behind.
  ASSERT_TRUE(base::WriteFileBytesAtomic(target, old));
  // Share mode 0 bars others from opening, replacing or deleting the file while the handle is
  // open.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SaveConfig(target, false, false));
  // Closed before the check, because Bytes could not open the file either while it is held.
  CloseHandle(held);
  EXPECT_EQ(Bytes(target), old);
  EXPECT_FALSE(base::FileExists(target + L".~tmp"));

  // A folder in the target's place.
  std::wstring folder = dir + L"folder.ini";
  base::ForceDirectories(folder);
  EXPECT_FALSE(SaveConfig(folder, false, false));
  EXPECT_TRUE(base::DirectoryExists(folder));
  EXPECT_FALSE(base::FileExists(folder + L".~tmp"));
}

// Each program words the writer's faults itself; the English wording is the
// one the installer's side and its logs have always shown.
TEST(WriterFaults, EveryKindKeepsItsEnglishWording) {
  // One row per kind, with the parameters in the order in which the text uses them. Places that a
  // row leaves out are empty strings.
  struct {
    TSaveFaultKind kind;
    std::array<std::wstring, 3> params;
    const wchar_t* text;
  } cases[] = {
      {TSaveFaultKind::None, {}, L""},
      {TSaveFaultKind::NoFileName, {}, L"No file name given."},
      {TSaveFaultKind::ValueLineBreak,
       {L"Caption", L"Installitem_00004"},
       L"The value of Caption in [Installitem_00004] holds a line break."},
      {TSaveFaultKind::GroupName,
       {L"+G"},
       L"The group name \"+G\" cannot be written as a line of [SoftwareGroup]."},
      {TSaveFaultKind::GroupNamedTwice,
       {L"g1"},
       L"Two groups are named \"g1\" (letter case aside); their programs would merge."},
      {TSaveFaultKind::ProgramNumber, {L"A"}, L"The program \"A\" has no valid number."},
      {TSaveFaultKind::ProgramsShareNumber,
       {L"A", L"Twin", L"4"},
       L"The programs \"A\" and \"Twin\" share the number 4; their sections would merge."},
      {TSaveFaultKind::SectionTooManyCommands,
       {L"Preinstall"},
       L"[Preinstall] has more than 99 commands; a set holds Command1 to Command99 only."},
      {TSaveFaultKind::ProgramTooManyCommands,
       {L"A"},
       L"The program \"A\" has more than 99 commands; a set holds Command1 to Command99 only."},
      {TSaveFaultKind::PresetNumberRange, {L"100"}, L"The preset number 100 is outside 1 to 99."},
      {TSaveFaultKind::PresetsShareNumber, {L"3"}, L"Two presets share the number 3."},
      {TSaveFaultKind::VariableName,
       {L""},
       L"The user variable \"\" cannot be written as a line of [UserEnvironmentVariable]."},
      {TSaveFaultKind::VariableNamedTwice,
       {L"DIR "},
       L"Two user variables are named \"DIR \" (letter case aside)."},
      {TSaveFaultKind::AnsiLoss,
       {},
       L"The set holds characters that the ANSI code page cannot hold; save it as UTF-16."},
      {TSaveFaultKind::FileNotWritten,
       {L"C:\\100% sure\\set.ini", L"5"},
       L"The file C:\\100% sure\\set.ini could not be written (error 5)."},
  };
  // A new kind without a row here stops the build. This compares the counts; it does not notice a
  // kind listed twice in place of another.
  static_assert(std::size(cases) == (size_t)TSaveFaultKind::Count);
  for (auto& c : cases) {
    TSaveFault f{c.kind, c.params};
    // The row with "100% sure" in its path shows that parameters go in as plain text: a percent
    // sign inside one must not be taken for a placeholder.
    EXPECT_EQ(SaveFaultText(f, EnglishSaveFaultTexts), c.text) << (int)c.kind;
  }
}
