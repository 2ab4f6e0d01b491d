// The text labels: the shadow's geometry and sizing, the disabled look, the
// ellipsis cut, and clicks with their sound in a real window.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>

#include <climits>
#include <string>

#include "PicturesTestUtil.h"
#include "controls/ShadowLabel.h"
#include "controls/UnicodeLabel.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

// The rectangle is moved and keeps its size. Left and right choose the sign in x, top and bottom
// the sign in y: at size 3, spLeftBottom turns 10,20 into 7,23.
TEST(ShadowGeometry, ShadowMovesBySizeInItsDirection) {
  struct TCase {
    TShadowPosition pos;
    RECT want;
  };
  const RECT r{10, 20, 50, 40};
  const TCase cases[] = {
      {spLeftTop, {7, 17, 47, 37}},
      {spLeftBottom, {7, 23, 47, 43}},
      {spRightBottom, {13, 23, 53, 43}},
      {spRightTop, {13, 17, 53, 37}},
  };
  for (const TCase& c : cases) {
    RECT got = ShadowRect(r, c.pos, 3);
    EXPECT_TRUE(EqualRect(&got, &c.want)) << c.pos;
  }
}

// The callback is asked about the text with its dots: "one two..." has exactly 10 characters and
// passes at 10, while at 9 the cut goes back to the blank before, giving "one...". A tab counts as
// a blank.
TEST(EllipsisCut, CutsAtTheLastBlankOrCharacterUntilItFits) {
  struct TCase {
    const wchar_t* text;
    size_t fits;  // the longest text that fits
    const wchar_t* want;
  };
  const TCase cases[] = {
      {L"one two three", 20, L"one two three"},  // fits whole: no dots
      {L"one two three", 10, L"one two..."},
      {L"one two three", 9, L"one..."},
      {L"one\ttwo", 6, L"one..."},
      {L"abcdef", 5, L"ab..."},  // no blank: one character at a time
      {L"abc", 0, L""},          // nothing fits: nothing is left
      {L"", 0, L""},
  };
  for (const TCase& c : cases) {
    std::wstring got = CutForEllipsis(c.text, [&](const std::wstring& s) { return s.size() <= c.fits; });
    EXPECT_EQ(got, c.want) << base::WideToUtf8(c.text) << " in " << c.fits;
  }
}

TEST(ShadowLabelSize, ShadowAtTheBottomRightWidensAndHeightensTheLabel) {
  TShadowLabel label;
  EXPECT_FALSE(label.Transparent());
  EXPECT_TRUE(label.AutoSize());
  EXPECT_EQ(label.ShadowColor(), clBtnHighlight);
  EXPECT_EQ(label.ShadowSize(), 1);
  EXPECT_EQ(label.ShadowPos(), spLeftTop);
  EXPECT_FALSE(label.Clickable());
  EXPECT_GT(label.Height(), 5);  // an empty caption measures as a space

  label.SetCaption(L"Total progress:");
  label.SetShadowPos(spRightBottom);
  // Size 0 gives the bare text's measure as the base for the comparison with size 2.
  label.SetShadowSize(0);
  int w = label.Width(), h = label.Height();
  label.SetShadowSize(2);
  EXPECT_EQ(label.Width(), w + 2);
  EXPECT_EQ(label.Height(), h + 2);

  TShadowLabel plain, amp;  // the ampersand is drawn, never an accelerator mark
  plain.SetCaption(L"AB");
  amp.SetCaption(L"A&B");
  EXPECT_GT(amp.Width(), plain.Width() + 2);

  TUnicodeLabel lone;  // a lone accelerator mark measures with a space after it
  lone.SetCaption(L"&");
  EXPECT_GT(lone.Width(), 1);
  EXPECT_GT(lone.Height(), 5);
}

// Bounding box of the shot's pixels near a colour, inside r.
RECT BoxOf(const TBitmap& shot, const RECT& r, COLORREF c, int tol = 24) {
  // Starts inside out, so the first matching pixel sets all four sides. If none matches it stays
  // that way, which Found reads as nothing found.
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Near(shot.PixelRGB(x, y), c, tol)) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        // Right and bottom are one past the last pixel, as usual for a RECT.
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// Compares instead of subtracting: the width of an empty box, INT_MIN - INT_MAX, would overflow.
bool Found(const RECT& box) { return box.right > box.left; }

