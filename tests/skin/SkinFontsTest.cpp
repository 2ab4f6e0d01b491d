/*
 * Pins down how colours and font records turn into text and back. The colour tests parse names and
 * numbers, write them out again and resolve system colours for drawing. The font tests build
 * records with Font, compare them with parsed text, and lastly send one through an ini file on
 * disk. Parsing never fails outright: a bad colour gives the caller's default, and a bad font
 * field gives that field's default.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/IniFile.h"
#include "engine/SkinFonts.h"

namespace {

struct ColorCase {
  const wchar_t* text;
  TColor expected;
};

TEST(SkinColors, StrToColorDef) {
  // Differs from every valid result in the table, so a fallback can't pass for a parsed colour.
  const TColor def = 0x123456;
  const ColorCase cases[] = {
      {L"CLNAVY", clNavy},
      {L"clbtnface", clBtnFace},
      {L"  clRed ", clRed},
      {L"clNone", clNone},
      {L"clDefault", clDefault},
      {L"cl3DDkShadow", cl3DDkShadow},
      {L"clMenuBar", static_cast<TColor>(0xFF00001E)},
      {L"$000000FF", 0xFF},       // red: the low byte
      {L"-16777201", clBtnFace},  // 0xFF00000F
      {L"0x00FF00", 0x00FF00},
      {L"x10", 16},
      {L"-x10", -16},
      {L"+255", 255},
      {L"$FFFFFFFF", -1},
      {L"blue", def},  // not an identifier
      {L"Navy", def},
      {L"", def},
      {L"12abc", def},
      {L"$", def},
      {L"99999999999", def},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToColorDef(c.text, def), c.expected) << '"' << c.text << '"';
}

TEST(SkinColors, ColorToStringUsesIdentifiersElseEightHexDigits) {
  EXPECT_EQ(ColorToString(clBtnText), L"clBtnText");
  EXPECT_EQ(ColorToString(clNone), L"clNone");
  EXPECT_EQ(ColorToString(clSkyBlue), L"clSkyBlue");
  EXPECT_EQ(ColorToString(0x123456), L"$00123456");
  EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF000019)), L"$FF000019");  // index 25 has no name
  // The default 7 is none of the four inputs, so text that failed to parse back would show up as
  // 7.
  for (TColor c : {0x123456, static_cast<TColor>(0xFF000019), -1, 0})
    EXPECT_EQ(StrToColorDef(ColorToString(c), 7), c) << ColorToString(c);
}

TEST(SkinColors, SystemColoursResolveWhenDrawn) {
  EXPECT_EQ(SkinColorToRGB(clBtnFace, 0), GetSysColor(COLOR_BTNFACE));
  // A COLORREF holds blue in its high byte, so navy is 0x800000 and not 0x000080.
  EXPECT_EQ(SkinColorToRGB(clNavy, 0), 0x800000u);
  EXPECT_EQ(SkinColorToRGB(clNone, 0xABCDEF), 0xABCDEFu);
}

TEST(SkinFonts, DefaultsAreWrittenExactly) {
  EXPECT_EQ(FontParamToString(TFontParam{}),
            L"Tahoma,0,10,clBtnText,clNone,cl3DDkShadow,1,clBtnHighlight,clNone");
}

struct FontCase {
  const wchar_t* text;
  TFontParam expected;
};

// Starts from the default record, so the colours and shadow size keep their defaults unless a case
// sets them.
TFontParam Font(std::wstring name, uint8_t style, int size) {
  TFontParam f;
  f.Name = name;
  f.Style = style;
  f.Size = size;
  return f;
}

TEST(SkinFonts, ParsingTakesOnlyFieldsFollowedByAComma) {
  // All nine fields differ from their defaults, so a field that was skipped or read out of order
  // would be noticed.
  TFontParam full = Font(L"Verdana", 3, 12);
  full.Color = clRed;
  full.BackColor = clWhite;
  full.ShadowColor = 0x00112233;
  full.ShadowSize = 2;
  full.ActiveColor = clNavy;
  full.ActiveBackColor = clYellow;
  TFontParam badColour = Font(L"Arial", 0, 9);  // "blue" keeps the default colour
  TFontParam styleByte = Font(L"Arial", 1, 10);
  const FontCase cases[] = {
      {L"Arial,1,12", Font(L"Arial", 1, 10)},  // the size has no comma after it
      {L"Verdana", TFontParam{}},              // no comma at all: every default, the name too
      {L"Arial,,,,,,,,", Font(L"Arial", 0, 10)},
      {L" , , , , , , , , ", TFontParam{}},
      {L"Verdana,3,12,clRed,clWhite,$00112233,2,clNavy,clYellow", full},
      {L"Verdana, 3 , 12 ,CLRED,clWhite,$00112233,2,clNavy,clYellow,more,text", full},
      {L"Arial,0,9,blue,,,,,", badColour},
      {L"Arial,257,x,,,,,,", styleByte},  // the style keeps its low byte; a bad size its default
      {L"", TFontParam{}},
  };
  for (const auto& c : cases) {
    TFontParam f = StrToFontParam(c.text);
    EXPECT_EQ(FontParamToString(f), FontParamToString(c.expected)) << '"' << c.text << '"';
  }
}

TEST(SkinFonts, WriteAndReadBackThroughTheSkinFile) {
  std::wstring file = base::TempDirectory() + L"zelvar_skinfont_test.ini";
  base::DeleteFileIfExists(file);
  TFontParam f = Font(L"Courier New", 2, 11);
  f.Color = 0x00ABCDEF;  // no identifier: "$" and eight digits
  f.ActiveBackColor = clInfoBk;
  {
    // The inner block destroys the writing object before the file is read through a second one.
    base::TIniFile ini(file);
    WriteSkinFont(ini, L"Skinset_DEFxDEF", L"LabelFont", f);
    WriteSkinFont(ini, L"Skinset_DEFxDEF", L"HintFont", TFontParam{});
  }
  base::TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString(L"Skinset_DEFxDEF", L"LabelFont", L""),
            L"Courier New,2,11,$00ABCDEF,clNone,cl3DDkShadow,1,clBtnHighlight,clInfoBk");
  TFontParam back;
  ReadSkinFont(ini, L"Skinset_DEFxDEF", L"LabelFont", back);
  EXPECT_EQ(back, f);
  // A missing key gives the defaults, whatever the record held.
  ReadSkinFont(ini, L"Skinset_DEFxDEF", L"NoSuchFont", back);
  EXPECT_EQ(back, TFontParam{});
  // A name holding "," cannot survive the text form.
  TFontParam comma = Font(L"Odd,Name", 0, 10);
  // The text starts "Odd,Name,0,10": the name reads back as "Odd", "Name" lands in the style's
  // place and 0 in the size's.
  EXPECT_NE(StrToFontParam(FontParamToString(comma)), comma);
  base::DeleteFileIfExists(file);
}

}  // namespace
