// How long a user waits for a window, side by side under Wine: a real
// Zelvar.exe (from build/dist) on generated sets of 1,000, 10,000 and 50,000
// programs (groups of a hundred, each program with an icon, a screenshot, a
// description, a command and a registry file; a few small files shared by
// many programs), to two pages:
//   welcome  "/demo:1": the first page of a run; the programs are not read;
//   programs "/demo:7": the program page; every program read with its icons
//            and filtered and the tree filled, all a user waits for.
// Beside it, timed by the same driver in the same rounds: an installer made
// with makensis from the same set (its first page and its components page,
// when start_bench.sh has built them into the set's nsis folder), a bare
// window program (Wine's own floor), the same bare window with a tree of the
// set's rows, and Quenby.exe to its start page.
// Each time runs from the CreateProcess call until the page is visible,
// painted and idle, seen from outside: the window is visible, the page's own
// control is shown (the Next button; the tree with its rows), the window's
// thread answers a sent message, and neither the window nor any of its
// children has a part left to paint. Every case runs once to warm the file
// cache; then the rounds run every case once in turn, so that a change of
// the machine's load falls on all of them alike. Printed: medians, the
// fastest and slowest round, the peak working set, and the ratios of the
// medians with the spread of the ratios of the single rounds.
// Not a test; run it by hand under Xvfb (tests/installer/README.md):
//   tests/installer/start_bench.sh [ROUNDS]
//   tools/winerun build/tests/installer/start_bench.exe [/rounds:N] [/root:DIR] [/write]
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

const wchar_t* const IconNames[] = {L"archiver", L"codecs", L"framework", L"notepad", L"player", L"viewer64"};
const wchar_t* const ShotNames[] = {L"archiver", L"notepad", L"player", L"preinstall", L"viewer64"};
constexpr int PackTotal = 20;  // program folders the icons are spread over

// A set as authors of large distributions write them: groups of about a
// hundred programs, each with an icon, a screenshot, a description, a
// command and a registry file, some depending on the one before, presets.
bool GenerateSet(const std::wstring& dir, int count) {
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
  return base::WriteTextFile(dir + L"ZELVAR.INI", ini, base::TTextEncoding::Ansi);
}

bool VisibleTextWith(HWND main, const wchar_t* cls, const wchar_t* part) {
  for (const auto& c : dlgtest::ChildrenOf(main))
    if (_wcsicmp(c.className.c_str(), cls) == 0 && IsWindowVisible(c.wnd) &&
        c.text.find(part) != std::wstring::npos)
      return true;
  return false;
}

// The Next button of the page; Zelvar's own buttons are shown from the start.
bool NextShown(HWND main) { return VisibleTextWith(main, L"Button", L"Next"); }

bool TreeShown(HWND main) {
  auto kids = dlgtest::ChildrenOf(main);
  const dlgtest::ChildWindow* tree = VisibleChild(kids, WC_TREEVIEWW);
  return tree && SendMessageW(tree->wnd, TVM_GETCOUNT, 0, 0) > 0;
}

// The welcome page of the other installer: its text on the inner page, not
// only the outer dialog's buttons.
bool NsisWelcomeShown(HWND main) { return NextShown(main) && VisibleTextWith(main, L"Static", L"Welcome"); }

bool EditorShown(HWND main) { return VisibleTextWith(main, L"Button", L"\x0414\x0430\x043B\x0435\x0435"); }

struct TSample {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
};

constexpr DWORD PageTimeoutMs = 600000;

TSample RunOnce(std::wstring cmd, const std::wstring& dir, const wchar_t* windowClass, bool (*shown)(HWND)) {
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
    if (!main) {
      dlgtest::WindowSearch find{pi.dwProcessId, 0, windowClass, nullptr};
      EnumWindows(dlgtest::MatchWindow, reinterpret_cast<LPARAM>(&find));
      main = find.found;
    }
    DWORD_PTR answer = 0;
    if (main && shown(main) &&
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, PageTimeoutMs, &answer) &&
        NothingLeftToPaint(main)) {
      s.seconds = Now() - t0;
      s.ok = true;
      break;
    }
    Sleep(1);
  }
  if (s.ok) s.peakMb = PeakWorkingSetMb(pi.hProcess);
  EndProcess(pi);
  return s;
}

