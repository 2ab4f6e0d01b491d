/*
 * Holds the tables and text rules of the skin editor: what a type word means for a row, how
 * positions and margins are read and written, how a test is started and how a changed file is put
 * together. The functions work on their arguments and constant tables and touch neither windows
 * nor files, so they can be called in any order. GetTokenValue underlies both parsers, and the
 * writers produce the spacing it expects. MergeSkinValue and EncodeKeepingLines protect what the
 * file already holds when the editor writes it.
 */
#include "skinedit/SkinEditRules.h"

#include <deque>
#include <map>

#include "base/Str.h"

// Each row gives the template section, the tab caption and the skin section. The fourth has no
// fixed skin section, as PageSection supplies the chosen one.
const TSkinPage SkinPages[SkinPageCount] = {
    {L"Common_Info", L"Глобальные настройки", L"Common_Info"},
    {L"Interface", L"Общее: настройки интерфейса", L"Interface"},
    {L"Sound", L"Общее: настройки звуков", L"Sound"},
    {L"Skinset_DEFxDEF", L"Элементы управления", L""},
    {L"ProcessForm", L"Язык: главная форма", L"ProcessForm"},
    {L"ConfigForm", L"Язык: форма ответов", L"ConfigForm"},
    {L"CommonConst", L"Язык: общие константы", L"CommonConst"},
    {L"LogConst", L"Язык: константы лога", L"LogConst"},
};

const wchar_t* const SkinTemplateFileName = L"SkinEd.templ";

// The position matters: the first entry starts the installer with /demo:1, the fifteenth with
// /demo:15.
const wchar_t* const TestStageNames[TestStageCount] = {
    L"Страница приветствия с таймером",
    L"Страница приветствия с таймером и ReadMe",
    L"Страница приветствия",
    L"Страница приветствия c ReadMe",
    L"Страница лицензионного соглашения",
    L"Страница выбора пресета",
    L"Страница выбора программ",
    L"Страница подтверждения выбора",
    L"Страница подготовки установки",
    L"Страница установки программ",
    L"Страница завершения установки",
    L"Страница перезагрузки/выключения c логом",
    L"Страница перезагрузки/выключения",
    L"Страница завершения работы с логом",
    L"Страница завершения работы",
};

namespace {

// The colour has red in its lowest byte and blue in the third, which is how KeyTextColor takes it
// apart.
struct TTypeInfo {
  const wchar_t* Name;
  ui::TEditStyle Style;
  ui::TColor Color;
};

const TTypeInfo KnownTypes[] = {
    {L"str", ui::esSimple, 0xF0FBFF},        {L"data", ui::esSimple, 0xFFFFFF},
    {L"int", ui::esSimple, 0xED9564},        {L"bol", ui::esPickList, 0xFACE87},
    {L"enum", ui::esPickList, 0xE16941},     {L"sectenum", ui::esPickList, 0xCD0000},
    {L"color", ui::esEllipsis, 0x32CD9A},    {L"control", ui::esEllipsis, 0x00FC7C},
    {L"margin", ui::esEllipsis, 0xAACD66},   {L"font", ui::esEllipsis, 0x98FB98},
    {L"file.bmp", ui::esEllipsis, 0x71B33C}, {L"file.wav", ui::esEllipsis, 0x71B33C},
    {L"file.mid", ui::esEllipsis, 0x71B33C}, {L"ver", ui::esEllipsis, 0xFFFFFF},
};

// Type names are the template's own words: compared as written.
const TTypeInfo* FindType(std::wstring_view type) {
  // Null means an unknown word; the callers then fall back to the ellipsis button and a white
  // cell.
  for (const TTypeInfo& t : KnownTypes)
    if (type == t.Name) return &t;
  return nullptr;
}

bool ContainsText(std::wstring_view s, std::wstring_view part) {
  return base::UpperCase(s).find(base::UpperCase(part)) != std::wstring::npos;
}

}  // namespace

std::wstring TemplateType(const base::TStringList& templ, std::wstring_view key) {
  int i = templ.IndexOfName(key);
  return i < 0 ? L"str" : templ.ValueFromIndex(i);
}

ui::TEditStyle EditStyleOfType(std::wstring_view type) {
  const TTypeInfo* t = FindType(type);
  return t ? t->Style : ui::esEllipsis;
}

ui::TColor KeyCellColor(std::wstring_view type) {
  const TTypeInfo* t = FindType(type);
  return t ? t->Color : 0xFFFFFF;
}

