// The answers file, the resume state file, the resume registration and the
// elevated restart, on a small real configuration set read by the real reader.
#include <windows.h>
#include <climits>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "RunTestUtil.h"
#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Registry.h"
#include "base/Str.h"
#include "engine/AnswersFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/ResumeReg.h"
#include "engine/RunClock.h"
#include "engine/SelectModel.h"
#include "engine/StateFile.h"
#include "engine/UserFunc.h"

namespace {

// Drives the engine through its process-wide variables: a test sets the selection, flags and
// counters, has them written to a file or the registry, then changes or clears them and loads the
// file back, or compares the stored text directly. Other tests start from a well-formed file and
// spoil one part of it. A set has to be loaded first, since its path and CRC go into both kinds of
// file. The four programs below have gaps in their numbers, and number 7 names a tag file that
// does not exist, which makes it the blocked one. The registry tests write to the real
// HKEY_LOCAL_MACHINE and clear up after themselves.
const char kSmallSet[] =
    "[Common_Info]\r\nVer=2.1\r\nAuthor=Test author\r\n"
    "[Setup]\r\nRootInstallDir=%ZTEST_ROOT%\r\nTempDir=%ZTEST_TEMP%\r\nRunValyeName=ZELVAR_TEST_RESUME\r\n"
    "RunOnceKey=998\r\nDefaultPreset=2\r\n"
    "[Preinstall]\r\n[Postinstall]\r\n"
    "[SoftwareGroup]\r\nG1=first\r\nG2=second\r\n"
    "[Installitem_00003]\r\nGroup=G1\r\nCaption=Three\r\nDefault=1\r\n"
    "[Installitem_00007]\r\nGroup=G1\r\nCaption=Blocked seven\r\nCheckTagFile=missing.tag\r\nDefault=1\r\n"
    "[Installitem_00012]\r\nGroup=G2\r\nCaption=Twelve\r\n"
    "[Installitem_00040]\r\nGroup=G2\r\nCaption=Forty\r\nDefault=1\r\n";

// Loads the small set before each test, after the base fixture has done its own set-up. The
// helpers work on the live program tree and the current ConfigFileName, so they follow whichever
// set a test loads later.
class RunFiles : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    LoadSet(L"small.ini", kSmallSet);
  }
  // Replaces the whole selection, so an empty list clears it. Just the programs' own flags change,
  // not the state of their groups. The numbers must exist in the loaded set, because the result of
  // the lookup is used without a null check.
  void Select(std::initializer_list<int> numbers) {
    for (auto& g : GroupList)
      for (auto& it : g->ItemList) it->Selected = false;
    for (int n : numbers) FindItemByNumber(n)->Selected = true;
  }
  // The numbers come out in tree order, group by group, whatever order they were ticked in;
  // expected lists have to be written that way.
  std::vector<int> Selected() const {
    std::vector<int> r;
    for (auto& g : GroupList)
      for (auto& it : g->ItemList)
        if (it->Selected) r.push_back(it->Number);
    return r;
  }
  // Uses the engine's own date text, so a comparison with it checks where the date stands in the
  // file, not how it is formatted.
  std::string Today() const {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return base::WideToAnsi(LocalDateText(t));
  }
  // Reads the set from disk at the moment of the call and gives the CRC-32 of its raw bytes, line
  // ends included, as decimal text. It is worked out apart from the engine's ConfigCrc, so it can
  // confirm what the engine writes.
  std::string SetCrc() const {
    std::string bytes;
    base::ReadFileBytes(ConfigFileName, bytes);
    return std::to_string(crc32(0, (const Bytef*)bytes.data(), (uInt)bytes.size()));
  }
};

TEST_F(RunFiles, AnswersFileIsWrittenByteForByteAndLoadsBack) {
  Select({3, 12, 40});
  CurrentPreset = 2;
  RebootFlag = true;
  AutoClose = false;
  std::wstring path = Dir + L"small.SET";
  EXPECT_TRUE(SaveAnswersFile(path));
  std::string expected =
      "; +++++++++++++++++++++++++++++++++++++++++\r\n; Zelvar Installer answers file  V2.1\r\n"
      "; this text auto generated\r\n; Do not modify manually!!!\r\n"
      "; +++++++++++++++++++++++++++++++++++++++++\r\n\r\n[Common_Info]\r\nVer=2.1\r\nAuthor=Test author\r\n"
      "Date=" +
      Today() + "\r\nCRC=" + SetCrc() +
      "\r\nPreset=2\r\nRebootFlag=1\r\nPowerOffFlag=0\r\nAutoClose=0\r\n"
      "\r\n[Selected_Items]\r\ninstallitem_00040\r\ninstallitem_00012\r\ninstallitem_00003\r\n";
  // The programs are listed as 40, 12, 3, the reverse of the tree order in which Selected() gives
  // them. Loading must not depend on that order.
  EXPECT_EQ(FileBytes(path), expected);

  // The selection, the preset and two of the flags are moved away from what was saved, so the
  // values checked after loading can have come from the file alone.
  Select({});
  CurrentPreset = 0;
  RebootFlag = false;
  AutoClose = true;
  EXPECT_TRUE(IsValidAnswersFile(path));
  EXPECT_TRUE(LoadAnswersFile(path));
  EXPECT_EQ(Selected(), (std::vector<int>{3, 12, 40}));
  EXPECT_EQ(CurrentPreset, 2);
  EXPECT_TRUE(RebootFlag);
  EXPECT_FALSE(AutoClose);
  EXPECT_EQ(GetGroup(1)->Selected, 1);  // group states recomputed

  // A file that cannot be written is warned about.
  EXPECT_EQ(WarningCount, 0);
  // The path uses the answers file just written as if it were a folder, so nothing can be created
  // there. The result is still true; the failed write shows in WarningCount and the log, and a
  // caller cannot learn of it from the return value.
  EXPECT_TRUE(SaveAnswersFile(path + L"\\below a file.SET"));
  EXPECT_EQ(WarningCount, 1);
  EXPECT_NE(LogText().find(L"below a file.SET could not be saved"), std::wstring::npos) << Narrow(LogText());
}

