// Picture decoders on the committed pictures of data/ (see make_pictures.py and make_damaged_jpegs.py),
// and the same files cut short or damaged: those must give "no picture".
#include <gtest/gtest.h>
// psapi.h needs the Windows types first.
#include <windows.h>

#include <psapi.h>

#include <vector>

#include "UiTestUtil.h"
#include "base/Files.h"
#include "ui/Bitmap.h"
#include "ui/ImageCodecs.h"
#include "ui/Picture.h"

using namespace ui;
using uitest::DataFile;

namespace {

// Pixel (x, y) of the generated W x H pictures.
uint32_t Rgb(int x, int y) {
  return (static_cast<uint32_t>(x * 40) << 16) | (static_cast<uint32_t>(y * 40) << 8) | 200;
}

std::vector<uint8_t> Read(const char* name) {
  std::vector<uint8_t> data;
  EXPECT_TRUE(ReadImageFile(DataFile(name), data)) << name;
  return data;
}

bool Decode(const std::vector<uint8_t>& d, TDecodedImage& img) {
  return DecodeImage(d.data(), d.size(), img);
}

uint32_t At(const TDecodedImage& img, int x, int y) {
  return img.pixels[static_cast<size_t>(y) * img.width + x];
}
COLORREF RefAt(const TDecodedImage& img, int x, int y) {
  uint32_t p = At(img, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST(Decoders, BmpOfEightTwentyFourAndThirtyTwoBits) {
  TDecodedImage img;
  ASSERT_TRUE(Decode(Read("bmp8.bmp"), img));
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 3);
  EXPECT_FALSE(img.hasAlpha);
  for (int i : {0, 7, 14}) {  // palette entry i = (i * 15, 255 - i * 15, 7), index = y * 5 + x
    uint32_t want = 0xFF000000u | (i * 15u << 16) | ((255u - i * 15) << 8) | 7;
    EXPECT_EQ(At(img, i % 5, i / 5), want) << i;
  }

  ASSERT_TRUE(Decode(Read("bmp24.bmp"), img));
  EXPECT_FALSE(img.hasAlpha);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(img, x, y), 0xFF000000u | Rgb(x, y)) << x << "," << y;

  ASSERT_TRUE(Decode(Read("bmp32.bmp"), img));
  EXPECT_TRUE(img.hasAlpha);
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(At(img, x, 2), (static_cast<uint32_t>(x * 60) << 24) | Rgb(x, 2)) << x;

  // A fourth byte that is zero everywhere means no alpha, not "invisible".
  ASSERT_TRUE(Decode(Read("bmp32noalpha.bmp"), img));
  EXPECT_FALSE(img.hasAlpha);
  EXPECT_EQ(At(img, 4, 1), 0xFF000000u | Rgb(4, 1));
}

TEST(Decoders, PngOfEveryColourType) {
  struct TCase {
    const char* file;
    bool alpha;
    int x;
    uint32_t want;  // pixel (x, 0)
  };
  const TCase cases[] = {
      {"rgb.png", false, 3, 0xFF000000u | Rgb(3, 0)},
      {"rgba.png", true, 3, (180u << 24) | Rgb(3, 0)},
      {"gray.png", false, 2, 0xFF646464u},
      {"gray16.png", false, 2, 0xFF646464u},
      {"grayalpha.png", true, 1, (205u << 24) | 0x323232u},
      {"gray1.png", false, 1, 0xFFFFFFFFu},
      {"palette.png", false, 0, 0xFF000000u | Rgb(0, 0)},
      {"palettetrns.png", true, 0, 0x00000000u | Rgb(0, 0)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    TDecodedImage img;
    ASSERT_TRUE(Decode(Read(c.file), img));
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);
    EXPECT_EQ(img.hasAlpha, c.alpha);
    EXPECT_EQ(At(img, c.x, 0), c.want);
  }
}

TEST(Decoders, JpegBaselineAndProgressive) {
  for (const char* file : {"baseline.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(file);
    TDecodedImage img;
    ASSERT_TRUE(Decode(Read(file), img));
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.height, 16);
    EXPECT_TRUE(uitest::Near(RefAt(img, 4, 8), RGB(255, 0, 0), 8));
    EXPECT_TRUE(uitest::Near(RefAt(img, 28, 8), RGB(0, 0, 255), 8));
  }
}

// Grey pictures of flat blocks (see make_damaged_jpegs.py): dark left half, light right half.
TEST(Decoders, JpegWithRestartMarkersDecodes) {
  for (const char* file : {"plain.jpg", "restarts.jpg"}) {
    SCOPED_TRACE(file);
    TDecodedImage img;
    ASSERT_TRUE(Decode(Read(file), img));
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.height, 16);
    for (int y : {4, 12}) {
      EXPECT_EQ(At(img, 4, y), 0xFF202020u) << y;
      EXPECT_EQ(At(img, 28, y), 0xFFE0E0E0u) << y;
    }
  }
}

