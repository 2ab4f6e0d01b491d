#include "installer/MainButtons.h"

#include "base/Files.h"
#include "base/GdiHandle.h"
#include "base/Str.h"
#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "engine/CommandRun.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ResumeReg.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"
#include "installer/About.h"
#include "installer/InstallForm.h"
#include "installer/SkinPositions.h"
#include "installer/StageMachine.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/ImageCodecs.h"

namespace installer {

using namespace controls;

namespace {

// A caption without its accelerator marks: "&&" stands for one "&".
std::wstring StripHotkey(const std::wstring& caption) {
  std::wstring out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size() && caption[i + 1] == L'&') {
      out += L'&';
      ++i;
    } else if (caption[i] != L'&') {
      out += caption[i];
    }
  }
  return out;
}

// Handles messages for ms milliseconds. Unlike InstallDelay it does not end
// early on a skip: the kill that precedes it has just requested one.
void PumpFor(uint64_t ms) {
  const uint64_t start = TickCount64();
  while (TickCount64() - start < ms) WaitTurn(nullptr);
}

// Stops the run (ending the program being waited for) and logs how it ended.
void CancelInstallation(TInstallFm& form) {
  // A tick of the resume countdown must not reboot once the user has closed.
  form.RebootTimer.SetEnabled(false);
  form.StartDefautInstallTimer.SetEnabled(false);
  InstallCancelled = true;
  // Once: the run being cancelled sits below this handler on the stack and
  // can only unwind after it returns.
  if (InstallRunning) {
    KillRunningProcess();
    PumpFor(100);
  }
  bool terminated = RebootScheduled || InstallRunning || form.RunState.ResumeQuestionOpen;
  ExitCode = terminated ? 6 : 0;
  LogLine(L"");
  LogLine(terminated ? UserTerminatedInstallationLMsg : UserCancelledInstallationLMsg);
}

bool IsMinusKey(WORD key) { return key == VK_SUBTRACT || key == VK_OEM_MINUS; }
bool IsPlusKey(WORD key) { return key == VK_ADD || key == VK_OEM_PLUS; }

// The computer reboots or powers off; when the system refuses, the reason
// goes to the log and the program ends with its own code.
void ShutDown(TInstallFm& form, bool powerOff) {
  // Set first: the session's end may reach the window while the system is
  // still being asked, and it is this run's own, not a cancel.
  form.RunState.ShutdownRequested = true;
  if (powerOff ? PowerOffComputer() : RebootComputer()) return;
  form.RunState.ShutdownRequested = false;
  const DWORD error = GetLastError();
  LogLine(L"");
  LogErrorCode(error ? error : ERROR_PRIVILEGE_NOT_HELD);
  ExitCode = ShutdownFailedExitCode;
}

void SaveWindowShot(TInstallFm& form) {
  MessageBeep(MB_ICONQUESTION);
  const int w = form.Width(), h = form.Height();
  ui::TBitmap bmp(w, h, ui::pf32bit);
  if (bmp.Empty()) return;
  // A translucent window is taken from its own context: the screen holds it
  // blended with whatever lies below.
  const bool own = AlphaBlendLevel < 255;
  HWND from = own ? form.Handle() : nullptr;
  base::TWindowDC src(from, own);
  if (!src.get()) return;
  BitBlt(bmp.DC(), 0, 0, w, h, src.get(), own ? 0 : form.Left(), own ? 0 : form.Top(), SRCCOPY);
  ui::SaveJpegToFile(bmp, ShotFileName(), 80);
}

}  // namespace

std::wstring ShotFileName() {
  return base::ExtractFilePath(base::ModuleFileName()) + L"Shots_" + DateTimeStamp() + L".jpg";
}

void CloseBtClick(TInstallFm& form) {
  if (form.RunState.UserInputLocked) return;
  if (EnableCloseMsg && form.InstallState != isFinish &&
      MyMessageDlg(NoCloseDlgMsg, HelpMbCaption, mtConfirmation, MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo)) !=
          ui::mrYes)
    return;
  CancelInstallation(form);
  form.Repaint();
  ui::Application.ProcessMessages();
  PlaySkinSound(SkinDir + BreakSound, true);
  form.Close();
}

void EndSessionClose(TInstallFm& form) {
  // The session ends because this run asked for it: nothing was cancelled.
  if (form.RunState.ShutdownRequested) {
    form.Close();
    form.FormDestroy();
    return;
  }
  CancelInstallation(form);
  form.Close();
  // A run under way sits below this handler on the stack and still uses the
  // engine's lists: then only the tray icon and the log are let go now.
  if (InstallRunning) {
    RemoveTrayIcon(form);
    LogRebootScheduled();
    LogStop(!RebootScheduled);
  } else {
    form.FormDestroy();
  }
}

