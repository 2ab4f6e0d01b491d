#pragma once
// The localised texts: every user-visible and logged text, one process-wide
// variable per skin key (SkinTexts.def lists them), read from the skin file's
// sections LogConst, CommonConst, ProcessForm and ConfigForm over built-in
// texts. ConfigForm keys that ProcessForm has too live in variables with the
// prefix Cfg (CfgNextBtCaption); the copy page's text for a set destination
// folder is CopyLabelCaptionAdm, read from the key FinishLabelCaptionAdm.
#include <array>
#include <string>
#include <vector>

namespace base {
class TMemIniFile;
}

// The built-in text of every key that has no text of its own.
inline constexpr wchar_t SkinAbsent[] = L"[this str absent]";

#define SKIN_TEXT(section, key, text) extern std::wstring key;
#define SKIN_TEXT_AS(section, var, key, text) extern std::wstring var;
// Indexed by the entry number of the key; entries below the first stay empty.
#define SKIN_LIST(section, list, first, last) extern std::array<std::wstring, (last) + 1> list;
#define SKIN_DIALOG_CAPTION(index, key, text)
#define SKIN_BUTTON_CAPTION(index, key, text)
#include "engine/SkinTexts.def"
#undef SKIN_TEXT
#undef SKIN_TEXT_AS
#undef SKIN_LIST
#undef SKIN_DIALOG_CAPTION
#undef SKIN_BUTTON_CAPTION

// The message dialog's tables, by dialog type (warning, error, information,
// confirmation, custom) and by button kind (Yes ... Help).
constexpr int DialogTypeCount = 5;
constexpr int ButtonKindCount = 11;
// The CommonConst keys of the captions.
extern const std::array<const wchar_t*, DialogTypeCount> DialogCaptionKeys;
extern std::array<std::wstring, DialogTypeCount> DialogCaptions;
// The buttons' component names and the CommonConst keys of their captions.
extern const std::array<const wchar_t*, ButtonKindCount> ButtonNames;
extern std::array<std::wstring, ButtonKindCount> ButtonCaptions;
// The configuration editor copies these over the two tables at its start.
extern const std::array<const wchar_t*, DialogTypeCount> RussianDialogCaptions;
extern const std::array<const wchar_t*, ButtonKindCount> RussianButtonCaptions;

// One line per key the skin lacks: tab, "Section: ", section, " Ident: ",
// key, CR LF.
extern std::wstring MissingSkinKeys;

// Sets value to the key's text, or to builtIn when the section lacks the key
// (and records it in MissingSkinKeys); then "|" becomes CR LF and %NAME%
// references are expanded.
void ReadSkinString(const base::TMemIniFile& ini, const std::wstring& section, const std::wstring& key,
                    std::wstring& value, const std::wstring& builtIn);

// Each reads its section from the skin file; a missing file changes nothing.
void ReadLogConst(const std::wstring& fileName);
void ReadCommonConst(const std::wstring& fileName);
void ReadProcessFormConst(const std::wstring& fileName);
void ReadConfigFormConst(const std::wstring& fileName);

// One text to read: its section and key, where it goes, its built-in text.
struct TSkinTextEntry {
  const wchar_t* Section;
  std::wstring Key;
  std::wstring* Value;  // not owned
  const wchar_t* BuiltIn;
};
// Every text of the four sections in reading order, lists and tables expanded.
const std::vector<TSkinTextEntry>& SkinTextEntries();

// Back to the built-in texts, MissingSkinKeys emptied (tests call it).
void ResetSkinTexts();