TEST_F(RunFiles, AnswersFileOfAnAuthorWithBracketsIsValid) {
  std::string set = kSmallSet;
  // 18 is the length of "Author=Test author", so the entry is exchanged whole and its line end
  // stays.
  set.replace(set.find("Author=Test author"), 18, "Author=Team [IT]");
  LoadSet(L"team.ini", set);
  Select({12});
  std::wstring path = Dir + L"team.SET";
  SaveAnswersFile(path);
  // Makes sure the bracketed author really reached the file, with Date after it. If "[IT]" were
  // taken for a section header, the CRC further down would be lost and the file would count as
  // invalid.
  ASSERT_NE(FileBytes(path).find("\r\nAuthor=Team [IT]\r\nDate="), std::string::npos);
  Select({});
  EXPECT_TRUE(IsValidAnswersFile(path));
  EXPECT_TRUE(LoadAnswersFile(path));
  EXPECT_EQ(Selected(), (std::vector<int>{12}));
}

TEST_F(RunFiles, AnswersFileOfAnotherSetIsValidOnlyWithNoCrc) {
  std::wstring path = Dir + L"small.SET";
  SaveAnswersFile(path);
  std::string text = FileBytes(path);
  std::string crcLine = "CRC=" + SetCrc();
  // Should the file not hold the expected CRC, find gives npos and replace throws, so the test
  // cannot go on with an unchanged file.
  text.replace(text.find(crcLine), crcLine.size(), "CRC=12345");
  WriteBytes(path, text);
  EXPECT_FALSE(IsValidAnswersFile(path));
  {
    CommandLineScope cl(L"Zelvar.exe /force /nocrc");
    EXPECT_TRUE(IsValidAnswersFile(path));
  }
  EXPECT_FALSE(IsValidAnswersFile(Dir + L"missing.SET"));
  WriteBytes(path, "[Common_Info]\r\nVer=2.1\r\nCRC=");  // cut short
  EXPECT_FALSE(IsValidAnswersFile(path));
}

TEST_F(RunFiles, HandEditedAnswersFile) {
  std::wstring path = Dir + L"edited.SET";
  // Number 3 is ticked beforehand and absent from the file, so the {12} expected after loading
  // also shows that the file replaces the selection and does not add to it.
  Select({3});
  // A blocked program, an unknown number and junk: the blocked one stays out,
  // each stranger is logged.
  WriteBytes(path,
             "[Common_Info]\r\nPreset=two\r\nRebootFlag=x\r\n[Selected_Items]\r\n; comment\r\n"
             "installitem_00007\r\nINSTALLITEM_00012\r\ninstallitem_00099\r\n");
  DefaultPreset = 1;
  RebootFlag = true;
  // The file has neither Ver nor CRC and loads all the same: checking those is the work of
  // IsValidAnswersFile, which a caller has to ask separately.
  EXPECT_TRUE(LoadAnswersFile(path));
  EXPECT_EQ(Selected(), (std::vector<int>{12}));
  EXPECT_EQ(CurrentPreset, 1);  // not a number: the Setup default
  EXPECT_TRUE(RebootFlag);      // not a number: kept
  std::wstring log = LogText();
  EXPECT_NE(log.find(L"installitem_00007 cannot be installed on this computer"), std::wstring::npos)
      << Narrow(log);
  EXPECT_NE(log.find(L"installitem_00099 names no program"), std::wstring::npos) << Narrow(log);
  // One warning for the blocked number 7 and one for the unknown 99. The unreadable Preset and
  // RebootFlag and the comment add none.
  EXPECT_EQ(WarningCount, 2);

  // Only comments: the selection stays as it was.
  WriteBytes(path, "[Selected_Items]\r\n; nothing\r\n\r\n");
  EXPECT_FALSE(LoadAnswersFile(path));
  EXPECT_EQ(Selected(), (std::vector<int>{12}));
}

