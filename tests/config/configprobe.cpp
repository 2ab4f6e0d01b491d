// configprobe filters SET OUT: reads the set as the installer does and writes
// "bits=", "version=" and one "N kept" or "N blocked" line per program.
// configprobe env SET PROGRAM OUT: reads the set's common part, then starts
// PROGRAM OUT (argdump) so the caller sees the environment a started program gets.
// Copies run under other names so that Wine reports another Windows version.
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/InstallProc.h"
#include "engine/ProgramEnv.h"

namespace {

int Filters(const std::wstring& set, const std::wstring& out) {
  CreateInstallLists();
  if (!ReadCommonConfig(set, true) || !LoadSoftwareTree(set, false)) return 3;
  FILE* f = _wfopen(out.c_str(), L"wb");
  if (!f) return 4;
  TWinVersion v = CurrentWinVersion();
  fprintf(f, "bits=%s\n", base::WideToUtf8(base::GetEnv(L"Bits")).c_str());
  fprintf(f, "version=%lu.%lu.%lu sp%lu%s\n", v.Major, v.Minor, v.Build, v.ServicePack, v.Win9x ? " 9x" : "");
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) fprintf(f, "%d %s\n", it->Number, it->Blocked ? "blocked" : "kept");
  fclose(f);
  return 0;
}

int Env(const std::wstring& set, const std::wstring& program, const std::wstring& out) {
  CreateInstallLists();
  if (!ReadCommonConfig(set, true)) return 3;
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  std::wstring cl = L"\"" + program + L"\" \"" + out + L"\"";
  if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 5;
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  InitProgramEnvironment();
  std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"filters" && argc == 4) return Filters(argv[2], argv[3]);
  if (mode == L"env" && argc == 5) return Env(argv[2], argv[3], argv[4]);
  fprintf(stderr, "usage: configprobe filters SET OUT | env SET PROGRAM OUT\n");
  return 2;
}
