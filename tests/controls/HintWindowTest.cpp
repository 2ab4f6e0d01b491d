// The skinned hint window: its layout with injected text measures, its
// place near the screen edges, and the real window shown by the
// application's hint manager.
#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ControlsTestUtil.h"
#include "DialogDriver.h"
#include "base/Files.h"
#include "controls/MyHintWindow.h"
#include "controls/TransparentButton.h"
#include "ui/Application.h"
#include "ui/Form.h"

using namespace controls;

using namespace controlstest;
using ui::Application;

namespace {

// Every character 6 pixels wide (7 in bold), lines 13 high; wrapped at the width.
RECT FakeMeasure(const std::wstring& text, RECT r, UINT flags, bool bold) {
  int per = bold ? 7 : 6;
  int w = static_cast<int>(text.size()) * per, lines = 1;
  int limit = r.right - r.left;
  if ((flags & DT_WORDBREAK) && limit > 0 && w > limit) {
    lines = (w + limit - 1) / limit;
    w = limit;
  }
  return RECT{r.left, r.top, r.left + w, r.top + lines * 13};
}

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

TEST(HintLayout, BodyHeadingShapeShadowAndTip) {
  struct Case {
    const wchar_t* text;
    THintOptions options;
    SIZE size;  // of the window
    RECT rect, textRect;
    int roundFactor;
    POINT tile;
  } cases[] = {
      // The body right of the icon; at least the icon's height + 4, grown by 2.
      {L"Body text", {0, 0, false, 0}, {102, 28}, R(0, 0, 102, 28), R(1, 1, 101, 27), 7, {0, 0}},
      // Right alignment moves the text area 4 left, centre 1.
      {L"Body text", {0, 0, false, 1}, {102, 28}, R(0, 0, 102, 28), R(-3, 1, 97, 27), 7, {0, 0}},
      {L"Body text", {0, 0, false, 2}, {102, 28}, R(0, 0, 102, 28), R(0, 1, 100, 27), 7, {0, 0}},
      // Heading: bold on one line right of the icon, the body below, at least as wide.
      {L"Title##Body text", {0, 0, false, 0}, {83, 43}, R(0, 0, 83, 43), R(1, 1, 82, 42), 10, {0, 0}},
      // Rounded: grown by a quarter of the round factor; the shadow and the tip band add to the size.
      {L"Title##Body text", {1, 3, true, 0}, {102, 70}, R(0, 0, 87, 47), R(3, 3, 84, 44), 10, {12, 20}},
      // A long body wraps at the widest line the half screen allows.
      {L"0123456789012345678901234567890123456789",
       {0, 0, false, 0},
       {164, 47},
       R(0, 0, 164, 47),
       R(1, 1, 163, 46),
       11,
       {0, 0}},
  };
  for (const auto& c : cases) {
    THintLayout l = CalcHintLayout(c.text, 160, SIZE{20, 20}, c.options, FakeMeasure);
    EXPECT_EQ(l.Result.right - l.Result.left, c.size.cx) << c.text;
    EXPECT_EQ(l.Result.bottom - l.Result.top, c.size.cy) << c.text;
    ExpectRect(l.Rect, c.rect, "body");
    ExpectRect(l.TextRect, c.textRect, "text");
    EXPECT_EQ(l.RoundFactor, c.roundFactor) << c.text;
    EXPECT_EQ(l.TileSize.x, c.tile.x) << c.text;
    EXPECT_EQ(l.TileSize.y, c.tile.y) << c.text;
  }
}

TEST(HintLayout, EllipseSurroundsTheTextAndRoundsHalvesToEven) {
  // A body of 53 x 13 with a 20 x 19 icon: 101 x 27 before the ellipse, so
  // that both halves fall on .5: b / 3 = 4.5 gives 4 and a = 50.5 gives 50.
  auto measure = [](const std::wstring&, RECT r, UINT, bool) { return RECT{0, 0, 53, 13}; };
  THintLayout l = CalcHintLayout(L"body", 400, SIZE{20, 19}, THintOptions{2, 0, false, 0}, measure);
  EXPECT_EQ(l.Rect.right - l.Rect.left, 101 + 2 * 29);
  EXPECT_EQ(l.Rect.bottom - l.Rect.top, 27 + 2 * 4);
  ExpectRect(l.TextRect, R(30, 5, 129, 30), "text");

  // For any text the corners of the text area lie inside the ellipse.
  for (const wchar_t* text : {L"a", L"Body text", L"Title##Body text that wraps over a few lines of the hint",
                              L"0123456789012345678901234567890123456789012345678901234567890123456789"}) {
    THintLayout e = CalcHintLayout(text, 300, SIZE{20, 20}, THintOptions{2, 3, false, 0}, FakeMeasure);
    double a = (e.Rect.right - e.Rect.left) / 2.0, b = (e.Rect.bottom - e.Rect.top) / 2.0;
    double cx = e.Rect.left + a, cy = e.Rect.top + b;
    for (POINT p : {POINT{e.TextRect.left, e.TextRect.top}, POINT{e.TextRect.right, e.TextRect.bottom},
                    POINT{e.TextRect.left, e.TextRect.bottom}, POINT{e.TextRect.right, e.TextRect.top}}) {
      double v = std::pow((p.x - cx) / a, 2) + std::pow((p.y - cy) / b, 2);
      EXPECT_LE(v, 1.0) << text << " at " << p.x << "," << p.y;
    }
  }
}

TEST(HintPlacement, NearTheScreenEdgesTheCursorStaysUncovered) {
  struct Case {
    SIZE screen;
    POINT cursor;
    bool tip;
    POINT expected;
    THintPos pos;
  } cases[] = {
      {{800, 600}, {400, 300}, false, {401, 323}, hpBottomRight},  // below the cursor's picture
      {{800, 600}, {400, 300}, true, {401, 257}, hpTopRight},      // the tip: above
      {{800, 600}, {780, 300}, false, {677, 323}, hpBottomLeft},   // right edge: left of the cursor
      {{800, 600}, {400, 590}, false, {401, 547}, hpTopRight},     // bottom edge: above it
      {{800, 600}, {400, 10}, true, {401, 13}, hpBottomRight},     // no room above for the tip
      {{800, 600}, {790, 595}, true, {687, 552}, hpTopLeft},       // corner: the tip from the lower right
      {{150, 600}, {60, 300}, false, {-41, 323}, hpBottomLeft},    // no room either side: off the cursor
      {{800, 60}, {400, 30}, false, {401, -11}, hpTopRight},
  };
  for (const auto& c : cases) {
    POINT at = PlaceHint(SIZE{100, 40}, c.cursor, c.screen, c.tip, 20);
    EXPECT_EQ(at.x, c.expected.x) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(at.y, c.expected.y) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(HintPosFor(RECT{at.x, at.y, at.x + 100, at.y + 40}, c.cursor), c.pos)
        << c.cursor.x << "," << c.cursor.y;
  }
}

std::wstring ShotFile(const wchar_t* name) {
  return base::ExtractFilePath(base::ModuleFileName()) + L"shots\\" + name;
}

class HintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    Application.ResetTerminated();
  }
  void TearDown() override {
    Application.SetHintWindowClass(nullptr);
    SetupHintWindowOptionsOnly(0, 0, false, 0, 255);
  }
  TCursorKeeper cursor;
  static void SetupHintWindowOptionsOnly(BYTE shape, BYTE shadow, bool tip, BYTE align, BYTE alpha) {
    HintWindowShape = shape;
    HintShadowSize = shadow;
    HintWithTip = tip;
    HintTextAlignment = align;
    HintAlphaLevel = alpha;
  }
};