class TextLabelTest : public ::testing::Test {
 protected:
  // The dark blue background differs by 96 from black and more from the other colours searched
  // for, beyond the tolerances used, so it is not mistaken for text or shadow.
  TextLabelTest() : form(360, 200, static_cast<TColor>(RGB(0, 0, 96))) {}
  template <typename TLabelKind>
  void Place(TLabelKind& l, int x, int y, const wchar_t* caption) {
    // Transparent, so the form's colour lies between the letters. The size of 0 x 0 set below
    // relies on the label sizing itself to its caption; a test that wants a fixed size must turn
    // AutoSize off.
    l.SetTransparent(true);
    l.Font().SetSize(16);
    l.Font().SetStyle(fsBold);
    l.SetBounds(x, y, 0, 0);
    l.SetCaption(caption);
    l.SetParent(&form);
  }
  picstest::TTestForm form;
};

TEST_F(TextLabelTest, ShadowStandsWhereItsDirectionSays) {
  TShadowLabel label;
  Place(label, 20, 20, L"Shadow");
  label.Font().SetColor(clRed);
  label.SetShadowColor(clBlack);
  label.SetShadowPos(spRightBottom);
  label.SetShadowSize(3);
  TShadowLabel flat;  // no shadow: one text only
  Place(flat, 20, 90, L"Flat");
  flat.Font().SetColor(clRed);
  flat.SetShadowColor(clBlack);
  flat.SetShadowSize(0);
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"shadow_label.jpg");
  RECT text = BoxOf(shot, label.BoundsRect(), RGB(255, 0, 0), 40);
  RECT shadow = BoxOf(shot, label.BoundsRect(), RGB(0, 0, 0), 40);
  ASSERT_TRUE(Found(text) && Found(shadow));
  // The text is drawn over the shadow and hides part of it. For a shadow to the bottom right, the
  // right and bottom edges stay visible, so those are compared.
  EXPECT_EQ(shadow.right - text.right, 3);
  EXPECT_EQ(shadow.bottom - text.bottom, 3);
  EXPECT_FALSE(Found(BoxOf(shot, flat.BoundsRect(), RGB(0, 0, 0), 40)));
  EXPECT_TRUE(Found(BoxOf(shot, flat.BoundsRect(), RGB(255, 0, 0), 40)));
}

TEST_F(TextLabelTest, DisabledLabelsAreGreyWithALightShadow) {
  // Read at run time, since these colours depend on the Windows settings.
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 dark = GetSysColor(COLOR_BTNSHADOW);
  TShadowLabel none;  // no shadow of its own: one pixel to the bottom right
  Place(none, 10, 10, L"Disabled");
  none.SetShadowSize(0);
  none.Font().SetColor(clRed);
  none.SetEnabled(false);
  TShadowLabel keeps;  // keeps its own direction and size, not its colours
  Place(keeps, 10, 60, L"Disabled");
  keeps.SetShadowPos(spLeftTop);
  keeps.SetShadowSize(3);
  keeps.SetShadowColor(static_cast<TColor>(RGB(255, 255, 0)));
  keeps.Font().SetColor(clRed);
  keeps.SetEnabled(false);
  TUnicodeLabel plain;  // the ordinary label: highlight one pixel down, then the shadow colour
  Place(plain, 10, 110, L"Disabled");
  plain.Font().SetColor(clRed);
  plain.SetEnabled(false);
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"text_labels_disabled.jpg");

  struct TCase {
    const char* what;
    RECT area;
    // The colours expected for the text and for its shadow; dx is the shadow's offset in pixels,
    // the same in both directions.
    COLORREF front, back;
    int dx;
  };
  const TCase cases[] = {
      {"shadow label without shadow", none.BoundsRect(), grey, light, 1},
      {"shadow label with shadow", keeps.BoundsRect(), grey, light, -3},
      {"plain label", plain.BoundsRect(), dark, light, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    RECT front = BoxOf(shot, c.area, c.front, 12), back = BoxOf(shot, c.area, c.back, 12);
    ASSERT_TRUE(Found(front) && Found(back));
    if (c.dx > 0) {
      EXPECT_EQ(back.right - front.right, c.dx);
      EXPECT_EQ(back.bottom - front.bottom, c.dx);
    } else {
      // Towards the top left the visible edges are the left and top ones, and the offset is
      // negative.
      EXPECT_EQ(back.left - front.left, c.dx);
      EXPECT_EQ(back.top - front.top, c.dx);
    }
    // Red is the font colour set above; finding it would mean the disabled label still paints in
    // its own colour.
    EXPECT_FALSE(Found(BoxOf(shot, c.area, RGB(255, 0, 0), 40)));    // not in its own colour
    EXPECT_FALSE(Found(BoxOf(shot, c.area, RGB(255, 255, 0), 40)));  // nor its shadow's
  }
}

