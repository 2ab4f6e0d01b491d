// How long a user waits for the finish page of a long run: a real Zelvar.exe
// (from build/dist) on the demo distribution, shown the finish page "/demo:14"
// with ShowLog and the log of an unattended run of 6,000 programs (5.7 MB):
// the time from the CreateProcess call until the window answers with its log
// view showing text, the time until the view holds the whole log, the longest
// wait for an answer meanwhile (every message is sent and timed), and the
// process's peak working set. One warm-up run, then RUNS runs (5 by default);
// medians are printed.
// Not a test; run it by hand under Xvfb:
//   tools/winerun build/tests/installer/finish_bench.exe [RUNS]
#include <windows.h>
// psapi.h and commctrl.h need the Windows types first.
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "InstallerTestUtil.h"
#include "tests/support/Files.h"

using namespace benchutil;
using namespace insttest;

namespace {

bool MakeDemoSet(const std::wstring& dir) {
  if (!CopyPrograms(dir)) return false;
  CopyTree(DemoSource(), dir);
  std::wstring ini;
  base::TTextEncoding encoding;
  if (!base::ReadTextFile(dir + L"ZELVAR.INI", ini, encoding)) return false;
  // Nothing is run in a preview; the state file's folder stays inside the set all the same.
  ini = base::ReplaceAll(ini, L"TempDir=%TEMP%", L"TempDir=%SELF%\\temp");
  return base::WriteTextFile(dir + L"ZELVAR.INI", ini, base::TTextEncoding::Ansi);
}

struct TPage {
  const char* name;
  int stage;
  // True when the page's own control is shown.
  bool (*shown)(HWND main);
  // When given: true once the page has all its contents (which may come
  // after it is shown).
  bool (*filled)(HWND main) = nullptr;
};

HWND FinishLogView(HWND main) {
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (c.className.find(L"RichEdit") != std::wstring::npos && IsWindowVisible(c.wnd)) return c.wnd;
  return nullptr;
}

// The finish page's log view holds text: the first lines a user reads; the
// rest of a long log may still be on its way.
bool FinishLogShown(HWND main) {
  HWND view = FinishLogView(main);
  return view && SendMessageW(view, WM_GETTEXTLENGTH, 0, 0) > 0;
}

int FinishLogLines = 0;  // lines of the log the case writes

bool FinishLogFilled(HWND main) {
  HWND view = FinishLogView(main);
  return view && SendMessageW(view, EM_GETLINECOUNT, 0, 0) >= FinishLogLines;
}

const TPage FinishPage = {"finish", 14, FinishLogShown, FinishLogFilled};

constexpr DWORD PageTimeoutMs = 600000;

struct TSample {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
  // Pages with contents that follow: until they are all there, and the
  // longest the window took meanwhile to answer a sent message.
  double filledSeconds = 0;
  double slowestAnswer = 0;
};

// Waits until the page has all its contents, sending the window a message
// every few milliseconds and timing each answer.
void WaitFilled(HWND main, const TPage& page, double t0, TSample& s) {
  const DWORD started = GetTickCount();
  while (GetTickCount() - started < PageTimeoutMs) {
    const double sent = Now();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, PageTimeoutMs, &answer)) break;
    s.slowestAnswer = std::max(s.slowestAnswer, Now() - sent);
    if (page.filled(main)) {
      s.filledSeconds = Now() - t0;
      return;
    }
    Sleep(5);
  }
  s.ok = false;
}

TSample RunOnce(std::wstring cmd, const std::wstring& dir, const TPage& page) {
  TSample s;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  const double t0 = Now();
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
    return s;
  const DWORD started = GetTickCount();
  HWND main = nullptr;
  while (GetTickCount() - started < PageTimeoutMs && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
    if (!main) main = FindZelvarWindow(pi.dwProcessId, false);
    DWORD_PTR answer = 0;
    if (main && page.shown(main) &&
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, PageTimeoutMs, &answer) &&
        NothingLeftToPaint(main)) {
      s.seconds = Now() - t0;
      s.ok = true;
      if (page.filled) WaitFilled(main, page, t0, s);
      break;
    }
    Sleep(1);
  }
  if (s.ok) s.peakMb = PeakWorkingSetMb(pi.hProcess);
  EndProcess(pi);
  return s;
}

