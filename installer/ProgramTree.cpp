/*
 * Forwards the window's tree buttons and preset list events to the form's TSelectTree, which holds
 * the actual behaviour; while the form has no such object yet, the events are dropped without
 * effect.
 */
#include "installer/ProgramTree.h"

#include "installer/InstallForm.h"

// The window's buttons and list reach the tree's own handlers.
void CheckAllBtClick(TInstallFm& form, int Tag) {
  if (form.SelectTree) form.SelectTree->CheckAllBtClick(Tag);
}

void ExpandBtClick(TInstallFm& form) {
  if (form.SelectTree) form.SelectTree->ExpandBtClick();
}

void CollapseBtClick(TInstallFm& form) {
  if (form.SelectTree) form.SelectTree->CollapseBtClick();
}

void PresetCheckListClickCheck(TInstallFm& form) {
  if (form.SelectTree) form.SelectTree->PresetCheckListClickCheck();
}

void PresetCheckListClick(TInstallFm& form) {
  if (form.SelectTree) form.SelectTree->PresetCheckListClick();
}
