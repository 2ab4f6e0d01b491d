// The transparent, glyph and link buttons through real windows under Xvfb:
// keyboard presses, hover by the real mouse (also when the leave notice
// never comes), the link look, and the sounds each asks for.
#include <windows.h>
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <memory>
#include <vector>

#include "ControlsTestUtil.h"
#include "DialogDriver.h"
#include "base/Files.h"
#include "base/Str.h"
#include "controls/CoolButton.h"
#include "controls/TransparentButton.h"
#include "controls/UrlLabel.h"
#include "engine/SkinLoader.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/Timer.h"

using namespace controls;

using namespace controlstest;
using ui::Application;

namespace {

// Wine maps drive Z: to the root of the Unix file system, so the source folder's path becomes a
// Windows path once its slashes are turned. The "..\.." stays in the string; the tests compare the
// played sounds with this same spelling.
std::wstring SkinFile(const wchar_t* name) {
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/../../skin/") + name;
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

std::wstring ShotFile(const wchar_t* name) {
  return base::ExtractFilePath(base::ModuleFileName()) + L"shots\\" + name;
}

// Modifier keys as GetKeyState sees them on this thread, for the posted keys.
class THeldKeys {
 public:
  // SetKeyboardState changes the table of the calling thread only, which is enough because the
  // tests also handle the posted keys on this thread. The high bit of a key's byte means it is
  // down. The object must live until the key has been handled, not just posted.
  explicit THeldKeys(const std::vector<BYTE>& keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    memcpy(state, saved_, sizeof(state));
    for (BYTE k : keys) state[k] |= 0x80;
    SetKeyboardState(state);
  }
  // Puts back the whole table, so that no modifier stays down for the next key press.
  ~THeldKeys() { SetKeyboardState(saved_); }

 private:
  // One byte for each virtual key, the size GetKeyboardState needs.
  BYTE saved_[256];
};

// Pixels of the window as it shows now that are clearly red.
struct TRedPixels {
  int count = 0;
  int widestRow = 0;  // the longest count of red pixels in one row
};

// If the capture fails, both counts stay zero, the same result as for a window without red.
TRedPixels RedPixelsOf(HWND wnd) {
  TRedPixels out;
  ui::TBitmap shot;
  if (!shot.CaptureWindow(wnd)) return out;
  for (int y = 0; y < shot.Height(); ++y) {
    int row = 0;
    for (int x = 0; x < shot.Width(); ++x) {
      COLORREF c = shot.PixelRGB(x, y);
      // The limits let in blended edge pixels of red text as well as pure red. The form's
      // background, with a green of 233, and black text both fall outside them.
      if (GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110) ++row;
    }
    out.count += row;
    // Counts the red pixels of a row even when they are not adjacent. Letters leave gaps, so only
    // an underline brings a row close to the width of the text.
    out.widestRow = std::max(out.widestRow, row);
  }
  return out;
}

class ButtonWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Application and InterfacePlaySound are global and outlive each test, so their state is set
    // afresh here.
    Application.Initialize();
    Application.ResetTerminated();
    Application.OnMessage = nullptr;
    Application.ExceptionCount = 0;
    InterfacePlaySound = true;
    form.SetBorderStyle(ui::bsSingle);
    form.SetStayOnTop(true);  // other programs' windows must not take the mouse
    form.SetBounds(120, 120, 420, 220);
    form.SetColor(RGB(236, 233, 216));
    form.Font().SetColor(ui::clBlack);
  }
  // A test's handler may capture its local variables, and a failed ASSERT leaves the test before
  // it removes the handler itself. Removing it here keeps it from running after those locals are
  // gone.
  void TearDown() override { Application.OnMessage = nullptr; }

  // Called once the controls have their parent and handlers. The form has to be in the foreground
  // for its buttons to take the focus.
  void ShowForm() {
    form.Show();
    SetForegroundWindow(form.Handle());
    Pump();
  }

  // Keys posted to the focused window, as the keyboard delivers them.
  void Press(WORD vk) {
    dlgtest::PressKey(GetCurrentThreadId(), form.Handle(), vk);
    // Runs the message loop for 250 ms, well past the 100 ms a key press waits, so on return the
    // click has either come or is not coming. The timers of the tests fire in this loop too. The
    // unsigned subtraction stays right when the tick count wraps.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 250) {
      Application.ProcessMessages();
      Sleep(5);
    }
  }

  TCursorKeeper cursor;
  // The buttons are locals of the tests, so they are destroyed before this form, their parent.
  ui::TForm form;
  TSoundLog sounds;
};

