// The About box through its real window: it runs modally on a thread of its
// own over an owner window there; the test thread looks and presses keys.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogDriver.h"
#include "InstallerTestUtil.h"
#include "SkinTestFiles.h"
#include "engine/ConfigSettings.h"
#include "engine/SkinLoader.h"
#include "engine/UserFunc.h"
#include "installer/About.h"
#include "ui/Application.h"

using namespace installer;

namespace {

// Opens the real modal box on a second thread and checks its size, place, texts and closing keys
// from the test thread. AboutRun starts that thread, waits for its id and then finds the box; its
// destructor closes a box still open and joins. ShowAboutBox blocks until the box closes, so done_
// turning true is the sign of closing. The fixture empties the custom texts around each test, and
// a test sets them before it makes an AboutRun. These bounds serve both the owner window and the
// expected centre.
constexpr RECT OwnerBounds{100, 80, 900, 680};

class AboutRun {
 public:
  // If no box appears within ten seconds Window() stays null, which the tests check first.
  AboutRun() {
    thread_ = std::thread([this] {
      threadId_ = GetCurrentThreadId();
      ui::TForm owner;
      owner.SetBorderStyle(ui::bsNone);
      owner.SetBounds(OwnerBounds.left, OwnerBounds.top, OwnerBounds.right - OwnerBounds.left,
                      OwnerBounds.bottom - OwnerBounds.top);
      owner.Show();
      ShowAboutBox(owner);
      done_ = true;
    });
    while (!threadId_) Sleep(1);
    DWORD start = GetTickCount();
    while (!wnd_ && GetTickCount() - start < 10000) {
      HWND w = dlgtest::WaitForWindow(GetCurrentProcessId(), threadId_, L"ZelvarForm", 100);
      // The owner on the same thread has no title bar. WS_CAPTION is two bits, so the whole mask
      // is compared: a window with only a border does not pass.
      if (w && (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) wnd_ = w;
    }
    if (wnd_) dlgtest::WaitForFocus(threadId_, wnd_);
  }
  ~AboutRun() {
    // A test that stopped early leaves the box open; without closing it ShowAboutBox would not
    // return and the join below would wait for ever.
    if (!done_ && wnd_) dlgtest::CloseFromTitleBar(wnd_);
    thread_.join();
  }
  HWND Window() const { return wnd_; }
  DWORD ThreadId() const { return threadId_; }
  bool Closed(DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < timeoutMs) Sleep(10);
    return done_;
  }

 private:
  std::thread thread_;
  // Written by the box's thread and read by the test's, hence atomic; wnd_ is used by the test
  // thread alone. The thread starts in the constructor's body, when all members are ready.
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> done_{false};
  HWND wnd_ = nullptr;
};

class AboutBox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDefaultSkin(ProgramDir() + L"skin\\");
    ui::Application.Initialize();
    ASSERT_TRUE(LoadSkinAndStrings());
  }
  void SetUp() override {
    CustomAboutCaption.clear();
    CustomAboutString.clear();
    CustomAboutLogo.clear();
  }
  // Clearing again afterwards keeps the custom texts, which are globals, from reaching other
  // tests.
  void TearDown() override { SetUp(); }
};

SIZE ClientSize(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return SIZE{r.right, r.bottom};
}

