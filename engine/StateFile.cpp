#include "engine/StateFile.h"

#include <climits>
#include <cwchar>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/AnswersFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/SelectModel.h"

using base::TStringList;

namespace {

std::wstring Flag(bool b) { return b ? L"1" : L"0"; }

// Replaces the first "name=" line of StateText; appends nothing when missing,
// as the file's layout is fixed by InitStateFile.
void SetCounterLine(const wchar_t* name, int value) {
  int i = StateText.IndexOfName(name);
  if (i >= 0) StateText[i] = std::wstring(name) + L"=" + base::IntToStr(value);
}

// A counter read from the file counts only within 0 to half the integer
// range; anything else (a hand edit, a hexadecimal pattern of a negative
// number) counts as 0, so the totals never show a negative or wrapped number.
// No tighter bound: warnings and errors come from every step, and programs
// skipped before a reboot run and count again after it.
constexpr int MaxCount = INT_MAX / 2;

int CounterValue(const wchar_t* name) {
  int v = 0;
  return base::TryStrToInt(StateText.Value(name), v) && v >= 0 && v <= MaxCount ? v : 0;
}

// The run's start as local date and time; kept across the reboot so that the
// resumed run's total time is the whole run's.
std::wstring StartTimeText(const SYSTEMTIME& t) {
  if (t.wYear == 0) return L"";
  wchar_t buf[32];
  swprintf(buf, 32, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
           t.wSecond);
  return buf;
}

bool ParseStartTime(const std::wstring& text, SYSTEMTIME& t) {
  unsigned y, mo, d, h, mi, sec;
  wchar_t tail = 0;
  if (swscanf(text.c_str(), L"%4u-%2u-%2u %2u:%2u:%2u%lc", &y, &mo, &d, &h, &mi, &sec, &tail) != 6)
    return false;
  SYSTEMTIME r{};
  r.wYear = static_cast<WORD>(y), r.wMonth = static_cast<WORD>(mo), r.wDay = static_cast<WORD>(d);
  r.wHour = static_cast<WORD>(h), r.wMinute = static_cast<WORD>(mi), r.wSecond = static_cast<WORD>(sec);
  FILETIME check;
  if (y < 1601 || !SystemTimeToFileTime(&r, &check)) return false;
  t = r;
  return true;
}

}  // namespace

std::wstring GetStateFileName() { return IncludeTrailingSlash(ExpandEnvStr(TempDir)) + L"$tq_install$.log"; }

void InitStateFile() {
  static const wchar_t kPlus[] = L"; +++++++++++++++++++++++++++++++++++++++++";
  for (const std::wstring& l : {std::wstring(kPlus),
                                std::wstring(L"; Zelvar Installer temporay file V2.1"),
                                std::wstring(L"; This text auto generated"),
                                std::wstring(L"; Do not modify manually!!!"),
                                std::wstring(L"; This file will be removed"),
                                std::wstring(L"; after end of installation."),
                                std::wstring(kPlus),
                                std::wstring(),
                                std::wstring(L"[Common_Info]"),
                                std::wstring(L"Ver=2.1"),
                                L"ConfigFile=" + ConfigFileName,
                                L"CRC=" + base::UIntToStr(ConfigCrc),
                                L"IsTest=" + Flag(IsTest),
                                L"RebootFlag=" + Flag(RebootFlag),
                                L"PowerOffFlag=" + Flag(PowerOffFlag),
                                L"AutoClose=" + Flag(AutoClose),
                                L"WarningCount=" + base::IntToStr(WarningCount),
                                L"ErrorCount=" + base::IntToStr(ErrorCount),
                                L"TotalProgCount=" + base::IntToStr(TotalProgCount),
                                L"InstalledProgCount=" + base::IntToStr(InstalledProgCount),
                                L"StartTime=" + StartTimeText(StartTime),
                                std::wstring(),
                                std::wstring(L"[Install_Events]"),
                                std::wstring(),
                                std::wstring(L"[Selected_Items]"),
                                std::wstring(),
                                std::wstring(L"[Installed_Items]"),
                                std::wstring(),
                                std::wstring(L"[Scipped_Items]")})
    StateText.Add(l);
}

