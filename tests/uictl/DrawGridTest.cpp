// The drawn grid and the name and value list editor: geometry and
// navigation as tables, editing in place through a real window.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiCtlTestUtil.h"
#include "ui/DrawGrid.h"
#include "ui/ValueListEditor.h"

using namespace ui;

namespace {

// The geometry for the tables below: two columns of 21 and 260 pixels and one header row. One
// pixel of grid line follows each cell, so column 1 starts at x 22 and rows repeat every 22
// pixels.
TGridLayout Layout(int rows, int top) {
  TGridLayout l;
  l.ColWidths = {21, 260};
  l.RowHeight = 21;
  l.RowCount = rows;
  l.FixedRows = 1;
  l.TopRow = top;
  return l;
}

TEST(GridLayout, CellsAndHits) {
  struct TCase {
    int rows, top, col, row;
    RECT expected;
  };
  // Row 3 with top row 1 has three rows above it and starts at 3 * 22 = 66; with top row 4, row 4
  // stands directly under the header at 22. A cell out of view gives the all-zero rectangle.
  const TCase cases[] = {
      {5, 1, 0, 0, {0, 0, 21, 21}},  {5, 1, 1, 0, {22, 0, 282, 21}}, {5, 1, 1, 3, {22, 66, 282, 87}},
      {9, 4, 0, 4, {0, 22, 21, 43}}, {9, 4, 0, 3, {0, 0, 0, 0}},  // scrolled out
      {5, 1, 2, 1, {0, 0, 0, 0}},                                 // no such column
      {5, 1, 0, 5, {0, 0, 0, 0}},                                 // no such row
  };
  for (const TCase& c : cases) {
    RECT r = Layout(c.rows, c.top).CellRect(c.col, c.row);
    EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.col << "," << c.row << " top " << c.top;
  }
  struct THit {
    int top, x, y;
    bool hit;
    int col, row;
  };
  // The grid line belongs to the cell before it: x 21 still hits column 0 and x 22 is the first
  // pixel of column 1. Five rows end at 110 and column 1 at 282, so y 200 and x 300 miss.
  const THit hits[] = {
      {1, 5, 5, true, 0, 0},    {1, 21, 30, true, 0, 1},  {1, 22, 30, true, 1, 1},
      {4, 100, 30, true, 1, 4}, {1, 300, 5, false, 0, 0}, {1, 5, 200, false, 0, 0},
  };
  for (const THit& h : hits) {
    int col = -1, row = -1;
    EXPECT_EQ(Layout(5, h.top).CellAt(h.x, h.y, col, row), h.hit) << h.x << "," << h.y;
    if (h.hit) {
      EXPECT_EQ(std::make_pair(col, row), std::make_pair(h.col, h.row)) << h.x << "," << h.y;
    }
  }
}

TEST(GridLayout, TopRowKeepsTheCurrentRowInView) {
  // 10 rows of 22 pixels with the header: a view of 110 pixels shows 4 data rows.
  struct TCase {
    int top, row, expected;
  };
  // A row below the view becomes the last one shown, so row 5 gives 5 - 4 + 1 = 2; a row above
  // becomes the top one. Header row 0 leaves the view alone. Top row 8 goes back to 6, since rows
  // 8 and 9 alone would leave half the page blank.
  const TCase cases[] = {{1, 2, 1}, {1, 4, 1}, {1, 5, 2}, {1, 9, 6}, {5, 3, 3}, {5, 0, 5}, {8, 9, 6}};
  for (const TCase& c : cases) {
    TGridLayout l = Layout(10, c.top);
    EXPECT_EQ(l.PageRows(110), 4);
    EXPECT_EQ(l.TopRowToShow(c.row, 110), c.expected) << c.top << " " << c.row;
  }
}

TEST(GridLayout, NavigationKeys) {
  struct TCase {
    WORD key;
    bool ctrl;
    int col, row, toCol, toRow;
  };
  // The grid has 2 columns, 5 rows with row 0 fixed, and a page of 3 rows, so PageDown from row 1
  // lands on 4. Home goes along the row; with Ctrl it keeps the column and goes to the first data
  // row.
  const TCase cases[] = {
      {VK_UP, false, 1, 1, 1, 1},    // never onto the header
      {VK_DOWN, false, 1, 4, 1, 4},  // the last row stays
      {VK_DOWN, false, 0, 2, 0, 3},  {VK_NEXT, false, 0, 1, 0, 4}, {VK_PRIOR, false, 0, 4, 0, 1},
      {VK_RIGHT, false, 1, 2, 1, 2}, {VK_LEFT, false, 1, 2, 0, 2}, {VK_HOME, false, 1, 3, 0, 3},
      {VK_END, true, 0, 1, 0, 4},    {VK_HOME, true, 1, 3, 1, 1},  {'A', false, 1, 2, 1, 2},
  };
  for (const TCase& c : cases) {
    int col = c.col, row = c.row;
    GridNavigate(c.key, c.ctrl, 2, 5, 1, 3, col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.toCol, c.toRow)) << c.key;
  }
}

