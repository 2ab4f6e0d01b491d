#include "engine/ConfigSettings.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "base/Files.h"
#include "base/Params.h"
#include "base/Str.h"
#include "engine/ChkSumm.h"
#include "engine/CommonProc.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/ProgramEnv.h"

using base::TMemIniFile;

// Makes a wide literal of a stringized macro argument: #section with Setup gives "Setup", and ZW
// turns that into L"Setup".
#define ZW_(s) L##s
#define ZW(s) ZW_(s)

#define CONFIG_SETTING(section, variable, key, type, def, omit) TConfig##type variable = def;
#include "engine/ConfigSettings.def"

std::wstring CommonShotDir, CommonIconLibPath;
bool ConfigIsUnicode;
bool SourceOverride;
std::wstring SourceOverrideFolder;

namespace {

// The definitions above hold the keys' defaults; the few starting values that
// differ are set once the definitions are made.
struct TStartValues {
  // Dynamic initialization within one source file runs in order of definition, so the settings
  // above are already constructed here. Moved above them, this object would assign to strings that
  // do not exist yet, and their defaults would then overwrite its values.
  TStartValues() {
#define CONFIG_START(variable, value) variable = value;
#include "engine/ConfigSettings.def"
  }
} StartValues;

// An ANSI set counts as multi-byte when the system code page needs more than one byte for some
// characters: 932 has a MaxCharSize of 2, 1252 has 1.
bool IsMultiByteEncoding(base::TTextEncoding e) {
  if (e != base::TTextEncoding::Ansi) return true;
  CPINFO info = {};
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}

// Command1..Command99 in ascending number, gaps skipped, values trimmed.
void ReadCommands(const TMemIniFile& ini, std::wstring_view section, base::TStringList& out) {
  for (int n = 1; n <= 99; ++n) {
    std::wstring key = L"Command" + base::IntToStr(n);
    // The test is for the key, not its text, so an empty command still takes a place in the list.
    // Command1 and Command3 alone become entries 0 and 1.
    if (ini.ValueExists(section, key)) out.Add(base::Trim(ini.ReadString(section, key, L"")));
  }
}

// The Read functions are chosen by pasting the type word of a setting onto "Read", so their names
// and parameter order must match what ConfigSettings.def yields.
void ReadText(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, std::wstring& value,
              const wchar_t* def) {
  value = ini.ReadString(section, key, def);
}

void ReadFlag(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, bool& value,
              int def) {
  value = ReadConfigBool(ini, section, key, def != 0);
}

void ReadNumber(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, int& value,
                int def) {
  value = ReadConfigInteger(ini, section, key, def);
}

// A number that no preset can have (their keys are 1 to 99) names none, so
// the first existing preset is taken; cut to a byte, 258 would name preset 2.
void ReadPreset(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                TConfigPreset& value, int def) {
  value = ReadConfigInteger(ini, section, key, def);
  if (value < 1 || value > 99) value = 0;
}

void ReadSettings(const TMemIniFile& ini) {
#define CONFIG_SETTING(section, variable, key, type, def, omit) \
  Read##type(ini, ZW(#section), ZW(#key), variable, def);
#define CONFIG_CORE_SETTING CONFIG_SETTING
#define CONFIG_COMMANDS(section, list) ReadCommands(ini, ZW(#section), list);
#include "engine/ConfigSettings.def"
  if (!DetailedLog) DetailedLog = DetaliseLog;  // "/logfile:" may have turned it on already
}

void ReadUserButtons(const TMemIniFile& ini) {
  for (int i = 1; i <= 3; ++i) {
    std::wstring s = L"UserButton_" + base::IntToStr(i);
    TUserFuncItem& u = UserFuncItems[i];
#define CONFIG_BUTTON(field, key, type, def, omit) Read##type(ini, s, ZW(#key), u.field, def);
#include "engine/ConfigSettings.def"
  }
}

void ReadPresets(const TMemIniFile& ini) {
  for (int n = 1; n <= 99; ++n) {
    std::wstring key = base::IntToStr(n);
    // The number is stored with the text because gaps are allowed: keys 1 and 5 give two entries
    // numbered 1 and 5.
    if (ini.ValueExists(L"SoftwarePreSets", key))
      PresetList.push_back({base::Trim(ini.ReadString(L"SoftwarePreSets", key, L"")), n});
  }
}

// Each variable is expanded when it is set, so it can refer to the lines
// before it and to the built-in variables.
void PublishUserVariables(const TMemIniFile& ini) {
  ini.ReadSectionValues(L"UserEnvironmentVariable", UserEnvVars);
  for (int i = 0; i < UserEnvVars.Count(); ++i) {
    std::wstring name = UserEnvVars.Name(i);
    if (!name.empty()) SetEnvVar(name, ExpandEnvStr(UserEnvVars.ValueFromIndex(i)));
  }
}

}  // namespace