// Clearing the section first keeps a second call from listing a program twice. The "installitem_"
// prefix has to match the one RestoreStateFile compares with. False means that no program is
// selected.
bool WriteSelectedToState() {
  ClearSectionLines(L"Selected_Items", StateText);
  bool any = false;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (it->Selected) {
        ListAddToSection(StateText, L"Selected_Items", ItemLineName(L"installitem_", it->Number));
        any = true;
      }
  return any;
}

// Reads into local lists, so a rejected file leaves StateText as it was. The /nocrc switch waives
// only the checksum; the version and the configuration name still have to match.
bool IsValidStateFile() {
  std::wstring path = GetStateFileName();
  if (!base::FileExists(path)) return false;
  TStringList text, common;
  if (!text.LoadFromFile(path)) return false;
  ReadSectionLines(L"Common_Info", text, common);
  if (common.Value(L"Ver") != L"2.1") return false;
  if (!base::SameText(common.Value(L"ConfigFile"), ConfigFileName)) return false;
  return HasSwitch(L"/nocrc") || ReadListCrc(text) == (long long)ConfigCrc;
}

void DeleteStateFile() { base::DeleteFileIfExists(GetStateFileName()); }

bool RestoreStateFile() {
  if (!IsValidStateFile()) return false;
  std::wstring path = GetStateFileName();
  StateText.Clear();
  if (!StateText.LoadFromFile(path)) return false;
  // A run started in test mode stays one whatever the file says: "/test"
  // never installs anything.
  IsTest = IsTest || StateText.Value(L"IsTest") == L"1";
  RebootFlag = StateText.Value(L"RebootFlag") == L"1";
  PowerOffFlag = StateText.Value(L"PowerOffFlag") == L"1";
  AutoClose = StateText.Value(L"AutoClose") == L"1";
  WarningCount = CounterValue(L"WarningCount");
  ErrorCount = CounterValue(L"ErrorCount");
  TotalProgCount = CounterValue(L"TotalProgCount");
  InstalledProgCount = CounterValue(L"InstalledProgCount");
  // A file of an older run has no start: the resumed run then counts from its own.
  SYSTEMTIME start{};
  StartTime = ParseStartTime(StateText.Value(L"StartTime"), start) ? start : SYSTEMTIME{};

  TStringList lines;
  ReadSectionLines(L"Selected_Items", StateText, lines);
  if (lines.Count() > 0) SelectItemsFromLines(lines, path);
  ReadSectionLines(L"Installed_Items", StateText, lines);
  for (auto& l : lines) {
    PInstallItem found = nullptr;
    for (auto& g : GroupList)
      for (auto& it : g->ItemList)
        if (base::SameText(l, ItemLineName(L"installitem_", it->Number))) {
          found = it.get();
          if (!it->Blocked) it->Selected = it->Installed = true;
        }
    if (!found) LogWarning(SafeFormat(L"%s: %s names no program of the configuration set", {path, l}));
  }
  UpdateGroupStates();
  ListAddToSection(StateText, L"Install_Events", L"Installation process restarting");
  StateText.encoding = base::TTextEncoding::Utf16LE;
  return true;
}

bool SaveStateFile() {
  SetCounterLine(L"WarningCount", WarningCount);
  SetCounterLine(L"ErrorCount", ErrorCount);
  SetCounterLine(L"TotalProgCount", TotalProgCount);
  SetCounterLine(L"InstalledProgCount", InstalledProgCount);
  if (int i = StateText.IndexOfName(L"StartTime"); i >= 0)
    StateText[i] = L"StartTime=" + StartTimeText(StartTime);
  StateText.encoding = base::TTextEncoding::Utf16LE;
  std::wstring path = GetStateFileName();
  if (StateText.SaveToFile(path)) return true;
  DWORD err = GetLastError();
  LogWarning(L"The resume state file " + path + L" could not be saved: " + SystemErrorText(err));
  // The warning belongs to the counters the next save carries.
  SetCounterLine(L"WarningCount", WarningCount);
  return false;
}
