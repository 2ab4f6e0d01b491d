#pragma once
// Colours and fonts as the skin file writes them: colour identifiers or
// numbers, and fonts as nine comma-separated fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/IniFile.h"

// 0x00BBGGRR a fixed colour; 0xFF0000nn the system colour nn, resolved when
// drawn; clNone no colour; clDefault the control's own colour.
using TColor = int32_t;

constexpr TColor SkinSysColor(int index) {
  return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index));
}
constexpr TColor SkinRGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = SkinRGB(0, 0, 0);
constexpr TColor clMaroon = SkinRGB(128, 0, 0);
constexpr TColor clGreen = SkinRGB(0, 128, 0);
constexpr TColor clOlive = SkinRGB(128, 128, 0);
constexpr TColor clNavy = SkinRGB(0, 0, 128);
constexpr TColor clPurple = SkinRGB(128, 0, 128);
constexpr TColor clTeal = SkinRGB(0, 128, 128);
constexpr TColor clGray = SkinRGB(128, 128, 128);
constexpr TColor clSilver = SkinRGB(192, 192, 192);
constexpr TColor clRed = SkinRGB(255, 0, 0);
constexpr TColor clLime = SkinRGB(0, 255, 0);
constexpr TColor clYellow = SkinRGB(255, 255, 0);
constexpr TColor clBlue = SkinRGB(0, 0, 255);
constexpr TColor clFuchsia = SkinRGB(255, 0, 255);
constexpr TColor clAqua = SkinRGB(0, 255, 255);
constexpr TColor clWhite = SkinRGB(255, 255, 255);
constexpr TColor clMoneyGreen = SkinRGB(192, 220, 192);
constexpr TColor clSkyBlue = SkinRGB(166, 202, 240);
constexpr TColor clCream = SkinRGB(255, 251, 240);
constexpr TColor clMedGray = SkinRGB(160, 160, 164);
constexpr TColor clScrollBar = SkinSysColor(0);
constexpr TColor clBackground = SkinSysColor(1);
constexpr TColor clActiveCaption = SkinSysColor(2);
constexpr TColor clInactiveCaption = SkinSysColor(3);
constexpr TColor clMenu = SkinSysColor(4);
constexpr TColor clWindow = SkinSysColor(5);
constexpr TColor clWindowFrame = SkinSysColor(6);
constexpr TColor clMenuText = SkinSysColor(7);
constexpr TColor clWindowText = SkinSysColor(8);
constexpr TColor clCaptionText = SkinSysColor(9);
constexpr TColor clActiveBorder = SkinSysColor(10);
constexpr TColor clInactiveBorder = SkinSysColor(11);
constexpr TColor clAppWorkSpace = SkinSysColor(12);
constexpr TColor clHighlight = SkinSysColor(13);
constexpr TColor clHighlightText = SkinSysColor(14);
constexpr TColor clBtnFace = SkinSysColor(15);
constexpr TColor clBtnShadow = SkinSysColor(16);
constexpr TColor clGrayText = SkinSysColor(17);
constexpr TColor clBtnText = SkinSysColor(18);
constexpr TColor clInactiveCaptionText = SkinSysColor(19);
constexpr TColor clBtnHighlight = SkinSysColor(20);
constexpr TColor cl3DDkShadow = SkinSysColor(21);
constexpr TColor cl3DLight = SkinSysColor(22);
constexpr TColor clInfoText = SkinSysColor(23);
constexpr TColor clInfoBk = SkinSysColor(24);
constexpr TColor clHotLight = SkinSysColor(26);
constexpr TColor clGradientActiveCaption = SkinSysColor(27);
constexpr TColor clGradientInactiveCaption = SkinSysColor(28);
constexpr TColor clMenuHighlight = SkinSysColor(29);
constexpr TColor clMenuBar = SkinSysColor(30);

// The RGB value to draw with: system colours resolved, clNone and clDefault
// given as the fallback.
uint32_t SkinColorToRGB(TColor c, uint32_t fallbackRGB);

// The identifier of the colour, or empty when it has none.
std::wstring ColorToIdent(TColor c);
// The identifier, else "$" and eight hexadecimal digits.
std::wstring ColorToString(TColor c);
// An identifier (any case), else a number (decimal, or hexadecimal after "$",
// "x" or "0x", with an optional sign), else def.
TColor StrToColorDef(std::wstring_view text, TColor def);

// TFontParam.Style bits.
enum : uint8_t { fpBold = 1, fpItalic = 2, fpUnderline = 4, fpStrikeOut = 8 };

struct TFontParam {
  std::wstring Name = L"Tahoma";
  uint8_t Style = 0;
  int32_t Size = 10;
  TColor Color = clBtnText;
  TColor BackColor = clNone;
  TColor ShadowColor = cl3DDkShadow;
  int32_t ShadowSize = 1;
  TColor ActiveColor = clBtnHighlight;
  TColor ActiveBackColor = clNone;

  bool operator==(const TFontParam&) const = default;
};

// The text form: the nine fields joined by "," without blanks.
std::wstring FontParamToString(const TFontParam& f);
// Parses the text form over the defaults. A field is taken only when a comma
// follows it (the last one excepted), so a short text keeps later defaults.
TFontParam StrToFontParam(std::wstring_view text);

void ReadSkinFont(const base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                  TFontParam& font);
void WriteSkinFont(base::TMemIniFile& ini, std::wstring_view section, std::wstring_view key,
                   const TFontParam& font);
