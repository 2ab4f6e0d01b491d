// The live designer's rules as tables: what its loop does with each message,
// the move and size arithmetic with its clamping, and the guide lines.
#include <gtest/gtest.h>

#include "skinedit/LiveDesignerRules.h"

namespace {

using A = TDesignerAction;

// DesignerStepFor is asked with a message and its wParam alone, so no window or running loop is
// needed to check a row.
TEST(LiveDesignerRules, EachMessageHasItsStep) {
  struct TCase {
    UINT msg;
    WPARAM w;
    // Action and PassOn are independent: a button release finishes the drag and still goes on,
    // while a mouse move is followed and kept back.
    TDesignerStep step;
  };
  // The wParam decides the step for WM_NCLBUTTONDOWN, where it holds the hit-test code: HTCAPTION
  // ends the run, HTMENU passes on, and HTLEFT does neither.
  const TCase cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, {A::Pick, false}},
      {WM_LBUTTONUP, 0, {A::Finish, true}},
      {WM_MOUSEMOVE, 0, {A::Follow, false}},
      {WM_NCMOUSEMOVE, HTCAPTION, {A::Follow, false}},
      {WM_RBUTTONDOWN, MK_RBUTTON, {A::End, false}},
      {WM_RBUTTONUP, 0, {A::RememberPoint, true}},
      {WM_KEYDOWN, VK_RIGHT, {A::Keys, false}},
      {WM_KEYUP, VK_SHIFT, {A::KeyRelease, false}},
      {WM_SETCURSOR, 0, {A::HelpCursor, true}},
      {WM_QUIT, 5, {A::Quit, false}},
      // The caption, its boxes and the scroll bars end the run; the menu bar
      // keeps its click; the rest of the frame swallows it.
      {WM_NCLBUTTONDOWN, HTCAPTION, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTSYSMENU, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTMINBUTTON, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTMAXBUTTON, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTCLOSE, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTHELP, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTHSCROLL, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTVSCROLL, {A::End, false}},
      {WM_NCLBUTTONDOWN, HTMENU, {A::None, true}},
      {WM_NCLBUTTONDOWN, HTLEFT, {A::None, false}},
      {WM_NCLBUTTONDOWN, HTCLIENT, {A::None, false}},
      // Input the window's controls must not get.
      {WM_LBUTTONDBLCLK, 0, {A::None, false}},
      {WM_RBUTTONDBLCLK, 0, {A::None, false}},
      {WM_NCLBUTTONDBLCLK, HTCAPTION, {A::None, false}},
      {WM_NCRBUTTONDOWN, HTCAPTION, {A::None, false}},
      {WM_NCRBUTTONUP, HTCAPTION, {A::None, false}},
      {WM_MBUTTONDOWN, 0, {A::None, false}},
      {WM_MBUTTONUP, 0, {A::None, false}},
      {WM_SYSKEYDOWN, VK_F4, {A::None, false}},
      {WM_SYSKEYUP, VK_F4, {A::None, false}},
      {WM_INITMENUPOPUP, 0, {A::None, false}},
      // Drawing and timers go on.
      {WM_PAINT, 0, {A::None, true}},
      {WM_TIMER, 1, {A::None, true}},
      {WM_NCLBUTTONUP, HTCAPTION, {A::None, true}},
  };
  for (const TCase& c : cases) {
    // std::hex stays set on the stream, so the wParam is printed in hex as well.
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.msg << " wParam " << c.w);
    TDesignerStep s = DesignerStepFor(c.msg, c.w);
    // Cast to int so that a mismatch is printed as two plain numbers.
    EXPECT_EQ(static_cast<int>(s.Action), static_cast<int>(c.step.Action));
    EXPECT_EQ(s.PassOn, c.step.PassOn);
  }
}

