// runbench [COUNT]: the engine's own cost per program. Builds a set of COUNT
// programs (500 by default) that each start the no-op sleeper32.exe, times
// COUNT direct starts of it, then an unattended enginerun of the set (log and
// state file included), and prints (run - direct starts) / COUNT.
// Run: tools/winerun --prefix build/wine64 build/fixtures/runbench.exe
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return (double)c.QuadPart / (double)f.QuadPart;
}

// Starts the program the way the engine does and waits for its end.
bool RunAndWait(const std::wstring& program, const std::wstring& params, const std::wstring& dir,
                DWORD* code) {
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  sei.lpVerb = L"open";
  sei.lpFile = program.c_str();
  sei.lpParameters = params.c_str();
  sei.lpDirectory = dir.c_str();
  sei.nShow = SW_HIDE;
  if (!ShellExecuteExW(&sei) || !sei.hProcess) return false;
  WaitForSingleObject(sei.hProcess, INFINITE);
  if (code) GetExitCodeProcess(sei.hProcess, code);
  CloseHandle(sei.hProcess);
  return true;
}

bool Copy(const std::wstring& from, const std::wstring& to) {
  return CopyFileW(from.c_str(), to.c_str(), FALSE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int count = argc > 1 ? _wtoi(argv[1]) : 500;
  if (count < 1) count = 500;
  std::wstring self = base::ExtractFilePath(base::ModuleFileName());
  std::wstring dir = base::TempDirectory() + L"zelvar_bench\\";
  base::ForceDirectories(dir);
  if (!Copy(self + L"enginerun.exe", dir + L"enginerun.exe") ||
      !Copy(self + L"sleeper32.exe", dir + L"sleeper32.exe") ||
      !Copy(self + L"..\\x64\\stub\\Halvik.exe", dir + L"Halvik.exe")) {
    fprintf(stderr,
            "runbench: enginerun.exe, sleeper32.exe or ..\\x64\\stub\\Halvik.exe missing beside me\n");
    return 2;
  }
  std::wstring set =
      L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nDetaliseLog=1\r\n[Preinstall]\r\n"
      L"[Postinstall]\r\n[SoftwareGroup]\r\nBench=benchmark\r\n";
  for (int i = 1; i <= count; ++i) {
    wchar_t sec[64];
    swprintf(sec, 64, L"[Installitem_%05d]\r\n", i);
    set += std::wstring(sec) + L"Group=Bench\r\nCaption=No-op program " + base::IntToStr(i) +
           L"\r\nCommand1=sleeper32.exe\r\nDefault=1\r\n";
  }
  base::WriteTextFile(dir + L"ZELVAR.INI", set, base::TTextEncoding::Ansi);
  std::wstring log = dir + L"bench.log";
  base::DeleteFileIfExists(log);

  double t0 = Now();
  for (int i = 0; i < count; ++i)
    if (!RunAndWait(dir + L"sleeper32.exe", L"", dir, nullptr)) {
      fprintf(stderr, "runbench: sleeper32.exe did not start\n");
      return 2;
    }
  double direct = Now() - t0;

  DWORD code = 1;
  t0 = Now();
  if (!RunAndWait(dir + L"enginerun.exe", L"\"/logfile:" + log + L"\"", dir, &code)) {
    fprintf(stderr, "runbench: enginerun.exe did not start\n");
    return 2;
  }
  double run = Now() - t0;
  std::string bytes;
  base::ReadFileBytes(log, bytes);
  printf("programs:               %d\n", count);
  printf("direct starts:          %.3f s (%.2f ms each)\n", direct, direct * 1000 / count);
  printf("enginerun (exit %lu):    %.3f s (%.2f ms per program)\n", code, run, run * 1000 / count);
  printf("engine's own cost:      %.2f ms per program (target under 15 ms)\n", (run - direct) * 1000 / count);
  printf("log:                    %zu bytes\n", bytes.size());
  return code == 0 ? 0 : 1;
}
