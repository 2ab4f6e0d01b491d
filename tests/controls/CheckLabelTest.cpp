// The stage label: bulb cells, the completion animation, layout and sizing,
// and what it shows in a real window.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PicturesTestUtil.h"
#include "controls/CheckLabel.h"
#include "ui/Timer.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

TEST(CheckLabelCells, StripCountsAtLeastThreeCells) {
  struct TCase {
    int w, h;
    TBulbCells want;
  };
  const TCase cases[] = {
      {60, 20, {3, 20, 20}},  {160, 20, {8, 20, 20}}, {80, 20, {4, 20, 20}},
      {50, 20, {3, 16, 20}},  // narrower than three cells: still 3, narrower than high
      {128, 16, {8, 16, 16}}, {0, 20, {0, 0, 0}},     {20, 0, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    TBulbCells got = BulbCellsOf(c.w, c.h);
    EXPECT_EQ(got.Count, c.want.Count);
    EXPECT_EQ(got.Width, c.want.Width);
    EXPECT_EQ(got.Height, c.want.Height);
  }
}

// The cells the animation shows after csAfter, then the cell it rests on.
std::vector<int> AnimationCells(int cellCount) {
  std::vector<int> shown;
  int frame = 1;
  while (frame != 0) {
    frame = NextCompletionFrame(frame, cellCount);
    shown.push_back(csAfter + frame);
  }
  return shown;
}

TEST(CheckLabelCells, CompletionAnimationRunsFromCellFourToTheLast) {
  EXPECT_EQ(AnimationCells(8), (std::vector<int>{4, 5, 6, 7, 2}));
  EXPECT_EQ(AnimationCells(5), (std::vector<int>{4, 2}));
  EXPECT_EQ(AnimationCells(4), (std::vector<int>{2}));  // no frame: only the wait
}

TEST(CheckLabelGeometry, BulbSideAndBounds) {
  const RECT client{0, 0, 100, 20};
  TCheckLabelLayout left = CheckLabelLayout(client, taLeftJustify, true, 16, 5);
  EXPECT_EQ(left.Text.left, 1 + 21);
  EXPECT_EQ(left.Text.right, 99);
  EXPECT_EQ(left.BulbX, 1);
  TCheckLabelLayout right = CheckLabelLayout(client, taRightJustify, true, 16, 5);
  EXPECT_EQ(right.Text.left, 1);
  EXPECT_EQ(right.Text.right, 99 - 21);
  EXPECT_EQ(right.BulbX, 99 - 21 + 5);  // the bulb stands right of the text
  TCheckLabelLayout none = CheckLabelLayout(client, taCenter, false, 16, 5);
  EXPECT_EQ(none.Text.left, 1);
  EXPECT_EQ(none.Text.right, 99);

  struct TCase {
    TAlignment align;
    bool bulb;
    RECT want;
  };
  const RECT bounds{50, 10, 150, 27};
  const TCase cases[] = {
      {taLeftJustify, false, {50, 10, 90, 22}},
      {taLeftJustify, true, {50, 10, 111, 26}},  // 40 + 16 + 5 wide, the bulb's 16 high
      {taCenter, true, {50, 10, 111, 26}},
      {taRightJustify, true, {89, 10, 150, 26}},  // grows to the left
  };
  for (const TCase& c : cases) {
    RECT got = CheckLabelBounds(bounds, c.align, 40, 12, c.bulb, 16, 16, 5);
    EXPECT_TRUE(EqualRect(&got, &c.want)) << c.align << " " << c.bulb << ": " << got.left << "," << got.top
                                          << "," << got.right << "," << got.bottom;
  }
}

class CheckLabelTest : public ::testing::Test {
 protected:
  CheckLabelTest() : form(300, 120, clNavy) {}
  void SetUp() override {
    // Cells 0..7: before, current, after, unused, then the animation frames.
    picstest::MakeStrip(strip, 16, 16,
                        {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(128, 0, 255),
                         RGB(0, 255, 255), RGB(128, 128, 0), RGB(0, 128, 128)});
  }
  picstest::TTestForm form;
  TBitmap strip;
};

TEST_F(CheckLabelTest, StartsAsAWhiteCaptionWithoutBulb) {
  TCheckLabel label;
  EXPECT_EQ(label.CheckState(), csBefore);
  EXPECT_TRUE(label.Transparent());
  EXPECT_FALSE(label.Opaque());
  EXPECT_TRUE(label.AutoSize());
  EXPECT_EQ(label.ImageSpacing(), 5);
  EXPECT_EQ(label.NormalColor(), clWhite);
  EXPECT_EQ(label.ActiveColor(), static_cast<TColor>(RGB(255, 128, 0)));
  EXPECT_EQ(label.Font().Name(), DefaultFontName);
  EXPECT_EQ(label.BulbCellCount(), 0);
  // An empty caption measures as one space: the label keeps a height.
  EXPECT_GT(label.Height(), 5);
  EXPECT_GT(label.Width(), 2);
}

TEST_F(CheckLabelTest, AutoSizeMeasuresAmpersandsAndMakesRoomForTheBulb) {
  TCheckLabel plain, amp;
  plain.SetCaption(L"AB");
  amp.SetCaption(L"A&B");
  EXPECT_GT(amp.Width(), plain.Width() + 2);  // the ampersand is drawn, not an accelerator mark

  int w = plain.Width(), h = plain.Height();
  TBitmap tall;
  picstest::MakeStrip(tall, 30, 30, {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)});
  plain.SetBulbImg(tall);
  EXPECT_EQ(plain.Width(), w + 30 + 5);
  EXPECT_EQ(plain.Height(), std::max(h, 30));
  plain.SetImageSpacing(10);
  EXPECT_EQ(plain.Width(), w + 30 + 10);

  TBitmap empty;
  plain.SetBulbImg(empty);  // ignored
  EXPECT_EQ(plain.BulbCellCount(), 3);
  plain.LoadBulbImgFromFile(picstest::SkinFile("missing.bmp"));
  EXPECT_EQ(plain.BulbCellCount(), 3);
  plain.LoadBulbImgFromFile(picstest::SkinFile("bulb.bmp"));
  EXPECT_EQ(plain.BulbCellCount(), 8);
  EXPECT_EQ(plain.BulbCellWidth(), 16);

  // Right-justified, the label grows to the left.
  TCheckLabel right;
  right.SetAlignment(taRightJustify);
  right.SetBounds(200, 0, 10, 10);
  right.SetCaption(L"A longer caption");
  EXPECT_EQ(right.Left() + right.Width(), 210);
}

