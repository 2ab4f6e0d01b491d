// The text and picture viewer: the picture fit as plain arithmetic, then the
// popups and the modal viewer as real windows, run on a thread of their own
// while the test looks at them and clicks.
#include <windows.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "DrivenTestUtil.h"
#include "controls/RichViewFm.h"
#include "engine/SkinTexts.h"
#include "engine/UserFunc.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Panel.h"

using namespace controls;

namespace {

// FitPictureSize takes the picture's size in w and h and overwrites both with the fitted size. A
// small picture grows too: 400 x 194 in a 500 x 400 box fills the width, and 500 * 194 / 400 =
// 242.5 becomes 242. Halves go to the even neighbour, so 233.5 gives 234 while 242.5 gives 242;
// plain rounding up would break about half of these rows.
TEST(FitPicture, ScalesIntoTheBoxKeepingTheAspect) {
  struct Case {
    int w, h, cw, ch, ew, eh;
  } cases[] = {
      {1600, 1200, 500, 400, 500, 375},  // wide: the width fills
      {1200, 1600, 500, 400, 300, 400},  // tall: the height fills
      {1000, 1000, 500, 400, 400, 400},  // square: the height first, then the width caps it
      {4, 1, 10, 10, 10, 2},             // 2.5 rounds to even
      {4, 3, 6, 100, 6, 4},              // 4.5 rounds to even
      {2, 7, 100, 3, 1, 3},              // 0.857 rounds up
      // Exact halves whose floating quotients fall beside them, with
      // double or with extended precision, on either side.
      {1000, 467, 500, 400, 500, 234},  // 233.5
      {400, 194, 500, 400, 500, 242},   // 242.5
      {102, 320, 500, 400, 128, 400},   // 127.5
      {109, 800, 500, 400, 54, 400},    // 54.5
      {483, 480, 500, 400, 402, 400},   // the height caps: 402.5
      {537, 480, 500, 400, 448, 400},   // 447.5
      {803, 800, 500, 400, 402, 400},   // 401.5
      {805, 800, 500, 400, 402, 400},   // 402.5
      {897, 800, 500, 400, 448, 400},   // 448.5
      {0, 0, 120, 80, 120, 80},         // an empty picture takes the box
      {300, 0, 120, 80, 120, 80},
  };
  for (const Case& c : cases) {
    // Copies, because the call overwrites them and the failure messages still need the picture's
    // own size.
    int w = c.w, h = c.h;
    FitPictureSize(w, h, c.cw, c.ch);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
  }
}

// Seconds are multiplied by 1000 and capped. The cap of 2147483000 ms is the largest whole number
// of seconds that stays within a signed 32-bit value, so 2147483 seconds passes unchanged and
// anything longer gets the same interval. Zero and negative pauses both give 0.
TEST(PopupPause, SecondsBecomeATimerIntervalThatNeverWraps) {
  struct Case {
    int seconds;
    UINT interval;
  } cases[] = {
      {10, 10000},
      {0, 0},  // no timer: the popup stays until closed
      {-5, 0},
      {4294968, 2147483000},  // would wrap to 704 ms
      {INT_MAX, 2147483000},
      {2147483, 2147483000},  // the longest a timer takes
  };
  for (const Case& c : cases) EXPECT_EQ(PopupPauseInterval(c.seconds), c.interval) << c.seconds;
}

// A bordered host window with a panel away from its corner: the popups are
// centred over the panel wherever the frames put it.
struct Host {
  // Declared before the panel so that it is destroyed after it: the child goes while its parent
  // still exists.
  ui::TForm form;
  ui::TPanel panel;
  // The form is 100 wider and 120 higher than the panel. The popups take their size from the
  // panel, the modal viewer from the form, so tests derive their expected sizes from these two
  // arguments.
  explicit Host(int panelWidth = 600, int panelHeight = 480) {
    ui::Application.Initialize();
    form.SetCaption(L"Viewer host");
    form.SetBounds(40, 30, panelWidth + 100, panelHeight + 120);
    panel.SetBounds(40, 50, panelWidth, panelHeight);
    panel.SetParent(&form);
    form.Show();
    // Lets the queued window messages run, so the panel has its final place on the screen before a
    // test reads it.
    ui::Application.ProcessMessages();
  }
  RECT PanelOnScreen() {
    RECT r;
    // Screen coordinates, to be compared directly with the popup's own window rectangle.
    GetWindowRect(panel.Handle(), &r);
    return r;
  }
};

// Returns the bytes of a one-colour bitmap file of the given size. The bitmap is saved to the
// scratch directory and read back, so callers can write the same bytes under a name of their
// choice.
std::string Picture(int w, int h) {
  ui::TBitmap bmp(w, h);
  bmp.Canvas().Brush.SetColor(RGB(40, 120, 200));
  bmp.Canvas().FillRect(RECT{0, 0, w, h});
  std::wstring file = ctltest::ScratchDir(L"viewer") + L"pic.bmp";
  ctltest::SaveBitmap(bmp, file);
  std::string bytes;
  base::ReadFileBytes(file, bytes);
  return bytes;
}

SIZE ClientSizeOf(HWND w) {
  RECT r;
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  GetClientRect(w, &r);
  return SIZE{r.right, r.bottom};
}

// The viewer is steered by global settings, so the skin state is reset both before and after a
// test. Tests set their own pauses and captions after SetUp has run.
class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.ResetTerminated();
    dir = ctltest::ScratchDir(L"viewer");
    ResetSkinState();
    UseTranspShots = false;
  }
  void TearDown() override { ResetSkinState(); }
  std::wstring dir;
};

