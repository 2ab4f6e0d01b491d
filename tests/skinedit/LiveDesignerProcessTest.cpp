// The live designer in a real Zelvar.exe under Xvfb: a demonstration page of
// a copy of the default skin, the help button, controls picked, dragged and
// sized with the real mouse and keyboard, and the positions the window
// writes into the skin when the run ends, read back as the window reads them.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "InstallerTestUtil.h"
#include "base/Handle.h"
#include "base/IniFile.h"
#include "base/StringList.h"
#include "installer/SkinPositions.h"
#include "tests/support/Wait.h"

using namespace installer;

using namespace insttest;

namespace {

constexpr int FW = 640, FH = 480;
const wchar_t* const Section = L"Skinset_640x480";

void Input(INPUT* in, UINT n) {
  SendInput(n, in, sizeof(INPUT));
  Sleep(60);
}

void MouseTo(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((p.x * 65536LL + 65535) / GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = static_cast<LONG>((p.y * 65536LL + 65535) / GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Input(&in, 1);
}

void Button(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  Input(&in, 1);
}

void Key(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Input(&in, 1);
}

void Click(POINT p) {
  MouseTo(p);
  Button(MOUSEEVENTF_LEFTDOWN);
  Button(MOUSEEVENTF_LEFTUP);
}

// A left-button drag from a to a + (dx, dy) in a few steps, with a key held.
void DragWith(WORD vk, POINT a, int dx, int dy) {
  // The key goes down once the mouse is there: Wine takes the keys' state
  // from the X server when the pointer enters another window, and the X
  // server never saw the key.
  MouseTo(a);
  Sleep(150);
  Key(vk, true);
  Button(MOUSEEVENTF_LEFTDOWN);
  for (int i = 1; i <= 3; ++i) MouseTo(POINT{a.x + dx * i / 3, a.y + dy * i / 3});
  Button(MOUSEEVENTF_LEFTUP);
  Key(vk, false);
}

// The position values of the window size's own section.
std::map<std::wstring, std::wstring> Positions(const std::wstring& skin) {
  base::TMemIniFile ini(skin);
  std::map<std::wstring, std::wstring> out;
  base::TStringList keys;
  ini.ReadSection(Section, keys);
  for (int i = 0; i < keys.Count(); ++i) {
    const std::wstring& key = keys[i];
    std::wstring v = ini.ReadString(Section, key, L"");
    if (v.find(L':') != std::wstring::npos && key != L"WallMargins") out[key] = v;
  }
  return out;
}

std::set<std::wstring> Tokens(const std::wstring& pos) {
  std::set<std::wstring> out;
  for (const std::wstring& t : base::Split(pos, L' '))
    if (!t.empty()) out.insert(t);
  return out;
}

// The kinds of token ("L:", "R:-", ...) of a value.
std::set<std::wstring> Kinds(const std::wstring& pos) {
  std::set<std::wstring> out;
  for (const std::wstring& t : Tokens(pos)) out.insert(t.substr(0, t.size() > 2 && t[2] == L'-' ? 3 : 2));
  return out;
}

// Where the window places a control by its value (its bounds before do not
// matter for a value that gives all four).
TPosRect Placed(const std::wstring& pos) { return PlaceByPosString({0, 0, 0, 0}, pos, FW, FH); }

FILETIME WriteTime(const std::wstring& file) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &a);
  return a.ftLastWriteTime;
}

bool WaitForWrite(const std::wstring& file, const FILETIME& before, DWORD timeoutMs = 5000) {
  return testutil::WaitFor(
      [&] {
        FILETIME now = WriteTime(file);
        if (CompareFileTime(&now, &before) == 0) return false;
        // Written whole: no one holds it open any more.
        HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
      },
      timeoutMs, 50);
}

COLORREF ScreenPixel(POINT p) {
  HDC dc = GetDC(nullptr);
  COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(nullptr, dc);
  return c;
}

// A demonstration page of a copy of the default skin, the designer allowed.
// The mouse goes back where it was; the skin's file times are told apart.
class LiveDesignerProcess : public ::testing::Test {
 protected:
  void SetUp() override { GetCursorPos(&cursor_); }
  void TearDown() override {
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, false);
    SetCursorPos(cursor_.x, cursor_.y);
  }
  // Starts the page; answers the main window, in front.
  HWND Start(const std::wstring& name) {
    dir_ = MakeDist(name);
    skin_ = dir_ + L"skin\\skin.ini";
    before_ = Positions(skin_);
    run_ = std::make_unique<TZelvar>(
        dir_, L"/demo:7 /liveedit /W:" + base::IntToStr(FW) + L" /H:" + base::IntToStr(FH));
    if (!run_->ok) return nullptr;
    HWND wnd = WaitMainWindow(run_->Pid());
    if (!wnd) return nullptr;
    Sleep(1200);  // the start-up tick shows the page
    SetForegroundWindow(wnd);
    Sleep(200);
    return wnd;
  }
  POINT At(HWND wnd, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(wnd, &p);
    return p;
  }
  // The middle of a control as the skin places it.
  POINT Middle(HWND wnd, const std::wstring& name) const {
    TPosRect r = Placed(before_.at(name));
    return At(wnd, r.Left + r.Width / 2, r.Top + r.Height / 2);
  }
  // The help button starts the designer.
  void PressHelp(HWND wnd) {
    Click(Middle(wnd, L"HelpBt"));
    Sleep(400);
  }
  std::wstring dir_, skin_;
  std::map<std::wstring, std::wstring> before_;
  std::unique_ptr<TZelvar> run_;
  POINT cursor_{};
};