TEST_F(CheckLabelTest, BoldCaptionOfARunningStageIsNotCut) {
  TCheckLabel label;
  label.SetCaption(L"Installing the programs");
  int before = label.Width();
  label.SetCheckState(csCurrent);
  EXPECT_GT(label.Width(), before);  // bold is wider: the label grows with it
  label.SetCheckState(csBefore);
  EXPECT_EQ(label.Width(), before);
}

TEST_F(CheckLabelTest, ShowsTheStateCellAndAnimatesOnceWhenDone) {
  TCheckLabel label;
  label.SetBounds(20, 20, 0, 0);
  label.SetCaption(L"Install");
  label.SetBulbImg(strip);
  label.SetParent(&form);
  form.ShowNow();
  const int bulbX = 20 + 1 + 8, bulbY = 20 + 8;  // the middle of the bulb

  const TBitmap& shot = form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(bulbX, bulbY), RGB(255, 0, 0)));

  label.SetCheckState(csCurrent);
  form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(bulbX, bulbY), RGB(0, 255, 0)));
  // The caption is drawn in the active colour (orange) somewhere right of the bulb.
  bool orange = false;
  for (int x = 20 + 22; x < label.Left() + label.Width() && !orange; ++x)
    for (int y = 20; y < 20 + label.Height() && !orange; ++y)
      orange = Near(shot.PixelRGB(x, y), RGB(255, 128, 0), 40);
  EXPECT_TRUE(orange);
  picstest::KeepShot(shot, L"check_label_current.jpg");

  std::vector<int> painted;
  label.OnPaint = [&] { painted.push_back(label.BulbCell()); };
  DWORD start = GetTickCount();
  label.SetCheckState(csAfter);
  DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 190u);  // four frames of 50 ms
  EXPECT_LT(took, 3000u);
  // Every frame is painted in order; the label rests on the "done" cell.
  std::vector<int> frames;
  for (int c : painted)
    if (frames.empty() || frames.back() != c) frames.push_back(c);
  EXPECT_EQ(frames, (std::vector<int>{4, 5, 6, 7, 2}));
  EXPECT_EQ(label.Frame(), 0);
  form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(bulbX, bulbY), RGB(0, 0, 255)));

  painted.clear();
  start = GetTickCount();
  label.SetCheckState(csAfter);  // unchanged: no second animation
  EXPECT_LT(GetTickCount() - start, 40u);
  EXPECT_TRUE(painted.empty());
  label.OnPaint = nullptr;
}

