// Forms and controls under Xvfb: painting, mouse dispatch to windowless
// controls, modal loops, key routing and the exception barrier.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "base/SilentAbort.h"
#include "tests/support/Pump.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/HintWindow.h"
#include "ui/Panel.h"
#include "ui/Timer.h"

using namespace ui;

namespace {

// A windowless control that fills itself with one colour and counts what it sees.
class TSwatch : public TGraphicControl {
 public:
  explicit TSwatch(TColor c) { SetColor(c), SetOpaque(true); }
  int paints = 0, enters = 0, leaves = 0;

 protected:
  void Paint() override {
    ++paints;
    Canvas().Brush.SetColor(Color());
    Canvas().FillRect(ClientRect());
  }
  // The count comes first because the base call runs OnMouseEnter, and one test destroys the
  // control in that handler. Nothing may touch a member after the base call.
  void MouseEnter() override {
    ++enters;
    TGraphicControl::MouseEnter();
  }
  void MouseLeave() override {
    ++leaves;
    TGraphicControl::MouseLeave();
  }
};

// Packs client coordinates into two 16-bit halves, as mouse messages carry them; negative values
// survive when read back as signed.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

using testutil::Pump;

// Gives each test a form with two overlapping windowless controls. In client coordinates swatch
// covers x 20 to 69 and y 30 to 69, top covers x 40 to 89 and y 50 to 89. So (25, 35) hits swatch
// alone, (45, 55) both, (80, 80) top alone and (5, 5) only the form.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.Initialize();
    // Application is shared by the whole program, so the flag, handler and count that an earlier
    // test may have left are cleared here.
    Application.ResetTerminated();
    Application.OnException = nullptr;
    Application.ExceptionCount = 0;
    form.SetBorderStyle(bsSingle);
    form.SetBounds(100, 100, 300, 200);
    swatch.SetBounds(20, 30, 50, 40);
    swatch.SetParent(&form);
    top.SetBounds(40, 50, 50, 40);  // overlaps swatch's lower right
    // Parented after swatch, which is what puts it above swatch in the overlap.
    top.SetParent(&form);
  }
  // Declared before the controls and so destroyed after them: both leave while their parent still
  // exists.
  TForm form;
  TSwatch swatch{clRed};
  TSwatch top{clBlue};
};

TEST_F(FormTest, WindowlessControlsArePaintedInZOrder) {
  form.Show();
  // Makes the window paint at once, without waiting for a message loop, so the counters can be
  // read on the next lines.
  UpdateWindow(form.Handle());
  EXPECT_GT(swatch.paints, 0);
  EXPECT_GT(top.paints, 0);

  // Render the client area as the window does and read its pixels.
  TBitmap shot(form.ClientWidth(), form.ClientHeight());
  // Drawing into the bitmap's device context makes the pixels independent of other windows that
  // may cover the form on the screen.
  SendMessageW(form.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.DC()), PRF_CLIENT);
  // GDI may batch drawing calls; the flush completes them before the bitmap's pixels are read.
  GdiFlush();
  EXPECT_EQ(shot.PixelRGB(25, 35), RGB(255, 0, 0));
  EXPECT_EQ(shot.PixelRGB(45, 55), RGB(0, 0, 255));  // the later control lies on top
  EXPECT_EQ(shot.PixelRGB(5, 5), GetSysColor(COLOR_BTNFACE));

  swatch.SetVisible(false);
  // The bitmap still holds the red of the first rendering, so the next check passes only if the
  // form paints its background over the hidden control's place.
  SendMessageW(form.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.DC()), PRF_CLIENT);
  GdiFlush();
  EXPECT_EQ(shot.PixelRGB(25, 35), GetSysColor(COLOR_BTNFACE));
}

