#pragma once
// The preset grid's sets apart from its window. In the grid a set is written
// ";" followed by each member and a ";" (";1;4;", ";" alone is empty), so that
// a member is found as ";" + number + ";". A program keeps the same set
// without the opening ";" ("1;4;", empty), as the installer reads it.
#include <string>
#include <string_view>

#include "engine/InstallProc.h"

namespace editor {

// The grid's set for a program's text. Opening ";" of earlier saves are not
// taken twice, and a text without its closing ";" gets one.
std::wstring PresetSetFromText(std::wstring_view text);
// The program's text for the grid's set: without the opening ";", so the
// empty set is the empty text.
std::wstring PresetTextFromSet(std::wstring_view set);

bool PresetSetHas(std::wstring_view set, int number);
// A member leaves the set (its occurrence becomes one ";", the others stay
// as written); a number that is not in it is appended.
std::wstring TogglePreset(std::wstring_view set, int number);
// Every preset of the list, in list order.
std::wstring AllPresetsSet(const TPresetList& presets);
std::wstring EmptyPresetSet();

}  // namespace editor
