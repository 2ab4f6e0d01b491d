#include "engine/InstallRun.h"

#include "base/Files.h"
#include "base/Str.h"
#include "engine/AnswersFile.h"
#include "engine/CommandRun.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/RunClock.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"
#include "engine/StateFile.h"
#include "engine/WaitPump.h"

bool NoPreInstall = false;
bool NoPostInstall = false;

namespace {

void Log(std::wstring_view text) { LogWrite(text); }
void LogEmpty() { LogWrite(L""); }
// A section banner: " label " framed with '*' to 80 columns.
void Banner(const std::wstring& label) { LogBanner(label); }

// The native runners of an ordinary program, or the stub's when the step must
// run as a 64-bit process.
struct TRunners {
  // Callers combine the configured wish with Is64BitOS, so on 32-bit Windows this stays false
  // whatever the configuration asks for.
  bool native64 = false;
  void Import(const std::wstring& folder, const std::wstring& file) const {
    // An empty name means there is nothing to import. InstallItem relies on this test, since it
    // passes its registry file names unchecked.
    if (!file.empty()) ImportRegFileAs(native64, RootInstallDir, folder, file);
  }
  void Run(const std::wstring& folder, const std::wstring& command, int killWait) const {
    RunItemCommandAs(native64, RootInstallDir, folder, command, (uint32_t)killWait);
  }
};

void LogNative64() { Log(L"RunAsNative64bitApp - " + YesMsg); }

// Steps 9 and 10 of the pre-install task, shared with the post-install task.
void RunSectionFiles(const TRunners& run, const std::wstring& folder, const std::wstring& preReg,
                     const base::TStringList& commands, const std::wstring& executingLabel,
                     const std::wstring& postReg) {
  if (!preReg.empty()) {
    LogEmpty();
    Log(AddingPreRegFileLMsg);
    run.Import(folder, preReg);
  }
  if (!commands.Empty()) {
    LogEmpty();
    Log(executingLabel);
    LogEmpty();
    // Both counters are set before the command starts, and the index counts from 1: three commands
    // read as 1, 2 and 3 of 3 while they run.
    CommandCount = commands.Count();
    for (int i = 0; i < commands.Count(); ++i) {
      CommandIndex = i + 1;
      run.Run(folder, commands[i], 0);
    }
  }
  if (!postReg.empty()) {
    LogEmpty();
    Log(AddingPostRegFileLMsg);
    run.Import(folder, postReg);
  }
}

// A skip during the pause ends the pause only: left set, it would skip every
// step of the next program before that program has begun.
void DemoPause() {
  if (!IsTest) return;
  // The cast comes before the multiplication, so the product is formed in 64 bits; a DemoWaitTime
  // of 5 is passed on as 5000.
  WaitDelayOrEnter((int64_t)DemoWaitTime * 1000);
  SkipRequested = false;
}

void LogLabelValue(const std::wstring& label, const std::wstring& tabs, const std::wstring& value) {
  Log(L"  " + label + L" " + tabs + value);
}

void LogVar(const wchar_t* label, const wchar_t* var) {
  // The label brings its own indent and tabs, unlike the one given to LogLabelValue, which adds
  // the indent itself.
  Log(std::wstring(label) + ExpandEnvOrNotDefined(var));
}

// The environment lines that the full and the restart header share.
void LogEnvironmentPaths() {
  // The path is worked out again from the switch or the configuration set; it is not read from
  // LogFileName.
  LogLabelValue(LogFileNameLMsg, L"\t\t", GetLogFileName());
  if (HasSwitch(L"/force")) Log(L"  Anserver file:\t" + FindAnswersFile());
  Log(L"  RootInstallDir:\t" + RootInstallDir);
  // Written as a plain line, so WarningCount does not change.
  if (RootInstallDir.empty()) Log(WarningLMsg + L" \t\t" + RootInstallDirNdLMsg);
  Log(L"  %SELF%:\t\t" + ExpandEnvStr(L"%SELF%"));
  Log(L"  %SOURCE%:\t\t" + ExpandEnvStr(L"%SOURCE%"));
  Log(L"  %CDROM%:\t\t" + ExpandEnvStr(L"%CDROM%"));
  Log(L"  %ROOT%:\t\t" + ExpandEnvStr(L"%ROOT%"));
  Log(L"  CommonIconLib:\t" + CommonIconLibPath);
  Log(L"  CommonShotFolder:\t" + CommonShotDir);
  Log(L"  Program temp dir:\t" + ExpandEnvStr(TempDir));
  LogEmpty();
}

void LogVersionBlock() {
  Banner(CommonInformationLMsg);
  LogEmpty();
  Log(FullProgramVersionLMsg + L" " + ExpandEnvStr(L"%PrgVer%"));
  LogEmpty();
}

// The configuration set's or the skin's block: its file and who made it when.
void LogFileBlock(const std::wstring& heading, const std::wstring& fileLabel, const std::wstring& file,
                  const std::wstring& author, const std::wstring& description, const std::wstring& date) {
  Log(heading);
  LogLabelValue(fileLabel, L"\t", file);
  LogLabelValue(AuthorLMsg, L"\t\t", author);
  LogLabelValue(CommentLMsg, L"\t\t", description);
  LogLabelValue(BuildDateLMsg, L"\t", date);
  LogEmpty();
}

// The header's blocks of system facts: a heading opens each block, an empty
// line closes it.
struct THeaderLine {
  const std::wstring* heading;  // the block's heading; null on a variable's line
  const wchar_t* label;
  const wchar_t* var;
};

void LogSystemBlocks() {
  // Rows are printed in table order. A heading row holds the address of the message, not a copy,
  // so the static table still shows the text the message has at the time of each call.
  static const THeaderLine kLines[] = {
      {&OsEnvironmentLMsg, nullptr, nullptr},
      {nullptr, L"  Product Name:\t\t", L"%ProductName%"},
      {nullptr, L"  SP:\t\t\t", L"%SP%"},
      {nullptr, L"  Arch:\t\t\t", L"%Bits%"},
      {nullptr, L"  Build Lab:\t\t", L"%BuildLab%"},
      {nullptr, L"  Build:\t\t", L"%Build%"},
      {nullptr, L"  Edition ID:\t\t", L"%PID%"},
      {nullptr, L"  Reg Org:\t\t", L"%RegOrg%"},
      {nullptr, L"  Reg User:\t\t", L"%RegUser%"},
      {nullptr, L"  Install Date:\t\t", L"%InstallDate%"},
      {&ArchEnvironmentLMsg, nullptr, nullptr},
      {nullptr, L"  Architecture Type :\t\t", L"%CpuArch%"},
      {nullptr, L"  Architecture Name String:\t", L"%CpuName%"},
      {nullptr, L"  Number Of Processors:\t\t", L"%NUMBER_OF_PROCESSORS%"},
      {nullptr, L"  Architecture Bits:\t\t", L"%Bits%"},
      {nullptr, L"  Memoru size:\t\t\t", L"%MemSize%"},
      {&CommonEnvironmentLMsg, nullptr, nullptr},
      {nullptr, L"  USERNAME:\t\t", L"%USERNAME%"},
      {nullptr, L"  COMPUTERNAME:\t\t", L"%COMPUTERNAME%"},
      {nullptr, L"  USERPROFILE:\t\t", L"%USERPROFILE%"},
      {nullptr, L"  ALLUSERSPROFILE:\t", L"%ALLUSERSPROFILE%"},
      {nullptr, L"  APPDATA:\t\t", L"%APPDATA%"},
      {nullptr, L"  LOCALAPPDATA:\t\t", L"%LOCALAPPDATA%"},
      {nullptr, L"  SystemDrive:\t\t", L"%SystemDrive%"},
      {nullptr, L"  SystemRoot:\t\t", L"%SystemRoot%"},
      {nullptr, L"  windir:\t\t", L"%windir%"},
      {nullptr, L"  ProgramFiles:\t\t", L"%ProgramFiles%"},
      {nullptr, L"  CommonProgramFiles:\t", L"%CommonProgramFiles%"},
      {nullptr, L"  ProgramFiles(x86)%:\t", L"%ProgramFiles(x86)%"},
      {nullptr, L"  CommonProgramFiles(x86):\t", L"%CommonProgramFiles(x86)%"},
      {nullptr, L"  ProgramW6432:\t\t", L"%ProgramW6432%"},
      {nullptr, L"  CommonProgramW6432:\t", L"%CommonProgramW6432%"},
      {nullptr, L"  TEMP:\t\t\t", L"%TEMP%"},
  };
  // The blank line goes before each heading except the first, and the one after the loop closes
  // the last block. Three headings therefore give two blank lines inside and one at the end.
  bool first = true;
  for (auto& l : kLines) {
    if (!l.heading) {
      LogVar(l.label, l.var);
      continue;
    }
    if (!first) LogEmpty();
    first = false;
    Log(*l.heading);
  }
  LogEmpty();
}

}  // namespace

