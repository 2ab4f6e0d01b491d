// The progress bar and marquee: percentages with halves to even, the range
// rules, the glyph copies of every kind, and the bar in a real window.
#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "PicturesTestUtil.h"
#include "controls/MyProgress.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

// Truncation would fail 1.5 and 2/3, and rounding halves up would fail 0.5 and 2.5, so the cases
// together admit only halves to even. A whole of 0 has to give 0 instead of a division by zero.
TEST(MyProgressArithmetic, PercentagesRoundHalvesToEven) {
  struct TCase {
    // Wide enough for the distance between the extreme int limits, 4294967295, which an int cannot
    // hold.
    long long share, whole;
    int want;
  };
  const TCase cases[] = {
      {0, 100, 0}, {50, 100, 50}, {1, 200, 0},  // 0.5 -> 0
      {3, 200, 2},                              // 1.5 -> 2
      {5, 200, 2},                              // 2.5 -> 2
      {7, 200, 4},                              // 3.5 -> 4
      {2, 3, 67},  {5, 0, 0},     {200, 200, 100},
  };
  for (const TCase& c : cases) EXPECT_EQ(PercentOf(c.share, c.whole), c.want) << c.share << "/" << c.whole;

  struct TPixels {
    int percent, size, want;
  };
  const TPixels pixels[] = {
      {50, 200, 100}, {25, 10, 2} /* 2.5 */, {35, 10, 4} /* 3.5 */, {100, 7, 7}, {0, 9, 0}};
  for (const TPixels& p : pixels)
    EXPECT_EQ(PercentToPixels(p.percent, p.size), p.want) << p.percent << "% of " << p.size;
}

// The steps build on each other: each expectation depends on the limits and progress left by the
// calls before it, so reordering them changes the results.
TEST(MyProgressRange, ValuesAreClampedAndLimitsKeptInOrder) {
  TMyProgress bar;
  EXPECT_EQ(bar.MinValue(), 0);
  EXPECT_EQ(bar.MaxValue(), 100);
  EXPECT_EQ(bar.Progress(), 0);
  EXPECT_EQ(bar.Kind(), pkHorizontalBar);
  EXPECT_EQ(bar.BorderStyle(), bsSingle);
  EXPECT_FALSE(bar.Active());
  EXPECT_TRUE(bar.Opaque());
  EXPECT_EQ(bar.Width(), 100);
  EXPECT_EQ(bar.Height(), 100);

  bar.SetProgress(150);
  EXPECT_EQ(bar.Progress(), 100);
  bar.SetProgress(-5);
  EXPECT_EQ(bar.Progress(), 0);

  bar.SetMaxValue(0);  // not above the minimum: ignored
  EXPECT_EQ(bar.MaxValue(), 100);
  // Lowering the maximum below the progress pulls the progress down with it, here from 80 to 50.
  bar.SetProgress(80);
  bar.SetMaxValue(50);
  EXPECT_EQ(bar.MaxValue(), 50);
  EXPECT_EQ(bar.Progress(), 50);

  bar.SetMinValue(30);
  EXPECT_EQ(bar.MinValue(), 30);
  bar.SetProgress(10);
  EXPECT_EQ(bar.Progress(), 30);
  bar.SetMinValue(60);  // above the maximum: the minimum becomes 0
  EXPECT_EQ(bar.MinValue(), 0);

  bar.SetMinValue(40);
  bar.SetProgress(40);
  bar.SetMinValue(45);  // raises the progress with it
  EXPECT_EQ(bar.Progress(), 45);

  // The limits are now 45 and 50, so a step that overshoots stops at the nearer limit: 48 + 1000
  // gives 50, and 50 - 1000 gives 45.
  bar.AddProgress(3);
  EXPECT_EQ(bar.Progress(), 48);
  bar.AddProgress(1000);
  EXPECT_EQ(bar.Progress(), 50);
  bar.AddProgress(-1000);
  EXPECT_EQ(bar.Progress(), 45);
  // Written as a subtraction because 2147483648 does not fit an int.
  bar.SetMinValue(-2147483647 - 1);
  bar.SetMaxValue(2147483647);
  bar.SetProgress(2147483647);
  EXPECT_EQ(bar.Percent(), 100);  // the full range does not overflow
  // The progress already stands at the largest int, so the sum has to be limited without
  // overflowing.
  bar.AddProgress(2147483647);
  EXPECT_EQ(bar.Progress(), 2147483647);
}

