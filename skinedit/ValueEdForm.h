#pragma once
// The common frame of the skin editor's value dialogs: a dialog border, a
// group box "Свойства: " over the OK and Cancel buttons, centred over the
// main window.
#include <string>

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"

class TValueEdFm : public ui::TForm {
 public:
  TValueEdFm(const std::wstring& caption, HWND owner);
  ui::TButton OkBt;
  ui::TButton CancelBt;
  ui::TGroupBox ControlEdGb;

  // The group box caption with the key's name added.
  void ShowKeyName(const std::wstring& key);
};
