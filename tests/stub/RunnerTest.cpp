// The runners end to end: real fixture programs started natively and through
// the real 64-bit stub, the real registry views, the real install log.
#include "StubTestUtil.h"
// clang-format off
#include <tlhelp32.h>
// clang-format on
#include "engine/CommandRun.h"
#include "engine/StubInterface.h"
#include "engine/StubInterfaceCommand.h"

using namespace stubtest;

namespace {

// Picks the runner from the flag, so one test body checks both routes against the same
// expectations. The root goes into the global RootInstallDir and also in as an argument, which
// keeps the two equal for the call.
DWORD RunCmd(bool stub, const std::wstring& root, const std::wstring& folder, const std::wstring& cmd,
             uint32_t kw) {
  RootInstallDir = root;
  return stub ? RunItemCommand64(root, folder, cmd, kw) : RunItemCommand(root, folder, cmd, kw);
}

void Import(bool stub, const std::wstring& root, const std::wstring& folder, const std::wstring& file) {
  RootInstallDir = root;
  stub ? ImportRegFile64(root, folder, file) : ImportRegFile(root, folder, file);
}

std::wstring FixturesOf(bool stub) { return stub ? Fixtures64() : Fixtures32(); }
std::wstring Bits(bool stub) { return stub ? L"64" : L"32"; }
// Adds the outer quotes only; a quote inside the text is not escaped, so this suits paths and not
// arbitrary arguments.
std::wstring Q(const std::wstring& s) { return L"\"" + s + L"\""; }

// Compares the bare file name, ignoring case, across all processes in the snapshot. A failed
// snapshot gives -1 rather than 0, so a check that no process is left cannot pass by accident.
int CountProcesses(const std::wstring& exeName) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  // Process32FirstW fails unless the structure's first field already holds its size.
  PROCESSENTRY32W pe = {sizeof(pe)};
  int n = 0;
  for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe))
    if (base::SameText(pe.szExeFile, exeName)) ++n;
  CloseHandle(snap);
  return n;
}

// Copies a fixture under a name of its own, so that counting it by name sees
// only this test's copies.
std::wstring CopyFixture(const std::wstring& from, const std::wstring& to) {
  // FALSE lets the copy replace one left by an earlier run, as the work folder is created when
  // needed but never emptied.
  CopyFileW(from.c_str(), to.c_str(), FALSE);
  return to;
}

double Seconds(uint64_t since) { return (TickCount64() - since) / 1000.0; }

class Runner : public RunTest, public ::testing::WithParamInterface<bool> {};

std::string RunnerName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stub" : "Native"; }

}  // namespace

// Bool() gives false and true, so each TEST_P of Runner runs twice, as Native and as Stub. Those
// tests may stand below this line, because googletest expands them only when it is initialised.
INSTANTIATE_TEST_SUITE_P(Both, Runner, ::testing::Bool(), RunnerName);

TEST_P(Runner, RelativeCommandRunsInItsFolderWithFolderVariableAndExitCode) {
  bool stub = GetParam();
  std::wstring fixtures = FixturesOf(stub);
  std::wstring out = Work + L"dump.txt";
  base::DeleteFileIfExists(out);
  std::wstring exe = L"argdump" + Bits(stub) + L".exe";
  // The root is the parent of the fixtures folder and the command names the program alone, so it
  // can be found only by joining root, folder and name. The exit code tells how many words follow
  // the output path: "one two three" gives 3, and the single "y" in the quoted-program test gives
  // 1.
  DWORD code =
      RunCmd(stub, base::ExtractFileDir(fixtures), L"fixtures", exe + L" " + Q(out) + L" one two three", 0);

  EXPECT_EQ(code, 3u);
  auto dump = ReadArgDump(out);
  EXPECT_EQ(dump[L"bits"], Bits(stub));
  // The working folder is compared without its closing backslash, while the FOLDER variable must
  // end in one. Both comparisons ignore case.
  EXPECT_TRUE(base::SameText(base::ExcludeTrailingPathDelimiter(dump[L"cwd"]), fixtures)) << dump[L"cwd"];
  EXPECT_TRUE(base::SameText(dump[L"env:FOLDER"], fixtures + L"\\")) << dump[L"env:FOLDER"];
  EXPECT_EQ(dump[L"arg1"], L"one");
  EXPECT_TRUE(LogHas(L"Command:"));
  EXPECT_TRUE(LogHas(L"  Work Dir: " + fixtures + L"\\"));
  EXPECT_TRUE(LogHas(L"  Cmd Line: " + fixtures + L"\\" + exe));
  EXPECT_TRUE(LogHas(L"  Cmd Param:  " + Q(out) + L" one two three"));
  EXPECT_TRUE(LogHas(L"Exit Code: 3")) << LogText();
  EXPECT_EQ(ErrorCount, 0);
  EXPECT_EQ(WarningCount, 0);
}

