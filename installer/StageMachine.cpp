/*
 * Drives the installer window from start-up to the finish or reboot page. SetInstallState records
 * the new state, swaps the pages and, for the three run stages, starts the stage's work, which
 * calls SetInstallState again for the next one, so one call can carry the whole run. Startup
 * checks the configuration and the machine, then picks a preview, a resumed run, an unattended run
 * or the first page the user sees. The flags below carry that choice to the later steps.
 * PrepareSelection must have loaded the software tree before the program list is filled or a run
 * stage starts.
 */
#include "installer/StageMachine.h"

#include "base/Files.h"
#include "base/Format.h"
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

// Settled once in Startup; while it is false, StartCountdown leaves the timer off on whatever page
// calls it.
bool CountdownActive = false;
// The software tree is loaded and any saved state or answers have been applied. Next depends on
// it, and PrepareSelection does nothing once it is set.
bool SelectionPrepared = false;
bool PreparingSelection = false;
bool BusyPreview = false;
// Must be set before PrepareSelection, which reads the state file because of it. Whether that
// reading worked is told by StateRestored, not by this flag.
bool ResumeRun = false;
// A request first and a result afterwards: Startup sets it, and PrepareSelection clears it if the
// answers do not load or select nothing.
bool AnswersRun = false;
bool LicensePageEnabled = false;
// Set only for a /force run without EnableUserInput. RunInstallItems consults it before each item,
// or it would hand the skip controls back to the user.
bool UserInputLocked = false;

namespace {

// A start-up check failed: its message, its log lines and the fatal line, the
// exit code, and the current event is abandoned.
[[noreturn]] void StartupFailure(int code, const std::wstring& message, const std::wstring& caption,
                                 std::initializer_list<std::wstring> logLines) {
  MyMessageDlg(message, caption, mtError, MsgDlgBtn(mbOK));
  for (const std::wstring& line : logLines) LogLine(line);
  // An empty list logs nothing at all. The configuration failure passes one, being raised before
  // Startup has started the log.
  if (logLines.size() > 0) LogLine(FatalErrorLMsg + L" " + ProgramTermnnatedLMsg);
  ExitCode = code;
  ui::Application.Terminate();
  // The throw unwinds out of Startup, so no later check or page runs after a failed one.
  throw base::ESilentAbort{};
}

[[noreturn]] void AnswersFailure() {
  StartupFailure(4, NoAttdMsg, ConfigErrorCaption, {MissingAnserverFileLMsg + L" " + FindAnswersFile()});
}

// Labels before `done` are done, `current` is current, the rest still to come.
void SetStageLabels(TInstallFm& form, int done, int current) {
  // With (2, 2) labels 0 and 1 are done, 2 is current, 3 and 4 are to come. With (5, -1) all five
  // are done, since -1 matches no label.
  for (int i = 0; i < 5; ++i)
    form.LeftLabels[i]->SetCheckState(i < done ? csAfter : i == current ? csCurrent : csBefore);
}

void StartCountdown(TInstallFm& form) {
  // Stopping the timer first means that entering a page again starts the count from its full
  // length, and that an inactive countdown also ends one still ticking.
  form.StartDefautInstallTimer.SetEnabled(false);
  if (!CountdownActive) return;
  // The delay is kept in hundredths of a second: a DefaultTimer of 90 gives 9000, shown as 01:30.
  form.StartinstallDelay = DefaultTimer * 100;
  form.TimerMsg->SetCaption(FormatCountdown(form.StartinstallDelay));
  form.StartDefautInstallTimer.SetEnabled(true);
}

// A window whose handle does not exist yet counts as hidden; the order of the test keeps Handle()
// from being asked for too early.
bool WindowHidden(TInstallFm& form) { return !form.HandleAllocated() || !IsWindowVisible(form.Handle()); }

// A window the run itself hid comes back; one the user put into the tray stays.
void RestoreFromTray(TInstallFm& form) {
  if (!form.InTray && WindowHidden(form)) MinimizeToTray(form, false);
}

// Where the window stands while a run step works: in the tray when the step
// asks for it (and its commands run), else shown.
void TrayForStep(TInstallFm& form, bool minToTray, bool skipped) {
  // A step that is skipped has no commands to hide the window for, so its tray setting is ignored.
  if (!minToTray || skipped) {
    RestoreFromTray(form);
    return;
  }
  // Hiding needs a tray icon on show. A window already hidden or in the tray is left as it is.
  if (form.TrayIconShown && !form.InTray && !WindowHidden(form)) MinimizeToTray(form, true);
}

void WarnShot(const std::wstring& format, const std::wstring& file) {
  // If the text cannot be formatted with the file name, the name is appended to it, so the warning
  // still says which file is meant.
  LogWarning(base::TryFormat(format, {file}).value_or(format + L" " + file));
}

// The picture of the pre- or post-install step; a missing one is a warning.
void ShowSectionShot(TInstallFm& form, const std::wstring& folder, const std::wstring& image) {
  if (!ShowScreenShots) return;
  std::wstring file = ResolveShotFile(folder, image);
  // No picture configured is a normal case: the old one is cleared without a warning.
  if (file.empty()) {
    form.ScrShot->Picture().Clear();
  } else if (!base::FileExists(file)) {
    form.ScrShot->Picture().Clear();
    WarnShot(ShotFileNotFoundLMsg, file);
  } else {
    ui::TPicture picture;
    // Loading goes into a local picture first, so an unreadable file leaves the previous picture
    // in place.
    if (picture.LoadFromFile(file))
      form.ScrShot->SetPicture(picture);
    else
      WarnShot(ShotFileIsBadLMsg, file);
  }
  form.ScrShot->Invalidate();
}

// Writes the opening banner of an item; RunInstallItems writes the matching end banner after
// InstallItem returns.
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

int SelectedInGroup(const TInstallGroup& g) {
  int n = 0;
  for (const auto& it : g.ItemList) n += it->Selected ? 1 : 0;
  return n;
}

// Only items both selected and installed count, so the result never exceeds SelectedInGroup, and
// the two can serve as position and maximum of one progress bar.
int DoneInGroup(const TInstallGroup& g) {
  int n = 0;
  for (const auto& it : g.ItemList) n += it->Selected && it->Installed ? 1 : 0;
  return n;
}

// Rows are added only while the control is empty, so coming back to the page does not rebuild the
// list.
void FillProgramTreeOnce(TInstallFm& form) {
  if (TSoftwareTree(form.SelectProgTree->Handle()).Count() == 0) form.SelectTree->Fill();
}

}  // namespace