TEST(ValueListRule, NamesThatCannotStand) {
  base::TStringList lines;
  lines.Add(L"SRC=%ROOT%\\src");
  lines.Add(L"Новая переменная=значение переменной");
  struct TCase {
    int index;
    const wchar_t* name;
    bool refused;
    TKeyProblem problem;
  };
  const TCase cases[] = {
      {-1, L"DST", false, TKeyProblem::Empty},
      {-1, L"src", true, TKeyProblem::Duplicate},
      {-1, L"НОВАЯ ПЕРЕМЕННАЯ", true, TKeyProblem::Duplicate},
      {0, L"Src", false, TKeyProblem::Empty},  // its own line
      {1, L"SRC", true, TKeyProblem::Duplicate},
      {-1, L"", true, TKeyProblem::Empty},
      {-1, L"A=B", true, TKeyProblem::HasEquals},
      {-1, L"   ", true, TKeyProblem::Empty},
      {-1, L"SRC  ", true, TKeyProblem::Duplicate},
      {-1, L";x", true, TKeyProblem::CommentStart},
      {-1, L" [x]", true, TKeyProblem::CommentStart},
      {-1, L"x;[", false, TKeyProblem::Empty},
  };
  for (const TCase& c : cases) {
    TKeyProblem p = TKeyProblem::Empty;
    SCOPED_TRACE(testing::Message() << "line " << c.index << " name of " << wcslen(c.name));
    EXPECT_EQ(KeyNameProblem(lines, c.index, c.name, p), c.refused);
    if (c.refused) {
      EXPECT_EQ(p, c.problem);
    }
  }
}