TEST(MyProgressDraws, EveryKindCopiesItsCellsAsDrawn) {
  struct TCase {
    const char* what;
    TProgressKind kind;
    int w, h, percent, shift;
    // Each draw is a source x, y, width and height in the glyph, then the same four for the target
    // in the control. The comparison covers the order of the draws too: a marquee's moving pieces
    // come first, and the whole second cell is laid over the full control last.
    std::vector<TGlyphDraw> want;
    // The shift is passed by reference and may be changed: 204 in a control 200 wide comes back as
    // 0, not 4, while 40 stays 40.
    int shiftAfter;
  };
  // Cells of 50 x 10 (horizontal) or 10 x 50 (vertical); a 200 x 20 or 20 x 200 control.
  const TCase cases[] = {
      {"bar at 0", pkHorizontalBar, 200, 20, 0, 0, {{0, 10, 50, 10, 0, 0, 200, 20}}, 0},
      {"bar at 25",
       pkHorizontalBar,
       200,
       20,
       25,
       0,
       // 25 % of a 50 px cell is 12.5: halves go to the even 12.
       {{0, 0, 12, 10, 0, 0, 50, 20}, {12, 10, 38, 10, 50, 0, 150, 20}},
       0},
      {"bar full", pkHorizontalBar, 200, 20, 100, 0, {{0, 0, 50, 10, 0, 0, 200, 20}}, 0},
      {"vertical at 50",
       pkVerticalBar,
       20,
       200,
       50,
       0,
       {{0, 25, 10, 25, 0, 100, 20, 100}, {10, 0, 10, 25, 0, 0, 20, 100}},
       0},
      {"marquee at 40",
       pkHorizontalMarcue,
       200,
       20,
       0,
       40,
       {{0, 0, 40, 10, 40, 0, 160, 20}, {40, 0, 10, 10, 0, 0, 40, 20}, {0, 10, 50, 10, 0, 0, 200, 20}},
       40},
      {"marquee past its end",
       pkHorizontalMarcue,
       200,
       20,
       0,
       204,
       {{0, 0, 50, 10, 0, 0, 200, 20}, {0, 10, 50, 10, 0, 0, 200, 20}},
       0},
      {"vertical marquee at 100",
       pkVerticalMarcue,
       20,
       200,
       0,
       100,
       {{0, 0, 10, 25, 0, 100, 20, 100}, {0, 25, 10, 25, 0, 0, 20, 100}, {10, 0, 10, 50, 0, 0, 20, 200}},
       100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    int shift = c.shift;
    bool vertical = c.kind == pkVerticalBar || c.kind == pkVerticalMarcue;
    // At a shift of 40 the 160 pixels right of it take 40 of the cell's 50 columns, and the last
    // 10 columns wrap round into the 40 pixels on the left.
    std::vector<TGlyphDraw> got =
        ProgressDraws(c.kind, c.w, c.h, vertical ? 10 : 50, vertical ? 50 : 10, c.percent, shift);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(shift, c.shiftAfter);
  }
  int shift = 0;
  EXPECT_TRUE(ProgressDraws(pkHorizontalBar, 0, 20, 50, 10, 50, shift).empty());  // nothing to draw on
  EXPECT_TRUE(ProgressDraws(pkHorizontalMarcue, 200, 20, 0, 0, 50, shift).empty());
}

TEST(MyProgressKinds, MarqueeRunsOnlyForTheMarqueeKinds) {
  TMyProgress bar;
  bar.SetActive(true);  // a bar: ignored
  EXPECT_FALSE(bar.Active());
  bar.SetKind(pkHorizontalMarcue);
  bar.SetActive(true);
  EXPECT_TRUE(bar.Active());
  // Calling the tick directly checks one step of the marquee without waiting for real time.
  bar.TimerTick();
  EXPECT_EQ(bar.ShiftPos(), 4);
  bar.SetKind(pkVerticalBar);  // a bar again: the marquee stops
  EXPECT_FALSE(bar.Active());
}

// The glyph holds two cells, stacked for a horizontal kind and side by side for a vertical one, so
// the same 80 x 12 bitmap gives cells of 80 x 6 or 40 x 12.
TEST(MyProgressGlyph, SplitFollowsTheKindAndSizesTheBar) {
  TBitmap glyph;
  picstest::MakeStrip(glyph, 40, 12, {RGB(10, 10, 10), RGB(20, 20, 20)});  // 80 x 12
  TMyProgress bar;
  bar.SetGlyph(glyph);
  EXPECT_EQ(bar.GlyphCellWidth(), 80);
  EXPECT_EQ(bar.GlyphCellHeight(), 6);
  EXPECT_EQ(bar.Width(), 80);
  EXPECT_EQ(bar.Height(), 6);

  TMyProgress vertical;
  vertical.SetKind(pkVerticalBar);
  vertical.SetGlyph(glyph);
  EXPECT_EQ(vertical.GlyphCellWidth(), 40);
  EXPECT_EQ(vertical.GlyphCellHeight(), 12);

  TMyProgress fixed;
  fixed.AutoSize = false;
  fixed.SetGlyph(glyph);
  EXPECT_EQ(fixed.Width(), 100);
  // A load that fails leaves the earlier glyph in place.
  fixed.LoadGlyphFromFile(picstest::SkinFile("missing.bmp"));
  EXPECT_EQ(fixed.GlyphCellWidth(), 80);
  fixed.LoadGlyphFromFile(picstest::SkinFile("progress_all.bmp"));
  EXPECT_EQ(fixed.GlyphCellWidth(), 200);
  EXPECT_EQ(fixed.GlyphCellHeight(), 14);
}

class MyProgressTest : public ::testing::Test {
 protected:
  MyProgressTest() : form(240, 60, clWhite) {}
  picstest::TTestForm form;
};

TEST_F(MyProgressTest, BarFillsFromTheLeftAndRepaintsOnlyForANewPercentage) {
  // Row 0 the filled bar (green), row 1 the track (grey); bottom-left is the
  // transparent colour (magenta) of the track's left column.
  TBitmap glyph(50, 20);
  picstest::FillRect(glyph, RECT{0, 0, 50, 10}, RGB(0, 200, 0));
  picstest::FillRect(glyph, RECT{0, 10, 50, 20}, RGB(128, 128, 128));
  // Filled last, since the grey track would otherwise cover this pixel.
  picstest::FillRect(glyph, RECT{0, 19, 1, 20}, RGB(255, 0, 255));
  TMyProgress bar;
  // With AutoSize left on, setting the glyph would shrink the bar to one cell, 50 x 10.
  bar.AutoSize = false;
  bar.SetBounds(20, 20, 200, 20);
  bar.SetGlyph(glyph);
  bar.SetMaxValue(200);
  bar.SetParent(&form);
  form.ShowNow();
  int paints = 0;
  bar.OnPaint = [&] { ++paints; };

  bar.SetProgress(100);
  const TBitmap& shot = form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(20 + 50, 30), RGB(0, 200, 0)));
  EXPECT_TRUE(Near(shot.PixelRGB(20 + 150, 30), RGB(128, 128, 128)));
  picstest::KeepShot(shot, L"progress_bar_half.jpg");

  // Any paint still pending is carried out before the counter is cleared, so that later counts
  // come from SetProgress alone.
  UpdateWindow(form.Handle());
  paints = 0;
  // 101 of 200 is 50.5 %, which goes to the even 50; rounding halves up would give 51 and a
  // repaint.
  bar.SetProgress(101);  // still 50 %: no repaint
  UpdateWindow(form.Handle());
  EXPECT_EQ(paints, 0);
  bar.SetProgress(103);  // 51.5 % rounds to 52: repaint
  UpdateWindow(form.Handle());
  EXPECT_GT(paints, 0);
  // The handler refers to paints, which is declared after the bar and so is destroyed before it.
  bar.OnPaint = nullptr;
}

TEST_F(MyProgressTest, MarqueeMovesFourPixelsEveryFiftyMilliseconds) {
  TMyProgress bar;
  bar.SetKind(pkHorizontalMarcue);
  bar.LoadGlyphFromFile(picstest::SkinFile("loading.bmp"));
  bar.SetParent(&form);
  bar.SetLeft(20);
  form.ShowNow();
  bar.SetActive(true);
  DWORD start = GetTickCount();
  // Messages are pumped during the wait, as a single long Sleep would let none through. The
  // unsigned subtraction stays right even when the tick count wraps.
  while (GetTickCount() - start < 400) {
    Application.ProcessMessages();
    Sleep(5);
  }
  // 400 ms at 50 ms a step is about 8 steps, or 32 pixels; the bounds of 3 and 12 steps leave room
  // for uneven timing.
  EXPECT_GE(bar.ShiftPos(), 4 * 3);
  EXPECT_LE(bar.ShiftPos(), 4 * 12);
  picstest::KeepShot(form.Shot(), L"progress_marquee.jpg");
  bar.SetActive(false);
}

}  // namespace
