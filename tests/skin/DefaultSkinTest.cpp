// The default skin that ships beside the installer: every picture it names
// exists and decodes, in the format and cell layout its control reads.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SkinTestFiles.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "base/Str.h"
#include "base/StringList.h"
#include "engine/SkinLoader.h"
#include "engine/Skinsets.h"
#include "ui/ImageCodecs.h"

namespace {

// Cells side by side in the strip of each key (0: any width).
const std::map<std::wstring, int> kStripCells = {
    {L"CANCEL_BT", 4},   {L"CHECKALL_BT", 4}, {L"CHECKNONE_BT", 4},  {L"CHECKDEF_BT", 4}, {L"CHECKTG_BT", 8},
    {L"LICCHECK_BT", 8}, {L"CLOSE_BT", 4},    {L"COLLAPSE_BT", 4},   {L"EXPAND_BT", 4},   {L"HELP_BT", 4},
    {L"LEFT_BT", 4},     {L"RIGHT_BT", 4},    {L"TRAY_BT", 4},       {L"FINISH_BT", 4},   {L"GROUP_BIG", 6},
    {L"GROUP_SMALL", 6}, {L"TREESEL_BIG", 7}, {L"TREESEL_SMALL", 7}, {L"USER1_BT", 4},    {L"USER2_BT", 4},
    {L"USER3_BT", 4},
};

TEST(DefaultSkin, EveryPictureOfEverySkinsetDecodes) {
  std::wstring skinFile = InstallDefaultSkin(ProgramDir() + L"default_skin\\");
  ASSERT_TRUE(IsValidSkinFile(skinFile));
  base::TMemIniFile ini(skinFile);
  base::TStringList sections;
  ini.ReadSections(sections);
  int skinsets = 0;
  for (const std::wstring& section : sections) {
    if (!base::StartsText(L"Skinset_", section)) continue;
    ++skinsets;
    ApplySkinset(skinFile, section);
    for (const auto& p : SkinPictureKeys) {
      SCOPED_TRACE(base::WideToUtf8(section + L" " + p.key));
      ASSERT_FALSE(p.value->empty());
      std::vector<uint8_t> data;
      ASSERT_TRUE(ui::ReadImageFile(ProgramDir() + L"default_skin\\" + *p.value, data));
      ui::TDecodedImage img;
      ASSERT_TRUE(ui::DecodeImage(data.data(), data.size(), img));
      // The controls' strip loaders read bitmap files only; the wallpaper may be any picture.
      const std::wstring key = p.key;
      if (key != L"WALLPAPERS") {
        EXPECT_EQ(ui::DetectImageFormat(data.data(), data.size()), ui::TImageFormat::Bmp);
      }
      auto cells = kStripCells.find(key);
      if (cells != kStripCells.end()) {
        EXPECT_EQ(img.width % cells->second, 0) << img.width;
      }
      if (base::EndsText(L"_PICT", key) && key != L"PRCHECK_PICT" && key != L"BULB_PICT") {
        EXPECT_EQ(img.height % 2, 0);  // bars: the filled row above the empty one
      }
    }
  }
  EXPECT_GE(skinsets, 2);
  ResetSkinsetState();
}

TEST(DefaultSkin, SoundsExistAndSizesHaveTheirSkinsets) {
  std::wstring skinFile = InstallDefaultSkin(ProgramDir() + L"default_skin\\");
  ReadSkinInterface(skinFile);
  for (const std::wstring* s : {&ClickSound, &OverSound, &DoneSound, &BreakSound})
    EXPECT_TRUE(base::FileExists(ProgramDir() + L"default_skin\\" + *s)) << *s;
  base::TMemIniFile ini(skinFile);
  std::wstring own = L"Skinset_" + base::IntToStr(InterfaceWidth) + L"x" + base::IntToStr(InterfaceHeight);
  EXPECT_EQ(ResolveSkinsetSection(ini, own), L"Skinset_DEFxDEF");
  EXPECT_EQ(ResolveSkinsetSection(ini, L"Skinset_1024x768"), L"Skinset_DEFxDEF");
  EXPECT_EQ(ResolveSkinsetSection(ini, L"Skinset_640x480"), L"Skinset_640x480");
  ResetSkinState();
}

}  // namespace
