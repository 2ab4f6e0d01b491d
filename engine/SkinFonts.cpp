/*
 * Converts skin colours and fonts between their text form and TColor and TFontParam. Reading a
 * font goes from ReadSkinFont through StrToFontParam, which cuts the text at commas and hands each
 * non-blank field to StoreField; colour fields go on to StrToColorDef. Writing takes the opposite
 * way through FontParamToString and ColorToString. Both directions share the table of colour
 * names, and text that cannot be read leaves a default in place instead of raising an error.
 */
#include "engine/SkinFonts.h"

#include <windows.h>

#include "base/Str.h"

namespace {

struct ColorIdent {
  TColor color;
  const wchar_t* name;
};

// Searched in both directions, by value and by name. System colour 25 has no entry, so
// ColorToString writes it as "$FF000019".
const ColorIdent kColorIdents[] = {
    {clBlack, L"clBlack"},
    {clMaroon, L"clMaroon"},
    {clGreen, L"clGreen"},
    {clOlive, L"clOlive"},
    {clNavy, L"clNavy"},
    {clPurple, L"clPurple"},
    {clTeal, L"clTeal"},
    {clGray, L"clGray"},
    {clSilver, L"clSilver"},
    {clRed, L"clRed"},
    {clLime, L"clLime"},
    {clYellow, L"clYellow"},
    {clBlue, L"clBlue"},
    {clFuchsia, L"clFuchsia"},
    {clAqua, L"clAqua"},
    {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"},
    {clSkyBlue, L"clSkyBlue"},
    {clCream, L"clCream"},
    {clMedGray, L"clMedGray"},
    {clNone, L"clNone"},
    {clDefault, L"clDefault"},
    {clScrollBar, L"clScrollBar"},
    {clBackground, L"clBackground"},
    {clActiveCaption, L"clActiveCaption"},
    {clInactiveCaption, L"clInactiveCaption"},
    {clMenu, L"clMenu"},
    {clWindow, L"clWindow"},
    {clWindowFrame, L"clWindowFrame"},
    {clMenuText, L"clMenuText"},
    {clWindowText, L"clWindowText"},
    {clCaptionText, L"clCaptionText"},
    {clActiveBorder, L"clActiveBorder"},
    {clInactiveBorder, L"clInactiveBorder"},
    {clAppWorkSpace, L"clAppWorkSpace"},
    {clHighlight, L"clHighlight"},
    {clHighlightText, L"clHighlightText"},
    {clBtnFace, L"clBtnFace"},
    {clBtnShadow, L"clBtnShadow"},
    {clGrayText, L"clGrayText"},
    {clBtnText, L"clBtnText"},
    {clInactiveCaptionText, L"clInactiveCaptionText"},
    {clBtnHighlight, L"clBtnHighlight"},
    {cl3DDkShadow, L"cl3DDkShadow"},
    {cl3DLight, L"cl3DLight"},
    {clInfoText, L"clInfoText"},
    {clInfoBk, L"clInfoBk"},
    {clHotLight, L"clHotLight"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"},
    {clMenuHighlight, L"clMenuHighlight"},
    {clMenuBar, L"clMenuBar"},
};
// Adding or removing a colour means changing this count as well.
static_assert(sizeof(kColorIdents) / sizeof(kColorIdents[0]) == 52);

// The missing-key text: nine blank fields, which yield every default.
constexpr const wchar_t* kNoFont = L" , , , , , , , , ";

}  // namespace

// The two special values must be caught first: their top bytes are not 0xFF, so the last line
// would turn clNone into 0xFFFFFF (white) and clDefault into 0 (black).
uint32_t SkinColorToRGB(TColor c, uint32_t fallbackRGB) {
  if (c == clNone || c == clDefault) return fallbackRGB;
  // A top byte of 0xFF marks a system colour, whose index is in the low byte: 0xFF00000F asks for
  // index 15.
  if ((static_cast<uint32_t>(c) & 0xFF000000u) == 0xFF000000u) return GetSysColor(c & 0xFF);
  return static_cast<uint32_t>(c) & 0xFFFFFF;
}

std::wstring ColorToIdent(TColor c) {
  for (const auto& id : kColorIdents)
    if (id.color == c) return id.name;
  return {};
}

std::wstring ColorToString(TColor c) {
  std::wstring id = ColorToIdent(c);
  return id.empty() ? L"$" + base::IntToHex(static_cast<uint32_t>(c), 8) : id;
}

TColor StrToColorDef(std::wstring_view text, TColor def) {
  std::wstring s = base::Trim(text);
  if (s.empty()) return def;
  for (const auto& id : kColorIdents)
    if (base::SameText(s, id.name)) return id.color;
  // The integer reader knows "$" and "0x"; a bare "x" after the sign means hex too.
  size_t i = (s[0] == L'-' || s[0] == L'+') ? 1 : 0;
  // "x0000FF" becomes "$0000FF", which is clRed because red is in the low byte. The size test
  // covers a text that is only a sign.
  if (i < s.size() && (s[i] == L'x' || s[i] == L'X')) s[i] = L'$';
  int v;
  return base::TryStrToInt(s, v) ? static_cast<TColor>(v) : def;
}

namespace {

// Each conversion gets the field's present value as its fallback, so an unreadable number or
// colour keeps the default. The field numbers must follow the order in which FontParamToString
// writes.
void StoreField(TFontParam& f, int field, const std::wstring& text) {
  switch (field) {
    case 0:
      f.Name = text;
      break;
    case 1:
      // Only the low 8 bits are kept, so 257 is stored as 1.
      f.Style = static_cast<uint8_t>(base::StrToIntDef(text, f.Style));
      break;
    case 2:
      f.Size = base::StrToIntDef(text, f.Size);
      break;
    case 3:
      f.Color = StrToColorDef(text, f.Color);
      break;
    case 4:
      f.BackColor = StrToColorDef(text, f.BackColor);
      break;
    case 5:
      f.ShadowColor = StrToColorDef(text, f.ShadowColor);
      break;
    case 6:
      f.ShadowSize = base::StrToIntDef(text, f.ShadowSize);
      break;
    case 7:
      f.ActiveColor = StrToColorDef(text, f.ActiveColor);
      break;
    default:
      f.ActiveBackColor = StrToColorDef(text, f.ActiveBackColor);
      break;
  }
}

}  // namespace

// A default TFontParam gives "Tahoma,0,10,clBtnText,clNone,cl3DDkShadow,1,clBtnHighlight,clNone".
std::wstring FontParamToString(const TFontParam& f) {
  return f.Name + L"," + base::IntToStr(f.Style) + L"," + base::IntToStr(f.Size) + L"," +
         ColorToString(f.Color) + L"," + ColorToString(f.BackColor) + L"," + ColorToString(f.ShadowColor) +
         L"," + base::IntToStr(f.ShadowSize) + L"," + ColorToString(f.ActiveColor) + L"," +
         ColorToString(f.ActiveBackColor);
}

TFontParam StrToFontParam(std::wstring_view text) {
  TFontParam f;
  std::wstring rest(text);
  for (int field = 0; field < 8; ++field) {
    size_t comma = rest.find(L',');
    // With "Arial,1" the name is taken, but no comma follows the "1", so Style stays 0.
    if (comma == std::wstring::npos) return f;
    std::wstring value = base::Trim(std::wstring_view(rest).substr(0, comma));
    if (!value.empty()) StoreField(f, field, value);
    rest.erase(0, comma + 1);
  }
  // The ninth field needs no comma after it; if there is one, it and everything behind it are
  // ignored.
  std::wstring last = base::Trim(std::wstring_view(rest).substr(0, rest.find(L',')));
  if (!last.empty()) StoreField(f, 8, last);
  return f;
}

void ReadSkinFont(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                  TFontParam& font) {
  std::wstring text = ini.ReadString(section, key, kNoFont);
  // The cut comes before parsing, so a field that crosses the limit is shortened and later ones
  // keep their defaults.
  if (text.size() > 2047) text.resize(2047);
  // The whole font is replaced; what the caller had in it does not serve as a fallback.
  font = StrToFontParam(text);
}

void WriteSkinFont(base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                   const TFontParam& font) {
  ini.WriteString(section, key, FontParamToString(font));
}
