#pragma once
// A test's scratch folder and everything in it, gone (nothing when absent).
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "base/Files.h"

namespace testutil {

inline void RemoveTree(std::wstring dir) {
  while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  if (dir.empty() || !base::DirectoryExists(dir)) return;
  dir.push_back(L'\0');  // the list of names ends with an empty one
  SHFILEOPSTRUCTW op{};
  op.wFunc = FO_DELETE;
  op.pFrom = dir.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  SHFileOperationW(&op);
}

}  // namespace testutil
