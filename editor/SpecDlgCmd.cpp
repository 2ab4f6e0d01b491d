#include "editor/SpecDlg.h"

#include <iterator>

#include "editor/CommandLineEdit.h"
#include "editor/SpecDlgShared.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"

namespace editor {

namespace {

const wchar_t* const NoPrefixEntry = L"Без префикса";

}  // namespace

TMyCmdDialog::TMyCmdDialog() {
  FPanel.Name = L"CmdPanel";
  FPanel.TabStop = true;
  struct TPart {
    ui::TControl& control;
    const wchar_t* name;
    RECT bounds;  // left, top, width, height
    const wchar_t* text;
  } parts[] = {
      {PachLabel, L"PachLabel", {0, 2, 90, 21}, L"Путь к файлу:"},
      {FCheckBox, L"AbcCb", {73, 0, 246, 21}, L"Преобразовать пути в относительные"},
      {FLabel2, L"CmdLabel", {0, 28, 90, 21}, L"Параметры:"},
      {FEdit, L"CmdEdit", {73, 26, 246, 21}, L""},
      {FLabel3, L"PrefixLabel", {0, 54, 90, 21}, L"Префикс:"},
      {FComboBox, L"PrefixComboBox", {73, 52, 246, 21}, L""},
  };
  for (TPart& part : parts) {
    part.control.Name = part.name;
    part.control.SetBounds(part.bounds.left, part.bounds.top, part.bounds.right, part.bounds.bottom);
    part.control.SetCaption(part.text);
    part.control.SetParent(&FPanel);
  }
  for (ui::TLabel* l : {&PachLabel, &FLabel2, &FLabel3}) l->SetAutoSize(false);
  FCheckBox.SetChecked(true);
  FComboBox.Add(NoPrefixEntry);
  for (const wchar_t* prefix : CommandPrefixes) FComboBox.Add(prefix);
  FComboBox.SetItemIndex(0);
}

TMyCmdDialog::~TMyCmdDialog() = default;

bool TMyCmdDialog::Execute(HWND owner) {
  return dialog_kit::RunOpenDialog(owner, Settings, ShowParamBox ? L"CMDDLG" : L"CMDDLGSMALL", HookProc,
                                   this);
}

UINT_PTR CALLBACK TMyCmdDialog::HookProc(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  auto* self = dialog_kit::DialogObject<TMyCmdDialog>(dlg, msg, l);
  if (!self) return 0;
  try {
    if (msg == WM_NOTIFY) {
      auto* n = reinterpret_cast<OFNOTIFYW*>(l);
      if (n->hdr.code == CDN_INITDONE) self->DoShow(dlg);
      if (n->hdr.code == CDN_FILEOK) self->DoClose();
    } else if (msg == WM_SIZE && self->templ_) {
      self->DoResize();
    }
  } catch (...) {
    ui::Application.HandleException();
  }
  return 0;
}

void TMyCmdDialog::DoShow(HWND templ) {
  templ_ = templ;
  dialog_ = GetParent(templ);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{&FLabel2, &FEdit, &FLabel3, &FComboBox})
    c->SetVisible(ShowParamBox);
  FEdit.SetText(CmdParam);
  FCheckBox.SetChecked(IsRelFilePath);
  dialog_kit::TakeDialogFont(dialog_, FPanel);
  FPanel.AttachTo(dialog_);
  int check = FCheckBox.Height(), edit = FEdit.Height(), combo = WindowHeight(FComboBox.Handle());
  int content = ShowParamBox ? edit + 6 + check + 6 + combo : check;
  RECT r = dialog_kit::ExtPanelRect(templ, dialog_, Settings.ShowHelp, content);
  RECT types = dialog_kit::ChildRect(dialog_, GetDlgItem(dialog_, dialog_kit::FileTypeComboId));
  int left = types.left - r.left, width = RectWidth(types);
  FCheckBox.SetBounds(left, 0, width, check);
  FEdit.SetBounds(left, check + 6 - 1, width, edit);
  FComboBox.SetBounds(left, check + 6 + edit + 6 - 1, width, combo);
  FLabel2.SetTop(FEdit.Top() + 2);
  FLabel3.SetTop(FComboBox.Top() + 2);
  FPanel.SetBounds(r.left, r.top, RectWidth(r), RectHeight(r));
  int prefix = 0;
  for (int i = 0; i < static_cast<int>(std::size(CommandPrefixes)); ++i)
    if (CmdPrefix == CommandPrefixes[i]) prefix = i + 1;
  FComboBox.SetItemIndex(prefix);
  ui::CentreOverOwner(dialog_);
  kept_.RelativeNow = [this] { return FCheckBox.Checked(); };
  kept_.OnKept = [this] { DoClose(); };
  kept_.Start(dialog_, Settings, IsRelFilePath);
}

void TMyCmdDialog::DoResize() {
  if (!FPanel.HandleAllocated()) return;
  RECT types = dialog_kit::ChildRect(dialog_, GetDlgItem(dialog_, dialog_kit::FileTypeComboId));
  int width = RectWidth(types);
  FEdit.SetWidth(width);
  FComboBox.SetWidth(width);
  FCheckBox.SetWidth(width);
  FPanel.SetWidth(FEdit.Left() + FEdit.Width());
}

void TMyCmdDialog::DoClose() {
  CmdParam = FEdit.Text();
  IsRelFilePath = FCheckBox.Checked();
  int i = FComboBox.ItemIndex();
  FPrefix = i > 0 ? FComboBox.Item(i) : std::wstring();
  CmdPrefix = FPrefix;
}

}  // namespace editor
