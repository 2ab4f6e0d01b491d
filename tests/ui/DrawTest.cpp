// The drawing and sound routines as pixel tests on bitmaps.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "UiTestUtil.h"
#include "base/Files.h"
#include "controls/CommonCtrl.h"
#include "engine/SkinLoader.h"
#include "engine/WaitPump.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/ImageCodecs.h"
#include "ui/ImageList.h"
#include "ui/Panel.h"

using namespace controls;

using namespace ui;
using uitest::DataFile;
using uitest::Near;

namespace {

// Leaves the canvas brush in colour c. GDI may batch its calls, so the flush makes sure the pixels
// are in the bitmap before a test reads or writes them directly.
void Fill(TBitmap& bmp, COLORREF c) {
  bmp.Canvas().Brush.SetColor(static_cast<TColor>(c));
  bmp.Canvas().FillRect(RECT{0, 0, bmp.Width(), bmp.Height()});
  GdiFlush();
}

// Writes straight into the pixel memory in the order blue, green, red, alpha. It needs a 32-bit
// bitmap and a position inside it, as nothing is checked. The colour must already be multiplied by
// alpha: full green at half alpha goes in as 0, 128, 0, 128.
void SetPixel32(TBitmap& bmp, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t* p = bmp.ScanLine(y) + x * 4;
  p[0] = b, p[1] = g, p[2] = r, p[3] = a;
}

// ControlAlphaLevel is a global, so it is set to 255 both before and after each test; a level left
// over from one test would dim the drawing of the next.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ControlAlphaLevel = 255; }
  void TearDown() override { ControlAlphaLevel = 255; }
};

TEST_F(DrawTest, ThirtyTwoBitBitmapBlendsByPixelAlphaTimesControlAlpha) {
  TBitmap src(2, 1, pf32bit);
  SetPixel32(src, 0, 0, 255, 0, 0, 255);  // opaque red
  SetPixel32(src, 1, 0, 0, 128, 0, 128);  // green at half alpha, premultiplied
  struct TCase {
    BYTE level;
    COLORREF px0, px1;
  };
  // Each result is source * level/255 plus background * (1 - alpha/255 * level/255). At level 255
  // the green pixel keeps 128 and lets through 200 * 127/255, about 100, of the blue. At level 128
  // its green falls to 64 and its effective alpha to about 64, so the blue is 200 * 191/255, about
  // 150. Level 0 leaves the background alone.
  const TCase cases[] = {
      {255, RGB(255, 0, 0), RGB(0, 128, 100)},
      {128, RGB(128, 0, 100), RGB(0, 64, 150)},
      {0, RGB(0, 0, 200), RGB(0, 0, 200)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.level);
    TBitmap dest(2, 1);
    Fill(dest, RGB(0, 0, 200));
    ControlAlphaLevel = c.level;
    // Sets a known mode beforehand, so the last check of the loop can tell whether drawing put the
    // caller's mode back.
    SetStretchBltMode(dest.Canvas().Handle(), COLORONCOLOR);
    EXPECT_TRUE(DrawBitmapBlended(dest.Canvas(), 0, 0, 2, 1, src, 0, 0, 2, 1));
    GdiFlush();
    // The tolerance of 3 per channel absorbs the rounding of the two multiplications.
    EXPECT_TRUE(Near(dest.PixelRGB(0, 0), c.px0, 3)) << std::hex << dest.PixelRGB(0, 0);
    EXPECT_TRUE(Near(dest.PixelRGB(1, 0), c.px1, 3)) << std::hex << dest.PixelRGB(1, 0);
    EXPECT_EQ(GetStretchBltMode(dest.Canvas().Handle()), COLORONCOLOR);  // restored
  }
}

