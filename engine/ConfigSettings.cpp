#include "engine/ConfigSettings.h"

#include <windows.h>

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

std::wstring ConfigVer, ConfigAuthor, ConfigDate, CustomAboutCaption, CustomAboutString, CustomAboutLogo,
    ConfigDescription;

std::wstring TempDir, CommonIconLib, CommonShotFolder, CommonScreenShotImage, LogFile;
bool LogInstall, DetaliseLog, EnableUserInput, EnableCloseMsg, EnableWelcomeDlg, EnablePresetsPage,
    EnableScipProgramButton, AdminRightsRequired, CheckFDD, CheckCd, CheckFlash, CheckHDD, CheckNet;
std::wstring SourceTagFile;
int DefaultTimer;
std::wstring ReadMeText, LicenseText, RunOnceKey, RunValyeName;
bool UseRunKey, ShowLog, AutoClose, BeepOnStart, SupressReboot;
uint8_t DefaultPreset;

std::wstring PreInstallFolder, PreInstallScreenShot, PreInstallPreRegFile, PreInstallPostRegFile;
bool PreInstallMinToTray, PreInstallRunAs64;
std::wstring PostInstallFolder, PostInstallScreenShot, PostInstallPreRegFile, PostInstallPostRegFile;
bool PostInstallMinToTray, PostInstallRunAs64, RebootFlag, PowerOffFlag;

std::wstring CommonShotDir, CommonIconLibPath;
bool ConfigIsUnicode;
bool SourceOverride;
std::wstring SourceOverrideFolder;