std::wstring YesNoText(bool flag) { return flag ? YesMsg : NoMsg; }

void DoPreInstallTask() {
  // DoPostInstallTask measures the total time from this moment.
  GetLocalTime(&StartTime);
  Log(StartsInstallProcessAtLMsg + L" " + LocalTimeText(StartTime));
  LogEmpty();
  InstallRunning = true;
  // A skip left over from before the run must not reach its first step.
  SkipRequested = false;
  Banner(SelectedProgramLMsg);
  if (PresetsEnabled) {
    LogEmpty();
    // The loop does not stop at a match, so each preset whose Number equals CurrentPreset is
    // logged.
    for (auto& p : PresetList)
      if (p.Number == CurrentPreset) Log(SelectedPresetLMsg + L" " + TextBeforeSeparator(p.Text));
    LogEmpty();
  }
  base::TStringList summary;
  ListSelectedItems(summary);
  for (auto& l : summary) Log(l);
  LogEmpty();
  Banner(PreInstallTaskLMsg);
  // The switch leaves out only the registry files and commands; the summary, the banners and the
  // test pause stay.
  if (NoPreInstall) {
    Log(NopreinstCmdSwitchFoundLMsg);
  } else {
    TRunners run{PreInstallRunAs64 && Is64BitOS};
    if (run.native64) {
      LogNative64();
      LogEmpty();
    }
    RunSectionFiles(run, PreInstallFolder, PreInstallPreRegFile, PreInstallCommands,
                    ExecutingPreInstallCommandsLMsg, PreInstallPostRegFile);
  }
  LogEmpty();
  Banner(EndPreInstallTaskLMsg);
  DemoPause();
}