TEST_F(DrawTest, OtherBitmapsLeaveOutTheBottomLeftColour) {
  const COLORREF key = RGB(255, 0, 255), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  // Made without pf32bit, so the drawing goes by a transparent colour instead of by alpha.
  TBitmap src(3, 2);
  Fill(src, green);
  src.Canvas().SetPixel(0, 1, static_cast<TColor>(key));  // bottom-left: the transparent colour
  src.Canvas().SetPixel(2, 0, static_cast<TColor>(key));
  GdiFlush();

  TBitmap dest(3, 2);
  Fill(dest, blue);
  ASSERT_TRUE(DrawBitmapBlended(dest.Canvas(), 0, 0, 3, 2, src, 0, 0, 3, 2));
  GdiFlush();
  EXPECT_EQ(dest.PixelRGB(0, 0), green);
  // Both key pixels, the one at the top right and the one that defines the colour, must show the
  // blue background; the green ones around them are copied.
  EXPECT_EQ(dest.PixelRGB(2, 0), blue);
  EXPECT_EQ(dest.PixelRGB(0, 1), blue);
  EXPECT_EQ(dest.PixelRGB(1, 1), green);

  // Stretched twice: the mask keeps the left-out pixels exact; pixels away
  // from the transparent colour keep theirs (halftone mixes only neighbours).
  TBitmap wide(6, 4);
  Fill(wide, green);
  wide.Canvas().SetPixel(0, 3, static_cast<TColor>(key));
  wide.Canvas().SetPixel(5, 0, static_cast<TColor>(key));
  GdiFlush();
  TBitmap big(12, 8);
  Fill(big, blue);
  // At twice the size the key pixel (5, 0) covers x 10 to 11 and y 0 to 1, and (0, 3) covers x 0
  // to 1 and y 6 to 7. The checks below probe two pixels of each block. (5, 3) comes from source
  // (2, 1), whose neighbours are green too.
  ASSERT_TRUE(DrawBitmapBlended(big.Canvas(), 0, 0, 12, 8, wide, 0, 0, 6, 4));
  GdiFlush();
  EXPECT_EQ(big.PixelRGB(5, 3), green);
  EXPECT_EQ(big.PixelRGB(11, 0), blue);
  EXPECT_EQ(big.PixelRGB(10, 1), blue);
  EXPECT_EQ(big.PixelRGB(0, 7), blue);
  EXPECT_EQ(big.PixelRGB(1, 6), blue);

  // A piece of the source: the mask is read at the source rectangle's position.
  TBitmap part(2, 1);
  Fill(part, blue);
  // The piece starts at source x = 1, so its two pixels are (1, 0), green, and (2, 0),
  // transparent. A mask read from x = 0 instead would let the key colour through in the second
  // pixel.
  ASSERT_TRUE(DrawBitmapBlended(part.Canvas(), 0, 0, 2, 1, src, 1, 0, 2, 1));
  GdiFlush();
  EXPECT_EQ(part.PixelRGB(0, 0), green);
  EXPECT_EQ(part.PixelRGB(1, 0), blue);
}

// Scaled up or down, no pixel takes any of the left-out colour: on white a
// blue picture gives only blues, whites and what lies between (red equal to
// green), never pink.
TEST_F(DrawTest, AScaledPictureLeavesItsTransparentColourOutWhole) {
  const COLORREF key = RGB(255, 0, 255), blue = RGB(0, 0, 255);
  TBitmap src(12, 12);
  Fill(src, key);
  src.Canvas().Brush.SetColor(static_cast<TColor>(blue));
  src.Canvas().FillRect(RECT{3, 2, 9, 10});
  src.Canvas().SetPixel(6, 0, static_cast<TColor>(blue));  // a lone pixel in the transparent border
  GdiFlush();
  for (SIZE size : {SIZE{36, 36}, SIZE{30, 20}, SIZE{7, 7}}) {
    TBitmap dest(size.cx, size.cy);
    Fill(dest, RGB(255, 255, 255));
    ASSERT_TRUE(DrawBitmapBlended(dest.Canvas(), 0, 0, size.cx, size.cy, src, 0, 0, 12, 12));
    GdiFlush();
    int tinted = 0, blues = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        COLORREF c = dest.PixelRGB(x, y);
        tinted += std::abs(GetRValue(c) - GetGValue(c)) > 2;
        blues += c == blue;
      }
    EXPECT_EQ(tinted, 0) << size.cx << "x" << size.cy;
    EXPECT_GT(blues, 0) << size.cx << "x" << size.cy;
  }
}

