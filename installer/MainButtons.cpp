#include "installer/MainButtons.h"

#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "engine/CommandRun.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/WaitPump.h"
#include "installer/About.h"
#include "installer/InstallForm.h"
#include "installer/TrayIcon.h"
#include "ui/Application.h"

namespace {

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
  // In demo mode the button belongs to the live designer.
  if (DemoStage > 0) return;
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
