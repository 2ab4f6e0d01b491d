#include "editor/PresetDlg.h"

#include "editor/PresetToggle.h"
#include "engine/CommonProc.h"
#include "engine/InstallProc.h"

namespace editor {

namespace {

const wchar_t* const FormCaption = L"Редактор пресетов";
constexpr int MarkSize = 17;

// The preset of a grid row (rows count from 1); null for the header row.
const TPresetLine* RowPreset(int row) {
  if (row < 1 || row > static_cast<int>(PresetList.size())) return nullptr;
  return &PresetList[static_cast<size_t>(row - 1)];
}

}  // namespace

TPresetFm::TPresetFm(HWND owner) {
  SetupDialogForm(*this, owner, FormCaption, 429, 444);
  PlaceControl(Label1, *this, 8, 8, 413, 14, L"Установите соответствие предварительно заданным наборам");
  PlaceControl(PresetsEdit, *this, 8, 28, 413, 316);
  PresetsEdit.SetColCount(3);
  PresetsEdit.SetColWidth(0, 32);
  PresetsEdit.SetColWidth(1, 33);
  PresetsEdit.SetColWidth(2, 314);
  PresetsEdit.SetDefaultRowHeight(21);
  PresetsEdit.SetFixedRows(1);
  PresetsEdit.Options = ui::goGridLines;
  PresetsEdit.SetRowCount(static_cast<int>(PresetList.size()) + 1);
  PresetsEdit.OnDrawCell = [this](int col, int row, const RECT& rect, ui::TGridDrawState) {
    PresetsEditDrawCell(col, row, rect);
  };
  PresetsEdit.OnDblClick = [this] { PresetsEditDblClick(); };
  struct TSmallButton {
    ui::TButton& button;
    int left, top;
    const wchar_t* text;
  } buttons[] = {
      {SetVisAllBt, 8, 352, L"+"},
      {SellAllBt, 40, 352, L"+"},
      {ReSetVisAllBt, 8, 378, L"-"},
      {ReSetSellAlBt, 40, 378, L"-"},
  };
  for (TSmallButton& b : buttons) PlaceControl(b.button, *this, b.left, b.top, 25, 22, b.text);
  PlaceControl(Label4, *this, 74, 356, 200, 14, L"Выбрать во всех наборах");
  PlaceControl(Label5, *this, 74, 382, 200, 14, L"Отменить во всех наборах");
  SetVisAllBt.OnClick = [this] { SetVisAllBtClick(); };
  SellAllBt.OnClick = [this] { SellAllBtClick(); };
  ReSetVisAllBt.OnClick = [this] { ReSetVisAllBtClick(); };
  ReSetSellAlBt.OnClick = [this] { ReSetSellAlBtClick(); };
  PlaceControl(Bevel1, *this, 8, 406, 413, 2);
  Bevel1.TopBevel = true;
  PlaceOkCancel(*this, OkBt, CancelBt);
}

void TPresetFm::PresetsEditDrawCell(int col, int row, const RECT& rect) {
  ui::TCanvas& c = PresetsEdit.Canvas();
  if (row == 0) {
    static const wchar_t* const headers[] = {L"Вид.", L"Ум.", L"Название набора программ"};
    RECT r = rect;
    r.left += 2;
    c.Brush.SetStyle(ui::bsClear);
    c.DrawText(headers[col], r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  const TPresetLine* preset = RowPreset(row);
  if (!preset) return;
  if (col == 2) {
    RECT r = rect;
    r.left += 2;
    c.Brush.SetStyle(ui::bsClear);
    c.DrawText(TextBeforeSeparator(preset->Text), r,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return;
  }
  const std::wstring& set = col == 0 ? VisibleInPresetStr : SelectedInPresetStr;
  int x = rect.left + (rect.right - rect.left - MarkSize) / 2;
  int y = rect.top + (rect.bottom - rect.top - MarkSize) / 2;
  RECT mark{x, y, x + MarkSize, y + MarkSize};
  UINT state = DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_TRANSPARENT;
  if (PresetSetHas(set, preset->Number)) state |= DFCS_CHECKED;
  DrawFrameControl(c.Handle(), &mark, DFC_BUTTON, state);
}

void TPresetFm::PresetsEditDblClick() {
  const TPresetLine* preset = RowPreset(PresetsEdit.Row());
  if (!preset) return;
  if (PresetsEdit.Col() == 0)
    VisibleInPresetStr = TogglePreset(VisibleInPresetStr, preset->Number);
  else if (PresetsEdit.Col() == 1)
    SelectedInPresetStr = TogglePreset(SelectedInPresetStr, preset->Number);
  else
    return;
  Changed();
}

void TPresetFm::SetVisAllBtClick() {
  VisibleInPresetStr = AllPresetsSet(PresetList);
  Changed();
}

void TPresetFm::SellAllBtClick() {
  SelectedInPresetStr = AllPresetsSet(PresetList);
  Changed();
}

void TPresetFm::ReSetVisAllBtClick() {
  VisibleInPresetStr = EmptyPresetSet();
  Changed();
}

void TPresetFm::ReSetSellAlBtClick() {
  SelectedInPresetStr = EmptyPresetSet();
  Changed();
}

void TPresetFm::Changed() { PresetsEdit.Repaint(); }

bool EditPresets(HWND owner, const std::wstring& itemCaption, std::wstring& visibleInPresets,
                 std::wstring& presets) {
  TPresetFm form(owner);
  form.SetCaption(std::wstring(FormCaption) + L" - " + itemCaption);
  form.VisibleInPresetStr = PresetSetFromText(visibleInPresets);
  form.SelectedInPresetStr = PresetSetFromText(presets);
  if (form.ShowModal() != ui::mrOk) return false;
  presets = PresetTextFromSet(form.SelectedInPresetStr);
  visibleInPresets = PresetTextFromSet(form.VisibleInPresetStr);
  return true;
}

}  // namespace editor
