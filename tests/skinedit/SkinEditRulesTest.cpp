// The skin editor's rules as tables: value types, Skinset lists, the test
// run's parameters, and the position, margin and font strings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "SkinEditTestUtil.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/TextFile.h"
#include "skinedit/SkinEditRules.h"

namespace {

// Checks the skin editor's free functions without opening a window: most tests walk a local table
// of inputs and expected results, so a new case is usually one more row. Strings are parsed and
// written back, which pins both the fields read and the exact spelling saved. Two tests read the
// SkinEd.templ and skin.ini of the source tree, so an edit to either file can fail them. The last
// test feeds raw bytes through decoding, an edit and encoding. The helper here weighs red (the low
// byte), green and blue into a brightness of 0 to 255, which the contrast check on cell colours
// uses.
int Brightness(ui::TColor c) {
  return (299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF)) / 1000;
}

// Every type that SkinEd.templ gives a key: the editor offers its values as
// the type needs (typed in, picked from a list, or through a dialog), in a
// cell coloured for the type, with text that stands out from it.
TEST(SkinEditRules, TypesGiveEditStylesColoursAndPickLists) {
  struct TKind {
    const wchar_t* type;
    ui::TEditStyle style;
  };
  // Each type the template uses needs a row here, or the lookup below ends the test.
  const TKind kinds[] = {
      {L"str", ui::esSimple},        {L"int", ui::esSimple},        {L"bol", ui::esPickList},
      {L"enum", ui::esPickList},     {L"sectenum", ui::esPickList}, {L"color", ui::esEllipsis},
      {L"control", ui::esEllipsis},  {L"margin", ui::esEllipsis},   {L"font", ui::esEllipsis},
      {L"file.bmp", ui::esEllipsis}, {L"file.wav", ui::esEllipsis}, {L"file.mid", ui::esEllipsis},
      {L"ver", ui::esEllipsis},
  };
  base::TMemIniFile shipped(setest::SourceFile("skinedit/SkinEd.templ"));
  ASSERT_TRUE(shipped.Loaded());
  // A set, so a type shared by many keys is checked once.
  std::set<std::wstring> used;
  base::TStringList sections, keys;
  shipped.ReadSections(sections);
  for (const std::wstring& section : sections) {
    shipped.ReadSection(section, keys);
    for (const std::wstring& key : keys) used.insert(shipped.ReadString(section, key, L""));
  }
  // Guards against a template that loads but yields few keys, where the loop below would pass with
  // almost nothing checked.
  ASSERT_GE(used.size(), 10u);
  for (const std::wstring& type : used) {
    SCOPED_TRACE(base::WideToUtf8(type));
    // Stays null when no row matches; the ASSERT after the search then leaves the test before the
    // pointer is used.
    const TKind* kind = nullptr;
    for (const TKind& k : kinds)
      if (type == k.type) kind = &k;
    ASSERT_NE(kind, nullptr) << "a type the editor does not know";
    EXPECT_EQ(EditStyleOfType(type), kind->style);
    // An unknown type gets a white cell: every known one but the version its own colour.
    if (type != L"ver") EXPECT_NE(KeyCellColor(type), KeyCellColor(L"no such type"));
    // Text and cell must differ by at least 96 of the 255 brightness steps, whichever of the two
    // is the lighter.
    EXPECT_GE(std::abs(Brightness(KeyTextColor(type)) - Brightness(KeyCellColor(type))), 96);
    base::TStringList picks;
    // One section name is passed because the list for sectenum is built from the names given, not
    // from fixed values.
    PickListOfType(type, {L"Skinset_DEFxDEF"}, picks);
    EXPECT_EQ(picks.Count() > 0, kind->style == ui::esPickList);
  }
  EXPECT_EQ(KeyTextColor(L"sectenum"), ui::clWhite);     // the dark blue cell
  EXPECT_EQ(EditStyleOfType(L"Color"), ui::esEllipsis);  // type names as written: unknown

  // One list serves all four calls, so each call must replace what the one before left: str has to
  // empty the three entries of sectenum.
  base::TStringList list;
  PickListOfType(L"bol", {}, list);
  EXPECT_EQ(list.Text(), L"0\r\n1\r\n");
  PickListOfType(L"enum", {}, list);
  EXPECT_EQ(list.Text(), L"0\r\n1\r\n2\r\n3\r\n");
  // The list opens with an empty entry, so the value can also be left blank; the section names
  // follow in the order given.
  PickListOfType(L"sectenum", {L"Skinset_DEFxDEF", L"Skinset_800x600"}, list);
  EXPECT_EQ(list.Text(), L"\r\nSkinset_DEFxDEF\r\nSkinset_800x600\r\n");
  PickListOfType(L"str", {}, list);
  EXPECT_EQ(list.Count(), 0);

  base::TStringList templ;
  // Three different answers: a finds A whatever the case, C is present with an empty type and
  // stays empty, and the absent D falls back to str.
  templ.SetText(L"A=color\r\nB=bol\r\nC=");
  EXPECT_EQ(TemplateType(templ, L"a"), L"color");
  EXPECT_EQ(TemplateType(templ, L"C"), L"");
  EXPECT_EQ(TemplateType(templ, L"D"), L"str");
}