std::wstring FormatCountdown(int hundredths) {
  // A negative rest shows as 00:00. Fractions of a second are cut off: 6199 gives 01:01.
  if (hundredths < 0) hundredths = 0;
  wchar_t buf[16];
  swprintf(buf, 16, L"%2.2d:%2.2d", hundredths / 6000, (hundredths % 6000) / 100);
  return buf;
}

void SetInstallState(TInstallFm& form, TInstallState state) {
  form.HelpIndex = state;
  // Entering the current state again changes nothing but the help index. isStartup is exempt, so
  // Startup runs even if the form already holds that state.
  if (state == form.InstallState && state != isStartup) return;
  ui::Application.CancelHint();
  form.InstallState = state;
  // Cases that break share the EndPageUpdate at the bottom; a case that returns has to call it
  // itself.
  BeginPageUpdate();
  switch (state) {
    case isStartup:
      Startup(form);
      break;
    case isWelcome:
      ShowSelectProgPage(form, false);
      ShowLicensePage(form, false);
      ShowPresetsPage(form, false);
      ShowWelcomePage(form, true);
      StartCountdown(form);
      form.NextBt->SetEnabled(SelectionPrepared || LicensePageEnabled);
      PrepareSelection(form);
      break;
    case isLicenseConfirm:
      SetStageLabels(form, 0, 0);
      // No countdown may run out while the licence is on show.
      form.StartDefautInstallTimer.SetEnabled(false);
      ShowWelcomePage(form, false);
      ShowSelectProgPage(form, false);
      ShowPresetsPage(form, false);
      ShowLicensePage(form, true);
      form.NextBt->SetEnabled(SelectionPrepared);
      PrepareSelection(form);
      break;
    case isSelectPreset:
      SetStageLabels(form, 0, 0);
      StartCountdown(form);
      ShowWelcomePage(form, false);
      ShowSelectProgPage(form, false);
      ShowLicensePage(form, false);
      ShowPresetsPage(form, true);
      form.NextBt->SetEnabled(SelectionPrepared);
      PrepareSelection(form);
      break;
    case isSelectProg:
      SetStageLabels(form, 0, 0);
      // The timer stays off while the tree is loaded and filled, and StartCountdown then begins
      // afresh, so the loading time is not taken from the user's.
      form.StartDefautInstallTimer.SetEnabled(false);
      form.NextBt->SetEnabled(SelectionPrepared);
      PrepareSelection(form);
      FillProgramTreeOnce(form);
      StartCountdown(form);
      ShowLicensePage(form, false);
      ShowWelcomePage(form, false);
      ShowPreparePage(form, false);
      ShowPresetsPage(form, false);
      ShowSelectProgPage(form, true);
      break;
    case isPrepare:
      SetStageLabels(form, 0, 0);
      ShowPresetsPage(form, false);
      ShowSelectProgPage(form, false);
      ShowPreparePage(form, true);
      break;
    case isPreInstall:
      SetStageLabels(form, 1, 1);
      ShowWelcomePage(form, false);
      ShowPreparePage(form, false);
      ShowPresetsPage(form, false);
      ShowSelectProgPage(form, false);
      ShowPreInstallPage(form, true);
      // A resumed run comes here straight from Startup, so this is its first load; after the pages
      // or an answers file it returns at once. RunPreInstall needs the result, both the selection
      // and StateRestored.
      PrepareSelection(form);
      ShowPreInstallPage(form, true);
      // The page must be released before the work starts: RunPreInstall moves on to the later
      // stages itself and returns only after them, so ending the update afterwards would hold back
      // the display for the whole run.
      EndPageUpdate();
      RunPreInstall(form);
      return;
    case isInstallProg:
      SetStageLabels(form, 2, 2);
      ShowPreInstallPage(form, false);
      ShowInstallPage(form, true);
      EndPageUpdate();
      RunInstallItems(form);
      return;
    case isPostInstall:
      SetStageLabels(form, 3, 3);
      ShowPreInstallPage(form, false);
      ShowInstallPage(form, false);
      ShowPostInstallPage(form, true);
      EndPageUpdate();
      RunPostInstall(form);
      return;
    case isReboot:
      SetStageLabels(form, 4, 4);
      // This state is reached from the install stage when an item schedules a reboot, or from
      // post-install, so the pages of both are hidden.
      ShowPreInstallPage(form, false);
      ShowInstallPage(form, false);
      ShowPostInstallPage(form, false);
      ShowRebootPage(form, true);
      // A reboot scheduled in the middle of the run is not the end of it, so the closing sound is
      // left out.
      if (!RebootScheduled) PlaySkinSound(SkinDir + DoneSound, false);
      form.RebootTimer.SetEnabled(true);
      SetStageLabels(form, 5, -1);
      break;
    case isFinish:
      SetStageLabels(form, 4, 4);
      ShowPreInstallPage(form, false);
      ShowInstallPage(form, false);
      ShowPostInstallPage(form, false);
      ShowRebootPage(form, false);
      ShowFinishPage(form, true);
      EndPageUpdate();
      PlaySkinSound(SkinDir + DoneSound, AutoClose);
      SetStageLabels(form, 5, -1);
      if (AutoClose) form.Close();
      return;
  }
  EndPageUpdate();
}