struct TCase {
  std::string name;
  std::wstring cmd, dir;
  const wchar_t* windowClass;
  bool (*shown)(HWND);
  bool failed = false;
  bool skipped = false;              // left out by "/only:"
  std::vector<double> times, peaks;  // one per round
};

struct TRatio {
  std::string name;
  size_t of, to;  // indexes of the cases
};

void RunCase(TCase& c, bool keep) {
  if (c.failed || c.skipped) return;
  TSample s = RunOnce(c.cmd, c.dir, c.windowClass, c.shown);
  if (!s.ok) {
    c.failed = true;
    return;
  }
  if (!keep) return;
  c.times.push_back(s.seconds);
  c.peaks.push_back(s.peakMb);
}

void PrintCases(const std::vector<TCase>& cases) {
  std::printf("%-36s %8s %8s %8s %9s\n", "case", "median", "fastest", "slowest", "peak");
  for (const TCase& c : cases) {
    if (c.skipped) continue;
    if (c.failed || c.times.empty()) {
      std::printf("%-36s the page was not shown within %lu s\n", c.name.c_str(), PageTimeoutMs / 1000);
      continue;
    }
    std::printf("%-36s %6.3f s %6.3f s %6.3f s %6.1f MB\n", c.name.c_str(), Median(c.times),
                *std::min_element(c.times.begin(), c.times.end()),
                *std::max_element(c.times.begin(), c.times.end()), Median(c.peaks));
  }
}

// The ratio of the medians, and the spread of the ratios of the single
// rounds: the cases of one round ran next to each other, under one load.
void PrintRatios(const std::vector<TCase>& cases, const std::vector<TRatio>& ratios) {
  std::printf("\n%-52s %7s %17s\n", "ratio", "medians", "rounds (min-max)");
  for (const TRatio& r : ratios) {
    const TCase &a = cases[r.of], &b = cases[r.to];
    if (a.skipped || b.skipped || a.failed || b.failed || a.times.empty() || a.times.size() != b.times.size())
      continue;
    std::vector<double> each;
    for (size_t i = 0; i < a.times.size(); ++i) each.push_back(a.times[i] / b.times[i]);
    std::printf("%-52s %7.2f %8.2f - %-6.2f\n", r.name.c_str(), Median(a.times) / Median(b.times),
                *std::min_element(each.begin(), each.end()), *std::max_element(each.begin(), each.end()));
  }
}

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

std::wstring SetDir(const std::wstring& root, int programs) {
  return root + L"set" + base::IntToStr(programs) + L"\\";
}

const int SetSizes[] = {1000, 10000, 50000};

bool WriteSets(const std::wstring& root) {
  for (int n : SetSizes) {
    const double g0 = Now();
    if (!GenerateSet(SetDir(root, n), n)) {
      std::fprintf(stderr, "start_bench: the set of %d programs could not be written to %ls\n", n,
                   SetDir(root, n).c_str());
      return false;
    }
    std::printf("set of %d programs written in %.1f s\n", n, Now() - g0);
  }
  return true;
}

// The groups and programs of a set as the bare tree fills them.
int RowsOf(int programs) { return programs + std::max(10, programs / 100); }