TEST(SectionLines, AddReadAndClear) {
  base::TStringList l;
  // A missing section is created at the end, with an empty line in front of its header.
  ListAddToSection(l, L"Events", L"one");
  EXPECT_EQ(l.Text(), L"\r\n[Events]\r\none\r\n");
  // The section is found whatever its letter case, and a new entry goes directly below the header,
  // so the newest stands first. This is why the lists in the state file read backwards.
  ListAddToSection(l, L"EVENTS", L"two");
  EXPECT_EQ(l.Text(), L"\r\n[Events]\r\ntwo\r\none\r\n");
  l.SetText(L"[A]\r\n a1 \r\n;c\r\n\r\na2\r\n[B]\r\nb1\r\n");
  base::TStringList out;
  // Reading trims the entries, leaves out comments and empty lines and stops at [B].
  ReadSectionLines(L"a", l, out);
  EXPECT_EQ(out.Text(), L"a1\r\na2\r\n");
  // Clearing takes out just what reading would return; the header, the comment and the empty line
  // stay, and so does the next section.
  ClearSectionLines(L"A", l);
  EXPECT_EQ(l.Text(), L"[A]\r\n;c\r\n\r\n[B]\r\nb1\r\n");
}

// A line ends the section when its first character after trimming is "[", even with no closing
// bracket, as in the last two rows. A bracket further along, or in a comment, does not count.
// Reading and clearing have to agree on this, or clearing would leave entries behind or eat into
// the next section.
TEST(SectionLines, OnlyAHeaderEndsASection) {
  struct Case {
    const wchar_t* text;
    const wchar_t* common;  // the lines of [Common_Info]
  } cases[] = {
      // A value or a comment may hold "[".
      {L"[Common_Info]\r\nAuthor=Team [IT]\r\nCRC=1\r\n", L"Author=Team [IT]\r\nCRC=1\r\n"},
      {L"[Common_Info]\r\nConfigFile=D:\\Distrib [2026]\\a.ini\r\nVer=2.1\r\n",
       L"ConfigFile=D:\\Distrib [2026]\\a.ini\r\nVer=2.1\r\n"},
      {L"[Common_Info]\r\n; see [Setup]\r\nVer=2.1\r\n", L"Ver=2.1\r\n"},
      {L"[Common_Info]\r\nx=]\r\nVer=2.1\r\n", L"x=]\r\nVer=2.1\r\n"},
      // What ended a section before still does.
      {L"[Common_Info]\r\nVer=2.1\r\n[Next]\r\nCRC=1\r\n", L"Ver=2.1\r\n"},
      {L"[Common_Info]\r\nVer=2.1\r\n  [Next]  \r\nCRC=1\r\n", L"Ver=2.1\r\n"},
      {L"[Common_Info]\r\nVer=2.1\r\n[\r\nCRC=1\r\n", L"Ver=2.1\r\n"},
      {L"[Common_Info]\r\nVer=2.1\r\n[Common_Info\r\nCRC=1\r\n", L"Ver=2.1\r\n"},
  };
  for (auto& c : cases) {
    base::TStringList l, out;
    l.SetText(c.text);
    ReadSectionLines(L"Common_Info", l, out);
    EXPECT_EQ(out.Text(), c.common) << Narrow(c.text);
    ClearSectionLines(L"Common_Info", l);
    // The list still holds the lines of the first reading, so a count of 0 also shows that reading
    // empties its output before filling it.
    ReadSectionLines(L"Common_Info", l, out);
    EXPECT_EQ(out.Count(), 0) << Narrow(c.text);
  }
}

// 4294967295, the largest CRC-32, must come back positive, which a signed 32-bit number could not
// give. One above LLONG_MAX reads as 0 instead of wrapping, as do a sign, a trailing letter and an
// empty value; spaces around the digits are accepted.
TEST(ListCrc, DecimalOf64BitsOrZero) {
  struct Case {
    const wchar_t* text;
    long long crc;
  } cases[] = {
      {L"4294967295", 4294967295LL},
      {L" 17 ", 17},
      {L"9223372036854775807", LLONG_MAX},
      {L"9223372036854775808", 0},
      {L"9999999999999999999", 0},
      {L"12a", 0},
      {L"", 0},
      {L"-5", 0},
  };
  for (auto& c : cases) {
    base::TStringList l;
    l.SetText(std::wstring(L"[Common_Info]\r\nCRC=") + c.text + L"\r\n");
    EXPECT_EQ(ReadListCrc(l), c.crc) << Narrow(c.text);
  }
}