TEST_F(HintWindowTest, PlainRectangleHasNoRegionAndStaysOpaque) {
  SetupHintWindowOptionsOnly(0, 0, false, 0, 255);
  TMyHintWindow hint;
  hint.ActivateHintAt(L"A plain hint", POINT{200, 200}, SIZE{800, 600}, 20);
  Pump();
  HWND h = hint.Handle();
  ASSERT_TRUE(IsWindowVisible(h));
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(h, probe), ERROR) << "no window region";
  DeleteObject(probe);
  EXPECT_FALSE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.left, 201);
  EXPECT_EQ(wr.top, 223);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(HintWindowTest, RoundedBalloonNearTheRightEdgeIsShapedAndLayered) {
  SetupHintWindowOptionsOnly(1, 3, true, 0, 200);
  TMyHintWindow hint;
  const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const POINT cursor{screen.cx - 10, 300};
  hint.ActivateHintAt(L"Heading##The text of a balloon hint, wrapped below the icon.", cursor, screen, 0);
  Pump();
  HWND h = hint.Handle();
  RECT wr;
  GetWindowRect(h, &wr);
  EXPECT_LT(wr.right, cursor.x) << "left of the cursor";
  EXPECT_LT(wr.bottom, cursor.y) << "above it, the tip pointing down";
  EXPECT_EQ(hint.Pos(), hpTopLeft);
  // The tip band stays below and right of the body: the body did not move.
  EXPECT_EQ(hint.BodyRect().left, 0);
  EXPECT_EQ(hint.BodyRect().top, 0);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(h, rgn), ERROR);
  // The tip's corner point at the lower right belongs to the window's shape.
  EXPECT_TRUE(PtInRegion(rgn, wr.right - wr.left - 8, wr.bottom - wr.top - 3 - 6));
  EXPECT_FALSE(PtInRegion(rgn, 0, wr.bottom - wr.top - 1));
  DeleteObject(rgn);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(h, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
}

TEST_F(HintWindowTest, ApplicationShowsTheSkinnedHintOfTheControlUnderTheMouse) {
  SetupHintWindow(1, 3, true, 0, 255);
  HintBackColor = ui::clNone;
  Application.HintPause = 10;
  Application.HintHidePause = 100000;
  ui::TForm form;
  form.SetBorderStyle(ui::bsSingle);
  form.SetStayOnTop(true);
  form.SetBounds(150, 250, 300, 120);
  form.ShowHint = true;
  TTransparentButton b;
  b.SetCaption(L"Hint me");
  b.SetBounds(20, 20, b.Width(), b.Height());
  b.Hint = L"Next step##Goes on to the next page of the wizard.";
  b.SetParent(&form);
  form.Show();
  Pump();
  MoveMouse(CentreOf(b));
  ASSERT_TRUE(WaitFor([] { return Application.HintWindow() && Application.HintWindow()->Active(); }));
  auto* hint = dynamic_cast<TMyHintWindow*>(Application.HintWindow());
  ASSERT_NE(hint, nullptr) << "the skinned class replaced the plain one";
  EXPECT_EQ(hint->Caption(), b.Hint);
  Pump();
  HWND h = hint->Handle();
  dlgtest::SaveScreenshot(h, ShotFile(L"hint_balloon.bmp"));
  // The window paints its body in the hint colour inside its shape.
  RECT text = hint->TextRect();
  COLORREF inside = dlgtest::ClientPixel(h, text.right - 3, text.top + 3);
  EXPECT_EQ(inside, ui::ColorToRGB(Application.HintColor));
  Application.CancelHint();
  EXPECT_FALSE(hint->Active());
}

}  // namespace
