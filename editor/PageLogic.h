#pragma once
// List operations of the groups and presets pages, apart from their controls.
#include <string>

#include "engine/InstallProc.h"

namespace editor {

// Why a group cannot carry the name, in a sentence for the author; empty when
// it can. A name that is empty, another group's (letter case and blanks
// around it aside), begins with "+", "#", ";" or "[", or holds "=" would be
// saved as a group line that reads back as another group or none, and the
// group's programs would move.
std::wstring GroupNameProblem(const std::wstring& name, PInstallGroup group);

// The largest preset number the set can hold.
constexpr int MaxPresetNumber = 99;
// A new preset with the smallest free number, directly after the preset of
// currentRow (rows count from 1; the first preset of an empty list is "##").
// Returns its index in PresetList; -1 when every number is taken.
int AddPreset(int currentRow);
// Deletes the preset at index and its number from every program's Presets
// and VisibleInPresets; a deleted default passes to the first preset left
// (0 when none is left).
void DeletePreset(int index);
// The ";"-separated list without the number (each part ends with ";").
std::wstring RemovePresetNumber(const std::wstring& list, int number);

}  // namespace editor
