// The demo previews as a skin author meets them: a real Zelvar.exe on the demo
// distribution, one process per window size stepped through the pages with
// the + and - keys, what each page shows, a screenshot of each, and nothing
// of the distribution run.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstallerTestUtil.h"
#include "base/Registry.h"
#include "tests/support/Wait.h"

using namespace insttest;

namespace {

const wchar_t* const MarkerKey = L"Software\\ZelvarPreviewTest";

// Every command of the set leaves a marker file; every registry file a key.
void ReplaceRunnables(const std::wstring& dir) {
  const wchar_t* cmds[] = {L"Programs\\Legacy\\install.cmd",    L"Programs\\Notepad\\install.cmd",
                           L"Programs\\Viewer64\\install.cmd",  L"Programs\\Player\\install.cmd",
                           L"Programs\\Framework\\install.cmd", L"Programs\\Codecs\\install.cmd",
                           L"Programs\\Archiver\\install.cmd",  L"Setup\\Post\\finish.cmd",
                           L"Setup\\Pre\\prepare.cmd"};
  for (const wchar_t* c : cmds)
    base::WriteTextFile(dir + c, L"@echo ran> \"" + dir + L"command_ran.txt\"\r\n",
                        base::TTextEncoding::Ansi);
  const wchar_t* regs[] = {L"Programs\\Notepad\\notepad.reg", L"Programs\\Viewer64\\viewer64.reg",
                           L"Programs\\Codecs\\codecs.reg", L"Programs\\Archiver\\archiver.reg"};
  for (const wchar_t* r : regs)
    base::WriteTextFile(
        dir + r,
        std::wstring(L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\") + MarkerKey + L"]\r\n\"Ran\"=\"1\"\r\n",
        base::TTextEncoding::Ansi);
}

// The demo distribution with a licence, a log of an earlier run for the log
// view, and a temporary folder of its own for the state file.
std::wstring MakeDemoDist(const std::wstring& name) {
  std::wstring dir = MakeDist(name);
  CopyTree(DemoSource(), dir);
  ReplaceRunnables(dir);
  std::wstring ini;
  base::TTextEncoding encoding;
  base::ReadTextFile(dir + L"ZELVAR.INI", ini, encoding);
  ini = base::ReplaceAll(ini, L"TempDir=%TEMP%", L"TempDir=%SELF%\\temp");
  ini = base::ReplaceAll(ini, L"[Setup]\r\n", L"[Setup]\r\nLicenseText=license.txt\r\nShowLog=1\r\n");
  base::WriteTextFile(dir + L"ZELVAR.INI", ini, base::TTextEncoding::Ansi);
  base::ForceDirectories(dir + L"temp\\");
  base::WriteTextFile(
      dir + L"license.txt",
      L"Demo licence agreement\r\n\r\nThe demo programs may be installed and used freely. They come "
      L"without any warranty.\r\n",
      base::TTextEncoding::Utf8);
  std::wstring log =
      L"Zelvar Installer V2.1\r\n\r\nLog started at: 21.12.2026 10:00:00\r\n\r\n"
      L"10:00:01 Demo Archiver 2.4\r\n   Done.\r\n\r\nEOF\r\n";
  base::WriteFileBytesAtomic(dir + L"install.log",
                             std::string(reinterpret_cast<const char*>(log.data()), log.size() * 2));
  return dir;
}

bool MarkerKeyExists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, MarkerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The child windows each stage shows, as "class:first line of the text",
// beside the three window buttons (no text) and the copyright line that every
// page has. The labels and pictures are drawn by the window itself. The demo
// set gives the third user button no caption: it is not shown.
const std::vector<std::wstring> WelcomeButtons = {L"Button:Read me", L"Button:Program folder",
                                                  L"Button:Next"};
const wchar_t ReadMe[] = L"RichEdit50W:Zelvar demo distribution";
const wchar_t OldLog[] = L"RichEdit50W:Zelvar Installer V2.1";

std::vector<std::wstring> StageShows(int stage) {
  std::vector<std::wstring> r;
  auto add = [&](std::initializer_list<std::wstring> more) { r.insert(r.end(), more); };
  switch (stage) {
    case 1:
    case 3:
      r = WelcomeButtons;
      break;
    case 2:
    case 4:
      r = WelcomeButtons;
      add({ReadMe});
      break;
    case 5:
      add({L"RichEdit50W:Demo licence agreement", L"Button:Back", L"Button:I do not accept",
           L"Button:I accept the licence agreement"});
      break;
    case 6:
      add({L"ListBox:", L"Button:Back", L"Button:Next"});
      break;
    case 7:
      add({L"SysTreeView32:", L"Button:", L"Button:", L"Button:Back", L"Button:Next", L"Button:All",
           L"Button:None", L"Button:Defaults"});
      break;
    case 8:
      add({L"RichEdit50W:Group: System tools", L"Button:Back", L"Button:Install",
           L"Button:Restart the computer", L"Button:Turn the computer off", L"Button:Close the installer"});
      break;
    case 10:
      add({L"Button:Skip"});
      break;
    case 12:
      add({OldLog, L"Button:Finish", L"Button:Do not restart"});
      break;
    case 13:
      add({OldLog, L"Button:Finish", L"Button:Do not turn off"});
      break;
    case 14:
      add({OldLog, L"Button:Finish"});
      break;
    case 15:
      add({L"Button:Finish"});
      break;
    default:  // the pre- and post-install pages: pictures and labels only
      break;
  }
  add({L"Button:", L"Button:", L"Button:", L"Button:Zelvar project 2026"});
  std::sort(r.begin(), r.end());
  return r;
}

std::wstring FirstLine(const std::wstring& text) { return text.substr(0, text.find_first_of(L"\r\n")); }

std::vector<dlgtest::ChildWindow> Shown(HWND wnd) {
  std::vector<dlgtest::ChildWindow> r;
  for (const auto& c : dlgtest::ChildrenOf(wnd))
    if (GetParent(c.wnd) == wnd && IsWindowVisible(c.wnd)) r.push_back(c);
  return r;
}

std::vector<std::wstring> Names(const std::vector<dlgtest::ChildWindow>& shown) {
  std::vector<std::wstring> r;
  for (const auto& c : shown) r.push_back(c.className + L":" + FirstLine(c.text));
  std::sort(r.begin(), r.end());
  return r;
}

std::string Joined(const std::vector<std::wstring>& names) {
  std::wstring r;
  for (const auto& n : names) r += n + L" | ";
  return base::WideToUtf8(r);
}

// The mouse away from the controls, so that no hint covers a page; put back after.
class DemoPages : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCursorPos(&cursor_);
    SetCursorPos(0, 0);
  }
  void TearDown() override { SetCursorPos(cursor_.x, cursor_.y); }

  // One process in a window of the size, from the first page to the last
  // with "+", then one page back with "-"; checks every page and keeps a
  // screenshot of those listed.
  void StepThrough(const std::wstring& dir, int width, int height, const std::vector<int>& shots,
                   const wchar_t* prefix) {
    TZelvar run(dir, L"/demo:1 /w:" + base::IntToStr(width) + L" /h:" + base::IntToStr(height));
    ASSERT_TRUE(run.ok);
    HWND wnd = WaitMainWindow(run.Pid());
    ASSERT_NE(wnd, nullptr);
    RECT r = WindowRect(wnd);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    // The pointer rests on the bare left edge, where no control shows a hint.
    SetCursorPos(r.left + 3, r.top + height / 2);
    auto visit = [&](int stage) {
      SCOPED_TRACE(stage);
      ExpectPage(wnd, stage, width, height);
      if (std::find(shots.begin(), shots.end(), stage) != shots.end()) {
        wchar_t name[40];
        swprintf(name, 40, L"%ls_%02d", prefix, stage);
        Shot(wnd, name);
      }
      ASSERT_TRUE(run.Running()) << "ended with " << std::hex << run.ExitCode(0);
    };
    visit(1);
    for (int stage = 2; stage <= 15 && !HasFatalFailure(); ++stage) {
      Press(wnd, VK_ADD);
      visit(stage);
    }
    if (HasFatalFailure()) return;
    Press(wnd, VK_ADD);  // past the last page: it stays
    visit(15);
    Press(wnd, VK_SUBTRACT);
    visit(14);
  }

  // Sent, not posted: the page is switched when the call returns, so the
  // next look can never fall between the key and its page.
  static void Press(HWND wnd, WORD key) {
    DWORD_PTR unused;
    SendMessageTimeoutW(wnd, WM_KEYDOWN, key, 1, SMTO_NORMAL, 5000, &unused);
    SendMessageTimeoutW(wnd, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, 5000, &unused);
  }

  // The page's controls and only they, inside the window and clear of each
  // other, once painted: nothing left to paint and the page at rest. The
  // left panel's spinner (a few rows) never rests, nor the welcome pages'
  // loading picture (in the left quarter); the stage lights of the
  // installation pages do once they have moved to their places.
  static void ExpectPage(HWND wnd, int stage, int width, int height) {
    const std::vector<std::wstring> want = StageShows(stage);
    std::vector<dlgtest::ChildWindow> shown;
    bool same = testutil::WaitFor([&] { return Names(shown = Shown(wnd)) == want; }, 10000);
    ASSERT_TRUE(same) << "shows " << Joined(Names(shown)) << "\nwants " << Joined(want);
    RECT client;
    GetClientRect(wnd, &client);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (size_t i = 0; i < shown.size(); ++i) {
      const std::string name = base::WideToUtf8(shown[i].className + L":" + FirstLine(shown[i].text));
      RECT in;
      IntersectRect(&in, &shown[i].rect, &client);
      EXPECT_TRUE(EqualRect(&in, &shown[i].rect)) << name << " is cut by the window's edge";
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(IntersectRect(&in, &shown[i].rect, &shown[j].rect))
            << name << " overlaps " << base::WideToUtf8(shown[j].className + L":" + FirstLine(shown[j].text));
    }
    bool painted = testutil::WaitFor(
        [&] {
          if (GetUpdateRect(wnd, nullptr, FALSE)) return false;
          for (const auto& c : shown)
            if (GetUpdateRect(c.wnd, nullptr, FALSE)) return false;
          return true;
        },
        5000);
    EXPECT_TRUE(painted) << "a part of the page was never painted";
    std::string before = ScreenBits(wnd, width, height);
    ASSERT_FALSE(before.empty());
    bool still = testutil::WaitFor(
        [&] {
          std::string now = ScreenBits(wnd, width, height);
          RECT box = ChangedBox(before, now, width, height);
          before.swap(now);
          return IsRectEmpty(&box) || box.bottom - box.top < height / 20 ||
                 (stage <= 8 && box.right < width / 4);
        },
        8000, 300);
    EXPECT_TRUE(still) << "the page never came to rest";
  }
  POINT cursor_{};
};

