#include "engine/ConfigReader.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/ChkSumm.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/ConfigWriter.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"
#include "engine/SelectModel.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"

using base::TMemIniFile;

const wchar_t* const OrphanGroupName = L"Мусор";
const wchar_t* const OrphanGroupDescription = L"Эта группа содержит потерянные программы";

int DefaultIconIndex = 3;
base::TImageListHandle CommonSmallIcons;
base::TImageListHandle CommonBigIcons;

namespace {

constexpr std::wstring_view kItemPrefix = L"installitem_";

// Where "installitem_" starts in a section name, in any letter case; npos
// when it does not occur. Names are mostly ASCII: those need no lower-case copy.
size_t FindItemPrefix(std::wstring_view name) {
  for (wchar_t c : name)
    if (c >= 0x80) return base::LowerCase(name).find(kItemPrefix);
  for (size_t i = 0; i + kItemPrefix.size() <= name.size(); ++i) {
    size_t j = 0;
    for (; j < kItemPrefix.size(); ++j) {
      wchar_t c = name[i + j];
      if (c >= L'A' && c <= L'Z') c += 32;
      if (c != kItemPrefix[j]) break;
    }
    if (j == kItemPrefix.size()) return i;
  }
  return std::wstring_view::npos;
}

// Keeps the window responsive while a large set loads. Asking the queue costs
// a server round trip under Wine (about 0.3 ms), so it is asked at most every
// 15 ms rather than for every program section.
void ProcessMessagesNowAndThen() {
  static ULONGLONG last = 0;
  ULONGLONG now = GetTickCount64();
  if (now - last < 15) return;
  last = now;
  ProcessMessages();
}

template <typename F>
void ForEachItem(F f) {
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) f(*it);
}

// A key of the file against an upper-case ASCII name, without regard to
// letter case (as the INI object compares keys).
bool KeyIs(std::wstring_view key, std::wstring_view upperName) {
  if (key.size() != upperName.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    wchar_t c = key[i];
    if (c >= 0x80) return base::UpperCase(key) == upperName;
    if (c >= L'a' && c <= L'z') c -= 32;
    if (c != upperName[i]) return false;
  }
  return true;
}

// The keys of one program section (the first of equal keys wins, as in the
// INI object). One pass over the section instead of a search per key keeps
// large sets fast to read.
class TItemSection {
 public:
  TItemSection(const TMemIniFile& ini, std::wstring_view section) {
    values_.reserve(40);
    ini.ForEachValue(section, [this](std::wstring_view key, std::wstring_view value) {
      int n = CommandNumber(key);
      if (n > 0) {
        if (!hasCommand_[n]) commands_[n] = value;
        hasCommand_[n] = true;
      } else {
        values_.push_back({key, value});
      }
    });
  }

  std::wstring_view View(std::wstring_view key) const {
    const std::wstring_view* v = Find(key);
    return v ? *v : std::wstring_view();
  }
  std::wstring Str(std::wstring_view key, std::wstring_view def) const {
    const std::wstring_view* v = Find(key);
    return std::wstring(v ? *v : def);
  }
  int Int(std::wstring_view key, int def) const {
    const std::wstring_view* v = Find(key);
    int n;
    return v && TryDecimal(*v, n) ? n : def;
  }
  bool Bool(std::wstring_view key, bool def) const { return Int(key, def ? 1 : 0) != 0; }
  void Commands(base::TStringList& out) const {
    for (int n = 1; n <= 99; ++n)
      if (hasCommand_[n]) out.Add(base::Trim(commands_[n]));
  }

 private:
  // n for a key "Command" + n with n from 1 to 99 in decimal, else 0.
  static int CommandNumber(std::wstring_view key) {
    if (key.size() < 8 || key.size() > 9 || !KeyIs(key.substr(0, 7), L"COMMAND") || key[7] == L'0') return 0;
    int n = 0;
    for (size_t i = 7; i < key.size(); ++i) {
      if (key[i] < L'0' || key[i] > L'9') return 0;
      n = n * 10 + (key[i] - L'0');
    }
    return n;
  }
  const std::wstring_view* Find(std::wstring_view upperName) const {
    for (auto& kv : values_)
      if (KeyIs(kv.first, upperName)) return &kv.second;
    return nullptr;
  }

