#pragma once
// What the editor's open dialogs share: the ids of the system dialog's own
// controls, the dialog run with a template and hook of ours, and the place of
// our panels in it. Only the dialogs' own sources include it.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include "editor/SpecDlg.h"
#include "ui/Control.h"

namespace editor {

namespace dialog_kit {

// Ids of the open dialog's own controls.
constexpr int PlaceholderId = 1119;    // stc32
constexpr int FileTypeComboId = 1136;  // cmb1

// The child's rectangle in the parent's client coordinates; empty for none.
RECT ChildRect(HWND parent, HWND child);
// The dialog's font for the panels we add, so they look like its own rows.
void TakeDialogFont(HWND dialog, ui::TControl& panel);
// The open dialog with the template and hook given (none: the plain dialog,
// centred over its owner); self goes to the hook as the dialog's object.
bool RunOpenDialog(HWND owner, TOpenDialogSettings& s, const wchar_t* templ, LPOFNHOOKPROC hook, void* self);
// Where the relative-path panel goes below the system's controls.
RECT ExtPanelRect(HWND templ, HWND dialog, bool showHelp, int contentHeight);

// The hook's object, kept by the dialog from its WM_INITDIALOG on.
template <class T>
T* DialogObject(HWND dlg, UINT msg, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    auto* ofn = reinterpret_cast<OPENFILENAMEW*>(l);
    SetWindowLongPtrW(dlg, DWLP_USER, ofn->lCustData);
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(dlg, DWLP_USER));
}

}  // namespace dialog_kit

}  // namespace editor
