// The installer's start-up as a user meets it: real Zelvar.exe processes
// under Xvfb, their windows found and pressed from outside, their exit codes.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "InstallerTestUtil.h"
#include "base/IniFile.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"

using namespace insttest;

namespace {

// Used in two directions: the help box's text must begin with this line, and the text of the
// missing-stub message must not contain it.
const std::wstring HelpFirstLine = L"Программа поддерживает следующие ключи командной строки";

TEST(InstallerStartup, InvalidSkinShowsOnlyTheSkinMessageAndEndsWithZero) {
  std::wstring dir = MakeDist(L"bad_skin");
  // The whole file is replaced by one section with a version, so the program finds a skin.ini that
  // it must refuse. The /help switch below shows the order of the steps: if the skin were checked
  // after the help, the first window found would be the help box and the caption check would fail.
  base::WriteTextFile(dir + L"skin\\skin.ini", L"[Common_Info]\r\nVer=1.0\r\n", base::TTextEncoding::Ansi);
  TZelvar run(dir, L"/help");
  ASSERT_TRUE(run.ok);
  HWND dlg = WaitDialog(run.Pid());
  ASSERT_NE(dlg, nullptr);
  Shot(dlg, L"startup_invalid_skin");
  EXPECT_EQ(dlgtest::TextOf(dlg), L"Fatal error!");
  EXPECT_NE(DialogText(dlg).find(InvalidSkinMsg), std::wstring::npos);
  ASSERT_TRUE(ConfirmDialog(dlg));
  EXPECT_EQ(run.ExitCode(), 0u);
}

TEST(InstallerStartup, MissingStubShowsOnlyTheStubMessageAndEndsWithZero) {
  TDistOptions opt;
  opt.withStub = false;
  std::wstring dir = MakeDist(L"no_stub", opt);
  TZelvar run(dir, L"/help");
  ASSERT_TRUE(run.ok);
  HWND dlg = WaitDialog(run.Pid());
  ASSERT_NE(dlg, nullptr);
  Shot(dlg, L"startup_missing_stub");
  EXPECT_EQ(dlgtest::TextOf(dlg), L"Zelvar Installer");
  std::wstring text = DialogText(dlg);
  EXPECT_NE(text.find(L"Halvik.exe"), std::wstring::npos) << text;
  // /help was given as well, so its absence here proves that the stub check comes first and ends
  // the start-up.
  EXPECT_EQ(text.find(HelpFirstLine), std::wstring::npos);
  ASSERT_TRUE(ConfirmDialog(dlg));
  EXPECT_EQ(run.ExitCode(), 0u);
}

TEST(InstallerStartup, CommandLineBoxThenHelpBoxThenTheEndWithoutMainWindow) {
  std::wstring dir = MakeDist(L"cmd_help");
  TZelvar run(dir, L"/cmd /help");
  ASSERT_TRUE(run.ok);
  HWND cmd = WaitDialog(run.Pid());
  ASSERT_NE(cmd, nullptr);
  Shot(cmd, L"startup_cmd_box");
  EXPECT_EQ(dlgtest::TextOf(cmd), L"Zelvar Installer help");
  std::wstring cmdText = DialogText(cmd);
  // The searched text starts at the quote that closes the program's path, so the folder of the set
  // does not matter. The test passes only the first two switches; the box must show /logfile:
  // after them.
  EXPECT_NE(cmdText.find(L"Zelvar.exe\" /cmd /help /logfile:"), std::wstring::npos) << cmdText;
  ASSERT_TRUE(ConfirmDialog(cmd));

  // The help box comes only after the command line box is confirmed, so the two are waited for and
  // closed in turn.
  HWND help = WaitDialog(run.Pid());
  ASSERT_NE(help, nullptr);
  Shot(help, L"startup_help_box");
  EXPECT_EQ(dlgtest::TextOf(help), L"Zelvar Installer help");
  std::wstring helpText = DialogText(help);
  EXPECT_EQ(helpText.rfind(HelpFirstLine, 0), 0u) << helpText;
  // Every switch in its place, "/nopostinst" twice.
  size_t at = 0;
  for (const wchar_t* sw :
       {L"/test",   L"/force",     L"/config",     L"/h:xxx",    L"/w:xxx",      L"/l:xxx",
        L"/t:xxx",  L"/ini:",      L"/cfg:",       L"/rest",     L"/asadmin",    L"/writepos",
        L"/nocrc",  L"/nopreinst", L"/nopostinst", L"/logfile:", L"/nopostinst", L"/demo:N",
        L"/border", L"/skinedit",  L"/cmd",        L"/liveedit", L"readme.rtf"}) {
    // Each search starts one character past the previous match. That makes the order count, and
    // the second "/nopostinst" cannot match the first one again. After a miss the position stays,
    // so one missing switch does not fail all those behind it.
    size_t next = helpText.find(sw, at);
    EXPECT_NE(next, std::wstring::npos) << "missing or out of order: " << base::WideToUtf8(sw);
    if (next != std::wstring::npos) at = next + 1;
  }
  // Checked while the help box is still open: once the process has ended there would be no window
  // to find in any case.
  EXPECT_EQ(FindZelvarWindow(run.Pid(), false), nullptr);
  ASSERT_TRUE(ConfirmDialog(help));
  EXPECT_EQ(run.ExitCode(), 0u);
}

TEST(InstallerStartup, SecondInstanceShowsTheMessageAndLeavesTheFirstRunning) {
  std::wstring dir = MakeDist(L"two_instances");
  TZelvar first(dir, L"/w:800 /h:600");
  ASSERT_TRUE(first.ok);
  HWND main = WaitMainWindow(first.Pid());
  ASSERT_NE(main, nullptr);

  {
    TZelvar second(dir, L"");
    ASSERT_TRUE(second.ok);
    HWND dlg = WaitDialog(second.Pid());
    ASSERT_NE(dlg, nullptr);
    Shot(dlg, L"startup_second_instance");
    EXPECT_EQ(dlgtest::TextOf(dlg), L"Zelvar Installer");
    // The message box is open at this moment, so a search with false must pass over it and find no
    // main window.
    EXPECT_EQ(FindZelvarWindow(second.Pid(), false), nullptr);
    ASSERT_TRUE(ConfirmDialog(dlg));
    EXPECT_EQ(second.ExitCode(), 0u);
  }
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(IsWindowVisible(main));

  // The first installer is still running, so only the switch can explain that this one reaches its
  // main window.
  TZelvar third(dir, L"/nomutex");
  ASSERT_TRUE(third.ok);
  EXPECT_NE(WaitMainWindow(third.Pid()), nullptr);
  EXPECT_EQ(FindZelvarWindow(third.Pid(), true), nullptr);
}

// The size rule on the 1280 x 1024 screen of the test display.
TEST(InstallerStartup, WindowSizeAndPlaceThroughTheRealWindow) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  std::wstring dir = MakeDist(L"sizes");
  std::wstring fullDir = MakeDist(L"sizes_full");
  base::TIniFile(fullDir + L"skin\\skin.ini").WriteString(L"Interface", L"Width", L"-1");
  struct Case {
    const wchar_t* name;
    const std::wstring& dir;
    const wchar_t* args;
    RECT want;
  } cases[] = {
      {L"switch_size_below_minimum", dir, L"/w:300 /h:200", {320, 272, 960, 752}},
      {L"negative_switch_size", dir, L"/w:-50 /h:-50", {320, 272, 960, 752}},
      {L"demo_keeps_the_minimum", dir, L"/w:300 /h:200 /demo:3", {320, 272, 960, 752}},
      {L"left_top_limited_by_the_screen", dir, L"/w:1024 /h:768 /l:5000 /t:5000", {256, 256, 1280, 1024}},
      {L"size_limited_by_the_screen", dir, L"/w:2000 /h:1500", {0, 0, 1280, 1024}},
      {L"width_without_height_ignored", dir, L"/w:300", {240, 212, 1040, 812}},
      {L"skin_size_centred", dir, L"", {240, 212, 1040, 812}},
      {L"skin_width_minus_one_covers_the_monitor", fullDir, L"", {0, 0, 1280, 1024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::WideToUtf8(c.name));
    TZelvar run(c.dir, std::wstring(c.args) + L" /nomutex");
    ASSERT_TRUE(run.ok);
    HWND w = WaitMainWindow(run.Pid());
    ASSERT_NE(w, nullptr);
    RECT r = WindowRect(w);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

}  // namespace

namespace {

const std::wstring SkinEditorCaption = L"Редактор обложки Zelvar";

// The screen colours down the middle of the grid's key column, below its title row.
std::vector<COLORREF> KeyColumnColours(HWND grid) {
  RECT r = WindowRect(grid);
  std::vector<COLORREF> out;
  HDC screen = GetDC(nullptr);
  // These are pixels of the screen itself, so a window lying over the grid would be read instead;
  // the caller brings the editor to the front first.
  for (LONG y = r.top + 24; y < r.bottom - 2; y += 3) out.push_back(GetPixel(screen, r.left + 120, y));
  ReleaseDC(nullptr, screen);
  return out;
}

}  // namespace

TEST(InstallerStartup, SkinEditorRunsBesideARunningInstallerOnTheShippedTemplate) {
  std::wstring dir = MakeDist(L"skinedit");
  TZelvar installer(dir, L"/w:800 /h:600");
  ASSERT_TRUE(installer.ok);
  ASSERT_NE(WaitMainWindow(installer.Pid()), nullptr);

  // The installer holds its mutex: the editor runs all the same.
  TZelvar editor(dir, L"/skinedit");
  ASSERT_TRUE(editor.ok);
  HWND w = WaitDialog(editor.Pid());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(dlgtest::TextOf(w), SkinEditorCaption);
  EXPECT_EQ(FindZelvarWindow(editor.Pid(), false), nullptr);
  SetForegroundWindow(w);
  Shot(w, L"skinedit_started");
  auto kids = dlgtest::ChildrenOf(w);
  const dlgtest::ChildWindow* open = dlgtest::FindChild(kids, L"Button", L"Загрузить");
  const dlgtest::ChildWindow* save = dlgtest::FindChild(kids, L"Button", L"Сохранить");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(save, nullptr);
  // Nothing is loaded yet; the same button is checked again after loading, when it must be
  // enabled.
  EXPECT_FALSE(IsWindowEnabled(save->wnd));

  // Loading the skin fills the first page from the template beside the
  // program: Author, a text key, paints its key cell in the text colour.
  std::wstring skin = dir + L"skin\\skin.ini";
  // Posted, because the click opens a modal dialog that this same thread has to fill in; a sent
  // click could block it.
  PostMessageW(open->wnd, BM_CLICK, 0, 0);
  ASSERT_TRUE(OpenThroughDialog(editor.Pid(), skin));
  ASSERT_TRUE(WaitCaption(w, SkinEditorCaption + L": " + skin)) << base::WideToUtf8(dlgtest::TextOf(w));
  EXPECT_TRUE(IsWindowEnabled(save->wnd));
  // The list is read anew for the loaded page. The pointers open and save point into the old list
  // and must not be used after this line.
  kids = dlgtest::ChildrenOf(w);
  HWND grid = nullptr;
  for (const auto& c : kids)
    if (c.className == L"ZelvarDrawGrid" && IsWindowVisible(c.wnd)) grid = c.wnd;
  ASSERT_NE(grid, nullptr);
  SetForegroundWindow(w);
  // The colours are read from the screen, so the window and all its children are repainted first
  // and given time to appear.
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  std::vector<COLORREF> colours = KeyColumnColours(grid);
  // One sample of exactly this colour is enough; the other samples may be background.
  EXPECT_NE(std::find(colours.begin(), colours.end(), RGB(0xFF, 0xFB, 0xF0)), colours.end());
  Shot(w, L"skinedit_loaded");

  const dlgtest::ChildWindow* cancel = dlgtest::FindChild(kids, L"Button", L"Отмена");
  ASSERT_NE(cancel, nullptr);
  PostMessageW(cancel->wnd, BM_CLICK, 0, 0);
  EXPECT_EQ(editor.ExitCode(), 0u);
  EXPECT_TRUE(installer.Running());
}