TEST_F(DemoPages, EveryStageShowsItsPageAndRunsNothing) {
  RegDeleteKeyW(HKEY_CURRENT_USER, MarkerKey);
  std::wstring dir = MakeDemoDist(L"demo_pages");
  std::string logBefore;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"install.log", logBefore));
  StepThrough(dir, 800, 600, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, L"demo");
  std::string logAfter;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"install.log", logAfter));
  EXPECT_EQ(logAfter, logBefore);
  EXPECT_FALSE(base::FileExists(dir + L"temp\\$tq_install$.log"));
  EXPECT_FALSE(base::FileExists(dir + L"command_ran.txt"));
  EXPECT_FALSE(MarkerKeyExists());
}

// The default layout stretched over a larger window.
TEST_F(DemoPages, LargeWindowPagesOfTheDefaultLayout) {
  StepThrough(MakeDemoDist(L"demo_pages_1024x768"), 1024, 768, {1, 2, 7, 8, 10, 12, 14, 15},
              L"demo_1024x768");
}

// The skin's compact layout for the smallest window.
TEST_F(DemoPages, SmallWindowPagesOfTheCompactLayout) {
  StepThrough(MakeDemoDist(L"demo_pages_640x480"), 640, 480, {1, 4, 7, 8, 10, 12, 15}, L"demo_640x480");
}