SIZE_T PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS pmc{};
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return pmc.PeakWorkingSetSize;
}

// The library decodes these with warnings only, filling in grey where data
// is missing or misread; such a picture is a corrupt file, not a picture.
TEST(Decoders, JpegThatTheLibraryFindsCorruptGivesNoPicture) {
  // First, while the process has not yet needed much memory: a frame of
  // 16384 x 4096 over a few bytes of data is refused before its 256 MB are taken.
  const std::vector<uint8_t> huge = Read("hugeheader.jpg");
  ASSERT_LT(huge.size(), 400u);
  SIZE_T before = PeakWorkingSet();
  ASSERT_GT(before, 0u);
  TDecodedImage img;
  EXPECT_FALSE(Decode(huge, img));
  EXPECT_LT(PeakWorkingSet() - before, SIZE_T{32} * 1024 * 1024);

  for (const char* file : {"restartsmissing.jpg", "arithmarker.jpg", "hugeheader.jpg"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Decode(Read(file), img));
    EXPECT_TRUE(img.pixels.empty());
    EXPECT_EQ(img.width, 0);
  }
}

TEST(Decoders, IconTakesTheDeepestLargestImage) {
  TDecodedImage img;
  ASSERT_TRUE(Decode(Read("icon.ico"), img));
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 16);
  EXPECT_TRUE(img.hasAlpha);
  EXPECT_EQ(At(img, 3, 2), 0xFF000000u | (30u << 16) | (20u << 8) | 200);  // the 32-bit image, opaque half
  EXPECT_EQ(At(img, 12, 2) >> 24, 0u);                                     // its transparent half
}

TEST(Decoders, DamagedFilesGiveNoPicture) {
  for (const char* file : {"bmp8.bmp", "bmp24.bmp", "bmp32.bmp", "rgb.png", "rgba.png", "palette.png",
                           "baseline.jpg", "progressive.jpg", "icon.ico"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> good = Read(file);
    TDecodedImage img;
    // Cut short at several places, header included.
    for (size_t keep : {size_t{0}, size_t{1}, size_t{10}, size_t{30}, good.size() / 2, good.size() - 1}) {
      std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(std::min(keep, good.size())));
      EXPECT_FALSE(Decode(cut, img)) << "kept " << keep;
    }
    // Headers overwritten (sizes, chunk types, icon directory, quantisation tables).
    std::vector<uint8_t> bad = good;
    for (size_t i = 6; i < 40 && i < bad.size(); ++i) bad[i] = 0xFF;
    EXPECT_FALSE(Decode(bad, img));
  }
  // A JPEG whose entropy data is garbage and a PNG with a broken CRC.
  std::vector<uint8_t> jpeg = Read("baseline.jpg");
  for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i) jpeg[i] = static_cast<uint8_t>(i * 37);
  TDecodedImage img;
  Decode(jpeg, img);  // may decode to noise or fail; must return
  std::vector<uint8_t> png = Read("rgb.png");
  png[png.size() / 2] ^= 0x55;
  EXPECT_FALSE(Decode(png, img));
}

