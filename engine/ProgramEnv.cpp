#include "engine/ProgramEnv.h"

#include <windows.h>

#include <utility>

#include "base/Files.h"
#include "base/Handle.h"
#include "base/IniFile.h"
#include "base/Registry.h"
#include "base/Str.h"
#include "engine/AnswersFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/StateFile.h"
#include "engine/WaitPump.h"

#ifndef ZELVAR_PROGRAM_AUTHOR
#define ZELVAR_PROGRAM_AUTHOR L"Zelvar project"
#endif
#ifndef ZELVAR_PROGRAM_AGE
#define ZELVAR_PROGRAM_AGE L"2026"
#endif

std::wstring ConfigFileName;
std::wstring SelfFolder;
std::wstring SourceDrive;
std::wstring RootFolder;

namespace {

const wchar_t kProgramName[] = L"Zelvar Installer";
const wchar_t kCpuKey[] = L"\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
const wchar_t kEnvKey[] = L"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t kNtKey[] = L"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// Values of one HKLM key, read in the 64-bit view and opened only for
// reading: an ordinary user can read these keys but not write them.
struct TRegVar {
  const wchar_t* Variable;
  const wchar_t* Value;
};

void PublishRegistryValues(const wchar_t* key, std::initializer_list<TRegVar> vars) {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  // If the key cannot be opened, the variables keep whatever they held before.
  if (!reg.OpenKeyReadOnly(key)) return;
  for (const TRegVar& v : vars) {
    std::wstring text;
    // A missing value publishes an empty text, which replaces anything inherited under that name.
    if (!reg.ReadString(v.Value, text)) text.clear();
    SetEnvVar(v.Variable, text);
  }
}

// InstallDate counts seconds since 1970; the date is the day it falls on.
std::wstring InstallDateText(DWORD seconds) {
  // Whole division drops the time of day: 100000 seconds give day 1, which is 2 January 1970.
  ULONGLONG days = seconds / 86400;
  // FILETIME counts units of 100 ns from 1601, hence the factor and the offset to 1970. The
  // arithmetic is 64-bit because the result does not fit in 32 bits.
  ULONGLONG t = (days * 86400ULL) * 10000000ULL + 116444736000000000ULL;
  FILETIME ft = {(DWORD)t, (DWORD)(t >> 32)};
  SYSTEMTIME st = {};
  if (!FileTimeToSystemTime(&ft, &st)) return L"";
  return LocalDateText(st);
}

void PublishInstallDate() {
  base::TRegistry reg(HKEY_LOCAL_MACHINE, base::TRegView::View64);
  if (!reg.OpenKeyReadOnly(kNtKey)) return;
  DWORD v = 0;
  SetEnvVar(L"InstallDate", reg.ReadInteger(L"InstallDate", v) ? InstallDateText(v) : L"");
}

std::wstring MemSizeText() {
  MEMORYSTATUSEX m = {};
  // GlobalMemoryStatusEx fails unless the size is filled in first.
  m.dwLength = sizeof m;
  if (!GlobalMemoryStatusEx(&m)) return L"";
  // Bytes become whole mebibytes with the remainder dropped, so 8 GiB reads as 8192.
  return base::UIntToStr(m.ullTotalPhys / 1024 / 1024);
}

std::wstring ProgramFolderWithSlash() { return base::ExtractFilePath(base::ModuleFileName()); }

// A file named by a switch, or the default name, below the installer's folder
// unless it is absolute; empty when the file does not exist.
std::wstring LocateFile(std::wstring_view sw, const wchar_t* def) {
  std::wstring name = GetSwitchValue(sw);
  if (name.empty()) name = def;
  // Expansion comes before the path test, because a name that starts with a variable shows whether
  // it is absolute only once expanded.
  name = ExpandEnvStr(name);
  if (!IsAbsolutePath(name) && !IsUNCPath(name)) name = ProgramFolderWithSlash() + name;
  name = StripPathPrefix(name);
  return base::FileExists(name) ? name : std::wstring();
}

bool PathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool DriveQualifies(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE:
      // Windows reports floppy and flash drives as the same type, so either setting admits both.
      return CheckFDD || CheckFlash;
    case DRIVE_CDROM:
      return CheckCd;
    case DRIVE_FIXED:
    case DRIVE_RAMDISK:
      return CheckHDD;
    case DRIVE_REMOTE:
      return CheckNet;
    default:
      return false;
  }
}

