// The live designer on a form of this process: which control a point hits,
// and how a run ends, with the messages posted into its loop.
#include <windows.h>
#include <gtest/gtest.h>

#include "SkinEditTestUtil.h"
#include "controls/CommonCtrl.h"
#include "skinedit/LiveDesinger.h"
#include "ui/Panel.h"
#include "ui/Shape.h"

using namespace controls;

namespace {

// A form at a fixed place: a panel holding two overlapping shapes, a hidden
// shape and an inner panel with a shape of its own; a shape on the form.
class LiveDesignerLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    form.SetBorderStyle(ui::bsNone);
    form.SetBounds(40, 40, 400, 300);
    Place(outer, &form, L"Outer", 20, 20, 300, 200);
    Place(first, &outer, L"First", 10, 10, 100, 50);
    Place(second, &outer, L"Second", 60, 30, 100, 50);
    Place(hidden, &outer, L"Hidden", 200, 10, 50, 50);
    hidden.Hide();
    Place(inner, &outer, L"Inner", 180, 100, 100, 80);
    Place(deep, &inner, L"Deep", 10, 10, 30, 30);
    Place(loose, &form, L"Loose", 340, 20, 40, 40);
    form.Show();
    SetForegroundWindow(form.Handle());
    setest::Pump();
  }
  void TearDown() override {
    ui::Application.ResetTerminated();
    DesignerSelControl = nullptr;
  }
  template <class C>
  void Place(C& c, ui::TWinControl* parent, const wchar_t* name, int x, int y, int w, int h) {
    c.Name = name;
    c.SetParent(parent);
    c.SetBounds(x, y, w, h);
  }
  POINT OnForm(int x, int y) { return form.ClientToScreen(POINT{x, y}); }
  // A mouse message posted to the form's window at a point of its client area.
  void PostMouse(UINT msg, WPARAM keys, int x, int y) {
    PostMessageW(form.Handle(), msg, keys, MAKELPARAM(x, y));
  }
  ui::TForm form;
  ui::TPanel outer, inner;
  ui::TShape first, second, hidden, deep, loose;
};

TEST_F(LiveDesignerLoop, FindControlAtPointTakesTheInnermostAndTheLaterSibling) {
  struct TCase {
    const char* what;
    POINT at;  // client point of the form
    ui::TControl* expected;
  };
  const TCase cases[] = {
      {"two siblings overlap: the later", {20 + 80, 20 + 40}, &second},
      {"the first alone", {20 + 20, 20 + 20}, &first},
      {"the panel between its children", {20 + 150, 20 + 150}, &outer},
      {"a hidden control is passed over", {20 + 220, 20 + 20}, &outer},
      {"inside the inner panel's child", {20 + 180 + 20, 20 + 100 + 20}, &deep},
      {"the inner panel itself", {20 + 180 + 80, 20 + 100 + 60}, &inner},
      {"a windowless control of the form", {350, 30}, &loose},
      {"the form's own background", {390, 290}, &form},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindControlAtPoint(form.Handle(), OnForm(c.at.x, c.at.y)), c.expected);
  }
  // A message of no window of ours, or a point over none of ours, finds nothing.
  EXPECT_EQ(FindControlAtPoint(GetDesktopWindow(), OnForm(30, 30)), nullptr);
  EXPECT_EQ(FindControlAtPoint(form.Handle(), OnForm(-20, -20)), nullptr);
  EXPECT_EQ(FindParentForm(inner.Handle()), &form);
  EXPECT_EQ(FindParentForm(GetDesktopWindow()), nullptr);
}

// Selecting takes the mouse; the run gives it back however it ends.
struct TLook {
  static inline HWND capture = nullptr;
  static inline ui::TControl* outlined = nullptr;
  static inline MSG end{};
  // Once the loop waits for more, the run is looked at and told to end.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    capture = GetCapture();
    outlined = DesignerSelControl;
    PostMessageW(end.hwnd, end.message, end.wParam, end.lParam);
  }
};

TEST_F(LiveDesignerLoop, EveryEndReleasesTheMouse) {
  struct TCase {
    const char* what;
    UINT msg;
    WPARAM w;
  };
  const TCase ends[] = {{"Escape", WM_KEYDOWN, VK_ESCAPE},
                        {"right click", WM_RBUTTONDOWN, MK_RBUTTON},
                        {"caption click", WM_NCLBUTTONDOWN, HTCAPTION},
                        {"another application activated", WM_ACTIVATEAPP, FALSE}};
  for (const TCase& c : ends) {
    SCOPED_TRACE(c.what);
    TLook::capture = nullptr;
    TLook::outlined = nullptr;
    TLook::end = MSG{form.Handle(), c.msg, c.w, 0};
    PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, 20 + 20, 20 + 20);
    SetTimer(nullptr, 0, 1, TLook::Tick);
    RunLiveDesignerLoop(form);
    EXPECT_EQ(TLook::capture, form.Handle());
    EXPECT_EQ(TLook::outlined, &first);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(DesignerSelControl, nullptr);
    const RECT unmoved{10, 10, 110, 60};  // a plain click moves nothing
    const RECT now = first.BoundsRect();
    EXPECT_TRUE(EqualRect(&now, &unmoved));
  }
}

// A quit taken out of the queue by the designer is posted again with its code.
TEST_F(LiveDesignerLoop, QuitEndsTheRunAndIsPostedAgain) {
  PostMouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 20 + 20, 20 + 20);
  PostQuitMessage(42);
  RunLiveDesignerLoop(form);
  EXPECT_EQ(GetCapture(), nullptr);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 42u);
}

// Keys with Shift and Ctrl held (the thread's own key state) size and move
// the selected control one pixel a press; a size stops at 0.
TEST_F(LiveDesignerLoop, KeysSizeAndMoveAndStopAtZero) {
  PostMouse(WM_LBUTTONDOWN, MK_LBUTTON, 350, 30);
  PostMouse(WM_LBUTTONUP, 0, 350, 30);
  // The key state goes with the keys, as the keyboard would set it.
  auto keys = [](std::initializer_list<BYTE> held) {
    BYTE state[256] = {};
    for (BYTE k : held) state[k] = 0x80;
    SetKeyboardState(state);
  };
  keys({VK_SHIFT});
  for (int i = 0; i < 45; ++i) PostMessageW(form.Handle(), WM_KEYDOWN, VK_LEFT, 1);
  for (int i = 0; i < 3; ++i) PostMessageW(form.Handle(), WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
  RunLiveDesignerLoop(form);
  keys({});
  EXPECT_EQ(loose.Width(), 0);
  EXPECT_EQ(loose.Height(), 43);
  EXPECT_EQ(loose.Left(), 340);
}

}  // namespace
