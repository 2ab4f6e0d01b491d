#include "installer/MainButtons.h"

#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "engine/CommandRun.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"
#include "installer/About.h"
#include "installer/InstallForm.h"
#include "installer/SkinPositions.h"
#include "installer/StageMachine.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"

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

// Stops the run (ending the program being waited for) and logs how it ended.
void CancelInstallation(TInstallFm& form) {
  form.StartDefautInstallTimer.SetEnabled(false);
  InstallCancelled = true;
  // Once: the run being cancelled sits below this handler on the stack and
  // can only unwind after it returns.
  if (InstallRunning) {
    KillRunningProcess();
    InstallDelay(100);
  }
  bool terminated = RebootScheduled || InstallRunning;
  ExitCode = terminated ? 6 : 0;
  LogLine(L"");
  LogLine(terminated ? UserTerminatedInstallationLMsg : UserCancelledInstallationLMsg);
}

}  // namespace

void CloseBtClick(TInstallFm& form) {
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
  CancelInstallation(form);
  form.Close();
  // A run under way sits below this handler on the stack and still uses the
  // engine's lists: then only the tray icon and the log are let go now.
  if (InstallRunning) {
    RemoveTrayIcon(form);
    LogStop(!RebootScheduled);
  } else {
    form.FormDestroy();
  }
}

void ScipBtClick(TInstallFm& form) {
  if (DemoStage > 0) return;
  if (form.ScipBt) form.ScipBt->SetEnabled(false);
  KillRunningProcess();
}

void HelpBtClick(TInstallFm& form) {
  // In demo mode the button belongs to the live designer; without the
  // designer in the program there is nothing to run or to write back.
  if (DemoStage > 0) {
    if (LiveEditEnabled && LiveDesignerRun) {
      form.LiveDesinger->RunLiveDesinger();
      WriteDesignerPositions(form, SkinFileName, CurrentSkinset);
    }
    return;
  }
  int index = form.HelpIndex + (CountdownActive ? 10 : 0);
  if (index < 1 || index >= static_cast<int>(HelpTexts.size())) return;
  MyMessageDlg(HelpTexts[index], HelpMbCaption, mtInformation, MsgDlgBtn(mbOK));
}

void CopyRightLabelClick(TInstallFm& form) {
  if (CountdownActive) StopCountdown(form);
  if (DemoStage == 0) ShowAboutBox(form);
}

void StopCountdown(TInstallFm& form) {
  LogLine(WaitTimerStoppedLMsg);
  LogLine(L"");
  CountdownActive = false;
  form.StartDefautInstallTimer.SetEnabled(false);
  if (form.TimerCaption) form.TimerCaption->Hide();
  if (form.TimerMsg) form.TimerMsg->Hide();
}

void NextBtClick(TInstallFm& form, int) {
  if (CountdownActive) StopCountdown(form);
  // The stage navigation comes with the stage machine; a preview never moves.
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
  if (DemoStage == 0) form.Close();
}

void UserFuncBtClick(TInstallFm& form, int Tag) {
  if (CountdownActive) StopCountdown(form);
  if (DemoStage > 0 || Tag < 1 || Tag > 3) return;
  const TUserFuncItem& item = UserFuncItems[Tag];
  RunUserButton(form.Handle(), RootInstallDir, item.Folder, item.Text, item.Command,
                StripHotkey(item.Caption));
}

void CheckRebootBtClick(TInstallFm& form, int Tag) {
  RebootFlag = Tag == 1;
  PowerOffFlag = Tag == 2;
  form.CheckRebootBt->SetChecked(Tag == 1);
  form.CheckPoweroffBt->SetChecked(Tag == 2);
  form.CheckCloseBt->SetChecked(Tag == 3);
  form.LeftLabels[4]->SetCaption(LabelCaptions[Tag == 1 ? 5 : Tag == 2 ? 6 : 7]);
}

void NoRebootBtClick(TInstallFm& form) {
  if (DemoStage > 0) return;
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
  if (CountdownActive) StopCountdown(form);
}

void ReadMeMemoMouseDown(TInstallFm& form, ui::TMouseButton, ui::TShiftState, int, int) {
  if (CountdownActive) StopCountdown(form);
}