TEST_F(LiveDesignerProcess, MovesAndSizesAreWrittenBackIntoTheSkin) {
  HWND wnd = Start(L"livedes_moves");
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(before_.at(L"CaptionLabel"), L"L:216 T:12 R:-100 H:30");
  ASSERT_EQ(before_.at(L"CollapseBt"), L"L:216 B:-72 W:24 H:24");
  ASSERT_EQ(before_.at(L"ExpandBt"), L"L:244 B:-72 W:24 H:24");
  const FILETIME written = WriteTime(skin_);
  PressHelp(wnd);

  // A plain click outlines the label in the selection colour.
  const TPosRect caption = Placed(before_.at(L"CaptionLabel"));
  Click(Middle(wnd, L"CaptionLabel"));
  Sleep(300);
  Shot(wnd, L"livedesigner_caption_selected");
  EXPECT_EQ(ScreenPixel(At(wnd, caption.Left, caption.Top + caption.Height / 2)), RGB(0, 0, 255));

  // Ctrl-drag by (+30, +15).
  DragWith(VK_CONTROL, Middle(wnd, L"CaptionLabel"), 30, 15);
  // Shift-drag past the button's own corner: no size below 0.
  DragWith(VK_SHIFT, Middle(wnd, L"ExpandBt"), -40, -40);
  // Shift and the right arrow three times: three pixels wider.
  Click(Middle(wnd, L"CollapseBt"));
  Key(VK_SHIFT, true);
  for (int i = 0; i < 3; ++i) {
    Key(VK_RIGHT, true);
    Key(VK_RIGHT, false);
  }
  // The guides stand while the key is held, and go with it.
  Sleep(150);
  dlgtest::SaveScreenshot(wnd, ProgramDir() + L"shots\\livedesigner_size_guides.bmp", false);
  Key(VK_SHIFT, false);
  Key(VK_CONTROL, true);
  Sleep(150);
  dlgtest::SaveScreenshot(wnd, ProgramDir() + L"shots\\livedesigner_move_guides.bmp", false);
  Key(VK_CONTROL, false);
  Sleep(300);
  Shot(wnd, L"livedesigner_moved_and_sized");
  EXPECT_EQ(WriteTime(skin_).dwLowDateTime, written.dwLowDateTime) << "nothing written while it runs";

  // A right click ends the run; the window writes the positions.
  MouseTo(At(wnd, 400, 400));
  Button(MOUSEEVENTF_RIGHTDOWN);
  Button(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(WaitForWrite(skin_, written));
  auto after = Positions(skin_);
  EXPECT_EQ(after[L"CaptionLabel"], L"L:246 T:27 R:-70 H:30");
  TPosRect moved = Placed(after[L"CaptionLabel"]);
  EXPECT_EQ(moved, (TPosRect{caption.Left + 30, caption.Top + 15, caption.Width, caption.Height}));
  EXPECT_EQ(after[L"CollapseBt"], L"L:216 B:-72 W:27 H:24");
  EXPECT_EQ(Placed(after[L"CollapseBt"]).Width, 27);
  EXPECT_EQ(after[L"ExpandBt"], L"L:244 B:-96 W:0 H:0");
  EXPECT_EQ(Placed(after[L"ExpandBt"]), (TPosRect{244, 384, 0, 0}));
  // The window goes on showing its page.
  EXPECT_TRUE(run_->Running());
  Shot(wnd, L"livedesigner_after_the_run");
}

TEST_F(LiveDesignerProcess, EscapeWritesTheSameKindsAndValues) {
  HWND wnd = Start(L"livedes_escape");
  ASSERT_NE(wnd, nullptr);
  const FILETIME written = WriteTime(skin_);
  PressHelp(wnd);
  Click(Middle(wnd, L"NextBt"));
  Sleep(200);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  ASSERT_TRUE(WaitForWrite(skin_, written));
  auto after = Positions(skin_);
  for (const auto& [name, value] : before_) {
    SCOPED_TRACE(base::WideToUtf8(name));
    // The stage labels size themselves to their texts as the page lights them.
    if (name.rfind(L"LeftLabels", 0) == 0) {
      EXPECT_EQ(Kinds(after[name]), Kinds(value));
      continue;
    }
    EXPECT_EQ(Tokens(after[name]), Tokens(value));
  }
  EXPECT_TRUE(run_->Running());
}

struct TRunFind {
  DWORD notPid;
  HWND found;
};

BOOL CALLBACK MatchTestRun(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TRunFind*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == s->notPid || pid == GetCurrentProcessId() || !IsWindowVisible(w) ||
      dlgtest::ClassOf(w) != L"ZelvarForm" || (GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
    return TRUE;
  s->found = w;
  return FALSE;
}

// The borderless main window of an installer that another process started.
HWND WaitTestRunWindow(DWORD starter) {
  for (int i = 0; i < 750; ++i) {
    TRunFind s{starter, nullptr};
    EnumWindows(MatchTestRun, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    Sleep(20);
  }
  return nullptr;
}

HWND ChildWith(HWND w, const wchar_t* cls, const std::wstring& text) {
  for (const auto& c : dlgtest::ChildrenOf(w))
    if (_wcsicmp(c.className.c_str(), cls) == 0 && c.text == text) return c.wnd;
  return nullptr;
}

// The drop-down list that holds the entry.
HWND ComboWith(HWND w, const std::wstring& entry) {
  for (const auto& c : dlgtest::ChildrenOf(w))
    if (_wcsicmp(c.className.c_str(), L"ComboBox") == 0 &&
        SendMessageW(c.wnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(entry.c_str())) >= 0)
      return c.wnd;
  return nullptr;
}

void ChooseEntry(HWND combo, const std::wstring& entry) {
  LRESULT i = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(entry.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

// A button of another process pressed and handled before this returns.
void PressNow(HWND button) {
  DWORD_PTR r = 0;
  SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 15000, &r);
}

// The skin author's loop through the real programs: the editor's Test starts
// the installer on the skin, the designer moves two controls, one past the
// far edges, the test window is closed, and the editor's Save keeps what the
// designer wrote. The next Test shows that control at those edges.
TEST_F(LiveDesignerProcess, EditorSaveAfterATestKeepsTheDesignersPositions) {
  dir_ = MakeDist(L"livedes_editor");
  skin_ = dir_ + L"skin\\skin.ini";
  before_ = Positions(skin_);
  ASSERT_EQ(before_.at(L"NextBt"), L"R:-16 B:-14 W:150 H:28");
  TZelvar editor(dir_, L"/skinedit");
  ASSERT_TRUE(editor.ok);
  HWND ed = WaitDialog(editor.Pid());
  ASSERT_NE(ed, nullptr);
  PostMessageW(ChildWith(ed, L"Button", L"Загрузить"), BM_CLICK, 0, 0);
  ASSERT_TRUE(OpenThroughDialog(editor.Pid(), skin_));
  ASSERT_TRUE(WaitCaption(ed, L"Редактор обложки Zelvar: " + skin_));
  // The controls page shows the section the designer writes into.
  HWND sections = ComboWith(ed, Section);
  ASSERT_NE(sections, nullptr);
  ChooseEntry(sections, Section);
  HWND sizes = ComboWith(ed, L"640x480");
  ASSERT_NE(sizes, nullptr);
  ChooseEntry(sizes, L"640x480");
  HWND stages = ComboWith(ed, L"Страница выбора программ");
  ASSERT_NE(stages, nullptr);
  ChooseEntry(stages, L"Страница выбора программ");
  // Outlines of every control would hide the selection's.
  SendMessageW(ChildWith(ed, L"Button", L"Выделять рамками элементы скина"), BM_SETCHECK, BST_UNCHECKED, 0);
  HWND testBt = ChildWith(ed, L"Button", L"Тестировать скин");
  ASSERT_NE(testBt, nullptr);

  // Starts a test from the editor; answers its window, in front, and its process.
  auto startTest = [&](base::THandle& process) -> HWND {
    PostMessageW(testBt, BM_CLICK, 0, 0);
    HWND wnd = WaitTestRunWindow(editor.Pid());
    if (!wnd) return nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
    Sleep(1200);  // the start-up tick shows the page
    SetForegroundWindow(wnd);
    Sleep(200);
    return wnd;
  };
  auto endTest = [&](HWND wnd, base::THandle& process) {
    const FILETIME written = WriteTime(skin_);
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    EXPECT_TRUE(WaitForWrite(skin_, written));
    // As the author closes it: its own close button (the window turns a
    // close request from outside into going to the tray).
    Sleep(200);
    Click(Middle(wnd, L"CloseBt"));
    if (WaitForSingleObject(process.get(), 15000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the test window did not close";
      TerminateProcess(process.get(), 99);
    }
  };

  base::THandle run;
  HWND wnd = startTest(run);
  ASSERT_NE(wnd, nullptr);
  PressHelp(wnd);
  DragWith(VK_CONTROL, Middle(wnd, L"CaptionLabel"), 30, 15);
  DragWith(VK_CONTROL, Middle(wnd, L"NextBt"), 60, 40);
  endTest(wnd, run);
  EXPECT_EQ(Positions(skin_)[L"CaptionLabel"], L"L:246 T:27 R:-70 H:30");

  PressNow(ChildWith(ed, L"Button", L"Сохранить"));
  auto saved = Positions(skin_);
  EXPECT_EQ(saved[L"CaptionLabel"], L"L:246 T:27 R:-70 H:30");
  // Past the right and bottom edges: stored at them, and placed inside.
  EXPECT_EQ(saved[L"NextBt"], L"R:-1 B:-1 W:150 H:28");
  const TPosRect next = Placed(saved[L"NextBt"]);
  EXPECT_EQ(next, (TPosRect{FW - 1 - 150, FH - 1 - 28, 150, 28}));

  // The next test (which saves first) shows it there: picked where it stands.
  before_ = saved;
  wnd = startTest(run);
  ASSERT_NE(wnd, nullptr);
  PressHelp(wnd);
  Click(Middle(wnd, L"NextBt"));
  Sleep(300);
  Shot(wnd, L"livedesigner_next_at_the_far_edges");
  EXPECT_EQ(ScreenPixel(At(wnd, next.Left, next.Top + next.Height / 2)), RGB(0, 0, 255));
  endTest(wnd, run);
  EXPECT_EQ(Positions(skin_)[L"NextBt"], L"R:-1 B:-1 W:150 H:28");
  PostMessageW(ChildWith(ed, L"Button", L"Отмена"), BM_CLICK, 0, 0);
  EXPECT_EQ(editor.ExitCode(), 0u);
}

// A quit posted while the designer runs reaches the window's own loop.
TEST_F(LiveDesignerProcess, QuitDuringTheRunEndsTheProcessWithItsCode) {
  HWND wnd = Start(L"livedes_quit");
  ASSERT_NE(wnd, nullptr);
  PressHelp(wnd);
  Click(Middle(wnd, L"CaptionLabel"));
  Sleep(200);
  ASSERT_TRUE(run_->Running());
  PostThreadMessageW(run_->pi.dwThreadId, WM_QUIT, 5, 0);
  EXPECT_EQ(run_->ExitCode(10000), 5u);
}

}  // namespace
