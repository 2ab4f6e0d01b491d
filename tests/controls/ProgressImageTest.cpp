// The running indicator: its steps along the row, its size rules, and the
// row in a real window on its own timer.
#include <windows.h>
#include <gtest/gtest.h>

#include "PicturesTestUtil.h"
#include "controls/ProgressImage.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

TEST(ProgressImageSteps, LitPictureMovesOnEveryFourTicksAndTheRowRepeats) {
  TProgressImageState s;  // picture 1 rising from frame 0, picture 0 fading from 3
  struct TStep {
    int up, upState, down, downState;
  };
  const TStep want[] = {
      {1, 1, 0, 2}, {1, 2, 0, 1}, {1, 3, 0, 0}, {2, 0, 1, 3}, {2, 1, 1, 2},
  };
  for (const TStep& w : want) {
    StepProgressImage(s, 4, 6);
    EXPECT_EQ(s.ActivePictUp, w.up);
    EXPECT_EQ(s.ActivePictUpState, w.upState);
    EXPECT_EQ(s.ActivePictDown, w.down);
    EXPECT_EQ(s.ActivePictDownState, w.downState);
  }
  // 6 pictures of 4 frames: the same state again after 24 ticks (1.2 s at 50 ms).
  TProgressImageState start = s;
  for (int i = 0; i < 24; ++i) StepProgressImage(s, 4, 6);
  EXPECT_EQ(s.ActivePictUp, start.ActivePictUp);
  EXPECT_EQ(s.ActivePictUpState, start.ActivePictUpState);
  EXPECT_EQ(s.ActivePictDown, start.ActivePictDown);

  TProgressImageState last;
  last.ActivePictUp = 5;
  last.ActivePictUpState = 3;
  last.ActivePictDown = 4;
  StepProgressImage(last, 4, 6);  // wraps to the start of the row
  EXPECT_EQ(last.ActivePictUp, 0);
  EXPECT_EQ(last.ActivePictDown, 5);
}

TEST(ProgressImageSize, RowOfPicturesAndTheLimits) {
  TProgressImage row;
  EXPECT_EQ(row.Width(), 115);  // 6 pictures of 10 px, 5 gaps of 11
  EXPECT_EQ(row.Height(), 10);
  EXPECT_EQ(row.PictFrames(), 4);
  EXPECT_EQ(row.PictCount(), 6);
  EXPECT_EQ(row.PictSpacing(), 11);
  EXPECT_TRUE(row.Active());
  EXPECT_EQ(row.Interval(), 50u);
  EXPECT_FALSE(row.Opaque());

  row.SetPictSpacing(0);
  EXPECT_EQ(row.PictSpacing(), 1);
  row.SetPictCount(-3);
  EXPECT_EQ(row.PictCount(), 1);
  EXPECT_EQ(row.Width(), 10);
  row.SetInterval(10);
  EXPECT_EQ(row.Interval(), 50u);
  row.SetInterval(120);
  EXPECT_EQ(row.Interval(), 120u);

  row.SetPictCount(4);
  row.SetPictSpacing(2);
  row.LoadPictImgFromFile(picstest::SkinFile("missing.bmp"));
  EXPECT_EQ(row.PictFrames(), 4);
  row.LoadPictImgFromFile(picstest::SkinFile("prcheck.bmp"));  // 48 x 12: 4 frames of 12
  EXPECT_EQ(row.PictFrames(), 4);
  EXPECT_EQ(row.Width(), 4 * 12 + 3 * 2);
  EXPECT_EQ(row.Height(), 12);
  TBitmap empty;
  row.SetPictImg(empty);  // ignored
  EXPECT_EQ(row.Height(), 12);

  row.SetBounds(7, 8, 1, 1);  // the size stays the row's
  EXPECT_EQ(row.Left(), 7);
  EXPECT_EQ(row.Width(), 4 * 12 + 3 * 2);
  EXPECT_EQ(row.Height(), 12);

  row.SetActive(false);
  EXPECT_FALSE(row.Active());
}

TEST(ProgressImageWindow, AnimatesOnItsTimerAndDrawsTheFrames) {
  picstest::TTestForm form(200, 40, clWhite);
  TBitmap strip;  // frames: black at rest, then dark, light and fully lit red
  picstest::MakeStrip(strip, 10, 10, {RGB(0, 0, 0), RGB(80, 0, 0), RGB(160, 0, 0), RGB(255, 0, 0)});
  TProgressImage row;
  row.SetBounds(10, 10, 0, 0);
  row.SetPictImg(strip);
  row.SetActive(false);
  row.SetParent(&form);
  form.ShowNow();
  // At rest: picture 0 fully lit (fading from its last frame), picture 1 at frame 0.
  const TBitmap& shot = form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(15, 15), RGB(255, 0, 0)));
  EXPECT_TRUE(Near(shot.PixelRGB(15 + 21, 15), RGB(0, 0, 0)));
  EXPECT_TRUE(Near(shot.PixelRGB(15 + 21 * 5, 15), RGB(0, 0, 0)));
  EXPECT_TRUE(Near(shot.PixelRGB(10 + 10 + 5, 15), RGB(255, 255, 255)));  // the gap shows the form

  row.TimerTick();
  row.TimerTick();
  form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(15, 15), RGB(80, 0, 0)));
  EXPECT_TRUE(Near(shot.PixelRGB(15 + 21, 15), RGB(160, 0, 0)));

  TProgressImageState before = row.State();
  row.SetActive(true);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 300) {
    Application.ProcessMessages();
    Sleep(5);
  }
  row.SetActive(false);
  EXPECT_NE(row.State().ActivePictUp, before.ActivePictUp);  // moved on by itself

  TProgressImage skin;
  skin.LoadPictImgFromFile(picstest::SkinFile("prcheck.bmp"));
  skin.SetBounds(10, 24, 0, 0);
  skin.SetParent(&form);
  for (int i = 0; i < 6; ++i) skin.TimerTick();
  picstest::KeepShot(form.Shot(), L"progress_image.jpg");
}

}  // namespace