void ScipBtClick(TInstallFm& form) {
  if (form.RunState.DemoStage > 0 || form.RunState.UserInputLocked) return;
  if (form.ScipBt) form.ScipBt->SetEnabled(false);
  KillRunningProcess();
}

void HelpBtClick(TInstallFm& form) {
  // In demo mode the button belongs to the live designer; without the
  // designer in the program there is nothing to run or to write back.
  if (form.RunState.DemoStage > 0) {
    if (form.RunState.LiveEditEnabled && LiveDesignerRun) {
      form.LiveDesinger->RunLiveDesinger();
      WriteDesignerPositions(form, SkinFileName, form.RunState.CurrentSkinset);
    }
    return;
  }
  int index = form.HelpIndex + (form.RunState.CountdownActive ? 10 : 0);
  if (index < 1 || index >= static_cast<int>(HelpTexts.size())) return;
  MyMessageDlg(HelpTexts[index], HelpMbCaption, mtInformation, MsgDlgBtn(mbOK));
}

void CopyRightLabelClick(TInstallFm& form) {
  if (form.RunState.CountdownActive) StopCountdown(form);
  if (form.RunState.DemoStage == 0) ShowAboutBox(form);
}

void StopCountdown(TInstallFm& form) {
  LogLine(WaitTimerStoppedLMsg);
  LogLine(L"");
  form.RunState.CountdownActive = false;
  form.StartDefautInstallTimer.SetEnabled(false);
  ShowCountdownStopped(form);
}

namespace {

bool WelcomeStageExists() { return EnableWelcomeDlg || DefaultTimer > 0; }

// The licence was not accepted: the user may quit here.
void LicenseRefused(TInstallFm& form) {
  if (MyMessageDlg(CheckLicenseLicenseDlgMsg, HelpMbCaption, mtConfirmation,
                   MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo)) != ui::mrYes)
    return;
  LogLine(EulaNotAsseptedLMsg);
  LogLine(FatalErrorLMsg + L" " + ProgramTermnnatedLMsg);
  ExitCode = 8;
  form.Close();
}

}  // namespace

void NextBtClick(TInstallFm& form, int Tag) {
  if (form.RunState.CountdownActive) StopCountdown(form);
  if (form.RunState.DemoStage > 0) return;
  const TInstallState now = form.InstallState;
  if (Tag == 1) {
    switch (now) {
      case isPrepare:
        SetInstallState(form, isSelectProg);
        break;
      case isSelectProg:
        if (PresetsEnabled)
          SetInstallState(form, isSelectPreset);
        else if (form.RunState.LicensePageEnabled)
          SetInstallState(form, isLicenseConfirm);
        else if (WelcomeStageExists())
          SetInstallState(form, isWelcome);
        break;
      case isSelectPreset:
        if (form.RunState.LicensePageEnabled)
          SetInstallState(form, isLicenseConfirm);
        else if (WelcomeStageExists())
          SetInstallState(form, isWelcome);
        break;
      case isLicenseConfirm:
        if (WelcomeStageExists()) SetInstallState(form, isWelcome);
        break;
      default:
        break;
    }
    return;
  }
  switch (now) {
    case isWelcome:
      SetInstallState(form, form.RunState.LicensePageEnabled ? isLicenseConfirm
                            : PresetsEnabled                 ? isSelectPreset
                                                             : isSelectProg);
      break;
    case isLicenseConfirm:
      if (form.LicConfirmBt->Checked())
        SetInstallState(form, PresetsEnabled ? isSelectPreset : isSelectProg);
      else
        LicenseRefused(form);
      break;
    case isSelectPreset:
      SetInstallState(form, isSelectProg);
      break;
    case isSelectProg:
      SetInstallState(form, isPrepare);
      break;
    case isPrepare:
      SetInstallState(form, isPreInstall);
      break;
    default:
      break;
  }
}

void LicConfirmBtClick(TInstallFm& form) {
  TCoolButton& bt = *form.LicConfirmBt;
  bt.SetChecked(!bt.Checked());
  if (bt.Checked()) {
    form.NextBt->SetCaption(SelectorNextBtCaption);
    form.NextBt->Hint = SelectorNextBtHint;
  } else {
    form.NextBt->SetCaption(CheckLicenseCancelBtCaption);
    form.NextBt->Hint = CheckLicenseCancelBtHint;
  }
}

void FinishBtClick(TInstallFm& form) {
  if (form.RunState.DemoStage == 0) form.Close();
}

void UserFuncBtClick(TInstallFm& form, int Tag) {
  if (form.RunState.CountdownActive) StopCountdown(form);
  if (form.RunState.DemoStage > 0 || Tag < 1 || Tag > 3) return;
  const TUserFuncItem& item = UserFuncItems[Tag];
  RunUserButton(form.Handle(), RootInstallDir, item.Folder, item.Text, item.Command,
                StripHotkey(item.Caption));
}