std::wstring DriveOfFolder(const std::wstring& folder) {
  // "d:\setup" gives "D:"; a network path has no colon in second place and gives an empty text.
  if (folder.size() >= 2 && folder[1] == L':') return base::UpperCase(folder.substr(0, 1)) + L":";
  return {};
}

// The first drive, from the given letter on, whose root holds the file.
std::wstring SearchDrives(wchar_t first, const std::wstring& file, bool (*accept)(UINT)) {
  // Keeps Windows from showing a message box for a drive without a disk. The mode belongs to the
  // whole process, so it is put back before returning.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD mask = GetLogicalDrives();
  std::wstring found;
  for (wchar_t c = first; c <= L'z' && found.empty(); ++c) {
    // Bit 0 stands for A, so 'd' tests bit 3. The start letter must be lower case for this to
    // work.
    if (!(mask & (1u << (c - L'a')))) continue;
    std::wstring root = std::wstring(1, (wchar_t)(c - L'a' + L'A')) + L":\\";
    UINT type = GetDriveTypeW(root.c_str());
    // Values below 2 mean an unknown type or a missing root.
    if (type < 2 || !accept(type)) continue;
    if (PathExists(root + file)) found = root.substr(0, 2);
  }
  SetErrorMode(oldMode);
  return found;
}

}  // namespace

void SetEnvVar(const std::wstring& name, const std::wstring& value) {
  // An empty value leaves the variable defined but empty; only a null pointer would remove it.
  SetEnvironmentVariableW(name.c_str(), value.c_str());
}

void InitProgramEnvironment() {
  std::wstring self = base::ModuleFileName();
  SetEnvVar(L"PrgVer", GetFileVersionStr(self));
  SetEnvVar(L"ShortPrgVer", GetFileVersionShort(self));
  SetEnvVar(L"ProgramName", kProgramName);
  SetEnvVar(L"ShortProgramName", kProgramName);
  SetEnvVar(L"ProgramAuthor", ZELVAR_PROGRAM_AUTHOR);
  SetEnvVar(L"ProgramAge", ZELVAR_PROGRAM_AGE);
  PublishRegistryValues(kCpuKey, {{L"CpuName", L"ProcessorNameString"}});
  // Read from the machine's own settings, since a 32-bit process on 64-bit Windows sees x86 in its
  // inherited PROCESSOR_ARCHITECTURE.
  PublishRegistryValues(kEnvKey, {{L"CpuArch", L"PROCESSOR_ARCHITECTURE"}});
  PublishRegistryValues(kNtKey, {{L"BuildLab", L"BuildLab"},
                                 {L"Build", L"CurrentBuildNumber"},
                                 {L"sp", L"CSDVersion"},
                                 {L"ProductName", L"ProductName"},
                                 {L"PID", L"ProductId"},
                                 {L"RegOrg", L"RegisteredOrganization"},
                                 {L"RegUser", L"RegisteredOwner"}});
  PublishInstallDate();
  SetEnvVar(L"MemSize", MemSizeText());
  // The install tasks read this global to choose native 64-bit execution, so this function has to
  // run before them.
  Is64BitOS = IsWin64();
  SetEnvVar(L"Bits", Is64BitOS ? L"x64" : L"x86");
}

std::wstring InitSelfVar() {
  SelfFolder = SourceOverride ? base::ExcludeTrailingPathDelimiter(SourceOverrideFolder)
                              : base::ExtractFileDir(base::ModuleFileName());
  SetEnvVar(L"SELF", SelfFolder);
  return SelfFolder;
}

