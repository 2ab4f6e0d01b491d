#include "ui/DrawGrid.h"

#include <algorithm>

#include "ui/Form.h"

namespace ui {

RECT TGridLayout::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount) return RECT{};
  // Scrollable rows above TopRow have no place. Rows below the window still get a rectangle, which
  // lies past the client height.
  if (row >= FixedRows && row < TopRow) return RECT{};
  int step = RowHeight + LineWidth;
  // With a step of 22, one fixed row and TopRow 5, row 6 stands at (1 + 6 - 5) * 22 = 44.
  int y = row < FixedRows ? row * step : (FixedRows + row - TopRow) * step;
  int x = 0;
  for (int c = 0; c < col; ++c) x += ColWidths[static_cast<size_t>(c)] + LineWidth;
  return RECT{x, y, x + ColWidths[static_cast<size_t>(col)], y + RowHeight};
}

bool TGridLayout::CellAt(int x, int y, int& col, int& row) const {
  if (x < 0 || y < 0) return false;
  int step = RowHeight + LineWidth;
  // The inverse of CellRect, with each line pixel counted to the cell above or left of it. For a
  // step of 22, one fixed row and TopRow 5, y = 50 gives band 2 and so row 5 + 2 - 1 = 6. The
  // outputs are written only on a hit.
  int r = y / step;
  if (r >= FixedRows) r = TopRow + r - FixedRows;
  if (r >= RowCount) return false;
  int left = 0;
  for (int c = 0; c < ColCount(); ++c) {
    int right = left + ColWidths[static_cast<size_t>(c)] + LineWidth;
    if (x < right) {
      col = c;
      row = r;
      return true;
    }
    left = right;
  }
  return false;
}

int TGridLayout::PageRows(int clientHeight) const {
  int step = RowHeight + LineWidth;
  // A height of 120 with a step of 22 and one fixed row leaves 98 pixels, so 4 whole rows. The
  // minimum of 1 keeps paging moving in a very low window.
  return std::max(1, (clientHeight - FixedRows * step) / step);
}

int TGridLayout::MaxTopRow(int clientHeight) const {
  // 20 rows with 4 to a page give 16, so the last page shows rows 16 to 19. When all rows fit, the
  // result is FixedRows.
  return std::max(FixedRows, RowCount - PageRows(clientHeight));
}

int TGridLayout::TopRowToShow(int row, int clientHeight) const {
  int top = TopRow;
  // Fixed rows are in view at any scroll position, so only the range of TopRow is enforced.
  if (row < FixedRows) return std::clamp(top, FixedRows, MaxTopRow(clientHeight));
  int page = PageRows(clientHeight);
  if (row < top) top = row;
  // Puts the row at the bottom of the page: with TopRow 5 and 4 rows to a page, row 9 gives 6,
  // showing rows 6 to 9.
  if (row >= top + page) top = row - page + 1;
  return std::clamp(top, FixedRows, MaxTopRow(clientHeight));
}

void GridNavigate(WORD key, bool ctrl, int colCount, int rowCount, int fixedRows, int pageRows, int& col,
                  int& row) {
  int lastRow = rowCount - 1, lastCol = colCount - 1;
  // Without a scrollable row or a column the clamps below would have an empty range.
  if (lastRow < fixedRows || lastCol < 0) return;
  switch (key) {
    case VK_UP:
      row -= 1;
      break;
    case VK_DOWN:
      row += 1;
      break;
    case VK_PRIOR:
      row -= pageRows;
      break;
    case VK_NEXT:
      row += pageRows;
      break;
    case VK_LEFT:
      col -= 1;
      break;
    case VK_RIGHT:
      col += 1;
      break;
    case VK_HOME:
      if (ctrl)
        row = fixedRows;
      else
        col = 0;
      break;
    case VK_END:
      if (ctrl)
        row = lastRow;
      else
        col = lastCol;
      break;
    default:
      // Returns before the clamps, so an unrelated key leaves the cell exactly as it was.
      return;
  }
  // Steps may overshoot above and are cut here: Page Down by 4 from row 18 of 20 gives 22, then
  // 19.
  row = std::clamp(row, fixedRows, lastRow);
  col = std::clamp(col, 0, lastCol);
}