void CheckRebootBtClick(TInstallFm& form, int Tag) {
  RebootFlag = Tag == 1;
  PowerOffFlag = Tag == 2;
  // "Close" is a promise: the finish page then closes by itself.
  if (Tag == 3) AutoClose = true;
  form.CheckRebootBt->SetChecked(Tag == 1);
  form.CheckPoweroffBt->SetChecked(Tag == 2);
  form.CheckCloseBt->SetChecked(Tag == 3);
  form.LeftLabels[4]->SetCaption(LabelCaptions[Tag == 1 ? 5 : Tag == 2 ? 6 : 7]);
}

void NoRebootBtClick(TInstallFm& form) {
  if (form.RunState.DemoStage > 0) return;
  form.RebootTimer.SetEnabled(false);
  LogLine(L"");
  LogLine(UserTerminatedShutdownProcessLMsg);
  if (ShowLog) {
    form.RebootMsgLabel->Hide();
    form.RebootPrBar->Hide();
    form.NoRebootBt->Hide();
    form.FinishBt->Show();
  } else {
    form.Close();
  }
}

void ReadMeMemoKeyDown(TInstallFm& form, WORD&, ui::TShiftState) {
  if (form.RunState.CountdownActive) StopCountdown(form);
}

void ReadMeMemoMouseDown(TInstallFm& form, ui::TMouseButton, ui::TShiftState, int, int) {
  if (form.RunState.CountdownActive) StopCountdown(form);
}

void StartDefautInstallTimerTimer(TInstallFm& form) {
  if (ui::Application.Terminated()) return;
  form.StartinstallDelay -= 10;
  if (form.StartinstallDelay >= 0) {
    form.TimerMsg->SetCaption(FormatCountdown(form.StartinstallDelay));
    return;
  }
  // The run needs the whole selection: while the programs are still being
  // read (this tick then comes from inside the reading's message pump), the
  // countdown stays at its end and the next tick tries again.
  if (!form.RunState.SelectionPrepared()) return;
  form.StartDefautInstallTimer.SetEnabled(false);
  form.RunState.CountdownActive = false;
  LogLine(StartWaitTimeIsOutLMsg);
  LogLine(L"");
  SetInstallState(form, isPreInstall);
}

UINT RebootTickInterval() {
  const UINT interval = RebootScheduled ? 100 : 1000;
  if (!IsTest) return interval;
  wchar_t value[16];
  DWORD n = GetEnvironmentVariableW(L"ZELVAR_TEST_REBOOT_TICK", value, 16);
  int ms = n > 0 && n < 16 ? base::StrToIntDef(value, 0) : 0;
  return ms >= 1 && ms <= 1000 ? static_cast<UINT>(ms) : interval;
}

void RebootTimerTimer(TInstallFm& form) {
  TMyProgress& bar = *form.RebootPrBar;
  if (bar.Progress() > 0) {
    bar.SetProgress(bar.Progress() - 5);
    return;
  }
  form.RebootTimer.SetEnabled(false);
  if (!InstallCancelled && RebootScheduled) {
    // Before the resumed start can append to the log, and before the
    // system's restart can end this process.
    LogRebootScheduled();
    ScheduleResume();
  }
  // Nothing is shut down in test mode or during Windows setup.
  if (!IsTest && !PEMode) {
    if (RebootScheduled)
      ShutDown(form, false);
    else if (PowerOffFlag)
      ShutDown(form, true);
    else if (RebootFlag)
      ShutDown(form, false);
  }
  form.Close();
}

void FormKeyUp(TInstallFm& form, WORD& Key, ui::TShiftState) {
  switch (Key) {
    case VK_TAB:
    case VK_SPACE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_F1:
      break;
    default:
      if (form.RunState.CountdownActive) StopCountdown(form);
      break;
  }
  if (form.RunState.DemoStage <= 0) return;
  int stage = form.RunState.DemoStage;
  if (IsPlusKey(Key) && stage < 15) ++stage;
  if (IsMinusKey(Key) && stage > 1) --stage;
  if (stage == form.RunState.DemoStage) return;
  form.RunState.DemoStage = stage;
  ShowDemoStage(form, stage);
}

bool FormShortCut(TInstallFm& form, WORD Key, ui::TShiftState) {
  if (Key == VK_F10 && MakeShotsEnable) {
    SaveWindowShot(form);
    return true;
  }
  if (Key == VK_F1) {
    if (form.HelpIndex >= 1 && form.HelpIndex < static_cast<int>(HelpTexts.size()))
      MyMessageDlg(HelpTexts[form.HelpIndex], HelpMbCaption, mtInformation, MsgDlgBtn(mbOK));
    return true;
  }
  return false;
}

}  // namespace installer
