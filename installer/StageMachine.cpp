#include "installer/StageMachine.h"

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
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/SoftwareTree.h"
#include "engine/StateFile.h"
#include "installer/InstallForm.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"

bool CountdownActive = false;
bool SelectionPrepared = false;
bool PreparingSelection = false;
bool BusyPreview = false;
bool ResumeRun = false;
bool AnswersRun = false;
bool LicensePageEnabled = false;

void SetInstallState(TInstallFm& form, TInstallState state) {
  form.HelpIndex = state;
  if (state == form.InstallState && state != isStartup) return;
  form.InstallState = state;
  if (state == isStartup) Startup(form);
}

// For now the start-up stage reads the configuration set, sets up the tray
// and shows a demo preview; the checks, the log and the first page of a run
// follow here.
void Startup(TInstallFm& form) {
  SelectionPrepared = false;
  ConfigFileName = GetConfigFileName();
  if (IsValidConfig(ConfigFileName) && ReadCommonConfig(ConfigFileName, true)) {
    if (!CustomAboutString.empty()) form.CopyRightLabel->SetCaption(CustomCopyRightLabelCaption);
  }
  UpdateRebootCaption(form);
  if (DemoStage == 0) SetupTray(form);
  InitPresets(form);
  for (int n = 1; n <= 3; ++n) {
    if (!UserFuncItems[n].Caption.empty()) form.UserFuncButton[n]->SetCaption(UserFuncItems[n].Caption);
    form.UserFuncButton[n]->Hint = UserFuncItems[n].Hint;
  }
  if (DemoStage > 0) ShowDemoStage(form, DemoStage);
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
  const int count = static_cast<int>(PresetList.size());
  if (DefaultPreset > count) DefaultPreset = count;
  if (DefaultPreset < 1) DefaultPreset = 1;
  // The line at that position, or the first one when it is empty; the list
  // keeps each line's preset number.
  int wanted = 0;
  if (count > 0)
    wanted = PresetList[PresetList[DefaultPreset - 1].Text.empty() ? 0 : DefaultPreset - 1].Number;
  form.SelectTree->FillPresets(wanted);
}

void PrepareSelection(TInstallFm& form) {
  if (SelectionPrepared || PreparingSelection) return;
  PreparingSelection = true;
  BusyPreview = true;
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  form.LoadingLabel->Show();
  form.LoadingImg->Show();
  form.LoadingImg->SetActive(true);
  form.LoadingLabel->BringToFront();
  LoadSoftwareTree(ConfigFileName, false);
  if (ResumeRun) {
    StateRestored = RestoreStateFile();
    if (StateRestored) LogCommandLine();
    UpdateRebootCaption(form);
    LogWrite(PrevievInstallLogLoadetFromLMsg + L" " + GetStateFileName());
  } else if (AnswersRun) {
    AnswersRun = LoadAnswersFile(FindAnswersFile());
    UpdateRebootCaption(form);
    LogWrite(LoadUnattendetFileFromLMsg + L" " + FindAnswersFile());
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

void UpdateRebootCaption(TInstallFm& form) {
  if (PEMode || NoPostInstall) RebootFlag = PowerOffFlag = false;
  form.LeftLabels[4]->SetCaption(LabelCaptions[RebootFlag ? 5 : PowerOffFlag ? 6 : 7]);
  form.TestModeLabel->SetVisible(IsTest);
}
