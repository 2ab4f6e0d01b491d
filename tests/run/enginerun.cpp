// enginerun: the installer's road without windows, for tests and benchmarks.
// It takes the installer's switches (/ini:, /force, /test, /rest, /nocrc,
// /nopreinst, /nopostinst, /logfile:, /preset:), makes the start-up checks of
// the installer with its exit codes, and runs pre-install, every selected
// program and post-install; a program that needs a reboot registers the
// resume and reboots (in test mode it starts itself again). Like the
// installer it wants Halvik.exe in its own folder.
//
// One switch of its own: /demowait:N replaces the skin's DemoWaitTime (the
// pause after each step in test mode), so test runs need not wait a second
// per program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/AnswersFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/ResumeReg.h"
#include "engine/RunClock.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/StateFile.h"
#include "engine/StubInterface.h"
#include "engine/UserFunc.h"

namespace {

bool ResumeRun = false;
bool AnswersRun = false;
bool StateRestored = false;

void Say(const std::wstring& text) {
  std::string s = base::WideToUtf8(text);
  fprintf(stderr, "enginerun: %s\n", s.c_str());
}

// A start-up failure: what the installer shows, the log lines, the fatal line.
int Fail(int code, const std::wstring& message, std::initializer_list<std::wstring> logLines) {
  Say(message);
  for (auto& l : logLines) LogLine(l);
  if (logLines.size() > 0) LogLine(FatalErrorLMsg + L" " + ProgramTermnnatedLMsg);
  LogStop(true);
  return code;
}

void InitPresets() {
  PresetsEnabled = false;
  for (auto& p : PresetList)
    if (!p.Text.empty()) PresetsEnabled = EnablePresetsPage;
  // Presets go by their number; a number no preset has falls back to the first.
  int preset = DefaultPreset;
  std::wstring v = GetSwitchValue(L"/preset:");
  if (!v.empty()) preset = base::StrToIntDef(v, preset);
  CurrentPreset = PresetList.empty() ? preset : ResolvePresetNumber(preset);
  DefaultPreset = CurrentPreset;
}

void LogItemBegin(const TInstallItem& item) {
  LogWrite(L"");
  LogWrite(NowTimeText() + L" " + item.Caption);
  LogWrite(MakeBannerLine(L" begin ", L'-', 3, 80));
  LogWrite(L"");
  if (DetailedLog) {
    LogWrite(ShotFileNameLMsg + L" " + ResolveShotFile(item.Folder, item.ScreenShotImage));
    LogWrite(IconFileNameLMsg + L" " + (item.IconFileName.empty() ? CommonIconLibPath : item.IconFileName));
    LogWrite(IconNumerLMsg + L" " + base::IntToStr(item.IconNumber));
    LogWrite(ImageIdInSmallListLMsg + L" " + base::IntToStr(item.ImageId));
    LogWrite(ImageIdInBigListLMsg + L" " + base::IntToStr(item.ImageIdBig));
  }
  LogWrite(L"");
}

void RunInstallItems() {
  for (int gi = 0; gi < GroupCount() && !RebootScheduled; ++gi) {
    PInstallGroup g = GetGroup(gi);
    for (auto& it : g->ItemList) {
      if (!it->Selected || it->Installed) continue;
      LogItemBegin(*it);
      InstallItem(it.get());
      LogWrite(MakeBannerLine(L" end ", L'-', 3, 80));
      if (RebootScheduled) break;
    }
  }
}

int Run() {
  InitProgramEnvironment();
  if (!GetSkinFileName().empty() && !LoadSkinAndStrings()) return 0;
  std::wstring wait = GetSwitchValue(L"/demowait:");
  if (!wait.empty()) DemoWaitTime = base::StrToIntDef(wait, DemoWaitTime);
  if (!StubExists()) {
    Say(HalvikNotFoundErrorMsg);
    return 0;
  }
  if (NeedsAdminRestart()) return (int)RestartAsAdmin();

  NoPreInstall = HasSwitch(L"/nopreinst");
  NoPostInstall = HasSwitch(L"/nopostinst");
  WarningCount = ErrorCount = TotalProgCount = InstalledProgCount = 0;
  CreateInstallLists();
  IsTest = HasSwitch(L"/test");

  ConfigFileName = GetConfigFileName();
  if (ConfigFileName.empty() || !IsValidConfig(ConfigFileName) || !ReadCommonConfig(ConfigFileName, true))
    return Fail(3, NoConfigMsg, {});
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::wstring refused =
      StartInstallLog(L"Zelvar Installer V" + ExpandEnvStr(L"%PrgVer%"), !IsValidStateFile());
  if (!refused.empty()) Say(refused);
  RemoveRunValue();
  if (AdminRightsRequired && !IsAdmin())
    return Fail(7, NoAdminRightsMsg, {AdminRightsRequiredLMsg, ProcessRunNotAdminLMsg});
  if (!TempDirWritable()) return Fail(9, NoTempCreataAndUseMsg, {});
  if (RootInstallDir.empty()) return Fail(4, BadRootInstallDirMsg, {RootInstallDirNotSpecifedLMsg});
  if (!base::DirectoryExists(InitRootVar())) return Fail(4, BadRootFolderMsg, {RootFolderNotFoundLMsg});
  if (PEMode || NoPostInstall) RebootFlag = PowerOffFlag = false;

  bool rest = HasSwitch(L"/rest");
  if (rest)
    WriteRestartLogHeader();
  else
    WriteLogHeader();
  InitPresets();

  bool stateValid = IsValidStateFile();
  if (rest && !stateValid)
    LogWarning(L"No valid resume state file " + GetStateFileName() + L"; the run starts afresh");
  if (HasSwitch(L"/force")) {
    AutoClose = true;
    if (rest && stateValid)
      ResumeRun = true;
    else if (IsValidAnswersFile(FindAnswersFile()))
      AnswersRun = true;
    else
      return Fail(4, NoAttdMsg, {MissingAnserverFileLMsg + L" " + FindAnswersFile()});
  } else if (rest && stateValid) {
    ResumeRun = true;
  } else {
    DeleteStateFile();
  }

  LoadSoftwareTree(ConfigFileName, false);
  if (ResumeRun) {
    StateRestored = RestoreStateFile();
    if (StateRestored) LogCommandLine();
    LogWrite(PrevievInstallLogLoadetFromLMsg + L" " + GetStateFileName());
  } else if (AnswersRun) {
    AnswersRun = LoadAnswersFile(FindAnswersFile());
    LogWrite(LoadUnattendetFileFromLMsg + L" " + FindAnswersFile());
  }
  if (PEMode || NoPostInstall) RebootFlag = PowerOffFlag = false;

  if (!ResumeRun) {
    InitStateFile();
    WriteSelectedToState();
  }
  if (!StateRestored)
    DoPreInstallTask();
  else
    BeginResumedInstall();
  RunInstallItems();

  if (RebootScheduled) {
    ScheduleResume();
    FreeInstallLists();
    LogStop(false);
    if (!IsTest && !PEMode) RebootComputer();
    return 0;
  }
  DoPostInstallTask();
  bool reboot = RebootFlag && !PEMode && !IsTest, powerOff = PowerOffFlag && !PEMode && !IsTest;
  FreeInstallLists();
  LogStop(true);
  if (powerOff)
    PowerOffComputer();
  else if (reboot)
    RebootComputer();
  return 0;
}

}  // namespace

int wmain() {
  // Windows setup never asks; a missing floppy must not stop a test run.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  return Run();
}