// A program in double quotes, absolute or relative, is found and started bare.
TEST_P(Runner, QuotedProgramIsFoundAndStarted) {
  bool stub = GetParam();
  std::wstring dir = Work + L"a b\\";
  base::ForceDirectories(dir);
  std::wstring exe = L"argdump" + Bits(stub) + L".exe";
  CopyFixture(FixturesOf(stub) + L"\\" + exe, dir + exe);
  std::wstring out = Work + L"quoted.txt";

  // These two calls pass no output path, so the log and the error count are the evidence. The
  // absolute and the relative form must both resolve to the same unquoted path in the log.
  IsTest = true;
  RunCmd(stub, Work, L"", Q(dir + exe) + L" x", 0);
  RunCmd(stub, Work, L"", Q(L"a b\\" + exe) + L" x", 0);
  EXPECT_EQ(ErrorCount, 0) << LogText();
  EXPECT_TRUE(LogHas(L"  Cmd Line: " + dir + exe));
  EXPECT_TRUE(LogHas(L"  Cmd Param:  x"));

  IsTest = false;
  base::DeleteFileIfExists(out);
  EXPECT_EQ(RunCmd(stub, Work, L"", Q(dir + exe) + L" " + Q(out) + L" y", 0), 1u);
  auto dump = ReadArgDump(out);
  EXPECT_EQ(dump[L"arg1"], L"y");
  // The item folder is empty here, yet the program must start in "a b", the folder it lies in, and
  // not in the root that was passed.
  EXPECT_TRUE(base::SameText(base::ExcludeTrailingPathDelimiter(dump[L"cwd"]), Work + L"a b"))
      << dump[L"cwd"];
  EXPECT_EQ(ErrorCount, 0) << LogText();
}

// In test mode a missing program is reported; in a real run its failed start
// is reported and counted just the same.
TEST_P(Runner, MissingProgramIsAnErrorInBothModes) {
  bool stub = GetParam();
  std::wstring fixtures = FixturesOf(stub);
  for (bool test : {true, false}) {
    IsTest = test;
    // Reset on each pass, so that the check for exactly one error holds for each mode by itself
    // and not for the sum of both.
    ErrorCount = 0;
    EXPECT_EQ(RunCmd(stub, base::ExtractFileDir(fixtures), L"fixtures", L"missing.exe /q", 0), 0u);
    EXPECT_EQ(ErrorCount, 1) << test;
  }
  EXPECT_TRUE(LogHasPrefix(L"  Error: ")) << LogText();
  EXPECT_TRUE(LogHas(L"  Cmd Line: " + fixtures + L"\\missing.exe"));
  EXPECT_TRUE(LogHas(L"  Cmd Param:  /q"));
}

TEST_P(Runner, CommandInterpreterRunsInTheItemFolder) {
  bool stub = GetParam();
  base::ForceDirectories(Work + L"sub");
  std::wstring out = Work + L"sub\\hcmd.txt";
  base::DeleteFileIfExists(out);
  // What follows the #HCMD: prefix is handed to the command interpreter behind /C. The redirection
  // names its file without a path, so finding the file in "sub" proves which folder the
  // interpreter ran in.
  RunCmd(stub, Work, L"sub", L"#HCMD:echo hi> hcmd.txt", 0);
  EXPECT_TRUE(base::FileExists(out));
  EXPECT_TRUE(LogHas(L"  Cmd Param:  /C echo hi> hcmd.txt")) << LogText();
  EXPECT_TRUE(LogHas(L"Exit Code: 0"));
  EXPECT_EQ(ErrorCount, 0);
}

// One run of the sleeper. SleeperArgs holds the seconds to sleep and, optionally, the exit code:
// "1 7" sleeps one second and ends with 7. KillWait is the limit in seconds, where 0 means none. A
// killed run must return 0 as its exit code, and MinSeconds and MaxSeconds bound the whole call.
struct TLimitCase {
  bool Stub;
  const wchar_t* SleeperArgs;
  uint32_t KillWait;
  bool Killed;
  DWORD ExitCode;
  double MinSeconds, MaxSeconds;
};

class TimeLimit : public RunTest, public ::testing::WithParamInterface<TLimitCase> {};