// The editor hands its keys to the grid, and takes them all itself, so
// that Enter, Escape and the arrows never reach the form's dialog keys.
class TDrawGrid::TInplaceEdit : public TEdit {
 public:
  explicit TInplaceEdit(TDrawGrid* grid) : grid_(grid) {}

 protected:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    if (msg == WM_CHAR && (w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB)) return 0;  // no beep
    return TEdit::WndProc(msg, w, l);
  }
  void KeyDown(WORD& key, TShiftState shift) override {
    // The edit control sees the key first; a key it sets to 0 is used up and does not reach the
    // grid.
    TEdit::KeyDown(key, shift);
    if (key) grid_->EditorKeyDown(key, shift);
  }

 private:
  TDrawGrid* grid_;  // not owned: the grid owns the editor
};

TDrawGrid::TDrawGrid() {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
  layout_.ColWidths = {64, 64};
}

// HideEditor checks this flag, so that it does not give the focus to a grid being destroyed.
TDrawGrid::~TDrawGrid() { destroying_ = true; }

void TDrawGrid::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"ZelvarDrawGrid";
  p.style |= WS_VSCROLL;
  p.exStyle |= WS_EX_CLIENTEDGE;
}

void TDrawGrid::SetColCount(int n) {
  n = std::max(1, n);
  // Columns that remain keep their widths; new ones start at 64.
  layout_.ColWidths.resize(static_cast<size_t>(n), 64);
  if (col_ >= n) col_ = n - 1;
  Invalidate();
}

void TDrawGrid::SetRowCount(int n) {
  HideEditor();
  // Only the fixed rows: no cell is current (row_ lies past the last row).
  layout_.RowCount = std::max(n, layout_.FixedRows);
  if (row_ >= layout_.RowCount) row_ = std::max(layout_.RowCount - 1, layout_.FixedRows);
  layout_.TopRow = layout_.TopRowToShow(row_, ClientHeight());
  UpdateScrollBar();
  Invalidate();
}

void TDrawGrid::SetFixedRows(int n) {
  HideEditor();
  layout_.FixedRows = std::clamp(n, 0, std::max(0, layout_.RowCount - 1));
  // The current cell may not stand on a fixed row, so it is pushed down when the header grows over
  // it.
  row_ = std::max(row_, layout_.FixedRows);
  layout_.TopRow = layout_.TopRowToShow(row_, ClientHeight());
  UpdateScrollBar();
  Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int h) {
  layout_.RowHeight = std::max(1, h);
  UpdateScrollBar();
  Invalidate();
}

void TDrawGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  // Width 0 hides the column: its cells have empty rectangles, which PaintCell skips and
  // PlaceEditor answers by hiding the editor.
  layout_.ColWidths[static_cast<size_t>(col)] = std::max(0, width);
  PlaceEditor();
  Invalidate();
}

bool TDrawGrid::SelectCell(int col, int row) {
  if (col < 0 || col >= ColCount() || row < layout_.FixedRows || row >= RowCount()) return false;
  // Selecting the current cell again succeeds without asking OnSelectCell or closing the editor.
  if (col == col_ && row == row_) return true;
  bool can = true;
  if (OnSelectCell) OnSelectCell(col, row, can);
  if (!can) return false;
  // Comes before the assignments, so that the text is committed to the cell it was typed in.
  HideEditor();
  col_ = col;
  row_ = row;
  SetTopRow(layout_.TopRowToShow(row, ClientHeight()));
  Invalidate();
  return true;
}

void TDrawGrid::SetTopRow(int row) {
  // Callers may pass values out of range; Scroll relies on this clamp for its first and last
  // positions.
  row = std::clamp(row, layout_.FixedRows, layout_.MaxTopRow(ClientHeight()));
  if (row == layout_.TopRow) return;
  layout_.TopRow = row;
  PlaceEditor();
  UpdateScrollBar();
  Invalidate();
}

void TDrawGrid::Resize() {
  TWinControl::Resize();
  layout_.TopRow = layout_.TopRowToShow(row_, ClientHeight());
  UpdateScrollBar();
}

void TDrawGrid::SetEnabled(bool v) {
  // The edit is committed while the grid is still enabled.
  if (!v) HideEditor();
  TWinControl::SetEnabled(v);
}