// A command list as the editor keeps one: the grid shows and edits it.
class DrawGridTest : public ::testing::Test {
 protected:
  DrawGridTest() : form(340, 200) {}
  void SetUp() override {
    form.SetCaption(L"Grid");
    grid.SetBounds(10, 10, 300, 130);
    grid.SetColCount(2);
    grid.SetColWidth(0, 21);
    grid.SetColWidth(1, 260);
    grid.Options = goEditing | goGridLines;
    // Data row n shows list[n - 1]. The bound on row matters for an empty list, where Fill still
    // keeps one data row with no item behind it.
    grid.OnDrawCell = [this](int col, int row, const RECT& rect, TGridDrawState) {
      std::wstring text;
      if (row == 0)
        text = col == 0 ? L"№" : L"Заданные комманды";
      else if (row <= (int)list.size())
        text = col == 0 ? std::to_wstring(row) : list[row - 1];
      RECT r = rect;
      r.left += 2;
      grid.Canvas().DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    grid.OnGetEditText = [this](int col, int row, std::wstring& text) {
      if (col >= 1 && row >= 1 && row <= (int)list.size()) text = list[row - 1];
    };
    grid.OnSetEditText = [this](int col, int row, const std::wstring& text) {
      if (col >= 1 && row >= 1 && row <= (int)list.size()) list[row - 1] = text;
    };
    grid.SetParent(&form);
    Fill();
    form.ShowNow();
  }
  void Fill() {
    // Three commands make 4 rows and none makes 2. Call this after the list changes length, or the
    // grid keeps its old row count and enabled state.
    grid.SetRowCount(std::max<int>(1, (int)list.size()) + 1);
    grid.SetEnabled(!list.empty());
  }
  POINT CellCentre(int col, int row) {
    RECT r = grid.CellRect(col, row);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  ctltest::TTestForm form;
  // Members are destroyed in reverse order, so the grid goes before the form that is its parent.
  TDrawGrid grid;
  std::vector<std::wstring> list{L"setup.exe /S", L"%ROOT%\\tools\\second.cmd", L"third.cmd"};
};

TEST_F(DrawGridTest, EditsInPlaceAndMovesByKeysAndMouse) {
  HWND h = grid.Handle();
  grid.SetFocus();
  POINT p = CellCentre(1, 2);
  ctltest::Click(h, p.x, p.y);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_FALSE(grid.Editing());

  // Typing starts the editor with the character; every change reaches the list.
  ctltest::Type(h, L"x");
  ASSERT_TRUE(grid.Editing());
  HWND ed = grid.InplaceEditor()->Handle();
  // The editor is a window of its own, so the rest of the text is posted to it. The first
  // character has replaced the old command as a whole.
  ctltest::Type(ed, L"y.cmd");
  EXPECT_EQ(list[1], L"xy.cmd");
  form.KeepShot(L"uictl_grid_editing.jpg");
  ctltest::Key(ed, VK_RETURN);
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(GetFocus(), h);

  // Escape puts the old text back.
  ctltest::SendKey(h, VK_F2);
  ASSERT_TRUE(grid.Editing());
  SetWindowTextW(grid.InplaceEditor()->Handle(), L"gone");
  EXPECT_EQ(list[1], L"gone");
  // Sent straight to the window procedure, this key passes by the message loop's dialog key
  // handling. The text to come back is the one from when the editor opened.
  ctltest::SendKey(grid.InplaceEditor()->Handle(), VK_ESCAPE);
  EXPECT_EQ(list[1], L"xy.cmd");

  ctltest::Key(h, VK_DOWN);
  EXPECT_EQ(grid.Row(), 3);
  ctltest::Key(h, VK_DOWN);
  EXPECT_EQ(grid.Row(), 3);
  ctltest::Key(h, VK_UP);
  ctltest::Key(h, VK_UP);
  ctltest::Key(h, VK_UP);
  EXPECT_EQ(grid.Row(), 1);

  // The owner may keep the current cell where it is.
  grid.OnSelectCell = [](int col, int, bool& can) { can = col != 0; };
  p = CellCentre(0, 3);
  ctltest::Click(h, p.x, p.y);
  EXPECT_EQ(grid.Row(), 1);
  grid.OnSelectCell = nullptr;
  form.KeepShot(L"uictl_grid_commands.jpg");
}

TEST_F(DrawGridTest, LongListScrollsAndEmptyListIsDisabled) {
  for (int i = 0; i < 20; ++i) list.push_back(L"step" + std::to_wstring(i) + L".cmd");
  Fill();
  grid.SetFocus();
  ctltest::Key(grid.Handle(), VK_END);
  PostMessageW(grid.Handle(), WM_KEYDOWN, VK_CONTROL, 1);
  grid.SelectCell(1, grid.RowCount() - 1);
  EXPECT_GT(grid.TopRow(), 1);
  RECT r = grid.CellRect(1, grid.Row());
  EXPECT_LE(r.bottom, grid.ClientHeight());
  SendMessageW(grid.Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(grid.TopRow(), 1);
  form.KeepShot(L"uictl_grid_long.jpg");

  list.clear();
  Fill();
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_FALSE(grid.Enabled());
  // Even a direct call may not open an editor on the disabled grid, whose one data row has no
  // command to edit.
  grid.ShowEditor();
  EXPECT_FALSE(grid.Editing());
  form.KeepShot(L"uictl_grid_empty.jpg");
}

TEST(ValueListEditorWindow, AddsEditsAndRefusesNames) {
  ctltest::TTestForm form(380, 200);
  form.SetCaption(L"Variables");
  TValueListEditor vars;
  vars.KeyTitle = L"Имя переменной";
  vars.ValueTitle = L"Значение переменной";
  vars.SetBounds(10, 10, 350, 140);
  vars.SetParent(&form);
  std::vector<std::wstring> refused;
  vars.OnKeyRefused = [&](const std::wstring& name, TKeyProblem) { refused.push_back(name); };
  int changes = 0;
  vars.OnStringsChange = [&] { ++changes; };
  base::TStringList lines;
  lines.Add(L"SRC=%ROOT%\\src");
  vars.SetStrings(lines);
  form.ShowNow();
  EXPECT_EQ(vars.RowCount(), 2);

  // The result is the grid row, one more than the index in Strings() because of the title row. A
  // refused name gives -1, goes to OnKeyRefused and leaves the lines and the current row as they
  // were.
  EXPECT_EQ(vars.InsertRow(L"Новая переменная", L"значение переменной", true), 2);
  EXPECT_EQ(vars.InsertRow(L"Новая переменная", L"значение переменной", true), -1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(vars.Count(), 2);
  EXPECT_EQ(vars.Row(), 2);

  // Renaming to a taken name is refused and the editor stays open; Escape keeps the old name.
  HWND h = vars.Handle();
  vars.SetFocus();
  vars.SelectCell(0, 2);
  ctltest::SendKey(h, VK_F2);
  ASSERT_TRUE(vars.Editing());
  HWND ed = vars.InplaceEditor()->Handle();
  SetWindowTextW(ed, L"src");
  ctltest::SendKey(ed, VK_RETURN);
  EXPECT_EQ(refused.size(), 2u);
  EXPECT_TRUE(vars.Editing());
  ctltest::SendKey(ed, VK_ESCAPE);
  EXPECT_EQ(vars.Strings()[1], L"Новая переменная=значение переменной");

  ctltest::SendKey(h, VK_F2);
  ASSERT_TRUE(vars.Editing());
  SetWindowTextW(vars.InplaceEditor()->Handle(), L"DST");
  ctltest::SendKey(vars.InplaceEditor()->Handle(), VK_RETURN);
  ctltest::Key(h, VK_RIGHT);
  ctltest::Type(h, L"%");  // the first character opens the editor, which takes the rest
  ctltest::Type(vars.InplaceEditor()->Handle(), L"SRC%\\out");
  ctltest::Key(vars.InplaceEditor()->Handle(), VK_RETURN);
  EXPECT_EQ(vars.Strings()[1], L"DST=%SRC%\\out");
  EXPECT_GT(changes, 0);
  form.KeepShot(L"uictl_valuelist.jpg");

  // The first call moves the second line up to row 1, so the same call removes it too. A blank row
  // stays under the titles, which is why RowCount is 2 while Count is 0.
  vars.DeleteRow(1);
  vars.DeleteRow(1);
  EXPECT_EQ(vars.Count(), 0);
  EXPECT_EQ(vars.RowCount(), 2);
}

}  // namespace
