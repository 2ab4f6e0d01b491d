/*
 * Edits name=value lines in a grid whose row 0 holds the titles, so line i stands on row i + 1.
 * lines_ holds the text and styles_ runs parallel to it, one entry per line: what adds or removes
 * a line must do so in both. Typed values arrive through SetEditText, typed names through
 * EditCommitted, and list entries from the popup through Picked. The methods that alter the lines
 * finish by calling Changed, after the data is consistent, because the owner's handler runs there.
 */
#include "ui/ValueListEditor.h"

#include <commctrl.h>

#include <algorithm>

#include "base/Str.h"
#include "ui/Application.h"

namespace ui {

// The tests run in order and the first failure is reported: " ;a=b" gives HasEquals, not
// CommentStart. When the result is false, problem is left unset.
bool KeyNameProblem(const base::TStringList& lines, int index, const std::wstring& typed,
                    TKeyProblem& problem) {
  // The lines are INI keys, which are read trimmed.
  std::wstring name = base::Trim(typed);
  if (name.empty()) {
    problem = TKeyProblem::Empty;
    return true;
  }
  if (name.find(L'=') != std::wstring::npos) {
    problem = TKeyProblem::HasEquals;
    return true;
  }
  if (name[0] == L';' || name[0] == L'[') {
    problem = TKeyProblem::CommentStart;
    return true;
  }
  // The line's own index is skipped, so a name may change its letter case alone: "Port" to "port"
  // is no duplicate of itself. Index -1 skips nothing.
  for (int i = 0; i < lines.Count(); ++i) {
    if (i != index && base::SameText(base::Trim(lines.Name(i)), name)) {
      problem = TKeyProblem::Duplicate;
      return true;
    }
  }
  return false;
}

// The drop-down list of a value: a popup list box under the cell. A click or
// Enter takes the entry, Escape or the focus going elsewhere closes it.
class TValueListEditor::TPickList {
 public:
  explicit TPickList(TValueListEditor* grid) : grid_(grid) {}
  TPickList(const TPickList&) = delete;
  TPickList& operator=(const TPickList&) = delete;
  // DestroyWindow sends WM_NCDESTROY before it returns, so Handle still runs on a live object and
  // clears wnd_.
  ~TPickList() {
    if (wnd_) DestroyWindow(wnd_);
  }
  // A hidden list counts as no window, which makes a second Close do nothing.
  HWND Window() const { return wnd_ && IsWindowVisible(wnd_) ? wnd_ : nullptr; }