TEST_F(RunFiles, StateFileIsUtf16AndRestoresTheRun) {
  Select({3, 12, 40});
  IsTest = true;
  WarningCount = 2;
  InitStateFile();
  EXPECT_TRUE(WriteSelectedToState());
  ListAddToSection(StateText, L"Installed_Items", L"Installitem_00003");
  ListAddToSection(StateText, L"Installed_Items", L"Installitem_00012");
  ListAddToSection(StateText, L"Scipped_Items", L"Installitem_00040");
  TotalProgCount = 3;
  InstalledProgCount = 2;
  ErrorCount = 1;
  StartTime = SYSTEMTIME{2026, 12, 1, 21, 23, 59, 58, 0};  // the run's start, kept for its total time
  ASSERT_TRUE(SaveStateFile());

  std::wstring expected =
      L"; +++++++++++++++++++++++++++++++++++++++++\r\n; Zelvar Installer temporay file V2.1\r\n"
      L"; This text auto generated\r\n; Do not modify manually!!!\r\n; This file will be removed\r\n"
      L"; after end of installation.\r\n; +++++++++++++++++++++++++++++++++++++++++\r\n\r\n[Common_Info]\r\n"
      L"Ver=2.1\r\nConfigFile=" +
      ConfigFileName + L"\r\nCRC=" + base::Utf8ToWide(SetCrc()) +
      L"\r\nIsTest=1\r\nRebootFlag=0\r\nPowerOffFlag=0\r\nAutoClose=1\r\nWarningCount=2\r\nErrorCount=1\r\n"
      L"TotalProgCount=3\r\nInstalledProgCount=2\r\nStartTime=2026-12-21 "
      L"23:59:58\r\n\r\n[Install_Events]\r\n\r\n[Selected_Items]\r\n"
      L"installitem_00040\r\ninstallitem_00012\r\ninstallitem_00003\r\n\r\n[Installed_Items]\r\n"
      L"Installitem_00012\r\nInstallitem_00003\r\n\r\n[Scipped_Items]\r\nInstallitem_00040\r\n";
  EXPECT_EQ(FileBytes(GetStateFileName()), Utf16Bom(expected));

  uint32_t crc = ConfigCrc;
  std::wstring root = RootInstallDir;
  ResetRunState();  // a new process: only the set is read again
  ConfigCrc = crc;
  RootInstallDir = root;
  Select({});
  StateText.Clear();
  ASSERT_TRUE(IsValidStateFile());
  ASSERT_TRUE(RestoreStateFile());
  EXPECT_TRUE(IsTest);
  EXPECT_EQ(WarningCount, 2);
  EXPECT_EQ(ErrorCount, 1);
  EXPECT_EQ(TotalProgCount, 3);
  EXPECT_EQ(InstalledProgCount, 2);
  EXPECT_EQ(StartTime.wYear, 2026);
  EXPECT_EQ(StartTime.wDay, 21);
  EXPECT_EQ(StartTime.wHour, 23);
  EXPECT_EQ(StartTime.wSecond, 58);
  EXPECT_EQ(Selected(), (std::vector<int>{3, 12, 40}));
  EXPECT_TRUE(FindItemByNumber(3)->Installed);
  EXPECT_TRUE(FindItemByNumber(12)->Installed);
  EXPECT_FALSE(FindItemByNumber(40)->Installed);  // skipped: runs again
  base::TStringList events;
  ReadSectionLines(L"Install_Events", StateText, events);
  EXPECT_EQ(events.Text(), L"Installation process restarting\r\n");
  SaveStateFile();
  ASSERT_TRUE(RestoreStateFile());
  ReadSectionLines(L"Install_Events", StateText, events);
  EXPECT_EQ(events.Count(), 2);
}

TEST_F(RunFiles, StateFileKeepsASetPathOutsideTheAnsiCodePage) {
  // A Cyrillic folder on a Western system: the ANSI code page would store "?".
  std::wstring dir = Dir + L"\x041D\x0430\x0431\x043E\x0440\\";
  base::ForceDirectories(dir);
  LoadSet(dir + L"\x0441\x0435\x0442.ini", kSmallSet);
  Select({3});
  InitStateFile();
  WriteSelectedToState();
  ASSERT_TRUE(SaveStateFile());
  // Validity rests on the stored ConfigFile matching ConfigFileName, so a single letter turned
  // into "?" would make the file of this very set invalid.
  EXPECT_TRUE(IsValidStateFile());
  ASSERT_TRUE(RestoreStateFile());
  EXPECT_EQ(Selected(), (std::vector<int>{3}));
}

// In the state file ConfigFile stands above the CRC and the counters. If "[2026]" in the path
// ended the section, everything after it would be lost and the run could not be resumed.
TEST_F(RunFiles, StateFileOfASetInAFolderWithBracketsRestores) {
  std::wstring dir = Dir + L"Distrib [2026]\\";
  base::ForceDirectories(dir);
  LoadSet(dir + L"ZELVAR.INI", kSmallSet);
  Select({3, 40});
  InitStateFile();
  WriteSelectedToState();
  ListAddToSection(StateText, L"Installed_Items", L"Installitem_00003");
  ASSERT_TRUE(SaveStateFile());
  Select({});
  StateText.Clear();
  EXPECT_TRUE(IsValidStateFile());
  ASSERT_TRUE(RestoreStateFile());
  EXPECT_EQ(Selected(), (std::vector<int>{3, 40}));
  EXPECT_TRUE(FindItemByNumber(3)->Installed);
}

TEST_F(RunFiles, TestModeOfTheSwitchOutlastsTheStateFile) {
  Select({3});
  InitStateFile();  // IsTest=0: the first run installed for real
  SaveStateFile();
  for (bool sw : {false, true}) {
    for (const wchar_t* value : {L"IsTest=0", L"IsTest=1"}) {
      // The two replacements together turn either value into the wanted one, so a pass can start
      // from whatever the pass before left in the file.
      std::wstring text = base::ReplaceAll(Utf16Text(FileBytes(GetStateFileName())), L"IsTest=0", value);
      text = base::ReplaceAll(text, L"IsTest=1", value);
      WriteBytes(GetStateFileName(), Utf16Bom(text));
      IsTest = sw;  // as the start-up sets it from "/test"
      ASSERT_TRUE(RestoreStateFile());
      // Test mode holds if the switch or the file asks for it; of the four combinations, just no
      // switch with IsTest=0 gives a real run. A file from a real run therefore cannot turn
      // "/test" off.
      EXPECT_EQ(IsTest, sw || value == std::wstring(L"IsTest=1")) << sw << " " << Narrow(value);
    }
  }
}