TEST_F(ButtonWindowTest, AcceleratorShowsThePressedLookAndClicksOnce) {
  TCoolButton next;
  next.LoadGlyphFromFile(SkinFile(L"right.bmp"));
  next.SetCaption(L"&Next");
  next.SetClickSnd(SkinFile(L"click.wav"));
  // Moves the button but keeps the size it worked out itself, so this has to follow the glyph and
  // the caption.
  next.SetBounds(20, 20, next.Width(), next.Height());
  next.SetParent(&form);
  TTransparentButton other;
  other.SetCaption(L"Other");
  other.SetBounds(20, 80, other.Width(), other.Height());
  other.SetParent(&form);
  int clicks = 0, otherClicks = 0;
  next.OnClick = [&] { ++clicks; };
  other.OnClick = [&] { ++otherClicks; };
  ShowForm();
  // The focus is on the other button, so the key can reach this one only as its accelerator.
  other.SetFocus();
  Pump();

  // The pressed look while the key press waits its 100 ms.
  bool sawPressed = false;
  // At 30 ms the probe gets about three looks within the 100 ms wait. It only records that the
  // pressed look was seen, since the button is up again by the time Press returns.
  ui::TTimer probe(30);
  probe.OnTimer = [&] {
    if (SendMessageW(next.Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) sawPressed = true;
  };
  Press('N');  // the message loop turns it into the character "n"
  probe.SetEnabled(false);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_TRUE(sawPressed);
  EXPECT_FALSE(SendMessageW(next.Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED);
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0], SkinFile(L"click.wav"));
  EXPECT_EQ(sounds.flags[0], SkinSoundFlags | SND_ASYNC);  // never waits

  Press('X');  // no accelerator of any button
  EXPECT_EQ(clicks, 1);
  // A disabled button must ignore its accelerator entirely, so neither the click count nor the
  // list of sounds may grow.
  next.SetEnabled(false);
  Press('N');
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds.played.size(), 1u);
}

// The button must notice after its wait that it no longer exists, and neither touch its own
// members nor call OnClick.
TEST_F(ButtonWindowTest, ButtonFreedWhileItsKeyPressWaitsIsLeftAlone) {
  auto doomed = std::make_unique<TTransparentButton>();
  doomed->SetCaption(L"&Go");
  doomed->SetParent(&form);
  int clicks = 0;
  doomed->OnClick = [&] { ++clicks; };
  ShowForm();
  // A timer of the application frees the button inside the 100 ms wait.
  ui::TTimer killer(30);
  killer.OnTimer = [&] {
    // Stopped first, so that the timer does not fire again during the rest of Press.
    killer.SetEnabled(false);
    doomed.reset();
  };
  Press('G');
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Application.ExceptionCount, 0);
}

TEST_F(ButtonWindowTest, EscapeOnlyWithCancelAndEnterOnlyOnTheFocusedButton) {
  TTransparentButton ok, cancel;
  ok.SetCaption(L"OK");
  ok.SetBounds(20, 20, ok.Width(), ok.Height());
  cancel.SetCaption(L"Cancel");
  cancel.SetCancel(true);
  cancel.SetBounds(120, 20, cancel.Width(), cancel.Height());
  ok.SetParent(&form);
  cancel.SetParent(&form);
  int okClicks = 0, cancelClicks = 0;
  ok.OnClick = [&] { ++okClicks; };
  cancel.OnClick = [&] { ++cancelClicks; };
  ShowForm();
  ok.SetFocus();
  // The focus look is waited for, because the key must not be posted before the button has taken
  // the focus.
  ASSERT_TRUE(WaitFor([&] { return ok.DrawnFocused(); }));

  struct Case {
    WORD key;
    std::vector<BYTE> held;
    int ok, cancel;  // clicks expected from the press
  } cases[] = {
      {VK_ESCAPE, {}, 0, 1},        {VK_RETURN, {}, 1, 0},         {VK_ESCAPE, {VK_CONTROL}, 0, 0},
      {VK_ESCAPE, {VK_MENU}, 0, 0}, {VK_ESCAPE, {VK_SHIFT}, 0, 0}, {VK_RETURN, {VK_CONTROL}, 0, 0},
      {VK_RETURN, {VK_MENU}, 0, 0}, {VK_RETURN, {VK_SHIFT}, 0, 0},
  };
  for (const auto& c : cases) {
    // A keyboard press clicks as the mouse would, which moves the focus to the pressed button.
    ok.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return ok.DrawnFocused(); }));
    // The counters run on through all the cases, so each case compares only what its own key
    // added.
    int okBefore = okClicks, cancelBefore = cancelClicks;
    {
      // The block ends the held keys before the checks and before the next case sets the focus.
      THeldKeys held(c.held);
      Press(c.key);
    }
    EXPECT_EQ(okClicks - okBefore, c.ok) << c.key << " with " << c.held.size() << " held";
    EXPECT_EQ(cancelClicks - cancelBefore, c.cancel) << c.key << " with " << c.held.size() << " held";
  }

  // Enter follows the focus: now the cancel button's.
  cancel.SetFocus();
  // Both looks have to change: Enter must have one receiver, not the old button as well as the new
  // one.
  ASSERT_TRUE(WaitFor([&] { return cancel.DrawnFocused() && !ok.DrawnFocused(); }));
  Press(VK_RETURN);
  // One click from the plain Escape in the table and one from this Enter.
  EXPECT_EQ(cancelClicks, 2);
  EXPECT_EQ(okClicks, 1);
  // Without Cancel, Escape clicks nothing.
  cancel.SetCancel(false);
  // The button still has the focus here, so this also shows that focus alone does not make Escape
  // click.
  Press(VK_ESCAPE);
  EXPECT_EQ(cancelClicks, 2);
  EXPECT_EQ(okClicks, 1);
}