// Weighs the channels by how bright they look. 0xCD0000 is blue 205 alone, which gives 23 and
// white text; 0xE16941 gives 106 and keeps black.
ui::TColor KeyTextColor(std::wstring_view type) {
  const ui::TColor back = KeyCellColor(type);
  const int r = back & 0xFF, g = (back >> 8) & 0xFF, b = (back >> 16) & 0xFF;
  // Black text stays on every light or middle colour; on a dark one it is lost.
  return (299 * r + 587 * g + 114 * b) / 1000 < 96 ? ui::clWhite : ui::clBlack;
}

// The first test comes before the conflict: the same change made on both sides needs no question.
// From a saved 1, the pair 2 and 2 is kept, 1 and 2 takes the file's, and 2 and 3 is a conflict.
TMergeResult MergeSkinValue(const std::wstring& saved, const std::wstring& mine, const std::wstring& file) {
  if (mine == file || file == saved) return mrKeep;
  return mine == saved ? mrTakeFile : mrConflict;
}

void PickListOfType(std::wstring_view type, const std::vector<std::wstring>& sections,
                    base::TStringList& out) {
  out.Clear();
  if (type == L"bol") {
    for (const wchar_t* v : {L"0", L"1"}) out.Add(v);
  } else if (type == L"enum") {
    for (const wchar_t* v : {L"0", L"1", L"2", L"3"}) out.Add(v);
  } else if (type == L"sectenum") {
    // The empty entry lets the author clear the reference; WriteValueList then removes the key.
    out.Add(L"");
    for (const std::wstring& s : sections) out.Add(s);
  }
}

void SkinsetLists(const base::TStringList& sectionNames, std::vector<std::wstring>& sections,
                  std::vector<std::wstring>& sizes) {
  sections.clear();
  sizes.clear();
  for (const std::wstring& name : sectionNames) {
    if (!ContainsText(name, L"Skinset") || ContainsText(name, L"Tmp")) continue;
    sections.push_back(name);
    // Skinset_ has eight characters, so Skinset_1024x768 gives 1024x768. The DEFxDEF section can
    // be edited but is no screen size, so it stays out of the sizes.
    std::wstring size = name.size() > 8 ? name.substr(8) : std::wstring();
    if (base::UpperCase(size) != L"DEFXDEF") sizes.push_back(size);
  }
}

// Without a small x the whole text becomes the width and the height stays empty, since substr
// accepts npos as a length.
void SplitScreenSize(std::wstring_view text, std::wstring& width, std::wstring& height) {
  size_t x = text.find(L'x');
  width = std::wstring(text.substr(0, x));
  height = x == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(x + 1));
}

// Each option brings its own leading space. The path is quoted because it may contain spaces.
// Entry 0 with a border at 800 by 600 begins with /demo:1 /border and ends with /W:800 /H:600.
std::wstring TestParameters(int stageEntry, bool border, bool liveEdit, const std::wstring& skinPath,
                            const std::wstring& width, const std::wstring& height) {
  std::wstring p = L" /demo:" + base::IntToStr(stageEntry + 1);
  if (border) p += L" /border";
  if (liveEdit) p += L" /liveedit";
  p += L" /altskin:\"" + skinPath + L"\"";
  p += L" /W:" + width + L" /H:" + height;
  return p;
}

std::wstring CustomColorName(int slot) {
  // Slots 0 to 15 give ColorA to ColorP, and 16 starts again at ColorA.
  return std::wstring(L"Color") + static_cast<wchar_t>(L'A' + slot % 16);
}

std::wstring CustomColorText(ui::TColor color) {
  return base::IntToHex(static_cast<uint32_t>(color), 8).substr(1);
}

std::wstring GetTokenValue(std::wstring_view text, std::wstring_view token) {
  if (token.empty()) return L"";
  size_t at = base::UpperCase(text).find(base::UpperCase(token));
  if (at == std::wstring::npos) return L"";
  size_t start = at + token.size();
  // Tokens are a letter and a colon, so the search from at + 2 skips the token's own colon and
  // finds that of the next one.
  size_t colon = text.find(L':', at + 2);
  if (colon == std::wstring_view::npos) return base::Trim(text.substr(start));
  // Steps back over the next token's letter and the space before it. In " L:10 T:20" the value of
  // L: starts at 3, the next colon is at 7 and the end at 5, which leaves 10.
  size_t end = colon >= 2 ? colon - 2 : 0;
  if (end <= start) return L"";
  return base::Trim(text.substr(start, end - start));
}

namespace {

struct TTokenForm {
  const wchar_t* Token;
  TPositionToken Plain;
  TPositionToken Negative;  // ptCount: no negative form
};
const TTokenForm PositionTokens[] = {
    {L"L:", ptLeft, ptInvLeft},     {L"T:", ptTop, ptInvTop},  {L"R:", ptRight, ptInvRight},
    {L"B:", ptBottom, ptInvBottom}, {L"W:", ptWidth, ptCount}, {L"H:", ptHeight, ptCount},
};

}  // namespace