namespace {

const wchar_t kDefaultLogFile[] = L"%SystemDrive%\\InstallLog.txt";

struct TStartValues {
  TStartValues() { ResetConfigSettings(); }
} StartValues;

bool IsMultiByteEncoding(base::TTextEncoding e) {
  if (e != base::TTextEncoding::Ansi) return true;
  CPINFO info = {};
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1;
}

// Command1..Command99 in ascending number, gaps skipped, values trimmed.
void ReadCommands(const TMemIniFile& ini, std::wstring_view section, base::TStringList& out) {
  for (int n = 1; n <= 99; ++n) {
    std::wstring key = L"Command" + base::IntToStr(n);
    if (ini.ValueExists(section, key)) out.Add(base::Trim(ini.ReadString(section, key, L"")));
  }
}

void ReadCommonInfo(const TMemIniFile& ini) {
  const wchar_t* s = L"Common_Info";
  ConfigVer = ini.ReadString(s, L"Ver", L"");
  ConfigAuthor = ini.ReadString(s, L"Author", L"NoName");
  ConfigDate = ini.ReadString(s, L"Date", L"XX.XX.XX");
  CustomAboutCaption = ini.ReadString(s, L"CustomAboutCaption", L"");
  CustomAboutString = ini.ReadString(s, L"CustomAboutString", L"");
  CustomAboutLogo = ini.ReadString(s, L"CustomAboutLogo", L"");
  ConfigDescription = ini.ReadString(s, L"Description", L"No Description");
}

void ReadSetup(const TMemIniFile& ini) {
  const wchar_t* s = L"Setup";
  auto str = [&](const wchar_t* key, const wchar_t* def) { return ini.ReadString(s, key, def); };
  auto flag = [&](const wchar_t* key, bool def) { return ReadConfigBool(ini, s, key, def); };
  RootInstallDir = str(L"RootInstallDir", L"");
  TempDir = str(L"TempDir", L"%TEMP%");
  CommonIconLib = str(L"CommonIconLib", L"");
  CommonShotFolder = str(L"CommonShotFolder", L"");
  CommonScreenShotImage = str(L"CommonScreenShotImage", L"");
  LogFile = str(L"LogFile", kDefaultLogFile);
  LogInstall = flag(L"LogInstall", true);
  DetaliseLog = flag(L"DetaliseLog", true);
  if (!DetailedLog) DetailedLog = DetaliseLog;  // "/logfile:" may have turned it on already
  EnableUserInput = flag(L"EnableUserInput", true);
  EnableCloseMsg = flag(L"EnableCloseMsg", true);
  EnableWelcomeDlg = flag(L"EnableWelcomeDlg", true);
  EnablePresetsPage = flag(L"EnablePresetsPage", true);
  EnableScipProgramButton = flag(L"EnableScipProgramButton", true);
  AdminRightsRequired = flag(L"AdminRightsRequired", false);
  CheckFDD = flag(L"CheckFDD", false);
  CheckCd = flag(L"CheckCd", true);
  CheckFlash = flag(L"CheckFlash", true);
  CheckHDD = flag(L"CheckHDD", false);
  CheckNet = flag(L"CheckNet", false);
  SourceTagFile = str(L"SourceTagFile", L"");
  DefaultTimer = ReadConfigInteger(ini, s, L"DefaultTimer", 0);
  ReadMeText = str(L"ReadMeText", L"");
  LicenseText = str(L"LicenseText", L"");
  RunOnceKey = str(L"RunOnceKey", L"999");
  RunValyeName = str(L"RunValyeName", L"TEMP_ZELVARINSTALLER");
  UseRunKey = flag(L"UseRunKey", false);
  ShowLog = flag(L"ShowLog", false);
  AutoClose = flag(L"AutoClose", true);
  BeepOnStart = flag(L"BeepOnStart", false);
  SupressReboot = flag(L"SupressReboot", false);
  DefaultPreset = (uint8_t)ReadConfigInteger(ini, s, L"DefaultPreset", 1);
}

struct TRunSettings {
  std::wstring *Folder, *ScreenShot, *PreRegFile, *PostRegFile;
  bool *MinToTray, *RunAs64;
  base::TStringList* Commands;
};

void ReadRunSection(const TMemIniFile& ini, std::wstring_view s, const TRunSettings& r) {
  *r.Folder = ini.ReadString(s, L"Folder", L"");
  *r.ScreenShot = ini.ReadString(s, L"ScreenShotImage", L"");
  *r.MinToTray = ReadConfigBool(ini, s, L"MinToTray", false);
  *r.RunAs64 = ReadConfigBool(ini, s, L"RunAsNative64bitApp", false);
  *r.PreRegFile = ini.ReadString(s, L"PreRegFile", L"");
  ReadCommands(ini, s, *r.Commands);
  *r.PostRegFile = ini.ReadString(s, L"PostRegFile", L"");
}

void ReadPresets(const TMemIniFile& ini) {
  for (int n = 1; n <= 99; ++n) {
    std::wstring key = base::IntToStr(n);
    if (ini.ValueExists(L"SoftwarePreSets", key))
      PresetList.push_back({base::Trim(ini.ReadString(L"SoftwarePreSets", key, L"")), n});
  }
}

void ReadUserButtons(const TMemIniFile& ini) {
  for (int i = 1; i <= 3; ++i) {
    std::wstring s = L"UserButton_" + base::IntToStr(i);
    TUserFuncItem& u = UserFuncItems[i];
    u.Caption = ini.ReadString(s, L"Caption", L"");
    u.Hint = ini.ReadString(s, L"Hint", L"");
    u.Folder = ini.ReadString(s, L"Folder", L"");
    u.Command = ini.ReadString(s, L"Command", L"");
    u.Text = ini.ReadString(s, L"Text", L"");
    u.Visible = ReadConfigBool(ini, s, L"Visible", false);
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

// A configured folder made absolute: as it is when absolute, else below
// RootInstallDir with exactly one backslash between them.
std::wstring ResolveCommonPath(const std::wstring& value) {
  if (value.empty()) return {};
  std::wstring v = ExpandEnvStr(value);
  if (IsAbsolutePath(value)) return StripPathPrefix(v);
  while (!v.empty() && v.front() == L'\\') v.erase(0, 1);
  return IncludeTrailingSlash(ExpandEnvStr(RootInstallDir)) + v;
}

}  // namespace

void ResetConfigSettings() {
  ConfigVer.clear();
  ConfigAuthor.clear();
  ConfigDate.clear();
  CustomAboutCaption.clear();
  CustomAboutString.clear();
  CustomAboutLogo.clear();
  ConfigDescription.clear();
  TempDir = L"%TEMP%";
  CommonIconLib.clear();
  CommonShotFolder.clear();
  CommonScreenShotImage.clear();
  LogFile = kDefaultLogFile;
  AutoClose = EnableUserInput = EnableCloseMsg = EnableWelcomeDlg = EnablePresetsPage = true;
  CheckFlash = CheckCd = LogInstall = DetaliseLog = BeepOnStart = true;
  ShowLog = EnableScipProgramButton = CheckFDD = CheckHDD = CheckNet = false;
  SupressReboot = AdminRightsRequired = UseRunKey = false;
  SourceTagFile.clear();
  DefaultTimer = 0;
  ReadMeText.clear();
  LicenseText.clear();
  RunOnceKey = L"999";
  RunValyeName = L"TEMP_ZELVARINSTALLER";
  DefaultPreset = 1;
  PreInstallFolder.clear();
  PreInstallScreenShot.clear();
  PreInstallPreRegFile.clear();
  PreInstallPostRegFile.clear();
  PostInstallFolder.clear();
  PostInstallScreenShot.clear();
  PostInstallPreRegFile.clear();
  PostInstallPostRegFile.clear();
  PreInstallMinToTray = PreInstallRunAs64 = PostInstallMinToTray = PostInstallRunAs64 = false;
  RebootFlag = PowerOffFlag = false;
  CommonShotDir.clear();
  CommonIconLibPath.clear();
  ConfigIsUnicode = false;
  SourceOverride = false;
  SourceOverrideFolder.clear();
}

bool TryDecimal(std::wstring_view text, int& value) {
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
    v = v * 10 + (t[i] - L'0');
    if (v > (long long)INT_MAX + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = (int)v;
  return true;
}

int ReadConfigInteger(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, int def) {
  if (!ini.ValueExists(section, key)) return def;
  int v;
  return TryDecimal(ini.ReadString(section, key, L""), v) ? v : def;
}

bool ReadConfigBool(const TMemIniFile& ini, std::wstring_view section, std::wstring_view key, bool def) {
  return ReadConfigInteger(ini, section, key, def ? 1 : 0) != 0;
}

std::unique_ptr<TMemIniFile> OpenConfigForRead(const std::wstring& fileName) {
  auto ini = std::make_unique<TMemIniFile>(fileName);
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
  for (int i = 1; i <= base::ParamCount(); ++i)
    if (base::SameText(base::ParamStr(i), L"nocrc")) return true;
  TMemIniFile ini(fileName);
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
  ReadCommonInfo(*ini);
  ReadSetup(*ini);
  ReadRunSection(*ini, L"Preinstall",
                 {&PreInstallFolder, &PreInstallScreenShot, &PreInstallPreRegFile, &PreInstallPostRegFile,
                  &PreInstallMinToTray, &PreInstallRunAs64, &PreInstallCommands});
  ReadRunSection(*ini, L"Postinstall",
                 {&PostInstallFolder, &PostInstallScreenShot, &PostInstallPreRegFile, &PostInstallPostRegFile,
                  &PostInstallMinToTray, &PostInstallRunAs64, &PostInstallCommands});
  RebootFlag = ReadConfigBool(*ini, L"Postinstall", L"Reboot", false);
  PowerOffFlag = ReadConfigBool(*ini, L"Postinstall", L"PowerOff", false);
  ReadPresets(*ini);
  ReadUserButtons(*ini);
  FindSourceDrive();
  InitSelfVar();
  InitRootVar();
  PublishUserVariables(*ini);
  // Reset at every read, so a second set opened in this process never
  // keeps the folders of the first one.
  CommonShotDir = ResolveCommonPath(CommonShotFolder);
  CommonIconLibPath = ResolveCommonPath(CommonIconLib);
  ini.reset();
  ConfigCrc = FileCrc32(fileName);
  return true;
}