void BeginResumedInstall() {
  // The state file carries the run's start; an older one without it leaves
  // the resumed run's own.
  if (StartTime.wYear == 0) GetLocalTime(&StartTime);
  InstallRunning = true;
  SkipRequested = false;
}

void DoPostInstallTask() {
  LogEmpty();
  Banner(PostInstallTaskLMsg);
  // A skip asked for after the last program had finished belongs to no step here, so it is dropped
  // before the commands start.
  SkipRequested = false;
  if (NoPostInstall) {
    LogEmpty();
    Log(NopostinstCmdSwitchFoundLMsg);
    LogEmpty();
  } else {
    TRunners run{PostInstallRunAs64 && Is64BitOS};
    if (run.native64) {
      LogEmpty();
      LogNative64();
    }
    RunSectionFiles(run, PostInstallFolder, PostInstallPreRegFile, PostInstallCommands,
                    ExecutingPostInstallCommandsLMsg, PostInstallPostRegFile);
  }
  // Lowered as soon as the commands are done, before the closing report and the test pause.
  InstallRunning = false;
  LogEmpty();
  Banner(EndPostInstallTaskLMsg);
  // Taken before DemoPause, so the pause below is not part of the total time, while the pauses
  // after the pre-install task and after each program are.
  GetLocalTime(&EndTime);
  LogEmpty();
  Log(L" " + EndInstallProcessAtLMsg + L" " + LocalTimeText(EndTime));
  LogEmpty();
  Log(L" " + TotalInstallTimeAtLMsg + L" " + ElapsedText(StartTime, EndTime));
  DemoPause();
  if (!PEMode) {
    LogEmpty();
    Log(L" " + RebootPlannedLMsg + L" " + YesNoText(RebootFlag));
    Log(L" " + PowerOffPlannedLMsg + L" " + YesNoText(PowerOffFlag));
  }
  LogEmpty();
  Log(L" " + TotalProgCountLMsg + L" " + base::IntToStr(TotalProgCount));
  Log(L" " + InstalledProgCountLMsg + L" " + base::IntToStr(InstalledProgCount));
  LogEmpty();
  Log(L" " + TotalErrorsLMsg + L" " + base::IntToStr(ErrorCount));
  Log(L" " + TotalWarningsLMsg + L" " + base::IntToStr(WarningCount));
  // Comes last: a finished run has nothing left to resume.
  DeleteStateFile();
}

