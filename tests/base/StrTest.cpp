/*
 * Runs the base helpers for numbers, text, command lines and format strings on fixed inputs and
 * compares the results. Tables hold the odd spellings, and failing rows expect a refusal instead
 * of a guessed value. Nothing is shared between the tests.
 */
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Params.h"
#include "base/Str.h"

using namespace base;

TEST(Str, IntegersDecimalAndHex) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  } cases[] = {
      {L"42", true, 42},          {L" -7 ", true, -7},
      {L"$1F", true, 31},         {L"0x10", true, 16},
      {L"$FFFFFFFF", true, -1},   {L"", false, 0},
      {L"12a", false, 0},         {L"$", false, 0},
      {L"99999999999", false, 0}, {L"0X7fffffff", true, 0x7fffffff},
  };
  for (auto& c : cases) {
    int v = 0;
    // The value is compared only for rows that parse, so the 0 in failing rows is filler. Hex
    // fills all 32 bits, which makes $FFFFFFFF -1, while the decimal 99999999999 does not fit an
    // int and is refused.
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToIntDef(L"x", 5), 5);
}

TEST(Str, CaseAndTrim) {
  EXPECT_TRUE(SameText(L"Привет World", L"ПРИВЕТ world"));
  EXPECT_EQ(Trim(L"  a b \t"), L"a b");
  EXPECT_EQ(ReplaceAll(L"a|b|", L"|", L"\r\n"), L"a\r\nb\r\n");
}

TEST(Params, RunTimeLibrarySplitRule) {
  auto p = SplitParams(LR"(prog.exe /ini:"C:\My Sets\a.ini" x"y z"w  "a\" b)");
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[1], LR"(/ini:C:\My Sets\a.ini)");
  EXPECT_EQ(p[2], L"xy zw");
  EXPECT_EQ(p[3], LR"(a\)");  // a backslash is no escape: the quote closes
  EXPECT_EQ(p[4], L"b");
  // A NUL ends the line, also inside quotes.
  for (std::wstring_view line : {std::wstring_view(L"a b\0c", 5), std::wstring_view(L"a \"b\0c\"", 7)})
    EXPECT_EQ(SplitParams(line), (std::vector<std::wstring>{L"a", L"b"}));
}

TEST(Params, QuoteArgByWindowsRules) {
  EXPECT_EQ(QuoteArg(L"plain"), L"plain");
  EXPECT_EQ(QuoteArg(LR"(/ini:C:\My Sets\a.ini)"), LR"("/ini:C:\My Sets\a.ini")");
  // The blank forces quotes, and the final backslash is doubled because a single one would escape
  // the closing quote.
  EXPECT_EQ(QuoteArg(LR"(C:\dir with blank\)"), LR"("C:\dir with blank\\")");
  EXPECT_EQ(QuoteArg(L""), L"\"\"");
}

TEST(Format, PlaceholdersAndMismatch) {
  EXPECT_EQ(*TryFormat(L"%s has %d items (%5.1f%%)", {L"Set", 3, 12.26}), L"Set has 3 items ( 12.3%)");
  EXPECT_EQ(*TryFormat(L"%1:s-%0:s", {L"a", L"b"}), L"b-a");
  EXPECT_EQ(*TryFormat(L"[%-4s][%4d][%.3d][%x]", {L"ab", 7, 5, 255}), L"[ab  ][   7][005][FF]");
  const wchar_t* bad[] = {L"%d", L"%s %s", L"%", L"%q", L"%5", L"%9:s"};
  for (auto* f : bad) EXPECT_FALSE(TryFormat(f, {L"only one"}).has_value()) << f;
  EXPECT_FALSE(TryFormat(L"%d", {L"text"}).has_value());
}

TEST(Format, WidthAndPrecisionFromArguments) {
  EXPECT_EQ(*TryFormat(L"[%*d]", {5, 42}), L"[   42]");
  EXPECT_EQ(*TryFormat(L"[%-*d][%.*f]", {4, 7, 3, 1.5}), L"[7   ][1.500]");
  // The star before the colon takes the index from the arguments: 1 picks the zero-based argument
  // 1, which is 7.
  EXPECT_EQ(*TryFormat(L"[%*:d]", {1, 7}), L"[7]");
  // An outside text may take a large number as its width.
  EXPECT_FALSE(TryFormat(L"%*d", {1500000000, 1}).has_value());
}
