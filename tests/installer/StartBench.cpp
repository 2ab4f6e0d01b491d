// How long a user waits for the installer's window: a real Zelvar.exe (from
// build/dist) started on a configuration set, timed from the CreateProcess
// call to its first page painted, with the process's peak working set. Sets:
// the demo distribution and generated sets of 1,000 and 10,000 programs with
// icons and screenshots (a few small files shared by many programs), written
// to a temporary folder and removed at the end. Two pages per set:
//   welcome  "/demo:1": the first page of a run; the common part of the set
//            is read, the programs are not;
//   programs "/demo:7": the program page; every program is read with its
//            icons and filtered and the tree filled, all that a user waits
//            for before choosing.
// Last, the finish page "/demo:14" with the log view over the log of a run of
// 6,000 programs (5.7 MB): the time until the window answers with the view
// showing text, and the peak working set.
// "Painted" is seen from outside: the main window is visible, the page's own
// control is shown (the Next button; the program tree with its rows), the
// window's thread answers a sent message, and neither the window nor any of
// its children has a part left to paint. Each case runs once to warm the
// file cache, then RUNS times (5 by default); medians are printed. A case
// whose first run takes over 10 s is reported from that run alone.
// First comes a bare window program (bare_window.exe, beside this one) timed
// the same way: Wine's own part of every figure, which no change of ours
// can take away.
// Not a test; run it by hand under Xvfb:
//   tools/winerun build/tests/installer/start_bench.exe [RUNS] [finish]
#include <windows.h>
// psapi.h and commctrl.h need the Windows types first.
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "InstallerTestUtil.h"
#include "tests/support/Files.h"

using namespace insttest;

namespace {

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)freq.QuadPart;
}

std::wstring DemoSource() {
  std::wstring r = L"Z:" + base::Utf8ToWide(ZELVAR_DEMO_DIR_UNIX) + L"\\";
  std::replace(r.begin(), r.end(), L'/', L'\\');
  return r;
}

// The shipped programs and skin in a distribution folder.
bool CopyPrograms(const std::wstring& dir) {
  base::ForceDirectories(dir);
  if (!CopyFileW((DistDir() + L"Zelvar.exe").c_str(), (dir + L"Zelvar.exe").c_str(), FALSE) ||
      !CopyFileW((DistDir() + L"Halvik.exe").c_str(), (dir + L"Halvik.exe").c_str(), FALSE))
    return false;
  CopyTree(DistDir() + L"skin\\", dir + L"skin\\");
  return true;
}

const wchar_t* const IconNames[] = {L"archiver", L"codecs", L"framework", L"notepad", L"player", L"viewer64"};
const wchar_t* const ShotNames[] = {L"archiver", L"notepad", L"player", L"preinstall", L"viewer64"};
constexpr int PackTotal = 20;  // program folders the icons are spread over