std::wstring FindSourceDrive() {
  SourceDrive.clear();
  if (SourceOverride) {
    SourceDrive = DriveOfFolder(SourceOverrideFolder);
  } else {
    // With no file name the search would test the bare root and accept the first readable drive.
    // Returning here also leaves CDROM and SOURCE as they were.
    if (SourceTagFile.empty()) return SourceDrive;
    // Starting at C keeps the search away from A and B unless floppies are to be checked.
    SourceDrive = SearchDrives(CheckFDD ? L'a' : L'c', SourceTagFile, DriveQualifies);
  }
  SetEnvVar(L"CDROM", SourceDrive);
  SetEnvVar(L"SOURCE", SourceDrive);
  return SourceDrive;
}

std::wstring InitRootVar() {
  // RootInstallDir is expanded with the variables as they stand now, so any that it refers to must
  // be published before this call.
  RootFolder = SourceOverride ? SourceOverrideFolder : StripPathPrefix(ExpandEnvStr(RootInstallDir));
  SetEnvVar(L"ROOT", RootFolder);
  return RootFolder;
}

std::wstring GetConfigFileName() { return LocateFile(L"/ini:", L"ZELVAR.INI"); }

std::wstring GetSkinFileName() { return LocateFile(L"/altskin:", L"skin\\skin.ini"); }

std::wstring GetSkinDir() {
  std::wstring f = GetSkinFileName();
  return f.empty() ? std::wstring() : base::ExtractFilePath(f);
}

std::wstring GetLogFileName() {
  std::wstring name = GetSwitchValue(L"/logfile:");
  if (!name.empty()) {
    // Naming a log file on the command line also turns the detailed log on, so calling this
    // function can change a global.
    DetailedLog = true;
    return ExpandEnvStr(name);
  }
  std::wstring config = GetConfigFileName();
  if (config.empty()) return {};
  // The log starts before the set is loaded, so read the two keys directly.
  const auto shared = base::ReadIniFileShared(config);
  const base::TMemIniFile& ini = *shared;
  // Logging is on when the key is absent. An empty result tells LogStart to keep no log.
  if (!ReadConfigBool(ini, L"Setup", L"LogInstall", true)) return {};
  return ExpandEnvStr(ini.ReadString(L"Setup", L"LogFile", L"%SystemDrive%\\InstallLog.txt"));
}

namespace {

std::wstring LongPathName(const std::wstring& path) {
  // With no buffer the call returns the size including the final null, on success the length
  // without it: 5 and then 4 for "C:\a". A second result that does not fit gives an empty text.
  DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring r(n, L'\0');
  n = GetLongPathNameW(path.c_str(), r.data(), n);
  r.resize(n < r.size() ? n : 0);
  return r;
}

// The full path in upper case; a short (8.3) name of an existing file or
// folder reads as its long name, so two spellings of one file compare equal.
std::wstring ComparablePath(const std::wstring& path) {
  std::wstring full = base::ExpandFileName(path), name = LongPathName(full);
  // A file that does not exist yet, such as a new log, has no long name to look up. Its folder is
  // resolved instead and the file name is added unchanged.
  if (name.empty()) {
    std::wstring dir = LongPathName(base::ExtractFileDir(full));
    if (!dir.empty()) name = base::IncludeTrailingPathDelimiter(dir) + base::ExtractFileName(full);
  }
  return base::UpperCase(name.empty() ? full : name);
}

}  // namespace

std::wstring RunFileNamedBy(const std::wstring& path) {
  if (path.empty()) return {};
  const std::pair<const wchar_t*, std::wstring> files[] = {
      {L"configuration set", ConfigFileName.empty() ? GetConfigFileName() : ConfigFileName},
      {L"skin file", GetSkinFileName()},
      {L"answers file", FindAnswersFile()},
      {L"resume state file", GetStateFileName()},
  };
  std::wstring wanted = ComparablePath(path);
  // The first match in table order supplies the description; files with an empty name are passed
  // over, so they cannot match.
  for (auto& [what, file] : files)
    if (!file.empty() && ComparablePath(file) == wanted) return what;
  return {};
}

