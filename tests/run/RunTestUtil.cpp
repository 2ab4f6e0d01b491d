#include "RunTestUtil.h"

#include <algorithm>

#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/SelectModel.h"
#include "tests/support/Files.h"
#include "tests/support/Paths.h"

std::string FileBytes(const std::wstring& path) {
  std::string b;
  base::ReadFileBytes(path, b);
  return b;
}

// A failed ASSERT leaves only this function. The test is marked as failed, but its next lines
// still run.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
  ASSERT_TRUE(base::WriteFileBytesAtomic(path, bytes)) << Narrow(path);
}

std::string Utf16Bom(const std::wstring& text) {
  return base::EncodeText(text, base::TTextEncoding::Utf16LE);
}

std::wstring Utf16Text(const std::string& bytes) {
  // Skips a byte order mark if there is one: FF FE 41 00 gives start 2 and (4 - 2) / 2 = 1
  // character, "A". An odd last byte is dropped.
  size_t start =
      bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE ? 2 : 0;
  std::wstring r((bytes.size() - start) / 2, L'\0');
  memcpy(r.data(), bytes.data() + start, r.size() * 2);
  return r;
}

std::wstring WinPath(const char* unixPath) { return testutil::WinePath(unixPath); }

std::string Narrow(const std::wstring& text) { return base::WideToUtf8(text); }

namespace {
// dir must end with a backslash, because names are appended directly. Only files are listed, so an
// empty folder leaves no trace.
void Walk(const std::wstring& dir, const std::string& rel, std::vector<std::string>& out) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring n = fd.cFileName;
    if (n == L"." || n == L"..") continue;
    std::string r = rel + Narrow(n);
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      Walk(dir + n + L"\\", r + "/", out);
    else
      out.push_back(r);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

using testutil::RemoveTree;
}  // namespace

std::vector<std::string> ListFiles(const std::wstring& dir) {
  std::vector<std::string> r;
  Walk(base::IncludeTrailingPathDelimiter(dir), "", r);
  // The order of a directory search depends on the file system; sorting makes lists comparable.
  std::sort(r.begin(), r.end());
  return r;
}

void RunFixture::SetUp() {
  static bool environment = (InitProgramEnvironment(), true);  // Bits and the other built-in variables
  (void)environment;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  Dir = base::TempDirectory() + L"zelvar_run_" + base::Utf8ToWide(info->test_suite_name()) + L"_" +
        base::Utf8ToWide(info->name()) + L"\\";
  // Cleared at the start and not in TearDown, so a failed test's files remain for inspection.
  RemoveTree(Dir);
  base::ForceDirectories(Dir + L"temp");
  SetEnvironmentVariableW(L"ZTEST_ROOT", Dir.c_str());
  SetEnvironmentVariableW(L"ZTEST_TEMP", (Dir + L"temp").c_str());
  base::SetCommandLineForTest(L"run_tests.exe");
  ResetEngineState();
  Is64BitOS = IsWin64();  // as InitProgramEnvironment found it
  CurrentPreset = 0;
  LogPath = Dir + L"run.log";
  LogStart(LogPath, L"test", true);
}

void RunFixture::TearDown() {
  ResetEngineState();
  base::SetCommandLineForTest(L"run_tests.exe");
}

void RunFixture::LoadSet(const std::wstring& nameOrPath, const std::string& text) {
  // A bare name such as "items.ini" goes into the test folder; anything with a backslash is used
  // as a path.
  std::wstring path = nameOrPath.find(L'\\') == std::wstring::npos ? Dir + nameOrPath : nameOrPath;
  WriteBytes(path, text);
  // The previous groups and settings go first, so a second LoadSet in one test does not build on
  // them.
  ClearInstallGroups(true);
  ResetConfigSettings();
  ConfigFileName = path;
  ASSERT_TRUE(IsValidConfig(path));
  ASSERT_TRUE(ReadCommonConfig(path, true));
  ASSERT_TRUE(LoadSoftwareTree(path, false));
}

std::wstring RunFixture::LogText() const { return Utf16Text(FileBytes(LogPath)); }