TEST_F(TextLabelTest, LaidOutAtTheBottomOrTheMiddle) {
  for (TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
    TShadowLabel label;
    Place(label, 20, 20, L"Middle");
    label.SetAutoSize(false);
    label.SetBounds(20, 20, 200, 120);
    label.SetShadowSize(0);
    label.Font().SetColor(clWhite);
    label.Layout = layout;
    form.ShowNow();
    const TBitmap& shot = form.Shot();
    RECT box = BoxOf(shot, label.BoundsRect(), RGB(255, 255, 255), 40);
    ASSERT_TRUE(Found(box));
    // The label spans 20 to 140 in the form. The margins of 12 allow for the empty space a font
    // keeps above and below its letters.
    int above = box.top - 20, below = 140 - box.bottom;
    SCOPED_TRACE(layout);
    if (layout == tlTop) EXPECT_LT(above, 12);
    if (layout == tlBottom) EXPECT_LT(below, 12);
    if (layout == tlCenter) EXPECT_LT(std::abs(above - below), 12);
    // Takes the label off the form before it is destroyed at the end of the pass, so the next shot
    // shows one label.
    label.SetParent(nullptr);
  }
}

TEST_F(TextLabelTest, ClickableLabelPlaysItsSoundBeforeTheClick) {
  picstest::TSoundRecorder sounds;
  const std::wstring snd = picstest::SkinFile("click.wav");
  TShadowLabel label;
  Place(label, 20, 20, L"Click me");
  label.ClickSnd = snd;
  // Neither 0 nor 1, so a handler that never ran cannot be taken for a correct count.
  size_t heardAtClick = 99;
  int clicks = 0;
  label.OnClick = [&] {
    ++clicks;
    // Taken inside the handler: the number of sounds asked for so far is what proves the order of
    // sound and click.
    heardAtClick = picstest::TSoundRecorder::Played().size();
  };
  form.ShowNow();
  auto click = [&] {
    LPARAM at = MAKELPARAM(25, 25);
    // Sent to the form, which has to pass the mouse on to the label lying under the point 25,25.
    SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form.Handle(), WM_LBUTTONUP, 0, at);
  };

  click();  // not clickable: the click, but no sound
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(heardAtClick, 0u);
  EXPECT_EQ(label.Cursor(), nullptr);

  label.SetClickable(true);
  EXPECT_EQ(label.Cursor(), LoadCursorW(nullptr, IDC_HAND));
  click();
  EXPECT_EQ(clicks, 2);
  // An ASSERT, because the next lines read the first recorded sound and need it to exist.
  ASSERT_EQ(heardAtClick, 1u);  // the sound was asked for before OnClick ran
  EXPECT_EQ(picstest::TSoundRecorder::Played()[0].first, snd);
  EXPECT_TRUE(picstest::TSoundRecorder::Played()[0].second & SND_ASYNC);

  label.SetClickable(false);
  EXPECT_EQ(label.Cursor(), nullptr);  // the parent's cursor again
}

TEST_F(TextLabelTest, DesignerFramesOutlineTheLabels) {
  TShadowLabel shadow;
  Place(shadow, 20, 20, L"Framed");
  TUnicodeLabel plain;
  Place(plain, 20, 80, L"Framed");
  // A global read while painting: set before the form is shown, and cleared once the shot is taken
  // so that later tests draw no frames.
  DesignerBorders = true;
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  DesignerBorders = false;
  EXPECT_EQ(shot.PixelRGB(shadow.Left(), shadow.Top()), RGB(255, 0, 0));
  // The last pixel inside the label, showing together with the first corner that the frame spans
  // its full bounds.
  EXPECT_EQ(shot.PixelRGB(plain.Left() + plain.Width() - 1, plain.Top() + plain.Height() - 1),
            RGB(255, 0, 0));
}

}  // namespace
