#pragma once
// Temporary files of the system tests.
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstring>
#include <string>

#include "base/Files.h"
#include "base/TextFile.h"
#include "tests/support/Files.h"

// A fresh folder below the temporary folder, removed with its files at the end.
class TTempDir {
 public:
  explicit TTempDir(const std::wstring& name)
      : path_(base::TempDirectory() + L"zelvar-system-" + name + L"\\") {
    Remove();
    base::ForceDirectories(path_);
  }
  ~TTempDir() { Remove(); }
  const std::wstring& Path() const { return path_; }

 private:
  void Remove() { testutil::RemoveTree(path_); }
  std::wstring path_;
};

inline std::string ReadBytes(const std::wstring& path) {
  std::string b;
  base::ReadFileBytes(path, b);
  return b;
}

// The bytes as UTF-16LE text (the log has no byte-order mark).
inline std::wstring Utf16Text(const std::string& bytes) {
  std::wstring r(bytes.size() / 2, L'\0');
  memcpy(r.data(), bytes.data(), r.size() * 2);
  return r;
}
