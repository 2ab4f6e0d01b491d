#pragma once
// The default skin of the source tree, copied where a test needs it.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/Str.h"

// This test program's folder, with a trailing backslash.
inline std::wstring ProgramDir() { return base::ExtractFilePath(base::ModuleFileName()); }

// The source tree's skin folder as Wine sees it (Unix paths map to Z:).
inline std::wstring SourceSkinDir() {
  std::wstring dir = base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/../../skin/");
  for (auto& c : dir)
    if (c == L'/') c = L'\\';
  return L"Z:" + dir;
}

// Copies the skin's files (not its tools) into dir; returns dir + "skin.ini".
inline std::wstring InstallDefaultSkin(const std::wstring& dir) {
  base::ForceDirectories(dir);
  WIN32_FIND_DATAW fd;
  std::wstring src = SourceSkinDir();
  HANDLE h = FindFirstFileW((src + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        CopyFileW((src + fd.cFileName).c_str(), (dir + fd.cFileName).c_str(), FALSE);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  return dir + L"skin.ini";
}