void AddSetCases(const std::wstring& root, int n, std::vector<TCase>& cases, std::vector<TRatio>& ratios,
                 size_t bare) {
  const std::wstring dir = SetDir(root, n);
  const std::string set = std::to_string(n) + " programs, ";
  const std::wstring zelvar = Quoted(dir + L"Zelvar.exe") + L" /w:800 /h:600 /demo:";
  const size_t first = cases.size();
  cases.push_back({set + "Zelvar welcome", zelvar + L"1", dir, L"ZelvarForm", NextShown});
  cases.push_back({set + "Zelvar programs", zelvar + L"7", dir, L"ZelvarForm", TreeShown});
  cases.push_back({set + "bare window + tree",
                   Quoted(ProgramDir() + L"bare_window.exe") + L" /tree:" + base::IntToStr(RowsOf(n)),
                   ProgramDir(), L"ZelvarForm", TreeShown});
  ratios.push_back({set + "Zelvar programs / bare tree", first + 1, first + 2});
  ratios.push_back({set + "Zelvar welcome / bare window", first, bare});
  const std::wstring nsis = dir + L"nsis\\";
  if (!base::FileExists(nsis + L"setup.exe")) return;
  cases.push_back({set + "NSIS first page", Quoted(nsis + L"setup.exe"), nsis, L"#32770", NsisWelcomeShown});
  cases.push_back({set + "NSIS components page", Quoted(nsis + L"setup.exe") + L" /components", nsis,
                   L"#32770", TreeShown});
  ratios.push_back({set + "Zelvar welcome / NSIS first page", first, first + 3});
  ratios.push_back({set + "Zelvar programs / NSIS components page", first + 1, first + 4});
}

struct TOptions {
  int rounds = 9;
  std::wstring root;
  bool writeOnly = false;
  std::string only;  // the cases whose names hold it; all when empty
};

TOptions ReadOptions(int argc, wchar_t** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a.rfind(L"/rounds:", 0) == 0)
      o.rounds = std::max(1, _wtoi(a.c_str() + 8));
    else if (a.rfind(L"/root:", 0) == 0)
      o.root = base::IncludeTrailingPathDelimiter(a.substr(6));
    else if (a == L"/write")
      o.writeOnly = true;
    else if (a.rfind(L"/only:", 0) == 0)
      o.only = base::WideToUtf8(a.substr(6));
    else if (_wtoi(a.c_str()) > 0)
      o.rounds = _wtoi(a.c_str());
  }
  return o;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  TOptions opt = ReadOptions(argc, argv);
  if (!base::FileExists(DistDir() + L"Zelvar.exe")) {
    std::fprintf(stderr, "start_bench: %ls missing; build the dist target first\n",
                 (DistDir() + L"Zelvar.exe").c_str());
    return 2;
  }
  const bool ownRoot = opt.root.empty();
  const std::wstring root = ownRoot ? base::TempDirectory() + L"zelvar_startbench\\" : opt.root;
  if (ownRoot || opt.writeOnly) {
    testutil::RemoveTree(root);
    if (!WriteSets(root)) return 1;
    if (opt.writeOnly) return 0;
  }
  std::vector<TCase> cases;
  std::vector<TRatio> ratios;
  cases.push_back({"bare window (the Wine floor)", Quoted(ProgramDir() + L"bare_window.exe"), ProgramDir(),
                   L"ZelvarForm", NextShown});
  cases.push_back(
      {"Quenby.exe start page", Quoted(DistDir() + L"Quenby.exe"), DistDir(), L"TQuenbyFm", EditorShown});
  ratios.push_back({"Quenby.exe start page / bare window", 1, 0});
  for (int n : SetSizes) AddSetCases(root, n, cases, ratios, 0);
  if (!opt.only.empty())
    for (TCase& c : cases) c.skipped = c.name.find(opt.only) == std::string::npos;
  std::printf("Every case once to warm the file cache, then %d interleaved rounds\n\n", opt.rounds);
  std::fflush(stdout);
  for (TCase& c : cases) RunCase(c, false);
  for (int r = 0; r < opt.rounds; ++r)
    for (TCase& c : cases) RunCase(c, true);
  PrintCases(cases);
  PrintRatios(cases, ratios);
  if (ownRoot) testutil::RemoveTree(root);
  bool allOk = true;
  for (const TCase& c : cases) allOk = allOk && !c.failed;
  return allOk ? 0 : 1;
}
