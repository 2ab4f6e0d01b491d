/*
 * Saves the chosen programs and the run's options as a text with sections, and restores them from
 * it. The line routines at the top find a section by its header and serve both directions.
 * SaveAnswersFile builds the text in the shared AnswersText; LoadAnswersFile reads into the same
 * list, then sets CurrentPreset, the flags and the selection in GroupList, which must be filled by
 * then. LoadAnswersFile does not call IsValidAnswersFile, so a caller that wants version and
 * checksum compared does that first.
 */
#include "engine/AnswersFile.h"

#include <windows.h>

#include <climits>

#include "base/Files.h"
#include "base/Str.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/LogEngine.h"
#include "engine/RunClock.h"
#include "engine/SelectModel.h"

using base::TStringList;

namespace {

bool IsHeaderOf(const std::wstring& line, std::wstring_view upperHeader) {
  return base::UpperCase(base::Trim(line)) == upperHeader;
}

std::wstring UpperHeader(std::wstring_view section) { return L"[" + base::UpperCase(section) + L"]"; }

// Only a header ends a section: a value may hold "[" (an author "Team [IT]",
// a set in "D:\Distrib [2026]").
bool IsSectionHeader(const std::wstring& line) {
  std::wstring t = base::Trim(line);
  return !t.empty() && t[0] == L'[';
}

// Index range [first, last) of the section's body lines; first = -1 when the
// section is missing.
void SectionRange(std::wstring_view section, const TStringList& list, int& first, int& last) {
  // In the text SaveAnswersFile builds, [Common_Info] is at index 6 and [Selected_Items] at 16, so
  // Common_Info gives first = 7 and last = 16; the blank line at 15 counts as body.
  std::wstring header = UpperHeader(section);
  first = last = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (IsHeaderOf(list[i], header)) {
      first = i + 1;
      break;
    }
  if (first < 0) return;
  last = first;
  while (last < list.Count() && !IsSectionHeader(list[last])) ++last;
}

bool IsContentLine(const std::wstring& line) {
  std::wstring t = base::Trim(line);
  return !t.empty() && t[0] != L';';
}

int IntValue(const TStringList& list, std::wstring_view name, bool& ok) {
  int v = 0;
  ok = list.IndexOfName(name) >= 0 && base::TryStrToInt(list.Value(name), v);
  return v;
}

// The flag keeps its value when the entry is missing or is no number; 0 clears it and any other
// number, such as 2, sets it.
void ReadFlag(const TStringList& list, std::wstring_view name, bool& flag) {
  bool ok;
  int v = IntValue(list, name, ok);
  if (ok) flag = v != 0;
}

}  // namespace

void ListAddToSection(TStringList& list, std::wstring_view section, const std::wstring& line) {
  std::wstring header = UpperHeader(section);
  for (int i = 0; i < list.Count(); ++i)
    if (base::UpperCase(list[i]) == header || IsHeaderOf(list[i], header)) {
      list.Insert(i + 1, line);
      return;
    }
  list.Add(L"");
  list.Add(L"[" + std::wstring(section) + L"]");
  list.Add(line);
}

void ReadSectionLines(std::wstring_view section, const TStringList& list, TStringList& out) {
  // Cleared before list is read, so out must not be the same object as list.
  out.Clear();
  int first, last;
  SectionRange(section, list, first, last);
  for (int i = first; i >= 0 && i < last; ++i)
    if (IsContentLine(list[i])) out.Add(base::Trim(list[i]));
}

void ClearSectionLines(std::wstring_view section, TStringList& list) {
  int first, last;
  SectionRange(section, list, first, last);
  // Backwards, because a deletion moves up the lines after it and would make a forward loop skip
  // one. A missing section has first = -1 and deletes nothing.
  for (int i = last - 1; first >= 0 && i >= first; --i)
    if (IsContentLine(list[i])) list.Delete(i);
}

// With the prefix installitem_, 42 gives installitem_00042 and -7 gives installitem_-00007; a
// number of more than five digits is kept whole. Widening before the minus keeps the lowest int
// from overflowing.
std::wstring ItemLineName(std::wstring_view prefix, int number) {
  std::wstring digits = base::IntToStr(number < 0 ? -(long long)number : number);
  while (digits.size() < 5) digits.insert(0, 1, L'0');
  return std::wstring(prefix) + (number < 0 ? L"-" : L"") + digits;
}

long long ReadListCrc(const TStringList& list) {
  TStringList common;
  ReadSectionLines(L"Common_Info", list, common);
  std::wstring v = base::Trim(common.Value(L"CRC"));
  if (v.empty() || v.size() > 19) return 0;
  long long r = 0;
  for (wchar_t c : v) {
    if (c < L'0' || c > L'9') return 0;
    // At r = 922337203685477580 a last digit 7 still passes and gives the largest value, while 8
    // lowers the limit to 922337203685477579 and is refused.
    int d = c - L'0';
    // Nineteen digits can pass the largest 64-bit value: that is no number either.
    if (r > (LLONG_MAX - d) / 10) return 0;
    r = r * 10 + d;
  }
  return r;
}

