// The default skin that ships beside the installer: every picture it names
// exists and decodes, in the format and cell layout its control reads.
#include <gtest/gtest.h>

#include <algorithm>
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

// The tree's ticked box, in both sizes: the tick stands inside the box's
// 2-pixel frame and spans most of what the frame holds, so that it reads
// as a tick and nothing of it is cut.
TEST(DefaultSkin, TreeTicksStandWholeInsideTheirBoxes) {
  std::wstring dir = ProgramDir() + L"default_skin\\";
  InstallDefaultSkin(dir);
  const uint32_t frame = 0x3465A4, tick = 0x1F3A60;  // BLUE and NAVY of the drawing script
  for (const wchar_t* name : {L"treesel_small.bmp", L"treesel_big.bmp"}) {
    SCOPED_TRACE(base::WideToUtf8(name));
    std::vector<uint8_t> data;
    ASSERT_TRUE(ui::ReadImageFile(dir + name, data));
    ui::TDecodedImage img;
    ASSERT_TRUE(ui::DecodeImage(data.data(), data.size(), img));
    const int cell = img.width / 7;
    RECT box{cell, img.height, 0, 0}, ticked{cell, img.height, 0, 0};
    auto grow = [](RECT& r, int x, int y) {
      r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
      r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
    };
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < cell; ++x) {
        const uint32_t c = img.pixels[static_cast<size_t>(y) * img.width + 2 * cell + x] & 0xFFFFFF;
        if (c == frame) grow(box, x, y);
        if (c == tick) grow(ticked, x, y);
      }
    ASSERT_LT(box.left, box.right);
    ASSERT_LT(ticked.left, ticked.right);
    const RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    EXPECT_GE(ticked.left, inner.left);
    EXPECT_GE(ticked.top, inner.top);
    EXPECT_LE(ticked.right, inner.right);
    EXPECT_LE(ticked.bottom, inner.bottom);
    EXPECT_GE(3 * (ticked.right - ticked.left), 2 * (inner.right - inner.left));
    EXPECT_GE(3 * (ticked.bottom - ticked.top), 2 * (inner.bottom - inner.top));
  }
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
