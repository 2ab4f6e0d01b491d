#pragma once
// Copying a reduced distribution: the files of the selected programs and of
// the Preinstall and Postinstall sections, each to the same place below the
// destination root as below the source root.
#include <windows.h>

#include <string>

#include "engine/InstallProc.h"

// False only when the source root is missing. Nothing outside the source root
// is copied (it is logged as skipped), and nothing is written outside the
// destination root. failed counts the copies that were tried and failed
// (missing files are skipped, not failed).
bool CopySelectedItems(const std::wstring& source, const std::wstring& dest, bool silent, HWND owner,
                       int* failed = nullptr);
bool CopyItemFiles(PInstallItem item, const std::wstring& source, const std::wstring& dest, bool silent,
                   HWND owner);
// The file a command line starts (its prefixes removed), or a registry file,
// looked for below the Folder of its section or program as the runner does.
bool CopyCommandFile(const std::wstring& command, const std::wstring& source, const std::wstring& dest,
                     bool silent, HWND owner, const std::wstring& folder = {});

// The path of `path` relative to the folder `root` (both made full first), or
// false when it does not lie below it (or is the root itself, unless allowed).
bool PathBelow(const std::wstring& root, const std::wstring& path, std::wstring& relative, bool allowRoot);
