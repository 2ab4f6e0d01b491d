/*
 * Lays out the dialog frame in the constructor; OK and Cancel end it through their modal results,
 * and ShowKeyName completes the group caption afterwards.
 */
#include "skinedit/ValueEdForm.h"

TValueEdFm::TValueEdFm(const std::wstring& caption, HWND owner) {
  SetCaption(caption);
  SetBorderStyle(ui::bsDialog);
  Position = ui::poMainFormCenter;
  PopupParent = owner;
  Font().SetName(L"Tahoma");
  SetClientSize(488, 359);
  ControlEdGb.SetCaption(L"Свойства: ");
  ControlEdGb.SetBounds(8, 6, 472, 306);
  ControlEdGb.SetParent(this);
  OkBt.SetCaption(L"ОК");
  OkBt.ModalResult = ui::mrOk;
  OkBt.SetDefault(true);
  OkBt.SetBounds(304, 322, 84, 28);
  OkBt.SetParent(this);
  CancelBt.SetCaption(L"Отмена");
  CancelBt.ModalResult = ui::mrCancel;
  CancelBt.Cancel = true;
  CancelBt.SetBounds(396, 322, 84, 28);
  CancelBt.SetParent(this);
}

// Extends the current caption instead of replacing it, so a second call would show both keys.
void TValueEdFm::ShowKeyName(const std::wstring& key) {
  ControlEdGb.SetCaption(ControlEdGb.Caption() + L" " + key + L" ");
}
