#pragma once
// A grid of cells that its owner draws (OnDrawCell), with fixed header rows,
// a current cell moved by mouse and keys, vertical scrolling, and an
// in-place editor for the cells the owner lets edit (OnGetEditText and
// OnSetEditText carry the text; the grid keeps none). A grid of only its
// fixed rows has no current cell.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Edit.h"
#include "ui/WinControl.h"

namespace ui {

enum TGridOption : unsigned {
  goEditing = 1,            // the current cell can be edited in place
  goDrawFocusSelected = 2,  // the current cell is highlighted while the grid has the focus too
  goGridLines = 4,
};

enum TGridDrawFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

// Where the cells stand: fixed rows on top, then the scrollable rows from
// TopRow; one pixel of grid line right of and below every cell.
struct TGridLayout {
  std::vector<int> ColWidths;
  int RowHeight = 21;
  int RowCount = 2;
  int FixedRows = 1;
  int TopRow = 1;
  int LineWidth = 1;

  int ColCount() const { return static_cast<int>(ColWidths.size()); }
  // Empty for a row scrolled out of view or a cell that does not exist.
  RECT CellRect(int col, int row) const;
  // The cell under a client point; false outside every cell.
  bool CellAt(int x, int y, int& col, int& row) const;
  // Scrollable rows that fit wholly into the height (at least one).
  int PageRows(int clientHeight) const;
  // The highest useful TopRow for the height.
  int MaxTopRow(int clientHeight) const;
  // The TopRow that keeps row in view, moving as little as it can.
  int TopRowToShow(int row, int clientHeight) const;
};

// The current cell after a navigation key: arrows, Home and End (columns),
// Page Up and Page Down, and Ctrl with Home or End (rows). Unchanged for
// other keys; never onto a fixed row.
void GridNavigate(WORD key, bool ctrl, int colCount, int rowCount, int fixedRows, int pageRows, int& col,
                  int& row);

class TDrawGrid : public TWinControl {
 public:
  TDrawGrid();
  ~TDrawGrid() override;

  unsigned Options = goGridLines;
  int ColCount() const { return layout_.ColCount(); }
  void SetColCount(int n);
  int RowCount() const { return layout_.RowCount; }
  void SetRowCount(int n);
  int FixedRows() const { return layout_.FixedRows; }
  void SetFixedRows(int n);
  int DefaultRowHeight() const { return layout_.RowHeight; }
  void SetDefaultRowHeight(int h);
  int ColWidth(int col) const { return layout_.ColWidths.at(static_cast<size_t>(col)); }
  void SetColWidth(int col, int width);
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell there when OnSelectCell allows it; true when it moved or was there.
  bool SelectCell(int col, int row);
  void SetRow(int row) { SelectCell(col_, row); }
  void SetCol(int col) { SelectCell(col, row_); }
  int TopRow() const { return layout_.TopRow; }
  void SetTopRow(int row);
  RECT CellRect(int col, int row) const { return layout_.CellRect(col, row); }
  bool MouseToCell(int x, int y, int& col, int& row) const { return layout_.CellAt(x, y, col, row); }

  bool Editing() const;
  // Opens the in-place editor on the current cell (when it may be edited);
  // a typed character replaces the text.
  void ShowEditor(wchar_t typed = 0);
  // Closes it; without commit the text it started with is put back.
  void HideEditor(bool commit = true);
  TEdit* InplaceEditor() const;  // null while not editing

  std::function<void(int col, int row, const RECT& rect, TGridDrawState state)> OnDrawCell;
  // Set canSelect false to keep the current cell where it is.
  std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
  std::function<void(int col, int row, std::wstring& text)> OnGetEditText;
  // Raised with every change of the editor's text.
  std::function<void(int col, int row, const std::wstring& text)> OnSetEditText;

  void SetEnabled(bool v) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(wchar_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void Resize() override;

  // What the events above do; a derived grid may draw and edit by itself.
  virtual void DrawCell(int col, int row, const RECT& rect, TGridDrawState state);
  virtual std::wstring GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::wstring& text);
  // The editor closes with its text; false refuses the text: the editor stays
  // open, or, when the focus went elsewhere, the old text is put back.
  virtual bool EditCommitted(int col, int row, const std::wstring& text) { return true; }
  virtual bool CellEditable(int col, int row) const;
  // Where the in-place editor stands over the cell (the whole cell unless a
  // derived grid keeps part of it for a button).
  virtual RECT EditorRect(int col, int row) const { return CellRect(col, row); }
  // A key in the in-place editor, before the grid's own handling; true when used.
  virtual bool EditorKey(WORD key, TShiftState shift) { return false; }

 private:
  class TInplaceEdit;
  void PaintCell(int col, int row);
  void UpdateScrollBar();
  void Scroll(UINT code);
  void PlaceEditor();
  void EditorKeyDown(WORD& key, TShiftState shift);
  void LeaveEditor();

  TGridLayout layout_;
  int col_ = 0, row_ = 1;
  std::unique_ptr<TInplaceEdit> editor_;
  std::wstring editStart_;
  bool editing_ = false;
};

}  // namespace ui
