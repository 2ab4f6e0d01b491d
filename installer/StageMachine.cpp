#include "installer/StageMachine.h"

#include "installer/InstallForm.h"
#include "installer/StagePages.h"
#include "installer/TrayIcon.h"

bool CountdownActive = false;

void SetInstallState(TInstallFm& form, TInstallState state) {
  if (state == form.InstallState && state != isStartup) return;
  form.InstallState = state;
  if (state == isStartup) Startup(form);
}

// For now the start-up stage only sets up the tray and shows a demo preview;
// the configuration checks, the log and the first page follow here.
void Startup(TInstallFm& form) {
  if (DemoStage == 0) SetupTray(form);
  if (DemoStage > 0) ShowDemoStage(form, DemoStage);
}

void StartDelayTimerTimer(TInstallFm& form) {
  form.StartDelayTimer.SetEnabled(false);
  SetInstallState(form, isStartup);
}
