#pragma once
// The stages of the main window and the routine that enters them.
#include <cstdint>

enum TInstallState : uint8_t {
  isStartup,
  isWelcome,
  isLicenseConfirm,
  isSelectPreset,
  isSelectProg,
  isPrepare,
  isPreInstall,
  isInstallProg,
  isPostInstall,
  isReboot,
  isFinish,
};

// The run flags the window procedures read.
extern bool CountdownActive;

class TInstallFm;

void SetInstallState(TInstallFm& form, TInstallState state);
// The start-up stage: the checks, the log and the first page.
void Startup(TInstallFm& form);
// The 5 ms one-shot tick after the window's creation.
void StartDelayTimerTimer(TInstallFm& form);
