#pragma once
// Shared pieces of the run tests: a fresh engine state over a temporary
// folder, a real configuration set read by the real reader, and file helpers.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "base/TextFile.h"

struct CommandLineScope {
  explicit CommandLineScope(const wchar_t* line) { base::SetCommandLineForTest(line); }
  explicit CommandLineScope(const std::wstring& line) { base::SetCommandLineForTest(line); }
  ~CommandLineScope() { base::SetCommandLineForTest(L"run_tests.exe"); }
};

std::string FileBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string Utf16Bom(const std::wstring& text);
// UTF-16LE bytes, with or without a byte-order mark, as text.
std::wstring Utf16Text(const std::string& bytes);
std::string Narrow(const std::wstring& text);
// A path of the build machine as Wine sees it (drive Z: is the root).
std::wstring WinPath(const char* unixPath);
inline std::wstring DemoDir() { return WinPath(ZELVAR_DEMO_DIR_UNIX); }
inline std::wstring FixturesDir() { return WinPath(ZELVAR_FIXTURES_DIR_UNIX); }
// Every file below the folder, relative, sorted, "/" between the parts.
std::vector<std::string> ListFiles(const std::wstring& dir);

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the set into the folder (a bare name) or to the path, reads it as
  // the installer does and makes it ConfigFileName.
  void LoadSet(const std::wstring& nameOrPath, const std::string& text);
  std::wstring LogText() const;

  std::wstring Dir;      // a fresh folder for this test, with a trailing backslash
  std::wstring LogPath;  // the log the test's run writes
};