namespace {

// An existing file that is not empty and does not begin with the log's title
// line is some other file: a new log never replaces it.
bool IsForeignToLog(const std::wstring& path, const std::wstring& title) {
  // The title without its version: a log of an earlier version is still a log.
  // (The version may hold blanks of its own: the title is cut before it.)
  const size_t version = title.find(L" V");
  const std::wstring lead = version == std::wstring::npos ? title : title.substr(0, version + 1);
  base::THandle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return base::FileExists(path);  // a file that cannot be read is not taken either
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h.get(), &size)) return true;
  if (size.QuadPart == 0) return false;
  std::wstring start(lead.size() + 1, L'\0');
  DWORD got = 0;
  if (!ReadFile(h.get(), start.data(), (DWORD)(start.size() * sizeof(wchar_t)), &got, nullptr)) return true;
  start.resize(got / sizeof(wchar_t));
  if (!start.empty() && start[0] == 0xFEFF) start.erase(0, 1);
  return lead.empty() || start.compare(0, lead.size(), lead) != 0;
}

}  // namespace

std::wstring StartInstallLog(const std::wstring& title, bool newLog) {
  const std::wstring path = GetLogFileName(), what = RunFileNamedBy(path);
  std::wstring refused;
  if (!what.empty())
    refused = L"is the " + what + L" of this run";
  else if (!path.empty() && IsForeignToLog(path, title))
    refused = L"is not a log of this installer";
  LogStart(refused.empty() ? path : std::wstring(), title, newLog);
  if (refused.empty()) return {};
  return L"The log file " + path + L" " + refused +
         L" and is not overwritten; the run goes on without a log.";
}

bool NeedsAdminRestart() {
  // After a restart with this switch the answer is no even if rights are still lacking, so the
  // program does not ask for restart after restart.
  if (IsAdmin() || HasSwitch(L"/restartasadmin")) return false;
  if (HasSwitch(L"/asadmin")) return true;
  std::wstring config = GetConfigFileName();
  if (config.empty()) return false;
  return ReadConfigBool(*base::ReadIniFileShared(config), L"Setup", L"AdminRightsRequired", false);
}

bool TempDirWritable() {
  std::wstring dir = IncludeTrailingSlash(ExpandEnvStr(TempDir));
  if (dir.empty()) return false;
  if (!base::DirectoryExists(dir) && !base::ForceDirectories(dir)) return false;
  std::wstring probe = dir + L"$tq_install$.test";
  // Closed at once: only whether it can be made counts.
  base::THandle(
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The temporary handle is already closed here. It was opened without sharing, so the probe could
  // not be deleted while it was open.
  bool ok = base::FileExists(probe);
  base::DeleteFileIfExists(probe);
  return ok;
}

std::wstring FindAnswersFile() {
  // The name follows the configuration set: "office.ini" looks for "office.SET".
  std::wstring name = ConfigFileName.empty()
                          ? std::wstring(L"ZELVAR.SET")
                          : base::ChangeFileExt(base::ExtractFileName(ConfigFileName), L".SET");
  if (CheckFDD) {
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD mask = GetLogicalDrives();
    std::wstring found;
    for (wchar_t c = L'a'; c <= L'z' && found.empty(); ++c) {
      if (!(mask & (1u << (c - L'a')))) continue;
      std::wstring root = std::wstring(1, (wchar_t)(c - L'a' + L'A')) + L":\\";
      // The type is tested first, so only removable drives are read. The first valid answers file
      // there takes precedence over the one in the installer's folder.
      if (GetDriveTypeW(root.c_str()) == DRIVE_REMOVABLE && IsValidAnswersFile(root + name))
        found = root + name;
    }
    SetErrorMode(oldMode);
    if (!found.empty()) return found;
  }
  // Returned without checking that the file exists, so the caller must allow for a missing one.
  return ProgramFolderWithSlash() + name;
}

void BeepSignal() {
  for (int i = 0; i < 5; ++i) {
    // No pause before the first beep: five beeps have four pauses between them.
    if (i) InstallDelay(200);
    Beep(500, 200);
  }
}

void ResetProgramEnvState() {
  ConfigFileName.clear();
  SelfFolder.clear();
  SourceDrive.clear();
  RootFolder.clear();
}