TEST_F(FormTest, ClicksReachTheTopmostControlUnderTheMouse) {
  int swatchClicks = 0, topClicks = 0, formClicks = 0;
  swatch.OnClick = [&] { ++swatchClicks; };
  top.OnClick = [&] { ++topClicks; };
  form.OnClick = [&] { ++formClicks; };
  int downX = -1, downY = -1;
  swatch.OnMouseDown = [&](TMouseButton, TShiftState, int x, int y) { downX = x, downY = y; };
  form.Show();
  HWND h = form.Handle();

  // SendMessageW returns after the window procedure has handled the message, so the counters can
  // be checked without pumping.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(h, WM_LBUTTONUP, 0, At(25, 35));
  EXPECT_EQ(swatchClicks, 1);
  // The form's (25, 35) less the control's origin (20, 30) gives (5, 5).
  EXPECT_EQ(downX, 5);  // in the control's own coordinates
  EXPECT_EQ(downY, 5);

  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(45, 55));  // overlap: the top control
  SendMessageW(h, WM_LBUTTONUP, 0, At(45, 55));
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(swatchClicks, 1);

  // Pressed on a control and released outside it: no click.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(h, WM_LBUTTONUP, 0, At(200, 150));
  EXPECT_EQ(swatchClicks, 1);
  // The release happened over the bare form, yet the form gets no click either, because the press
  // did not start on it.
  EXPECT_EQ(formClicks, 0);

  // A disabled control lets the click through to the form.
  swatch.SetEnabled(false);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(h, WM_LBUTTONUP, 0, At(25, 35));
  EXPECT_EQ(swatchClicks, 1);
  EXPECT_EQ(formClicks, 1);
}

// Each case lets a handler destroy the control that is being called. The dispatcher must then drop
// the rest of that event and forget the control, or later messages would reach freed memory.
TEST_F(FormTest, ControlDestroyedByItsOwnMouseHandlerGetsNothingMore) {
  form.Show();
  HWND h = form.Handle();
  struct TCase {
    const char* name;
    UINT down;                                                  // then the button goes up
    std::function<void(TSwatch&, std::function<void()>)> wire;  // hooks the destroying call
  };
  const TCase cases[] = {
      {"double click", WM_LBUTTONDBLCLK, [](TSwatch& s, std::function<void()> kill) { s.OnDblClick = kill; }},
      {"mouse down", WM_LBUTTONDOWN,
       [](TSwatch& s, std::function<void()> kill) {
         s.OnMouseDown = [kill](TMouseButton, TShiftState, int, int) { kill(); };
       }},
      {"mouse up", WM_LBUTTONDOWN,
       [](TSwatch& s, std::function<void()> kill) {
         s.OnMouseUp = [kill](TMouseButton, TShiftState, int, int) { kill(); };
       }},
      {"mouse enter", 0, [](TSwatch& s, std::function<void()> kill) { s.OnMouseEnter = kill; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto victim = std::make_unique<TSwatch>(clLime);
    victim->SetBounds(200, 20, 40, 40);
    victim->SetParent(&form);
    // The captured reference lets the handler empty the test's own pointer, so the control dies in
    // the middle of its own event.
    c.wire(*victim, [&victim] { victim.reset(); });
    // This move puts the mouse over the victim. In the "mouse enter" case it already destroys the
    // control, and down is 0 so no button messages follow.
    SendMessageW(h, WM_MOUSEMOVE, 0, At(210, 30));
    if (c.down) {
      SendMessageW(h, c.down, MK_LBUTTON, At(210, 30));
      // In the double click and mouse down cases the control is already gone when the button goes
      // up.
      SendMessageW(h, WM_LBUTTONUP, 0, At(210, 30));
    }
    EXPECT_FALSE(victim);
    // Moving away would send a leave to the old hover target, which must no longer be remembered.
    SendMessageW(h, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(form.ControlAtPos(POINT{210, 30}, true), nullptr);
  }
}

TEST_F(FormTest, MouseEnterAndLeaveFollowTheMouse) {
  form.Show();
  HWND h = form.Handle();
  SendMessageW(h, WM_MOUSEMOVE, 0, At(25, 35));
  EXPECT_EQ(swatch.enters, 1);
  EXPECT_TRUE(swatch.MouseInControl());
  SendMessageW(h, WM_MOUSEMOVE, 0, At(26, 36));
  // A move within the same control is not a new entry.
  EXPECT_EQ(swatch.enters, 1);
  SendMessageW(h, WM_MOUSEMOVE, 0, At(45, 55));  // onto the overlapping control
  EXPECT_EQ(swatch.leaves, 1);
  EXPECT_EQ(top.enters, 1);
  // Once the mouse has left the window no more moves arrive, so this message is what tells the
  // form that top has lost the mouse.
  SendMessageW(h, WM_MOUSELEAVE, 0, 0);  // off the window
  EXPECT_EQ(top.leaves, 1);
  EXPECT_FALSE(top.MouseInControl());
}

// A C++ exception must not unwind through the system code that calls a window procedure. It is
// caught there, counted and passed to OnException as text.
TEST_F(FormTest, ExceptionInAHandlerStopsAtTheWindowProcedure) {
  swatch.OnClick = [] { throw std::runtime_error("boom"); };
  std::wstring seen;
  Application.OnException = [&](const std::wstring& what) { seen = what; };
  form.Show();
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, At(25, 35));
  EXPECT_EQ(Application.ExceptionCount, 1);
  EXPECT_EQ(seen, L"boom");
  // The window still works afterwards.
  int clicks = 0;
  swatch.OnClick = [&] { ++clicks; };
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, At(25, 35));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, ExceptionInATimerStopsAtTheTimer) {
  TTimer timer(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    // An int has no message text to take over, which is why the recorded text is "unknown
    // exception".
    throw 42;
  };
  // The time limit keeps a timer that stops after its first exception from holding the loop for
  // good while other messages arrive. Reaching a second tick proves that the timer survived the
  // first.
  DWORD start = GetTickCount();
  while (ticks < 2 && GetTickCount() - start < 5000) Application.HandleMessage();
  // Switched off before the checks so that no further tick can change the counts.
  timer.SetEnabled(false);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(Application.ExceptionCount, 2);
  EXPECT_EQ(Application.LastExceptionText, L"unknown exception");
}

TEST_F(FormTest, SilentAbortIsDroppedWithoutMessageOrCount) {
  bool told = false;
  Application.OnException = [&](const std::wstring&) { told = true; };
  swatch.OnClick = [] { throw base::ESilentAbort{}; };
  form.Show();
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, At(25, 35));
  // Timer handlers are tested as well as clicks, since both kinds of handler must swallow the
  // silent abort.
  TTimer timer(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    throw base::ESilentAbort{};
  };
  DWORD start = GetTickCount();
  while (ticks < 2 && GetTickCount() - start < 5000) Application.HandleMessage();
  timer.SetEnabled(false);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(Application.ExceptionCount, 0);
  EXPECT_FALSE(told);
  // Another exception after it is still reported.
  swatch.OnClick = [] { throw std::runtime_error("boom"); };
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, At(25, 35));
  EXPECT_EQ(Application.ExceptionCount, 1);
  EXPECT_TRUE(told);
}