bool TDrawGrid::CellEditable(int col, int row) const {
  return (Options & goEditing) && row >= layout_.FixedRows && row < RowCount() && col >= 0 &&
         col < ColCount();
}

bool TDrawGrid::Editing() const { return editing_; }

TEdit* TDrawGrid::InplaceEditor() const { return editing_ ? editor_.get() : nullptr; }

void TDrawGrid::PlaceEditor() {
  if (!editing_) return;
  RECT r = EditorRect(col_, row_);
  // The edited row can be scrolled out of view. The editor window is then only hidden: editing_
  // stays set, and a later call shows it again when the row is back.
  if (IsRectEmpty(&r)) {
    editor_->Hide();
    return;
  }
  editor_->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  editor_->Show();
}

void TDrawGrid::ShowEditor(wchar_t typed) {
  if (editing_ || !Enabled() || !CellEditable(col_, row_)) return;
  // Created on first use and kept for later edits. It is attached hidden, and PlaceEditor shows it
  // once it has its cell's rectangle.
  if (!editor_) {
    editor_ = std::make_unique<TInplaceEdit>(this);
    editor_->SetVisible(false);
    editor_->SetParent(this);
    editor_->OnChange = [this] {
      if (editing_) SetEditText(col_, row_, editor_->Text());
    };
    editor_->OnExit = [this] { LeaveEditor(); };
  }
  // Brings the row into view first, as a row scrolled away has an empty rectangle and PlaceEditor
  // would hide the editor.
  SetTopRow(layout_.TopRowToShow(row_, ClientHeight()));
  // Taken before a typed character replaces the text, so Escape brings back what the cell held
  // before.
  editStart_ = GetEditText(col_, row_);
  editing_ = true;
  HWND h = editor_->Handle();
  // Filling the editor is no change of the cell.
  editing_ = false;
  editor_->SetText(typed ? std::wstring(1, typed) : editStart_);
  editing_ = true;
  PlaceEditor();
  editor_->SetFocus();
  if (typed) {
    SendMessageW(h, EM_SETSEL, 1, 1);
    // The OnChange handler was silent while the editor was filled, so the typed character is
    // passed on here. The caret was put behind it, ready for the next one.
    SetEditText(col_, row_, editor_->Text());
  } else {
    SendMessageW(h, EM_SETSEL, 0, -1);
  }
}

void TDrawGrid::HideEditor(bool commit) {
  if (!editing_) return;
  std::wstring text = editor_->Text();
  if (!commit) {
    // The owner has already received each change through SetEditText, so cancelling means sending
    // it the starting text again.
    text = editStart_;
    SetEditText(col_, row_, text);
  } else if (!EditCommitted(col_, row_, text)) {
    // The text was refused: editing goes on, with all of it selected. Callers that must know look
    // at editing_ afterwards.
    editor_->SetFocus();
    SendMessageW(editor_->Handle(), EM_SETSEL, 0, -1);
    return;
  }
  // Cleared before the editor hides and loses the focus, so that an OnExit raised by this finds
  // nothing to do in LeaveEditor.
  editing_ = false;
  // Asked before hiding, since a hidden editor no longer tells whether the grid should take the
  // focus back.
  bool hadFocus = editor_->Focused();
  editor_->Hide();
  if (hadFocus && !destroying_) SetFocus();
  Invalidate();
}

void TDrawGrid::LeaveEditor() {
  if (!editing_) return;
  std::wstring text = editor_->Text();
  // The focus is already elsewhere (perhaps in a message about the text): no way back into the editor.
  editing_ = false;
  if (!EditCommitted(col_, row_, text)) SetEditText(col_, row_, editStart_);
  editor_->Hide();
  Invalidate();
}