std::wstring ResolveCommonPath(const std::wstring& value) {
  if (value.empty()) return {};
  std::wstring v = ExpandEnvStr(value);
  // The value is judged as written, before expansion. A relative one loses its leading
  // backslashes: with C:\Inst as root, both Shots and \Shots give C:\Inst\Shots.
  if (IsAbsolutePath(value)) return StripPathPrefix(v);
  while (!v.empty() && v.front() == L'\\') v.erase(0, 1);
  return IncludeTrailingSlash(ExpandEnvStr(RootInstallDir)) + v;
}

// RootInstallDir is reset with the run state, which the stub shares.
void ResetConfigSettings() {
// Only single settings are reset here; the command lists, PresetList, UserFuncItems and
// UserEnvVars keep their contents.
#define CONFIG_SETTING(section, variable, key, type, def, omit) variable = def;
#define CONFIG_START(variable, value) variable = value;
#include "engine/ConfigSettings.def"
  CommonShotDir.clear();
  CommonIconLibPath.clear();
  ConfigIsUnicode = false;
  SourceOverride = false;
  SourceOverrideFolder.clear();
}

bool TryWideDecimal(std::wstring_view text, long long& value) {
  std::wstring_view t = text;  // trimmed as base::Trim trims, without a copy
  while (!t.empty() && t.front() <= L' ') t.remove_prefix(1);
  while (!t.empty() && t.back() <= L' ') t.remove_suffix(1);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) negative = t[i++] == L'-';
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < L'0' || t[i] > L'9') return false;
    v = std::min<long long>(v * 10 + (t[i] - L'0'), 1ll << 40);
  }
  value = negative ? -v : v;
  return true;
}

bool TryDecimal(std::wstring_view text, int& value) {
  long long v = 0;
  if (!TryWideDecimal(text, v) || v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

int ReadConfigInteger(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, int def) {
  if (!ini.ValueExists(section, key)) return def;
  int v;
  return TryDecimal(ini.ReadString(section, key, L""), v) ? v : def;
}

// Any number but 0 is true, so 2 and -1 are too; a word such as "true" is not a number and gives
// the default.
bool ReadConfigBool(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, bool def) {
  return ReadConfigInteger(ini, section, key, def ? 1 : 0) != 0;
}

std::shared_ptr<const TMemIniFile> OpenConfigForRead(const std::wstring& fileName) {
  auto ini = base::ReadIniFileShared(fileName);
  // Set even when the file did not load, which is why ReadCommonConfig saves the old value first.
  ConfigIsUnicode = IsMultiByteEncoding(ini->Encoding());
  return ini;
}

std::unique_ptr<TMemIniFile> OpenConfigForWrite(const std::wstring& fileName) {
  auto ini = std::make_unique<TMemIniFile>();
  ini->SetFileName(fileName);
  ini->SetEncoding(ConfigIsUnicode ? base::TTextEncoding::Utf16LE : base::TTextEncoding::Ansi);
  return ini;
}

bool IsValidConfig(const std::wstring& fileName) {
  if (fileName.empty() || !base::FileExists(fileName)) return false;
  // With nocrc on the command line an existing file is enough; its version and sections are not
  // looked at.
  for (int i = 1; i <= base::ParamCount(); ++i)
    if (base::SameText(base::ParamStr(i), L"nocrc")) return true;
  // Read directly rather than through OpenConfigForRead, so that a mere check leaves
  // ConfigIsUnicode alone.
  const auto shared = base::ReadIniFileShared(fileName);
  const TMemIniFile& ini = *shared;
  if (!ini.Loaded() || ini.ReadString(L"Common_Info", L"Ver", L"") != L"2.1") return false;
  for (const wchar_t* s : {L"Setup", L"PreInstall", L"PostInstall", L"SoftwareGroup"})
    if (!ini.SectionExists(s)) return false;
  return true;
}

bool ReadCommonConfig(const std::wstring& fileName, bool checkVersion) {
  if (fileName.empty() || !base::FileExists(fileName)) return false;
  bool wasUnicode = ConfigIsUnicode;
  auto ini = OpenConfigForRead(fileName);
  if (!ini->Loaded() || (checkVersion && ini->ReadString(L"Common_Info", L"Ver", L"") != L"2.1") ||
      !ini->SectionExists(L"Setup")) {
    ConfigIsUnicode = wasUnicode;  // a refused set changes no setting
    return false;
  }
  ReadSettings(*ini);
  ReadPresets(*ini);
  ReadUserButtons(*ini);
  // The built-in variables must be set before the user's, whose values may refer to them, and the
  // paths below are expanded after both.
  FindSourceDrive();
  InitSelfVar();
  InitRootVar();
  PublishUserVariables(*ini);
  // Reset at every read, so a second set opened in this process never
  // keeps the folders of the first one.
  CommonShotDir = ResolveCommonPath(CommonShotFolder);
  CommonIconLibPath = ResolveCommonPath(CommonIconLib);
  ini.reset();
  // Taken over the file as it lies on disk; SaveConfig sets ConfigCrc in the same way from the
  // bytes it wrote.
  ConfigCrc = FileCrc32(fileName);
  return true;
}