TEST_F(ButtonWindowTest, HoverLookGoesSoonAfterTheMouseLeftWithoutALeaveNotice) {
  TTransparentButton b;
  b.SetCaption(L"Hover over me");
  b.SetActiveColor(ui::clRed);
  b.SetActivateSnd(SkinFile(L"over.wav"));
  b.SetBounds(40, 40, b.Width(), b.Height());
  b.SetParent(&form);
  ShowForm();
  // The mouse is first put on an empty part of the form, so that the hover below begins with a
  // real entry.
  MoveMouse(form.ClientToScreen(POINT{300, 160}));
  Pump();
  EXPECT_EQ(RedPixelsOf(b.Handle()).count, 0);

  MoveMouse(CentreOf(b));
  ASSERT_TRUE(WaitFor([&] { return b.Hovered(); }));
  Pump();
  // Draws at once, so that the capture shows the hover look and not an earlier picture.
  b.Repaint();
  TRedPixels red = RedPixelsOf(b.Handle());
  EXPECT_GT(red.count, 0);
  EXPECT_GT(red.widestRow, b.Width() / 2) << "the caption is underlined";
  dlgtest::SaveScreenshot(form.Handle(), ShotFile(L"transparent_button_hovered.bmp"));
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0], SkinFile(L"over.wav"));
  MoveMouse(POINT{CentreOf(b).x + 2, CentreOf(b).y});  // moving inside plays nothing more
  Pump();
  EXPECT_EQ(sounds.played.size(), 1u);

  // The system's leave notices never arrive: only the hover check can tell.
  int swallowed = 0;
  // The leave notice is a posted message and so passes through the application's loop. Marking it
  // handled there keeps it from ever reaching the button.
  Application.OnMessage = [&](MSG& m, bool& handled) {
    if (m.message == WM_MOUSELEAVE) handled = true, ++swallowed;
  };
  // Several rounds show that the hover check starts again with every entry and not just the first.
  for (int round = 0; round < 3; ++round) {
    MoveMouse(form.ClientToScreen(POINT{300, 160}));
    DWORD left = GetTickCount();
    // The wait allows far more than the 150 ms limit, so a late change is reported by the next
    // check with its round.
    ASSERT_TRUE(WaitFor([&] { return !b.Hovered(); }, 1000));
    EXPECT_LE(GetTickCount() - left, 150u) << "round " << round;
    Pump();
    EXPECT_EQ(RedPixelsOf(b.Handle()).count, 0);
    MoveMouse(CentreOf(b));  // enters again, with its sound
    ASSERT_TRUE(WaitFor([&] { return b.Hovered(); }));
  }
  // One sound from the first entry and one from each of the three returns.
  EXPECT_EQ(sounds.played.size(), 4u);
  Application.OnMessage = nullptr;
  MoveMouse(form.ClientToScreen(POINT{300, 160}));
  EXPECT_TRUE(WaitFor([&] { return !b.Hovered(); }));
}