// Licence texts the rich edit is known to end on, shown on the licence page:
// an RTF nested too deep and one with an endless control word as their plain
// text, a text of 20 MB cut with a line that says so. The window answers.
TEST_F(DemoPages, MalformedLicenceTextsShowSafely) {
  std::string huge;
  while (huge.size() < 20u << 20) huge += "Licence line of a very long text.\r\n";
  const struct {
    const wchar_t* file;
    std::string bytes;
    const wchar_t* shows;
  } cases[] = {
      {L"deep.rtf", "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}",
       L"{\\rtf1"},
      {L"word.rtf", "{\\rtf1 \\" + std::string(50000, 'w') + " word}", L"{\\rtf1"},
      {L"huge.txt", huge, L"KB and was cut here.]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.file));
    std::wstring dir = MakeDemoDist(L"demo_pages_licence");
    base::WriteFileBytesAtomic(dir + L"license.txt", c.bytes);
    MoveFileExW((dir + L"license.txt").c_str(), (dir + c.file).c_str(), MOVEFILE_REPLACE_EXISTING);
    std::wstring ini;
    base::TTextEncoding encoding;
    base::ReadTextFile(dir + L"ZELVAR.INI", ini, encoding);
    base::WriteTextFile(
        dir + L"ZELVAR.INI",
        base::ReplaceAll(ini, L"LicenseText=license.txt", L"LicenseText=" + std::wstring(c.file)),
        base::TTextEncoding::Ansi);
    TZelvar run(dir, L"/demo:5");
    ASSERT_TRUE(run.ok);
    HWND wnd = WaitMainWindow(run.Pid());
    ASSERT_NE(wnd, nullptr);
    std::wstring shown;
    for (DWORD start = GetTickCount(); shown.empty() && GetTickCount() - start < 20000; Sleep(50))
      for (const auto& child : dlgtest::VisibleChildrenOf(wnd))
        if (_wcsicmp(child.className.c_str(), L"RICHEDIT50W") == 0 &&
            child.text.find(c.shows) != std::wstring::npos)
          shown = child.text;
    EXPECT_FALSE(shown.empty());
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);
    Shot(wnd, L"demo_licence_" + base::ReplaceAll(c.file, L".", L"_"));
    EXPECT_TRUE(run.Running());
  }
}

}  // namespace
