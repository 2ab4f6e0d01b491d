// The stub channel: the record as the real stub answers it, the debug log,
// names taken by another process, and texts that do not fit.
#include <cstring>

#include "StubTestUtil.h"
#include "engine/StubInterface.h"

using namespace stubtest;

namespace {

std::wstring Q(const std::wstring& s) { return L"\"" + s + L"\""; }
std::wstring ThisFolder() { return base::ExtractFilePath(base::ModuleFileName()); }

std::wstring DebugLogPath() {
  return base::ExpandFileName(base::GetEnv(L"TEMP") + L"\\$tq_install_debug64$.log");
}

// Starts the stub by hand, as the installer does, and waits for it.
DWORD RunStub(const std::wstring& params, DWORD timeoutMs = 20000) {
  base::THandle h;
  DWORD err = 0;
  if (!StartProgram(StubFolder() + StubFileName, params, StubFolder(), true, nullptr, h, err) || !h)
    return 9999;
  DWORD r = WaitForSingleObject(h.get(), timeoutMs);
  DWORD code = 9998;
  if (r == WAIT_OBJECT_0)
    GetExitCodeProcess(h.get(), &code);
  else
    TerminateProcess(h.get(), 1);
  return code;
}

// Lines of the debug log from the n-th job on (each job starts with "OpenMap").
std::vector<std::wstring> DebugJob(int n) {
  std::vector<std::wstring> job;
  int seen = -1;
  for (const auto& l : SplitLines(ReadUtf16File(DebugLogPath()))) {
    if (l.rfind(L"OpenMap ", 0) == 0) ++seen;
    if (seen == n && !l.empty() && l[0] != L'*') job.push_back(l);
    if (seen > n) break;
  }
  return job;
}

BOOL CALLBACK FindMessageText(HWND w, LPARAM p) {
  wchar_t buf[256] = {};
  GetWindowTextW(w, buf, 255);
  if (wcsstr(buf, L"internal")) *reinterpret_cast<std::wstring*>(p) = buf;
  return TRUE;
}

}  // namespace

TEST_F(RunTest, DebugLogHoldsTheJobAndASecondJobSeesNothingOfTheFirst) {
  base::DeleteFileIfExists(DebugLogPath());
  std::wstring fixtures = Fixtures64();
  std::wstring root = base::ExtractFileDir(fixtures);
  RootInstallDir = root;
  RunItemCommand64(root, L"fixtures", L"sleeper64.exe 30", 1);
  RunItemCommand64(root, L"fixtures", L"sleeper64.exe 0 5", 0);
  ImportRegFile64(root, L"", L"missing.reg");

  EXPECT_EQ(WarningCount, 1);  // only the first job was timed out
  EXPECT_EQ(ErrorCount, 1);    // the missing registry file
  EXPECT_TRUE(LogHas(L"Exit Code: 5")) << LogText();

  auto log = SplitLines(ReadUtf16File(DebugLogPath()));
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], L"Tq 64 bit stub");
  EXPECT_EQ(log[1], L"");
  EXPECT_EQ(log[2].rfind(L"*** Log restarted at: ", 0), 0u) << log[2];
  EXPECT_EQ(log[2].size(), 80u);

  std::wstring folder = fixtures + L"\\";
  std::vector<std::wstring> first = {
      L"OpenMap Yes",
      L"Stub  SignatureV2.1",
      L"RootInstallDir " + root,
      L"Command sleeper64.exe 30",
      L"RegFile ",
      L"IntRunItem64 execute",
      L"ProgramFolder " + folder,
      L"CmdLine " + folder + L"sleeper64.exe",
      L"CmdParam  30",
      L"ExitCode 0",
      L"ErrorCode 0",
      L"CloseMap",
  };
  EXPECT_EQ(DebugJob(0), first);
  std::vector<std::wstring> second = DebugJob(1);
  ASSERT_EQ(second.size(), 12u);
  EXPECT_EQ(second[3], L"Command sleeper64.exe 0 5");
  EXPECT_EQ(second[9], L"ExitCode 5");
  std::wstring rootFolder = root + L"\\";
  std::vector<std::wstring> third = {
      L"OpenMap Yes",
      L"Stub  SignatureV2.1",
      L"RootInstallDir " + root,
      L"Command ",
      L"RegFile missing.reg",
      L"IntRegAdd64 execute",
      L"ProgramFolder " + rootFolder,
      L"CmdLine " + base::ExpandFileName(base::GetEnv(L"SystemRoot") + L"\\System32\\reg.exe"),
      L"CmdParam  IMPORT " + Q(rootFolder + L"missing.reg"),
      L"CloseMap",
  };
  EXPECT_EQ(DebugJob(2), third);
}

