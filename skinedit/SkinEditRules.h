#pragma once
// The skin editor's rules without windows: the pages and their template
// sections, what each value type offers, the Skinset lists, the test run's
// parameters, and the position, margin and font strings of the value editors.
#include <string>
#include <string_view>
#include <vector>

#include "base/StringList.h"
#include "base/TextFile.h"
#include "engine/SkinFonts.h"
#include "engine/Skinsets.h"
#include "ui/ValueListEditor.h"

// One page of the editor: its template section, its tab and the skin section
// it edits (empty: the chosen Skinset section).
struct TSkinPage {
  const wchar_t* TemplateSection;
  const wchar_t* Caption;
  const wchar_t* SkinSection;
};
constexpr int SkinPageCount = 8;
extern const TSkinPage SkinPages[SkinPageCount];
constexpr int SkinsetPage = 3;

extern const wchar_t* const SkinTemplateFileName;  // "SkinEd.templ"

// The entries of the test page list; entry i shows demonstration stage i + 1.
constexpr int TestStageCount = 15;
extern const wchar_t* const TestStageNames[TestStageCount];

// The type named by a template line list (key=type); an absent key is "str".
std::wstring TemplateType(const base::TStringList& templ, std::wstring_view key);
ui::TEditStyle EditStyleOfType(std::wstring_view type);
// The key cell's colour (blue-green-red).
ui::TColor KeyCellColor(std::wstring_view type);
// The key's text colour, readable on the key cell's colour.
ui::TColor KeyTextColor(std::wstring_view type);

// A value after another program wrote the file: kept as the editor holds it,
// taken from the file, or changed on both sides and to be asked about.
// Saved is the value the file held when the editor last read or wrote it.
enum TMergeResult { mrKeep, mrTakeFile, mrConflict };
TMergeResult MergeSkinValue(const std::wstring& saved, const std::wstring& mine, const std::wstring& file);

// The entries a pick list of the type offers; sections are those of the section list.
void PickListOfType(std::wstring_view type, const std::vector<std::wstring>& sections,
                    base::TStringList& out);

// Of the skin file's section names: the Skinset sections to edit, and the
// screen sizes the file describes.
void SkinsetLists(const base::TStringList& sectionNames, std::vector<std::wstring>& sections,
                  std::vector<std::wstring>& sizes);
// A size "WIDTHxHEIGHT" split at its first lower-case "x".
void SplitScreenSize(std::wstring_view text, std::wstring& width, std::wstring& height);
// The installer's command line for a test of the skin.
std::wstring TestParameters(int stageEntry, bool border, bool liveEdit, const std::wstring& skinPath,
                            const std::wstring& width, const std::wstring& height);

// The bytes of the text in the encoding, where every line that was not
// edited keeps the bytes it had in the original file: bytes that the
// encoding cannot read (invalid UTF-8) survive a save of other keys.
std::string EncodeKeepingLines(const std::string& original, const std::wstring& text,
                               base::TTextEncoding encoding);

// The name of a custom colour slot (0 to 15: "ColorA" to "ColorP") and the text the slot holds.
std::wstring CustomColorName(int slot);
std::wstring CustomColorText(ui::TColor color);

// The trimmed text after the first occurrence of the token (any case), up to
// the blank before the next token; empty when the token is absent.
std::wstring GetTokenValue(std::wstring_view text, std::wstring_view token);

// A control position: each of the ten tokens checked or not, with its number as typed.
struct TPositionField {
  bool Checked = false;
  std::wstring Value;
};
enum TPositionToken {
  ptLeft,
  ptInvLeft,
  ptTop,
  ptInvTop,
  ptRight,
  ptInvRight,
  ptBottom,
  ptInvBottom,
  ptWidth,
  ptHeight,
  ptCount
};
struct TControlPosition {
  TPositionField Fields[ptCount];
};
TControlPosition ParseControlPosition(std::wstring_view text);
std::wstring ControlPositionToString(const TControlPosition& p);

// The four margins, each as typed ("0" when absent).
struct TMargins {
  std::wstring Left = L"0", Top = L"0", Right = L"0", Bottom = L"0";
};
TMargins ParseMargins(std::wstring_view text);
std::wstring MarginsToString(const TMargins& m);

// The font string of a skin font, and back (the skin model's text form).
TFontParam StringToFontParam(std::wstring_view text);