// Bounds are left, top, width and height; the distance from press to the current point is added to
// the first pair when moving and to the second when sizing.
TEST(LiveDesignerRules, DraggingKeepsTheOffsetAndNeverSizesBelowZero) {
  const TDesignerBounds b{100, 50, 80, 20};
  const POINT press{400, 300};
  struct TCase {
    const char* what;
    bool shift, ctrl;
    POINT to;
    TDesignerBounds follow;
    bool changes;
  };
  // From the press at (400, 300), a Ctrl-drag to (430, 315) adds (30, 15), giving left 130 and top
  // 65. A Shift-drag to (300, 250) would give 80 - 100 = -20 and 20 - 50 = -30, so both sizes stop
  // at 0. Positions have no such limit: (250, 200) moves the control to (-50, -50).
  const TCase cases[] = {
      {"plain click", false, false, {430, 315}, b, false},
      {"Ctrl-drag", false, true, {430, 315}, {130, 65, 80, 20}, true},
      {"Ctrl back to the start", false, true, press, b, false},
      {"Ctrl-drag off the left", false, true, {250, 200}, {-50, -50, 80, 20}, true},
      {"Shift-drag", true, false, {403, 290}, {100, 50, 83, 10}, true},
      {"Shift-drag past the corner", true, false, {300, 250}, {100, 50, 0, 0}, true},
      {"Shift-drag to zero", true, false, {320, 280}, {100, 50, 0, 0}, true},
      {"both keys move", true, true, {410, 305}, {110, 55, 80, 20}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDesignerDrag d = StartDesignerDrag(b, press, c.shift, c.ctrl);
    EXPECT_EQ(d.Moving, c.ctrl);
    // Ctrl wins when both keys are held, so a drag moves or sizes but does not do both.
    EXPECT_EQ(d.Sizing, c.shift && !c.ctrl);
    EXPECT_EQ(FollowDesignerDrag(b, c.to, d), c.follow);
    auto done = FinishDesignerDrag(b, c.to, d);
    // An empty result means the bounds stay as they were, which covers a plain click as well as a
    // Ctrl-drag that returns to its starting point.
    EXPECT_EQ(done.has_value(), c.changes);
    if (done) EXPECT_EQ(*done, c.follow);
  }
  // Already at 0, a further drag inwards changes nothing.
  TDesignerDrag d = StartDesignerDrag({5, 5, 0, 0}, {50, 50}, true, false);
  // The sizes would become -10 and -20, are held at 0 and so equal the old bounds, hence no
  // result.
  EXPECT_FALSE(FinishDesignerDrag({5, 5, 0, 0}, {40, 30}, d).has_value());
}

TEST(LiveDesignerRules, ArrowKeysStepOnePixel) {
  // Height 1 lets a single Shift+Up land exactly on 0.
  const TDesignerBounds b{10, 20, 30, 1};
  struct TCase {
    WORD vk;
    bool shift, ctrl;
    TDesignerBounds expected;
  };
  // Unlike a drag, a key press with both Shift and Ctrl does both: Right takes left from 10 to 11
  // and width from 30 to 31. Without either key an arrow leaves the bounds alone, and so does the
  // press of Shift or Ctrl itself.
  const TCase cases[] = {
      {VK_RIGHT, true, false, {10, 20, 31, 1}},
      {VK_LEFT, true, false, {10, 20, 29, 1}},
      {VK_DOWN, true, false, {10, 20, 30, 2}},
      {VK_UP, true, false, {10, 20, 30, 0}},
      {VK_RIGHT, false, true, {11, 20, 30, 1}},
      {VK_LEFT, false, true, {9, 20, 30, 1}},
      {VK_DOWN, false, true, {10, 21, 30, 1}},
      {VK_UP, false, true, {10, 19, 30, 1}},
      {VK_RIGHT, false, false, b},
      {VK_SHIFT, true, false, b},
      {VK_CONTROL, false, true, b},
      {VK_RIGHT, true, true, {11, 20, 31, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << " shift " << c.shift << " ctrl " << c.ctrl);
    EXPECT_EQ(DesignerKeyStep(b, c.vk, c.shift, c.ctrl), c.expected);
  }
  // Shift+Up at height 0 and Shift+Left at width 0 stay at 0.
  TDesignerBounds r = DesignerKeyStep({10, 20, 0, 0}, VK_UP, true, false);
  // Starts from the result of the Up step, so a failure of either clamp shows up here.
  EXPECT_EQ(DesignerKeyStep(r, VK_LEFT, true, false), (TDesignerBounds{10, 20, 0, 0}));
  // Three presses of Shift+Right: three pixels wider.
  r = b;
  // Each press works on the bounds the last one returned, so the steps add up: 30, 31, 32, 33.
  for (int i = 0; i < 3; ++i) r = DesignerKeyStep(r, VK_RIGHT, true, false);
  EXPECT_EQ(r.Width, b.Width + 3);
}

TEST(LiveDesignerRules, GuidesExtendTheEdgesToTheWindow) {
  const TDesignerBounds b{100, 50, 80, 20};
  const TGuideLines move = MoveGuideLines(b, 800, 600);
  // Move guides run along the top edge (y 50) and the left edge (x 100), in the order left, right,
  // above, below. They leave the control itself free: the left piece ends at 100 - 1 = 99 and the
  // right one starts at 100 + 80 + 1 = 181; likewise 49 and 71 vertically.
  const TGuideLines expectedMove = {TGuideLine{{0, 50}, {99, 50}}, TGuideLine{{181, 50}, {800, 50}},
                                    TGuideLine{{100, 0}, {100, 49}}, TGuideLine{{100, 71}, {100, 600}}};
  EXPECT_EQ(move, expectedMove);
  const TGuideLines size = SizeGuideLines(b, 800, 600);
  // Size guides follow the last row and column inside the control, y = 50 + 20 - 1 = 69 and x =
  // 100 + 80 - 1 = 179, with the same gaps as the move guides.
  const TGuideLines expectedSize = {TGuideLine{{0, 69}, {99, 69}}, TGuideLine{{181, 69}, {800, 69}},
                                    TGuideLine{{179, 0}, {179, 49}}, TGuideLine{{179, 71}, {179, 600}}};
  EXPECT_EQ(size, expectedSize);
}

}  // namespace
