#pragma once
// Shared pieces of the configuration reader tests: a fresh engine state per
// test, a scratch folder, set files written in a chosen encoding, and the
// build's programs as Wine sees them.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/SelectModel.h"
#include "tests/support/Files.h"
#include "tests/support/Paths.h"

namespace cfgtest {

using testutil::WinePath;

inline std::wstring ThisFolder() { return base::ExtractFileDir(base::ModuleFileName()); }

inline void ResetEngine() {
  ResetEngineState();
  base::SetCommandLineForTest(L"test.exe");
}

// A scratch folder below the temporary folder, emptied for every test.
class TScratch {
 public:
  explicit TScratch(const std::wstring& name) {
    dir_ = base::TempDirectory() + L"zcfg_" + name;
    Remove();
    base::ForceDirectories(dir_);
  }
  ~TScratch() { Remove(); }
  const std::wstring& Dir() const { return dir_; }
  std::wstring Path(const std::wstring& name) const { return dir_ + L"\\" + name; }
  std::wstring Write(const std::wstring& name, const std::wstring& text,
                     base::TTextEncoding e = base::TTextEncoding::Ansi) const {
    std::wstring p = Path(name);
    base::ForceDirectories(base::ExtractFileDir(p));
    base::WriteTextFile(p, text, e);
    return p;
  }

 private:
  void Remove() { testutil::RemoveTree(dir_); }
  std::wstring dir_;
};

// The smallest set the installer accepts, with extra text per section.
inline std::wstring MinimalSet(const std::wstring& setup = L"", const std::wstring& rest = L"") {
  return L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\n" + setup +
         L"[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nG=\r\n" + rest;
}

// Starts a program and waits for it; the exit code, or -1 when it did not start.
inline int RunProgram(const std::wstring& commandLine) {
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  std::wstring cl = commandLine;
  if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return (int)code;
}

// argdump's output file: "env:NAME=VALUE" lines, names upper-cased.
inline std::map<std::wstring, std::wstring> ReadDumpEnv(const std::wstring& path) {
  std::map<std::wstring, std::wstring> env;
  std::string bytes;
  if (!base::ReadFileBytes(path, bytes)) return env;
  for (std::wstring line : base::Split(base::Utf8ToWide(bytes), L'\n')) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (line.compare(0, 4, L"env:") != 0) continue;
    size_t eq = line.find(L'=', 5);  // "=C:" style names begin with "="
    if (eq != std::wstring::npos) env[base::UpperCase(line.substr(4, eq - 4))] = line.substr(eq + 1);
  }
  return env;
}

}  // namespace cfgtest