  // Views into the INI object, which outlives this reader.
  std::vector<std::pair<std::wstring_view, std::wstring_view>> values_;
  std::wstring_view commands_[100];
  bool hasCommand_[100] = {};
};

// Depends, DependsOr and Exclude: program section names separated by ";".
// Names of sections that do not exist are dropped.
std::vector<int> ReadReferences(const TMemIniFile& ini, std::wstring_view value) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(L';', start);
    std::wstring_view part = value.substr(start, end == std::wstring_view::npos ? value.npos : end - start);
    if (end == std::wstring_view::npos) {  // only the last part is trimmed
      while (!part.empty() && part.front() <= L' ') part.remove_prefix(1);
      while (!part.empty() && part.back() <= L' ') part.remove_suffix(1);
    }
    if (!part.empty() && ini.SectionExists(part)) numbers.push_back(ItemNumberFromSection(part));
    if (end == std::wstring_view::npos) break;
    start = end + 1;
  }
  return numbers;
}

// The editor keeps every condition the installer honours: a value without
// ";" is the NT part, so it becomes ";v", and an empty value ";".
std::wstring NormaliseVersionCondition(const std::wstring& v) {
  if (v.find(L';') != std::wstring::npos) return v;
  return L";" + v;
}

void EndWithSemicolon(std::wstring& s) {
  if (!s.empty() && s.back() != L';') s += L';';
}

void ReadItemKeys(const TMemIniFile& ini, const TItemSection& s, TInstallItem& item) {
  item.Group = s.Str(L"GROUP", L"");
  item.Caption = s.Str(L"CAPTION", L"");
  // An author's file must never receive the placeholder through the editor.
  item.Description = s.Str(L"DESCRIPTION", SourceOverride ? std::wstring() : NoDescriptionTitle);
  item.Publisher = s.Str(L"PUBLISHER", L"");
  item.PublisherURL = s.Str(L"PUBLISHERURL", L"");
  item.DependsList = ReadReferences(ini, s.View(L"DEPENDS"));
  item.DependsOrList = ReadReferences(ini, s.View(L"DEPENDSOR"));
  item.ExcludeList = ReadReferences(ini, s.View(L"EXCLUDE"));
  item.Folder = s.Str(L"FOLDER", L"");
  item.SourceFolder = s.Str(L"SOURCEFOLDER", L"");
  item.CheckTagFile = s.Str(L"CHECKTAGFILE", L"");
  item.PreCopyCommand = s.Str(L"PRECOPYCOMMAND", L"");
  item.PostCopyCommand = s.Str(L"POSTCOPYCOMMAND", L"");
  item.IconFileName = s.Str(L"ICONFILE", L"");
  item.IconNumber = s.Int(L"ICONNUMBER", -1);
  std::wstring shot = s.Str(L"SKREENSHOTIMAGE", L"");
  item.ScreenShotImage = s.Str(L"SCREENSHOTIMAGE", shot);
  item.NfoFileName = s.Str(L"NFOFILENAME", L"");
  item.MinToTray = s.Bool(L"MINTOTRAY", false);
  item.PreRegFile = s.Str(L"PREREGFILE", L"");
  s.Commands(item.Commands);
  item.PostRegFile = s.Str(L"POSTREGFILE", L"");
  item.KillWait = s.Int(L"KILLWAIT", 0);
  item.WinMinVer = s.Str(L"WINMINVER", L"");
  item.WinMaxVer = s.Str(L"WINMAXVER", L"");
  item.WinBits = s.Str(L"WINBITS", L"ALL");
  item.RunAsNative64bitApp = s.Bool(L"RUNASNATIVE64BITAPP", false);
  item.SelectDefault = s.Bool(L"DEFAULT", false);
  item.Presets = s.Str(L"PRESETS", L"");
  item.VisibleInPresets = s.Str(L"VISIBLEINPRESETS", L"");
  item.Fixed = s.Bool(L"FIXED", false);
  item.Visible = s.Bool(L"VISIBLE", true);
  item.RebootNeed = s.Bool(L"REBOOTNEED", false);
}

}  // namespace

