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
  bool native64 = false;
  void Import(const std::wstring& folder, const std::wstring& file) const {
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
  WaitDelayOrEnter((int64_t)DemoWaitTime * 1000);
  SkipRequested = false;
}

void LogLabelValue(const std::wstring& label, const std::wstring& tabs, const std::wstring& value) {
  Log(L"  " + label + L" " + tabs + value);
}

void LogVar(const wchar_t* label, const wchar_t* var) {
  Log(std::wstring(label) + ExpandEnvOrNotDefined(var));
}

// The environment lines that the full and the restart header share.
void LogEnvironmentPaths() {
  LogLabelValue(LogFileNameLMsg, L"\t\t", GetLogFileName());
  if (HasSwitch(L"/force")) Log(L"  Anserver file:\t" + FindAnswersFile());
  Log(L"  RootInstallDir:\t" + RootInstallDir);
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

}  // namespace

std::wstring YesNoText(bool flag) { return flag ? YesMsg : NoMsg; }

void DoPreInstallTask() {
  GetLocalTime(&StartTime);
  Log(StartsInstallProcessAtLMsg + L" " + LocalTimeText(StartTime));
  LogEmpty();
  InstallRunning = true;
  SkipRequested = false;
  Banner(SelectedProgramLMsg);
  if (PresetsEnabled) {
    LogEmpty();
    for (auto& p : PresetList)
      if (p.Number == CurrentPreset) Log(SelectedPresetLMsg + L" " + TextBeforeSeparator(p.Text));
    LogEmpty();
  }
  base::TStringList summary;
  ListSelectedItems(summary);
  for (auto& l : summary) Log(l);
  LogEmpty();
  Banner(PreInstallTaskLMsg);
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
  GetLocalTime(&StartTime);
  InstallRunning = true;
  SkipRequested = false;
}

void DoPostInstallTask() {
  LogEmpty();
  Banner(PostInstallTaskLMsg);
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
  InstallRunning = false;
  LogEmpty();
  Banner(EndPostInstallTaskLMsg);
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
  DeleteStateFile();
}

void InstallItem(PInstallItem item) {
  if (!item) return;
  std::wstring section = L"Installed_Items";
  ++TotalProgCount;
  CommandCount = item->Commands.Count();
  TRunners run{item->RunAsNative64bitApp && Is64BitOS};
  if (run.native64) {
    LogNative64();
    LogEmpty();
  }
  if (!SkipRequested) run.Import(item->Folder, item->PreRegFile);
  for (int i = 0; i < item->Commands.Count(); ++i) {
    CommandIndex = i + 1;
    if (!SkipRequested) run.Run(item->Folder, item->Commands[i], item->KillWait);
  }
  if (!SkipRequested) run.Import(item->Folder, item->PostRegFile);
  if (!SkipRequested) ++InstalledProgCount;
  item->Killed = SkipRequested;
  SkipRequested = false;
  item->Installed = true;
  if (item->Killed) section = L"Scipped_Items";
  ListAddToSection(StateText, section, ItemLineName(L"Installitem_", item->Number));
  DemoPause();
  if (item->RebootNeed) {
    ListAddToSection(StateText, L"Install_Events",
                     L"Items " + ItemLineName(L"", item->Number) + L" sheduled reboot!");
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
      RebootScheduled = true;
    }
  }
  SaveStateFile();
}

void WriteLogHeader() {
  if (!DetailedLog) return;
  LogVersionBlock();
  Log(CurrentConfigLMsg);
  LogLabelValue(ConfigFileLMsg, L"\t", ConfigFileName);
  LogLabelValue(AuthorLMsg, L"\t\t", ConfigAuthor);
  LogLabelValue(CommentLMsg, L"\t\t", ConfigDescription);
  LogLabelValue(BuildDateLMsg, L"\t", ConfigDate);
  LogEmpty();
  Log(CurrentSkinsetLMsg);
  LogLabelValue(SkinFileLMsg, L"\t", GetSkinFileName());
  LogLabelValue(AuthorLMsg, L"\t\t", SkinAuthor);
  LogLabelValue(CommentLMsg, L"\t\t", SkinDescription);
  LogLabelValue(BuildDateLMsg, L"\t", SkinDate);
  LogEmpty();
  Log(EnvironmentLMsg);
  LogLabelValue(CommandLineLMsg, L"\t", GetCommandLineW());
  LogEnvironmentPaths();
  if (!UserEnvVars.Empty()) {
    Log(L"  " + UserEnvironmentVariableLMsg);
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
    ++WarningCount;
    LogEmpty();
  }
  Log(OsEnvironmentLMsg);
  LogVar(L"  Product Name:\t\t", L"%ProductName%");
  LogVar(L"  SP:\t\t\t", L"%SP%");
  LogVar(L"  Arch:\t\t\t", L"%Bits%");
  LogVar(L"  Build Lab:\t\t", L"%BuildLab%");
  LogVar(L"  Build:\t\t", L"%Build%");
  LogVar(L"  Edition ID:\t\t", L"%PID%");
  LogVar(L"  Reg Org:\t\t", L"%RegOrg%");
  LogVar(L"  Reg User:\t\t", L"%RegUser%");
  LogVar(L"  Install Date:\t\t", L"%InstallDate%");
  LogEmpty();
  Log(ArchEnvironmentLMsg);
  LogVar(L"  Architecture Type :\t\t", L"%CpuArch%");
  LogVar(L"  Architecture Name String:\t", L"%CpuName%");
  LogVar(L"  Number Of Processors:\t\t", L"%NUMBER_OF_PROCESSORS%");
  LogVar(L"  Architecture Bits:\t\t", L"%Bits%");
  LogVar(L"  Memoru size:\t\t\t", L"%MemSize%");
  LogEmpty();
  Log(CommonEnvironmentLMsg);
  static const wchar_t* const kVars[][2] = {
      {L"  USERNAME:\t\t", L"%USERNAME%"},
      {L"  COMPUTERNAME:\t\t", L"%COMPUTERNAME%"},
      {L"  USERPROFILE:\t\t", L"%USERPROFILE%"},
      {L"  ALLUSERSPROFILE:\t", L"%ALLUSERSPROFILE%"},
      {L"  APPDATA:\t\t", L"%APPDATA%"},
      {L"  LOCALAPPDATA:\t\t", L"%LOCALAPPDATA%"},
      {L"  SystemDrive:\t\t", L"%SystemDrive%"},
      {L"  SystemRoot:\t\t", L"%SystemRoot%"},
      {L"  windir:\t\t", L"%windir%"},
      {L"  ProgramFiles:\t\t", L"%ProgramFiles%"},
      {L"  CommonProgramFiles:\t", L"%CommonProgramFiles%"},
      {L"  ProgramFiles(x86)%:\t", L"%ProgramFiles(x86)%"},
      {L"  CommonProgramFiles(x86):\t", L"%CommonProgramFiles(x86)%"},
      {L"  ProgramW6432:\t\t", L"%ProgramW6432%"},
      {L"  CommonProgramW6432:\t", L"%CommonProgramW6432%"},
      {L"  TEMP:\t\t\t", L"%TEMP%"},
  };
  for (auto& v : kVars) LogVar(v[0], v[1]);
  LogEmpty();
  Banner(EndCommonInformationLMsg);
  LogEmpty();
}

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

void LogCommandLine() {
  Log(ReStartsInstallProcessAtLMsg + L" " + NowTimeText());
  Log(CommandLineLMsg + L"\t" + GetCommandLineW());
}

void ResetInstallRunState() { NoPreInstall = NoPostInstall = false; }