int SelectItemsFromLines(const TStringList& lines, const std::wstring& fileName) {
  std::vector<bool> used(lines.Count(), false);
  int selected = 0;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) {
      int at = lines.IndexOf(ItemLineName(L"installitem_", it->Number));
      // Marked even for a blocked program, so its line gets the warning below and not also the one
      // for lines that name no program.
      if (at >= 0) used[at] = true;
      // A program that does not suit this computer stays out, whatever the
      // file says: it may come from another computer.
      it->Selected = at >= 0 && !it->Blocked;
      if (it->Selected) ++selected;
      if (at >= 0 && it->Blocked)
        LogWarning(SafeFormat(L"%s: program %s cannot be installed on this computer and stays unselected",
                              {fileName, lines[at]}));
    }
  for (int i = 0; i < lines.Count(); ++i)
    if (!used[i])
      LogWarning(SafeFormat(L"%s: %s names no program of the configuration set", {fileName, lines[i]}));
  return selected;
}

bool IsValidAnswersFile(const std::wstring& path) {
  if (path.empty() || !base::FileExists(path)) return false;
  // With this switch an existing file passes unread, whatever its version or checksum.
  if (HasSwitch(L"/nocrc")) return true;
  TStringList text;
  if (!text.LoadFromFile(path)) return false;
  TStringList common;
  ReadSectionLines(L"Common_Info", text, common);
  return common.Value(L"Ver") == L"2.1" && ReadListCrc(text) == (long long)ConfigCrc;
}

bool LoadAnswersFile(const std::wstring& path) {
  AnswersText.Clear();
  if (path.empty() || !base::FileExists(path) || !AnswersText.LoadFromFile(path)) return false;
  bool ok;
  int preset = IntValue(AnswersText, L"Preset", ok);
  // Without a usable Preset entry the default preset applies, whereas the flags below keep their
  // present values.
  CurrentPreset = ok ? preset : DefaultPreset;
  ReadFlag(AnswersText, L"RebootFlag", RebootFlag);
  ReadFlag(AnswersText, L"PowerOffFlag", PowerOffFlag);
  ReadFlag(AnswersText, L"AutoClose", AutoClose);
  TStringList lines;
  ReadSectionLines(L"Selected_Items", AnswersText, lines);
  // Without item lines the present selection stays as it is and the answer is false, though the
  // preset and flags have been taken over. Lines that select nothing still answer true.
  bool any = lines.Count() > 0;
  if (any) SelectItemsFromLines(lines, path);
  UpdateGroupStates();
  return any;
}

bool SaveAnswersFile(const std::wstring& path, bool* written) {
  static const wchar_t kPlus[] = L"; +++++++++++++++++++++++++++++++++++++++++";
  AnswersText.Clear();
  AnswersText.encoding = base::TTextEncoding::Ansi;
  SYSTEMTIME now;
  GetLocalTime(&now);
  for (const std::wstring& l :
       {std::wstring(kPlus), std::wstring(L"; Zelvar Installer answers file  V2.1"),
        std::wstring(L"; this text auto generated"), std::wstring(L"; Do not modify manually!!!"),
        std::wstring(kPlus), std::wstring(), std::wstring(L"[Common_Info]"), std::wstring(L"Ver=2.1"),
        L"Author=" + ConfigAuthor, L"Date=" + LocalDateText(now), L"CRC=" + base::UIntToStr(ConfigCrc),
        L"Preset=" + base::IntToStr(CurrentPreset), L"RebootFlag=" + base::IntToStr(RebootFlag ? 1 : 0),
        L"PowerOffFlag=" + base::IntToStr(PowerOffFlag ? 1 : 0),
        L"AutoClose=" + base::IntToStr(AutoClose ? 1 : 0), std::wstring(), std::wstring(L"[Selected_Items]")})
    AnswersText.Add(l);
  bool any = false;
  for (auto& g : GroupList)
    for (auto& it : g->ItemList)
      if (it->Selected) {
        // Each line goes right below the header, so the file lists the programs in reverse;
        // loading looks each one up by name, so the order does not matter.
        ListAddToSection(AnswersText, L"Selected_Items", ItemLineName(L"installitem_", it->Number));
        any = true;
      }
  // The answer tells whether programs were chosen; a file that was not
  // written must still not pass unnoticed.
  const bool saved = AnswersText.SaveToFile(path);
  if (!saved) {
    // Taken at once, since building the message could change the thread's last error.
    DWORD err = GetLastError();
    LogWarning(L"The answers file " + path + L" could not be saved: " + SystemErrorText(err));
  }
  if (written) *written = saved;
  return any;
}