TWinVersion ParseVersionLimit(std::wstring t, bool nt, bool& readable) {
  readable = true;
  auto number = [&readable](const std::wstring& s) {
    int v;
    if (TryDecimal(s, v) && v >= 0) return (DWORD)v;
    if (!base::Trim(s).empty()) readable = false;
    return (DWORD)0;
  };
  auto cut = [&t](wchar_t sep) {
    size_t at = t.find(sep);
    std::wstring head = t.substr(0, at);
    t = at == std::wstring::npos ? std::wstring() : t.substr(at + 1);
    return head;
  };
  TWinVersion v;
  v.Major = number(cut(L'.'));
  v.Minor = number(cut(L'.'));
  size_t s = t.find(L'S');
  v.Build = number(t.substr(0, s));
  if (nt && s != std::wstring::npos && t.size() - s - 1 >= 2) v.ServicePack = number(t.substr(s + 2));
  return v;
}

int CompareVersions(const TWinVersion& a, const TWinVersion& b) {
  const DWORD x[] = {a.Major, a.Minor, a.Build, a.ServicePack};
  const DWORD y[] = {b.Major, b.Minor, b.Build, b.ServicePack};
  for (int i = 0; i < 4; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

std::wstring PlatformPart(std::wstring_view value, bool nt) {
  size_t at = value.find(L';');
  std::wstring_view part = nt ? (at == std::wstring_view::npos ? value : value.substr(at + 1))
                              : (at == std::wstring_view::npos ? std::wstring_view() : value.substr(0, at));
  return base::UpperCase(base::Trim(part));
}

namespace {

bool ItemIsUsable(int number) {
  PInstallItem p = FindItemByNumber(number);
  return p && !p->Blocked;
}

bool NumberIsBlocked(int number) {
  PInstallItem p = FindItemByNumber(number);
  return p && p->Blocked;
}

// An item with DependsOr entries of which none can be installed. An entry
// that names no program counts as unusable, as it does in the propagation.
bool NoUsableAlternative(const TInstallItem& item) {
  if (item.DependsOrList.empty()) return false;
  for (int n : item.DependsOrList)
    if (ItemIsUsable(n)) return false;
  return true;
}

bool MustBlockForDependencies(const TInstallItem& item) {
  for (int n : item.DependsList)
    if (NumberIsBlocked(n)) return true;
  return NoUsableAlternative(item);
}

void CreateIconLists() {
  int sw = 16, sh = 20, bw = 32, bh = 32;
  if (SmallImages) ImageList_GetIconSize(SmallImages, &sw, &sh);
  if (BigImages) ImageList_GetIconSize(BigImages, &bw, &bh);
  CommonSmallIcons.reset(ImageList_Create(sw, sh, ILC_COLOR32 | ILC_MASK, 0, 16));
  CommonBigIcons.reset(ImageList_Create(bw, bh, ILC_COLOR32 | ILC_MASK, 0, 16));
  if (SmallImages) DefaultIconIndex = ImageList_GetImageCount(SmallImages) - 1;
  BeginIconSharing();
  if (!CommonIconLibPath.empty())
    LoadCommonIcons(CommonIconLibPath, CommonSmallIcons.get(), CommonBigIcons.get());
}

void FreeIconLists() {
  EndIconSharing();
  CommonSmallIcons.reset();
  CommonBigIcons.reset();
}

void AddGroups(const base::TStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    std::wstring name = lines.Name(i);
    wchar_t mark = name.empty() ? 0 : name[0];
    if (mark == L'+' || mark == L'#') name.erase(0, 1);
    PInstallGroup g = AddGroup(name, lines.ValueFromIndex(i));
    g->Expandet = mark == L'+' || mark == L'#';
    g->Blocked = mark == L'#';
  }
}

// Section names as views of the INI object's own, alike when alike letter
// case aside: a set of 50,000 programs kept no copy of every name. An ASCII
// name is upper-cased here, as the system would, without asking it.
struct TUpperHash {
  size_t operator()(std::wstring_view s) const {
    if (std::any_of(s.begin(), s.end(), [](wchar_t c) { return c >= 0x80; }))
      return std::hash<std::wstring>{}(base::UpperCase(s));
    std::wstring upper(s);
    for (wchar_t& c : upper)
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    return std::hash<std::wstring>{}(upper);
  }
};
struct TSameText {
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    return base::UpperCase(a) == base::UpperCase(b);
  }
};
using TSeenSections = std::unordered_set<std::wstring_view, TUpperHash, TSameText>;

// The INI object finds the first of sections named alike (letter case aside)
// by every one of their names: a repeat would read that section again.
bool FirstOfItsName(TSeenSections& seen, const TMemIniFile& ini, std::wstring_view name) {
  if (seen.insert(name).second) return true;
  LogWarning(SafeFormat(
      L"%s: the section [%s] has the name of an earlier section (letter case aside) and is not read",
      {ini.FileName(), std::wstring(name)}));
  return false;
}

void ReadItems(const TMemIniFile& ini, PInstallGroup orphans) {
  std::unordered_map<std::wstring, PInstallGroup> byName;  // first group of a name wins
  for (auto& g : GroupList) byName.try_emplace(g->Group, g.get());
  TSeenSections seen;
  seen.reserve(ini.SectionCount());
  ini.ForEachSection([&](std::wstring_view name) {
    if (FindItemPrefix(name) == std::wstring_view::npos || !FirstOfItsName(seen, ini, name)) return;
    ProcessMessagesNowAndThen();
    std::unique_ptr<TInstallItem> item = ReadInstallItem(&ini, name);
    if (!item) return;
    auto f = byName.find(item->Group);
    PInstallGroup target = f != byName.end() ? f->second : orphans;
    if (target) AddItemToGroup(target, std::move(item));
  });
}

void RunFilters() {
  void (*const filters[])() = {CheckWinBits, CheckWinVersions, CheckTagFiles, ApplyExcludeRules,
                               BlockUnresolvableItems};
  for (auto f : filters) {
    f();
    ProcessMessages();
  }
  if (PresetsEnabled) {
    ApplyPreset();
    ProcessMessages();
  }
  ApplyDefaultSelection();
  ProcessMessages();
}

}  // namespace

