#pragma once
// What the editor's modal dialogs share: a fixed dialog border, Tahoma 8,
// centred over the window that opens them, and the OK and Cancel pair.
#include <windows.h>

#include <string>

#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"

namespace editor {

inline void SetupDialogForm(ui::TForm& form, HWND owner, const std::wstring& caption, int clientWidth,
                            int clientHeight) {
  form.SetBorderStyle(ui::bsDialog);
  form.MinimizeBox = false;
  form.MaximizeBox = false;
  form.Position = ui::poOwnerFormCenter;
  form.PopupParent = owner;
  form.Font().SetName(L"Tahoma");
  form.Font().SetSize(8);
  form.SetCaption(caption);
  form.SetClientSize(clientWidth, clientHeight);
}

inline void PlaceControl(ui::TControl& control, ui::TWinControl& parent, int left, int top, int width,
                         int height, const std::wstring& caption = L"") {
  control.SetParent(&parent);
  control.SetBounds(left, top, width, height);
  if (!caption.empty()) control.SetCaption(caption);
}

// "ОК" (default, ends with OK) and "Отмена" (Escape, ends with Cancel) at
// the bottom right.
inline void PlaceOkCancel(ui::TForm& form, ui::TButton& ok, ui::TButton& cancel) {
  const int width = 75, height = 25, gap = 8;
  int top = form.ClientHeight() - height - gap;
  PlaceControl(cancel, form, form.ClientWidth() - gap - width, top, width, height, L"Отмена");
  PlaceControl(ok, form, cancel.Left() - 6 - width, top, width, height, L"ОК");
  ok.SetDefault(true);
  ok.ModalResult = ui::mrOk;
  cancel.Cancel = true;
  cancel.ModalResult = ui::mrCancel;
}

// The program's caption at the top: bold, centred, cut with an ellipsis.
class TItemNameLabel : public ui::TLabel {
 protected:
  void DoDrawText(RECT& r, UINT flags) override {
    ui::TLabel::DoDrawText(r, flags | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
  }
};

inline void PlaceItemNameLabel(TItemNameLabel& label, ui::TForm& form, const std::wstring& caption) {
  label.SetAutoSize(false);
  PlaceControl(label, form, 8, 8, form.ClientWidth() - 16, 16);
  label.SetCaption(caption.empty() ? L" " : caption);
  label.Alignment = ui::taCenter;
  label.SetParentFont(false);
  label.Font().Assign(form.Font());
  label.Font().SetStyle(ui::fsBold);
}

}  // namespace editor