void Startup(TInstallFm& form) {
  SelectionPrepared = false;
  ConfigFileName = GetConfigFileName();
  // The tests run left to right and stop at the first failure, so the settings are read only from
  // a named file that passed the validity test.
  if (ConfigFileName.empty() || !IsValidConfig(ConfigFileName) || !ReadCommonConfig(ConfigFileName, true))
    StartupFailure(3, NoConfigMsg, ConfigErrorCaption, {});
  if (!CustomAboutString.empty()) form.CopyRightLabel->SetCaption(CustomCopyRightLabelCaption);
  const bool demo = DemoStage > 0;
  const std::wstring title = L"Zelvar Installer V" + ExpandEnvStr(L"%PrgVer%");
  if (demo) {
    // A preview leaves the log of the last real run as it is.
    LogStart(L"", title, false);
  } else {
    std::wstring refused = StartInstallLog(title, !IsValidStateFile());
    // The refusal is shown only to an attended run; under /force the box would wait for an answer.
    if (!refused.empty() && !HasSwitch(L"/force"))
      MyMessageDlg(refused, HelpMbCaption, mtWarning, MsgDlgBtn(mbOK));
  }
  if (!MissingSkinKeys.empty())
    LogWrite(WarningLMsg + L" " + SkinLocalizeErrorMsg + L"\r\n\r\n" + MissingSkinKeys);
  if (!demo) RemoveRunValue();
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
    // The items are numbered from 1 to 3. An empty caption keeps the button's present text, while
    // the hint is always replaced.
    if (!UserFuncItems[n].Caption.empty()) form.UserFuncButton[n]->SetCaption(UserFuncItems[n].Caption);
    form.UserFuncButton[n]->Hint = UserFuncItems[n].Hint;
  }
  if (demo) {
    // A preview ends here, before the switches are obeyed or the state file is deleted.
    ShowDemoStage(form, DemoStage);
    return;
  }
  // A resume that cannot resume says so before the run starts afresh.
  if (HasSwitch(L"/rest") && !IsValidStateFile())
    LogWarning(L"No valid resume state file " + GetStateFileName() + L"; the run starts afresh");
  if (HasSwitch(L"/force")) {
    // Unattended: nobody is expected at the window; without EnableUserInput
    // nothing in it may stop or skip the run.
    UserInputLocked = !EnableUserInput;
    form.CloseBt->SetEnabled(EnableUserInput);
    form.NoRebootBt->SetEnabled(EnableUserInput);
    form.ScipBt->SetEnabled(EnableUserInput);
    form.ScipMi->Enabled = EnableUserInput;
    form.CloseMi->Enabled = EnableUserInput;
    AutoClose = true;
    // A valid state file takes precedence over the answers file, which is then not required. With
    // /rest but no valid state, the run goes on to the answers.
    if (HasSwitch(L"/rest") && IsValidStateFile()) {
      ResumeRun = true;
      UpdateRebootCaption(form);
      SetInstallState(form, isPreInstall);
      return;
    }
    if (!IsValidAnswersFile(FindAnswersFile())) AnswersFailure();
    StateRestored = false;
    AnswersRun = true;
    // An answers file that selects nothing is no answer either: found out
    // before any page or step of the run.
    PrepareSelection(form);
    // PrepareSelection has turned the flag into its result by now. Its later call from
    // isPreInstall returns at once, so the answers are loaded only once.
    if (!AnswersRun) AnswersFailure();
    SetInstallState(form, isPreInstall);
    return;
  }
  // With /rest the run resumes without a question; otherwise the user is asked, and only if there
  // is a valid state to resume.
  if (IsValidStateFile() && (HasSwitch(L"/rest") ||
                             MyMessageDlg(ConfirmRestartInstallMsg, ConfirmRestartInstallCaption,
                                          mtConfirmation, MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo)) == ui::mrYes)) {
    ResumeRun = true;
    SetInstallState(form, isPreInstall);
    return;
  }
  LicensePageEnabled = !LicenseText.empty();
  // Reached when there is nothing to resume or the user declined, so the old state is not offered
  // again at the next start.
  DeleteStateFile();
  // A licence text turns the countdown off for all pages, not just its own.
  CountdownActive = DefaultTimer > 0 && !LicensePageEnabled;
  if (BeepOnStart) BeepSignal();
  TInstallState first = EnableWelcomeDlg     ? isWelcome
                        : LicensePageEnabled ? isLicenseConfirm
                        : PresetsEnabled     ? isSelectPreset
                                             : isSelectProg;
  SetInstallState(form, first);
}