TEST_F(DrawTest, ImageListCutsAStripIntoMaskedCells) {
  const COLORREF key = RGB(255, 0, 255), red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  TBitmap strip(8, 4);  // two 4 x 4 cells: red, green; the bottom-left pixel of each is the mask colour
  Fill(strip, red);
  strip.Canvas().Brush.SetColor(static_cast<TColor>(green));
  strip.Canvas().FillRect(RECT{4, 0, 8, 4});
  strip.Canvas().SetPixel(0, 3, static_cast<TColor>(key));
  strip.Canvas().SetPixel(4, 3, static_cast<TColor>(key));
  GdiFlush();
  TImageList images(4, 4);
  // The return value is the index of the first image added. The 8-pixel strip cut at a cell width
  // of 4 gives two images, 0 and 1.
  EXPECT_EQ(images.AddMasked(strip, static_cast<TColor>(key)), 0);
  EXPECT_EQ(images.Count(), 2);
  TBitmap dest(8, 4);
  Fill(dest, blue);
  EXPECT_TRUE(images.Draw(dest.Canvas(), 0, 0, 0));
  // The second cell goes to x = 4, so the finished picture lines up with the strip: the masked
  // pixels (0, 3) and (4, 3) keep the blue background.
  EXPECT_TRUE(images.Draw(dest.Canvas(), 4, 0, 1));
  EXPECT_FALSE(images.Draw(dest.Canvas(), 0, 0, 2));  // no such image
  GdiFlush();
  EXPECT_EQ(dest.PixelRGB(1, 1), red);
  EXPECT_EQ(dest.PixelRGB(0, 3), blue);
  EXPECT_EQ(dest.PixelRGB(5, 1), green);
  EXPECT_EQ(dest.PixelRGB(4, 3), blue);
}