// The host's panel is 600 x 480, and five sixths of that is a box of 500 x 400. The large picture
// shrinks to 500 x 375. The small one keeps its 200 x 100, although FitPictureSize by itself would
// enlarge it, so the popup must fit only pictures that are too big.
TEST_F(Viewer, ShotPopupIsThePictureFittedIntoFiveSixthsOfTheControl) {
  struct Case {
    int w, h;
    LONG ew, eh;
    const wchar_t* shot;
  } cases[] = {{1600, 1200, 500, 375, L"viewer_shot_large"}, {200, 100, 200, 100, L"viewer_shot_small"}};
  ShotPreviewHidePause = 4294968;  // in milliseconds past the 32-bit range
  for (const Case& c : cases) {
    std::wstring file = ctltest::WriteBytes(dir, L"shot.bmp", Picture(c.w, c.h));
    RECT panel{};
    Host host;
    panel = host.PanelOnScreen();
    // The first callable opens the popup and the second receives its window, found by class name.
    // WaitDone tells whether the first has returned, which is how the test sees that the popup was
    // closed.
    ctltest::Driven::Run([&] { ShowShotPreview(&host.panel, file, L"Shot"); }, L"TRichViewFm",
                         [&](ctltest::Driven& d, HWND wnd) {
                           // A failed ASSERT leaves just this lambda, not the test; the checks
                           // after Run still execute.
                           ASSERT_TRUE(wnd) << c.w;
                           EXPECT_TRUE(PreviewShowing);
                           auto* view = dynamic_cast<TRichViewFm*>(ui::TWinControl::FindControl(wnd));
                           ASSERT_TRUE(view);
                           // The pause set above, after the cap. A wrapped interval of 704 ms
                           // could close the popup in the middle of these checks.
                           EXPECT_EQ(view->EndTimer->Interval(), 2147483000u);
                           SIZE size = ClientSizeOf(wnd);
                           EXPECT_EQ(size.cx, c.ew);
                           EXPECT_EQ(size.cy, c.eh);
                           RECT r;
                           GetWindowRect(wnd, &r);
                           // The sum of two opposite edges is twice the centre, so a tolerance of
                           // 1 allows half a pixel. It is needed when the spare room is odd: a
                           // height of 375 in 480 leaves 105, split into 52 and 53.
                           EXPECT_NEAR(r.left + r.right, panel.left + panel.right, 1);
                           EXPECT_NEAR(r.top + r.bottom, panel.top + panel.bottom, 1);
                           ctltest::SaveShot(wnd, c.shot);
                           // A click on the picture closes it.
                           ctltest::ClickAt(wnd, size.cx / 2, size.cy / 2);
                           EXPECT_TRUE(d.WaitDone(3000));
                         });
    EXPECT_FALSE(PreviewShowing);
  }
}

