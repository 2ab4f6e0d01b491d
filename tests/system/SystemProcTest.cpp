// System, process and power routines on real processes, the real registry
// and real files of the test prefix.
#include <gtest/gtest.h>

#include <vector>

#include "SystemTestUtil.h"
#include "base/Files.h"
#include "base/Handle.h"
#include "base/Registry.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "tests/support/Paths.h"

namespace {

// Checks process lookup and killing, platform and rights queries, the setup flag, shell copying
// and error texts against the live system instead of fakes. The kill tests start real child
// processes through StartSleeper and judge them by their process handles with Ended and
// CountEnded. SetupValue saves and restores the one registry value its test rewrites, and TTempDir
// holds the copied files. Killing goes by file name, so another running sleeper32.exe could upset
// the counts.
std::wstring WinPath(const char* unixPath) { return testutil::WinePath(unixPath); }

const std::wstring Sleeper = WinPath(ZELVAR_FIXTURES32) + L"\\sleeper32.exe";

// Returns an empty handle when the process cannot be created, and the caller's ASSERT_TRUE turns
// that into a failure.
base::THandle StartSleeper(int seconds) {
  // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
  // line, so it gets the string's own buffer and not a constant.
  std::wstring cmd = L"\"" + Sleeper + L"\" " + base::IntToStr(seconds);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(Sleeper.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return base::THandle();
  // Closing the thread handle does not stop the thread; left open, it would leak.
  CloseHandle(pi.hThread);
  return base::THandle(pi.hProcess);
}

// A zero timeout only polls: a process handle is signalled once the process has ended, so a
// running one gives false at once.
bool Ended(const base::THandle& h) { return WaitForSingleObject(h.get(), 0) == WAIT_OBJECT_0; }

int CountEnded(const std::vector<base::THandle>& procs) {
  int n = 0;
  for (const auto& p : procs) n += Ended(p);
  return n;
}

}  // namespace

TEST(KillByName, KillEndsOneKillAllEndsTheRest) {
  std::vector<base::THandle> procs;
  for (int i = 0; i < 3; ++i) {
    procs.push_back(StartSleeper(60));
    ASSERT_TRUE(procs.back()) << "sleeper did not start: " << base::WideToUtf8(Sleeper);
  }
  // The snapshot sees a new process once it runs.
  for (int i = 0; i < 200 && FindProcessId(L"sleeper32.exe") == -1; ++i) Sleep(10);
  ASSERT_NE(FindProcessId(L"SLEEPER32.EXE"), -1) << "names compare without regard to case";

  // A full path is reduced to its file name.
  EXPECT_TRUE(KillProcess(L"C:\\elsewhere\\sleeper32.exe"));
  EXPECT_EQ(CountEnded(procs), 1) << "exactly one ended, and it has ended on return";

  EXPECT_TRUE(KillAllProcesses(L"sleeper32.exe"));
  EXPECT_EQ(CountEnded(procs), 3);
  EXPECT_EQ(FindProcessId(L"sleeper32.exe"), -1);
  // Starts at 1 so that a failed query cannot pass for exit code 0; a process still running would
  // report STILL_ACTIVE, 259.
  DWORD code = 1;
  GetExitCodeProcess(procs[2].get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST(KillByName, NoSuchProcessAndNeverItself) {
  // The unsigned difference stays right when the tick count wraps. The three lookups together must
  // finish within 3 s, so a missing process may not cost a long wait.
  DWORD t0 = GetTickCount();
  EXPECT_FALSE(KillAllProcesses(L"no-such-program-zelvar.exe"));
  EXPECT_FALSE(KillProcess(L"no-such-program-zelvar.exe"));
  EXPECT_EQ(FindProcessId(L"no-such-program-zelvar.exe"), -1);
  EXPECT_LT(GetTickCount() - t0, 3000u);

  std::wstring self = base::ExtractFileName(base::ModuleFileName());
  // The cast widens the unsigned id to 64 bits, so a large id cannot turn negative and be mistaken
  // for the -1 of "not found".
  EXPECT_EQ(FindProcessId(self), (int64_t)GetCurrentProcessId());
  EXPECT_FALSE(KillProcess(self));
  EXPECT_FALSE(KillAllProcesses(self));
  // Still here.
}

TEST(SystemInfo, PlatformAndRights) {
  EXPECT_TRUE(IsWinNT());
  // A 32-bit program: true in a 64-bit prefix, false in a 32-bit one
  // (win32_test.sh runs this case there).
  const bool win32 = base::GetEnv(L"ZELVAR_EXPECT_WIN32") == L"1";
  EXPECT_EQ(IsWin64(), !win32);
  // Wine counts every process as an administrator.
  EXPECT_TRUE(IsAdmin());
  EXPECT_TRUE(EnableShutdownPrivilege());
}

// Sets HKLM\SYSTEM\Setup SystemSetupInProgress for one test and puts the old
// value back.
class SetupValue {
 public:
  // If the key or the value cannot be read, had_ stays false and the destructor deletes the value
  // instead of writing old_.
  SetupValue() {
    base::TRegistry reg(HKEY_LOCAL_MACHINE);
    if (reg.OpenKeyReadOnly(L"\\SYSTEM\\Setup")) had_ = reg.ReadInteger(Name, old_);
  }
  // Runs after a failed ASSERT too, since that only returns from the test body.
  ~SetupValue() {
    base::TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(L"\\SYSTEM\\Setup", true)) return;
    if (had_)
      reg.WriteInteger(Name, old_);
    else
      reg.DeleteValue(Name);
  }
  bool Set(DWORD v) {
    base::TRegistry reg(HKEY_LOCAL_MACHINE);
    return reg.OpenKey(L"\\SYSTEM\\Setup", true) && reg.WriteInteger(Name, v);
  }
  bool SetText(const std::wstring& v) {
    base::TRegistry reg(HKEY_LOCAL_MACHINE);
    return reg.OpenKey(L"\\SYSTEM\\Setup", true) && reg.WriteString(Name, v);
  }
  bool Remove() {
    base::TRegistry reg(HKEY_LOCAL_MACHINE);
    return reg.OpenKey(L"\\SYSTEM\\Setup", true) && reg.DeleteValue(Name);
  }

 private:
  static constexpr const wchar_t* Name = L"SystemSetupInProgress";
  bool had_ = false;
  DWORD old_ = 0;
};

TEST(SystemInfo, SystemSetupInProgressFromTheRegistry) {
  // Must be constructed before the first Set, or it would record the test's value as the old one.
  SetupValue value;
  ASSERT_TRUE(value.Set(1));
  EXPECT_TRUE(IsSystemSetupInProgress());
  ASSERT_TRUE(value.Set(0));
  EXPECT_FALSE(IsSystemSetupInProgress());
  ASSERT_TRUE(value.SetText(L"1"));
  EXPECT_FALSE(IsSystemSetupInProgress()) << "a text is not an integer";
  ASSERT_TRUE(value.Remove());
  EXPECT_FALSE(IsSystemSetupInProgress());
}

TEST(SystemInfo, TaskbarOfTheSession) {
  // Wine's desktop gives every session its untitled "Shell_TrayWnd" window.
  EXPECT_TRUE(IsTaskbarPresent());
}

TEST(ShellCopy, FileOpList) {
  // Each name ends in a null and one more null ends the list: 3 names of 2 characters plus 1 give
  // 7. Both ";" and "|" separate names.
  std::vector<wchar_t> want = {L'a', 0, L'b', 0, L'c', 0, 0};
  EXPECT_EQ(MakeFileOpList(L"a;b|c"), want);
  EXPECT_TRUE(MakeFileOpList(L"").empty());
  EXPECT_FALSE(ShellCopyFiles(L"", L"C:\\x", nullptr, true));
}

TEST(ShellCopy, CopiesAListOfFilesSilently) {
  TTempDir dir(L"copy");
  ASSERT_TRUE(base::WriteFileBytesAtomic(dir.Path() + L"one.txt", "1"));
  ASSERT_TRUE(base::WriteFileBytesAtomic(dir.Path() + L"two.txt", "22"));
  SetEnvironmentVariableW(L"ZELVAR_COPY_DIR", dir.Path().c_str());
  // The folder's path ends in a backslash, so the variable and the file name join directly.
  // Neither "out" nor "new" exists yet.
  EXPECT_TRUE(ShellCopyFiles(L"%ZELVAR_COPY_DIR%one.txt;%ZELVAR_COPY_DIR%two.txt", dir.Path() + L"out\\new",
                             nullptr, true));
  EXPECT_EQ(ReadBytes(dir.Path() + L"out\\new\\one.txt"), "1");
  EXPECT_EQ(ReadBytes(dir.Path() + L"out\\new\\two.txt"), "22");
}

TEST(ErrorText, SystemMessageOfACode) {
  std::wstring text = SystemErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 512u);
  // Set directly before LastErrorText, because other system calls in between could change the
  // thread's last error.
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(LastErrorText(), text);
  EXPECT_NE(SystemErrorText(ERROR_ACCESS_DENIED), text);
}
