/*
 * Defines the text variables and fills them from the skin file, one section at a time.
 * SkinTexts.def is expanded twice here under different macros, first into the variables and then
 * into the rows of SkinTextEntries, so one line in it yields both. The four Read functions select
 * their rows by section name and pass each to ReadSkinString, which also collects the missing
 * keys. ResetSkinTexts walks the same table.
 */
#include "engine/SkinTexts.h"

#include <cwchar>

#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "engine/CommonProc.h"

namespace {

// With first 1 and N 4, entry 0 stays empty and entries 1 to 3 hold SkinAbsent.
template <size_t N>
std::array<std::wstring, N> AbsentList(int first) {
  std::array<std::wstring, N> r;
  for (size_t i = first; i < N; ++i) r[i] = SkinAbsent;
  return r;
}

// Widens a stringised macro argument: #key turns Abc into "Abc", and pasting L in front gives
// L"Abc".
#define ZW_(s) L##s
#define ZW(s) ZW_(s)

// A skin file's value line holds at most this many characters.
constexpr size_t MaxSkinValue = 2047;

}  // namespace

#define SKIN_TEXT(section, key, text) std::wstring key = text;
#define SKIN_TEXT_AS(section, var, key, text) std::wstring var = text;
#define SKIN_LIST(section, list, first, last) \
  std::array<std::wstring, (last) + 1> list = AbsentList<(last) + 1>(first);
// Empty in this expansion because the caption tables are written out as arrays below; the second
// expansion turns the same lines into rows.
#define SKIN_DIALOG_CAPTION(index, key, text)
#define SKIN_BUTTON_CAPTION(index, key, text)
#include "engine/SkinTexts.def"
#undef SKIN_TEXT
#undef SKIN_TEXT_AS
#undef SKIN_LIST
#undef SKIN_DIALOG_CAPTION
#undef SKIN_BUTTON_CAPTION

// Position is the TMsgDlgType value here and the TMsgDlgBtn value in the button tables, so a
// reordered enum needs all of them reordered.
const std::array<const wchar_t*, DialogTypeCount> DialogCaptionKeys = {L"Warning", L"Error", L"Information",
                                                                       L"Confirm", L"Custom"};
std::array<std::wstring, DialogTypeCount> DialogCaptions = {L"Warning", L"Error", L"Information", L"Confirm",
                                                            L""};
const std::array<const wchar_t*, ButtonKindCount> ButtonNames = {
    L"Yes", L"No", L"OK", L"Cancel", L"Abort", L"Retry", L"Ignore", L"All", L"NoToAll", L"YesToAll", L"Help"};
std::array<std::wstring, ButtonKindCount> ButtonCaptions = {
    L"&Yes",    L"&No",  L"OK",         L"Cancel",      L"&Abort", L"&Retry",
    L"&Ignore", L"&All", L"N&o to All", L"Yes to &All", L"&Help"};
const std::array<const wchar_t*, DialogTypeCount> RussianDialogCaptions = {
    L"Внимание", L"Ошибка", L"Информация", L"Подтверждение", L""};
const std::array<const wchar_t*, ButtonKindCount> RussianButtonCaptions = {
    L"&Да",         L"&Нет", L"ОК",           L"Отмена",      L"Прервать", L"&Повторить",
    L"П&ропустить", L"&Все", L"Нет для всех", L"Да для всех", L"&Справка"};

std::wstring MissingSkinKeys;

const std::vector<TSkinTextEntry>& SkinTextEntries() {
  // Built on the first call. The rows hold addresses of global strings and of elements of
  // fixed-size arrays, which stay put when the texts are reassigned.
  static const std::vector<TSkinTextEntry> entries = [] {
    std::vector<TSkinTextEntry> v;
#define SKIN_TEXT(section, key, text) v.push_back({ZW(#section), ZW(#key), &key, text});
#define SKIN_TEXT_AS(section, var, key, text) v.push_back({ZW(#section), ZW(#key), &var, text});
// Both ends are included: a list Abc from 1 to 3 gives the keys Abc1, Abc2 and Abc3.
#define SKIN_LIST(section, list, first, last) \
  for (int i = first; i <= (last); ++i)       \
    v.push_back({ZW(#section), ZW(#list) + base::IntToStr(i), &list[i], SkinAbsent});
#define SKIN_DIALOG_CAPTION(index, key, text) \
  v.push_back({L"CommonConst", DialogCaptionKeys[index], &DialogCaptions[index], text});
#define SKIN_BUTTON_CAPTION(index, key, text) \
  v.push_back({L"CommonConst", ButtonNames[index], &ButtonCaptions[index], text});
#include "engine/SkinTexts.def"
#undef SKIN_TEXT
#undef SKIN_TEXT_AS
#undef SKIN_LIST
#undef SKIN_DIALOG_CAPTION
#undef SKIN_BUTTON_CAPTION
    return v;
  }();
  return entries;
}

void ReadSkinString(const base::TMemIniFile& ini, const std::wstring& section, const std::wstring& key,
                    std::wstring& value, const std::wstring& builtIn) {
  value = builtIn;
  if (ini.ValueExists(section, key)) {
    value = ini.ReadString(section, key, builtIn);
    // The cut comes before bars and %NAME% references are replaced, so the final text can be
    // longer than the limit.
    if (value.size() > MaxSkinValue) value.resize(MaxSkinValue);
  } else {
    // One key can fill two variables; it is still listed once.
    std::wstring line = L"\tSection: " + section + L" Ident: " + key + L"\r\n";
    // The CR LF at the end of line is part of the search, which keeps a key ending in 1 from being
    // found inside one ending in 10.
    if (MissingSkinKeys.find(line) == std::wstring::npos) MissingSkinKeys += line;
  }
  // Built-in texts pass through here too. Bars go first, so a bar inside an environment variable's
  // value is not taken for a line break.
  value = ExpandEnvStr(BarsToLineBreaks(value));
}

namespace {

void ReadSkinSection(const std::wstring& fileName, const wchar_t* section) {
  if (fileName.empty() || !base::FileExists(fileName)) return;
  // The result is held in a local for as long as ini refers to it.
  const auto shared = base::ReadIniFileShared(fileName);
  const base::TMemIniFile& ini = *shared;
  for (const TSkinTextEntry& e : SkinTextEntries())
    if (wcscmp(e.Section, section) == 0) ReadSkinString(ini, e.Section, e.Key, *e.Value, e.BuiltIn);
}

}  // namespace

void ReadLogConst(const std::wstring& fileName) { ReadSkinSection(fileName, L"LogConst"); }
void ReadCommonConst(const std::wstring& fileName) { ReadSkinSection(fileName, L"CommonConst"); }
void ReadProcessFormConst(const std::wstring& fileName) { ReadSkinSection(fileName, L"ProcessForm"); }
void ReadConfigFormConst(const std::wstring& fileName) { ReadSkinSection(fileName, L"ConfigForm"); }

void ResetSkinTexts() {
  // Stores the text as written in the table, with bars and %NAME% references not yet replaced,
  // unlike a text that went through ReadSkinString.
  for (const TSkinTextEntry& e : SkinTextEntries()) *e.Value = e.BuiltIn;
  MissingSkinKeys.clear();
}
