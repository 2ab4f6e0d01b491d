// The editor's dialogs under Xvfb, driven from outside as an author would:
// each dialog runs its modal loop on a thread of its own, the test finds its
// window, reads and clicks its controls and keeps a screenshot.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "../skin/DialogDriver.h"
#include "EditorTestUtil.h"
#include "base/Files.h"
#include "base/Str.h"
#include "editor/CheckOsDlg.h"
#include "editor/DependsFm.h"
#include "editor/PicIconDlg.h"
#include "editor/PresetDlg.h"
#include "editor/SpecDlg.h"
#include "engine/ConfigSettings.h"
#include "engine/EngineState.h"
#include "tests/support/Wait.h"
#include "ui/Application.h"

using namespace editor;

using namespace dlgtest;

namespace {

// Builds a Windows path to a test data file from the source folder compiled in as
// ZELVAR_TEST_SOURCE_DIR. Wine maps the Unix root to drive Z:, so "/src" and "a.png" give
// "Z:\src\data\a.png". The macro has to be a string literal, because "/data/" is joined to it by
// literal concatenation.
std::wstring DataFile(const char* name) {
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/data/") + base::Utf8ToWide(name);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

// Screenshots go to a "shots" folder beside the test executable. The name is passed without an
// extension, and the folder is only named here, not created.
std::wstring ShotFile(const wchar_t* name) {
  return base::ExtractFilePath(base::ModuleFileName()) + L"shots\\" + name + L".bmp";
}

// One dialog on a thread of its own; the test thread only looks and clicks.
class DialogRun {
 public:
  // Starts the thread, waits until it has told its id, then looks for a window of the given class
  // on just that thread. The window stays null if none is found, which is why the tests assert
  // Window() first. What the callable captures by reference must be declared before the DialogRun:
  // locals are destroyed in reverse order, so those variables then outlive the thread.
  DialogRun(const wchar_t* windowClass, std::function<bool()> show) {
    thread_ = std::thread([this, show] {
      // Published before the dialog opens, because the constructor spins on it and needs it for
      // the window search. No thread has the id 0, so 0 can stand for "not started yet".
      threadId_ = GetCurrentThreadId();
      // The answer is written before the done flag. Whoever sees done_ set therefore also sees the
      // final answer, and everything the dialog wrote into the caller's variables. Swapped,
      // Result() could return a stale false.
      result_ = show();
      done_ = true;
    });
    while (!threadId_) Sleep(1);
    wnd_ = WaitForWindow(GetCurrentProcessId(), threadId_, windowClass);
    Sleep(300);  // the dialog settles its layout after it shows
  }
  // A failed ASSERT leaves the test with its dialog still open, and the join would then wait for a
  // modal loop that nobody ends. Both a close and a Cancel command are posted, so a dialog that
  // heeds just one of them ends too. After the join no thread uses the captured variables any
  // more.
  ~DialogRun() {
    if (!done_ && wnd_) PostMessageW(wnd_, WM_CLOSE, 0, 0);
    if (!done_ && wnd_) PostMessageW(wnd_, WM_COMMAND, IDCANCEL, 0);
    thread_.join();
  }
  HWND Window() const { return wnd_; }
  DWORD ThreadId() const { return threadId_; }
  bool Done() const { return done_; }
  // The answer, once the dialog has closed; false on a time-out too.
  bool Result(DWORD timeoutMs = 10000) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, that is 32 ms.
    DWORD start = GetTickCount();
    while (!done_ && GetTickCount() - start < timeoutMs) Sleep(10);
    return done_ && result_;
  }
  // Uses Result() only for its waiting and drops the answer. This tells a dialog that closed with
  // false from one still open, which Result() alone cannot do.
  bool Closed(DWORD timeoutMs = 10000) {
    Result(timeoutMs);
    return done_;
  }
  void Shot(const wchar_t* name) { SaveScreenshot(wnd_, ShotFile(name)); }

 private:
  // Started in the constructor's body, when the members below already have their initial values.
  // Started from an initializer instead, the thread could store its id and then have it
  // overwritten by the 0 of threadId_.
  std::thread thread_;
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> result_{false};
  std::atomic<bool> done_{false};
  // Written and read by the test thread alone, so it needs no atomic.
  HWND wnd_ = nullptr;
};

const ChildWindow* FindText(const std::vector<ChildWindow>& all, const std::wstring& text) {
  for (const auto& c : all)
    if (c.text == text) return &c;
  return nullptr;
}

// Posted, not sent: a click may open a menu or another modal loop, and a sent message would return
// only when that ends. The effect is therefore not there yet on return, and callers have to wait
// for it before they check.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// Clicks the control with this text whose zero-based place among equal texts is given. The counter
// falls only on a match, since && stops before it otherwise: with occurrence 2 the first two
// matches take it to 0 and the third is clicked. The children are listed afresh on each call.
// Without a match the test is marked as failed but goes on.
void ClickText(HWND dlg, const std::wstring& text, int occurrence = 0) {
  for (const auto& c : ChildrenOf(dlg))
    if (c.text == text && occurrence-- == 0) return Click(c.wnd);
  ADD_FAILURE() << "no control " << base::WideToUtf8(text);
}

// Keeps the order of the input and ignores case in the class name. The result points into the
// vector passed in, so callers hold that vector in a variable of their own; a temporary would
// leave the pointers dangling.
std::vector<const ChildWindow*> OfClass(const std::vector<ChildWindow>& all, const wchar_t* cls) {
  std::vector<const ChildWindow*> out;
  for (const auto& c : all)
    if (_wcsicmp(c.className.c_str(), cls) == 0) out.push_back(&c);
  return out;
}

// The messages cross to the dialog's thread but stay within the process, so the list box can write
// straight into the buffer here. LB_GETTEXT takes no buffer size, so the entries have to be
// shorter than 256 characters, as "P2" is.
std::vector<std::wstring> ListBoxTexts(HWND box) {
  std::vector<std::wstring> out;
  int n = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    wchar_t buf[256] = {};
    SendMessageW(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// Rectangles that only touch do not overlap: the bottom and right edges are exclusive, so one
// ending at y 100 and one starting at y 100 share no pixel and the intersection is empty.
bool Overlap(const RECT& a, const RECT& b) {
  RECT r;
  return IntersectRect(&r, &a, &b) != FALSE;
}

// A dialog reacts on its own thread.
using testutil::WaitFor;

// The model and the engine's settings are globals shared by all tests of the process. Each test
// starts from a reset state, and the model is reset again afterwards, so groups made in one test
// do not show up in another's dialogs.
class EditorDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application.Initialize();
    ui::Application.ResetTerminated();
    ResetEngineState();
    edtest::ResetModel();
  }
  void TearDown() override { edtest::ResetModel(); }
};

// ---- dependency editor

TEST_F(EditorDialogs, DependsOkStoresTheListBoxOrderAndCancelKeepsTheLists) {
  // The numbers become the programs' names in the list boxes, 2 as "P2". The edited program is
  // number 1.
  PInstallGroup g = edtest::AddGroupWith(L"G", {1, 2, 3, 4});
  PInstallItem edited = g->ItemList[0].get();
  edited->DependsList = {3, 99};  // 99: a program that no longer exists
  // Cancel has to come first. It must leave {3, 99} in place, which is also what the OK pass
  // starts from; the other way round the OK pass would already have replaced the list.
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    DialogRun run(L"ZelvarForm", [edited] { return EditDepends(nullptr, *edited); });
    ASSERT_NE(run.Window(), nullptr);
    EXPECT_EQ(TextOf(run.Window()), L"Редактор зависимостей и исключений");
    auto kids = ChildrenOf(run.Window());
    auto boxes = OfClass(kids, L"ListBox");
    ASSERT_EQ(boxes.size(), 4u);
    // All, depends (all), depends (any), exclude: left column first.
    HWND all = boxes[0]->wnd, depends = boxes[1]->wnd, dependsOr = boxes[2]->wnd, exclude = boxes[3]->wnd;
    // Of the four programs the edited one is not offered, and P3 already sits in another box, so
    // P2 and P4 remain. The unknown number 99 shows up in no box.
    EXPECT_EQ(ListBoxTexts(all), (std::vector<std::wstring>{L"P2", L"P4"}));
    EXPECT_EQ(ListBoxTexts(depends), (std::vector<std::wstring>{L"P3"}));
    SendMessageW(all, LB_SETCURSEL, 0, 0);
    // Each target box has its own button with the same text. The zero-based 2 is the one that
    // fills the exclude box, and 0 further down the one that fills the first depends box.
    ClickText(run.Window(), L"Добавить >", 2);  // P2 excluded
    // The click was only posted, so the move is awaited through its visible effect. The next click
    // relies on the selection this move leaves behind.
    ASSERT_TRUE(WaitFor([&] { return ListBoxTexts(exclude).size() == 1; }));
    // The entry after the moved one is selected: a second click moves P4.
    ClickText(run.Window(), L"Добавить >", 0);
    ASSERT_TRUE(WaitFor([&] { return ListBoxTexts(depends).size() == 2; }));
    EXPECT_EQ(ListBoxTexts(depends), (std::vector<std::wstring>{L"P3", L"P4"}));
    EXPECT_TRUE(ListBoxTexts(all).empty());
    EXPECT_TRUE(ListBoxTexts(dependsOr).empty());
    if (confirm) run.Shot(L"depends_after_moves");
    ClickText(run.Window(), confirm ? L"ОК" : L"Отмена");
    EXPECT_EQ(run.Result(), confirm);
    if (!confirm) {
      // Cancel keeps even the stale 99, although the dialog never showed it.
      EXPECT_EQ(edited->DependsList, (std::vector<int>{3, 99}));
      EXPECT_TRUE(edited->ExcludeList.empty());
    }
  }
  // OK stores what the box showed: {3, 99} was displayed as P3 alone, P4 was added behind it, and
  // so 99 is dropped.
  EXPECT_EQ(edited->DependsList, (std::vector<int>{3, 4}));
  EXPECT_EQ(edited->ExcludeList, (std::vector<int>{2}));
  EXPECT_TRUE(edited->DependsOrList.empty());
}