// A 30-second program is ended at its limit; without a limit it runs to its
// end, and an exit code of 259 (the "still active" code) ends the wait too.
TEST_P(TimeLimit, EndsTheProgramOnlyAtItsLimit) {
  const TLimitCase& c = GetParam();
  std::wstring fixtures = FixturesOf(c.Stub);
  uint64_t start = TickCount64();
  DWORD code = RunCmd(c.Stub, base::ExtractFileDir(fixtures), L"fixtures",
                      L"sleeper" + Bits(c.Stub) + L".exe " + c.SleeperArgs, c.KillWait);
  double took = Seconds(start);
  EXPECT_GE(took, c.MinSeconds);
  EXPECT_LT(took, c.MaxSeconds);
  EXPECT_EQ(code, c.ExitCode);
  EXPECT_EQ(LogHas(L"  Warning: Wait time is out. Process killed!!!"), c.Killed) << LogText();
  EXPECT_EQ(WarningCount, c.Killed ? 1 : 0);
  // A killed program has no exit code of its own to report, so the log must hold either the kill
  // warning or the exit code line, never both.
  EXPECT_EQ(LogHasPrefix(L"Exit Code:"), !c.Killed);
  if (!c.Killed) {
    EXPECT_TRUE(LogHas(L"Exit Code: " + base::UIntToStr(c.ExitCode)));
  }
  EXPECT_EQ(ErrorCount, 0);
}

// The lower bounds lie a little under the nominal 2 and 1 seconds to allow for timer tolerance.
// The last case has a limit of 5 seconds but must be done within 4: a wait that took 259 for
// "still running" would go on to the limit and fail on time, on the warning and on the exit code.
INSTANTIATE_TEST_SUITE_P(Cases, TimeLimit,
                         ::testing::Values(TLimitCase{false, L"30", 2, true, 0, 1.8, 10},
                                           TLimitCase{true, L"30", 2, true, 0, 1.8, 10},
                                           TLimitCase{false, L"1 7", 0, false, 7, 0.9, 10},
                                           TLimitCase{true, L"1 7", 0, false, 7, 0.9, 10},
                                           TLimitCase{false, L"0 259", 0, false, 259, 0, 10},
                                           TLimitCase{true, L"0 259", 5, false, 259, 0, 4}));

namespace {

// The hooks take no arguments, so a test passes them the due time through SkipAt, in TickCount64
// milliseconds. It has to be set before the hook is installed.
uint64_t SkipAt = 0;
bool ClosingAfterSkip = false;
// Once the time has come, each further call asks for the kill again. The skip test still expects a
// single warning, so repeated requests must not be counted twice.
void SkipLaterHook() {
  if (TickCount64() >= SkipAt) KillRunningProcess();
}
// Asks for the kill first and only then lets ClosingHook report true, so the installer is seen as
// closing when the request has already been made.
void CloseLaterHook() {
  if (TickCount64() >= SkipAt) {
    KillRunningProcess();
    ClosingAfterSkip = true;
  }
}
bool ClosingHook() { return ClosingAfterSkip; }

}  // namespace

TEST_P(Runner, SkipEndsTheProgramAndIsLoggedAsManualKill) {
  bool stub = GetParam();
  std::wstring exe = stub ? L"skipme64.exe" : L"skipme32.exe";
  CopyFixture(FixturesOf(stub) + L"\\sleeper" + Bits(stub) + L".exe", Work + exe);
  // One second gives the program time to be up before the skip. It would sleep for 30, so
  // returning in under 8 shows that it was ended and not waited out.
  SkipAt = TickCount64() + 1000;
  SetProcessMessagesHook(SkipLaterHook);
  uint64_t start = TickCount64();
  RunCmd(stub, Work, L"", exe + L" 30", 0);
  EXPECT_LT(Seconds(start), 8);
  EXPECT_TRUE(SkipRequested);
  EXPECT_TRUE(LogHas(L"  Warning: Process killed manually!!!")) << LogText();
  EXPECT_FALSE(LogHasPrefix(L"Exit Code:"));
  EXPECT_EQ(WarningCount, 1);
  EXPECT_EQ(CountProcesses(exe), 0);
  EXPECT_FALSE(StubKillMutexExists());
}

