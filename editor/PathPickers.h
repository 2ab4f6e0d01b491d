#pragma once
// Where the file pickers start and what they return: a picked file is kept
// either as chosen or relative to the folder the installer resolves the
// program's files from (the program folder below the project root).
#include <string>
#include <string_view>

namespace editor {

// The root the installer resolves relative program folders below: the Setup
// value RootInstallDir (which the editor expands with SELF and ROOT at the
// project root); the project root folder while that value is empty.
std::wstring PickerRoot(std::wstring_view root);
// The folder relative values of a program with this Folder are resolved
// against, with a trailing backslash: the installer's rule below PickerRoot.
std::wstring PickerBaseFolder(std::wstring_view root, std::wstring_view folder);
// The folder a picker opens in for the current value: the value's own
// folder when it is absolute, else the base folder.
std::wstring PickerStartFolder(std::wstring_view root, std::wstring_view folder, std::wstring_view value);
// The relative-path option starts checked for a value that is not absolute
// (an empty value included).
bool PickerStartsRelative(std::wstring_view value);

// The path relative to the folder (which ends in a backslash or names a
// folder); ".." climbs out of it. A path on another drive or share, or one
// that is not absolute, comes back unchanged.
std::wstring RelativeFilePath(std::wstring_view baseFolder, std::wstring_view path);
// The chosen file as the value to store.
std::wstring PickedFilePath(std::wstring_view root, std::wstring_view folder, std::wstring_view chosen,
                            bool relative);

// Whether the open dialog was confirmed with the name box as it was filled:
// the value then comes back as written. A plain path keeps its form only
// while the relative option is left as it started; one with the "|" marker
// or a variable, which a chosen file cannot rebuild, is kept either way.
bool KeptAsWritten(std::wstring_view shown, std::wstring_view typed, bool startRelative, bool relativeNow);
// The same rule for a choice that lands where the value points.
bool KeepsWrittenValue(std::wstring_view written, bool sameChoice, bool startRelative, bool relativeNow);
// Two absolute paths name the same place, whatever their case, "." and ".."
// parts and trailing backslash.
bool SamePath(std::wstring_view a, std::wstring_view b);

}  // namespace editor
