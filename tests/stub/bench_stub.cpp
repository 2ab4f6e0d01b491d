// bench_stub [RUNS]: the runners' own cost per program. Prints the median time
// of starting and waiting for the no-op sleeper directly, through
// RunItemCommand, and through the stub (RunItemCommand64), and the differences;
// then the stub against the least a 64-bit go-between can cost: a minimal
// relay (two bare process starts, 32-bit to 64-bit to 64-bit) starting the
// same no-op, as a ratio.
// Run it with tools/winerun from the build tree (Halvik.exe lies beside it).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommandRun.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/StubInterface.h"
#include "engine/WaitPump.h"
#include "tests/support/Paths.h"

namespace {

using testutil::WinePath;

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart * 1000.0 / f.QuadPart;
}

double Median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

double TimeMs(const std::function<void()>& step) {
  double s = NowMs();
  step();
  return NowMs() - s;
}

// The two steps alternate, so a machine that gets busier or quieter in the
// meantime weighs on both alike; the extra cost is the median of the
// differences of each pair.
struct TPair {
  double A, B, Extra;
};
TPair MedianPair(const std::function<void()>& a, const std::function<void()>& b, int runs) {
  a();  // warm the file cache and the server
  b();
  std::vector<double> ta, tb, d;
  for (int i = 0; i < runs; ++i) {
    double x = TimeMs(a), y = TimeMs(b);
    ta.push_back(x);
    tb.push_back(y);
    d.push_back(y - x);
  }
  return {Median(ta), Median(tb), Median(d)};
}

void Direct(const std::wstring& exe) {
  base::THandle h;
  DWORD err = 0;
  if (StartProgram(exe, L"", base::ExtractFileDir(exe), false, nullptr, h, err) && h) {
    WaitForSingleObject(h.get(), INFINITE);
  }
}

// The stub without a job (no mapping): the bare cost of its process.
void BareStub() {
  base::THandle h;
  DWORD err = 0;
  if (StartProgram(StubFolder() + StubFileName, L"/tq_stub", StubFolder(), true, nullptr, h, err) && h) {
    WaitForSingleObject(h.get(), INFINITE);
  }
}

void DirectCreate(const std::wstring& exe, const std::wstring& arg = L"") {
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi = {};
  std::wstring cl = L"\"" + exe + L"\"";
  if (!arg.empty()) cl += L" \"" + arg + L"\"";
  if (CreateProcessW(exe.c_str(), cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = argc > 1 ? _wtoi(argv[1]) : 30;
  if (runs < 1) runs = 30;
  std::wstring f32 = WinePath(ZELVAR_FIXTURES32), f64 = WinePath(ZELVAR_FIXTURES64);
  std::wstring log = base::TempDirectory() + L"bench_stub.log";
  base::DeleteFileIfExists(log);
  LogStart(log, L"bench", true);
  InstallRunning = true;

  RootInstallDir = base::ExtractFileDir(f32);
  std::wstring root64 = base::ExtractFileDir(f64);
  TPair native = MedianPair([&] { Direct(f32 + L"\\sleeper32.exe"); },
                            [&] { RunItemCommand(RootInstallDir, L"fixtures", L"sleeper32.exe", 0); }, runs);
  TPair stub = MedianPair([&] { Direct(f64 + L"\\sleeper64.exe"); },
                          [&] { RunItemCommand64(root64, L"fixtures", L"sleeper64.exe", 0); }, runs);
  TPair bare = MedianPair([&] { DirectCreate(f64 + L"\\sleeper64.exe"); }, BareStub, runs);
  TPair relay = MedianPair([&] { DirectCreate(f64 + L"\\relay64.exe", f64 + L"\\sleeper64.exe"); },
                           [&] { RunItemCommand64(root64, L"fixtures", L"sleeper64.exe", 0); }, runs);
  LogStop(false);

  wprintf(
      L"runs per figure: %d (medians, ms; \"extra\" is the median of the run-by-run differences,\n"
      L"so it need not be the difference of the two medians beside it)\n",
      runs);
  wprintf(L"native: direct %.2f, RunItemCommand %.2f, extra %.2f\n", native.A, native.B, native.Extra);
  wprintf(L"stub:   direct %.2f, RunItemCommand64 %.2f, extra %.2f\n", stub.A, stub.B, stub.Extra);
  wprintf(L"for scale: CreateProcess of the 64-bit no-op %.2f; the stub's own process without a job %.2f\n",
          bare.A, bare.B);
  wprintf(L"stub against a minimal 64-bit relay: relay %.2f, RunItemCommand64 %.2f, ratio %.2f\n", relay.A,
          relay.B, relay.B / relay.A);
  wprintf(L"errors in the runs: %d\n", ErrorCount);
  return 0;
}
