#pragma once
// The icon picker's rules apart from its window: the order in which its
// list shows the icons, the entry an icon number preselects, the file shown
// for a program's icon value and the value it returns.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The entries' texts ("0" to count - 1) in the order of the list, which
// sorts them as texts: "0", "1", "10", "11", "2", ...
std::vector<std::wstring> IconEntryTexts(int count);
// The position in that order of the entry showing the number; -1 when the
// file holds no such icon (the default icon -1 included).
int IconEntryPosition(int count, int number);

// The file a program's icon value names, for showing its icons: a relative
// value below the program's folder, by the installer's rule.
std::wstring IconDisplayFile(std::wstring_view root, std::wstring_view folder, std::wstring_view iconFile);

struct TIconChoice {
  bool LibraryChecked = false;
  std::wstring CurrentFile;  // the file whose icons the list shows
  std::wstring LibraryPath;  // the common icon library, empty when there is none
  std::wstring EnteredFile;  // the program's value when the picker opened
  std::wstring EnteredPath;  // that value resolved (IconDisplayFile)
};
// The icon file OK returns: empty for the library (also when the file
// chosen is the library itself), the program's value as it was written
// while the list still shows that file, else the chosen file.
std::wstring IconChoiceFile(const TIconChoice& choice);

}  // namespace editor