// A set as authors of large distributions write them: groups of about a
// hundred programs, each with an icon, a screenshot, a description, a
// command and a registry file, some depending on the one before, presets.
// setSeconds: the time of the set file alone (its text made and written).
bool GenerateSet(const std::wstring& dir, int count, double& setSeconds) {
  if (!CopyPrograms(dir)) return false;
  std::wstring demo = DemoSource();
  base::ForceDirectories(dir + L"Shots\\");
  for (const wchar_t* s : ShotNames)
    CopyFileW((demo + L"Shots\\" + s + L".png").c_str(), (dir + L"Shots\\" + s + L".png").c_str(), FALSE);
  for (int p = 0; p < PackTotal; ++p) {
    std::wstring pack = dir + L"Programs\\Pack" + base::IntToStr(p) + L"\\";
    base::ForceDirectories(pack);
    for (const wchar_t* i : IconNames)
      CopyFileW((demo + L"Programs\\" + i + L"\\" + i + L".ico").c_str(), (pack + i + L".ico").c_str(),
                FALSE);
  }
  const double s0 = Now();
  const int groups = std::max(10, count / 100);
  std::wstring ini =
      L"[Common_Info]\r\nVer=2.1\r\nAuthor=Benchmark\r\nDescription=Generated set of " +
      base::IntToStr(count) +
      L" programs\r\n[Setup]\r\nRootInstallDir=%SELF%\r\nTempDir=%SELF%\\temp\r\nEnableWelcomeDlg=1\r\n"
      L"EnablePresetsPage=1\r\nCommonShotFolder=Shots\r\nDefaultTimer=0\r\nEnableCloseMsg=0\r\nDefaultPreset="
      L"1\r\n"
      L"[Preinstall]\r\n[Postinstall]\r\n[SoftwarePreSets]\r\n1=Standard##The everyday programs\r\n"
      L"2=Everything##Every program\r\n[SoftwareGroup]\r\n";
  for (int g = 1; g <= groups; ++g)
    ini += L"Group " + base::IntToStr(g) + L"=Programs of group " + base::IntToStr(g) + L"\r\n";
  for (int n = 1; n <= count; ++n) {
    wchar_t section[64];
    swprintf(section, 64, L"[Installitem_%05d]\r\n", n);
    const std::wstring num = base::IntToStr(n);
    const wchar_t* icon = IconNames[n % 6];
    ini += section;
    ini += L"Group=Group " + base::IntToStr((n - 1) % groups + 1) + L"\r\nCaption=Program " + num +
           L" 1.0\r\nDescription=Description of program " + num +
           L", a line of ordinary length.|And a second line.\r\nFolder=Programs\\Pack" +
           base::IntToStr(n % PackTotal) + L"\r\nIconFile=" + icon + L".ico\r\nScreenShotImage=" +
           ShotNames[n % 5] + L".png\r\nCommand1=setup" + num + L".exe /S\r\nPostRegFile=program" + num +
           L".reg\r\n";
    if (n % 10 == 0) {
      wchar_t dep[64];
      swprintf(dep, 64, L"Depends=Installitem_%05d\r\n", n - 1);
      ini += dep;
    }
    ini += n % 3 == 0 ? L"Default=1\r\nPresets=1;2;\r\n" : L"Presets=2;\r\n";
    ini += L"VisibleInPresets=1;2;\r\n";
  }
  const bool written = base::WriteTextFile(dir + L"ZELVAR.INI", ini, base::TTextEncoding::Ansi);
  setSeconds = Now() - s0;
  return written;
}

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

// The visible child window of the class (and text, when given).
const dlgtest::ChildWindow* VisibleChild(const std::vector<dlgtest::ChildWindow>& kids, const wchar_t* cls,
                                         const wchar_t* text = nullptr) {
  for (const auto& c : kids)
    if (_wcsicmp(c.className.c_str(), cls) == 0 && IsWindowVisible(c.wnd) && (!text || c.text == text))
      return &c;
  return nullptr;
}

bool NothingLeftToPaint(HWND wnd) {
  if (GetUpdateRect(wnd, nullptr, FALSE)) return false;
  for (const auto& c : dlgtest::ChildrenOf(wnd))
    if (IsWindowVisible(c.wnd) && GetUpdateRect(c.wnd, nullptr, FALSE)) return false;
  return true;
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

bool WelcomeShown(HWND main) {
  auto kids = dlgtest::ChildrenOf(main);
  // The Next button of the page; the window's own buttons are shown from the start.
  for (const auto& c : kids)
    if (_wcsicmp(c.className.c_str(), L"Button") == 0 && IsWindowVisible(c.wnd) && c.text.find(L"Next") == 0)
      return true;
  return false;
}

bool ProgramsShown(HWND main) {
  auto kids = dlgtest::ChildrenOf(main);
  const dlgtest::ChildWindow* tree = VisibleChild(kids, WC_TREEVIEWW);
  return tree && SendMessageW(tree->wnd, TVM_GETCOUNT, 0, 0) > 0;
}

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

const TPage Pages[] = {{"welcome", 1, WelcomeShown}, {"programs", 7, ProgramsShown}};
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

constexpr double SlowCaseSeconds = 10;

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
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof(pmc);
  if (s.ok && GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof(pmc)))
    s.peakMb = (double)pmc.PeakWorkingSetSize / (1024.0 * 1024.0);
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return s;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::wstring ZelvarCommand(const std::wstring& dir, const TPage& page) {
  return L"\"" + dir + L"Zelvar.exe\" /demo:" + base::IntToStr(page.stage) + L" /w:800 /h:600";
}