void ExpectCentredOverOwner(HWND w) {
  RECT r = insttest::WindowRect(w);
  int ow = OwnerBounds.right - OwnerBounds.left, oh = OwnerBounds.bottom - OwnerBounds.top;
  // The owner is 800 by 600 at (100, 80): a box 404 wide must start at 100 + (800 - 404) / 2 =
  // 298.
  EXPECT_EQ(r.left, OwnerBounds.left + (ow - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, OwnerBounds.top + (oh - (r.bottom - r.top)) / 2);
}

TEST_F(AboutBox, WithoutAuthorTextTheBoxIsShorterAndEscapeClosesIt) {
  AboutRun run;
  ASSERT_NE(run.Window(), nullptr);
  insttest::Shot(run.Window(), L"about_box");
  SIZE s = ClientSize(run.Window());
  EXPECT_EQ(s.cx, 398);
  EXPECT_EQ(s.cy, 312);
  ExpectCentredOverOwner(run.Window());
  EXPECT_EQ(dlgtest::TextOf(run.Window()), GetAboutCaption());
  auto kids = dlgtest::ChildrenOf(run.Window());
  const dlgtest::ChildWindow* ok = dlgtest::FindChild(kids, L"Button", L"Ok");
  ASSERT_NE(ok, nullptr);
  // The support link stands in the button pane, beside the button, not under it.
  const dlgtest::ChildWindow* link = nullptr;
  for (const auto& c : kids)
    if (c.text == SupportPageUrl) link = &c;
  ASSERT_NE(link, nullptr);
  // Beside, not under: the link ends before the button begins, and their middles differ by 2
  // pixels at most.
  EXPECT_LE(link->rect.right, ok->rect.left);
  EXPECT_NEAR((link->rect.top + link->rect.bottom) / 2, (ok->rect.top + ok->rect.bottom) / 2, 2);
  dlgtest::PressKey(run.ThreadId(), run.Window(), VK_ESCAPE);
  EXPECT_TRUE(run.Closed());
}

TEST_F(AboutBox, AuthorTextAddsItsPaneAndEnterClosesIt) {
  CustomAboutCaption = L"About this distribution";
  CustomAboutString = L"Collected by the test|for a fresh Windows";
  CustomAboutLogo = L"|" + ProgramDir() + L"no_such_logo.bmp";
  AboutRun run;
  ASSERT_NE(run.Window(), nullptr);
  insttest::Shot(run.Window(), L"about_box_author");
  SIZE s = ClientSize(run.Window());
  EXPECT_EQ(s.cx, 398);
  // The author's pane adds 105 to the 312 of the box without it; the width stays.
  EXPECT_EQ(s.cy, 417);
  ExpectCentredOverOwner(run.Window());
  EXPECT_EQ(dlgtest::TextOf(run.Window()), L"About this distribution");
  dlgtest::PressKey(run.ThreadId(), run.Window(), VK_RETURN);
  EXPECT_TRUE(run.Closed());
}

// A 24-bit BMP file: a square of the key colour (its bottom-left pixel) with
// a smaller square of ink in its middle.
void WriteLogoFile(const std::wstring& file, int size, int ink, COLORREF key, COLORREF inkColour) {
  const int stride = (size * 3 + 3) & ~3;
  std::string bytes(54 + stride * size, '\0');
  auto put32 = [&bytes](size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B', bytes[1] = 'M';
  put32(2, static_cast<uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, size);
  put32(22, size);
  bytes[26] = 1, bytes[28] = 24;
  const int from = (size - ink) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool inked = x >= from && x < from + ink && y >= from && y < from + ink;
      COLORREF c = inked ? inkColour : key;
      char* px = &bytes[54 + y * stride + x * 3];
      px[0] = static_cast<char>(GetBValue(c)), px[1] = static_cast<char>(GetGValue(c)),
      px[2] = static_cast<char>(GetRValue(c));
    }
  ASSERT_TRUE(base::WriteFileBytesAtomic(file, bytes));
}

COLORREF ScreenPixel(HWND w, int x, int y) {
  POINT p{x, y};
  ClientToScreen(w, &p);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

// The author's logo, smaller than its 90-pixel box at 10, 10: drawn in the
// middle of the box, its key colour showing the pane's colour through.
TEST_F(AboutBox, TheAuthorLogoStandsCentredAndTransparentInItsBox) {
  const COLORREF key = RGB(255, 0, 255), ink = RGB(0, 0, 200);
  const std::wstring logo = ProgramDir() + L"author_logo.bmp";
  WriteLogoFile(logo, 40, 20, key, ink);
  CustomAboutCaption = L"About this distribution";
  CustomAboutString = L"Collected by the test";
  CustomAboutLogo = L"|" + logo;
  AboutRun run;
  ASSERT_NE(run.Window(), nullptr);
  insttest::Shot(run.Window(), L"about_box_author_logo");
  const COLORREF pane = ScreenPixel(run.Window(), 5, 5);
  EXPECT_NE(pane, key);
  EXPECT_EQ(ScreenPixel(run.Window(), 55, 55), ink);   // the middle of the box
  EXPECT_EQ(ScreenPixel(run.Window(), 12, 12), pane);  // the box's corner: no logo there
  EXPECT_EQ(ScreenPixel(run.Window(), 37, 37), pane);  // the logo's own corner: key colour
  EXPECT_EQ(ScreenPixel(run.Window(), 37, 72), pane);
  dlgtest::PressKey(run.ThreadId(), run.Window(), VK_ESCAPE);
  EXPECT_TRUE(run.Closed());
}

}  // namespace
