// The load-time filters on the Windows versions Wine reports: the probe reads
// data/filters.ini under several exe names, each with its own Version in
// HKCU\Software\Wine\AppDefaults, and reports what it kept.
#include <set>
#include <sstream>

#include "ConfigTestUtil.h"
#include "base/Registry.h"

namespace {

struct TVersionCase {
  const wchar_t* wineVersion;
  const char* versionPrefix;  // what the probe reports
  std::set<int> kept;
};

std::wstring Probe() { return cfgtest::WinePath(ZELVAR_CONFIGPROBE_PATH); }
std::wstring FiltersSet() { return cfgtest::WinePath(ZELVAR_TEST_SOURCE_DIR "/data/filters.ini"); }

struct TProbeResult {
  std::string bits, version;
  std::set<int> kept, blocked;
};

TProbeResult ParseProbe(const std::wstring& path) {
  TProbeResult r;
  std::string bytes;
  base::ReadFileBytes(path, bytes);
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("bits=", 0) == 0)
      r.bits = line.substr(5);
    else if (line.rfind("version=", 0) == 0)
      r.version = line.substr(8);
    else if (line.find(" kept") != std::string::npos)
      r.kept.insert(std::stoi(line));
    else if (line.find(" blocked") != std::string::npos)
      r.blocked.insert(std::stoi(line));
  }
  return r;
}

// A copy of the probe under its own name, so Wine applies that name's Version.
TProbeResult RunProbeAs(const cfgtest::TScratch& dir, const std::wstring& wineVersion) {
  std::wstring exe = L"zcfgprobe_" + wineVersion + L".exe";
  std::wstring copy = dir.Path(exe);
  EXPECT_TRUE(CopyFileW(Probe().c_str(), copy.c_str(), FALSE));
  base::TRegistry reg(HKEY_CURRENT_USER);
  EXPECT_TRUE(reg.OpenKey(L"Software\\Wine\\AppDefaults\\" + exe, true));
  reg.WriteString(L"Version", wineVersion);
  std::wstring out = dir.Path(L"out_" + wineVersion + L".txt");
  int code = cfgtest::RunProgram(L"\"" + copy + L"\" filters \"" + dir.Path(L"filters.ini") + L"\" \"" + out +
                                 L"\"");
  reg.CloseKey();
  base::TRegistry(HKEY_CURRENT_USER).DeleteKey(L"Software\\Wine\\AppDefaults\\" + exe);
  EXPECT_EQ(code, 0);
  return ParseProbe(out);
}

}  // namespace

TEST(LoadTimeFilters, KeepWhatSuitsEachWindowsVersion) {
  cfgtest::TScratch dir(L"filters");
  ASSERT_TRUE(CopyFileW(FiltersSet().c_str(), dir.Path(L"filters.ini").c_str(), FALSE));
  dir.Write(L"progs\\present.tag", L"tag");
  const TVersionCase cases[] = {
      {L"winxp", "5.1.2600 sp3", {1, 2, 5, 7, 8, 9, 14, 16, 19, 22}},
      {L"win7", "6.1.7601 sp1", {1, 2, 4, 7, 9, 14, 16, 17, 18, 22}},
      {L"win10", "10.0.", {1, 2, 4, 6, 7, 9, 14, 16, 17, 18, 22}},
      // Windows 98: only the part before ";" counts.
      {L"win98", "4.10.", {1, 2, 4, 5, 6, 7, 8, 10, 14, 16, 17, 18, 19}},
  };
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.wineVersion));
    TProbeResult r = RunProbeAs(dir, c.wineVersion);
    EXPECT_EQ(r.version.rfind(c.versionPrefix, 0), 0u) << r.version;
    EXPECT_EQ(r.bits, "x64");  // a 32-bit program on 64-bit Windows
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(r.kept.size() + r.blocked.size(), 20u);
  }
}
