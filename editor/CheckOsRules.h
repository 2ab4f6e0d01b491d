#pragma once
// The installation conditions of a program apart from the conditions
// dialog: the two families' parts of a version limit, the menus of known
// Windows releases, and the bitness choice.
#include <string>
#include <string_view>

#include "engine/InstallProc.h"

namespace editor {

// A version limit as the dialog edits it: the 9x part before the first ";",
// the NT part after it; a value without ";" is all NT.
struct TWinVersionParts {
  std::wstring Win9x;
  std::wstring WinNT;
};
TWinVersionParts SplitWinVersion(std::wstring_view value);
std::wstring JoinWinVersion(const TWinVersionParts& parts);

// One line of a releases menu: a Value of null is a separator; a Submenu
// other than null puts the line into that submenu. "Очистить" writes the
// empty value.
struct TWinVersionMenuLine {
  const wchar_t* Submenu;
  const wchar_t* Caption;
  const wchar_t* Value;
};
extern const TWinVersionMenuLine Win9xMenu[];
extern const int Win9xMenuCount;
extern const TWinVersionMenuLine WinNTMenu[];
extern const int WinNTMenuCount;

// The bitness choice's entries, in list order.
extern const wchar_t* const WinBitsEntries[3];
// The entry a WinBits value shows, compared without regard to case (the
// installer compares it so); -1 when it matches none.
int WinBitsEntryIndex(std::wstring_view winBits);
// What a program keeps for the chosen entry: its own value when nothing is
// chosen (a value the list does not offer is not lost) or when the choice is
// the value written in another case; else the entry's text.
std::wstring StoredWinBits(std::wstring_view oldValue, int chosenEntry);

// The conditions of a new program: every bitness, no version limit (an
// empty WinBits would block it on every computer).
void SetNewItemConditions(TInstallItem& item);

}  // namespace editor
