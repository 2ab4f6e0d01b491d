#pragma once
// Where a test finds its own folder and the host's files.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/Str.h"

namespace testutil {

// The test program's folder, with a trailing backslash.
inline std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }

// A host path as Wine sees it: the host's root is drive Z:. A path that
// already names a drive stays as it is.
inline std::wstring WinePath(const std::string& unixPath) {
  std::wstring p = base::Utf8ToWide(unixPath);
  for (wchar_t& c : p)
    if (c == L'/') c = L'\\';
  return !p.empty() && p[0] == L'\\' ? L"Z:" + p : p;
}

}  // namespace testutil