// A progressive file whose last scan is repeated: every copy is one more pass
// over the whole picture, so such a file is refused past a few hundred scans.
std::vector<uint8_t> WithRepeatedLastScan(std::vector<uint8_t> jpeg, int copies) {
  size_t sos = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;  // 0xFF in entropy data is followed by 0
  EXPECT_GT(sos, 0u);
  std::vector<uint8_t> scan(jpeg.begin() + static_cast<long>(sos), jpeg.end() - 2);  // up to EOI
  jpeg.resize(jpeg.size() - 2);
  for (int i = 0; i < copies; ++i) jpeg.insert(jpeg.end(), scan.begin(), scan.end());
  jpeg.push_back(0xFF);
  jpeg.push_back(0xD9);
  return jpeg;
}

TEST(Decoders, JpegWithEndlessScansIsRefused) {
  const std::vector<uint8_t> good = Read("progressive.jpg");
  TDecodedImage img;
  EXPECT_TRUE(Decode(WithRepeatedLastScan(good, 20), img));  // repeated scans only warn
  EXPECT_EQ(img.width, 32);
  EXPECT_FALSE(Decode(WithRepeatedLastScan(good, 600), img));
  EXPECT_TRUE(img.pixels.empty());
}

TEST(Picture, LoadsByContentAndKeepsOldPictureOnFailure) {
  TPicture pic;
  ASSERT_TRUE(pic.LoadFromFile(DataFile("rgba.png")));
  EXPECT_EQ(pic.Bitmap().PixelFormat(), pf32bit);
  // Premultiplied in the bitmap: pixel (3, 0) = (120, 0, 200) at alpha 180.
  EXPECT_EQ(pic.Bitmap().PixelRGB(3, 0), RGB(85, 0, 141));
  EXPECT_EQ(pic.Bitmap().PixelAlpha(3, 0), 180);

  EXPECT_FALSE(pic.LoadFromFile(DataFile("notapicture.png")));
  EXPECT_FALSE(pic.LoadFromFile(DataFile("missing.png")));
  EXPECT_EQ(pic.Width(), 5);  // unchanged

  ASSERT_TRUE(pic.LoadFromFile(DataFile("bmp24.bmp")));
  EXPECT_EQ(pic.Bitmap().PixelFormat(), pf24bit);
  EXPECT_EQ(pic.Bitmap().PixelRGB(4, 2), RGB(160, 80, 200));

  // A bitmap reads BMP files only.
  TBitmap bmp;
  EXPECT_TRUE(bmp.LoadFromFile(DataFile("bmp8.bmp")));
  EXPECT_FALSE(bmp.LoadFromFile(DataFile("rgb.png")));
  EXPECT_EQ(bmp.Width(), 5);
}

TEST(Picture, BitmapFromTheProgramsResources) {
  TBitmap bmp;
  ASSERT_TRUE(bmp.LoadFromResourceName(GetModuleHandleW(nullptr), L"TESTBMP"));
  EXPECT_EQ(bmp.Width(), 5);
  EXPECT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.PixelRGB(4, 2), RGB(160, 80, 200));
  EXPECT_FALSE(bmp.LoadFromResourceName(GetModuleHandleW(nullptr), L"NO_SUCH_BITMAP"));
  EXPECT_EQ(bmp.Width(), 5);
}

TEST(Picture, JpegEncodingRoundTrip) {
  TBitmap bmp(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) bmp.Canvas().SetPixel(x, y, x < 16 ? RGB(255, 0, 0) : RGB(0, 255, 0));
  GdiFlush();
  std::wstring file = base::TempDirectory() + L"ui_test_shot.jpg";
  ASSERT_TRUE(SaveJpegToFile(bmp, file, 90));
  TPicture back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.Width(), 32);
  EXPECT_TRUE(uitest::Near(back.Bitmap().PixelRGB(4, 8), RGB(255, 0, 0), 10));
  EXPECT_TRUE(uitest::Near(back.Bitmap().PixelRGB(28, 8), RGB(0, 255, 0), 10));
  std::vector<uint8_t> low, high;
  ASSERT_TRUE(EncodeJpeg(bmp, 10, low));
  ASSERT_TRUE(EncodeJpeg(bmp, 100, high));
  EXPECT_LT(low.size(), high.size());
  DeleteFileW(file.c_str());
  EXPECT_FALSE(SaveJpegToFile(TBitmap(), file, 90));
}

}  // namespace
