// bench_stub [RUNS]: the runners' own cost per program. Prints the median time
// of starting and waiting for the no-op sleeper directly, through
// RunItemCommand, and through the stub (RunItemCommand64), and the differences.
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

namespace {

std::wstring WinePath(const char* unixPath) {
  std::wstring p = L"Z:" + base::Utf8ToWide(unixPath);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart * 1000.0 / f.QuadPart;
}

double Median(const std::function<void()>& step, int runs) {
  std::vector<double> t;
  step();  // warm the file cache and the server
  for (int i = 0; i < runs; ++i) {
    double s = NowMs();
    step();
    t.push_back(NowMs() - s);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void Direct(const std::wstring& exe) {
  HANDLE h = nullptr;
  DWORD err = 0;
  if (StartProgram(exe, L"", base::ExtractFileDir(exe), false, nullptr, h, err) && h) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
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

  double direct32 = Median([&] { Direct(f32 + L"\\sleeper32.exe"); }, runs);
  RootInstallDir = base::ExtractFileDir(f32);
  double run32 = Median([&] { RunItemCommand(RootInstallDir, L"fixtures", L"sleeper32.exe", 0); }, runs);
  double direct64 = Median([&] { Direct(f64 + L"\\sleeper64.exe"); }, runs);
  std::wstring root64 = base::ExtractFileDir(f64);
  double run64 = Median([&] { RunItemCommand64(root64, L"fixtures", L"sleeper64.exe", 0); }, runs);
  LogStop(false);

  wprintf(L"runs per figure: %d (median, ms)\n", runs);
  wprintf(L"native: direct %.2f, RunItemCommand %.2f, extra %.2f\n", direct32, run32, run32 - direct32);
  wprintf(L"stub:   direct %.2f, RunItemCommand64 %.2f, extra %.2f\n", direct64, run64, run64 - direct64);
  wprintf(L"errors in the runs: %d\n", ErrorCount);
  return 0;
}
