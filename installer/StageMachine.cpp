#include "installer/StageMachine.h"

#include "base/Files.h"
#include "base/SilentAbort.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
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
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"
#include "engine/StateFile.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"

namespace installer {

using namespace controls;

namespace {

// A start-up check failed: its message, its log lines and the fatal line, the
// exit code, and the current event is abandoned.
[[noreturn]] void StartupFailure(int code, const std::wstring& message, const std::wstring& caption,
                                 std::initializer_list<std::wstring> logLines) {
  MyMessageDlg(message, caption, mtError, MsgDlgBtn(mbOK));
  for (const std::wstring& line : logLines) LogLine(line);
  if (logLines.size() > 0) LogLine(FatalErrorLMsg + L" " + ProgramTermnnatedLMsg);
  ExitCode = code;
  ui::Application.Terminate();
  throw base::ESilentAbort{};
}

[[noreturn]] void AnswersFailure() {
  StartupFailure(4, NoAttdMsg, ConfigErrorCaption, {MissingAnserverFileLMsg + L" " + FindAnswersFile()});
}

void StartCountdown(TInstallFm& form) {
  form.StartDefautInstallTimer.SetEnabled(false);
  if (!form.RunState.CountdownActive) return;
  form.StartinstallDelay = DefaultTimer * 100;
  form.TimerMsg->SetCaption(FormatCountdown(form.StartinstallDelay));
  form.StartDefautInstallTimer.SetEnabled(true);
}

bool WindowHidden(TInstallFm& form) { return !form.HandleAllocated() || !IsWindowVisible(form.Handle()); }

// A window the run itself hid comes back; one the user put into the tray stays.
void RestoreFromTray(TInstallFm& form) {
  if (!form.Tray.InTray && WindowHidden(form)) MinimizeToTray(form, false);
}

// Where the window stands while a run step works: in the tray when the step
// asks for it (and its commands run), else shown.
void TrayForStep(TInstallFm& form, bool minToTray, bool skipped) {
  if (!minToTray || skipped) {
    RestoreFromTray(form);
    return;
  }
  if (form.Tray.IconShown && !form.Tray.InTray && !WindowHidden(form)) MinimizeToTray(form, true);
}

void LogItemBegin(TInstallItem& item) {
  LogWrite(L"");
  LogWrite(NowTimeText() + L" " + item.Caption);
  LogWrite(MakeBannerLine(L" begin ", L'-', 3, 80));
  LogWrite(L"");
  if (DetailedLog) {
    LogWrite(ShotFileNameLMsg + L" " + ResolveShotFile(item.Folder, item.ScreenShotImage));
    LogWrite(IconFileNameLMsg + L" " + (item.IconFileName.empty() ? CommonIconLibPath : item.IconFileName));
    LogWrite(IconNumerLMsg + L" " + base::IntToStr(item.IconNumber));
    LogWrite(ImageIdInSmallListLMsg + L" " + base::IntToStr(static_cast<int>(item.ImageId)));
    LogWrite(ImageIdInBigListLMsg + L" " + base::IntToStr(ItemBigImage(item)));
  }
}

// A resumed run whose programs all ran before the restart: the page shows
// the last of them done, its group and the whole run complete, not an empty
// page.
void ShowLastInstalledItem(TInstallFm& form) {
  PInstallGroup group = nullptr;
  TInstallItem* last = nullptr;  // not owned
  for (int gi = 0; gi < GroupCount(); ++gi)
    if (PInstallGroup g = GetGroup(gi))
      for (const auto& it : g->ItemList)
        if (it->Selected && it->Installed) group = g, last = it.get();
  if (!last) return;
  const int sel = GroupSelectedCount(*group);
  ShowInstallItemTexts(form, *group, *last, SelectedGroupCount());
  form.GrpPrBar->SetMaxValue(sel);
  form.GrpPrBar->SetProgress(sel);
  form.AllPrBar->SetProgress(CompletedGroupCount());
}

// The resume question: true to continue; an explicit No discards the
// unfinished run; any other end (a close, the tray menu's exit, the session's
// end) keeps the state file and the resume entry and ends the program.
bool AskResume(TInstallFm& form) {
  form.RunState.ResumeQuestionOpen = true;
  const int answer = MyMessageDlg(ConfirmRestartInstallMsg, ConfirmRestartInstallCaption, mtConfirmation,
                                  MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo));
  form.RunState.ResumeQuestionOpen = false;
  if (answer == ui::mrYes || answer == ui::mrNo) {
    RemoveRunValue();
    return answer == ui::mrYes;
  }
  if (!InstallCancelled) {
    InstallCancelled = true;
    LogLine(L"");
    LogLine(UserTerminatedInstallationLMsg);
  }
  ExitCode = 6;
  ui::Application.Terminate();
  throw base::ESilentAbort{};
}

void FillProgramTreeOnce(TInstallFm& form) {
  if (TSoftwareTree(form.SelectProgTree->Handle()).Count() == 0) form.SelectTree->Fill();
}

}  // namespace

