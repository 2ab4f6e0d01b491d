#pragma once
// The selection model: which programs are chosen, from the preset, the
// defaults and the user's clicks, kept consistent through the programs'
// Depends, DependsOr and Exclude links. Blocked programs never change.
#include <string_view>
#include <vector>

#include "engine/InstallProc.h"

// The chosen preset's number (the key of its [SoftwarePreSets] line).
extern int CurrentPreset;
// Presets are in use (set by the windows from EnablePresetsPage and the list).
extern bool PresetsEnabled;

// True when one ";"-separated part of the list is the number in decimal.
void ResetSelectState();

bool PresetInList(std::wstring_view list, int number);

bool GetItemDefault(const TInstallItem& item);
// 0 no item selected, 1 all, 2 some or a group without items.
uint8_t GroupCheckState(const TInstallGroup& group);
bool GroupHasVisibleItems(const TInstallGroup& group);
void UpdateGroupStates();

// Visibility, defaults and fixed state from the preset CurrentPreset; a number
// without a preset falls back to the first preset (CurrentPreset follows).
void ApplyPreset();
// Every selectable program takes its default, then the links are followed.
void ApplyDefaultSelection();
void SetAllSelected(bool select);
// Returns 2 when the group's items now differ from the request, else the
// request (0 or 1); 0 for a group without items.
uint8_t SetGroupSelected(TInstallGroup& group, bool select);
void SetItemSelected(int number, bool select);
void DeselectExcluded(TInstallItem& item);
void ApplyItemLinks(TInstallItem& item);
void DeselectDependents(int number);
bool ExcludesAnyOf(const TInstallItem& item, const std::vector<int>& numbers);
