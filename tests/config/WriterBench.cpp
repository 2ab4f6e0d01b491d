// Figures for large configuration sets: reading with the load-time filters,
// the preset and the defaults, writing, and the process's peak memory.
// Not a test; run it by hand:
//   tools/winerun --prefix build-NAME/wine64 build-NAME/tests/config/config_bench.exe [folder]
#include <windows.h>
// psapi.h needs the Windows types first.
#include <psapi.h>

#include <cstdio>
#include <random>

#include "base/Files.h"
#include "base/IniFile.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/InstallProc.h"
#include "engine/SelectModel.h"
#include "engine/SoftwareTree.h"

namespace {

constexpr int GroupTotal = 100;
// Generate draws an index with % 5 and spells the same numbers out in VisibleInPresets, so a
// change here has to be made in both places.
const int PresetNumbers[] = {1, 2, 3, 5, 8};

// Seconds on the performance counter, whose zero point is arbitrary: just differences between two
// calls mean anything. The frequency is fixed while the system runs, so it is read once.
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

// Draws 0 to most numbers from 1 to below; the same number may come twice. The early return
// matters for program 1, where below is 0 and the distribution would get the invalid range 1 to 0.
std::vector<int> Picks(std::mt19937& rng, int below, int most) {
  std::vector<int> r;
  if (below < 1) return r;
  int count = std::uniform_int_distribution<int>(0, most)(rng);
  for (int k = 0; k < count; ++k) r.push_back(std::uniform_int_distribution<int>(1, below)(rng));
  return r;
}

// Programs numbered 1..count in GroupTotal groups. Depends and DependsOr name
// programs listed before (as programs name their run-times); Exclude any.
void Generate(int count) {
  ClearInstallGroups(true);
  ResetConfigSettings();
  ConfigVer = L"2.1";
  ConfigIsUnicode = true;
  for (int p : PresetNumbers)
    PresetList.push_back({L"Preset " + std::to_wstring(p) + L"##For the benchmark", p});
  for (int g = 0; g < GroupTotal; ++g)
    AddGroup(L"Group " + std::to_wstring(g + 1), L"Programs of group " + std::to_wstring(g + 1));
  // The fixed seed makes repeated runs of one build time the same set.
  std::mt19937 rng(12345);
  for (int n = 1; n <= count; ++n) {
    // Deals the programs out in turn: 1 goes to group 0, 100 to group 99 and 101 to group 0 again,
    // so 10,000 programs make 100 in each group.
    PInstallGroup g = GetGroup((n - 1) % GroupTotal);
    auto it = NewInstallItem(g);
    it->Number = n;
    it->Caption = L"Program " + std::to_wstring(n);
    it->Description = L"Description of program " + std::to_wstring(n) + L", a line of ordinary length";
    it->Publisher = L"Publisher " + std::to_wstring(n % 37);
    it->Folder = L"progs\\p" + std::to_wstring(n);
    it->Commands.Add(L"setup.exe /S /D=%ProgramFiles%\\P" + std::to_wstring(n));
    it->Commands.Add(L"config.cmd");
    // The bound n - 1 keeps the links pointing backwards, so dependencies cannot form a cycle.
    it->DependsList = Picks(rng, n - 1, 3);
    it->DependsOrList = Picks(rng, n - 1, 3);
    it->ExcludeList = Picks(rng, count, 1);
    it->WinBits = L"ALL";
    it->IconNumber = -1;
    it->SelectDefault = rng() % 3 == 0;
    // Preset 1 is in every list, so preset 1 covers the whole set.
    it->Presets = L"1;" + std::to_wstring(PresetNumbers[rng() % 5]) + L";";
    it->VisibleInPresets = L"1;2;3;5;8;";
    AddItemToGroup(g, std::move(it));
  }
}

void PrintMemory(const char* when) {
  // These are peaks over the life of the process and never fall, so the lines of the second size
  // also carry whatever the first one reached.
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  std::printf("  %-28s peak working set %6.1f MB, peak pagefile %6.1f MB\n", when,
              pmc.PeakWorkingSetSize / 1048576.0, pmc.PeakPagefileUsage / 1048576.0);
}

// Seconds. Both stay 0 when the set could not be generated, which wmain tests before it divides.
struct TFigures {
  double read = 0, write = 0;
};

TFigures Run(int count, const std::wstring& folder) {
  TFigures f;
  std::wstring file = folder + L"bench_" + std::to_wstring(count) + L".ini";
  Generate(count);
  if (!SaveConfig(file, false, false)) {
    std::printf("generating the set failed: %ls\n", SaveConfigError().c_str());
    return f;
  }
  PrintMemory("after generating and writing:");
  ClearInstallGroups(true);
  ResetConfigSettings();

  double t0 = Now();
  bool ok = ReadCommonConfig(file, true);
  PresetsEnabled = true;
  CurrentPreset = DefaultPreset;
  ok = ok && LoadSoftwareTree(file, false);
  double t1 = Now();
  f.read = t1 - t0;
  if (!ok) std::printf("reading failed\n");

  ok = SaveConfig(folder + L"bench_" + std::to_wstring(count) + L"_out.ini", false, false);
  double t2 = Now();
  f.write = t2 - t1;
  if (!ok) std::printf("writing failed: %ls\n", SaveConfigError().c_str());

  // The parts of the read: the INI text alone, and the selection model's
  // preset and defaults run once more over the loaded model.
  double t3 = Now();
  { base::TMemIniFile ini(file); }
  double t4 = Now();
  ApplyPreset();
  ApplyDefaultSelection();
  double t5 = Now();

  int items = 0;
  for (auto& g : GroupList) items += (int)g->ItemList.size();
  std::printf("%d programs in %d groups (%d read, %d selected, preset %d)\n", count, GroupTotal, items,
              SelectedItemCount(), CurrentPreset);
  std::printf("  read with filters, preset and defaults %7.3f s\n", f.read);
  // The two parts are timed again alone; the rest of the read is what is
  // left of its whole, so that the three add up to it.
  const double iniPart = t4 - t3, presetPart = t5 - t4;
  std::printf("    of which: the file into an INI object %7.3f s, preset and defaults %7.3f s,\n", iniPart,
              presetPart);
  std::printf("              the rest (the model, its filters) %7.3f s  (the first two timed again alone)\n",
              f.read - iniPart - presetPart);
  std::printf("  write                                  %7.3f s\n", f.write);
  PrintMemory("after this size:");
  ClearInstallGroups(true);
  return f;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring folder = argc > 1 ? base::IncludeTrailingPathDelimiter(argv[1]) : base::TempDirectory();
  TFigures small = Run(10000, folder);
  TFigures large = Run(20000, folder);
  // The set doubles, so a ratio near 2 means time in step with the size and one near 4 means time
  // growing with its square.
  if (small.read > 0 && small.write > 0)
    std::printf("20,000 against 10,000: read %.2f times, write %.2f times\n", large.read / small.read,
                large.write / small.write);
  return 0;
}
