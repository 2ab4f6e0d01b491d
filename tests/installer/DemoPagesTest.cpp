// The demo previews as a skin author meets them: a real Zelvar.exe on the demo
// distribution, one process per page, a screenshot of each, and nothing of
// the distribution run.
#include <windows.h>
#include <gtest/gtest.h>

#include "InstallerTestUtil.h"
#include "base/Registry.h"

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
std::wstring MakeDemoDist() {
  std::wstring dir = MakeDist(L"demo_pages");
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

// The mouse away from the controls, so that no hint covers a page; put back after.
class DemoPages : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCursorPos(&cursor_);
    SetCursorPos(0, 0);
  }
  void TearDown() override { SetCursorPos(cursor_.x, cursor_.y); }
  // Shows the stage in a window of the size and keeps a screenshot of it.
  void ShootStage(const std::wstring& dir, int stage, int width, int height, const wchar_t* prefix) {
    SCOPED_TRACE(stage);
    TZelvar run(dir, L"/demo:" + base::IntToStr(stage) + L" /w:" + base::IntToStr(width) + L" /h:" +
                         base::IntToStr(height));
    ASSERT_TRUE(run.ok);
    HWND wnd = WaitMainWindow(run.Pid());
    ASSERT_NE(wnd, nullptr);
    RECT r = WindowRect(wnd);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
    // The pointer rests on the bare left edge, where no control shows a hint.
    SetCursorPos(r.left + 3, r.top + height / 2);
    // The start-up tick shows the page; the stage lights finish their
    // animation, one light after the other.
    Sleep(stage >= 12 ? 2600 : stage >= 9 ? 1800 : 1200);
    wchar_t name[32];
    swprintf(name, 32, L"%ls_%02d", prefix, stage);
    Shot(wnd, name);
    EXPECT_TRUE(run.Running());
  }
  POINT cursor_{};
};

TEST_F(DemoPages, EveryStageShowsItsPageAndRunsNothing) {
  RegDeleteKeyW(HKEY_CURRENT_USER, MarkerKey);
  std::wstring dir = MakeDemoDist();
  std::string logBefore;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"install.log", logBefore));
  for (int stage = 1; stage <= 15; ++stage) ShootStage(dir, stage, 800, 600, L"demo");
  std::string logAfter;
  ASSERT_TRUE(base::ReadFileBytes(dir + L"install.log", logAfter));
  EXPECT_EQ(logAfter, logBefore);
  EXPECT_FALSE(base::FileExists(dir + L"temp\\$tq_install$.log"));
  EXPECT_FALSE(base::FileExists(dir + L"command_ran.txt"));
  EXPECT_FALSE(MarkerKeyExists());
}

// The default layout stretched over a larger window.
TEST_F(DemoPages, LargeWindowPagesOfTheDefaultLayout) {
  std::wstring dir = MakeDemoDist();
  for (int stage : {1, 2, 7, 8, 10, 12, 14, 15}) ShootStage(dir, stage, 1024, 768, L"demo_1024x768");
}

// The skin's compact layout for the smallest window.
TEST_F(DemoPages, SmallWindowPagesOfTheCompactLayout) {
  std::wstring dir = MakeDemoDist();
  for (int stage : {1, 4, 7, 8, 10, 12, 15}) ShootStage(dir, stage, 640, 480, L"demo_640x480");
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
    std::wstring dir = MakeDemoDist();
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