TEST_F(RunFiles, StateFileCountersOutsideTheirRangeReadAsZero) {
  // The set holds four programs; programs skipped before a reboot run again
  // after it and are counted again, so every counter may exceed that.
  struct Case {
    const wchar_t* text;
    int value;  // every counter reads as
  } cases[] = {
      {L"0", 0},          {L"3", 3},          {L"4", 4},
      {L"5", 5},          {L"4000", 4000},    {L"1073741823", 1073741823},  // half the integer range
      {L"1073741824", 0}, {L"2147483647", 0}, {L"4294967291", 0},
      {L"$FFFFFFFB", 0},  // -5 as a hexadecimal pattern
      {L"0x80000003", 0}, {L"-1", 0},         {L"", 0},
  };
  Select({3});
  InitStateFile();
  SaveStateFile();
  std::wstring good = Utf16Text(FileBytes(GetStateFileName()));
  for (auto& c : cases) {
    std::wstring text = good;
    for (const wchar_t* name : {L"WarningCount=", L"ErrorCount=", L"TotalProgCount=", L"InstalledProgCount="})
      text = base::ReplaceAll(text, std::wstring(name) + L"0", name + std::wstring(c.text));
    WriteBytes(GetStateFileName(), Utf16Bom(text));
    ASSERT_TRUE(RestoreStateFile());
    EXPECT_EQ(TotalProgCount, c.value) << Narrow(c.text);
    EXPECT_EQ(InstalledProgCount, c.value) << Narrow(c.text);
    EXPECT_EQ(ErrorCount, c.value) << Narrow(c.text);
    EXPECT_EQ(WarningCount, c.value) << Narrow(c.text);
  }
}

// A start the file cannot give (none in an older file, a hand edit) leaves
// the resumed run to count from its own start.
TEST_F(RunFiles, StateFileStartTimeThatIsNoTimeIsDropped) {
  Select({3});
  StartTime = SYSTEMTIME{2026, 12, 1, 21, 10, 0, 0, 0};
  InitStateFile();
  SaveStateFile();
  const std::wstring good = Utf16Text(FileBytes(GetStateFileName()));
  const wchar_t* bad[] = {L"",
                          L"yesterday",
                          L"2026-13-40 10:00:00",
                          L"2026-12-21 25:00:00",
                          L"2026-12-21 10:00:00 PM",
                          L"1066-10-14 09:00:00"};
  for (const wchar_t* b : bad) {
    WriteBytes(GetStateFileName(), Utf16Bom(base::ReplaceAll(good, L"StartTime=2026-12-21 10:00:00",
                                                             std::wstring(L"StartTime=") + b)));
    StartTime = SYSTEMTIME{2020, 1, 3, 1, 1, 1, 1, 0};
    ASSERT_TRUE(RestoreStateFile());
    EXPECT_EQ(StartTime.wYear, 0) << Narrow(b);
  }
}

TEST_F(RunFiles, StateFileChecks) {
  Select({3});
  InitStateFile();
  SaveStateFile();
  std::wstring path = GetStateFileName();
  // The untouched bytes are kept because each edit below starts from them again; otherwise the
  // faults would pile up and a check could fail for the wrong reason.
  std::string good = FileBytes(path);
  EXPECT_TRUE(IsValidStateFile());

  // Another set path (compared ignoring case) is invalid even with /nocrc.
  std::wstring other = base::ReplaceAll(Utf16Text(good), L"ConfigFile=" + ConfigFileName,
                                        L"ConfigFile=" + ConfigFileName + L".old");
  WriteBytes(path, Utf16Bom(other));
  {
    CommandLineScope cl(L"Zelvar.exe /rest /nocrc");
    EXPECT_FALSE(IsValidStateFile());
  }
  std::wstring upper = base::ReplaceAll(Utf16Text(good), L"ConfigFile=" + ConfigFileName,
                                        L"ConfigFile=" + base::UpperCase(ConfigFileName));
  WriteBytes(path, Utf16Bom(upper));
  EXPECT_TRUE(IsValidStateFile());

  // An older state file in the ANSI code page still reads.
  WriteBytes(path, base::WideToAnsi(Utf16Text(good)));
  EXPECT_TRUE(IsValidStateFile());

  // Cut short before the CRC: invalid, and restoring refuses it.
  std::string cut = base::WideToAnsi(Utf16Text(good));
  cut.resize(cut.find("CRC="));
  WriteBytes(path, cut);
  EXPECT_FALSE(IsValidStateFile());
  EXPECT_FALSE(RestoreStateFile());

  // Hand-edited counters and an unknown program: counters 0, a warning.
  std::wstring edited = base::ReplaceAll(Utf16Text(good), L"WarningCount=0", L"WarningCount=many");
  edited = base::ReplaceAll(edited, L"[Installed_Items]", L"[Installed_Items]\r\nInstallitem_00077");
  WriteBytes(path, Utf16Bom(edited));
  ASSERT_TRUE(RestoreStateFile());
  EXPECT_EQ(WarningCount, 1);  // the 0 from "many" plus the unknown program
  EXPECT_NE(LogText().find(L"Installitem_00077 names no program"), std::wstring::npos);

  DeleteStateFile();
  EXPECT_FALSE(base::FileExists(path));
  EXPECT_FALSE(IsValidStateFile());
}