std::wstring FormatCountdown(int hundredths) {
  if (hundredths < 0) hundredths = 0;
  wchar_t buf[16];
  swprintf(buf, 16, L"%2.2d:%2.2d", hundredths / 6000, (hundredths % 6000) / 100);
  return buf;
}

void SetInstallState(TInstallFm& form, TInstallState state) {
  // Never a run on a half-read list: a way in that reaches here from inside
  // the reading's message pump changes nothing (the countdown tries again).
  if (state == isPreInstall && form.RunState.PreparingSelection()) return;
  form.HelpIndex = state;
  if (state == form.InstallState && state != isStartup) return;
  ui::Application.CancelHint();
  form.InstallState = state;
  BeginPageUpdate();
  if (auto steps = StageSteps(state, RebootScheduled)) SetStageLabels(form, *steps);
  switch (state) {
    case isStartup:
      Startup(form);
      break;
    case isWelcome:
      ShowStagePage(form, state);
      StartCountdown(form);
      form.NextBt->SetEnabled(form.RunState.SelectionPrepared() || form.RunState.LicensePageEnabled);
      PrepareSelection(form);
      break;
    case isLicenseConfirm:
      form.StartDefautInstallTimer.SetEnabled(false);
      ShowStagePage(form, state);
      form.NextBt->SetEnabled(form.RunState.SelectionPrepared());
      PrepareSelection(form);
      break;
    case isSelectPreset:
      StartCountdown(form);
      ShowStagePage(form, state);
      form.NextBt->SetEnabled(form.RunState.SelectionPrepared());
      PrepareSelection(form);
      break;
    case isSelectProg:
      form.StartDefautInstallTimer.SetEnabled(false);
      form.NextBt->SetEnabled(form.RunState.SelectionPrepared());
      PrepareSelection(form);
      FillProgramTreeOnce(form);
      StartCountdown(form);
      ShowStagePage(form, state);
      break;
    case isPrepare:
      ShowStagePage(form, state);
      break;
    case isPreInstall:
      ShowStagePage(form, state);
      PrepareSelection(form);
      ShowPreInstallPage(form, true);
      EndPageUpdate();
      RunPreInstall(form);
      return;
    case isInstallProg:
      ShowStagePage(form, state);
      EndPageUpdate();
      RunInstallItems(form);
      return;
    case isPostInstall:
      ShowStagePage(form, state);
      EndPageUpdate();
      RunPostInstall(form);
      return;
    case isReboot:
      ShowStagePage(form, state);
      if (!RebootScheduled) PlaySkinSound(SkinDir + DoneSound, false);
      form.RebootTimer.SetEnabled(true);
      break;
    case isFinish:
      ShowStagePage(form, state);
      EndPageUpdate();
      PlaySkinSound(SkinDir + DoneSound, AutoClose);
      if (AutoClose) form.Close();
      return;
  }
  EndPageUpdate();
}