void StartDelayTimerTimer(TInstallFm& form) {
  // Makes the timer fire once. Startup can open message boxes, whose message loop would otherwise
  // let it tick again and start a second start-up.
  form.StartDelayTimer.SetEnabled(false);
  SetInstallState(form, isStartup);
}

void InitPresets(TInstallFm& form) {
  PresetsEnabled = false;
  for (const TPresetLine& line : PresetList)
    if (!line.Text.empty()) PresetsEnabled = EnablePresetsPage;
  // The switch overrides the configured number; a missing or non-numeric value leaves that number
  // as it was.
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
  // The first flag makes later calls free, the second turns away a call that arrives while the
  // loading is still going on.
  if (SelectionPrepared || PreparingSelection) return;
  PreparingSelection = true;
  BusyPreview = true;
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  form.LoadingLabel->Show();
  form.LoadingImg->Show();
  form.LoadingImg->SetActive(true);
  form.LoadingLabel->BringToFront();
  // The tree comes first, since the saved state and the answers are applied to the items in it.
  LoadSoftwareTree(ConfigFileName, false);
  if (ResumeRun) {
    StateRestored = RestoreStateFile();
    if (StateRestored) LogCommandLine();
    UpdateRebootCaption(form);
    LogWrite(PrevievInstallLogLoadetFromLMsg + L" " + GetStateFileName());
  } else if (AnswersRun) {
    std::wstring answers = FindAnswersFile();
    AnswersRun = LoadAnswersFile(answers) && SelectedItemCount() > 0;
    UpdateRebootCaption(form);
    LogWrite(LoadUnattendetFileFromLMsg + L" " + answers);
  }
  if (!AnyItemHasNfo()) NoNfoPreview = true;
  if (!AnyItemHasShot()) NoShotPreview = true;
  SelectionPrepared = true;
  form.NextBt->SetEnabled(true);
  PreparingSelection = false;
  BusyPreview = false;
  SetCursor(old);
  form.LoadingImg->SetActive(false);
  form.LoadingImg->Hide();
  form.LoadingLabel->Hide();
}