TEST_F(Viewer, ShotPopupOfAFileThatIsNoPictureShowsNothing) {
  // Five seconds is longer than the 3000 ms allowed at the end, so a picture popup that opened and
  // waited out its pause would also show in the elapsed time.
  ShotPreviewHidePause = 5;
  // The name promises a picture but the content is text, so the decision must come from decoding
  // the file and not from its extension.
  std::wstring file = ctltest::WriteBytes(dir, L"notes.jpg", "These are notes, not a picture.\r\n");
  Host host;
  bool shown = false;
  DWORD start = GetTickCount();
  ctltest::Driven::Run(
      [&] {
        ShowShotPreview(&host.panel, file, L"Shot");
        ShowShotPreview(&host.panel, dir + L"missing.jpg", L"Shot");
        ShowNfoPreview(&host.panel, dir + L"missing.nfo", L"Info");
      },
      L"TRichViewFm", [&](ctltest::Driven&, HWND wnd) { shown = wnd != nullptr; }, 1500);
  EXPECT_FALSE(shown);
  EXPECT_LT(GetTickCount() - start, 3000u);
  EXPECT_FALSE(PreviewShowing);
}

TEST_F(Viewer, TextPopupClosesAfterItsPauseUnlessItsTextWasClicked) {
  // One second, well inside the 2500 ms that both passes wait: long enough to see the popup close
  // by itself, or to prove that a click stopped the countdown.
  NfoPreviewHidePause = 1;
  std::wstring file = ctltest::WriteBytes(dir, L"program.nfo", "Program information\r\nSecond line\r\n");
  for (bool click : {false, true}) {
    Host host;
    RECT panel = host.PanelOnScreen();
    ctltest::Driven::Run([&] { ShowNfoPreview(&host.panel, file, L"Info"); }, L"TRichViewFm",
                         [&](ctltest::Driven& d, HWND wnd) {
                           ASSERT_TRUE(wnd);
                           RECT r;
                           GetWindowRect(wnd, &r);
                           EXPECT_EQ(r.right - r.left, 300);  // half the control
                           EXPECT_EQ(r.bottom - r.top, 240);
                           EXPECT_NEAR(r.left + r.right, panel.left + panel.right, 1);
                           EXPECT_NEAR(r.top + r.bottom, panel.top + panel.bottom, 1);
                           EXPECT_TRUE(PreviewShowing);
                           HWND text = nullptr;
                           // Rich edit class names carry a version after the first eight letters
                           // and differ in case, hence the comparison of a prefix without regard
                           // to case.
                           for (const auto& ch : dlgtest::ChildrenOf(wnd))
                             if (_wcsnicmp(ch.className.c_str(), L"RICHEDIT", 8) == 0) text = ch.wnd;
                           ASSERT_TRUE(text);
                           EXPECT_EQ(dlgtest::TextOf(text), L"Program information\r\nSecond line\r\n");
                           if (!click) {
                             EXPECT_TRUE(d.WaitDone(2500)) << "closed by itself after its pause";
                             return;
                           }
                           // The click goes to the rich edit child and not to the popup's own
                           // window, so the popup has to notice clicks on its text.
                           ctltest::ClickAt(text, 20, 10);
                           EXPECT_FALSE(d.WaitDone(2500)) << "the clicked popup stays";
                           ctltest::SaveShot(wnd, L"viewer_text_popup");
                           // Posted to the child, so the key travels through the message loop and
                           // must close the popup although the text control is its target.
                           PostMessageW(text, WM_KEYDOWN, VK_ESCAPE, 1);
                           EXPECT_TRUE(d.WaitDone(2000)) << "Escape closes it";
                         });
    EXPECT_FALSE(PreviewShowing);
  }
}