// Installs one program: registry file, commands, second registry file, then the outcome goes into
// StateText and is saved. SkipRequested is tested before each step, so a skip raised while one
// step runs suppresses the steps after it. A null item returns before anything is counted.
void InstallItem(PInstallItem item) {
  if (!item) return;
  std::wstring section = L"Installed_Items";
  // Counts each program that is begun, while InstalledProgCount counts only those that were not
  // skipped: three programs with one skipped end as 3 and 2.
  ++TotalProgCount;
  CommandCount = item->Commands.Count();
  TRunners run{item->RunAsNative64bitApp && Is64BitOS};
  if (run.native64) {
    LogNative64();
    LogEmpty();
  }
  if (!SkipRequested) run.Import(item->Folder, item->PreRegFile);
  for (int i = 0; i < item->Commands.Count(); ++i) {
    // Advances for suppressed commands too, so after the loop it equals CommandCount if there were
    // any commands.
    CommandIndex = i + 1;
    if (!SkipRequested) run.Run(item->Folder, item->Commands[i], item->KillWait);
  }
  if (!SkipRequested) run.Import(item->Folder, item->PostRegFile);
  if (!SkipRequested) ++InstalledProgCount;
  // The flag must be copied before it is cleared on the next line. Without the clearing, the next
  // program would be skipped from its first step.
  item->Killed = SkipRequested;
  SkipRequested = false;
  // Set for a skipped program as well: it means the item has been dealt with, and Killed tells the
  // two outcomes apart.
  item->Installed = true;
  // Section names go into StateText exactly as spelled here, so a changed spelling changes the
  // saved format.
  if (item->Killed) section = L"Scipped_Items";
  ListAddToSection(StateText, section, ItemLineName(L"Installitem_", item->Number));
  DemoPause();
  if (item->RebootNeed) {
    ListAddToSection(StateText, L"Install_Events",
                     L"Items " + ItemLineName(L"", item->Number) + L" sheduled reboot!");
    // When both flags are set, the PE text wins. A null pointer means that nothing holds the
    // reboot back.
    const wchar_t* suppressed = PEMode          ? L"\"PE\" mode - reboot supressed!"
                                : SupressReboot ? L"Reboot supressed!"
                                                : nullptr;
    if (suppressed) {
      ListAddToSection(StateText, L"Install_Events", suppressed);
      Log(L"  " + ItemsSheduledRebootLMsg);
      Log(L"  " + RebootSupressedLMsg);
      LogEmpty();
    } else {
      Log(L"  " + ItemsSheduledRebootLMsg);
      LogEmpty();
      // Only notes that a reboot is due; nothing in this function restarts the computer.
      RebootScheduled = true;
    }
  }
  // Saved after the item's section and its reboot events have been added, so the saved state
  // already covers this program if the computer restarts next.
  SaveStateFile();
}

void WriteLogHeader() {
  if (!DetailedLog) return;
  LogVersionBlock();
  LogFileBlock(CurrentConfigLMsg, ConfigFileLMsg, ConfigFileName, ConfigAuthor, ConfigDescription,
               ConfigDate);
  LogFileBlock(CurrentSkinsetLMsg, SkinFileLMsg, GetSkinFileName(), SkinAuthor, SkinDescription, SkinDate);
  Log(EnvironmentLMsg);
  LogLabelValue(CommandLineLMsg, L"\t", GetCommandLineW());
  LogEnvironmentPaths();
  if (!UserEnvVars.Empty()) {
    Log(L"  " + UserEnvironmentVariableLMsg);
    // Values are expanded at this point, so the log shows the resulting text and not the
    // references inside it.
    for (int i = 0; i < UserEnvVars.Count(); ++i)
      Log(L"   " + UserEnvVars.Name(i) + L" = " + ExpandEnvStr(UserEnvVars.ValueFromIndex(i)));
    LogEmpty();
  }
  Log(L"  PE mode:\t\t" + YesNoText(IsSystemSetupInProgress()));
  Log(L"  UnAttendMode:\t\t" + YesNoText(HasSwitch(L"/force")));
  LogEmpty();
  if (IsTest) {
    Log(L"  " + TestMode1LMsg);
    Log(L"  " + TestMode2LMsg);
    // Test mode counts as one warning in the total that DoPostInstallTask prints.
    // WriteRestartLogHeader shows the same two lines without counting.
    ++WarningCount;
    LogEmpty();
  }
  LogSystemBlocks();
  Banner(EndCommonInformationLMsg);
  LogEmpty();
}

// The short header for a restart: the configuration set appears by file name only, and the skin,
// user variable and system blocks are left out.
void WriteRestartLogHeader() {
  if (!DetailedLog) return;
  LogVersionBlock();
  Log(EnvironmentLMsg);
  LogLabelValue(CommandLineLMsg, L"\t", GetCommandLineW());
  LogLabelValue(ConfigFileLMsg, L"\t", ConfigFileName);
  LogEnvironmentPaths();
  if (IsTest) {
    Log(L"  " + TestMode1LMsg);
    Log(L"  " + TestMode2LMsg);
    LogEmpty();
  }
  Banner(EndCommonInformationLMsg);
  LogEmpty();
}

// Does not depend on DetailedLog, unlike the two headers, so the restart is noted in a brief log
// too.
void LogCommandLine() {
  Log(ReStartsInstallProcessAtLMsg + L" " + NowTimeText());
  Log(CommandLineLMsg + L"\t" + GetCommandLineW());
}

void ResetInstallRunState() { NoPreInstall = NoPostInstall = false; }