TEST_F(RunFiles, ALogThatNamesAFileOfTheRunIsRefusedAndTheFileSurvives) {
  std::wstring set = ConfigFileName, skin = Dir + L"skin\\skin.ini", state = GetStateFileName();
  base::ForceDirectories(Dir + L"skin");
  WriteBytes(skin, "[Common_Info]\r\n");
  WriteBytes(state, "state");
  // The bytes are taken before any log is started and compared after all the rows, so damage done
  // by any single row shows up at the end.
  std::map<std::wstring, std::string> kept;
  for (auto& f : {set, skin, state}) kept[f] = FileBytes(f);
  wchar_t shortName[MAX_PATH];
  // The call gives 0 on failure and the needed size when the buffer is too small. In both cases
  // the row falls back to the long name and still tests something true.
  DWORD n = GetShortPathNameW(set.c_str(), shortName, MAX_PATH);
  struct Case {
    std::wstring log;
    const wchar_t* what;  // null: an ordinary log
  } cases[] = {
      {set, L"configuration set"},
      {base::UpperCase(set), L"configuration set"},
      {base::ReplaceAll(set, L"\\", L"/"), L"configuration set"},
      {Dir + L"temp\\..\\small.ini", L"configuration set"},
      {n > 0 && n < MAX_PATH ? std::wstring(shortName) : set, L"configuration set"},
      {skin, L"skin file"},
      {state, L"resume state file"},
      {FindAnswersFile(), L"answers file"},
      {Dir + L"install.log", nullptr},
      {set + L".log", nullptr},
  };
  for (auto& c : cases) {
    // The log is named by a switch here. The rows spell the same file in capitals, with slashes,
    // through ".." and by its short name, so the refusal has to go by the file meant and not by
    // the text of its path.
    CommandLineScope cl(L"run_tests.exe \"/ini:" + set + L"\" \"/altskin:" + skin + L"\" \"/logfile:" +
                        c.log + L"\"");
    std::wstring message = StartInstallLog(L"title", true);
    if (c.what) {
      EXPECT_FALSE(LogActive) << Narrow(c.log);
      EXPECT_EQ(message, L"The log file " + c.log + L" is the " + c.what +
                             L" of this run and is not overwritten; the run goes on without a log.");
    } else {
      EXPECT_TRUE(LogActive) << Narrow(c.log);
      EXPECT_EQ(message, L"");
    }
    // Written after a refusal too: with the log inactive this line must go nowhere, above all not
    // into the file that was just spared.
    LogWrite(L"a line");
    LogStop(true);
  }
  for (auto& [f, bytes] : kept) EXPECT_EQ(FileBytes(f), bytes) << Narrow(f);
  EXPECT_NE(Utf16Text(FileBytes(Dir + L"install.log")).find(L"a line"), std::wstring::npos);

  // The set's own LogFile, spelled in another case.
  std::string own = kSmallSet;
  // 9 is the length of "[Setup]" and its line end, which puts the key directly below the header.
  own.insert(own.find("[Setup]\r\n") + 9, "LogFile=%ZTEST_ROOT%OWN.INI\r\n");
  LoadSet(L"own.ini", own);
  std::string ownBytes = FileBytes(ConfigFileName);
  // No /logfile this time, so the name has to come from the LogFile key of the set.
  CommandLineScope cl(L"run_tests.exe \"/ini:" + ConfigFileName + L"\"");
  EXPECT_NE(StartInstallLog(L"title", true).find(L"is the configuration set"), std::wstring::npos);
  EXPECT_FALSE(LogActive);
  LogStop(true);
  EXPECT_EQ(FileBytes(ConfigFileName), ownBytes);
}

TEST_F(RunFiles, ResumeCommandLineQuotesPathsAndCarriesSwitches) {
  CommandLineScope cl(
      LR"(Zelvar.exe /ini:x /nocrc /force /nopostinst /restartasadmin /logfile:"C:\My Logs\run.log")");
  ConfigFileName = LR"(C:\My Sets\demo set.ini)";
  IsTest = true;
  WindowBoundsArgs[0] = L"800";
  WindowBoundsArgs[1] = L"600";
  WindowBoundsArgs[2] = L"";
  WindowBoundsArgs[3] = L"5";
  // The values come from the present state where there is one: /ini: gives ConfigFileName and not
  // the x of the command line, and /test comes from IsTest. /restartasadmin turns into /asadmin,
  // so the resumed start asks for elevation anew. An empty bound stays as a bare "/L:", which
  // keeps its place.
  EXPECT_EQ(BuildResumeParams(),
            LR"(/rest /ini:"C:\My Sets\demo set.ini" /nocrc /test /nomutex /force /asadmin /nopostinst )"
            LR"(/logfile:"C:\My Logs\run.log" /W:800 /H:600 /L: /T:5)");
  // These are process-wide, and ResumeEntriesInThe64BitView expects all four to be empty.
  for (auto& w : WindowBoundsArgs) w.clear();
  // The resumed start reads the same values back.
  base::SetCommandLineForTest(L"Zelvar.exe " + BuildResumeParams());
  EXPECT_EQ(GetSwitchValue(L"/ini:"), ConfigFileName);
  EXPECT_EQ(GetSwitchValue(L"/logfile:"), LR"(C:\My Logs\run.log)");
}

