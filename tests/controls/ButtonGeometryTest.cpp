// Bounds and glyph cells of the transparent, glyph and link buttons: the
// arithmetic as tables, then the same rules through real controls.
#include <windows.h>
#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "controls/CoolButton.h"
#include "controls/TransparentButton.h"
#include "controls/UrlLabel.h"

using namespace controls;

namespace {

// The flag decides, not the text size: the second row passes a 50 by 13 text without a caption and
// still gets 22 by 22. With a caption the margins are simply added, 50 + 8 = 58 and 13 + 6 = 19,
// and there is no minimum, so a 1 by 1 text gives 9 by 7.
TEST(ButtonBounds, CaptionGivesTextPlusEightBySixAndNoneGives22) {
  struct Case {
    bool hasCaption;
    SIZE text, expected;
  } cases[] = {
      {false, {0, 0}, {22, 22}},
      {false, {50, 13}, {22, 22}},
      {true, {50, 13}, {58, 19}},
      {true, {1, 1}, {9, 7}},
  };
  for (const auto& c : cases) {
    SIZE s = TTransparentButton::BoundsForCaption(c.hasCaption, c.text);
    EXPECT_EQ(s.cx, c.expected.cx) << c.text.cx;
    EXPECT_EQ(s.cy, c.expected.cy) << c.text.cy;
  }
}

TEST(ButtonBounds, RealButtonMeasuresItsCaptionInItsFont) {
  TTransparentButton b;
  b.Font().SetName(L"Tahoma");
  b.Font().SetHeight(-11);
  EXPECT_EQ(b.Width(), 22);
  EXPECT_EQ(b.Height(), 22);
  b.SetLeft(30);
  b.SetCaption(L"&Next");
  // Measured without the ampersand, which marks the accelerator and takes up no width.
  SIZE text = controlstest::TextSize(b.Font(), L"Next");
  EXPECT_EQ(b.Width(), text.cx + 8);
  EXPECT_EQ(b.Height(), text.cy + 6);
  EXPECT_EQ(b.Left(), 30);  // left and top stay
  // An empty caption must bring back the fixed square, not margins around an empty text.
  b.SetCaption(L"");
  EXPECT_EQ(b.Width(), 22);
  EXPECT_EQ(b.Height(), 22);
}

// A push button's strip holds four cells, a check box's or radio button's eight: 88 / 4 = 22 and
// 88 / 8 = 11. A remainder is dropped, as in 90 / 4.
TEST(GlyphCells, CellWidthFollowsTheModeWhenTheStripIsAssigned) {
  EXPECT_EQ(TCoolButton::CellWidthOfStrip(88, cmButton), 22);
  EXPECT_EQ(TCoolButton::CellWidthOfStrip(88, cmCheckBox), 11);
  EXPECT_EQ(TCoolButton::CellWidthOfStrip(88, cmRadioButton), 11);
  EXPECT_EQ(TCoolButton::CellWidthOfStrip(90, cmButton), 22);  // truncated

  ui::TBitmap strip(88, 22);
  TCoolButton button;
  button.SetGlyph(&strip);
  EXPECT_EQ(button.GlyphCellWidth(), 22);
  EXPECT_EQ(button.GlyphCellHeight(), 22);
  EXPECT_EQ(button.Width(), 22);  // without caption exactly one cell
  EXPECT_EQ(button.Height(), 22);

  TCoolButton check;
  // The mode comes before the strip, because the strip is divided when it is assigned.
  check.SetMode(cmCheckBox);
  check.SetGlyph(&strip);
  EXPECT_EQ(check.GlyphCellWidth(), 11);
  EXPECT_EQ(check.Width(), 11);
  EXPECT_EQ(check.Height(), 22);
  check.SetMode(cmButton);  // the cell width stays what it was
  EXPECT_EQ(check.GlyphCellWidth(), 11);
  // Only assigning the strip again divides it for the new mode, from 11 to 88 / 4 = 22.
  check.SetGlyph(&strip);
  EXPECT_EQ(check.GlyphCellWidth(), 22);
}

// Up is 0, hovered 1, down 2 and disabled 3; an unchecked check box or radio button adds 4. Hover
// counts only in the up state, so disabled, hovered and unchecked gives 3 + 4 = 7, while up,
// hovered and unchecked gives 1 + 4 = 5.
TEST(GlyphCells, IndexByStateHoverModeAndCheck) {
  struct Case {
    TCoolButtonState state;
    bool hovered;
    TCoolButtonMode mode;
    bool checked;
    int expected;
  } cases[] = {
      {cbUp, false, cmButton, true, 0},
      {cbUp, true, cmButton, true, 1},
      {cbDown, true, cmButton, true, 2},
      {cbDisabled, false, cmButton, true, 3},
      {cbUp, false, cmButton, false, 0},  // a push button has no unchecked look
      {cbUp, false, cmCheckBox, true, 0},
      {cbUp, true, cmCheckBox, false, 5},
      {cbDisabled, false, cmCheckBox, true, 3},
      {cbDown, false, cmCheckBox, false, 6},
      {cbDisabled, true, cmRadioButton, false, 7},
      {cbUp, false, cmRadioButton, false, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TCoolButton::GlyphCellIndex(c.state, c.hovered, c.mode, c.checked), c.expected)
        << c.state << " " << c.hovered << " " << c.mode << " " << c.checked;
}

// In the third row the width is 40 + 4 + 22 + 5 + 4 = 75. For the height the text also gets 4
// before it is compared with the cell: max(22, 13 + 4) + 2 = 24, and with the cell of 10, max(10,
// 17) + 2 = 19.
TEST(GlyphButtonBounds, CaptionFocusGlyphAndCell) {
  struct Case {
    SIZE cell;
    bool hasCaption;
    SIZE text, focus, expected;
  } cases[] = {
      {{22, 22}, false, {0, 0}, {0, 0}, {22, 22}},
      {{11, 22}, false, {0, 0}, {0, 0}, {11, 22}},
      // text + 4, plus the cell, the spacing of 5 and 4; height the larger + 2
      {{22, 22}, true, {40, 13}, {0, 0}, {75, 24}},
      {{22, 10}, true, {40, 13}, {0, 0}, {75, 19}},
      {{22, 22}, true, {40, 13}, {120, 30}, {120, 30}},  // the focus glyph's size whatever the caption
      {{22, 22}, false, {0, 0}, {120, 30}, {120, 30}},
  };
  for (const auto& c : cases) {
    SIZE s = TCoolButton::BoundsFor(c.cell, 5, c.hasCaption, c.text, c.focus);
    EXPECT_EQ(s.cx, c.expected.cx) << c.cell.cx << " " << c.text.cx << " " << c.focus.cx;
    EXPECT_EQ(s.cy, c.expected.cy) << c.cell.cy << " " << c.text.cy << " " << c.focus.cy;
  }
}

// A failed load must not throw or shrink the button to nothing; it stays usable at its default
// size.
TEST(GlyphButtonBounds, MissingStripFileKeepsTheDefaultCell) {
  TCoolButton b;
  b.LoadGlyphFromFile(L"Z:\\no\\such\\strip.bmp");
  EXPECT_TRUE(b.Glyph().Empty());
  EXPECT_EQ(b.GlyphCellWidth(), 22);
  EXPECT_EQ(b.Width(), 22);
  EXPECT_EQ(b.Height(), 22);
}

// Right-to-left reading swaps left and right and leaves the centre alone.
TEST(LinkLabelBounds, AutoSizeKeepsTheEdgeItsAlignmentNames) {
  struct Case {
    ui::TAlignment alignment;
    bool rtl;
    ui::TAlignment effective;
  } alignments[] = {
      {ui::taLeftJustify, false, ui::taLeftJustify}, {ui::taRightJustify, false, ui::taRightJustify},
      {ui::taCenter, false, ui::taCenter},           {ui::taLeftJustify, true, ui::taRightJustify},
      {ui::taRightJustify, true, ui::taLeftJustify}, {ui::taCenter, true, ui::taCenter},
  };
  for (const auto& c : alignments) EXPECT_EQ(TUrlLabel::EffectiveAlignment(c.alignment, c.rtl), c.effective);

  // The old width of 65 plays no part in the result. A text of 80 by 13 needs 84 by 17, so the
  // right-aligned label runs from 81 to 165 and the left-aligned one from 100 to 184.
  RECT b{100, 10, 165, 27};
  RECT right = TUrlLabel::AutoSizeBounds(b, ui::taRightJustify, SIZE{80, 13});
  EXPECT_EQ(right.right, 165);
  EXPECT_EQ(right.left, 165 - 84);
  EXPECT_EQ(right.bottom - right.top, 17);
  RECT left = TUrlLabel::AutoSizeBounds(b, ui::taLeftJustify, SIZE{80, 13});
  EXPECT_EQ(left.left, 100);
  EXPECT_EQ(left.right, 184);

  TUrlLabel label;
  label.SetBounds(200, 10, 65, 17);
  label.SetAlignment(ui::taRightJustify);
  label.SetCaption(L"short");
  // Read after the first caption has sized the label, so that only the change of caption is
  // tested.
  const int rightEdge = label.Left() + label.Width();
  label.SetCaption(L"a much longer caption");
  EXPECT_EQ(label.Left() + label.Width(), rightEdge);
  SIZE text = controlstest::TextSize(label.Font(), L"a much longer caption", true);
  EXPECT_EQ(label.Width(), text.cx + 4);
  label.SetAlignment(ui::taLeftJustify);
  // Read after the alignment has changed, so the test holds whether or not that change moves the
  // label.
  const int leftEdge = label.Left();
  label.SetCaption(L"x");
  EXPECT_EQ(label.Left(), leftEdge);
}

}  // namespace
