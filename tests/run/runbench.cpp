// runbench [COUNT]: the engine's own cost per program. Builds a set of COUNT
// programs (500 by default) that each start the no-op sleeper32.exe, times
// COUNT direct starts of it, then an unattended run of Zelvar.exe on the set
// from an answers file (window, log and state file included), and prints
// (run - direct starts) / COUNT; then the same run with commands the engine
// carries out itself, without any start.
// Run: tools/winerun --prefix build/wine64 build/fixtures/runbench.exe
#include <windows.h>

#include <shellapi.h>

#include <cstdarg>
#include <cstdint>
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

// The files of a folder (the skin has no subfolders).
bool CopyFolder(const std::wstring& from, const std::wstring& to) {
  base::ForceDirectories(to);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((from + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ok = Copy(from + fd.cFileName, to + fd.cFileName) && ok;
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return ok;
}

uint32_t FileCrc(const std::wstring& file) {
  std::string bytes;
  base::ReadFileBytes(file, bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// What the benchmark is doing, on stderr, so that a run of minutes is seen
// to move; the figures go to stdout.
__attribute__((format(printf, 1, 2))) void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("runbench: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  va_end(args);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int count = argc > 1 ? _wtoi(argv[1]) : 500;
  if (count < 1) count = 500;
  std::wstring self = base::ExtractFilePath(base::ModuleFileName());
  std::wstring dir = base::TempDirectory() + L"zelvar_bench\\";
  base::ForceDirectories(dir);
  if (!Copy(self + L"..\\dist\\Zelvar.exe", dir + L"Zelvar.exe") ||
      !CopyFolder(self + L"..\\dist\\skin\\", dir + L"skin\\") ||
      !Copy(self + L"sleeper32.exe", dir + L"sleeper32.exe") ||
      !Copy(self + L"..\\x64\\stub\\Halvik.exe", dir + L"Halvik.exe")) {
    fprintf(stderr,
            "runbench: ..\\dist\\Zelvar.exe and its skin, sleeper32.exe or ..\\x64\\stub\\Halvik.exe "
            "missing beside me\n");
    return 2;
  }
  auto writeSet = [&](const std::wstring& name, const std::wstring& command) {
    std::wstring set =
        L"[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nDetaliseLog=1\r\n[Preinstall]\r\n"
        L"[Postinstall]\r\n[SoftwareGroup]\r\nBench=benchmark\r\n";
    for (int i = 1; i <= count; ++i) {
      wchar_t sec[64];
      swprintf(sec, 64, L"[Installitem_%05d]\r\n", i);
      set += std::wstring(sec) + L"Group=Bench\r\nCaption=No-op program " + base::IntToStr(i) +
             L"\r\nCommand1=" + command + L"\r\nDefault=1\r\n";
    }
    base::WriteTextFile(dir + name, set, base::TTextEncoding::Ansi);
    // Every program selected, from the answers file beside the set.
    std::wstring answers = L"[Common_Info]\r\nVer=2.1\r\nCRC=" + base::UIntToStr(FileCrc(dir + name)) +
                           L"\r\nAutoClose=1\r\n[Selected_Items]\r\n";
    for (int i = 1; i <= count; ++i) {
      wchar_t line[32];
      swprintf(line, 32, L"installitem_%05d\r\n", i);
      answers += line;
    }
    base::WriteTextFile(dir + base::ChangeFileExt(name, L".SET"), answers, base::TTextEncoding::Ansi);
  };
  writeSet(L"ZELVAR.INI", L"sleeper32.exe");
  // The same run with a command the engine carries out itself (a pause of 0
  // seconds): what is left is the engine's own work without any start.
  writeSet(L"NOSTART.INI", L"#WAIT:0");
  std::wstring log = dir + L"bench.log";
  base::DeleteFileIfExists(log);

  // The direct starts are timed before and after the run and averaged, so a
  // machine whose load drifts during the run does not tilt the difference.
  auto directStarts = [&](const char* when) -> double {
    Say("timing %d direct starts of sleeper32.exe (%s the run)...", count, when);
    double t = Now();
    for (int i = 0; i < count; ++i)
      if (!RunAndWait(dir + L"sleeper32.exe", L"", dir, nullptr)) return -1;
    return Now() - t;
  };
  double before = directStarts("before");
  DWORD code = 1;
  Say("unattended run of Zelvar.exe on %d programs that each start sleeper32.exe...", count);
  double t0 = Now();
  bool started = RunAndWait(dir + L"Zelvar.exe", L"/force \"/logfile:" + log + L"\"", dir, &code);
  double run = Now() - t0;
  double after = before < 0 || !started ? -1 : directStarts("after");
  std::wstring log2 = dir + L"nostart.log";
  base::DeleteFileIfExists(log2);
  DWORD code2 = 1;
  if (started)
    Say("unattended run of Zelvar.exe on %d programs whose commands start nothing (#WAIT:0)...", count);
  t0 = Now();
  started = started && RunAndWait(dir + L"Zelvar.exe", L"/force /ini:NOSTART.INI \"/logfile:" + log2 + L"\"",
                                  dir, &code2);
  double alone = Now() - t0;
  if (before < 0 || after < 0 || !started) {
    fprintf(stderr, "runbench: sleeper32.exe or Zelvar.exe did not start\n");
    return 2;
  }
  Say("done");
  double direct = (before + after) / 2;
  std::string bytes;
  base::ReadFileBytes(log, bytes);
  printf("programs:               %d\n", count);
  printf("direct starts:          %.3f s before, %.3f s after (%.2f ms each)\n", before, after,
         direct * 1000 / count);
  printf("Zelvar.exe (exit %lu):   %.3f s (%.2f ms per program)\n", code, run, run * 1000 / count);
  printf("engine's own cost:      %.2f ms per program (target under 15 ms)\n", (run - direct) * 1000 / count);
  printf("without starts (exit %lu): %.3f s (%.2f ms per program)\n", code2, alone, alone * 1000 / count);
  printf("log:                    %zu bytes\n", bytes.size());
  return code == 0 && code2 == 0 ? 0 : 1;
}