TEST_F(RunFiles, ResumeEntriesInThe64BitView) {
  CommandLineScope cl(L"Zelvar.exe");
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  std::wstring line;
  // UseRunKey chooses between two registrations: a value in the Run key named by the set's
  // RunValyeName, or a numbered subkey of RunOnceEx.
  UseRunKey = true;
  ScheduleResume();
  ASSERT_TRUE(reg.OpenKeyReadOnly(RunKeyPath));
  ASSERT_TRUE(reg.ReadString(L"ZELVAR_TEST_RESUME", line));
  EXPECT_EQ(line,
            L"\"" + base::ModuleFileName() + L"\" /rest /ini:\"" + ConfigFileName + L"\" /W: /H: /L: /T:");
  reg.CloseKey();
  // A 32-bit process is redirected to the 32-bit view unless it asks otherwise, so the entry must
  // not turn up there. If that key cannot be opened there is nothing to check.
  base::TRegistry view32(HKEY_LOCAL_MACHINE, base::TRegView::View32);
  if (view32.OpenKeyReadOnly(RunKeyPath)) {
    EXPECT_FALSE(view32.ValueExists(L"ZELVAR_TEST_RESUME"));
  }
  RemoveRunValue();
  ASSERT_TRUE(reg.OpenKeyReadOnly(RunKeyPath));
  EXPECT_FALSE(reg.ValueExists(L"ZELVAR_TEST_RESUME"));
  reg.CloseKey();

  UseRunKey = false;
  ScheduleResume();
  // 998 is the RunOnceKey of the small set.
  std::wstring sub = std::wstring(RunOnceExKeyPath) + L"\\998", title, item;
  ASSERT_TRUE(reg.OpenKeyReadOnly(RunOnceExKeyPath));
  EXPECT_TRUE(reg.ReadString(L"TITLE", title));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKeyReadOnly(sub));
  EXPECT_TRUE(reg.ReadString(L"", item));
  EXPECT_TRUE(reg.ReadString(L"1", line));
  EXPECT_EQ(line, BuildResumeCommandLine());
  reg.CloseKey();
  // Left in place, the subkey would make Windows start this test program with /rest at a later
  // sign-in.
  EXPECT_TRUE(reg.DeleteKey(sub));
}

TEST(AdminRestart, ParametersAreQuotedOneByOne) {
  CommandLineScope cl(LR"(Zelvar.exe /ASADMIN "/ini:C:\My Sets\a.ini" /test)");
  // /ASADMIN is dropped whatever its case and /restartasadmin takes its role at the end. A
  // parameter with a space is quoted as a whole, switch included, and one without stays bare. The
  // leading space is there because each parameter is written with a space before it.
  EXPECT_EQ(BuildAdminRestartParams(), LR"( "/ini:C:\My Sets\a.ini" /test /restartasadmin)");
}

TEST(AdminRestart, WaitsForTheChildAndAnswersItsCode) {
  // The child is this test program; its main answers "/restartasadmin" by
  // writing its parameters and ending with 259, the code a poll of the exit
  // code would take for "still running".
  std::wstring out = base::TempDirectory() + L"zelvar_admin_child.txt";
  // With an old file gone, whatever is read below was written by this child.
  base::DeleteFileIfExists(out);
  CommandLineScope cl((L"run_tests.exe /asadmin \"/out:" + out + L"\" \"/ini:C:\\My Sets\\a.ini\"").c_str());
  EXPECT_EQ(RestartAsAdmin(), 259u);
  std::wstring args;
  base::TTextEncoding enc;
  ASSERT_TRUE(base::ReadTextFile(out, args, enc));
  // The child ends each parameter with "|". "/ini:C:\My Sets\a.ini" arrives in one piece, so the
  // quoting survived the start, and /asadmin is missing from the list.
  EXPECT_EQ(args, L"/out:" + out + L"|/ini:C:\\My Sets\\a.ini|/restartasadmin|");
  base::DeleteFileIfExists(out);
}

TEST(RunClockText, ElapsedTimeDoesNotWrapAtADay) {
  // The third number is the weekday and the fourth the day, so this runs from 23:59:00 to 0:59:03
  // two calendar days later: 24 hours, 1 hour and 3 seconds, or 25:00:03. An end before its start
  // gives zero, not a negative time.
  SYSTEMTIME a{2026, 12, 1, 21, 23, 59, 0, 0}, b{2026, 12, 2, 23, 0, 59, 3, 0};
  EXPECT_EQ(ElapsedText(a, b), L"25:00:03");
  EXPECT_EQ(ElapsedText(b, a), L"0:00:00");
  EXPECT_EQ(ElapsedText(a, a), L"0:00:00");
}

}  // namespace