TEST(SkinEditRules, SkinsetSectionsAndSizes) {
  base::TStringList names;
  // The prefix matches in any case but must start the name, so TMP_Skinset_800x600 is left out,
  // and so is Skinset_Tmp1. DEFxDEF is a section without being a size, while defxdef2 counts as
  // both.
  names.SetText(
      L"Common_Info\r\nSkinset_DEFxDEF\r\nSkinset_1024x768\r\nSkinset_Tmp1\r\nTMP_Skinset_800x600\r\n"
      L"skinset_defxdef2\r\nInterface");
  std::vector<std::wstring> sections, sizes;
  SkinsetLists(names, sections, sizes);
  EXPECT_EQ(sections,
            (std::vector<std::wstring>{L"Skinset_DEFxDEF", L"Skinset_1024x768", L"skinset_defxdef2"}));
  EXPECT_EQ(sizes, (std::vector<std::wstring>{L"1024x768", L"defxdef2"}));

  struct TSize {
    const wchar_t *text, *width, *height;
  };
  // Only a small x divides: 800X600x1 gives 800X600 and 1.
  const TSize split[] = {{L"1024x768", L"1024", L"768"}, {L"800X600x1", L"800X600", L"1"}, {L"", L"", L""}};
  for (const TSize& s : split) {
    std::wstring w, h;
    SplitScreenSize(s.text, w, h);
    EXPECT_EQ(w, s.width);
    EXPECT_EQ(h, s.height);
  }
}

TEST(SkinEditRules, TestParameters) {
  // The stage index counts from 0 and the switch from 1, so 6 becomes /demo:7. A false flag drops
  // its switch altogether, and the path is quoted because it may hold blanks.
  EXPECT_EQ(TestParameters(6, true, true, L"D:\\Skins\\my.ini", L"1024", L"768"),
            L" /demo:7 /border /liveedit /altskin:\"D:\\Skins\\my.ini\" /W:1024 /H:768");
  EXPECT_EQ(TestParameters(0, false, false, L"C:\\a b\\s.ini", L"640", L"480"),
            L" /demo:1 /altskin:\"C:\\a b\\s.ini\" /W:640 /H:480");
  EXPECT_EQ(CustomColorName(0), L"ColorA");
  // The letter is A plus the index: 15 gives P.
  EXPECT_EQ(CustomColorName(15), L"ColorP");
  // Hexadecimal, padded with zeros to seven digits.
  EXPECT_EQ(CustomColorText(0x0000FF), L"00000FF");
}

TEST(SkinEditRules, TokenValues) {
  struct TCase {
    const wchar_t *text, *token, *value;
  };
  // Tokens match in any case, the first of two equal tokens wins, and blanks after the colon are
  // skipped. A missing token and a token without a value both give an empty string.
  const TCase cases[] = {
      {L" L:10 T:-20 W:100", L"L:", L"10"},
      {L" L:10 T:-20 W:100", L"T:", L"-20"},
      {L" L:10 T:-20 W:100", L"W:", L"100"},
      {L" L:10 T:-20 W:100", L"H:", L""},
      {L"l:7", L"L:", L"7"},
      {L"L:10 L:-5", L"L:", L"10"},
      {L"L:4 T:5 R:6", L"B:", L""},
      {L"L:  12   T:3", L"L:", L"12"},
      {L"L:", L"L:", L""},
      {L"L:1T:2", L"L:", L""},  // no blank before the next token
  };
  for (const TCase& c : cases)
    EXPECT_EQ(GetTokenValue(c.text, c.token), c.value)
        << base::WideToUtf8(c.text) << " " << base::WideToUtf8(c.token);
}