TEST_F(FormTest, ModalFormEndsWithItsModalResult) {
  TForm dlg;
  // Declared after dlg, so the buttons are destroyed before their parent.
  TButton ok, cancel;
  ok.SetCaption(L"&OK");
  ok.ModalResult = mrOk;
  ok.SetDefault(true);
  ok.SetParent(&dlg);
  cancel.SetCaption(L"Cancel");
  cancel.ModalResult = mrCancel;
  cancel.Cancel = true;
  cancel.SetLeft(100);
  cancel.SetParent(&dlg);
  dlg.Position = poScreenCenter;

  struct TCase {
    const char* name;
    std::function<void()> act;  // posted into the modal loop
    TModalResult expected;
  };
  // The actions post their messages because OnShow runs before the modal loop fetches any. They
  // then wait in the queue and take the same path as real input.
  const TCase cases[] = {
      {"button click", [&] { PostMessageW(ok.Handle(), BM_CLICK, 0, 0); }, mrOk},
      {"title bar close", [&] { PostMessageW(dlg.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
      {"escape", [&] { PostMessageW(ok.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }, mrCancel},
      {"enter", [&] { PostMessageW(cancel.Handle(), WM_KEYDOWN, VK_RETURN, 0); },
       mrCancel},  // focused button wins
      {"accelerator", [&] { PostMessageW(dlg.Handle(), WM_SYSCHAR, L'o', 0); }, mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.OnShow = [&] {
      // With the focus on cancel, the Enter case shows that the focused button beats the default
      // one; if the default won, the result would be mrOk.
      cancel.SetFocus();
      c.act();
    };
    // The same form is shown again for each case, so a result left over from the previous round
    // would show up as a wrong value.
    EXPECT_EQ(dlg.ShowModal(), c.expected);
    EXPECT_FALSE(dlg.Visible());
    EXPECT_FALSE(dlg.Modal());
  }

  // A close handler that refuses keeps the form open until it agrees.
  int asked = 0;
  // The first close request makes asked 1 and is refused, and the handler posts another. The
  // second makes it 2 and is accepted, so asked ends at 2.
  dlg.OnCloseQuery = [&](bool& can) {
    can = ++asked >= 2;
    if (!can) PostMessageW(dlg.Handle(), WM_CLOSE, 0, 0);
  };
  dlg.OnShow = [&] { PostMessageW(dlg.Handle(), WM_CLOSE, 0, 0); };
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
}

TEST_F(FormTest, ShortcutsAndKeyPreviewSeeKeysBeforeTheControl) {
  TButton button;
  button.SetParent(&form);
  std::vector<WORD> shortcuts, previewed, previewedUp, reached;
  // Returning true uses the key up: F10 is recorded here and goes no further, while F5 and A
  // continue to the key preview.
  form.OnShortCut = [&](WORD key, TShiftState) {
    shortcuts.push_back(key);
    return key == VK_F10;
  };
  form.KeyPreview = true;
  form.OnKeyDown = [&](WORD& key, TShiftState) {
    previewed.push_back(key);
    // The key is passed by reference, and setting it to 0 keeps it from the button. That is why
    // reached holds only A.
    if (key == VK_F5) key = 0;  // used up by the form
  };
  form.OnKeyUp = [&](WORD& key, TShiftState) { previewedUp.push_back(key); };
  button.OnKeyDown = [&](WORD& key, TShiftState) { reached.push_back(key); };
  form.Show();
  button.SetFocus();
  // Windows delivers F10 as a system key, so it is posted as WM_SYSKEYDOWN. Posting matters for
  // all four messages: sent ones would bypass the message loop.
  PostMessageW(button.Handle(), WM_SYSKEYDOWN, VK_F10, 0);
  PostMessageW(button.Handle(), WM_KEYDOWN, VK_F5, 0);
  PostMessageW(button.Handle(), WM_KEYDOWN, 'A', 0);
  PostMessageW(button.Handle(), WM_KEYUP, 'A', 0);
  Pump();
  // One A although it was pressed and released: shortcuts are offered key presses, not releases.
  EXPECT_EQ(shortcuts, (std::vector<WORD>{VK_F10, VK_F5, 'A'}));
  EXPECT_EQ(previewed, (std::vector<WORD>{VK_F5, 'A'}));  // F10 went to the shortcut only
  EXPECT_EQ(reached, (std::vector<WORD>{'A'}));
  EXPECT_EQ(previewedUp, (std::vector<WORD>{'A'}));
}

TEST_F(FormTest, DestroyedFocusedControlIsNoLongerTheActiveControl) {
  form.Show();
  // Held by pointer so that the control can be destroyed while the form lives on.
  auto edit = std::make_unique<TEdit>();
  edit->SetParent(&form);
  edit->SetFocus();
  ASSERT_EQ(form.ActiveControl(), edit.get());
  edit.reset();
  EXPECT_EQ(form.ActiveControl(), nullptr);
  // Activation puts the focus back on the active control: it must not be the dead one.
  SendMessageW(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);

  // The same for a control handed to another form.
  TForm other;
  TEdit moved;
  moved.SetParent(&form);
  moved.SetFocus();
  ASSERT_EQ(form.ActiveControl(), &moved);
  // The control stays alive but now belongs to other, so form must drop it as though it had been
  // destroyed.
  moved.SetParent(&other);
  EXPECT_EQ(form.ActiveControl(), nullptr);

  // And for a focused control whose container goes first.
  auto inner = std::make_unique<TEdit>();
  {
    // The panel dies at the end of this block while inner still exists. The form must forget the
    // focused control although only its container was destroyed.
    TPanel pane;
    pane.SetParent(&form);
    inner->SetParent(&pane);
    inner->SetFocus();
    ASSERT_EQ(form.ActiveControl(), inner.get());
  }
  EXPECT_EQ(form.ActiveControl(), nullptr);
  // Destroying the edit after its container must work too, and the activation that follows must
  // find neither of them.
  inner.reset();
  SendMessageW(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
}

TEST_F(FormTest, ModalLoopEndsWhenTheApplicationTerminates) {
  TForm dlg;
  // The flag is set before the modal loop has handled a message, so the loop has to check it and
  // return mrCancel without any close request.
  dlg.OnShow = [] { Application.Terminate(); };
  EXPECT_EQ(dlg.ShowModal(), mrCancel);
  EXPECT_TRUE(Application.Terminated());
  // The flag is shared; left set, it would end the modal loops of later tests at once.
  Application.ResetTerminated();
}

TEST_F(FormTest, TranslucencyAndRegion) {
  form.SetAlphaBlend(true, 128);
  form.Show();
  BYTE alpha = 0;
  DWORD flags = 0;
  // This call fails for a window that has no layered attributes, so its success already proves
  // that the style was applied.
  ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_TRUE(flags & LWA_ALPHA);
  form.SetAlphaBlend(false);
  EXPECT_FALSE(GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

  form.SetRegion(CreateEllipticRgn(0, 0, 300, 200));
  // GetWindowRgn copies into an existing region, hence the empty one made here, which the test
  // must delete itself. ERROR means that the window has no region.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(form.Handle(), probe), ERROR);
  DeleteObject(probe);
  Pump();
}

// A hint window of another class, as the skinned one is installed.
class TCountingHint : public THintWindow {
 public:
  // Static because Application creates the window through a factory and the test holds no
  // instance. Both outlive the window, and the test relies on the count starting at 0.
  static inline int activations = 0;
  static inline std::wstring lastText;
  void ActivateHint(const RECT& rect, const std::wstring& text) override {
    ++activations;
    lastText = text;
    THintWindow::ActivateHint(rect, text);
  }
};

TEST_F(FormTest, HintOfTheControlUnderTheMouseShowsInTheInstalledWindow) {
  Application.SetHintWindowClass([] { return std::make_unique<TCountingHint>(); });
  // 10 ms brings the hint up quickly, and the hide pause of 100 s keeps it from vanishing by
  // itself during the checks.
  Application.HintPause = 10;
  Application.HintHidePause = 100000;
  form.ShowHint = true;
  // The part before the bar is the short hint, the only part expected in the hint window.
  swatch.Hint = L"Red swatch|the long text";
  top.ParentShowHint = false;  // has a hint but does not show hints
  top.Hint = L"Blue";
  form.Show();
  // Pumps messages until the condition holds or 3 s have passed. The final call reports which it
  // was, so a timeout fails the ASSERT.
  auto waitFor = [](const std::function<bool()>& cond) {
    DWORD start = GetTickCount();
    while (!cond() && GetTickCount() - start < 3000) Application.HandleMessage();
    return cond();
  };
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, At(25, 35));
  ASSERT_TRUE(waitFor([] { return TCountingHint::activations == 1; }));
  EXPECT_EQ(TCountingHint::lastText, L"Red swatch");
  ASSERT_TRUE(Application.HintWindow());
  EXPECT_TRUE(Application.HintWindow()->Active());

  // The old hint must be gone as soon as this call returns, since no messages are pumped before
  // the check.
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, At(80, 80));  // onto the second control
  EXPECT_FALSE(Application.HintWindow()->Active());
  // Five times HintPause, so a hint wrongly scheduled for top would be due when the messages are
  // pumped.
  Sleep(50);
  Pump();
  EXPECT_EQ(TCountingHint::activations, 1);

  // A click takes a showing hint away.
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, At(25, 35));
  ASSERT_TRUE(waitFor([] { return TCountingHint::activations == 2; }));
  // Posted so that the click passes through the application's message loop, as a real one does.
  PostMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(25, 35));
  PostMessageW(form.Handle(), WM_LBUTTONUP, 0, At(25, 35));
  Pump();
  EXPECT_FALSE(Application.HintWindow()->Active());
  // Takes the test's factory out of the shared Application, so later tests do not create
  // TCountingHint windows.
  Application.SetHintWindowClass(nullptr);
}

}  // namespace

namespace {

// A control of each kind that records the focus broadcasts it hears.
class TFocusWatch : public TSwatch {
 public:
  TFocusWatch() : TSwatch(clLime) {}
  std::vector<TWinControl*> heard;
  void FocusChanged(TWinControl* focused) override { heard.push_back(focused); }
};

class TFocusEdit : public TEdit {
 public:
  std::vector<TWinControl*> heard;
  void FocusChanged(TWinControl* focused) override {
    heard.push_back(focused);
    // Passed on so that the edit still does its own focus handling; the recording only listens in.
    TEdit::FocusChanged(focused);
  }
};

TEST_F(FormTest, FocusChangeIsToldToEveryControlOfTheForm) {
  TFocusWatch watch;
  watch.SetParent(&form);
  TPanel pane;
  pane.SetParent(&form);
  TFocusWatch nested;  // windowless, inside a windowed container
  // It hears the news only if the broadcast descends into containers instead of stopping at the
  // form's direct children.
  nested.SetParent(&pane);
  TFocusEdit first, second;
  first.SetParent(&form);
  second.SetBounds(0, 40, 80, 20);
  second.SetParent(&form);
  form.Show();
  first.SetFocus();
  second.SetFocus();
  // One entry for each focus change, in order. Every listener must hear both, including the edit
  // that is losing the focus.
  const std::vector<TWinControl*> expected{&first, &second};
  EXPECT_EQ(watch.heard, expected);
  EXPECT_EQ(nested.heard, expected);
  EXPECT_EQ(first.heard, expected);
  EXPECT_EQ(form.ActiveControl(), &second);
}

TEST_F(FormTest, ControlUnderAScreenPointIncludesWindowlessAndOnRequestDisabledOnes) {
  TButton off;
  off.SetBounds(150, 100, 80, 25);
  off.SetParent(&form);
  off.SetEnabled(false);
  form.Show();
  Pump();
  auto at = [&](int x, int y, bool allowDisabled) {
    // The search takes screen coordinates, so the form's client point is converted first.
    return TWinControl::FindControlAtPos(form.ClientToScreen(POINT{x, y}), allowDisabled);
  };
  EXPECT_EQ(at(25, 35, false), &swatch);
  // x = 60 and y = 60 lie inside both controls, and top is the later one.
  EXPECT_EQ(at(60, 60, false), &top);  // the topmost of two
  EXPECT_EQ(at(250, 20, false), &form);
  EXPECT_EQ(at(160, 110, true), &off);
  // A disabled control is passed over and the form behind it is found; with allowDisabled set, the
  // same point gives the button.
  EXPECT_EQ(at(160, 110, false), &form);
  swatch.SetEnabled(false);
  EXPECT_EQ(at(25, 35, true), &swatch);
  EXPECT_EQ(at(25, 35, false), &form);
}

TEST_F(FormTest, WindowEntersAgainAfterItsOwnLeave) {
  int enters = 0;
  form.OnMouseEnter = [&] { ++enters; };
  form.Show();
  HWND h = form.Handle();
  SendMessageW(h, WM_MOUSEMOVE, 0, At(250, 150));
  EXPECT_EQ(enters, 1);
  // A hover check found the mouse elsewhere and declared the leave itself,
  // while the system's leave tracking still runs.
  form.MouseLeave();
  // While the mouse is captured, moves arrive with coordinates outside the window. Such a move
  // must not count as an entry.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(-20, -20));  // captured, outside
  EXPECT_EQ(enters, 1);
  // The first move back inside must enter again, even though no WM_MOUSELEAVE came from the system
  // in between.
  SendMessageW(h, WM_MOUSEMOVE, 0, At(251, 150));
  EXPECT_EQ(enters, 2);
  EXPECT_TRUE(form.MouseInControl());
}

TEST_F(FormTest, PopupRunsItsOwnLoopAndLeavesTheOtherWindowsEnabled) {
  form.Show();
  TForm popup;
  popup.SetBorderStyle(bsNone);
  bool ownerEnabled = false;
  int level = 0;
  popup.OnShow = [&] {
    // Read while the popup is showing, because after ShowPopup returns an owner that had been
    // disabled might be enabled again.
    ownerEnabled = IsWindowEnabled(form.Handle()) != FALSE;
    level = Application.ModalLevel();
    PostMessageW(popup.Handle(), WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(popup.ShowPopup(), mrCancel);
  EXPECT_TRUE(ownerEnabled);
  // The popup counts as one modal level while it is open, and the level must be back at 0 on
  // return.
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Application.ModalLevel(), 0);
  EXPECT_FALSE(IsWindowVisible(popup.Handle()));

  // Ending through Terminate must lower the modal level just as a normal close does, or the count
  // would stay raised.
  popup.OnShow = [] { Application.Terminate(); };
  EXPECT_EQ(popup.ShowPopup(), mrCancel);
  EXPECT_EQ(Application.ModalLevel(), 0);
  Application.ResetTerminated();
}

}  // namespace

namespace {

TEST(BiDiModeTest, FollowsTheParentAndMirrorsTextFlags) {
  TForm form;
  TPanel pane;
  pane.SetParent(&form);
  TSwatch own{clRed};
  own.SetParent(&pane);
  form.SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(pane.BiDiMode(), bdRightToLeft);
  EXPECT_EQ(own.BiDiMode(), bdRightToLeft);  // through the windowed container
  own.SetBiDiMode(bdRightToLeftReadingOnly);
  form.SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(pane.BiDiMode(), bdLeftToRight);
  EXPECT_EQ(own.BiDiMode(), bdRightToLeftReadingOnly);  // set on its own: keeps it
  // Following the parent again takes over its present mode at once; the mode set by hand is
  // dropped.
  own.SetParentBiDiMode(true);
  EXPECT_EQ(own.BiDiMode(), bdLeftToRight);

  // Right-to-left swaps left and right, keeps the centre and adds the reading flag; the other two
  // right-to-left modes only add the flag. DT_LEFT is 0, so "left" can only be told by the absence
  // of the right and centre bits. For example DT_LEFT | DT_WORDBREAK, 0x10, becomes 0x20012.
  struct Case {
    TBiDiMode mode;
    UINT in, out;
  } cases[] = {
      {bdLeftToRight, DT_LEFT, DT_LEFT},
      {bdLeftToRight, DT_RIGHT, DT_RIGHT},
      {bdRightToLeft, DT_LEFT | DT_WORDBREAK, DT_RIGHT | DT_WORDBREAK | DT_RTLREADING},
      {bdRightToLeft, DT_RIGHT, DT_LEFT | DT_RTLREADING},
      {bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING},
      {bdRightToLeftNoAlign, DT_LEFT, DT_LEFT | DT_RTLREADING},
      {bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | DT_RTLREADING},
  };
  for (const auto& c : cases) {
    own.SetBiDiMode(c.mode);
    EXPECT_EQ(own.DrawTextBiDiModeFlags(c.in), c.out) << c.mode << " " << c.in;
  }
}

}  // namespace

// A form built with most controls hidden: only the visible ones get windows
// at the end of the build, in order; a hidden one gets its window, with all
// that was set on it, when shown or first asked for, in its place among its
// siblings.
TEST_F(FormTest, HiddenControlsOfABuildGetTheirWindowsWhenShown) {
  // The form's own window must exist first. Otherwise the children would lack windows merely
  // because their parent has none, and the check during the build would prove nothing.
  form.HandleNeeded();
  form.BeginChildBuild();
  TButton a, b, c, d;
  // The order of parenting a, b, c, d is the sibling order that the window checks below expect.
  for (TButton* x : {&a, &b, &c, &d}) x->SetParent(&form);
  EXPECT_FALSE(a.HandleAllocated());
  b.SetBounds(10, 60, 80, 24);
  b.SetCaption(L"Second");
  b.Hide();
  d.Hide();
  form.EndChildBuild();
  EXPECT_TRUE(a.HandleAllocated());
  EXPECT_TRUE(c.HandleAllocated());
  EXPECT_FALSE(b.HandleAllocated());
  EXPECT_FALSE(d.HandleAllocated());
  // b has no window yet, so c follows a directly. The fixture's swatch and top are windowless and
  // do not appear in this chain.
  EXPECT_EQ(GetWindow(a.Handle(), GW_HWNDNEXT), c.Handle());

  b.Show();
  ASSERT_TRUE(b.HandleAllocated());
  EXPECT_TRUE(GetWindowLongW(b.Handle(), GWL_STYLE) & WS_VISIBLE);
  // The late window must go between a and c; added at either end of the chain, it would fail one
  // of these two checks.
  EXPECT_EQ(GetWindow(a.Handle(), GW_HWNDNEXT), b.Handle());
  EXPECT_EQ(GetWindow(b.Handle(), GW_HWNDNEXT), c.Handle());
  wchar_t text[32] = {};
  GetWindowTextW(b.Handle(), text, 32);
  EXPECT_STREQ(text, L"Second");
  RECT r;
  GetWindowRect(b.Handle(), &r);
  // GetWindowRect gives screen coordinates. The rectangle is mapped as two points into the form's
  // client area, where the bounds set during the build can be compared.
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 80);

  // Asked for its window while hidden, d gets one that stays hidden, last in the z-order.
  HWND dw = d.Handle();
  ASSERT_NE(dw, nullptr);
  EXPECT_FALSE(GetWindowLongW(dw, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetWindow(c.Handle(), GW_HWNDNEXT), dw);
}