// ---- preset grid

TEST_F(EditorDialogs, PresetGridTogglesByDoubleClickAndStoresWithoutTheOpeningSemicolon) {
  // The third preset carries the number 5, so that row and number differ: ticking row 3 has to add
  // "5;", not "3;".
  PresetList = {{L"Офис##", 1}, {L"Игры##", 2}, {L"Всё##", 5}};
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    // Fresh in each pass and declared before the DialogRun that captures them, so they outlive its
    // thread.
    std::wstring visible = L"1;2;", presets = L"2;";
    DialogRun run(L"ZelvarForm", [&] { return EditPresets(nullptr, L"Программа", visible, presets); });
    ASSERT_NE(run.Window(), nullptr);
    EXPECT_EQ(TextOf(run.Window()), L"Редактор пресетов - Программа");
    auto kids = ChildrenOf(run.Window());
    const ChildWindow* grid = nullptr;
    for (const auto& c : kids)
      if (RectHeight(c.rect) > 200) grid = &c;  // the only tall control
    ASSERT_NE(grid, nullptr);
    // Row 3 (preset 5), column 1 (selected): header row and two rows above it.
    POINT cell{33 + 16, 22 * 3 + 10};
    // Posted messages are not turned into a double click by the system, so the whole sequence is
    // spelled out: down, up, double click, up. The point (49, 76) lies 16 pixels right and 10 down
    // from the corner (33, 66) of the cell, rows being 22 pixels high.
    PostMessageW(grid->wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    PostMessageW(grid->wnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
    PostMessageW(grid->wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    PostMessageW(grid->wnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
    // The two strings belong to the dialog's thread until it ends, so they cannot be polled here.
    // A fixed pause lets the grid handle the clicks before the next step.
    Sleep(300);
    // The "-" of the visible column empties that set.
    ClickText(run.Window(), L"-", 0);
    Sleep(300);
    if (confirm) run.Shot(L"preset_grid");
    ClickText(run.Window(), confirm ? L"ОК" : L"Отмена");
    // Has to come before the two checks below: only a finished dialog has written its answer into
    // the strings.
    EXPECT_EQ(run.Result(), confirm);
    // Ticking preset 5 turns "2;" into "2;5;", with no semicolon in front. On Cancel both strings
    // keep the values they were given.
    EXPECT_EQ(presets, confirm ? L"2;5;" : L"2;");
    EXPECT_EQ(visible, confirm ? L"" : L"1;2;");
  }
}

// Without presets the grid is its header alone: no empty row to focus or toggle.
TEST_F(EditorDialogs, PresetGridWithoutPresetsShowsOnlyItsHeader) {
  PresetList.clear();
  std::wstring visible = L"", presets = L"";
  DialogRun run(L"ZelvarForm", [&] { return EditPresets(nullptr, L"Программа", visible, presets); });
  ASSERT_NE(run.Window(), nullptr);
  auto kids = ChildrenOf(run.Window());
  const ChildWindow* grid = nullptr;
  for (const auto& c : kids)
    if (RectHeight(c.rect) > 200) grid = &c;
  ASSERT_NE(grid, nullptr);
  // Aims at the spot where row 1 would begin, 10 pixels below the header of 22. With no presets
  // the same click sequence as above must find no cell there.
  POINT cell{16, 22 + 10};
  PostMessageW(grid->wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
  PostMessageW(grid->wnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
  PostMessageW(grid->wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
  PostMessageW(grid->wnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
  Sleep(300);
  run.Shot(L"preset_grid_empty");
  // Where the first row's frame and grid line would be, the grid's background.
  const COLORREF back = ClientPixel(grid->wnd, 200, 60);
  // A first row would span y 22 to 43. The probe at (1, 23) looks for a frame in its upper left
  // corner, and the three at y 43 look for the grid line along its bottom edge. All must match the
  // colour taken from the empty area further down.
  for (POINT p : {POINT{1, 23}, POINT{10, 43}, POINT{50, 43}, POINT{200, 43}})
    EXPECT_EQ(ClientPixel(grid->wnd, p.x, p.y), back) << p.x << "," << p.y;
  ClickText(run.Window(), L"ОК");
  EXPECT_TRUE(run.Result());
  EXPECT_EQ(visible, L"");
  EXPECT_EQ(presets, L"");
}

// ---- conditions dialog

HWND MenuWindow(DWORD timeoutMs = 5000) {
  // "#32768" is the system's window class for popup menus. The result is null when no such window
  // turns up in time, which DismissMenu uses to see that a menu has gone.
  return WaitForWindow(GetCurrentProcessId(), 0, L"#32768", timeoutMs);
}

// Picks "Запрет на установку", the last entry but one, from the open menu.
void ChooseForbidEntry() {
  HWND menu = MenuWindow();
  // Inside a helper an ASSERT leaves only the helper: the failure is recorded and the calling test
  // goes on.
  ASSERT_NE(menu, nullptr);
  // In a menu just opened nothing is highlighted, so the first Up wraps to the last entry, the
  // second reaches the one before it and Return picks it. The pause after each key gives the
  // menu's own loop time to take it.
  for (WORD key : {VK_UP, VK_UP, VK_RETURN}) {
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    Sleep(100);
  }
}

// Waits until the menu window is really gone. Otherwise the search for the next menu could find
// this one and send its keys there. Each probe looks for at most 100 ms.
void DismissMenu() {
  HWND menu = MenuWindow();
  ASSERT_NE(menu, nullptr);
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  WaitFor([] { return !MenuWindow(100); });
}

TEST_F(EditorDialogs, ConditionsDialogCancelChangesNoneOfItsFourValues) {
  PInstallGroup g = edtest::AddGroupWith(L"G", {1});
  TInstallItem& item = *g->ItemList[0];
  // A version without a semicolon is shown whole in one edit, while "4.10.1998;6.1.7600" is split
  // into two. The checks below look for the three parts as separate edits.
  item.WinMinVer = L"5.0.2195";
  item.WinMaxVer = L"4.10.1998;6.1.7600";
  item.WinBits = L"x64";  // another case than the list's entry
  item.RunAsNative64bitApp = false;
  {
    // The run lives in a block of its own, so its thread has been joined before the item's fields
    // are compared.
    DialogRun run(L"ZelvarForm", [&] { return EditCheckOs(nullptr, item); });
    ASSERT_NE(run.Window(), nullptr);
    auto kids = ChildrenOf(run.Window());
    EXPECT_TRUE(FindChild(kids, L"Edit", L"5.0.2195"));
    EXPECT_TRUE(FindChild(kids, L"Edit", L"4.10.1998"));
    EXPECT_TRUE(FindChild(kids, L"Edit", L"6.1.7600"));
    // at() throws if the dialog has no combo box, which fails this test alone instead of reading
    // past the end. The pointer stays valid after the temporary list is gone, because it points
    // into kids.
    const ChildWindow* combo = OfClass(kids, L"ComboBox").at(0);
    EXPECT_EQ(SendMessageW(combo->wnd, CB_GETCURSEL, 0, 0), 2);
    // One text and one check box are changed, so that Cancel has something to throw away.
    SendMessageW(FindChild(kids, L"Edit", L"5.0.2195")->wnd, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"typed"));
    Click(FindChild(kids, L"Button", L"Запускать как 64бит процесс")->wnd);
    Sleep(200);
    ClickText(run.Window(), L"Отмена");
    EXPECT_FALSE(run.Result());
  }
  EXPECT_EQ(item.WinMinVer, L"5.0.2195");
  EXPECT_EQ(item.WinMaxVer, L"4.10.1998;6.1.7600");
  EXPECT_EQ(item.WinBits, L"x64");
  EXPECT_FALSE(item.RunAsNative64bitApp);
}

TEST_F(EditorDialogs, ConditionsMenusFillTheEditOfTheirOwnButtonOnEitherClick) {
  PInstallGroup g = edtest::AddGroupWith(L"G", {1});
  TInstallItem& item = *g->ItemList[0];
  // The part before the semicolon is the 9x version and the part after it the NT version. A lone
  // ";" thus means that neither maximum is set.
  item.WinMinVer = L"4.10.1998;5.1.2600sp2";
  item.WinMaxVer = L";";
  item.WinBits = L"ALL";
  DialogRun run(L"ZelvarForm", [&] { return EditCheckOs(nullptr, item); });
  ASSERT_NE(run.Window(), nullptr);
  auto kids = ChildrenOf(run.Window());
  auto dots = OfClass(kids, L"Button");
  // Filtered from the buttons in their listed order, so the index tells which edit a button
  // belongs to.
  std::vector<HWND> speed;
  for (const ChildWindow* b : dots)
    if (b->text == L"...") speed.push_back(b->wnd);
  // In creation order: 9x minimum, 9x maximum, NT minimum, NT maximum.
  ASSERT_EQ(speed.size(), 4u);
  // A left click on the 9x minimum's button, dismissed without a choice...
  Click(speed[0]);
  // The menu is left open and then dismissed on purpose. If the dialog went on using the last
  // left-clicked button as its target, the choice made below would land in the 9x minimum, which
  // the check of WinMinVer would catch.
  DismissMenu();
  // ...then a right click on the 9x maximum's: its own edit takes the value.
  RECT r;
  GetClientRect(speed[1], &r);
  // BM_CLICK stands for the left button only, so a right click has to be posted as mouse messages
  // at a point inside the button.
  PostMessageW(speed[1], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  PostMessageW(speed[1], WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  ChooseForbidEntry();
  Sleep(300);
  run.Shot(L"conditions_dialog");
  ClickText(run.Window(), L"ОК");
  EXPECT_TRUE(run.Result());
  EXPECT_EQ(item.WinMinVer, L"4.10.1998;5.1.2600sp2");
  // The entry writes "0" into the 9x half and leaves the NT half empty, so ";" becomes "0;".
  EXPECT_EQ(item.WinMaxVer, L"0;");
  EXPECT_EQ(item.WinBits, L"ALL");
}

// ---- icon picker

int ListViewCount(HWND dlg) {
  // Returns -1 without a list view, so a caller waiting for a count simply keeps waiting. The
  // handle is looked up anew on each call, and kids needs a name because lists points into it.
  auto kids = ChildrenOf(dlg);
  auto lists = OfClass(kids, L"SysListView32");
  return lists.empty() ? -1 : static_cast<int>(SendMessageW(lists[0]->wnd, LVM_GETITEMCOUNT, 0, 0));
}

std::wstring SelectedEntryText(HWND dlg) {
  auto kids = ChildrenOf(dlg);
  HWND list = OfClass(kids, L"SysListView32").at(0)->wnd;
  // The search starts at -1, which means before the first entry, and yields -1 again if nothing is
  // selected. The text request passes a pointer to a local structure, which works because the
  // dialog runs in the same process.
  int i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (i < 0) return L"";
  wchar_t buf[32] = {};
  LVITEMW it = {};
  it.iSubItem = 0;
  it.pszText = buf;
  it.cchTextMax = 32;
  SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&it));
  return buf;
}

TEST_F(EditorDialogs, IconPickerRefillsTheListFromTheFileThatOkReturns) {
  // The small icon library has to lie beside the test executable. It holds five icons, the count
  // the waits below look for.
  std::wstring library = base::ExtractFilePath(base::ModuleFileName()) + L"icons5.dll";
  ASSERT_TRUE(base::FileExists(library));
  CommonIconLib = library;
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // A system file with many icons serves as the other source, so its count cannot be mistaken for
  // the five of the library.
  std::wstring other = std::wstring(system) + L"\\shell32.dll";
  std::wstring iconFile = other;
  int number = 10;
  DialogRun run(L"ZelvarForm", [&] { return SelectIcon(nullptr, L"", L"", iconFile, number); });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(TextOf(run.Window()), L"Смена значка");
  const int otherCount = ListViewCount(run.Window());
  // Icon 11 is picked later on, so at least twelve icons are needed.
  ASSERT_GT(otherCount, 11);
  EXPECT_EQ(SelectedEntryText(run.Window()), L"10");
  run.Shot(L"icon_picker_other_file");
  ClickText(run.Window(), L"Искать значки в общей библиотеке иконок");
  // The list is refilled on the dialog's thread. The count falls to five and then returns to the
  // first count, which shows that both choices reload the list from their own file.
  ASSERT_TRUE(WaitFor([&] { return ListViewCount(run.Window()) == 5; }));
  ClickText(run.Window(), L"Искать значки в следующем файле:");
  ASSERT_TRUE(WaitFor([&] { return ListViewCount(run.Window()) == otherCount; }));
  auto kids = ChildrenOf(run.Window());
  HWND list = OfClass(kids, L"SysListView32").at(0)->wnd;
  // The entries are ordered as texts ("0", "1", "10", "100", ...).
  LVITEMW state = {};
  state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
  // The position follows from the order as texts and depends on the count. With 50 icons "11"
  // stands at position 3, after "0", "1" and "10"; with 110 or more it stands at 13, since "100"
  // to "109" come before it. The text check below confirms that the right entry was hit.
  SendMessageW(list, LVM_SETITEMSTATE, IconEntryPosition(otherCount, 11), reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SelectedEntryText(run.Window()), L"11");
  ClickText(run.Window(), L"ОК");
  EXPECT_TRUE(run.Result());
  EXPECT_TRUE(base::SameText(iconFile, other));
  EXPECT_EQ(number, 11);
}

TEST_F(EditorDialogs, IconPickerWithTheLibraryChoiceReturnsAnEmptyFile) {
  CommonIconLib = base::ExtractFilePath(base::ModuleFileName()) + L"icons5.dll";
  // An empty file name stands for the common library, on the way in as well as on the way out.
  std::wstring iconFile;
  int number = 2;
  DialogRun run(L"ZelvarForm", [&] { return SelectIcon(nullptr, L"", L"", iconFile, number); });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(ListViewCount(run.Window()), 5);
  EXPECT_EQ(SelectedEntryText(run.Window()), L"2");
  run.Shot(L"icon_picker_library");
  ClickText(run.Window(), L"ОК");
  EXPECT_TRUE(run.Result());
  EXPECT_EQ(iconFile, L"");
  EXPECT_EQ(number, 2);
}

// The picker's holder owns the image list: the list view going first must
// leave it whole (a list view that owned it too would destroy it twice).
TEST_F(EditorDialogs, TheIconListLeavesItsImagesToTheirHolder) {
  ui::Application.Initialize();
  base::TImageListHandle images(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1));
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  // Index -1 appends the icon, so the new list answers with position 0.
  ASSERT_EQ(ImageList_ReplaceIcon(images.get(), -1, icon), 0);
  {
    // The view is declared after the form and so goes first; both are gone at the end of the
    // block, while the handle outside still holds the images.
    ui::TForm form;
    form.SetBounds(10, 10, 200, 200);
    TIconListView view;
    view.SetBounds(0, 0, 180, 180);
    view.SetParent(&form);
    view.SetImages(images.get());
    form.HandleNeeded();
    view.AddEntry(L"0", 0);
    ASSERT_EQ(view.Count(), 1);
  }
  EXPECT_EQ(ImageList_GetImageCount(images.get()), 1);
}

// ---- open dialogs

HWND DialogItem(HWND dlg, int id) { return GetDlgItem(dlg, id); }

// Types the name into the open dialog and confirms.
void ChooseFile(HWND dlg, const std::wstring& file) {
  // The name box is a combo in some dialog styles and a plain edit, 1152, in others. If the combo
  // has an Edit as its direct child, that one takes the text; otherwise the combo itself does.
  HWND name = DialogItem(dlg, 1148);  // the file name combo
  if (name) {
    HWND edit = FindWindowExW(name, nullptr, L"Edit", nullptr);
    if (edit) name = edit;
  } else {
    name = DialogItem(dlg, 1152);
  }
  ASSERT_NE(name, nullptr);
  // The text is sent, so it is in place before OK is posted. OK is not sent, because that would
  // hold the test until the dialog has dealt with it.
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
  PostMessageW(dlg, WM_COMMAND, IDOK, 0);
}

const ChildWindow* ByText(const std::vector<ChildWindow>& kids, const wchar_t* cls, const wchar_t* text) {
  return FindChild(kids, cls, text);
}

TEST_F(EditorDialogs, CommandDialogPanelLiesBelowTheFileTypeRowAboveTheReadOnlyBox) {
  edtest::TScratch dir(L"cmddlg");
  TMyCmdDialog dialog;
  dialog.Settings.Title = L"Открыть файл программы";
  dialog.Settings.Filter = L"Все файлы (*.*)|*.*";
  dialog.Settings.InitialDir = dir.Path(L"");
  dialog.Settings.HideReadOnly = false;  // the read-only box shown
  dialog.Settings.NoValidate = true;
  dialog.CmdParam = L"/S";
  dialog.CmdPrefix = L"#KILL:";
  DialogRun run(L"#32770", [&] { return dialog.Execute(nullptr); });
  ASSERT_NE(run.Window(), nullptr);
  HWND dlg = run.Window();
  auto kids = ChildrenOf(dlg);
  const ChildWindow* check = ByText(kids, L"Button", L"Преобразовать пути в относительные");
  const ChildWindow* params = ByText(kids, L"Edit", L"/S");
  ASSERT_TRUE(check && params);
  const ChildWindow* prefix = nullptr;
  // The dialog has several combo boxes, the system's own among them. The prefix list is recognized
  // by its seven entries.
  for (const ChildWindow* c : OfClass(kids, L"ComboBox"))
    if (SendMessageW(c->wnd, CB_GETCOUNT, 0, 0) == 7) prefix = c;
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(SendMessageW(prefix->wnd, CB_GETCURSEL, 0, 0), 4);  // "#KILL:"
  RECT types, readOnly, client;
  // Ids of the system's own controls: 1136 is the file type combo and 1040 the read-only box.
  GetWindowRect(DialogItem(dlg, 1136), &types);
  GetWindowRect(DialogItem(dlg, 1040), &readOnly);
  GetClientRect(dlg, &client);
  // Taken as two points, the rectangle is moved to screen coordinates, in which the other
  // rectangles here are measured already.
  MapWindowPoints(dlg, nullptr, reinterpret_cast<POINT*>(&client), 2);
  for (const ChildWindow* c : {check, params, prefix}) {
    EXPECT_GE(c->rect.top, types.bottom) << base::WideToUtf8(c->text);
    EXPECT_EQ(c->rect.left, types.left);
    EXPECT_EQ(RectWidth(c->rect), RectWidth(types));
    EXPECT_FALSE(Overlap(c->rect, readOnly)) << base::WideToUtf8(c->text);
  }
  // The prefix combo is the last row of the panel, so the read-only box has to start below it.
  EXPECT_GE(readOnly.top, prefix->rect.bottom);
  HWND panel = GetParent(check->wnd);
  RECT panelRect;
  GetWindowRect(panel, &panelRect);
  EXPECT_FALSE(Overlap(panelRect, readOnly));
  // Drawn over the dialog's child template, not hidden below it.
  POINT inCheck{check->rect.left + 5, check->rect.top + 5};
  // The system names the topmost window at that point. If something covered the panel, the window
  // found would have another parent.
  EXPECT_EQ(GetAncestor(WindowFromPoint(inCheck), GA_PARENT), panel);
  EXPECT_LE(readOnly.bottom, client.bottom);
  EXPECT_TRUE(IsWindowVisible(DialogItem(dlg, 1040)));
  run.Shot(L"command_dialog_with_read_only_box");
  // The author picks "Без префикса", types parameters and confirms.
  SendMessageW(prefix->wnd, CB_SETCURSEL, 0, 0);
  SendMessageW(params->wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"/quiet"));
  Click(check->wnd);
  Sleep(200);
  // The test never creates setup.exe; the dialog has to accept the name of a file that is not
  // there.
  ChooseFile(dlg, dir.Path(L"setup.exe"));
  EXPECT_TRUE(run.Result());
  EXPECT_EQ(dialog.CmdPrefix, L"");
  EXPECT_EQ(dialog.CmdParam, L"/quiet");
  // The single click has turned the box off, so the full path comes back.
  EXPECT_FALSE(dialog.IsRelFilePath);
  EXPECT_TRUE(base::SameText(dialog.Settings.FileName, dir.Path(L"setup.exe")));
}

TEST_F(EditorDialogs, SmallCommandDialogShowsOnlyThePathRow) {
  edtest::TScratch dir(L"regdlg");
  RootInstallDir = dir.Path(L"");
  std::wstring file = L"old.reg";
  base::ForceDirectories(dir.Path(L"Apps\\Foo\\reg"));
  std::wstring value;
  DialogRun run(L"#32770", [&] {
    file = L"old.reg";
    return SelectRegFile(dir.Path(L""), L"Apps\\Foo", file);
  });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(TextOf(run.Window()), L"Открыть файл реестра");
  auto kids = ChildrenOf(run.Window());
  const ChildWindow* check = ByText(kids, L"Button", L"Преобразовать пути в относительные");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(SendMessageW(check->wnd, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The panel's unused controls exist but must be hidden. The prefix combo is known by its seven
  // entries. The parameter edit is known by sharing its parent with the check box, which leaves
  // the system's own edits out of the check.
  for (const ChildWindow* c : OfClass(kids, L"ComboBox"))
    if (SendMessageW(c->wnd, CB_GETCOUNT, 0, 0) == 7) EXPECT_FALSE(IsWindowVisible(c->wnd));
  for (const ChildWindow* c : OfClass(kids, L"Edit"))
    if (GetParent(c->wnd) == GetParent(check->wnd)) EXPECT_FALSE(IsWindowVisible(c->wnd));
  EXPECT_FALSE(IsWindowVisible(DialogItem(run.Window(), 1040)));
  RECT types;
  GetWindowRect(DialogItem(run.Window(), 1136), &types);
  EXPECT_GE(check->rect.top, types.bottom);
  run.Shot(L"registry_file_dialog");
  // Chosen below the program's folder "Apps\Foo", the file comes back as "reg\a.reg", without the
  // part that leads to that folder.
  ChooseFile(run.Window(), dir.Path(L"Apps\\Foo\\reg\\a.reg"));
  EXPECT_TRUE(run.Result());
  // Relative to the folder the installer resolves the program's files from.
  EXPECT_EQ(file, L"reg\\a.reg");
  RootInstallDir.clear();
}

TEST_F(EditorDialogs, CommandLineKeepsItsPrefixAndQuotesAPathWithBlanks) {
  edtest::TScratch dir(L"cmdline");
  base::ForceDirectories(dir.Path(L"Program Files\\A"));
  std::wstring command = L"#hide:setup.exe /S";
  DialogRun run(L"#32770", [&] { return EditCommandLine(dir.Path(L""), L"", command); });
  ASSERT_NE(run.Window(), nullptr);
  auto kids = ChildrenOf(run.Window());
  // The parameters keep the blank that separates them from the command: "#hide:setup.exe /S" is
  // taken apart into prefix, file and " /S".
  const ChildWindow* params = ByText(kids, L"Edit", L" /S");
  ASSERT_NE(params, nullptr);
  const ChildWindow* check = ByText(kids, L"Button", L"Преобразовать пути в относительные");
  ASSERT_NE(check, nullptr);
  Click(check->wnd);  // keep the full path
  Sleep(200);
  run.Shot(L"command_dialog");
  ChooseFile(run.Window(), dir.Path(L"Program Files\\A\\setup.exe"));
  EXPECT_TRUE(run.Result());
  // Put together again without adding a blank, since the parameters bring their own. The prefix
  // comes back in capitals, and the quotes are there because of the blank in "Program Files".
  EXPECT_EQ(command, L"#HIDE:\"" + dir.Path(L"Program Files\\A\\setup.exe") + L"\" /S");
}

// The current folder belongs to the whole process, so a change made by a dialog on its own thread
// is seen from the test thread.
std::wstring CurrentFolder() {
  wchar_t buf[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, buf);
  return buf;
}

// Reads the same box that ChooseFile writes to, with the same fallback from the combo to the plain
// edit.
std::wstring NameBoxText(HWND dlg) {
  HWND box = DialogItem(dlg, 1148);
  if (!box) box = DialogItem(dlg, 1152);
  return TextOf(box);
}

// Values the dialog cannot rebuild from a chosen file: shown as written, and
// returned as written on OK without a new choice and on Cancel.
TEST_F(EditorDialogs, AMarkedOrVariableValueConfirmedUnchangedComesBackAsWritten) {
  edtest::TScratch dir(L"kept");
  base::ForceDirectories(dir.Path(L"Apps"));
  // Each case opens another picker on the same kind of in-and-out string. In the third the name
  // box shows only "%ROOT%\setup.exe", while "#HIDE:" and " /S" must still be there in the value
  // returned.
  struct Case {
    const wchar_t* value;
    const wchar_t* shown;  // in the name box
    std::function<bool(std::wstring&)> pick;
  };
  std::wstring root = dir.Path(L"");
  const Case cases[] = {
      {L"|C:\\windows\\x.reg", L"|C:\\windows\\x.reg",
       [&](std::wstring& v) { return SelectRegFile(root, L"Apps", v); }},
      {L"%SystemRoot%\\web\\a.jpg", L"%SystemRoot%\\web\\a.jpg",
       [&](std::wstring& v) { return SelectPictureFile(root, L"", v); }},
      {L"#HIDE:%ROOT%\\setup.exe /S", L"%ROOT%\\setup.exe",
       [&](std::wstring& v) { return EditCommandLine(root, L"Apps", v); }},
      {L"%ROOT%\\tools\\run.exe /q", L"%ROOT%\\tools\\run.exe",
       [&](std::wstring& v) {
         return SelectFile(root, L"Apps", v, true, L"Открыть файл пользователя", L"Все файлы (*.*)|*.*");
       }},
  };
  // Taken before the first dialog opens, as the mark against which every later check compares.
  const std::wstring folder = CurrentFolder();
  for (const Case& c : cases) {
    for (bool confirm : {true, false}) {
      SCOPED_TRACE(base::WideToUtf8(c.value) + (confirm ? " OK" : " Cancel"));
      std::wstring value = c.value;
      DialogRun run(L"#32770", [&] { return c.pick(value); });
      ASSERT_NE(run.Window(), nullptr);
      EXPECT_EQ(NameBoxText(run.Window()), c.shown);
      // OK is posted without touching the name box; this is what "unchanged" means here.
      PostMessageW(run.Window(), WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
      EXPECT_EQ(run.Result(), confirm);
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(CurrentFolder(), folder);
    }
  }
  // A file chosen in another folder leaves the current folder as it was too.
  std::wstring file = L"";
  HANDLE h =
      CreateFileW(dir.Path(L"Apps\\x.reg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The file is opened without sharing, so the handle has to be closed before a dialog tries to
  // open the file.
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  DialogRun run(L"#32770", [&] { return SelectRegFile(root, L"", file); });
  ASSERT_NE(run.Window(), nullptr);
  ChooseFile(run.Window(), dir.Path(L"Apps\\x.reg"));
  EXPECT_TRUE(run.Result());
  EXPECT_EQ(file, L"Apps\\x.reg");
  EXPECT_EQ(CurrentFolder(), folder);
}

// Selects the file in the dialog's file list, as a click would.
void SelectListedFile(HWND dlg, const std::wstring& name) {
  // The file list is the dialog's list view. Its entries are matched by their full text, so the
  // name has to be given as the list shows it.
  HWND list = nullptr;
  for (const auto& c : ChildrenOf(dlg))
    if (c.className == L"SysListView32") list = c.wnd;
  ASSERT_NE(list, nullptr);
  LVFINDINFOW find = {};
  find.flags = LVFI_STRING;
  find.psz = name.c_str();
  int index = -1;
  // The shell fills the list some time after the dialog shows, so the search is repeated until the
  // entry is there. The answer of WaitFor is dropped because the index itself is asserted next.
  WaitFor([&] {
    index = static_cast<int>(
        SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    return index >= 0;
  });
  ASSERT_GE(index, 0) << base::WideToUtf8(name);
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 addresses all entries and clears them first. Without this the file selected by an
  // earlier call could stay selected beside the new one.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
}

TEST_F(EditorDialogs, PicturePreviewShowsAValidFileAndSurvivesACorruptOne) {
  edtest::TScratch dir(L"picdlg");
  ASSERT_TRUE(CopyFileW(DataFile("shot_valid.png").c_str(), dir.Path(L"valid.png").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(DataFile("shot_corrupt.png").c_str(), dir.Path(L"corrupt.png").c_str(), FALSE));
  TMyOpenPictureDialog dialog;
  dialog.Settings.Title = L"Открыть файл изображения";
  dialog.Settings.InitialDir = dir.Path(L"");
  // The flag sets the starting state of the check box, which is therefore expected unchecked
  // below.
  dialog.IsRelFilePath = false;
  DialogRun run(L"#32770", [&] { return dialog.Execute(nullptr); });
  ASSERT_NE(run.Window(), nullptr);
  HWND dlg = run.Window();
  auto kids = ChildrenOf(dlg);
  const ChildWindow* check = ByText(kids, L"Button", L"Преобразовать пути в относительные");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(SendMessageW(check->wnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  RECT types, pane;
  GetWindowRect(DialogItem(dlg, 1136), &types);
  EXPECT_GE(check->rect.top, types.bottom);
  HWND preview = dialog.FPreviewButton.Handle();
  GetWindowRect(dialog.FPicturePanel.Handle(), &pane);
  EXPECT_GE(pane.left, types.right);  // right of the system's controls
  EXPECT_FALSE(IsWindowEnabled(preview));

  SelectListedFile(dlg, L"valid.png");
  // The enabled button is the sign that the picture has been loaded on the dialog's thread. Only
  // after that are the dialog object's own fields read.
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(preview) != FALSE; }));
  EXPECT_EQ(dialog.FImageCtrl.Picture().Width(), 160);
  EXPECT_FALSE(dialog.FPaintPanel.Invalid);
  run.Shot(L"picture_dialog_valid_preview");

  SelectListedFile(dlg, L"corrupt.png");
  // The corrupt file is chosen while the valid picture is showing, so the checks also prove that
  // the old picture and the enabled button do not stay behind.
  EXPECT_TRUE(WaitFor([&] { return dialog.FPaintPanel.Invalid; }));
  EXPECT_FALSE(IsWindowEnabled(preview));
  EXPECT_TRUE(dialog.FImageCtrl.Picture().Empty());
  run.Shot(L"picture_dialog_corrupt_file");

  PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(run.Result());
}

TEST_F(EditorDialogs, PicturePickerCancelLeavesTheValue) {
  std::wstring file = L"shots\\a.jpg";
  DialogRun run(L"#32770", [&] { return SelectPictureFile(L"C:\\", L"", file); });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(TextOf(run.Window()), L"Открыть файл изображения");
  PostMessageW(run.Window(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(run.Result());
  EXPECT_EQ(file, L"shots\\a.jpg");
}

// ---- folder browser

TEST_F(EditorDialogs, FolderBrowserCarriesTheRelativeCheckBox) {
  edtest::TScratch dir(L"browse dir");
  std::wstring start = dir.Path(L"Apps\\Foo");
  base::ForceDirectories(start);
  const std::wstring folderBefore = CurrentFolder();
  // Rooted at the folder first: the first browser of a process, whose tree
  // Wine fills late, still preselects below its root.
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    // True in both passes. With the box allowed the click turns it to false. Without it the box is
    // shown unchecked and disabled, yet the caller's true must come back untouched.
    bool relative = true;
    std::wstring folder = start;
    DialogRun run(L"#32770", [&] {
      return SelectFolder(nullptr, L"Выбор папки программы",
                          allowed ? base::ExcludeTrailingPathDelimiter(dir.Path(L"")) : L"", allowed,
                          relative, folder);
    });
    ASSERT_NE(run.Window(), nullptr);
    HWND check = GetDlgItem(run.Window(), FolderRelativeCheckId);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(TextOf(check), L"Преобразовать путь к папке в относительный");
    EXPECT_EQ(IsWindowEnabled(check) != FALSE, allowed);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), allowed ? BST_CHECKED : BST_UNCHECKED);
    RECT tree, box, ok;
    HWND treeWnd = FindWindowExW(run.Window(), nullptr, L"SysTreeView32", nullptr);
    // The folder returned is the one selected in the tree, so OK must not be pressed before a
    // selection exists.
    EXPECT_TRUE(WaitFor([&] { return TreeView_GetSelection(treeWnd) != nullptr; }));
    GetWindowRect(treeWnd, &tree);
    GetWindowRect(check, &box);
    GetWindowRect(GetDlgItem(run.Window(), IDOK), &ok);
    EXPECT_GE(box.top, tree.bottom);
    EXPECT_FALSE(Overlap(box, ok));
    if (allowed) {
      Click(check);  // unchecks it
      WaitFor([&] { return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_UNCHECKED; });
      run.Shot(L"folder_browser");
    }
    PostMessageW(GetDlgItem(run.Window(), IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(run.Result());
    // Either form of the path is accepted, with or without a closing backslash.
    EXPECT_TRUE(base::SameText(folder, start) || base::SameText(folder, start + L"\\"))
        << base::WideToUtf8(folder);
    // Clicked off when allowed; the caller's value when not.
    EXPECT_EQ(relative, !allowed);
    EXPECT_EQ(CurrentFolder(), folderBefore);
  }
}

// ---- previews

TEST_F(EditorDialogs, PicturePreviewOpensForAPictureAndNotForACorruptFile) {
  edtest::TScratch dir(L"preview");
  ASSERT_TRUE(CopyFileW(DataFile("shot_valid.png").c_str(), dir.Path(L"valid.png").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(DataFile("shot_corrupt.png").c_str(), dir.Path(L"corrupt.png").c_str(), FALSE));
  // A file that is no picture opens nothing: the call returns at once.
  DWORD start = GetTickCount();
  // Called on the test thread itself, where nobody could close a window: a preview opening for
  // either file would block here and break the time limit.
  PreviewPictureFile(nullptr, L"", L"", dir.Path(L"corrupt.png"));
  PreviewPictureFile(nullptr, L"", L"", dir.Path(L"missing.png"));
  EXPECT_LT(GetTickCount() - start, 2000u);
  // The preview gives no answer, so the callable always returns true and only the closing can be
  // checked, through Closed().
  DialogRun run(L"TRichViewFm", [&] {
    PreviewPictureFile(nullptr, L"", L"", dir.Path(L"valid.png"));
    return true;
  });
  ASSERT_NE(run.Window(), nullptr);
  EXPECT_EQ(TextOf(run.Window()), dir.Path(L"valid.png"));
  EXPECT_TRUE(GetWindowLongW(run.Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  RECT client;
  GetClientRect(run.Window(), &client);
  // The client area has exactly the size of the picture, 160 by 120, so nothing is scaled or cut
  // off.
  EXPECT_EQ(RectWidth(client), 160);
  EXPECT_EQ(RectHeight(client), 120);
  run.Shot(L"picture_preview");
  // No automatic close: still open after a while.
  Sleep(1500);
  EXPECT_FALSE(run.Done());
  // Posted both as a key and as a character, so the preview closes whichever of the two it listens
  // to.
  PostMessageW(run.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(run.Window(), WM_CHAR, VK_ESCAPE, 0);
  EXPECT_TRUE(run.Closed());
}

}  // namespace
