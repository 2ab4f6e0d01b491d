#pragma once
// The program tree and the preset list of the main window: their buttons and
// list handlers.
class TInstallFm;

// Select all (Tag 1), none (2) or the default selection (3).
void CheckAllBtClick(TInstallFm& form, int Tag);
void ExpandBtClick(TInstallFm& form);
void CollapseBtClick(TInstallFm& form);
void PresetCheckListClickCheck(TInstallFm& form);
void PresetCheckListClick(TInstallFm& form);