TEST(SkinEditRules, PositionStrings) {
  struct TCase {
    const wchar_t *in, *out;
  };
  // Output order is fixed as L, T, R, B, W, H, each with a blank before it, whatever the input
  // order. Absent fields are left out, a repeated one keeps its first value, and a doubled minus
  // comes back as one.
  const TCase cases[] = {
      {L" L:10 T:-20 W:100", L" L:10 T:-20 W:100"},
      {L"L:10 L:-5", L" L:10"},
      {L"R:-140 B:-14 W:110 H:28", L" R:-140 B:-14 W:110 H:28"},
      {L"H:5 W:6 B:7 R:8 T:9 L:1", L" L:1 T:9 R:8 B:7 W:6 H:5"},
      {L"", L""},
      {L"L:--3", L" L:-3"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ControlPositionToString(ParseControlPosition(c.in)), c.out) << base::WideToUtf8(c.in);
  TControlPosition p = ParseControlPosition(L" L:10 T:-20 W:100");
  EXPECT_TRUE(p.Fields[ptLeft].Checked);
  EXPECT_EQ(p.Fields[ptLeft].Value, L"10");
  // The minus sign picks the field: T:-20 checks ptInvTop with the value 20 and leaves ptTop
  // unchecked. Writing the string puts the sign back.
  EXPECT_FALSE(p.Fields[ptTop].Checked);
  EXPECT_TRUE(p.Fields[ptInvTop].Checked);
  EXPECT_EQ(p.Fields[ptInvTop].Value, L"20");
  EXPECT_TRUE(p.Fields[ptWidth].Checked);
  EXPECT_FALSE(p.Fields[ptHeight].Checked);
}

TEST(SkinEditRules, MarginAndFontStrings) {
  struct TMargin {
    const wchar_t *in, *out;
  };
  // Unlike positions, margins are written with all four sides, a missing one as 0.
  const TMargin margins[] = {
      {L"L:4 T:5 R:6", L" L:4 T:5 R:6 B:0"},
      {L"L:201 T:64 R:8 B:56", L" L:201 T:64 R:8 B:56"},
      {L"", L" L:0 T:0 R:0 B:0"},
  };
  for (const TMargin& m : margins)
    EXPECT_EQ(MarginsToString(ParseMargins(m.in)), m.out) << base::WideToUtf8(m.in);

  // The nine fields in order: name, style, size, colour, back colour, shadow colour, shadow size,
  // active colour, active back colour.
  TFontParam f = StringToFontParam(L"Arial,1,12,clRed,clNone,clBlack,2,clYellow,clNone");
  EXPECT_EQ(f.Name, L"Arial");
  EXPECT_EQ(f.Style, fpBold);
  EXPECT_EQ(f.Size, 12);
  EXPECT_EQ(f.Color, clRed);
  EXPECT_EQ(f.BackColor, clNone);
  EXPECT_EQ(f.ShadowColor, clBlack);
  EXPECT_EQ(f.ShadowSize, 2);
  EXPECT_EQ(f.ActiveColor, clYellow);
  EXPECT_EQ(f.ActiveBackColor, clNone);
  struct TFont {
    const wchar_t *in, *out;
  };
  // An empty string gives the full default font, and Verdana,2 keeps just its name. Colours come
  // back by name where one exists, so 255 turns into clRed, otherwise as $ and eight hex digits:
  // $1 becomes $00000001.
  const TFont fonts[] = {
      {L"Arial,1,12,clRed,clNone,clBlack,2,clYellow,clNone",
       L"Arial,1,12,clRed,clNone,clBlack,2,clYellow,clNone"},
      {L"", L"Tahoma,0,10,clBtnText,clNone,cl3DDkShadow,1,clBtnHighlight,clNone"},
      {L"Verdana,2", L"Verdana,0,10,clBtnText,clNone,cl3DDkShadow,1,clBtnHighlight,clNone"},
      {L"Tahoma,0,9,$00303030,clNone,clNone,0,255,$1",
       L"Tahoma,0,9,$00303030,clNone,clNone,0,clRed,$00000001"},
  };
  for (const TFont& c : fonts)
    EXPECT_EQ(FontParamToString(StringToFontParam(c.in)), c.out) << base::WideToUtf8(c.in);
}

// The template ships beside the installer and types every key of the default skin.
TEST(SkinEditRules, TemplateNamesEveryKeyOfTheDefaultSkin) {
  base::TMemIniFile templ(setest::SourceFile("skinedit/SkinEd.templ"));
  base::TMemIniFile skin(setest::SourceFile("skin/skin.ini"));
  ASSERT_TRUE(templ.Loaded());
  ASSERT_TRUE(skin.Loaded());
  // A type new to the template has to be added here as well as to the table of edit styles in the
  // first test.
  const wchar_t* known[] = {L"str",     L"data",   L"int",  L"bol", L"enum",     L"sectenum", L"color",
                            L"control", L"margin", L"font", L"ver", L"file.bmp", L"file.wav", L"file.mid"};
  for (const TSkinPage& page : SkinPages) {
    base::TStringList keys;
    skin.ReadSection(page.TemplateSection, keys);
    // A section missing from the skin would leave the loop below nothing to check, so it fails
    // here.
    EXPECT_GT(keys.Count(), 0) << base::WideToUtf8(page.TemplateSection);
    for (const std::wstring& key : keys) {
      // The fallback is no known type, so a key the template lacks fails and is printed as (none).
      std::wstring type = templ.ReadString(page.TemplateSection, key, L"(none)");
      bool ok = false;
      for (const wchar_t* k : known) ok = ok || type == k;
      EXPECT_TRUE(ok) << base::WideToUtf8(page.TemplateSection) << "/" << base::WideToUtf8(key) << " = "
                      << base::WideToUtf8(type);
    }
  }
  EXPECT_EQ(templ.ReadString(L"Common_Info", L"Ver", L""), L"ver");
  EXPECT_EQ(templ.ReadString(L"Interface", L"StayOnTop", L""), L"bol");
  EXPECT_EQ(templ.ReadString(L"Skinset_DEFxDEF", L"HintFont", L""), L"font");
  EXPECT_EQ(templ.ReadString(L"Skinset_DEFxDEF", L"NextBt", L""), L"control");
  EXPECT_EQ(templ.ReadString(L"Skinset_DEFxDEF", L"WallMargins", L""), L"margin");
}

// A save keeps the bytes of every line it did not change, also where the
// encoding cannot read them; changed and new lines are written anew.
TEST(SkinEditRules, UneditedLinesKeepTheirBytes) {
  // The literals are split before the 5 because a hex escape takes every hex digit that follows
  // it. Among the invalid bytes are C3 followed by a plain bracket and a four-byte sequence cut
  // off after two, on a last line without a line end.
  const std::string utf8 =
      "\xEF\xBB\xBF; \x83\xA9\xB1\xA9\xDE\x9E"
      "5\xF2\r\n[Sound]\r\nCLICK=click.wav\r\nBAD=\xC3\x28\r\nlast \xF0\x9F";
  const std::string ansi = "[Sound]\r\nCLICK=click.wav\r\nODD=\x98\x81\r\n";
  // An empty from means no edit. The rows point at the two strings above, which must outlive them.
  struct Case {
    const char* name;
    const std::string* original;
    const wchar_t *from, *to;  // the edit of the text read
    base::TTextEncoding encoding;
    std::string expected;
  } cases[] = {
      {"utf8 as read", &utf8, L"", L"", base::TTextEncoding::Utf8, utf8},
      {"utf8 edited", &utf8, L"click.wav", L"klick.wav", base::TTextEncoding::Utf8,
       "\xEF\xBB\xBF; \x83\xA9\xB1\xA9\xDE\x9E"
       "5\xF2\r\n[Sound]\r\nCLICK=klick.wav\r\nBAD=\xC3\x28\r\nlast \xF0\x9F"},
      {"utf8 added", &utf8, L"[Sound]\r\n", L"[Sound]\r\nNEW=\u00E9\r\n", base::TTextEncoding::Utf8,
       "\xEF\xBB\xBF; \x83\xA9\xB1\xA9\xDE\x9E"
       "5\xF2\r\n[Sound]\r\nNEW=\xC3\xA9\r\nCLICK=click.wav\r\nBAD=\xC3\x28\r\nlast "
       "\xF0\x9F"},
      {"ansi as read", &ansi, L"", L"", base::TTextEncoding::Ansi, ansi},
      {"ansi edited", &ansi, L"click", L"klick", base::TTextEncoding::Ansi,
       "[Sound]\r\nCLICK=klick.wav\r\nODD=\x98\x81\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::TTextEncoding read;
    std::wstring text = base::DecodeText(*c.original, read);
    // Replaces the first match, case sensitive: click skips the key CLICK and changes click.wav.
    // The text must occur, since replace throws when find returns npos.
    if (*c.from) text.replace(text.find(c.from), wcslen(c.from), c.to);
    std::string out = EncodeKeepingLines(*c.original, text, c.encoding);
    EXPECT_EQ(out, c.expected);
  }
  // Another encoding: the whole text in it.
  std::wstring text = base::AnsiToWide(ansi);
  // Bytes of the old encoding cannot stand inside UTF-16 text, so no line is kept and the result
  // equals a plain encoding of the whole text.
  EXPECT_EQ(EncodeKeepingLines(ansi, text, base::TTextEncoding::Utf16LE),
            base::EncodeText(text, base::TTextEncoding::Utf16LE));
}

}  // namespace