namespace {

// The installer finds the progress window by the title stored in the TITLE value, so the window
// must exist and the value must be written before hiding. Hiding leaves the handle in
// RunOnceWindow, from which it is shown again.
TEST(RunOnceWindow, HiddenWhileTheInstallerRunsAndShownAgain) {
  const wchar_t* title = L"Zelvar test RunOnceEx progress";
  HWND w = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  ASSERT_TRUE(reg.OpenKey(RunOnceExKeyPath, true));
  std::wstring old;
  // The value belongs to the machine, so the test remembers whether there was one: at the end the
  // old text is put back, or the value is deleted if there was none.
  bool hadOld = reg.ReadString(L"TITLE", old);
  ASSERT_TRUE(reg.WriteString(L"TITLE", title));
  HideRunOnceWindow();
  EXPECT_EQ(RunOnceWindow, w);
  EXPECT_FALSE(IsWindowVisible(w));
  ShowRunOnceWindow();
  EXPECT_TRUE(IsWindowVisible(w));
  if (hadOld)
    reg.WriteString(L"TITLE", old);
  else
    reg.DeleteValue(L"TITLE");
  DestroyWindow(w);
}

std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A real 16 by 16 PNG, opaque red.
const std::string Png16(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06"
    "\x00\x00\x00\x1f\xf3\xff\x61\x00\x00\x00\x19\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xf0\x9f\x12\xcc\x30"
    "\x6a\xc0\xa8\x01\xa3\x06\x0c\x17\x03\x00\x30\xc4\xfe\x10\x8a\xc6\x4c\xe5\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    82);

// A bitmap image of an icon: header, colour bits and mask, as declared.
std::string Dib(int32_t w, int32_t h2, unsigned bits, size_t cutBytes = 0) {
  std::string d =
      Le32(40) + Le32((uint32_t)w) + Le32((uint32_t)h2) + Le16(1) + Le16(bits) + std::string(24, '\0');
  if (w > 0 && h2 > 0 && w <= 256 && h2 <= 512 && bits == 32)
    d += std::string((size_t)w * 4 * (h2 / 2) + (size_t)((w + 31) / 32 * 4) * (h2 / 2), '\x40');
  return d.substr(0, d.size() - std::min(cutBytes, d.size() - 40));
}

// An icon file of the images, each declared 16 by 16.
std::string Icon(const std::vector<std::string>& images) {
  std::string head = Le16(0) + Le16(1) + Le16((unsigned)images.size()), data;
  uint32_t at = 6 + 16 * (uint32_t)images.size();
  for (const std::string& img : images) {
    head += std::string("\x10\x10\0\0", 4) + Le16(1) + Le16(32) + Le32((uint32_t)img.size()) + Le32(at);
    at += (uint32_t)img.size();
    data += img;
  }
  return head + data;
}

std::string PngOfSize(uint32_t w, uint32_t h) {
  std::string png = Png16;
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = char(w >> (24 - 8 * i));
    png[20 + i] = char(h >> (24 - 8 * i));
  }
  return png;
}

// Every image of an icon file is checked before the system sees it: a
// forged size or a short image is skipped with a warning, a sound one of
// the same file still gives the icon.
TEST_F(RunFiles, IconImagesAreCheckedBeforeTheSystemSeesThem) {
  struct Case {
    const char* name;
    std::string bytes;
    UINT icons;
    int warnings;
  } cases[] = {
      {"png", Icon({Png16}), 1, 0},
      {"bitmap", Icon({Dib(16, 32, 32)}), 1, 0},
      {"png_65535", Icon({PngOfSize(65535, 65535)}), 0, 1},
      {"png_257", Icon({PngOfSize(257, 16)}), 0, 1},
      {"png_0", Icon({PngOfSize(0, 16)}), 0, 1},
      {"png_cut", Icon({Png16.substr(0, 40)}), 0, 1},
      {"png_no_header", Icon({Png16.substr(0, 8) + std::string(30, 'x')}), 0, 1},
      {"bitmap_tall", Icon({Dib(16, 65534, 32)}), 0, 1},
      {"bitmap_wide", Icon({Dib(-16, 32, 32)}), 0, 1},
      {"bitmap_bits", Icon({Dib(16, 32, 7)}), 0, 1},
      {"bitmap_short", Icon({Dib(16, 32, 32, 60)}), 0, 1},
      {"bitmap_odd", Icon({Dib(16, 31, 32)}), 0, 1},
      {"mixed", Icon({PngOfSize(65535, 65535), Dib(16, 32, 32), Dib(16, 32, 32, 900)}), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring file = Dir + base::Utf8ToWide(c.name) + L".ico";
    WriteBytes(file, c.bytes);
    DeleteFileW((Dir + L"icons.log").c_str());
    LogStart(Dir + L"icons.log", L"Zelvar Installer V1", true);
    WarningCount = 0;
    std::vector<base::TIconHandle> large, small;
    EXPECT_EQ(ExtractFileIcons(file, large, small), c.icons);
    base::TIconHandle one = ExtractFileIcon(file, 0, true);
    EXPECT_EQ(static_cast<bool>(one), c.icons > 0);
    for (UINT i = 0; i < c.icons; ++i) EXPECT_TRUE(large[i] && small[i]);
    // Each malformed image is told once for each reading of the file.
    EXPECT_EQ(WarningCount, 2 * c.warnings);
    LogStop(false);
    if (c.warnings > 0)
      EXPECT_NE(Utf16Text(FileBytes(Dir + L"icons.log")).find(L"the image is skipped."), std::wstring::npos);
  }
}

}  // namespace