void TDrawGrid::EditorKeyDown(WORD& key, TShiftState shift) {
  // A derived grid gets the first chance at the key. Setting key to 0 marks it as used.
  if (EditorKey(key, shift)) {
    key = 0;
    return;
  }
  switch (key) {
    case VK_RETURN:
      HideEditor();
      key = 0;
      break;
    case VK_ESCAPE:
      HideEditor(false);
      key = 0;
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      int col = col_, row = row_;
      // The target is worked out from the cell being edited, and the move happens only if the
      // editor agreed to close. Left, Right, Home and End are not handled here and stay with the
      // text caret.
      GridNavigate(key, false, ColCount(), RowCount(), layout_.FixedRows, layout_.PageRows(ClientHeight()),
                   col, row);
      HideEditor();
      if (!editing_) SelectCell(col, row);
      key = 0;
      break;
    }
    case VK_TAB:
      HideEditor();
      if (!editing_)
        if (TForm* f = ParentForm()) f->SelectNext(!(shift & ssShift));
      key = 0;
      break;
    default:
      break;
  }
}

void TDrawGrid::KeyDown(WORD& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (!key) return;
  // F2 is used up even where ShowEditor declines; Enter is taken only for an editable cell.
  if (key == VK_F2 || (key == VK_RETURN && CellEditable(col_, row_))) {
    ShowEditor();
    key = 0;
    return;
  }
  int col = col_, row = row_;
  GridNavigate(key, (shift & ssCtrl) != 0, ColCount(), RowCount(), layout_.FixedRows,
               layout_.PageRows(ClientHeight()), col, row);
  // A key that cannot move the cell, such as Up on the first scrollable row, is left unused. One
  // that would move it is used even if OnSelectCell refuses.
  if (col != col_ || row != row_) {
    SelectCell(col, row);
    key = 0;
  }
}

void TDrawGrid::KeyPress(wchar_t& key) {
  TWinControl::KeyPress(key);
  // Characters below the space are control codes, such as Backspace, and must not start an edit
  // that replaces the text.
  if (key >= L' ' && CellEditable(col_, row_)) {
    ShowEditor(key);
    key = 0;
  }
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  // The handler called by the base may have destroyed the grid, so this test comes before members
  // are touched.
  if (DestroyedInHandler(this) || button != TMouseButton::mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  int col = 0, row = 0;
  if (!MouseToCell(x, y, col, row) || row < layout_.FixedRows) return;
  if (col == col_ && row == row_) {
    // A press on another cell selects it, and a further single press there opens the editor. The
    // second press of a double click is passed over here, as DblClick opens the editor itself.
    if (!(shift & ssDouble) && CellEditable(col, row)) ShowEditor();
    return;
  }
  SelectCell(col, row);
}

void TDrawGrid::DblClick() {
  TWinControl::DblClick();
  if (DestroyedInHandler(this)) return;
  if (CellEditable(col_, row_)) ShowEditor();
}

std::wstring TDrawGrid::GetEditText(int col, int row) {
  std::wstring text;
  if (OnGetEditText) OnGetEditText(col, row, text);
  return text;
}

void TDrawGrid::SetEditText(int col, int row, const std::wstring& text) {
  if (OnSetEditText) OnSetEditText(col, row, text);
}

void TDrawGrid::DrawCell(int col, int row, const RECT& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(col, row, rect, state);
}

void TDrawGrid::PaintCell(int col, int row) {
  RECT r = CellRect(col, row);
  if (IsRectEmpty(&r)) return;
  TCanvas& c = Canvas();
  TGridDrawState state = 0;
  bool fixed = row < layout_.FixedRows;
  if (fixed) state |= gdFixed;
  if (col == col_ && row == row_ && !fixed) {
    state |= gdSelected;
    if (Focused()) state |= gdFocused;
  }
  // By default the current cell is highlighted only while the grid lacks the focus; with the focus
  // it gets the focus rectangle drawn last. goDrawFocusSelected keeps the highlight and drops the
  // rectangle. During an edit neither is drawn.
  bool highlight = (state & gdSelected) && !editing_ &&
                   (!(state & gdFocused) || (Options & goDrawFocusSelected)) && Enabled();
  c.Font.Assign(Font());
  if (fixed) {
    c.Brush.SetColor(clBtnFace);
    c.FillRect(r);
    RECT edge = r;
    DrawEdge(c.Handle(), &edge, BDR_RAISEDINNER, BF_RECT);
    c.Font.SetColor(clBtnText);
  } else {
    c.Brush.SetColor(highlight ? clHighlight : Color());
    c.FillRect(r);
    c.Font.SetColor(!Enabled() ? clGrayText : highlight ? clHighlightText : Font().Color());
  }
  // Text drawn by DrawCell then leaves the background filled above intact.
  c.Brush.SetStyle(bsClear);
  DrawCell(col, row, r, state);
  if ((state & gdFocused) && !editing_ && !(Options & goDrawFocusSelected)) c.DrawFocusRect(r);
}

void TDrawGrid::Paint() {
  TCanvas& c = Canvas();
  RECT client = ClientRect();
  c.Brush.SetColor(Color());
  c.FillRect(client);
  int step = layout_.RowHeight + layout_.LineWidth;
  // One row more than fits wholly, for the strip left at the bottom: at height 120, step 22 and
  // TopRow 5, rows 5 to 8 are whole and row 9 gets the last 10 pixels.
  int lastRow = std::min(RowCount() - 1, layout_.TopRow + layout_.PageRows(ClientHeight()));
  RECT lastCell = CellRect(ColCount() - 1, 0);
  if (Options & goGridLines) {
    // The lines of the cells that exist, in the colour of a fixed cell's face.
    c.Brush.SetColor(clBtnFace);
    int rows = layout_.FixedRows + std::max(0, lastRow - layout_.TopRow + 1);
    int bottom = std::min(static_cast<int>(client.bottom), rows * step);
    int x = 0;
    for (int col = 0; col < ColCount(); ++col) {
      x += ColWidth(col);
      c.FillRect(RECT{x, 0, x + 1, bottom});
      x += 1;
    }
    // Each line is the last pixel of its band: y = 21, 43 and so on for a step of 22.
    for (int i = 1; i <= rows; ++i) c.FillRect(RECT{0, i * step - 1, lastCell.right + 1, i * step});
  }
  for (int row = 0; row < layout_.FixedRows && row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col) PaintCell(col, row);
  for (int row = layout_.TopRow; row <= lastRow; ++row)
    for (int col = 0; col < ColCount(); ++col) PaintCell(col, row);
  TWinControl::Paint();
}

void TDrawGrid::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_DISABLENOSCROLL greys the bar when all rows fit instead of removing it, so the client
  // width does not jump.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = layout_.FixedRows;
  // Windows limits the position to nMax - nPage + 1, which agrees with MaxTopRow: for 20 rows and
  // a page of 4, 19 - 4 + 1 = 16.
  si.nMax = std::max(layout_.FixedRows, RowCount() - 1);
  si.nPage = static_cast<UINT>(layout_.PageRows(ClientHeight()));
  si.nPos = layout_.TopRow;
  SetScrollInfo(handle_, SB_VERT, &si, TRUE);
}