void Startup(TInstallFm& form) {
  ConfigFileName = GetConfigFileName();
  if (ConfigFileName.empty() || !IsValidConfig(ConfigFileName) || !ReadCommonConfig(ConfigFileName, true))
    StartupFailure(3, NoConfigMsg, ConfigErrorCaption, {});
  if (!CustomAboutString.empty()) form.CopyRightLabel->SetCaption(CustomCopyRightLabelCaption);
  const bool demo = form.RunState.DemoStage > 0;
  const std::wstring title = L"Zelvar Installer V" + ExpandEnvStr(L"%PrgVer%");
  if (demo) {
    // A preview leaves the log of the last real run as it is.
    LogStart(L"", title, false);
  } else {
    std::wstring refused = StartInstallLog(title, !IsValidStateFile());
    if (!refused.empty() && !HasSwitch(L"/force"))
      MyMessageDlg(refused, HelpMbCaption, mtWarning, MsgDlgBtn(mbOK));
  }
  if (!MissingSkinKeys.empty())
    LogWrite(WarningLMsg + L" " + SkinLocalizeErrorMsg + L"\r\n\r\n" + MissingSkinKeys);
  // The resume entry stays until the user has answered the resume question:
  // a run that is not continued now must still continue at the next logon.
  const bool askResume = !demo && !HasSwitch(L"/force") && !HasSwitch(L"/rest") && IsValidStateFile();
  if (!demo && !askResume) RemoveRunValue();
  if (AdminRightsRequired && !IsAdmin())
    StartupFailure(7, NoAdminRightsMsg, NoAdminRightsCaption,
                   {AdminRightsRequiredLMsg, ProcessRunNotAdminLMsg});
  if (!TempDirWritable()) StartupFailure(9, NoTempCreataAndUseMsg, FatalErrorCaption, {});
  if (RootInstallDir.empty())
    StartupFailure(4, BadRootInstallDirMsg, FatalErrorCaption, {RootInstallDirNotSpecifedLMsg});
  if (!base::DirectoryExists(InitRootVar()))
    StartupFailure(4, BadRootFolderMsg, FatalErrorCaption, {RootFolderNotFoundLMsg});
  UpdateRebootCaption(form);
  if (!demo) SetupTray(form);
  if (HasSwitch(L"/rest"))
    WriteRestartLogHeader();
  else
    WriteLogHeader();
  UpdateRebootCaption(form);
  InitPresets(form);
  for (int n = 1; n <= 3; ++n) {
    TCoolButton& button = *form.UserFuncButton[n];
    // The caption sizes the button, but never past the room its skin position
    // gives it: a long caption ends in an ellipsis instead of running under
    // the next button.
    const int room = button.Width();
    if (!UserFuncItems[n].Caption.empty()) button.SetCaption(UserFuncItems[n].Caption);
    if (button.Width() > room) button.SetWidth(room);
    button.Hint = UserFuncItems[n].Hint;
  }
  if (demo) {
    ShowDemoStage(form, form.RunState.DemoStage);
    return;
  }
  // A resume that cannot resume says so before the run starts afresh.
  if (HasSwitch(L"/rest") && !IsValidStateFile())
    LogWarning(L"No valid resume state file " + GetStateFileName() + L"; the run starts afresh");
  if (HasSwitch(L"/force")) {
    // Unattended: nobody is expected at the window; without EnableUserInput
    // nothing in it may stop or skip the run.
    form.RunState.UserInputLocked = !EnableUserInput;
    form.CloseBt->SetEnabled(EnableUserInput);
    form.NoRebootBt->SetEnabled(EnableUserInput);
    form.ScipBt->SetEnabled(EnableUserInput);
    form.ScipMi->Enabled = EnableUserInput;
    form.CloseMi->Enabled = EnableUserInput;
    AutoClose = true;
    if (HasSwitch(L"/rest") && IsValidStateFile()) {
      form.RunState.ResumeRun = true;
      UpdateRebootCaption(form);
      SetInstallState(form, isPreInstall);
      return;
    }
    if (!IsValidAnswersFile(FindAnswersFile())) AnswersFailure();
    form.RunState.StateRestored = false;
    form.RunState.AnswersRun = true;
    // An answers file that selects nothing is no answer either: found out
    // before any page or step of the run.
    PrepareSelection(form);
    if (!form.RunState.AnswersRun) AnswersFailure();
    SetInstallState(form, isPreInstall);
    return;
  }
  if (askResume ? AskResume(form) : HasSwitch(L"/rest") && IsValidStateFile()) {
    form.RunState.ResumeRun = true;
    SetInstallState(form, isPreInstall);
    return;
  }
  form.RunState.LicensePageEnabled = !LicenseText.empty();
  DeleteStateFile();
  form.RunState.CountdownActive = DefaultTimer > 0 && !form.RunState.LicensePageEnabled;
  if (BeepOnStart) BeepSignal();
  TInstallState first = EnableWelcomeDlg                   ? isWelcome
                        : form.RunState.LicensePageEnabled ? isLicenseConfirm
                        : PresetsEnabled                   ? isSelectPreset
                                                           : isSelectProg;
  SetInstallState(form, first);
}

void StartDelayTimerTimer(TInstallFm& form) {
  form.StartDelayTimer.SetEnabled(false);
  SetInstallState(form, isStartup);
}

void InitPresets(TInstallFm& form) {
  PresetsEnabled = false;
  for (const TPresetLine& line : PresetList)
    if (!line.Text.empty()) PresetsEnabled = EnablePresetsPage;
  DefaultPreset = base::StrToIntDef(GetSwitchValue(L"/preset:"), DefaultPreset);
  // Presets are named by their number, with gaps; a number without a preset
  // falls back to the first one.
  form.SelectTree->FillPresets(DefaultPreset);
  if (PresetList.empty())
    CurrentPreset = DefaultPreset;
  else
    DefaultPreset = CurrentPreset;
}