std::wstring ZelvarCommand(const std::wstring& dir, const TPage& page) {
  return L"\"" + dir + L"Zelvar.exe\" /demo:" + base::IntToStr(page.stage) + L" /w:800 /h:600";
}

// The log of an unattended run of as many programs, in the log's own format
// (UTF-16LE without a byte-order mark): about 950 bytes per program.
bool WriteRunLog(const std::wstring& file, int programs) {
  std::wstring text = L"\r\n******** Log started at: 1/4/2027 10:00:00 ********\r\n\r\n";
  text += L"Zelvar Installer V1.0.0.0\r\nCommand-line: Zelvar.exe /force\r\n\r\n";
  for (int n = 1; n <= programs; ++n) {
    const std::wstring num = base::IntToStr(n);
    text += L"\r\n10:00:00 Program " + num + L" 1.0\r\n---------------------------------- begin " +
            L"----------------------------------\r\n\r\n  Shot file name: Z:\\dist\\Shots\\player.png\r\n" +
            L"  Command1: \"Z:\\dist\\Programs\\Pack" + num + L"\\setup" + num + L".exe\" /S\r\n" +
            L"  Start time: 10:00:00\r\n  Exit Code: 0\r\n  End time: 10:00:01\r\n" +
            L"  Registry file: Z:\\dist\\Programs\\Pack" + num + L"\\program" + num + L".reg\r\n" +
            L"  Registry file imported.\r\n\r\n----------------------------------- end " +
            L"-----------------------------------\r\n";
  }
  text += L"\r\nTotal Programs installed: " + base::IntToStr(programs) + L"\r\n";
  FinishLogLines = static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  return base::WriteFileBytesAtomic(file, bytes);
}

// The finish page of a long run, with ShowLog: from the start until the
// window answers with its log view showing text; then until the view holds
// the whole log, with the longest wait for an answer meanwhile.
bool FinishCase(const std::wstring& root, int runs) {
  const char* name = "6,000-prog. log";
  const std::wstring dir = root + L"finish\\";
  if (!MakeDemoSet(dir) || !WriteRunLog(dir + L"install.log", 6000)) {
    std::printf("%-17s could not be written to %ls\n", name, dir.c_str());
    return false;
  }
  const std::wstring cmd = ZelvarCommand(dir, FinishPage) + L" \"/logfile:" + dir + L"install.log\"";
  std::vector<double> times, filled, answers, peaks;
  for (int r = 0; r <= runs; ++r) {
    TSample s = RunOnce(cmd, dir, FinishPage);
    if (!s.ok) {
      std::printf("%-17s %-9s the log was not shown within %lu s\n", name, FinishPage.name,
                  PageTimeoutMs / 1000);
      return false;
    }
    if (r == 0) continue;  // the warm-up run
    times.push_back(s.seconds);
    filled.push_back(s.filledSeconds);
    answers.push_back(s.slowestAnswer);
    peaks.push_back(s.peakMb);
  }
  const double t = Median(times), mb = Median(peaks);
  const double slowestAnswer = *std::max_element(answers.begin(), answers.end());
  std::printf("%-17s %-9s %7.3f s %7.3f s %7.1f MB  answers within 1 s: %s\n", name, FinishPage.name, t,
              *std::max_element(times.begin(), times.end()), mb, slowestAnswer < 1.0 ? "met" : "MISSED");
  std::printf("%-17s %-9s log whole after %.1f s (median); slowest answer meanwhile %.3f s\n", "", "",
              Median(filled), slowestAnswer);
  std::fflush(stdout);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = argc > 1 ? _wtoi(argv[1]) : 5;
  if (runs < 1) runs = 5;
  if (!base::FileExists(DistDir() + L"Zelvar.exe")) {
    std::fprintf(stderr, "finish_bench: %ls missing; build the dist target first\n",
                 (DistDir() + L"Zelvar.exe").c_str());
    return 2;
  }
  const std::wstring root = base::TempDirectory() + L"zelvar_finishbench\\";
  testutil::RemoveTree(root);
  std::printf(
      "Zelvar.exe from the process start to the finish page's log view showing text, 800x600,\n"
      "median of %d runs after one warm-up run; peak working set of the process\n\n",
      runs);
  std::printf("%-17s %-9s %9s %9s %10s  %s\n", "case", "page", "median", "slowest", "peak", "target");
  const bool ok = FinishCase(root, runs);
  testutil::RemoveTree(root);
  return ok ? 0 : 1;
}