void TDrawGrid::Scroll(UINT code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // The message itself carries only 16 bits of the thumb position; nTrackPos has the full value.
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(handle_, SB_VERT, &si);
  int page = layout_.PageRows(ClientHeight());
  switch (code) {
    case SB_LINEUP:
      SetTopRow(TopRow() - 1);
      break;
    case SB_LINEDOWN:
      SetTopRow(TopRow() + 1);
      break;
    case SB_PAGEUP:
      SetTopRow(TopRow() - page);
      break;
    case SB_PAGEDOWN:
      SetTopRow(TopRow() + page);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetTopRow(si.nTrackPos);
      break;
    case SB_TOP:
      SetTopRow(0);
      break;
    case SB_BOTTOM:
      SetTopRow(RowCount());
      break;
    default:
      break;
  }
}

LRESULT TDrawGrid::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
      // A zero l means the window's own scroll bar; messages from a scroll bar control go to the
      // base.
      if (l == 0) {
        Scroll(LOWORD(w));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      // Three rows a notch: a delta of 120 lowers TopRow by 3, and -240 raises it by 6.
      SetTopRow(TopRow() - GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The current cell looks different with and without the focus, so both messages need a
      // repaint.
      Invalidate();
      break;
    default:
      break;
  }
  LRESULT r = TWinControl::WndProc(msg, w, l);
  // Runs after the base has handled the message, so the page is worked out from the window's new
  // state.
  if (msg == WM_CREATE || msg == WM_SIZE) UpdateScrollBar();
  return r;
}

}  // namespace ui