int ItemNumberFromSection(std::wstring_view section) {
  size_t at = FindItemPrefix(section);
  if (at == std::wstring_view::npos) return 0;
  long long v = 0;
  size_t i = at + kItemPrefix.size();
  if (i >= section.size() || section[i] < L'0' || section[i] > L'9') return 0;
  for (; i < section.size() && section[i] >= L'0' && section[i] <= L'9'; ++i) {
    v = v * 10 + (section[i] - L'0');
    if (v > INT_MAX) return 0;
  }
  return (int)v;
}

std::unique_ptr<TInstallItem> ReadInstallItem(const TMemIniFile* ini, std::wstring_view section) {
  if (!ini || !ini->SectionExists(section)) return nullptr;
  auto item = NewInstallItem(nullptr);
  item->Number = ItemNumberFromSection(section);
  item->DefaultInExcludeList = false;
  item->INode = nullptr;
  ReadItemKeys(*ini, TItemSection(*ini, section), *item);
  if (SourceOverride) {
    std::wstring bits = base::UpperCase(item->WinBits);
    if (bits.empty() || std::wstring(L"ALLX86X64").find(bits) == std::wstring::npos) item->WinBits = L"ALL";
    item->WinMinVer = NormaliseVersionCondition(item->WinMinVer);
    item->WinMaxVer = NormaliseVersionCondition(item->WinMaxVer);
  }
  EndWithSemicolon(item->Presets);
  EndWithSemicolon(item->VisibleInPresets);
  item->Selected = item->SelectDefault;
  item->Installed = item->Blocked = item->Killed = false;
  int small = 0, big = 0;
  LoadItemIcons(item->IconFileName, item->Folder, item->IconNumber, small, big, &item->BigIconPending);
  item->ImageId = (uint32_t)small;
  item->ImageIdBig = (uint32_t)big;
  return item;
}

