/*
 * Shows a string list that belongs to the caller and changes it directly. Grid row 0 is the
 * heading, so row n stands for entry n - 1, and HasEntry guards that step. The buttons first close
 * the in-place editor, then change the list, then select the row the list function returns; when
 * the count changes, Setup runs in between to fit the grid to it.
 */
#include "editor/CommandListGrid.h"

#include "editor/PageKit.h"
#include "editor/PageRules.h"
#include "engine/ConfigSettings.h"

namespace editor {

namespace {
constexpr int kButtonWidth = 75, kButtonHeight = 23, kGap = 6;
}

TCommandListGrid::TCommandListGrid() {
  SetBounds(0, 0, 380, 130);
  Grid.SetColCount(2);
  Grid.SetColWidth(0, 21);
  Grid.SetColWidth(1, 260);
  Grid.SetDefaultRowHeight(21);
  Grid.SetFixedRows(1);
  Grid.TabStop = true;
  Grid.SetParent(this);
  Grid.OnDrawCell = [this](int col, int row, const RECT& rect, ui::TGridDrawState) {
    DrawCell(col, row, rect);
  };
  Grid.OnGetEditText = [this](int col, int row, std::wstring& text) {
    if (col >= 1 && HasEntry(row)) text = (*list_)[row - 1];
  };
  // Typed text goes straight into the list, with no copy kept in the grid.
  Grid.OnSetEditText = [this](int col, int row, const std::wstring& text) {
    if (col >= 1 && HasEntry(row)) (*list_)[row - 1] = text;
  };
  struct TBt {
    ui::TButton* Bt;
    const wchar_t* Caption;
    std::function<void()> Click;
  };
  // The buttons stand 25 apart, at 0, 25, 50, 75 and 100. Their left edge is set in AlignControls,
  // as it depends on the width.
  int y = 0;
  for (const TBt& b :
       {TBt{&AddBt, L"Добавить", [this] { AddBtClick(); }}, TBt{&DelBt, L"Удалить", [this] { DelBtClick(); }},
        TBt{&EditBt, L"Изменить...", [this] { EditBtClick(); }},
        TBt{&UpBt, L"Вверх", [this] { UpBtClick(); }}, TBt{&DownBt, L"Вниз", [this] { DownBtClick(); }}}) {
    b.Bt->SetCaption(b.Caption);
    b.Bt->SetBounds(0, y, kButtonWidth, kButtonHeight);
    b.Bt->OnClick = b.Click;
    b.Bt->SetParent(this);
    y += kButtonHeight + 2;
  }
  Setup();
}

void TCommandListGrid::AlignControls() {
  ui::TPanel::AlignControls();
  // At the designed width of 380 the grid gets 380 - 75 - 6 = 299 and the buttons start at 305.
  int gridWidth = Width() - kButtonWidth - kGap;
  Grid.SetBounds(0, 0, gridWidth, Height());
  // The command column takes the width the number column leaves.
  int rest = Grid.ClientWidth() - Grid.ColWidth(0) - 2;
  if (rest > 60) Grid.SetColWidth(1, rest);
  for (ui::TButton* b : {&AddBt, &DelBt, &EditBt, &UpBt, &DownBt}) b->SetLeft(gridWidth + kGap);
}

bool TCommandListGrid::HasEntry(int row) const { return list_ && row >= 1 && row <= list_->Count(); }

void TCommandListGrid::SetList(base::TStringList* list) {
  list_ = list;
  // list_ already points at the new list here, and OnSetEditText writes to list_. Text stored by
  // the closing editor would land in the wrong list.
  Grid.HideEditor(false);
  Setup();
  Grid.SelectCell(1, 1);
}

void TCommandListGrid::Setup() {
  TListGridShape shape = ListGridShape(list_ ? list_->Count() : 0);
  if (!shape.Enabled) Grid.HideEditor(false);
  Grid.Options = ui::goGridLines | (shape.Enabled ? ui::goEditing | ui::goDrawFocusSelected : 0u);
  Grid.SetRowCount(shape.RowCount);
  Grid.SetFixedRows(1);
  Grid.SetEnabled(shape.Enabled);
  // Adding needs just a list, even an empty one; the other buttons need an entry to work on.
  AddBt.SetEnabled(list_ != nullptr);
  for (ui::TButton* b : {&DelBt, &EditBt, &UpBt, &DownBt}) b->SetEnabled(shape.Enabled);
  Grid.Invalidate();
}

void TCommandListGrid::DrawCell(int col, int row, const RECT& rect) {
  std::wstring text;
  if (row == 0)
    text = col == 0 ? L"№" : L"Заданные комманды";
  else if (HasEntry(row))
    text = col == 0 ? std::to_wstring(row) : (*list_)[row - 1];
  RECT r = rect;
  r.left += 2;
  Grid.Canvas().DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TCommandListGrid::AddBtClick() {
  if (!list_) return;
  Grid.HideEditor();
  int row = AddCommand(*list_, Grid.Row());
  // The grid must have the new row before it can be selected.
  Setup();
  Grid.SelectCell(1, row);
}

void TCommandListGrid::DelBtClick() {
  if (!list_ || list_->Empty()) return;
  // The edited entry is about to go, so this call passes false where the other buttons use the
  // default.
  Grid.HideEditor(false);
  int row = DeleteCommand(*list_, Grid.Row());
  Setup();
  Grid.SelectCell(Grid.Col(), row);
  Grid.Invalidate();
}

void TCommandListGrid::UpBtClick() {
  if (!list_) return;
  Grid.HideEditor();
  // A move leaves the count as it was, so the grid needs no Setup, just the new selection and a
  // repaint.
  Grid.SelectCell(Grid.Col(), MoveRowUp(*list_, Grid.Row()));
  Grid.Invalidate();
}

void TCommandListGrid::DownBtClick() {
  if (!list_) return;
  Grid.HideEditor();
  Grid.SelectCell(Grid.Col(), MoveRowDown(*list_, Grid.Row()));
  Grid.Invalidate();
}

void TCommandListGrid::EditBtClick() {
  if (!HasEntry(Grid.Row())) return;
  Grid.HideEditor();
  std::wstring& entry = (*list_)[Grid.Row() - 1];
  // The picker works on a copy; the list entry changes only when it answers true.
  std::wstring text = entry;
  TFilePick pick{SourceOverrideFolder, Folder ? Folder() : L"", L"Выбор команды",
                 L"Исполняемые файлы (*.exe; *.com)|*.exe;*.com|Коммандные файлы (*.cmd; *.bat)|*.cmd;*.bat|"
                 L"Все файлы (*.*)|*.*",
                 true};
  if (PagePickers().EditCommand && PagePickers().EditCommand(this, pick, text)) entry = text;
  Grid.Invalidate();
}

}  // namespace editor