// The median of the runs after one warm-up run; false when a run failed.
bool MedianRun(const std::wstring& cmd, const std::wstring& dir, const TPage& page, int runs, double& seconds,
               double& slowest, double& mb, bool& once) {
  std::vector<double> times, peaks;
  TSample first = RunOnce(cmd, dir, page);
  if (!first.ok) return false;
  // A case far beyond every target is not run again: one figure tells.
  once = first.seconds > SlowCaseSeconds;
  if (once) {
    times.push_back(first.seconds);
    peaks.push_back(first.peakMb);
  }
  for (int r = 0; !once && r < runs; ++r) {
    TSample s = RunOnce(cmd, dir, page);
    if (!s.ok) return false;
    times.push_back(s.seconds);
    peaks.push_back(s.peakMb);
  }
  seconds = Median(times);
  mb = Median(peaks);
  slowest = *std::max_element(times.begin(), times.end());
  return true;
}

void PrintFloor(int runs) {
  const std::wstring bare = ProgramDir() + L"bare_window.exe";
  double t = 0, slowest = 0, mb = 0;
  bool once = false;
  if (!base::FileExists(bare) ||
      !MedianRun(L"\"" + bare + L"\"", ProgramDir(), Pages[0], runs, t, slowest, mb, once)) {
    std::printf("%-17s %-9s could not be timed\n", "bare window", "-");
    return;
  }
  std::printf("%-17s %-9s %7.3f s %7.3f s %7.1f MB  the Wine floor\n", "bare window", "-", t, slowest, mb);
  std::fflush(stdout);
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

struct TSet {
  const char* name;
  int programs;          // 0: the demo set
  double targetSeconds;  // 0: none
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = argc > 1 ? _wtoi(argv[1]) : 5;
  if (runs < 1) runs = 5;
  // "finish" as the second argument: only the finish page's case.
  const bool finishOnly = argc > 2 && _wcsicmp(argv[2], L"finish") == 0;
  if (!base::FileExists(DistDir() + L"Zelvar.exe")) {
    std::fprintf(stderr, "start_bench: %ls missing; build the dist target first\n",
                 (DistDir() + L"Zelvar.exe").c_str());
    return 2;
  }
  const std::wstring root = base::TempDirectory() + L"zelvar_startbench\\";
  testutil::RemoveTree(root);
  const TSet sets[] = {{"demo", 0, 0}, {"1,000 programs", 1000, 0.5}, {"10,000 programs", 10000, 2.0}};
  constexpr double TargetMb = 150;
  std::printf(
      "Zelvar.exe from the process start to the first page painted, 800x600,\n"
      "median of %d runs after one warm-up run; peak working set of the process\n\n",
      runs);
  std::printf("%-17s %-9s %9s %9s %10s  %s\n", "set", "page", "median", "slowest", "peak", "target");
  PrintFloor(runs);
  bool allOk = true;
  for (const TSet& set : sets) {
    if (finishOnly) break;
    const std::wstring dir = root + (set.programs ? L"set" + base::IntToStr(set.programs) : L"demo") + L"\\";
    const double g0 = Now();
    double setSeconds = 0;
    const bool made = set.programs ? GenerateSet(dir, set.programs, setSeconds) : MakeDemoSet(dir);
    const double allSeconds = Now() - g0;
    if (!made) {
      std::printf("%-17s could not be written to %ls\n", set.name, dir.c_str());
      allOk = false;
      continue;
    }
    if (set.programs)
      std::printf(
          "(%s made in %.3f s: programs, skin and pictures copied in %.3f s, the set written in %.3f s)\n",
          set.name, allSeconds, allSeconds - setSeconds, setSeconds);
    for (const TPage& page : Pages) {
      double t = 0, slowest = 0, mb = 0;
      bool once = false;
      if (!MedianRun(ZelvarCommand(dir, page), dir, page, runs, t, slowest, mb, once)) {
        std::printf("%-17s %-9s the page was not painted within %lu s\n", set.name, page.name,
                    PageTimeoutMs / 1000);
        allOk = false;
        continue;
      }
      std::string target;
      if (set.targetSeconds > 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "under %.1f s: %s; ", set.targetSeconds,
                      t < set.targetSeconds ? "met" : "MISSED");
        target = buf;
      }
      target += std::string("under 150 MB: ") + (mb < TargetMb ? "met" : "MISSED");
      if (once) target += " (one run)";
      std::printf("%-17s %-9s %7.3f s %7.3f s %7.1f MB  %s\n", set.name, page.name, t, slowest, mb,
                  target.c_str());
      std::fflush(stdout);
    }
  }
  if (!FinishCase(root, runs)) allOk = false;
  testutil::RemoveTree(root);
  return allOk ? 0 : 1;
}