// Another process of the session that takes the mapping or its mutex first
// must not get its own job run, nor ours through its object.
TEST_F(RunTest, NamesTakenByAnotherProcessAreRefused) {
  for (const wchar_t* mode : {L"map", L"mutex"}) {
    std::wstring marker = Work + L"owned.txt", out = Work + L"ours.txt";
    base::DeleteFileIfExists(marker);
    base::DeleteFileIfExists(out);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"ZelvarStubTestReady");
    std::wstring exe = ThisFolder() + L"hostile_map.exe";
    std::wstring cl = Q(exe) + L" " + mode + L" ZelvarStubTestReady " + Q(marker);
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(
        CreateProcessW(exe.c_str(), cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0) << mode;
    ErrorCount = 0;

    std::wstring root = base::ExtractFileDir(Fixtures64());
    RunItemCommand64(root, L"fixtures", L"argdump64.exe " + Q(out), 0);
    EXPECT_EQ(ErrorCount, 1) << mode;
    EXPECT_TRUE(LogHasPrefix(L"  Error: ")) << LogText();
    EXPECT_FALSE(base::FileExists(out)) << mode;
    EXPECT_FALSE(base::FileExists(marker)) << mode;

    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
  }
}

TEST_F(RunTest, TextsLongerThanAFieldAreRefused) {
  std::wstring out = Work + L"long.txt";
  base::DeleteFileIfExists(out);
  std::wstring root = base::ExtractFileDir(Fixtures64());
  std::wstring longArgs(300, L'x');
  RunItemCommand64(root, L"fixtures", L"argdump64.exe " + Q(out) + L" " + longArgs, 0);
  RunItemCommand64(root + L"\\" + std::wstring(260, L'y'), L"", L"argdump64.exe " + Q(out), 0);
  ImportRegFile64(root, std::wstring(260, L'z'), L"a.reg");
  EXPECT_EQ(ErrorCount, 3);
  EXPECT_FALSE(base::FileExists(out));
}

// The stub answers a record of another version in ErrorCode and ends by
// itself; one it never took keeps the installer's mark.
TEST(StubRecord, WrongSignatureAndMissingJobAreAnsweredInTheRecord) {
  struct {
    const wchar_t* Signature;
    uint32_t ErrorCode;
  } cases[] = {{L"V1.0", StubWrongSignature}, {L"V2.1", StubJobNotTaken}};
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenMap());
    std::memcpy(StubJob()->Signature, c.Signature, 8);
    StubJob()->ErrorCode = StubJobNotTaken;
    EXPECT_EQ(RunStub(L"/tq_stub"), 0u);
    EXPECT_EQ(StubJob()->ErrorCode, c.ErrorCode) << c.Signature;
    EXPECT_EQ(StubJob()->CmdLine[0], 0);
    CloseMap();
  }
  // Without the installer's mapping the stub just ends.
  EXPECT_EQ(RunStub(L"/tq_stub"), 0u);
}

// Started by hand the stub refuses with a message box and runs nothing.
TEST(StubRecord, StartedByHandItRefusesWithAMessage) {
  base::THandle h;
  DWORD err = 0;
  ASSERT_TRUE(StartProgram(StubFolder() + StubFileName, L"", StubFolder(), false, nullptr, h, err));
  HWND box = nullptr;
  for (int i = 0; i < 1000 && !box; ++i) {
    box = FindWindowW(nullptr, L"Halvik");
    if (!box) Sleep(10);
  }
  ASSERT_NE(box, nullptr);
  // The box's window can be found before its text is in place.
  std::wstring text;
  for (int i = 0; i < 500 && text.empty(); ++i) {
    EnumChildWindows(box, FindMessageText, reinterpret_cast<LPARAM>(&text));
    if (text.empty()) Sleep(10);
  }
  EXPECT_EQ(text, L"This programm is run only internal to ZelvarInstaller\r\nDo not call ii directly!");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(WaitForSingleObject(h.get(), 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(h.get(), &code);
  EXPECT_EQ(code, 0u);
}
