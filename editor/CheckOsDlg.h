#pragma once
// The installation conditions of one program: the lowest and highest
// Windows version of each family, picked from menus of known releases or
// typed, the bitness it suits and how its commands run on 64-bit Windows.
#include <windows.h>

#include "editor/CheckOsRules.h"
#include "editor/DialogForm.h"
#include "engine/InstallProc.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"

namespace editor {

class TCheckOSFm : public ui::TForm {
 public:
  explicit TCheckOSFm(HWND owner);

  ui::TPopupMenu PopupWindows, popupWindowsNT;
  ui::TGroupBox GroupBox1;
  ui::TLabel Label106, Label120;
  ui::TButton cbMinWindowsSb, cbOnlyBelowWindowsSb, cbOnlyBelowWindowsNTSb, cbMinWindowsNTSb;
  ui::TEdit cbMinWindows, cbOnlyBelowWindows, cbOnlyBelowWindowsNT, cbMinWindowsNT;
  ui::TGroupBox GroupBox2;
  ui::TPanel Bevel1;
  ui::TButton OkBt, CancelBt;
  TItemNameLabel ItemNameLb;
  ui::TLabel Label91;
  ui::TComboBox CheckBitsCb;
  ui::TCheckBox RunAsNative64bitAppCb;
  ui::TLabel Label92, Label93;

  // The edit the open menu fills; none while no menu is open.
  ui::TEdit* PopupEdit = nullptr;  // not owned

  // A click of either mouse button on a speed button opens its menu for the
  // edit beside it; the edit is let go when the menu closes, chosen or not.
  void EditSbClick(ui::TButton& button, ui::TEdit& edit, ui::TPopupMenu& menu);
  // A value entry of either menu.
  void WindowsClick(const std::wstring& value);

 private:
  void BuildMenu(ui::TPopupMenu& menu, const TWinVersionMenuLine* lines, int count);
  void PlaceVersionCell(ui::TEdit& edit, ui::TButton& button, ui::TPopupMenu& menu, int left, int top);
};

// Shows the dialog for the program; on OK its WinMinVer, WinMaxVer, WinBits
// and RunAsNative64bitApp take the dialog's values and the answer is true.
bool EditCheckOs(HWND owner, TInstallItem& item);

}  // namespace editor