TEST_F(DrawTest, HalftoneStretchingSmoothsWithinTolerance) {
  // Enlarged, a black-white edge becomes a ramp instead of a step.
  TBitmap edge(2, 1);
  edge.Canvas().SetPixel(0, 0, clBlack);
  edge.Canvas().SetPixel(1, 0, clWhite);
  GdiFlush();
  TBitmap big(8, 1);
  ASSERT_TRUE(DrawBitmapStretched(big.Canvas(), 0, 0, 8, 1, edge, 0, 0, 2, 1));
  GdiFlush();
  EXPECT_EQ(big.PixelRGB(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(big.PixelRGB(7, 0), RGB(255, 255, 255));
  int greys = 0;
  // The values may not fall from left to right, and at least one must lie strictly between 16 and
  // 240. Plain pixel repetition would pass the first check but yield only 0 and 255, hence no
  // grey.
  for (int x = 1; x < 8; ++x) {
    EXPECT_GE(GetRValue(big.PixelRGB(x, 0)), GetRValue(big.PixelRGB(x - 1, 0)));
    if (GetRValue(big.PixelRGB(x, 0)) > 16 && GetRValue(big.PixelRGB(x, 0)) < 240) ++greys;
  }
  EXPECT_GE(greys, 1);

  // Reduced, a ramp keeps its values at the sampled places.
  TBitmap ramp(8, 1);
  for (int x = 0; x < 8; ++x) ramp.Canvas().SetPixel(x, 0, static_cast<TColor>(RGB(x * 32, x * 32, x * 32)));
  GdiFlush();
  TBitmap small(4, 1);
  ASSERT_TRUE(DrawBitmapStretched(small.Canvas(), 0, 0, 4, 1, ramp, 0, 0, 8, 1));
  GdiFlush();
  // Each result pixel covers two source pixels, 2x and 2x + 1, with the values 64x and 64x + 32
  // and the mean 64x + 16. Pixel 1 covers 64 and 96, so 80 is expected. The tolerance of 24 also
  // accepts a result that takes either of the two unmixed, 16 away.
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(GetRValue(small.PixelRGB(x, 0)), x * 64 + 16, 24) << x;
}

// Nine-slice results compared with the 30 x 30 source picture.
class SliceTest : public DrawTest {
 protected:
  // The base class resets the alpha level first. A failed load is fatal here, and googletest then
  // skips the test body, so no test compares against an empty picture.
  void SetUp() override {
    DrawTest::SetUp();
    ASSERT_TRUE(src.LoadFromFile(DataFile("slice.bmp")));
  }
  // The result's w x h block at (rx, ry) equals the source's at (sx, sy).
  void ExpectSame(const TBitmap& r, int rx, int ry, int sx, int sy, int w, int h) {
    // The ASSERT leaves this helper at the first differing pixel, so one wrong block gives one
    // message, not hundreds; the calling test carries on with its next check.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(r.PixelRGB(rx + x, ry + y), src.PixelRGB(sx + x, sy + y))
            << "at " << rx + x << "," << ry + y;
  }
  // The reference for every comparison. It is loaded from the BMP even where the PNG is drawn, so
  // both files must hold the same picture.
  TBitmap src;
};

TEST_F(SliceTest, CornersStayExactAndEdgesStretch) {
  for (const char* file : {"slice.bmp", "slice.png"}) {
    SCOPED_TRACE(file);
    auto r = DrawSkinImageSliced(DataFile(file), 100, 60, 10, 10, 10, 10);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Width(), 100);
    EXPECT_EQ(r->Height(), 60);
    ExpectSame(*r, 0, 0, 0, 0, 10, 10);
    // The right corners move from source column 30 - 10 = 20 to result column 100 - 10 = 90; the
    // bottom ones move from row 20 to row 60 - 10 = 50.
    ExpectSame(*r, 90, 0, 20, 0, 10, 10);
    ExpectSame(*r, 0, 50, 0, 20, 10, 10);
    ExpectSame(*r, 90, 50, 20, 20, 10, 10);
    // The top edge stretches along x only: red follows the source column, green the row.
    COLORREF mid = r->PixelRGB(50, 5);
    // Between the corners 80 result columns show 10 source columns, so x = 50 maps to 10 + (50 -
    // 10) * 10 / 80 = 15. The picture's red is 8 per column, giving 120; 12 allows for smoothing
    // over about one column. Row 5 is not stretched, so green 40 is held to 2.
    EXPECT_NEAR(GetRValue(mid), 15 * 8, 12);
    EXPECT_NEAR(GetGValue(mid), 5 * 8, 2);
  }
}

TEST_F(SliceTest, SameSizeReproducesAndZeroMarginsStretchTheWhole) {
  // At the picture's own size no part is scaled, so even uneven margins must give back each pixel
  // exactly.
  auto same = DrawSkinImageSliced(DataFile("slice.bmp"), 30, 30, 7, 3, 9, 11);
  ASSERT_TRUE(same);
  ExpectSame(*same, 0, 0, 0, 0, 30, 30);

  auto whole = DrawSkinImageSliced(DataFile("slice.bmp"), 60, 60, 0, 0, 0, 0);
  ASSERT_TRUE(whole);
  // Doubled as a whole, result column 59 shows source column 29 and column 30 shows column 15, so
  // the expected values are 232 and 120.
  EXPECT_NEAR(GetRValue(whole->PixelRGB(59, 30)), 29 * 8, 12);
  EXPECT_NEAR(GetGValue(whole->PixelRGB(30, 59)), 29 * 8, 12);
  EXPECT_NEAR(GetRValue(whole->PixelRGB(30, 0)), 15 * 8, 12);
}

TEST_F(SliceTest, MarginsLargerThanPictureOrResultAreClamped) {
  // 40 + 40 on a 30-pixel picture and a 20-pixel result: 10 and 10.
  auto r = DrawSkinImageSliced(DataFile("slice.bmp"), 20, 20, 40, 40, 40, 40);
  ASSERT_TRUE(r);
  ExpectSame(*r, 0, 0, 0, 0, 10, 10);
  // The two 10-pixel corners fill the 20-pixel result with no middle part left, so its lower right
  // quarter is the picture's lower right corner, which starts at 20.
  ExpectSame(*r, 10, 10, 20, 20, 10, 10);
  // One huge margin alone keeps its share.
  auto wide = DrawSkinImageSliced(DataFile("slice.bmp"), 100, 30, 1000, 0, 0, 0);
  ASSERT_TRUE(wide);
  // The left margin of 1000 is cut to the picture's 30 columns, which appear unscaled at the left.
  // The other 70 columns of the result are not checked.
  ExpectSame(*wide, 0, 0, 0, 0, 30, 30);
  // Margins whose sum passes the integer range are halved like any others.
  auto huge = DrawSkinImageSliced(DataFile("slice.bmp"), 20, 20, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  ASSERT_TRUE(huge);
  ExpectSame(*huge, 0, 0, 0, 0, 10, 10);
  ExpectSame(*huge, 10, 10, 20, 20, 10, 10);
}

TEST_F(SliceTest, MissingOrUnreadableFileGivesNone) {
  EXPECT_FALSE(DrawSkinImageSliced(DataFile("missing.bmp"), 50, 50, 5, 5, 5, 5));
  EXPECT_FALSE(DrawSkinImageSliced(DataFile("notapicture.png"), 50, 50, 5, 5, 5, 5));
  // A BMP cut in half.
  std::vector<uint8_t> data;
  ASSERT_TRUE(ReadImageFile(DataFile("slice.bmp"), data));
  std::wstring cut = base::TempDirectory() + L"ui_test_cut.bmp";
  HANDLE f = CreateFileW(cut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The file is opened without sharing, so it has to be closed again before the loader can open
  // it.
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written;
  // Half of the bytes are left out, so the file holds less than its header announces; the loader
  // must give up instead of returning a partly filled picture.
  WriteFile(f, data.data(), static_cast<DWORD>(data.size() / 2), &written, nullptr);
  CloseHandle(f);
  EXPECT_FALSE(DrawSkinImageSliced(cut, 50, 50, 5, 5, 5, 5));
  DeleteFileW(cut.c_str());
  // The picture itself is good here; a result width of 0 alone must yield no bitmap.
  EXPECT_FALSE(DrawSkinImageSliced(DataFile("slice.bmp"), 0, 50, 5, 5, 5, 5));
}

TEST_F(DrawTest, DesignerFrameOnlyWhenAsked) {
  TGraphicControl a, b;
  struct TCase {
    bool borders;
    TControl* selected;
    COLORREF edge;  // expected at the rectangle's edge; white means no frame
  };
  const TCase cases[] = {
      {false, nullptr, RGB(255, 255, 255)}, {false, &b, RGB(255, 255, 255)},  // another control is selected
      {false, &a, RGB(0, 0, 255)},                                            // selected: blue
      {true, nullptr, RGB(255, 0, 0)},                                        // every control: red
      {true, &a, RGB(0, 0, 255)},
  };
  // The lime brush and the 3-pixel pen are chosen to differ from what the frame needs, so a frame
  // drawn with the caller's tools, or tools not put back, would show. The drawing is done for
  // control a, so selecting b must have no effect.
  for (const TCase& c : cases) {
    DesignerBorders = c.borders;
    DesignerSelControl = c.selected;
    TBitmap bmp(10, 10);
    Fill(bmp, RGB(255, 255, 255));
    TCanvas& canvas = bmp.Canvas();
    canvas.Brush.SetColor(clLime);
    canvas.Pen.SetWidth(3);
    DrawDesignerFrame(canvas, RECT{0, 0, 10, 10}, &a);
    GdiFlush();
    EXPECT_EQ(bmp.PixelRGB(0, 0), c.edge);
    // The right side of the rectangle is exclusive: its last column is 9, not 10. The centre at
    // (5, 5) has to stay white, since a frame must not be filled.
    EXPECT_EQ(bmp.PixelRGB(9, 5), c.edge);
    EXPECT_EQ(bmp.PixelRGB(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Brush.Color(), clLime);  // restored
    EXPECT_EQ(canvas.Pen.Width(), 3);
  }
  // Both are globals, and DesignerSelControl still points at a local control that is destroyed
  // when the test ends.
  DesignerBorders = false;
  DesignerSelControl = nullptr;
}

// The sound seams record instead of playing.
bool fakeDevice = true;
// Each call to the replaced player adds its file and flags here; the test clears the list before
// each case.
std::vector<std::pair<std::wstring, DWORD>> played;

TEST(Sound, PlaysOnlyWhenSwitchedOnWithADeviceAndAFile) {
  WaveOutputPresent = [] { return fakeDevice; };
  // Returns true as if the sound had been played. The recorder and the fake device use variables
  // of the namespace, so neither lambda needs a capture.
  SoundPlayer = [](const wchar_t* f, DWORD flags) {
    played.emplace_back(f, flags);
    return true;
  };
  const std::wstring wav = DataFile("rgb.png");  // any existing file will do for the checks
  struct TCase {
    bool on, device;
    std::wstring file;
    bool plays;
  };
  // The first row meets the three conditions; each later row breaks exactly one of them, so a
  // missing check shows up in its own row.
  const TCase cases[] = {
      {true, true, wav, true},
      {false, true, wav, false},
      {true, false, wav, false},
      {true, true, DataFile("missing.wav"), false},
  };
  for (const TCase& c : cases) {
    played.clear();
    InterfacePlaySound = c.on;
    fakeDevice = c.device;
    PlaySkinSound(c.file, false);
    // Must be fatal, because played[0] is read next and would not exist in an empty list.
    ASSERT_EQ(played.size(), c.plays ? 1u : 0u);
    if (c.plays) {
      EXPECT_EQ(played[0].first, c.file);
      // Asynchronous, and never cutting off a sound still playing.
      EXPECT_EQ(played[0].second, SkinSoundFlags | SND_ASYNC);
      EXPECT_TRUE(played[0].second & SND_NOSTOP);
    }
  }
  played.clear();
  InterfacePlaySound = true;
  fakeDevice = true;
  // With true the flags lack SND_ASYNC, so the call returns after the sound has ended.
  PlaySkinSound(wav, true);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].second, SkinSoundFlags);

  // The real device query and player: whatever the machine has, no hang and no error.
  WaveOutputPresent = SystemWaveOutputPresent;
  // Also takes the recorder out again for whatever runs later. The missing file is turned away
  // before the player is reached, as the table above shows.
  SoundPlayer = [](const wchar_t* f, DWORD flags) { return PlaySoundW(f, nullptr, flags) != FALSE; };
  PlaySkinSound(DataFile("missing.wav"), false);
}

TEST(Accelerators, IsAccelKey) {
  struct TCase {
    wchar_t key;
    const wchar_t* caption;
    bool want;
  };
  // Case does not matter. "&&" stands for a plain ampersand and marks nothing, a lone "&" at the
  // end has no letter to mark, and with two marks the last one counts: "&a &b" answers b, not a.
  const TCase cases[] = {
      {L'n', L"&Next", true},           {L'N', L"&Next", true},  {L'e', L"&Next", false},
      {L'b', L"A&&B", false},           {L'&', L"&&", false},    {L'x', L"&&", false},
      {L'b', L"&a &b", true},           {L'a', L"&a &b", false}, {L'x', L"x&", false},
      {L'\x434', L"&\x414\x430", true},  // Cyrillic: "&Да" answers "д"
      {L'y', L"Yes to &All", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsAccelKey(c.key, c.caption), c.want) << base::WideToUtf8(c.caption);
}

TEST(ProcessDelayTest, ProcessesMessagesAndEndsOnTerminate) {
  // The terminated flag belongs to the global Application and may still be set from earlier;
  // ProcessDelay would then end early.
  Application.ResetTerminated();
  int seen = 0;
  Application.OnMessage = [&](MSG& m, bool& handled) {
    if (m.message == WM_APP + 1) ++seen, handled = true;
    if (m.message == WM_APP + 2) Application.Terminate(), handled = true;
  };
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  // Even a delay of 0 handles the waiting messages and sleeps once, which is why the message
  // posted above is counted.
  ProcessDelay(0);
  QueryPerformanceCounter(&t1);
  EXPECT_EQ(seen, 1);
  // Turns counter ticks into milliseconds. The integer division rounds down, so a sleep of barely
  // 10 ms may read as 9.
  EXPECT_GE((t1.QuadPart - t0.QuadPart) * 1000 / f.QuadPart, 9);  // one 10 ms sleep

  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
  DWORD start = GetTickCount();
  // The message posted before the call terminates the application while the delay runs. Ending far
  // below 20 seconds shows that the wait loop looks at the flag and does not just sit out its
  // time.
  ProcessDelay(20000);
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_TRUE(Application.Terminated());
  // The handler holds a reference to the local seen, so it must be gone before the test returns.
  Application.OnMessage = nullptr;
  Application.ResetTerminated();
}

TEST(ProcessDelayTest, EngineWaitsPumpThroughTheApplication) {
  Application.Initialize();
  // Connects the engine's own ProcessMessages and AppTerminated to the Application object; the
  // checks below call the engine functions and look for the effect there.
  ConnectEngineWaits();
  Application.ResetTerminated();
  int seen = 0;
  Application.OnMessage = [&](MSG& m, bool& handled) {
    if (m.message == WM_APP + 3) ++seen, handled = true;
  };
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 3, 0, 0);
  ::ProcessMessages();  // the engine's pump
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(AppTerminated());
  Application.Terminate();
  EXPECT_TRUE(AppTerminated());
  Application.OnMessage = nullptr;
  Application.ResetTerminated();
}

class TBlock : public TGraphicControl {
 protected:
  void Paint() override {
    Canvas().Brush.SetColor(clRed);
    Canvas().FillRect(ClientRect());
  }
};

// The panel sits at (10, 10), so bitmap pixel (x, y) shows the form at (x + 10, y + 10). The block
// is the panel's sibling, not its child, and reaches from 20 to 50 in the form, which is 10 to 40
// in the bitmap.
TEST(ParentBackground, PaintsWhatLiesUnderAWindowedControl) {
  Application.Initialize();
  TForm form;
  form.SetBorderStyle(bsNone);
  form.SetBounds(50, 50, 120, 120);
  form.SetColor(clLime);
  TBlock block;
  block.SetBounds(20, 20, 30, 30);
  block.SetParent(&form);
  TPanel panel;
  panel.SetBounds(10, 10, 50, 50);
  panel.SetParent(&form);
  form.Show();

  TBitmap bmp(50, 50);
  Fill(bmp, RGB(255, 255, 255));
  DrawParentBackground(&panel, bmp.Canvas().Handle());
  GdiFlush();
  EXPECT_EQ(bmp.PixelRGB(5, 5), RGB(0, 255, 0));    // the form's colour at (15, 15)
  EXPECT_EQ(bmp.PixelRGB(15, 15), RGB(255, 0, 0));  // the block at (25, 25)
  EXPECT_EQ(bmp.PixelRGB(45, 45), RGB(0, 255, 0));  // past the block's end at 50

  Fill(bmp, RGB(255, 255, 255));
  // The rectangle is in the panel's coordinates. (5, 5) lies inside it; (15, 15) lies outside and
  // stays white although the red block is underneath.
  DrawParentBackgroundRect(&panel, bmp.Canvas().Handle(), RECT{0, 0, 12, 12});
  GdiFlush();
  EXPECT_EQ(bmp.PixelRGB(5, 5), RGB(0, 255, 0));
  EXPECT_EQ(bmp.PixelRGB(15, 15), RGB(255, 255, 255));  // outside the rectangle: untouched

  // There is nothing to compare for these two calls; they pass by returning without a crash.
  DrawParentBackground(nullptr, bmp.Canvas().Handle());  // no control: nothing
  TPanel orphan;
  DrawParentBackground(&orphan, bmp.Canvas().Handle());  // no parent: nothing
}

}  // namespace
