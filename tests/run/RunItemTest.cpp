// One program's installation with real processes: a skip in the middle, the
// reboot request and its suppression, failed saves of the resume state.
#include <windows.h>
#include <gtest/gtest.h>

#include "RunTestUtil.h"
#include "base/Files.h"
#include "engine/AnswersFile.h"
#include "engine/CommandRun.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/ProgramEnv.h"
#include "engine/ResumeReg.h"
#include "engine/SkinLoader.h"
#include "engine/StateFile.h"
#include "engine/UserFunc.h"

namespace {

// Two programs in one group. The first offers a skip something to cut off at each kind of step: a
// 30-second command, two commands that would leave a file, and a registry file. The second has
// RebootNeed=1. ZTEST_FIX is set only in RunItem::SetUp, so a test that really installs these
// items belongs to that fixture.
const char kItemSet[] =
    "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%\r\nTempDir=%ZTEST_TEMP%\r\n"
    "[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nG=g\r\n"
    "[Installitem_00001]\r\nGroup=G\r\nCaption=Skipped\r\nFolder=|%ZTEST_FIX%\r\nCommand1=sleeper32.exe "
    "30\r\n"
    "Command2=argdump32.exe \"%ZTEST_ROOT%two.txt\"\r\nCommand3=argdump32.exe \"%ZTEST_ROOT%three.txt\"\r\n"
    "PostRegFile=|%ZTEST_ROOT%post.reg\r\nDefault=1\r\n"
    "[Installitem_00002]\r\nGroup=G\r\nCaption=Reboot\r\nFolder=|%ZTEST_FIX%\r\n"
    "Command1=argdump32.exe \"%ZTEST_ROOT%reboot.txt\"\r\nRebootNeed=1\r\nDefault=1\r\n";

class RunItem : public RunFixture {
 protected:
  // The base SetUp must run first, since it works out Dir, which LoadSet and WriteBytes use.
  // post.reg holds nothing but the format's header line, so importing it changes no registry
  // value.
  void SetUp() override {
    RunFixture::SetUp();
    SetEnvironmentVariableW(L"ZTEST_FIX", FixturesDir().c_str());
    LoadSet(L"items.ini", kItemSet);
    WriteBytes(Dir + L"post.reg", "Windows Registry Editor Version 5.00\r\n\r\n");
    DemoWaitTime = 0;
    InitStateFile();
    WriteSelectedToState();
  }
  // Reads the state text in memory, not the file on disk. Each entry comes back with its CRLF, and
  // a section without entries gives an empty string, which is how the tests check that nothing was
  // recorded.
  std::wstring Section(const wchar_t* name) {
    base::TStringList l;
    ReadSectionLines(name, StateText, l);
    return l.Text();
  }
};

// A timer without a window calls back only while its thread dispatches messages, so the skip
// arrives from inside InstallItem's own wait. Windows timers repeat; without KillTimer a later
// command would be killed as well.
void CALLBACK SkipSoon(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  KillRunningProcess();
}

TEST_F(RunItem, ASkipEndsTheProgramsRemainingSteps) {
  InstallRunning = true;  // as the pre-install task leaves it
  // Half a second lets the sleeper start first, so the skip finds a running process.
  SetTimer(nullptr, 0, 500, SkipSoon);
  DWORD t0 = GetTickCount();
  InstallItem(FindItemByNumber(1));
  // The sleeper alone takes 30 seconds, so staying below 15 shows that it was ended and not waited
  // for.
  EXPECT_LT(GetTickCount() - t0, 15000u);
  EXPECT_FALSE(base::FileExists(Dir + L"two.txt"));
  EXPECT_FALSE(base::FileExists(Dir + L"three.txt"));
  EXPECT_EQ(TotalProgCount, 1);
  EXPECT_EQ(InstalledProgCount, 0);
  // A skipped program carries both flags while InstalledProgCount stays 0: Installed alone
  // therefore does not tell that a program succeeded.
  EXPECT_TRUE(FindItemByNumber(1)->Killed);
  EXPECT_TRUE(FindItemByNumber(1)->Installed);
  EXPECT_FALSE(SkipRequested);
  EXPECT_EQ(Section(L"Scipped_Items"), L"Installitem_00001\r\n");
  EXPECT_EQ(Section(L"Installed_Items"), L"");
  std::wstring log = LogText();
  EXPECT_NE(log.find(L"Process killed manually!!!"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Reg File:"), std::wstring::npos);  // the PostRegFile did not run
  EXPECT_EQ(WarningCount, 1);
  // The state file on disk carries the counters.
  std::wstring saved = Utf16Text(FileBytes(GetStateFileName()));
  // One search string covers both counters, so they must also stand next to each other in this
  // order.
  EXPECT_NE(saved.find(L"TotalProgCount=1\r\nInstalledProgCount=0\r\n"), std::wstring::npos);
  EXPECT_NE(saved.find(L"WarningCount=1\r\n"), std::wstring::npos);
}

// A skip in the test-mode pause after a program ends the pause; the next
// program still runs in full.
TEST_F(RunItem, ASkipDuringThePauseDoesNotFallOnTheNextProgram) {
  InstallRunning = true;
  IsTest = true;
  DemoWaitTime = 20;
  SetTimer(nullptr, 0, 300, SkipSoon);
  DWORD t0 = GetTickCount();
  InstallItem(FindItemByNumber(1));
  EXPECT_LT(GetTickCount() - t0, 15000u);
  // The pause has to use up the request. If it stayed set, the next InstallItem would start with a
  // skip pending.
  EXPECT_FALSE(SkipRequested);
  DemoWaitTime = 0;
  InstallItem(FindItemByNumber(2));
  EXPECT_FALSE(FindItemByNumber(1)->Killed);
  EXPECT_FALSE(FindItemByNumber(2)->Killed);
  // Ending the pause early does not count against the first program: both are counted as installed
  // and neither is listed as skipped.
  EXPECT_EQ(InstalledProgCount, 2);
  EXPECT_EQ(Section(L"Scipped_Items"), L"");
}

TEST_F(RunItem, ARebootRequestIsRecordedAndSuppressedWhereItMustBe) {
  struct Case {
    bool pe, suppress, scheduled;
    const wchar_t* event;
  } cases[] = {
      {true, false, false, L"\"PE\" mode - reboot supressed!\r\n"},
      {false, true, false, L"Reboot supressed!\r\n"},
      {false, false, true, L""},
  };
  for (auto& c : cases) {
    // All three passes install the same item, so what the previous pass left is cleared first: the
    // recorded events, the reboot flag and the item's Installed mark. The log is not cleared and
    // gathers all passes.
    StateText.Clear();
    InitStateFile();
    PEMode = c.pe;
    SupressReboot = c.suppress;
    RebootScheduled = false;
    PInstallItem item = FindItemByNumber(2);
    item->Installed = false;
    InstallItem(item);
    EXPECT_TRUE(base::FileExists(Dir + L"reboot.txt"));
    EXPECT_EQ(RebootScheduled, c.scheduled);
    // The suppression line comes before the request line. In the third case the event is empty, so
    // the section must hold the request line alone.
    EXPECT_EQ(Section(L"Install_Events"), std::wstring(c.event) + L"Items 00002 sheduled reboot!\r\n");
    EXPECT_EQ(Section(L"Installed_Items"), L"Installitem_00002\r\n");
  }
  std::wstring log = LogText();
  // Counts matches across the whole log. One per pass gives 3, which shows that the request is
  // logged even when the reboot is suppressed.
  size_t n = 0;
  for (size_t at = log.find(L"  Items sheduled reboot!"); at != std::wstring::npos;
       at = log.find(L"  Items sheduled reboot!", at + 1))
    ++n;
  EXPECT_EQ(n, 3u);
  EXPECT_NE(log.find(L"  Reboot supressed!"), std::wstring::npos);
}

TEST_F(RunItem, FailedSavesAreWarnedAndCounted) {
  WriteBytes(Dir + L"afile", "x");
  TempDir = Dir + L"afile\\temp";  // below a file: no folder can be made there
  EXPECT_FALSE(SaveStateFile());
  EXPECT_EQ(WarningCount, 1);
  EXPECT_NE(LogText().find(L"could not be saved"), std::wstring::npos);

  // A subkey name longer than the registry allows: the resume entry fails.
  UseRunKey = false;
  // TempDir still points below the file here, so the save made within ScheduleResume fails too: 1
  // warning from before plus 2 new ones gives 3.
  RunOnceKey = std::wstring(300, L'x');
  ScheduleResume();
  EXPECT_EQ(WarningCount, 3);  // the registry write, and the state file it tried to save again
  EXPECT_NE(LogText().find(L"resume entry"), std::wstring::npos) << Narrow(LogText());
}

// A caption without a text counts as no customization: the custom text stays empty and the
// standard caption is used. Once both are set, each "|" in the text becomes a line break.
TEST(AboutTexts, CustomSettingsNeedBoth) {
  CustomAboutCaption = L"My set";
  CustomAboutString = L"";
  EXPECT_EQ(GetCustomAboutString(), L"");
  // Finding the text at position 0 makes this a prefix check, so the version number after it may
  // change.
  EXPECT_EQ(GetAboutCaption().rfind(L"Zelvar Installer v.", 0), 0u);
  CustomAboutString = L"line 1|line 2";
  EXPECT_EQ(GetCustomAboutString(), L"line 1\r\nline 2");
  EXPECT_EQ(GetAboutCaption(), L"My set");
  std::wstring about = BuildAboutText();
  EXPECT_NE(about.find(L"Current Config:\r\n\tAuthor: "), std::wstring::npos) << Narrow(about);
  CustomAboutLogo = L"no such logo.png";
  EXPECT_EQ(GetCustomAboutLogo(), L"");
  // There is no fixture here whose TearDown resets the engine, so the test empties these globals
  // itself.
  CustomAboutCaption = CustomAboutString = CustomAboutLogo = L"";
}

}  // namespace

namespace {

// Runs the tasks around the programs and installs none of them, so unlike RunItem it prepares no
// state file and no selection.
class RunTasks : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    LoadSet(L"tasks.ini", kItemSet);
    DemoWaitTime = 0;
  }
};

TEST_F(RunTasks, PreInstallMarkedNativeRunsEveryStepThroughTheStub) {
  ASSERT_TRUE(Is64BitOS);
  std::wstring out = Dir + L"pre64.txt";
  // The set's [Preinstall] section is empty, so the test fills the settings directly. This has to
  // follow LoadSet, which resets the configuration settings.
  PreInstallRunAs64 = true;
  PreInstallFolder = L"|" + WinPath(ZELVAR_X64_FIXTURES_DIR_UNIX);
  PreInstallCommands.Add(L"argdump64.exe \"" + out + L"\"");
  PreInstallPostRegFile = L"|" + Dir + L"post.reg";
  WriteBytes(Dir + L"post.reg", "Windows Registry Editor Version 5.00\r\n\r\n");
  DoPreInstallTask();
  PreInstallRunAs64 = false;
  EXPECT_TRUE(InstallRunning);
  EXPECT_NE(FileBytes(out).find("bits=64"), std::string::npos) << FileBytes(out);
  std::wstring log = LogText();
  size_t banner = log.find(L"Pre-install task");
  size_t native = log.find(L"RunAsNative64bitApp - Yes");
  // find returns npos, the largest size_t, for missing text, so a missing banner or native line
  // fails these comparisons as well.
  EXPECT_LT(banner, native);
  EXPECT_LT(native, log.find(L"Executing pre-install commands:"));
  EXPECT_NE(log.find(L"Reg File: |" + Dir + L"post.reg"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(ErrorCount, 0) << Narrow(log);
}

TEST_F(RunTasks, TheHeaderListsTheSystemFactsInThreeBlocks) {
  DetailedLog = true;
  // A fixed value lets the memory line be checked exactly below.
  SetEnvironmentVariableW(L"MemSize", L"4096");
  WriteLogHeader();
  DetailedLog = false;
  std::wstring log = LogText();
  size_t from = log.find(L"\r\n\r\nOperating System:\r\n"), to = log.find(L"*** End Common information:");
  ASSERT_NE(from, std::wstring::npos) << Narrow(log);
  ASSERT_NE(to, std::wstring::npos);
  base::TStringList lines;
  // The offset of 4 skips the two CRLFs before the heading, so the first line is the heading
  // itself.
  lines.SetText(log.substr(from + 4, to - from - 4));
  // Each block: its heading, one line per variable (label, tabs, value), an
  // empty line.
  std::wstring shape;
  // Reduces the block to its labels, as the values differ between machines: "  Arch:", tabs and a
  // value become "  Arch: ", and an empty line becomes "|". The labels are compared exactly as the
  // log spells them.
  for (auto& l : lines) shape += l.empty() ? L"|" : l.substr(0, l.find(L':') + 1) + L" ";
  EXPECT_EQ(shape,
            L"Operating System: "
            L"  Product Name: "
            L"  SP: "
            L"  Arch: "
            L"  Build Lab: "
            L"  Build: "
            L"  Edition ID: "
            L"  Reg Org: "
            L"  Reg User: "
            L"  Install Date: |"
            L"PC Architecture: "
            L"  Architecture Type : "
            L"  Architecture Name String: "
            L"  Number Of Processors: "
            L"  Architecture Bits: "
            L"  Memoru size: |"
            L"Global variables: "
            L"  USERNAME: "
            L"  COMPUTERNAME: "
            L"  USERPROFILE: "
            L"  ALLUSERSPROFILE: "
            L"  APPDATA: "
            L"  LOCALAPPDATA: "
            L"  SystemDrive: "
            L"  SystemRoot: "
            L"  windir: "
            L"  ProgramFiles: "
            L"  CommonProgramFiles: "
            L"  ProgramFiles(x86)%: "
            L"  CommonProgramFiles(x86): "
            L"  ProgramW6432: "
            L"  CommonProgramW6432: "
            L"  TEMP: |")
      << Narrow(log);
  EXPECT_NE(log.find(L"\r\n  Memoru size:\t\t\t4096\r\n"), std::wstring::npos);
  // The expected value comes from the same helper, so the check does not depend on whether this
  // variable is defined.
  EXPECT_NE(
      log.find(L"\r\n  CommonProgramFiles(x86):\t" + ExpandEnvOrNotDefined(L"%CommonProgramFiles(x86)%")),
      std::wstring::npos);
}

TEST_F(RunTasks, SwitchesSkipTheSectionsAndTheHeaderNeedsDetailedLogging) {
  NoPreInstall = NoPostInstall = true;
  // Either command would leave a file if it ran, so the missing files prove the skip independently
  // of the log.
  PreInstallCommands.Add(L"#HCMD:echo x> \"" + Dir + L"pre.txt\"");
  PostInstallCommands.Add(L"#HCMD:echo x> \"" + Dir + L"post.txt\"");
  DetailedLog = false;
  WriteLogHeader();
  DoPreInstallTask();
  DoPostInstallTask();
  NoPreInstall = NoPostInstall = false;
  // A skipped pre-install task leaves this flag unset, whereas the task that runs in the test
  // above sets it.
  EXPECT_FALSE(InstallRunning);
  EXPECT_FALSE(base::FileExists(Dir + L"pre.txt"));
  EXPECT_FALSE(base::FileExists(Dir + L"post.txt"));
  std::wstring log = LogText();
  EXPECT_EQ(log.find(L"Common information"), std::wstring::npos);
  EXPECT_NE(log.find(L"Nopreinst cmd switch found"), std::wstring::npos);
  EXPECT_NE(log.find(L"Nopostinst cmd switch found"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Command:"), std::wstring::npos);
}

}  // namespace