void RunPreInstall(TInstallFm& form) {
  form.TrayTimer.SetEnabled(true);
  // The selection is on disk before any work begins, so a reboot during the run can be resumed. A
  // resumed run keeps the file it came from.
  if (!ResumeRun) {
    InitStateFile();
    WriteSelectedToState();
  }
  if (StateRestored) {
    // The pre-install work ran before the reboot; the run is under way again
    // all the same (skip and close reach it) and its clock starts anew.
    if (DemoStage == 0) BeginResumedInstall();
  } else {
    ShowSectionShot(form, PreInstallFolder, PreInstallScreenShot);
    if (DemoStage == 0) {
      TrayForStep(form, PreInstallMinToTray, NoPreInstall);
      DoPreInstallTask();
      RestoreFromTray(form);
    }
  }
  if (DemoStage == 0 && !InstallCancelled) SetInstallState(form, isInstallProg);
}

void RunInstallItems(TInstallFm& form) {
  form.AllPrBar->SetMaxValue(SelectedGroupCount());
  form.AllPrBar->SetProgress(CompletedGroupCount());
  int doneGroups = CompletedGroupCount();
  // Names the file whose picture was last loaded here, and is empty after a clear. Items sharing a
  // picture thus load it once, and after a clear the next one is loaded again.
  std::wstring lastShot;
  for (int gi = 0; gi < GroupCount(); ++gi) {
    if (InstallCancelled) return;
    // A scheduled reboot leaves the loop to reach the stage change below it; a cancelled run
    // returns and enters no further stage.
    if (RebootScheduled) break;
    PInstallGroup g = GetGroup(gi);
    if (!g) continue;
    const int sel = SelectedInGroup(*g), done = DoneInGroup(*g);
    // Skips groups with nothing selected (0 and 0) and those finished before a reboot. With 4
    // selected and 1 done, the bar starts at 1 and three items remain.
    if (sel <= done) continue;
    form.MemoLabel1->SetCaption(MemoLabel1Caption + L"\r\n" + g->Group);
    form.GrpPrBar->SetMaxValue(sel);
    form.GrpPrBar->SetProgress(done);
    int processed = 0;
    for (size_t ii = 0; ii < g->ItemList.size(); ++ii) {
      if (InstallCancelled) return;
      TInstallItem& item = *g->ItemList[ii];
      if (!item.Selected || item.Installed) continue;
      LogItemBegin(item);
      LogWrite(L"");
      form.MemoLabel2->SetCaption(base::IntToStr(doneGroups + 1) + L" " + MemoLabel2Caption + L" " +
                                  base::IntToStr(SelectedGroupCount()));
      form.InstallDeskriptionLabel->SetCaption(InstallProcDeskriptionLabelCaption + L" " + item.Caption +
                                               L"\r\n\r\n" + BarsToLineBreaks(item.Description));
      form.ItemImage->SetImageIndex(ItemBigImage(item));
      if (ShowScreenShots) {
        std::wstring shot = ResolveShotFile(item.Folder, item.ScreenShotImage);
        if (shot.empty()) {
          form.ScrShot->Picture().Clear();
          form.ScrShot->Invalidate();
        } else if (!base::FileExists(shot)) {
          form.ScrShot->Picture().Clear();
          form.ScrShot->Invalidate();
          WarnShot(ShotFileNotFoundLMsg, shot);
          shot.clear();
        } else if (shot != lastShot) {
          ui::TPicture picture;
          if (picture.LoadFromFile(shot)) {
            form.ScrShot->SetPicture(picture);
          } else {
            WarnShot(ShotFileIsBadLMsg, shot);
            // The previous picture is still on display, so its name is kept. For the files A, a
            // broken one, then A again, A is loaded only once.
            shot = lastShot;
          }
        }
        lastShot = shot;
      }
      // The bar moves before the work, so it counts the item in progress and is full while the
      // last one installs.
      form.GrpPrBar->SetProgress(form.GrpPrBar->Progress() + 1);
      if (processed == sel - 1) form.AllPrBar->SetProgress(CompletedGroupCount() + 1);
      LogWrite(L"");
      // A preview stops with the first pending item on display and installs nothing.
      if (DemoStage > 0) return;
      TrayForStep(form, item.MinToTray, false);
      form.ScipBt->SetEnabled(!UserInputLocked);
      form.ScipMi->Enabled = !UserInputLocked;
      InstallItem(&item);
      LogWrite(MakeBannerLine(L" end ", L'-', 3, 80));
      ++processed;
      if (RebootScheduled || InstallCancelled) break;
    }
    if (InstallCancelled) return;
    ++doneGroups;
    form.AllPrBar->SetProgress(CompletedGroupCount());
  }
  if (DemoStage > 0) return;
  RestoreFromTray(form);
  // When an item has scheduled a reboot, post-install is put off, and the resumed run gets to it
  // after the remaining items.
  SetInstallState(form, RebootScheduled ? isReboot : isPostInstall);
}