bool LoadSoftwareTree(const std::wstring& fileName, bool keepOrphans) {
  auto ini = OpenConfigForRead(fileName);
  base::TStringList groupLines;
  ini->ReadSectionValues(L"SoftwareGroup", groupLines);
  if (groupLines.Empty()) return false;
  CreateIconLists();
  AddGroups(groupLines);
  PInstallGroup orphans = nullptr;
  if (keepOrphans) {
    orphans = FindGroup(OrphanGroupName);
    if (!orphans) orphans = AddGroup(OrphanGroupName, OrphanGroupDescription);
    orphans->Expandet = true;
  }
  ReadItems(*ini, orphans);
  if (orphans && orphans->ItemList.empty()) DeleteGroup(orphans);
  if (!SourceOverride) RunFilters();
  for (auto& g : GroupList) {
    g->Visible = GroupHasVisibleItems(*g);
    g->Selected = GroupCheckState(*g);
    if (g->Selected == 1) g->St3Checked = true;
  }
  FreeIconLists();
  ini.reset();
  base::ReleaseIniFileShared(fileName);
  ConfigCrc = FileCrc32(fileName);
  return true;
}

void BlockItem(TInstallItem& item) {
  item.SelectDefault = false;
  item.Presets.clear();
  item.VisibleInPresets.clear();
  item.Selected = false;
  item.Fixed = true;
  item.Visible = false;
  item.Blocked = true;
}

bool CheckItemWinBits(TInstallItem& item) {
  if (item.Blocked) return false;
  std::wstring want = base::UpperCase(item.WinBits);
  if (want != L"ALL" && want != base::UpperCase(ExpandEnvOrNotDefined(L"%Bits%"))) {
    BlockItem(item);
    return false;
  }
  return true;
}

TWinVersion CurrentWinVersion() {
  TWinVersion v;
  OSVERSIONINFOEXW os = {};
  os.dwOSVersionInfoSize = sizeof os;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GetVersionExW((OSVERSIONINFOW*)&os)) v.Win9x = os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
#pragma GCC diagnostic pop
  // RtlGetVersion answers the real version whatever the manifest says.
  using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  auto rtl = (TRtlGetVersion)(void*)GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
  if (!v.Win9x && rtl) {
    OSVERSIONINFOEXW r = {};
    r.dwOSVersionInfoSize = sizeof r;
    if (rtl(&r) == 0) os = r;
  }
  v.Major = os.dwMajorVersion;
  v.Minor = os.dwMinorVersion;
  v.Build = v.Win9x ? (os.dwBuildNumber & 0xFFFF) : os.dwBuildNumber;
  v.ServicePack = os.wServicePackMajor;
  return v;
}

bool WinVersionFits(const TWinVersion& v, std::wstring_view minVer, std::wstring_view maxVer) {
  bool nt = !v.Win9x, readable;
  std::wstring lo = PlatformPart(minVer, nt), hi = PlatformPart(maxVer, nt);
  if (lo.empty() && hi.empty()) return true;
  if (lo == L"0") return false;
  if (!lo.empty() && CompareVersions(v, ParseVersionLimit(lo, nt, readable)) < 0) return false;
  if (!hi.empty() && CompareVersions(v, ParseVersionLimit(hi, nt, readable)) > 0) return false;
  return true;
}

namespace {

// A limit such as "99999999999.9999" would silently count as 0.9999: the
// author hears of it. Only the part of this platform is looked at.
void WarnUnreadableLimits(const TInstallItem& item, bool win9x) {
  const std::pair<const wchar_t*, const std::wstring*> limits[] = {{L"WinMinVer", &item.WinMinVer},
                                                                   {L"WinMaxVer", &item.WinMaxVer}};
  for (auto& [key, value] : limits) {
    std::wstring part = PlatformPart(*value, !win9x);
    bool readable = true;
    if (!part.empty()) ParseVersionLimit(part, !win9x, readable);
    if (!readable)
      LogWarning(
          SafeFormat(L"Program \"%s\" (%s): %s=%s is not a Windows version; a part that is not a "
                     L"number counts as 0",
                     {item.Caption, ItemSectionName(item.Number), key, *value}));
  }
}

bool FitsThisWindows(const TInstallItem& item, const TWinVersion& v) {
  WarnUnreadableLimits(item, v.Win9x);
  return WinVersionFits(v, item.WinMinVer, item.WinMaxVer);
}

}  // namespace

