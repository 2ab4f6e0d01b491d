#include "editor/PresetsPanel.h"

#include "controls/MyDialogs.h"
#include "editor/PageLogic.h"
#include "editor/PageRules.h"
#include "engine/ConfigSettings.h"
#include "engine/InstallProc.h"

using namespace controls;

namespace editor {

namespace {
constexpr int kMargin = 12, kMark = 17;
}

TPresetsPanel::TPresetsPanel() {
  SetBounds(0, 0, 620, 500);
  PresetGb.SetCaption(L"Редактирование пресетов");
  PresetGb.SetBounds(0, 0, 600, 330);
  PresetGb.SetAlign(ui::alTop);
  PresetGb.SetParent(this);
  PresetPageGb.SetCaption(L"Страница пресетов");
  PresetPageGb.SetBounds(0, 0, 600, 52);
  PresetPageGb.SetAlign(ui::alTop);
  PresetPageGb.SetParent(this);

  PresetsEdit.SetColCount(4);
  PresetsEdit.SetColWidth(0, 21);
  PresetsEdit.SetColWidth(1, 30);
  PresetsEdit.SetColWidth(2, 291);
  PresetsEdit.SetColWidth(3, 272);
  PresetsEdit.SetDefaultRowHeight(21);
  PresetsEdit.SetFixedRows(1);
  PresetsEdit.TabStop = true;
  PresetsEdit.SetBounds(kMargin, 22, 480, 296);
  PresetsEdit.SetParent(&PresetGb);
  // The margin of 95 keeps the button column free: 12 to the edge, 75 for the buttons and 8
  // between them and the grid.
  PresetGb.Stretch(&PresetsEdit, kMargin + 75 + 8);
  int y = 22;
  for (auto [bt, caption] : {std::pair{&PresetsEditAddBt, L"Добавить"},
                             {&PresetsEditDelBt, L"Удалить"},
                             {&PresetsEditEditBt, L"Изменить"},
                             {&PresetsEditUpBt, L"Вверх"},
                             {&PresetsEditDownBt, L"Вниз"}}) {
    bt->SetCaption(caption);
    bt->SetBounds(0, y, 75, 23);
    bt->SetParent(&PresetGb);
    PresetGb.KeepRight(bt, kMargin);
    y += 27;
  }
  PresetPageEnableCb.SetCaption(L"Отображать страницу пресетов");
  PresetPageEnableCb.SetBounds(kMargin, 24, 300, 17);
  PresetPageEnableCb.SetParent(&PresetPageGb);

  PresetsEdit.OnDrawCell = [this](int col, int row, const RECT& rect, ui::TGridDrawState) {
    PresetsEditDrawCell(col, row, rect);
  };
  PresetsEdit.OnSelectCell = [this](int col, int row, bool&) { PresetsEditSelectCell(col, row); };
  PresetsEdit.OnGetEditText = [this](int col, int row, std::wstring& text) {
    if (!HasPreset(row)) return;
    if (col == 2) text = PresetName(PresetList[row - 1]);
    if (col == 3) text = PresetDescription(PresetList[row - 1]);
  };
  PresetsEdit.OnSetEditText = [this](int col, int row, const std::wstring& text) {
    if (!HasPreset(row)) return;
    if (col == 2) SetPresetName(PresetList[row - 1], text);
    if (col == 3) SetPresetDescription(PresetList[row - 1], text);
  };
  PresetsEdit.OnKeyPress = [this](wchar_t& key) {
    // Space does in the mark column what a double click does. Zeroing the key consumes it, and in
    // the other columns it stays an ordinary character.
    if (key == L' ' && PresetsEdit.Col() == 1 && HasPreset(PresetsEdit.Row())) {
      MarkDefault(PresetsEdit.Row());
      key = 0;
    }
  };
  PresetsEdit.OnDblClick = [this] {
    if (PresetsEdit.Col() == 1) MarkDefault(PresetsEdit.Row());
  };
  PresetsEditAddBt.OnClick = [this] { PresetsEditAddBtClick(); };
  PresetsEditDelBt.OnClick = [this] { PresetsEditDelBtClick(); };
  PresetsEditUpBt.OnClick = [this] { PresetsEditUpBtClick(); };
  PresetsEditDownBt.OnClick = [this] { PresetsEditDownBtClick(); };
  PresetsEditEditBt.OnClick = [this] { PresetsEditEditBtClick(); };
}

// Name and description share what the number and the mark leave, as 291 to 272.
void TPresetsPanel::AlignControls() {
  // The base class goes first, since FitColumns works from the width the grid has after alignment.
  ui::TScrollBox::AlignControls();
  FitColumns();
}

void TPresetsPanel::FitColumns() {
  int rest = PresetsEdit.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4 - 21 - 30 - 4;
  if (rest < 120) return;
  // The description takes the remainder, so rounding loses no pixel. With a grid of 480 and a
  // scroll bar of 17, rest is 404, the name gets 208 and the description 196.
  int name = rest * 291 / (291 + 272);
  PresetsEdit.SetColWidth(2, name);
  PresetsEdit.SetColWidth(3, rest - name);
}

// Guards each access to PresetList[row - 1] from a grid event: row 0 is the heading, and with an
// empty list no row passes, even if the grid still has one below the heading.
bool TPresetsPanel::HasPreset(int row) const {
  return row >= 1 && row <= static_cast<int>(PresetList.size());
}

void TPresetsPanel::Setup() {
  TListGridShape shape = ListGridShape(static_cast<int>(PresetList.size()));
  if (!shape.Enabled) PresetsEdit.HideEditor(false);
  PresetsEdit.SetRowCount(shape.RowCount);
  PresetsEdit.SetFixedRows(1);
  PresetsEdit.SetEnabled(shape.Enabled);
  for (ui::TButton* b : {&PresetsEditDelBt, &PresetsEditEditBt, &PresetsEditUpBt, &PresetsEditDownBt})
    b->SetEnabled(shape.Enabled);
  // Run by hand because the list may have become empty or gained its first preset without a change
  // of cell, and the editing option depends on that.
  PresetsEditSelectCell(PresetsEdit.Col(), PresetsEdit.Row());
  PresetsEdit.Invalidate();
}

void TPresetsPanel::Fill() {
  PresetsEdit.HideEditor(false);
  PresetsEdit.Options = ui::goGridLines;
  Setup();
  PresetsEdit.SelectCell(2, 1);
  PresetPageEnableCb.SetChecked(EnablePresetsPage);
}

bool TPresetsPanel::Store() {
  PresetsEdit.HideEditor();
  EnablePresetsPage = PresetPageEnableCb.Checked();
  return true;
}

void TPresetsPanel::PresetsEditSelectCell(int col, int row) {
  // Editing is granted only for a name or description that exists, so no text editor opens over
  // the number or the default mark.
  bool edit = (col == 2 || col == 3) && !PresetList.empty();
  PresetsEdit.Options = ui::goGridLines | ui::goDrawFocusSelected | (edit ? ui::goEditing : 0u);
  (void)row;
}

void TPresetsPanel::PresetsEditDrawCell(int col, int row, const RECT& rect) {
  ui::TCanvas& c = PresetsEdit.Canvas();
  std::wstring text;
  if (row == 0) {
    const wchar_t* headers[] = {L"№", L"Ум.", L"Название набора программ", L"Описание набора программ"};
    text = headers[col];
  } else if (HasPreset(row)) {
    const TPresetLine& line = PresetList[row - 1];
    if (col == 0) text = std::to_wstring(line.Number);
    if (col == 1) {
      // Centres the mark in its cell: a cell from 21 to 51 gives a left edge of (21 + 51 - 17) / 2
      // = 27 and a right edge of 44.
      RECT m{(rect.left + rect.right - kMark) / 2, (rect.top + rect.bottom - kMark) / 2, 0, 0};
      m.right = m.left + kMark;
      m.bottom = m.top + kMark;
      UINT state = DFCS_BUTTONRADIO | DFCS_FLAT | (line.Number == DefaultPreset ? DFCS_CHECKED : 0u) |
                   (PresetsEdit.Enabled() ? 0u : DFCS_INACTIVE);
      DrawFrameControl(c.Handle(), &m, DFC_BUTTON, state);
      return;
    }
    if (col == 2) text = PresetName(line);
    if (col == 3) text = PresetDescription(line);
  }
  RECT r = rect;
  r.left += 2;
  c.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TPresetsPanel::MarkDefault(int row) {
  if (!HasPreset(row)) return;
  // The default is kept as the preset's Number, not its row. The whole grid is repainted because
  // the row that held the mark before must lose it.
  DefaultPreset = PresetList[row - 1].Number;
  PresetsEdit.Invalidate();
}

void TPresetsPanel::PresetsEditAddBtClick() {
  PresetsEdit.HideEditor();
  // The call takes a grid row, or 0 for an empty list, but answers with an index into PresetList.
  // A negative answer means that no number is free.
  int index = AddPreset(PresetList.empty() ? 0 : PresetsEdit.Row());
  if (index < 0) {
    std::wstring text = L"Нельзя добавить пресет.##Все номера пресетов от 1 до " +
                        std::to_wstring(MaxPresetNumber) + L" уже заняты.";
    if (OnRefused)
      OnRefused(text);
    else
      MyMessageDlg(text, L"Ошибка.", mtError, MsgDlgBtn(mbOK));
    return;
  }
  // Setup has to come before the selection, since the new row does not exist in the grid until the
  // row count is raised.
  Setup();
  PresetsEdit.SelectCell(PresetsEdit.Col(), index + 1);
  PresetsEdit.Invalidate();
}

void TPresetsPanel::PresetsEditDelBtClick() {
  if (!HasPreset(PresetsEdit.Row())) return;
  PresetsEdit.HideEditor(false);
  int row = PresetsEdit.Row();
  DeletePreset(row - 1);
  Setup();
  // Keeping the row number selects the preset that followed the deleted one. Deleting row 3 of 3
  // clamps to 2, and deleting the last preset gives row 1, because the inner max keeps the upper
  // bound from falling below the lower.
  PresetsEdit.SelectCell(PresetsEdit.Col(),
                         std::clamp(row, 1, std::max(1, static_cast<int>(PresetList.size()))));
  PresetsEdit.Invalidate();
}

void TPresetsPanel::PresetsEditUpBtClick() {
  PresetsEdit.HideEditor();
  // MoveRowUp works in grid rows, not list indexes, and its result is the row to select, so the
  // selection follows the moved preset.
  PresetsEdit.SelectCell(PresetsEdit.Col(), MoveRowUp(PresetList, PresetsEdit.Row()));
  PresetsEdit.Invalidate();
}

void TPresetsPanel::PresetsEditDownBtClick() {
  PresetsEdit.HideEditor();
  PresetsEdit.SelectCell(PresetsEdit.Col(), MoveRowDown(PresetList, PresetsEdit.Row()));
  PresetsEdit.Invalidate();
}

void TPresetsPanel::PresetsEditEditBtClick() {
  PresetsEdit.HideEditor();
  PresetsEdit.Invalidate();
}

std::vector<std::pair<std::wstring, ui::TCollapsibleGroupBox*>> TPresetsPanel::CollapsibleBoxes() {
  return {{L"PresetGb", &PresetGb}, {L"PresetPageGb", &PresetPageGb}};
}

}  // namespace editor