TEST_F(Viewer, UserButtonTextOpensInTheModalViewer) {
  std::wstring file = ctltest::WriteBytes(dir, L"licence.rtf", "{\\rtf1\\ansi The {\\b licence} text}");
  CloseViewBtCaption = L"Close";
  ConnectTextViewer();
  // A panel of 540 x 420 makes the form 640 x 540. The viewer takes two thirds of that, dividing
  // first: 640 / 3 = 213, doubled 426, and 540 / 3 = 180, doubled 360.
  Host host(540, 420);
  ctltest::Driven::Run([&] { RunUserButton(host.form.Handle(), L"", L"", file, L"", L"Licence"); },
                       L"TRichViewFm",
                       [&](ctltest::Driven& d, HWND wnd) {
                         ASSERT_TRUE(wnd);
                         EXPECT_EQ(dlgtest::TextOf(wnd), L"Licence");
                         RECT r;
                         GetWindowRect(wnd, &r);
                         EXPECT_EQ(r.right - r.left, 640 / 3 * 2);
                         EXPECT_EQ(r.bottom - r.top, 540 / 3 * 2);
                         auto children = dlgtest::ChildrenOf(wnd);
                         const dlgtest::ChildWindow* ok = dlgtest::FindChild(children, L"Button", L"Close");
                         ASSERT_TRUE(ok);
                         const dlgtest::ChildWindow* text = nullptr;
                         // Whatever is not a button is taken for the text control, so another kind
                         // of child in the viewer would confuse this search.
                         for (const auto& ch : children)
                           if (ch.className != L"Button") text = &ch;
                         ASSERT_TRUE(text);
                         EXPECT_EQ(dlgtest::TextOf(text->wnd), L"The licence text");
                         // The button at the bottom right of the client area, the text above it.
                         RECT client;
                         GetClientRect(wnd, &client);
                         // Maps the rectangle as two points to screen coordinates, the system in
                         // which the children's rectangles are compared here.
                         MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
                         EXPECT_EQ(ok->rect.right, client.right);
                         EXPECT_EQ(ok->rect.bottom, client.bottom);
                         EXPECT_EQ(text->rect.bottom, ok->rect.top - 8);
                         EXPECT_EQ(text->rect.right, client.right);
                         ctltest::SaveShot(wnd, L"viewer_modal");
                         // Posted rather than sent: a sent click would not return until the button
                         // had handled it.
                         PostMessageW(ok->wnd, BM_CLICK, 0, 0);
                         EXPECT_TRUE(d.WaitDone(3000));
                       });
  // The hook is global and would otherwise stay set for the tests that follow.
  ShowTextFileProc = nullptr;
}

// Runs in a process of its own, since what is tested is that the whole program ends, with exit
// code 0, while a popup is still open.
TEST_F(Viewer, ClosingTheApplicationWhileAPopupIsOpenEndsTheProcess) {
  std::wstring file = ctltest::WriteBytes(dir, L"close.nfo", "Shown while the program closes\r\n");
  std::wstring exe = ctltest::ProgramDir() + L"popupclose.exe";
  std::wstring cmd = L"\"" + exe + L"\" \"" + file + L"\"";
  STARTUPINFOW si{sizeof(si)};
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, so it gets the string's own mutable buffer and
  // not a constant.
  ASSERT_TRUE(
      CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  HWND popup = dlgtest::WaitForWindow(pi.dwProcessId, 0, L"TRichViewFm", 15000);
  EXPECT_TRUE(popup);
  HWND main = dlgtest::WaitForWindow(pi.dwProcessId, 0, L"ZelvarForm", 1000);
  ASSERT_TRUE(main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD wait = WaitForSingleObject(pi.hProcess, 10000);
  EXPECT_EQ(wait, WAIT_OBJECT_0);
  // Starts as a failure, so a call that does not fill it in cannot pass for a clean exit.
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // A process that hangs is ended here, so it does not outlive the test.
  if (wait != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