void RunPostInstall(TInstallFm& form) {
  ShowSectionShot(form, PostInstallFolder, PostInstallScreenShot);
  if (DemoStage > 0) return;
  TrayForStep(form, PostInstallMinToTray, NoPostInstall);
  DoPostInstallTask();
  RestoreFromTray(form);
  // The tray animation is put to rest before the cancel test, so a run cancelled during this step
  // does not leave it going.
  form.TrayTimer.SetEnabled(false);
  form.TrayStage = 0;
  if (form.TrayIconShown) SetTrayIcon(form, 0);
  if (InstallCancelled) return;
  SetInstallState(form, (RebootFlag || PowerOffFlag) && !PEMode ? isReboot : isFinish);
}

void UpdateRebootCaption(TInstallFm& form) {
  // This changes the flags as well as the caption: under PEMode or NoPostInstall neither reboot
  // nor power-off survives the call. It is therefore repeated after the configuration, state or
  // answers have been read.
  if (PEMode || NoPostInstall) RebootFlag = PowerOffFlag = false;
  // Reboot wins over power-off if both are set; the last label takes caption 5, 6 or, with
  // neither, 7.
  form.LeftLabels[4]->SetCaption(LabelCaptions[RebootFlag ? 5 : PowerOffFlag ? 6 : 7]);
  form.TestModeLabel->SetVisible(IsTest);
}