bool CheckItemWinVersion(TInstallItem& item) {
  if (item.Blocked) return false;
  if (FitsThisWindows(item, CurrentWinVersion())) return true;
  BlockItem(item);
  return false;
}

bool CheckItemTagFile(TInstallItem& item) {
  if (item.Blocked) return false;
  if (item.CheckTagFile.empty()) return true;
  if (base::FileExists(ItemFilePath(item.Folder, item.CheckTagFile))) return true;
  BlockItem(item);
  return false;
}

void CheckWinBits() {
  ForEachItem([](TInstallItem& it) { CheckItemWinBits(it); });
}

void CheckWinVersions() {
  TWinVersion v = CurrentWinVersion();
  ForEachItem([&v](TInstallItem& it) {
    if (!it.Blocked && !FitsThisWindows(it, v)) BlockItem(it);
  });
}

void CheckTagFiles() {
  ForEachItem([](TInstallItem& it) { CheckItemTagFile(it); });
}

void ApplyItemExcludeRule(TInstallItem& item) {
  if (item.Blocked || item.ExcludeList.empty()) return;
  auto forExcluded = [&item](auto f) {  // numbers without a program are skipped
    for (int n : item.ExcludeList)
      if (PInstallItem p = FindItemByNumber(n)) f(*p);
  };
  if (item.SelectDefault && item.Fixed) {
    forExcluded([](TInstallItem& x) {
      x.Fixed = true;
      x.SelectDefault = false;
      x.Selected = false;
    });
  } else {
    bool fixedDefault = false;
    forExcluded([&](TInstallItem& x) { fixedDefault = fixedDefault || (x.SelectDefault && x.Fixed); });
    if (fixedDefault) {
      item.Fixed = true;
      forExcluded([](TInstallItem& x) { x.Fixed = true; });
    }
  }
  bool anyDefault = item.SelectDefault;
  forExcluded([&](TInstallItem& x) { anyDefault = anyDefault || x.SelectDefault; });
  if (anyDefault) {
    forExcluded([](TInstallItem& x) { x.DefaultInExcludeList = true; });
    item.DefaultInExcludeList = true;
  }
}

void ApplyExcludeRules() {
  ForEachItem([](TInstallItem& it) { ApplyItemExcludeRule(it); });
}

// Blocks every item that needs a blocked one: all of its Depends, or one of
// its DependsOr alternatives. A work list over the reverse references keeps
// this linear in the references, and deep chains cannot exhaust the stack.
void BlockUnresolvableItems() {
  std::deque<int> blocked;
  ForEachItem([&](TInstallItem& it) {
    if (it.Blocked) {
      blocked.push_back(it.Number);
    } else if (MustBlockForDependencies(it)) {
      BlockItem(it);
      blocked.push_back(it.Number);
    }
  });
  if (blocked.empty()) return;
  std::unordered_map<int, std::vector<PInstallItem>> needAll, needOne;
  ForEachItem([&](TInstallItem& it) {
    for (int n : it.DependsList) needAll[n].push_back(&it);
    for (int n : it.DependsOrList) needOne[n].push_back(&it);
  });
  auto blockAndQueue = [&blocked](PInstallItem p) {
    BlockItem(*p);
    blocked.push_back(p->Number);
  };
  while (!blocked.empty()) {
    int n = blocked.front();
    blocked.pop_front();
    if (!NumberIsBlocked(n)) continue;  // another program with the number comes first
    if (auto f = needAll.find(n); f != needAll.end())
      for (PInstallItem p : f->second)
        if (!p->Blocked) blockAndQueue(p);
    if (auto f = needOne.find(n); f != needOne.end())
      for (PInstallItem p : f->second)
        if (!p->Blocked && NoUsableAlternative(*p)) blockAndQueue(p);
  }
}

void ResetConfigReaderState() {
  FreeIconLists();
  DefaultIconIndex = 3;
}