// Closing the installer during a stub job, at once (the stub is still
// starting) or while its program runs: the stub must still see the kill
// request, so neither it nor its program outlives the installer.
TEST_F(RunTest, CloseDuringStubJobStillEndsTheStubsProgram) {
  CopyFixture(Fixtures64() + L"\\sleeper64.exe", Work + L"closeme64.exe");
  for (uint64_t delay : {0, 1000}) {
    SkipAt = TickCount64() + delay;
    // The flag stays true after a pass, so without this reset the second pass would count as
    // closing from its very start and never cover the case of a program already running.
    ClosingAfterSkip = false;
    SetProcessMessagesHook(CloseLaterHook);
    SetTerminatedHook(ClosingHook);
    uint64_t start = TickCount64();
    RunItemCommand64(Work, L"", L"closeme64.exe 30", 0);
    EXPECT_LT(Seconds(start), 10);
    // The stub is counted under its own fixed name, so a copy running for some other reason would
    // fail this check too.
    EXPECT_EQ(CountProcesses(L"Halvik.exe"), 0) << delay;
    EXPECT_EQ(CountProcesses(L"closeme64.exe"), 0) << delay;
    EXPECT_FALSE(StubKillMutexExists());
  }
}

namespace {

// Indexed by the stub flag: false picks the first key and true the second, so the two variants of
// the test never touch each other's key.
const wchar_t* const RegKeyOf[] = {L"SOFTWARE\\ZelvarStubTestNative", L"SOFTWARE\\ZelvarStubTest64"};

// Names each view explicitly, so the result does not depend on the bitness of the caller. The key
// may well be absent, so the results are not looked at.
void DeleteKeyBothViews(const wchar_t* key) {
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY, 0);
  RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, 0);
}

// An absent key and a key without the value give different texts, so a failed comparison shows
// which of the two happened.
std::wstring ReadValue(const wchar_t* key, REGSAM view) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, &h) != ERROR_SUCCESS) return L"<none>";
  wchar_t buf[64] = {};
  // Offers 126 of the 128 bytes. The last character stays zero, so the text is terminated even if
  // the value was stored without its own terminator.
  DWORD size = sizeof(buf) - sizeof(wchar_t);
  LONG r = RegQueryValueExW(h, L"Via", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(h);
  return r == ERROR_SUCCESS ? buf : L"<no value>";
}

// Writes UTF-16 with a byte-order mark in front, hence two bytes per character. The hex escape for
// the mark ends at the W, which is no hex digit; a text beginning with a letter from A to F would
// be drawn into the escape.
void WriteRegFile(const std::wstring& path, const wchar_t* key) {
  std::wstring text = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" +
                      std::wstring(key) + L"]\r\n\"Via\"=\"reg\"\r\n";
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  WriteFile(h, text.data(), (DWORD)(text.size() * 2), &put, nullptr);
  CloseHandle(h);
}

}  // namespace

// Through the stub the native reg.exe writes the 64-bit view; the 32-bit
// installer's own import lands under WOW6432Node.
TEST_P(Runner, RegistryImportLandsInTheViewOfItsBitness) {
  bool stub = GetParam();
  const wchar_t* key = RegKeyOf[stub];
  // A run that was cut short may have left the key behind, and the check that the other view is
  // empty would then fail.
  DeleteKeyBothViews(key);
  base::ForceDirectories(Work + L"reg");
  WriteRegFile(Work + L"reg\\view.reg", key);
  Import(stub, Work, L"reg", L"view.reg");

  EXPECT_EQ(ReadValue(key, KEY_WOW64_64KEY), stub ? L"reg" : L"<none>");
  EXPECT_EQ(ReadValue(key, KEY_WOW64_32KEY), stub ? L"<none>" : L"reg");
  EXPECT_TRUE(LogHas(L"Reg File: view.reg")) << LogText();
  EXPECT_TRUE(LogHas(L"  Cmd Param:  IMPORT " + Q(Work + L"reg\\view.reg")));
  EXPECT_TRUE(LogHas(L"Exit Code: 0"));

  // An absolute name that a variable produces, behind the "|" marker.
  DeleteKeyBothViews(key);
  // The folder "elsewhere" is never created, so the import works only if the marked name is used
  // by itself. %TEMP% has to lead to the same place as base::TempDirectory(), where the file was
  // written. The log keeps the name unexpanded, marker included, and shows an empty work folder.
  std::wstring marked = L"|%TEMP%\\zelvar_stub_test\\reg\\view.reg";
  Import(stub, Work, L"elsewhere", marked);
  EXPECT_EQ(ReadValue(key, stub ? KEY_WOW64_64KEY : KEY_WOW64_32KEY), L"reg");
  EXPECT_TRUE(LogHas(L"Reg File: " + marked));
  EXPECT_TRUE(LogHas(L"  Work Dir: "));
  EXPECT_EQ(ErrorCount, 0);
  DeleteKeyBothViews(key);
}

