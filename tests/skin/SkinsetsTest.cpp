#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/IniFile.h"
#include "engine/Skinsets.h"

namespace {

// A skin file held in memory.
struct SkinText : base::TMemIniFile {
  explicit SkinText(const wchar_t* text) { SetText(text); }
};

struct ResolveCase {
  const wchar_t* section;
  const wchar_t* expected;
};

TEST(Skinsets, Resolution) {
  SkinText ini(
      L"[Skinset_DEFxDEF]\r\nAliasSection=Skinset_Wide\r\n"
      L"[Skinset_Wide]\r\nWALLPAPERS=wide.jpg\r\n"
      L"[Skinset_800x600]\r\nWALLPAPERS=small.jpg\r\n"
      L"[Skinset_1280x1024]\r\nAliasSection=Skinset_800x600\r\n"
      L"[Skinset_1600x1200]\r\nAliasSection=skinset_1280X1024\r\n"
      L"[Skinset_640x480]\r\nAliasSection=\r\n"
      L"[Skinset_320x200]\r\nAliasSection=Skinset_Missing\r\n"
      L"[Skinset_1x1]\r\nAliasSection=Skinset_DEFxDEF\r\n"
      L"[Skinset_LoopA]\r\nAliasSection=Skinset_LoopB\r\n"
      L"[Skinset_LoopB]\r\nAliasSection=Skinset_LoopA\r\n"
      L"[Skinset_Self]\r\nAliasSection=Skinset_Self\r\n"
      L"[Skinset_ToDefLoop]\r\nAliasSection=Skinset_Wide2\r\n"
      L"[Skinset_Wide2]\r\nAliasSection=Skinset_ToDefLoop\r\n");
  const ResolveCase cases[] = {
      {L"Skinset_800x600", L"Skinset_800x600"},   // a section of its own
      {L"Skinset_1024x768", L"Skinset_DEFxDEF"},  // none: the fallback, its alias not followed
      {L"Skinset_1280x1024", L"Skinset_800x600"},
      {L"Skinset_1600x1200", L"Skinset_800x600"},  // a chain of two, names in any case
      {L"Skinset_640x480", L"Skinset_640x480"},    // an empty alias means the section itself
      {L"Skinset_320x200", L"Skinset_DEFxDEF"},    // an alias to a missing section
      {L"Skinset_DEFxDEF", L"Skinset_Wide"},       // named directly, its alias is followed
      {L"Skinset_1x1", L"Skinset_Wide"},
      {L"Skinset_LoopA", L"Skinset_DEFxDEF"},  // loops end at the fallback
      {L"Skinset_Self", L"Skinset_DEFxDEF"},
      {L"Skinset_ToDefLoop", L"Skinset_DEFxDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveSkinsetSection(ini, c.section), c.expected) << c.section;
}

TEST(Skinsets, AliasChainThroughTheFallbackSection) {
  SkinText ini(
      L"[Skinset_DEFxDEF]\r\nTOP_LOGO=def.bmp\r\n"
      L"[Skinset_800x600]\r\nAliasSection=Skinset_1024x768\r\n"
      L"[Skinset_1024x768]\r\nAliasSection=Skinset_DEFxDEF\r\n");
  EXPECT_EQ(ResolveSkinsetSection(ini, L"Skinset_800x600"), L"Skinset_DEFxDEF");
}

TEST(Skinsets, ReadingAssignsEveryValueAndResetsMissingKeys) {
  ResetSkinsetState();
  std::wstring file = base::TempDirectory() + L"zelvar_skinset_test.ini";
  base::TMemIniFile out;
  out.SetText(
      L"[Skinset_DEFxDEF]\r\nTOP_LOGO=def.bmp\r\n"
      L"[Skinset_800x600]\r\nRIGHT_BT=next.bmp\r\nUSER2_BT=u2.bmp\r\nWALLPAPERS=wall.jpg\r\n"
      L"WallMargins=L:10 T:20 R:30 B:40\r\nTreeColor=clWhite\r\nDialogBoxColor=$00FFEEDD\r\n"
      L"DialogBoxHeaderFontColor=clMaroon\r\nHintFont=Arial,1,8,clRed,,,,,\r\nCommonFont=Verdana,,,,,,,,"
      L"\r\n");
  out.SetFileName(file);
  ASSERT_TRUE(out.UpdateFile());

  EXPECT_EQ(GetSkinsetSection(file, L"Skinset_800x600"), L"Skinset_800x600");
  ApplySkinset(file, L"Skinset_800x600");
  EXPECT_EQ(RIGHT_BT, L"next.bmp");
  EXPECT_EQ(USER_BT[1], L"u2.bmp");
  EXPECT_EQ(WALLPAPERS, L"wall.jpg");
  EXPECT_EQ(WallMargins, L"L:10 T:20 R:30 B:40");
  EXPECT_EQ(TOP_LOGO, L"");
  EXPECT_EQ(TreeColor, clWhite);
  EXPECT_EQ(ReadMeMemoColor, clNone);
  EXPECT_EQ(DialogColor, 0x00FFEEDD);  // handed to the message dialog
  EXPECT_EQ(DialogHeaderFontColor, clMaroon);
  EXPECT_EQ(DialogPaneColor, clBtnFace);
  EXPECT_EQ(HintFont.Name, L"Arial");
  EXPECT_EQ(HintFont.Color, clRed);
  EXPECT_EQ(CommonFont.Name, L"Verdana");

  // Another size: no section, so the fallback, whose missing keys reset
  // every value the first skinset set.
  ApplySkinset(file, L"Skinset_1024x768");
  EXPECT_EQ(TOP_LOGO, L"def.bmp");
  EXPECT_EQ(RIGHT_BT, L"");
  EXPECT_EQ(USER_BT[1], L"");
  EXPECT_EQ(WallMargins, L"L:0 T:0 R:0 B:0");
  EXPECT_EQ(TreeColor, clNone);
  EXPECT_EQ(DialogColor, clWindow);
  EXPECT_EQ(DialogHeaderFontColor, clNavy);
  EXPECT_EQ(HintFont, TFontParam{});

  // A missing skin file changes nothing.
  std::wstring missing = file + L".missing";
  EXPECT_EQ(GetSkinsetSection(missing, L"Skinset_800x600"), L"");
  ApplySkinset(missing, L"Skinset_800x600");
  EXPECT_EQ(TOP_LOGO, L"def.bmp");
  base::DeleteFileIfExists(file);
  ResetSkinsetState();
}

}  // namespace