TEST_F(ButtonWindowTest, LinkGetsTheLinkLookInItsOwnColour) {
  TUrlLabel link;
  link.Font().SetColor(ui::clBlack);
  link.SetCaption(L"www.example.org");
  link.SetActiveColor(ui::clRed);
  // The qualified call reaches the base class's setter, which the label's own one hides. Blue is
  // set last, so finding red proves that the label draws with its own colour.
  link.TTransparentButton::SetActiveColor(ui::clBlue);  // the button's colour is not the label's
  link.SetBounds(40, 100, link.Width(), link.Height());
  link.SetParent(&form);
  int clicks = 0;
  link.OnClick = [&] { ++clicks; };
  link.SetClickSnd(SkinFile(L"click.wav"));
  link.SetActivateSnd(SkinFile(L"over.wav"));
  ShowForm();
  MoveMouse(form.ClientToScreen(POINT{300, 20}));
  Pump();
  EXPECT_EQ(RedPixelsOf(link.Handle()).count, 0);
  MoveMouse(CentreOf(link));
  ASSERT_TRUE(WaitFor([&] { return link.Hovered(); }));
  link.Repaint();
  TRedPixels red = RedPixelsOf(link.Handle());
  SIZE text = TextSize(link.Font(), link.Caption(), true);
  EXPECT_GT(red.count, 0);
  // A fifth of the width is left as tolerance: a text 100 wide needs 80 red pixels in one row,
  // more than its letters alone would give.
  EXPECT_GE(red.widestRow, text.cx * 8 / 10) << "an underline as wide as the text";
  dlgtest::SaveScreenshot(form.Handle(), ShotFile(L"link_label_hovered.bmp"));

  // The mouse is already over the link, so the click adds only its own sound after the one for
  // entering.
  ClickMouse(CentreOf(link));
  ASSERT_TRUE(WaitFor([&] { return clicks == 1; }));
  const std::vector<std::wstring> expected{SkinFile(L"over.wav"), SkinFile(L"click.wav")};
  EXPECT_EQ(sounds.played, expected);
}

TEST_F(ButtonWindowTest, SoundsPlayOnEnterAndClickAndNeverWhenDisabled) {
  TCoolButton glyph;
  glyph.LoadGlyphFromFile(SkinFile(L"help.bmp"));
  glyph.SetCaption(L"Help");
  glyph.SetActivateSnd(SkinFile(L"over.wav"));
  glyph.SetClickSnd(SkinFile(L"click.wav"));
  glyph.SetBounds(20, 20, glyph.Width(), glyph.Height());
  glyph.SetParent(&form);
  TCoolButton off;
  off.LoadGlyphFromFile(SkinFile(L"help.bmp"));
  off.SetCaption(L"Off");
  off.SetActivateSnd(SkinFile(L"over.wav"));
  off.SetClickSnd(SkinFile(L"click.wav"));
  off.SetBounds(20, 100, off.Width(), off.Height());
  off.SetParent(&form);
  off.SetEnabled(false);
  int clicks = 0, offClicks = 0;
  glyph.OnClick = [&] { ++clicks; };
  off.OnClick = [&] { ++offClicks; };
  ShowForm();
  MoveMouse(form.ClientToScreen(POINT{300, 160}));
  Pump();

  // The mouse comes from outside, so this one call has to give both sounds, entering first.
  ClickMouse(CentreOf(glyph));
  ASSERT_TRUE(WaitFor([&] { return clicks == 1; }));
  const std::vector<std::wstring> enterAndClick{SkinFile(L"over.wav"), SkinFile(L"click.wav")};
  EXPECT_EQ(sounds.played, enterAndClick);

  ClickMouse(CentreOf(off));
  Pump();
  // Nothing happening cannot be waited for, so the pause and second pump give a late click, hover
  // or sound time to show up before the checks.
  Sleep(100);
  Pump();
  EXPECT_EQ(offClicks, 0);
  EXPECT_FALSE(off.Hovered());
  EXPECT_EQ(sounds.played, enterAndClick);

  // Sounds switched off in the skin: the clicks stay, the sounds go.
  InterfacePlaySound = false;
  // The mouse enters the button anew from the disabled one, so both of its sounds would be due
  // here, and neither may be added.
  ClickMouse(CentreOf(glyph));
  ASSERT_TRUE(WaitFor([&] { return clicks == 2; }));
  EXPECT_EQ(sounds.played, enterAndClick);
  InterfacePlaySound = true;
}

}  // namespace