TEST_P(Runner, MissingRegistryFileIsAnError) {
  bool stub = GetParam();
  Import(stub, Work, L"", L"missing.reg");
  EXPECT_EQ(ErrorCount, 1);
  EXPECT_TRUE(LogHasPrefix(L"  Error: ")) << LogText();
}

TEST_P(Runner, SpecialCommandsRunInTheInstaller) {
  bool stub = GetParam();
  std::wstring debugLog = base::ExpandFileName(base::GetEnv(L"TEMP") + L"\\$tq_install_debug64$.log");
  base::DeleteFileIfExists(debugLog);
  // Min and Max are seconds around the call. Blanks around the number are ignored, and "abc" falls
  // back to one second. In the test-mode case the log still names 5 seconds, but the call must
  // return in under 3.
  struct {
    const wchar_t* Cmd;
    bool Test;
    double Min, Max;
    const wchar_t* Detail;
  } cases[] = {
      {L"#WAIT: 1 ", false, 0.9, 5, L"  Wait sec.: 1"},
      {L"#WAIT:abc", false, 0.9, 5, L"  Wait sec.: 1"},
      {L"#WAIT:5", true, 0, 3, L"  Wait sec.: 5"},  // test mode does not wait
  };
  for (const auto& c : cases) {
    IsTest = c.Test;
    uint64_t start = TickCount64();
    EXPECT_EQ(RunCmd(stub, Work, L"", c.Cmd, 0), 0u);
    EXPECT_GE(Seconds(start), c.Min) << c.Cmd;
    EXPECT_LT(Seconds(start), c.Max) << c.Cmd;
    EXPECT_TRUE(LogHas(c.Detail)) << c.Cmd;
  }
  EXPECT_TRUE(LogHas(L"Exit Code: 0"));
  EXPECT_FALSE(base::FileExists(debugLog));  // no stub was started
  EXPECT_EQ(ErrorCount, 0);
}

// Without the stub beside the installer the job cannot run: one error, counted once.
TEST_F(RunTest, StubThatCannotStartIsAnError) {
  std::wstring stub = StubFolder() + StubFileName, away = stub + L".away";
  ASSERT_TRUE(MoveFileExW(stub.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING));
  // Puts the stub back however the test ends, a failed ASSERT included; the other stub tests need
  // it in its place.
  struct TRestore {
    std::wstring From, To;
    ~TRestore() { MoveFileExW(From.c_str(), To.c_str(), MOVEFILE_REPLACE_EXISTING); }
  } restore{away, stub};
  std::wstring out = Work + L"nostub.txt";
  base::DeleteFileIfExists(out);
  RunItemCommand64(base::ExtractFileDir(Fixtures64()), L"fixtures", L"argdump64.exe " + Q(out), 0);
  EXPECT_EQ(ErrorCount, 1);
  EXPECT_TRUE(LogHasPrefix(L"  Error: ")) << LogText();
  EXPECT_FALSE(base::FileExists(out));
}

TEST_F(RunTest, KillCommandsEndProgramsByName) {
  std::wstring exe = Work + L"killme32.exe";
  CopyFixture(Fixtures32() + L"\\sleeper32.exe", exe);
  std::vector<HANDLE> started;
  for (int i = 0; i < 3; ++i) {
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into its command line, so it gets a string of its own and not a
    // constant.
    std::wstring cl = Q(exe) + L" 30";
    ASSERT_TRUE(
        CreateProcessW(exe.c_str(), cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    CloseHandle(pi.hThread);
    started.push_back(pi.hProcess);
  }
  // Of three copies, #KILL ends one and leaves 2, then #KILLALL ends the rest. One command goes
  // through each runner, and the copies are counted straight after each call, so a command must
  // not return before its programs are gone.
  RunItemCommand(Work, L"", L"#KILL: killme32.exe", 0);
  EXPECT_EQ(CountProcesses(L"killme32.exe"), 2);
  RunItemCommand64(Work, L"", L"#KILLALL:killme32.exe", 0);
  EXPECT_EQ(CountProcesses(L"killme32.exe"), 0);
  EXPECT_TRUE(LogHas(L"  Kill programm: killme32.exe"));
  EXPECT_TRUE(LogHas(L"  Kill all instance programm: killme32.exe"));
  // If a check above failed, copies may still be sleeping, so they are ended here. For a copy that
  // has already ended the call merely fails.
  for (HANDLE h : started) {
    TerminateProcess(h, 0);
    CloseHandle(h);
  }
}
