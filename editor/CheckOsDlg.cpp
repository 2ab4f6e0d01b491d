/*
 * Builds the conditions dialog in code and carries one program's limits through it. EditCheckOs
 * splits the stored limits into the edits, runs the form and writes the item back only on OK. Four
 * version cells share two menus, so PopupEdit tells WindowsClick which edit the open menu belongs
 * to.
 */
#include "editor/CheckOsDlg.h"

#include <map>

namespace editor {

TCheckOSFm::TCheckOSFm(HWND owner) {
  SetupDialogForm(*this, owner, L"Условия установки программы", 395, 316);
  SystemMenu = true;
  PlaceItemNameLabel(ItemNameLb, *this, L"Item name");
  PlaceControl(GroupBox1, *this, 8, 30, 379, 118, L" Доступные для установки версии OS ");
  PlaceControl(Label92, GroupBox1, 52, 22, 150, 14, L"Минимальная версия OS");
  PlaceControl(Label93, GroupBox1, 212, 22, 150, 14, L"Максимальная версия OS");
  PlaceControl(Label106, GroupBox1, 12, 48, 36, 14, L"9X:");
  PlaceControl(Label120, GroupBox1, 12, 82, 36, 14, L"NT:");
  BuildMenu(PopupWindows, Win9xMenu, Win9xMenuCount);
  BuildMenu(popupWindowsNT, WinNTMenu, WinNTMenuCount);
  PlaceVersionCell(cbMinWindows, cbMinWindowsSb, PopupWindows, 52, 44);
  PlaceVersionCell(cbOnlyBelowWindows, cbOnlyBelowWindowsSb, PopupWindows, 212, 44);
  PlaceVersionCell(cbMinWindowsNT, cbMinWindowsNTSb, popupWindowsNT, 52, 78);
  PlaceVersionCell(cbOnlyBelowWindowsNT, cbOnlyBelowWindowsNTSb, popupWindowsNT, 212, 78);
  PlaceControl(GroupBox2, *this, 8, 156, 379, 100, L" Доступные для установкм архитектуры ");
  PlaceControl(Label91, GroupBox2, 12, 30, 120, 14, L"Битность системы");
  PlaceControl(CheckBitsCb, GroupBox2, 140, 26, 100, 21);
  // The list is filled in the order of WinBitsEntries, so its item index can be passed straight to
  // StoredWinBits and set from WinBitsEntryIndex.
  for (const wchar_t* entry : WinBitsEntries) CheckBitsCb.Add(entry);
  PlaceControl(RunAsNative64bitAppCb, GroupBox2, 12, 62, 300, 21, L"Запускать как 64бит процесс");
  PlaceControl(Bevel1, *this, 8, 272, 379, 2);
  Bevel1.TopBevel = true;
  PlaceOkCancel(*this, OkBt, CancelBt);
}

void TCheckOSFm::PlaceVersionCell(ui::TEdit& edit, ui::TButton& button, ui::TPopupMenu& menu, int left,
                                  int top) {
  PlaceControl(edit, GroupBox1, left, top, 124, 21);
  PlaceControl(button, GroupBox1, left + 126, top, 22, 21, L"...");
  button.OnClick = [this, &button, &edit, &menu] { EditSbClick(button, edit, menu); };
  // Only the right button is handled here. The left one already arrives through OnClick and would
  // open the menu a second time.
  button.OnMouseUp = [this, &button, &edit, &menu](ui::TMouseButton b, ui::TShiftState, int, int) {
    if (b == ui::TMouseButton::mbRight) EditSbClick(button, edit, menu);
  };
}

void TCheckOSFm::BuildMenu(ui::TPopupMenu& menu, const TWinVersionMenuLine* lines, int count) {
  std::map<std::wstring, ui::TMenuItem*> submenus;
  for (int i = 0; i < count; ++i) {
    const TWinVersionMenuLine& line = lines[i];
    std::function<void()> click;
    // An empty Value still gets a handler, since only null marks a separator. The text is copied
    // into the handler, which outlives this call.
    if (line.Value) click = [this, value = std::wstring(line.Value)] { WindowsClick(value); };
    if (!line.Submenu) {
      menu.Add(line.Value ? line.Caption : L"-", click);
      continue;
    }
    // A reference to the map's slot, so the submenu made below is remembered. Later lines with the
    // same Submenu text join it, adjacent or not.
    ui::TMenuItem*& sub = submenus[line.Submenu];
    if (!sub) sub = &menu.Add(line.Submenu);
    sub->Add(line.Caption, click);
  }
}

void TCheckOSFm::EditSbClick(ui::TButton& button, ui::TEdit& edit, ui::TPopupMenu& menu) {
  // Set before the menu opens, because WindowsClick reads it. An entry's click has to run before
  // Popup returns; a later one would find null and change nothing.
  PopupEdit = &edit;
  POINT p = button.ClientToScreen(POINT{0, button.Height() + 1});
  menu.Popup(p.x, p.y);
  PopupEdit = nullptr;
}

void TCheckOSFm::WindowsClick(const std::wstring& value) {
  if (!PopupEdit) return;
  PopupEdit->SetText(value);
  PopupEdit = nullptr;
}

bool EditCheckOs(HWND owner, TInstallItem& item) {
  TCheckOSFm form(owner);
  form.ItemNameLb.SetCaption(item.Caption);
  TWinVersionParts minVer = SplitWinVersion(item.WinMinVer), maxVer = SplitWinVersion(item.WinMaxVer);
  form.cbMinWindows.SetText(minVer.Win9x);
  form.cbMinWindowsNT.SetText(minVer.WinNT);
  form.cbOnlyBelowWindows.SetText(maxVer.Win9x);
  form.cbOnlyBelowWindowsNT.SetText(maxVer.WinNT);
  form.CheckBitsCb.SetItemIndex(WinBitsEntryIndex(item.WinBits));
  form.RunAsNative64bitAppCb.SetChecked(item.RunAsNative64bitApp);
  if (form.ShowModal() != ui::mrOk) return false;
  // Joining puts the ";" in even if the stored value had none: "5.0.2195" is shown as the NT part
  // and comes back as ";5.0.2195".
  item.WinMinVer = JoinWinVersion({form.cbMinWindows.Text(), form.cbMinWindowsNT.Text()});
  item.WinMaxVer = JoinWinVersion({form.cbOnlyBelowWindows.Text(), form.cbOnlyBelowWindowsNT.Text()});
  // The old value goes in too, so one that matched no entry, and left the list without a choice,
  // survives OK.
  item.WinBits = StoredWinBits(item.WinBits, form.CheckBitsCb.ItemIndex());
  item.RunAsNative64bitApp = form.RunAsNative64bitAppCb.Checked();
  return true;
}

}  // namespace editor
