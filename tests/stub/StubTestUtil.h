#pragma once
// Shared pieces of the runner tests: the fixture programs as Wine sees them,
// a fresh install log per test, and readers for the files the programs write.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/WaitPump.h"
#include "tests/support/Paths.h"

namespace stubtest {

using testutil::WinePath;

inline std::wstring Fixtures32() { return WinePath(ZELVAR_FIXTURES32); }
inline std::wstring Fixtures64() { return WinePath(ZELVAR_FIXTURES64); }

inline std::wstring ReadUtf16File(const std::wstring& path) {
  // Sharing for writing is needed to read the log while its writer still holds it open. A file
  // that cannot be opened reads as empty text.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  DWORD size = GetFileSize(h, nullptr), got = 0;
  std::wstring text(size / 2, L'\0');
  ReadFile(h, text.data(), size, &got, nullptr);
  CloseHandle(h);
  return text;
}

inline std::vector<std::wstring> SplitLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t p; (p = text.find(L"\r\n", start)) != std::wstring::npos; start = p + 2)
    lines.push_back(text.substr(start, p - start));
  // Keeps a last line that has no line break yet; a closing line break adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// argdump's output: key=value lines in UTF-8; env:NAME=VALUE for the environment.
inline std::map<std::wstring, std::wstring> ReadArgDump(const std::wstring& path) {
  std::map<std::wstring, std::wstring> r;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return r;
  std::string bytes(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  ReadFile(h, bytes.data(), (DWORD)bytes.size(), &got, nullptr);
  CloseHandle(h);
  for (const std::wstring& line : base::Split(base::Utf8ToWide(bytes), L'\n')) {
    std::wstring key = line, value;
    size_t eq = line.find(L'=', line.rfind(L"env:", 0) == 0 ? 4 : 0);
    // Splits at the first equals sign, so "arg1=a=b" gives the value "a=b".
    if (eq != std::wstring::npos) {
      key = line.substr(0, eq);
      value = line.substr(eq + 1);
    }
    // Windows ignores case in variable names, so they are stored in capitals and tests must look
    // them up that way.
    if (key.rfind(L"env:", 0) == 0) key = L"env:" + base::UpperCase(key.substr(4));
    r[key] = value;
  }
  return r;
}

// Every test starts with fresh run state, a new install log and a work folder.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the settings below, which a later reset could undo.
    ResetEngineState();
    InstallRunning = true;
    DetailedLog = true;
    Work = base::TempDirectory() + L"zelvar_stub_test\\";
    base::ForceDirectories(Work);
    LogPath = Work + L"install.log";
    base::DeleteFileIfExists(LogPath);
    LogStart(LogPath, L"stub test", true);
  }
  void TearDown() override { ResetEngineState(); }
  std::vector<std::wstring> LogLines() { return SplitLines(ReadUtf16File(LogPath)); }
  // Matches whole lines, leading blanks included; LogHasPrefix is for lines whose end varies.
  bool LogHas(const std::wstring& line) {
    for (const auto& l : LogLines())
      if (l == line) return true;
    return false;
  }
  bool LogHasPrefix(const std::wstring& prefix) {
    for (const auto& l : LogLines())
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::wstring LogText() {
    std::wstring all;
    for (const auto& l : LogLines()) all += l + L"\n";
    return all;
  }

  std::wstring Work;
  std::wstring LogPath;
};

}  // namespace stubtest
