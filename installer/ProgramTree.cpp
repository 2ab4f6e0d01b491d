#include "installer/ProgramTree.h"

#include "installer/InstallForm.h"
#include "installer/MainButtons.h"
#include "installer/StageMachine.h"

// The selection itself changes with the selection model's tree handlers;
// until then these only end the countdown, as every user action does.
void CheckAllBtClick(TInstallFm&, int) {}

void ExpandBtClick(TInstallFm& form) {
  if (CountdownActive) StopCountdown(form);
}

void CollapseBtClick(TInstallFm& form) {
  if (CountdownActive) StopCountdown(form);
}

void PresetCheckListClickCheck(TInstallFm& form) {
  if (CountdownActive) StopCountdown(form);
}

void PresetCheckListClick(TInstallFm& form) {
  if (CountdownActive) StopCountdown(form);
}