  // The window is created on first use and then reused. The row is remembered for Take, since the
  // current row may be another by then.
  void Show(int row, const base::TStringList& values, const std::wstring& current, const RECT& cell) {
    if (!wnd_) Create();
    row_ = row;
    // The font is set before the item height is read below, as the list box derives that height
    // from it.
    SendMessageW(wnd_, WM_SETFONT, reinterpret_cast<WPARAM>(grid_->Font().Handle()), FALSE);
    SendMessageW(wnd_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& v : values)
      SendMessageW(wnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
    // The search from -1 covers the list from its start. A value not in it selects the first
    // entry; in an empty list nothing gets selected, and Take then merely closes.
    LRESULT at = SendMessageW(wnd_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(current.c_str()));
    SendMessageW(wnd_, LB_SETCURSEL, at == LB_ERR ? 0 : at, 0);
    int itemHeight = static_cast<int>(SendMessageW(wnd_, LB_GETITEMHEIGHT, 0, 0));
    // Between one and eight entries show and the rest scroll. With items 16 high, 3 entries give
    // 50, 20 entries give 130 and an empty list gives 18.
    int height = std::clamp(values.Count(), 1, 8) * itemHeight + 2;
    // For a cell 20 high whose bottom is at 1000 on a screen 1024 high, a list of 50 would end at
    // 1050; it moves up by 70 to 930 and ends at the cell's top, 980.
    POINT topLeft = grid_->ClientToScreen(POINT{cell.left, cell.bottom});
    int width = cell.right - cell.left;
    // Above the cell when the screen ends below it.
    if (topLeft.y + height > GetSystemMetrics(SM_CYSCREEN)) topLeft.y -= height + (cell.bottom - cell.top);
    SetWindowPos(wnd_, HWND_TOP, topLeft.x, topLeft.y, width, height, SWP_SHOWWINDOW);
    ::SetFocus(wnd_);
  }

  // refocus is false when the focus has already gone elsewhere: taking it back would steal it from
  // the window the user chose.
  void Close(bool refocus) {
    if (!Window()) return;
    ShowWindow(wnd_, SW_HIDE);
    if (refocus && grid_->CanFocus()) grid_->SetFocus();
  }

 private:
  void Create() {
    // The popup is owned by the top-level window and is destroyed with it; WM_NCDESTROY then
    // clears wnd_ and the next Show creates a new one.
    HWND owner = GetAncestor(grid_->Handle(), GA_ROOT);
    wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"LISTBOX", L"",
                           WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 10,
                           10, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(wnd_, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
  }

  void Take() {
    LRESULT at = SendMessageW(wnd_, LB_GETCURSEL, 0, 0);
    std::wstring text;
    if (at != LB_ERR) {
      // The length leaves out the closing null, which LB_GETTEXT writes over the string's own
      // terminator.
      text.resize(static_cast<size_t>(SendMessageW(wnd_, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0)));
      SendMessageW(wnd_, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    }
    Close(true);
    if (at != LB_ERR) grid_->Picked(row_, text);
  }

  LRESULT Handle(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
      case WM_GETDLGCODE:
        // Keeps a dialog message loop from acting on Enter, Escape and Tab before the list sees
        // them.
        return DLGC_WANTALLKEYS;
      case WM_LBUTTONUP: {
        // The list box finishes the click first, so that Take reads the final selection.
        LRESULT r = DefSubclassProc(wnd, msg, w, l);
        Take();
        return r;
      }
      case WM_KEYDOWN:
        if (w == VK_RETURN) {
          Take();
          return 0;
        }
        if (w == VK_ESCAPE || w == VK_TAB) {
          Close(true);
          return 0;
        }
        break;
      case WM_CHAR:
        // The character that follows a key handled above is dropped too, or the list box would
        // take it as typed input.
        if (w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB) return 0;
        break;
      case WM_KILLFOCUS:
        Close(false);
        break;
      case WM_NCDESTROY:
        RemoveWindowSubclass(wnd, Proc, 1);
        wnd_ = nullptr;
        break;
      default:
        break;
    }
    return DefSubclassProc(wnd, msg, w, l);
  }

  // An exception must not pass through the system code that calls a window procedure, so it ends
  // here.
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref) {
    try {
      return reinterpret_cast<TPickList*>(ref)->Handle(wnd, msg, w, l);
    } catch (...) {
      Application.HandleException();
      return 0;
    }
  }

  TValueListEditor* grid_;  // not owned: the grid owns the list
  HWND wnd_ = nullptr;
  int row_ = 0;
};

TValueListEditor::TValueListEditor() {
  SetColCount(2);
  SetFixedRows(1);
  SetDefaultRowHeight(18);
  Options = goEditing | goGridLines;
  UpdateRows();
}

// Defined where TPickList is complete, as unique_ptr needs that to delete it. The popup goes
// before the base class destroys the grid's window.
TValueListEditor::~TValueListEditor() { pickList_.reset(); }

void TValueListEditor::Resize() {
  TDrawGrid::Resize();
  FitColumns();
}

void TValueListEditor::HandleCreated() {
  TDrawGrid::HandleCreated();
  FitColumns();
}

void TValueListEditor::FitColumns() {
  // Before the window exists its client area is unknown: leave room for the frame and the bar.
  int client = HandleAllocated() ? ClientWidth() : Width() - 4 - GetSystemMetrics(SM_CXVSCROLL);
  SetColWidth(0, KeyColWidth);
  // With names 150 wide, a client width of 400 leaves 248 for the values; a width of 160 would
  // leave 8, so the minimum of 20 applies.
  SetColWidth(1, std::max(20, client - KeyColWidth - 2));
}

// Editor and pick list close first, since both refer to a row of the old lines. Names are not
// checked here, so lines that break the naming rule can get in.
void TValueListEditor::SetStrings(const base::TStringList& lines) {
  HideEditor(false);
  ClosePickList();
  lines_ = lines;
  styles_.assign(static_cast<size_t>(lines_.Count()), esSimple);
  UpdateRows();
  Changed();
}

void TValueListEditor::UpdateRows() {
  // One row is for the titles, and an empty list still shows one blank row. That row has no line
  // behind it, hence the checks against lines_.Count() elsewhere.
  SetRowCount(std::max(1, lines_.Count()) + 1);
  FitColumns();
  Invalidate();
}

void TValueListEditor::Changed() {
  if (OnStringsChange) OnStringsChange();
}

// True means the refusal has been reported, by the handler or else by a beep, and the caller must
// leave the lines alone.
bool TValueListEditor::Refused(int index, const std::wstring& name) {
  TKeyProblem problem;
  if (!KeyNameProblem(lines_, index, name, problem)) return false;
  if (OnKeyRefused) {
    OnKeyRefused(name, problem);
  } else {
    MessageBeep(MB_ICONWARNING);
  }
  return true;
}

int TValueListEditor::InsertRow(const std::wstring& name, const std::wstring& value, bool append) {
  // Closing the editor may still rename a line, so it comes before the duplicate check and the
  // choice of position.
  HideEditor();
  if (Refused(-1, name)) return -1;
  // With 5 lines and row 3 current, the new line gets index 2 and row 3, and the old row 3 becomes
  // row 4. Appending gives index 5 and row 6.
  int at = append || lines_.Empty() ? lines_.Count() : std::clamp(Row() - 1, 0, lines_.Count());
  lines_.Insert(at, name + L"=" + value);
  styles_.insert(styles_.begin() + at, esSimple);
  UpdateRows();
  SelectCell(Col(), at + 1);
  Changed();
  return at + 1;
}

void TValueListEditor::DeleteRow(int row) {
  if (row < 1 || row > lines_.Count()) return;
  // The next line moves up into this row, so an editor left open would then write to the wrong
  // line.
  HideEditor(false);
  lines_.Delete(row - 1);
  styles_.erase(styles_.begin() + (row - 1));
  UpdateRows();
  Changed();
}

void TValueListEditor::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  std::wstring text;
  if (row == 0) {
    text = col == 0 ? KeyTitle : ValueTitle;
  } else if (row - 1 < lines_.Count()) {
    text = col == 0 ? lines_.Name(row - 1) : lines_.ValueFromIndex(row - 1);
  }
  RECT r = rect;
  r.left += 2;
  RECT button = col == 1 && row == Row() ? ButtonRect() : RECT{};
  if (!IsRectEmpty(&button)) r.right = button.left;
  Canvas().DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  TDrawGrid::DrawCell(col, row, rect, state);
  // The button is drawn last, over whatever the base class put in the cell.
  if (!IsRectEmpty(&button)) DrawButton(button);
}

void TValueListEditor::DrawButton(const RECT& rect) {
  RECT r = rect;
  HDC dc = Canvas().Handle();
  if (EditStyle(Row()) == esPickList) {
    DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    return;
  }
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  Canvas().Font.SetColor(clBtnText);
  Canvas().Brush.SetStyle(bsClear);
  Canvas().DrawText(L"...", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

std::wstring TValueListEditor::Key(int row) const {
  return row >= 1 && row <= lines_.Count() ? lines_.Name(row - 1) : std::wstring();
}

std::wstring TValueListEditor::Value(int row) const {
  return row >= 1 && row <= lines_.Count() ? lines_.ValueFromIndex(row - 1) : std::wstring();
}

void TValueListEditor::SetValue(int row, const std::wstring& value) {
  if (row < 1 || row > lines_.Count()) return;
  // An editor left open on this row would still hold the old value and could write it back.
  if (Editing() && Row() == row) HideEditor(false);
  lines_[row - 1] = lines_.Name(row - 1) + L"=" + value;
  Invalidate();
  Changed();
}

TEditStyle TValueListEditor::EditStyle(int row) const {
  return row >= 1 && row <= static_cast<int>(styles_.size()) ? styles_[static_cast<size_t>(row - 1)]
                                                             : esSimple;
}

void TValueListEditor::SetEditStyle(int row, TEditStyle style) {
  if (row < 1 || row > static_cast<int>(styles_.size())) return;
  styles_[static_cast<size_t>(row - 1)] = style;
  Invalidate();
}

RECT TValueListEditor::ButtonRect() const {
  if (EditStyle(Row()) == esSimple) return RECT{};
  RECT c = CellRect(1, Row());
  if (IsRectEmpty(&c)) return RECT{};
  // The button is square unless that exceeds half the cell: a cell 248 by 18 gets a width of 18,
  // one 20 by 18 gets 10.
  int w = std::min<int>(c.bottom - c.top, (c.right - c.left) / 2);
  return RECT{c.right - w, c.top, c.right, c.bottom};
}

RECT TValueListEditor::EditorRect(int col, int row) const {
  RECT r = CellRect(col, row);
  RECT button = col == 1 && row == Row() ? ButtonRect() : RECT{};
  // The editor ends where the button starts, so the button stays visible and can be clicked.
  if (!IsRectEmpty(&button)) r.right = button.left;
  return r;
}

bool TValueListEditor::CellEditable(int col, int row) const {
  return TDrawGrid::CellEditable(col, row) && (col != 0 || KeyEditable);
}

void TValueListEditor::PressButton() {
  switch (EditStyle(Row())) {
    case esPickList:
      DropDown();
      break;
    case esEllipsis:
      HideEditor();
      // If the editor is still open after HideEditor, the press is dropped.
      if (!Editing() && OnEditButtonClick) OnEditButtonClick();
      break;
    default:
      break;
  }
}

void TValueListEditor::DropDown() {
  int row = Row();
  HideEditor();
  if (Editing() || row < 1 || row > lines_.Count()) return;
  base::TStringList values;
  if (OnGetPickList) OnGetPickList(row, values);
  // The handler may have destroyed the grid, so no member may be touched before this check.
  if (DestroyedInHandler(this)) return;
  if (!pickList_) pickList_ = std::make_unique<TPickList>(this);
  pickList_->Show(row, values, Value(row), CellRect(1, row));
}

HWND TValueListEditor::PickListWindow() const { return pickList_ ? pickList_->Window() : nullptr; }

void TValueListEditor::ClosePickList() {
  if (pickList_) pickList_->Close(false);
}

void TValueListEditor::Picked(int row, const std::wstring& value) {
  // The lines may have changed while the list was open, so the remembered row is checked again.
  if (row < 1 || row > lines_.Count()) return;
  lines_[row - 1] = lines_.Name(row - 1) + L"=" + value;
  Invalidate();
  Changed();
}

// The key counts as used even on an esSimple row, where PressButton does nothing.
bool TValueListEditor::EditorKey(WORD key, TShiftState shift) {
  if ((key == VK_RETURN && (shift & ssCtrl)) || (key == VK_DOWN && (shift & ssAlt))) {
    PressButton();
    return true;
  }
  return false;
}

void TValueListEditor::KeyDown(WORD& key, TShiftState shift) {
  if (EditorKey(key, shift)) {
    key = 0;
    return;
  }
  // Without editable names the value column keeps the current cell.
  if (!KeyEditable && (key == VK_LEFT || (key == VK_HOME && !(shift & ssCtrl)))) {
    // A zero key tells the message handling that the key was used. Ctrl+Home is let through to the
    // grid.
    key = 0;
    return;
  }
  TDrawGrid::KeyDown(key, shift);
}

void TValueListEditor::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  RECT b = ButtonRect();
  if (button == TMouseButton::mbLeft && PtInRect(&b, POINT{x, y})) {
    // The base class does not see this click, so the focus has to be taken here.
    if (CanFocus() && !Focused() && !Editing()) SetFocus();
    PressButton();
    return;
  }
  int col = 0, row = 0;
  if (!KeyEditable && MouseToCell(x, y, col, row) && col == 0 && row >= FixedRows()) {
    // A click on a name chooses its value.
    RECT v = CellRect(1, row);
    if (!IsRectEmpty(&v)) x = v.left + 1;
  }
  TDrawGrid::MouseDown(button, shift, x, y);
}

std::wstring TValueListEditor::GetEditText(int col, int row) {
  if (row < 1 || row > lines_.Count()) return L"";
  return col == 0 ? lines_.Name(row - 1) : lines_.ValueFromIndex(row - 1);
}

void TValueListEditor::SetEditText(int col, int row, const std::wstring& text) {
  // A name is taken when the editor closes: half-typed, it may well be another's.
  if (col != 1 || row < 1 || row > lines_.Count()) return;
  lines_[row - 1] = lines_.Name(row - 1) + L"=" + text;
  Changed();
}

bool TValueListEditor::EditCommitted(int col, int row, const std::wstring& text) {
  // A value needs no check here: SetEditText has already stored it.
  if (col != 0 || row < 1 || row > lines_.Count()) return true;
  // An unchanged name passes unchecked, so a line loaded with a bad name can be left without
  // renaming it.
  if (text == lines_.Name(row - 1)) return true;
  if (Refused(row - 1, text)) return false;
  lines_[row - 1] = text + L"=" + lines_.ValueFromIndex(row - 1);
  Changed();
  return true;
}

}  // namespace ui
