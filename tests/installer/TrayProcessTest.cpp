// The tray icon and the close commands of a real installer window, driven
// from outside as the shell and the user would.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <shellapi.h>

#include "InstallerTestUtil.h"
#include "tests/support/Wait.h"

using namespace insttest;

namespace {

constexpr UINT TrayId = 2366;
constexpr UINT TrayMsg = 0x725;

// Asks the shell whether the window's icon is in the notification area: only
// an existing icon can be modified.
bool TrayIconExists(HWND owner) {
  NOTIFYICONDATAW nd{};
  nd.cbSize = sizeof(nd);
  nd.hWnd = owner;
  nd.uID = TrayId;
  return Shell_NotifyIconW(NIM_MODIFY, &nd) != FALSE;
}

using testutil::WaitFor;

struct TMenuFind {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK MatchMenu(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TMenuFind*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->pid && IsWindowVisible(w) && dlgtest::ClassOf(w) == L"#32768") {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND FindMenu(DWORD pid) {
  TMenuFind s{pid, nullptr};
  EnumWindows(MatchMenu, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

class InstallerTray : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeDist(L"tray");
    run_ = std::make_unique<TZelvar>(dir_, L"/w:800 /h:600 /nomutex");
    ASSERT_TRUE(run_->ok);
    wnd_ = WaitMainWindow(run_->Pid());
    ASSERT_NE(wnd_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return TrayIconExists(wnd_); })) << "no tray icon";
  }
  std::wstring dir_;
  std::unique_ptr<TZelvar> run_;
  HWND wnd_ = nullptr;
};

TEST_F(InstallerTray, RightClickOnTheIconOpensTheTrayMenu) {
  PostMessageW(wnd_, TrayMsg, TrayId, WM_RBUTTONDOWN);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = FindMenu(run_->Pid())) != nullptr; }));
  Shot(menu, L"tray_menu");
  RECT r = WindowRect(menu);
  // Four items with their pictures (24 + 4 high; skipping is hidden outside a
  // run) and two separators.
  EXPECT_GE(r.bottom - r.top, 4 * 28 + 2 * 8);
  EXPECT_GE(r.right - r.left, 22 + 8 + 24);
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitFor([&] { return FindMenu(run_->Pid()) == nullptr; }));
  EXPECT_TRUE(run_->Running());
}

TEST_F(InstallerTray, CloseCommandsHideIntoTheTrayAndNeverEndTheProcess) {
  struct Case {
    const char* name;
    UINT msg;
    WPARAM w;
  } cases[] = {
      {"system close command", WM_SYSCOMMAND, SC_CLOSE},
      {"close request from another program", WM_CLOSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PostMessageW(wnd_, c.msg, c.w, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(wnd_); }));
    Sleep(300);
    EXPECT_TRUE(run_->Running());
    EXPECT_TRUE(TrayIconExists(wnd_));
    // A double click on the icon brings the window back.
    PostMessageW(wnd_, TrayMsg, TrayId, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(wnd_) != FALSE; }));
  }
  // A double click on the icon of a visible window leaves it where it is.
  RECT before = WindowRect(wnd_);
  PostMessageW(wnd_, TrayMsg, TrayId, WM_LBUTTONDBLCLK);
  Sleep(300);
  EXPECT_TRUE(IsWindowVisible(wnd_));
  RECT after = WindowRect(wnd_);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.top, after.top);
}

TEST_F(InstallerTray, TaskbarCreatedAddsTheIconAgain) {
  NOTIFYICONDATAW nd{};
  nd.cbSize = sizeof(nd);
  nd.hWnd = wnd_;
  nd.uID = TrayId;
  // The shell lost its icons, as when it restarts.
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nd));
  ASSERT_FALSE(TrayIconExists(wnd_));
  PostMessageW(wnd_, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitFor([&] { return TrayIconExists(wnd_); }));
}

// Picks the tray menu's n-th enabled item with the keyboard, as a user would.
bool ChooseTrayItem(DWORD pid, HWND wnd, int downs) {
  PostMessageW(wnd, TrayMsg, TrayId, WM_RBUTTONDOWN);
  HWND menu = nullptr;
  if (!WaitFor([&] { return (menu = FindMenu(pid)) != nullptr; })) return false;
  for (int i = 0; i < downs; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  return WaitFor([&] { return FindMenu(pid) == nullptr; });
}

TEST_F(InstallerTray, MenuItemsHideTheWindowAndOpenTheAboutBox) {
  // Minimize (the first item) sends the window into the tray, and back.
  ASSERT_TRUE(ChooseTrayItem(run_->Pid(), wnd_, 1));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(wnd_); }));
  ASSERT_TRUE(ChooseTrayItem(run_->Pid(), wnd_, 1));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(wnd_) != FALSE; }));
  // About (after Minimize and Help) opens the box over the window.
  ASSERT_TRUE(ChooseTrayItem(run_->Pid(), wnd_, 3));
  HWND about = WaitDialog(run_->Pid());
  ASSERT_NE(about, nullptr);
  Shot(about, L"about_box_from_tray");
  RECT c;
  GetClientRect(about, &c);
  EXPECT_EQ(c.right, 398);
  EXPECT_EQ(c.bottom, 312);
  RECT a = WindowRect(about), m = WindowRect(wnd_);
  EXPECT_EQ(a.left, m.left + ((m.right - m.left) - (a.right - a.left)) / 2);
  EXPECT_EQ(a.top, m.top + ((m.bottom - m.top) - (a.bottom - a.top)) / 2);
  EXPECT_EQ(dlgtest::TextOf(about).rfind(L"Zelvar Installer v.1.0", 0), 0u)
      << base::WideToUtf8(dlgtest::TextOf(about));
  dlgtest::PressKey(GetWindowThreadProcessId(about, nullptr), about, VK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about) || !IsWindowVisible(about); }));
  EXPECT_TRUE(run_->Running());
}

}  // namespace