TControlPosition ParseControlPosition(std::wstring_view text) {
  TControlPosition p;
  for (const TTokenForm& t : PositionTokens) {
    std::wstring v = GetTokenValue(text, t.Token);
    if (v.empty()) continue;
    // The sign chooses the field and is then taken off the value: L:-5 checks ptInvLeft with 5. So
    // -0 stays different from 0, which a number would not keep.
    bool negative = t.Negative != ptCount && v.find(L'-') != std::wstring::npos;
    TPositionField& part = p.Fields[negative ? t.Negative : t.Plain];
    part.Checked = true;
    part.Value = negative ? base::ReplaceAll(v, L"-", L"") : v;
  }
  return p;
}

// The prefixes are indexed by TPositionToken and must follow its order. The minus taken off in
// parsing comes back from the prefix, and the leading space is the one GetTokenValue steps over.
std::wstring ControlPositionToString(const TControlPosition& p) {
  static const wchar_t* const Prefixes[ptCount] = {L" L:",  L" L:-", L" T:",  L" T:-", L" R:",
                                                   L" R:-", L" B:",  L" B:-", L" W:",  L" H:"};
  std::wstring s;
  for (int i = 0; i < ptCount; ++i)
    if (p.Fields[i].Checked) s += Prefixes[i] + p.Fields[i].Value;
  return s;
}

TMargins ParseMargins(std::wstring_view text) {
  TMargins m;
  std::wstring* fields[] = {&m.Left, &m.Top, &m.Right, &m.Bottom};
  const wchar_t* tokens[] = {L"L:", L"T:", L"R:", L"B:"};
  for (int i = 0; i < 4; ++i) {
    std::wstring v = GetTokenValue(text, tokens[i]);
    // A margin the text does not name keeps the default of TMargins, and MarginsToString then
    // writes it out with the others.
    if (!v.empty()) *fields[i] = v;
  }
  return m;
}

std::wstring MarginsToString(const TMargins& m) {
  return L" L:" + m.Left + L" T:" + m.Top + L" R:" + m.Right + L" B:" + m.Bottom;
}

TFontParam StringToFontParam(std::wstring_view text) { return StrToFontParam(text); }

namespace {

// Pieces up to and with each line feed; the last piece may lack one.
template <class S>
std::vector<S> SplitAfterLineFeeds(const S& text) {
  // Joined again, the pieces give the text unchanged. An empty text has none, and a final line
  // feed adds no empty piece.
  std::vector<S> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find(typename S::value_type('\n'), from);
    end = end == S::npos ? text.size() : end + 1;
    lines.push_back(text.substr(from, end - from));
    from = end;
  }
  return lines;
}

}  // namespace

std::string EncodeKeepingLines(const std::string& original, const std::wstring& text,
                               base::TTextEncoding encoding) {
  base::TTextEncoding read = base::TTextEncoding::Ansi;
  const std::wstring decoded = base::DecodeText(original, read);
  // Only a byte encoding read and written alike has lines to keep; a line
  // feed is never part of a character in either.
  if (read != encoding || (encoding != base::TTextEncoding::Ansi && encoding != base::TTextEncoding::Utf8))
    return base::EncodeText(text, encoding);
  const bool utf8 = encoding == base::TTextEncoding::Utf8;
  const std::string bom = utf8 ? "\xEF\xBB\xBF" : "";
  // The lines of the bytes and of the text they were read as, paired in
  // order: a line read alone could read otherwise (the decoder drops the end
  // of its input after a cut sequence).
  const std::vector<std::string> byteLines = SplitAfterLineFeeds(original.substr(bom.size()));
  const std::vector<std::wstring> readLines = SplitAfterLineFeeds(decoded);
  // With unequal counts a line could be paired with the bytes of another, so the whole text is
  // encoded anew.
  if (byteLines.size() != readLines.size()) return base::EncodeText(text, encoding);
  // The original lines by the text each reads as, in file order.
  std::map<std::wstring, std::deque<std::string>> kept;
  // Equal lines share a queue and are handed out once each, in file order; a copy beyond those in
  // the original is encoded anew. The line end is part of the key, so a line with another ending
  // does not match.
  for (size_t i = 0; i < byteLines.size(); ++i) kept[readLines[i]].push_back(byteLines[i]);
  std::string out = bom;
  for (const std::wstring& line : SplitAfterLineFeeds(text)) {
    auto f = kept.find(line);
    if (f != kept.end() && !f->second.empty()) {
      out += f->second.front();
      f->second.pop_front();
    } else {
      out += utf8 ? base::WideToUtf8(line) : base::WideToAnsi(line);
    }
  }
  return out;
}
