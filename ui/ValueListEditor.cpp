#include "ui/ValueListEditor.h"

#include <algorithm>

#include "base/Str.h"

namespace ui {

bool KeyNameProblem(const base::TStringList& lines, int index, const std::wstring& name,
                    TKeyProblem& problem) {
  if (name.empty()) {
    problem = TKeyProblem::Empty;
    return true;
  }
  if (name.find(L'=') != std::wstring::npos) {
    problem = TKeyProblem::HasEquals;
    return true;
  }
  for (int i = 0; i < lines.Count(); ++i) {
    if (i != index && base::SameText(lines.Name(i), name)) {
      problem = TKeyProblem::Duplicate;
      return true;
    }
  }
  return false;
}

TValueListEditor::TValueListEditor() {
  SetColCount(2);
  SetFixedRows(1);
  SetDefaultRowHeight(18);
  Options = goEditing | goGridLines;
  UpdateRows();
}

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
  SetColWidth(1, std::max(20, client - KeyColWidth - 2));
}

void TValueListEditor::SetStrings(const base::TStringList& lines) {
  HideEditor(false);
  lines_ = lines;
  UpdateRows();
  Changed();
}

void TValueListEditor::UpdateRows() {
  SetRowCount(std::max(1, lines_.Count()) + 1);
  FitColumns();
  Invalidate();
}

void TValueListEditor::Changed() {
  if (OnStringsChange) OnStringsChange();
}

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
  HideEditor();
  if (Refused(-1, name)) return -1;
  int at = append || lines_.Empty() ? lines_.Count() : std::clamp(Row() - 1, 0, lines_.Count());
  lines_.Insert(at, name + L"=" + value);
  UpdateRows();
  SelectCell(Col(), at + 1);
  Changed();
  return at + 1;
}

void TValueListEditor::DeleteRow(int row) {
  if (row < 1 || row > lines_.Count()) return;
  HideEditor(false);
  lines_.Delete(row - 1);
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
  Canvas().DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  TDrawGrid::DrawCell(col, row, rect, state);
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
  if (col != 0 || row < 1 || row > lines_.Count()) return true;
  if (text == lines_.Name(row - 1)) return true;
  if (Refused(row - 1, text)) return false;
  lines_[row - 1] = text + L"=" + lines_.ValueFromIndex(row - 1);
  Changed();
  return true;
}

}  // namespace ui