void PrepareSelection(TInstallFm& form) {
  if (!form.RunState.BeginReading()) return;
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  form.LoadingLabel->Show();
  form.LoadingImg->Show();
  form.LoadingImg->SetActive(true);
  form.LoadingLabel->BringToFront();
  LoadSoftwareTree(ConfigFileName, false);
  if (form.RunState.ResumeRun) {
    form.RunState.StateRestored = RestoreStateFile();
    if (form.RunState.StateRestored) LogCommandLine();
    UpdateRebootCaption(form);
    LogWrite(PrevievInstallLogLoadetFromLMsg + L" " + GetStateFileName());
  } else if (form.RunState.AnswersRun) {
    std::wstring answers = FindAnswersFile();
    form.RunState.AnswersRun = LoadAnswersFile(answers) && SelectedItemCount() > 0;
    UpdateRebootCaption(form);
    LogWrite(LoadUnattendetFileFromLMsg + L" " + answers);
  }
  if (!AnyItemHasNfo()) NoNfoPreview = true;
  if (!AnyItemHasShot()) NoShotPreview = true;
  form.RunState.EndReading();
  form.NextBt->SetEnabled(true);
  SetCursor(old);
  form.LoadingImg->SetActive(false);
  form.LoadingImg->Hide();
  form.LoadingLabel->Hide();
}

void RunPreInstall(TInstallFm& form) {
  form.TrayTimer.SetEnabled(true);
  if (!form.RunState.ResumeRun) {
    InitStateFile();
    WriteSelectedToState();
  }
  if (form.RunState.StateRestored) {
    // The pre-install work ran before the reboot; the run is under way again
    // all the same (skip and close reach it) and its clock starts anew.
    if (form.RunState.DemoStage == 0) BeginResumedInstall();
  } else {
    ShowStepPicture(form, PreInstallFolder, PreInstallScreenShot);
    if (form.RunState.DemoStage == 0) {
      TrayForStep(form, PreInstallMinToTray, NoPreInstall);
      DoPreInstallTask();
      RestoreFromTray(form);
    }
  }
  if (form.RunState.DemoStage == 0 && !InstallCancelled) SetInstallState(form, isInstallProg);
}

void RunInstallItems(TInstallFm& form) {
  form.AllPrBar->SetMaxValue(SelectedGroupCount());
  form.AllPrBar->SetProgress(CompletedGroupCount());
  int doneGroups = CompletedGroupCount();
  bool ranAny = false;
  for (int gi = 0; gi < GroupCount(); ++gi) {
    if (InstallCancelled) return;
    if (RebootScheduled) break;
    PInstallGroup g = GetGroup(gi);
    if (!g || GroupSelectedCount(*g) <= GroupInstalledCount(*g)) continue;
    ShowInstallGroup(form, *g);
    for (size_t ii = 0; ii < g->ItemList.size(); ++ii) {
      if (InstallCancelled) return;
      TInstallItem& item = *g->ItemList[ii];
      if (!item.Selected || item.Installed) continue;
      LogItemBegin(item);
      ShowInstallItem(form, *g, item, doneGroups + 1);
      LogWrite(L"");
      if (form.RunState.DemoStage > 0) return;
      TrayForStep(form, item.MinToTray, false);
      form.ScipBt->SetEnabled(!form.RunState.UserInputLocked);
      form.ScipMi->Enabled = !form.RunState.UserInputLocked;
      ranAny = true;
      InstallItem(&item);
      LogWrite(MakeBannerLine(L" end ", L'-', 3, 80));
      if (RebootScheduled || InstallCancelled) break;
    }
    if (InstallCancelled) return;
    ++doneGroups;
    form.AllPrBar->SetProgress(CompletedGroupCount());
  }
  if (form.RunState.DemoStage > 0) return;
  if (!ranAny) ShowLastInstalledItem(form);
  RestoreFromTray(form);
  SetInstallState(form, RebootScheduled ? isReboot : isPostInstall);
}

void RunPostInstall(TInstallFm& form) {
  ShowStepPicture(form, PostInstallFolder, PostInstallScreenShot);
  if (form.RunState.DemoStage > 0) return;
  TrayForStep(form, PostInstallMinToTray, NoPostInstall);
  DoPostInstallTask();
  RestoreFromTray(form);
  form.TrayTimer.SetEnabled(false);
  form.Tray.Stage = 0;
  if (form.Tray.IconShown) SetTrayIcon(form, 0);
  if (InstallCancelled) return;
  SetInstallState(form, (RebootFlag || PowerOffFlag) && !PEMode ? isReboot : isFinish);
}

void UpdateRebootCaption(TInstallFm& form) {
  if (PEMode || NoPostInstall) RebootFlag = PowerOffFlag = false;
  form.LeftLabels[4]->SetCaption(LabelCaptions[RebootFlag ? 5 : PowerOffFlag ? 6 : 7]);
  form.TestModeLabel->SetVisible(IsTest);
}

}  // namespace installer
