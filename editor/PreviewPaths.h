#pragma once
// The files the programs page's preview buttons show, resolved from the
// Setup values as they stand at each preview (the author may have changed
// the root or the screenshot folder since the project was opened).
#include <string>

namespace editor {

// A picture value: absolute as it is; else below the screenshot folder
// (CommonShotFolder made absolute now) when there is one; else below the
// program's folder. Empty for an empty value.
std::wstring PreviewPicturePath(const std::wstring& folder, const std::wstring& value);
// The common screenshot value, found as the installer finds it.
std::wstring PreviewCommonShotPath(const std::wstring& value);
// A text file value below the program's folder; empty for an empty value.
std::wstring PreviewTextPath(const std::wstring& folder, const std::wstring& value);

}  // namespace editor
