// Figures for a large project in the editor's own steps: opening a set of
// 10,000 programs as the start page does, and saving it as the save page
// does (backup, renumbering, write). Not a test; run it by hand:
//   tools/winerun build/tests/editor/quenby_bench.exe
#include <windows.h>

#include <cstdio>

#include "base/Files.h"
#include "editor/ProjectFile.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/InstallProc.h"

using namespace editor;

namespace {

constexpr int ProgramTotal = 10000, GroupTotal = 100;

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)f.QuadPart;
}

// Every program depends on the one before it, as programs name their run-times.
bool Generate(const std::wstring& file) {
  CreateNewProject();
  for (int g = 0; g < GroupTotal; ++g) AddGroup(L"Group " + std::to_wstring(g + 1), L"Programs");
  for (int n = 0; n < ProgramTotal; ++n) {
    PInstallGroup g = GetGroup(n % GroupTotal);
    auto it = NewInstallItem(g);
    it->Number = n;
    it->Caption = L"Program " + std::to_wstring(n);
    it->Description = L"Description of program " + std::to_wstring(n) + L", a line of ordinary length";
    it->Folder = L"progs\\p" + std::to_wstring(n);
    it->Commands.Add(L"setup.exe /S /D=%ProgramFiles%\\P" + std::to_wstring(n));
    if (n > 0) it->DependsList = {n - 1};
    AddItemToGroup(g, std::move(it));
  }
  return SaveConfig(file, false, false);
}

}  // namespace

int wmain() {
  CreateInstallLists();
  SourceOverride = true;
  std::wstring dir = base::TempDirectory() + L"quenby_bench\\";
  base::ForceDirectories(dir);
  SourceOverrideFolder = base::ExcludeTrailingPathDelimiter(dir);
  std::wstring file = dir + L"large.ini";
  if (!Generate(file)) {
    std::printf("generating the set failed: %ls\n", SaveConfigError().c_str());
    return 1;
  }
  double t0 = Now();
  bool opened = LoadProjectFile(file);
  double t1 = Now();
  TProjectSaveResult saved = SaveProjectFile(file, true, false);
  double t2 = Now();
  std::printf("%d programs in %d groups\n", ProgramTotal, GroupTotal);
  std::printf("  open  %7.3f s%s\n", t1 - t0, opened ? "" : " (failed)");
  std::printf("  save  %7.3f s%s\n", t2 - t1, saved.Written ? "" : " (failed)");
  DeleteFileW(file.c_str());
  if (!saved.BackupFile.empty()) DeleteFileW(saved.BackupFile.c_str());
  return opened && saved.Written ? 0 : 1;
}
