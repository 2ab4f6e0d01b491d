#pragma once
// A test's scratch files: written whole, read back, and removed with their
// folder.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/TextFile.h"

namespace testutil {

// A folder and everything in it, gone (nothing when absent). Read-only
// files go too: fixtures make some.
inline void RemoveTree(const std::wstring& dir) {
  std::wstring root = base::IncludeTrailingPathDelimiter(dir);
  if (root.size() <= 1) return;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((root + L"*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = root + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  RemoveDirectoryW(base::ExcludeTrailingPathDelimiter(root).c_str());
}

inline std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  base::ReadFileBytes(path, bytes);
  return bytes;
}

// The file holds bytes and nothing else, or is left as it was.
inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  return base::WriteFileBytesAtomic(path, bytes);
}

}  // namespace testutil