TEST_F(CheckLabelTest, FourCellStripOnlyWaitsBeforeShowingDone) {
  TBitmap four;
  picstest::MakeStrip(four, 16, 16, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)});
  TCheckLabel label;
  label.SetBulbImg(four);
  label.SetParent(&form);
  form.ShowNow();
  std::vector<int> painted;
  label.OnPaint = [&] { painted.push_back(label.BulbCell()); };
  DWORD start = GetTickCount();
  label.SetCheckState(csAfter);
  EXPECT_GE(GetTickCount() - start, 45u);
  ASSERT_FALSE(painted.empty());
  for (int c : painted) EXPECT_EQ(c, 2);
  label.OnPaint = nullptr;
}

TEST_F(CheckLabelTest, LabelFreedDuringItsAnimationIsLeftAlone) {
  auto label = std::make_unique<TCheckLabel>();
  label->SetBulbImg(strip);
  label->SetParent(&form);
  form.ShowNow();
  TTimer killer(60);
  killer.OnTimer = [&] {
    killer.SetEnabled(false);
    label.reset();
  };
  TCheckLabel* raw = label.get();
  raw->SetCheckState(csAfter);  // returns once the label is gone
  EXPECT_FALSE(label);
}

// The five stages of the default skin, as the main window shows them.
TEST_F(CheckLabelTest, SkinStageListShot) {
  const wchar_t* captions[] = {L"Welcome", L"Licence", L"Choice of programs", L"Installation", L"Finish"};
  const TCheckState states[] = {csAfter, csAfter, csCurrent, csBefore, csBefore};
  std::vector<std::unique_ptr<TCheckLabel>> labels;
  for (int i = 0; i < 5; ++i) {
    auto l = std::make_unique<TCheckLabel>();
    l->SetBounds(16, 10 + i * 20, 0, 0);
    l->LoadBulbImgFromFile(picstest::SkinFile("bulb.bmp"));
    l->SetCaption(captions[i]);
    l->SetNormalColor(static_cast<TColor>(RGB(0xE0, 0xE0, 0xE0)));
    l->SetParent(&form);
    labels.push_back(std::move(l));
  }
  form.ShowNow();
  for (int i = 0; i < 5; ++i) labels[i]->SetCheckState(states[i]);
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"check_label_stages.jpg");
  // The running stage's caption stands in bold: it is wider than the same text ahead.
  TCheckLabel probe;
  probe.LoadBulbImgFromFile(picstest::SkinFile("bulb.bmp"));
  probe.SetCaption(captions[2]);
  EXPECT_GT(labels[2]->Width(), probe.Width());
}

}  // namespace
