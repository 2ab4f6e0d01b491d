/*
 * Builds a native menu from a tree of items each time it is shown, waits for the choice and runs
 * the chosen item's handler. Build numbers the items into commands_, which turns a returned
 * command id back into an item and lets the hidden owner window check item pointers in draw
 * requests. The native menu is temporary; the items persist between calls.
 */
#include "ui/PopupMenu.h"

#include "ui/WinControl.h"

namespace ui {

// The hidden window that owns the menu while it shows and answers its owner-draw requests.
struct TPopupMenu::TOwnerWindow : TWinControl {
  TPopupMenu& menu;
  TCanvas canvas;
  explicit TOwnerWindow(TPopupMenu& m) : menu(m) {}

  void CreateParams(TCreateParams& p) override {
    TWinControl::CreateParams(p);
    p.className = L"ZelvarMenuOwner";
    // A top-level pop-up with the tool-window style, so it gets no taskbar button.
    p.style = WS_POPUP;
    p.exStyle = WS_EX_TOOLWINDOW;
    p.parent = nullptr;
    p.id = nullptr;
  }

  // Compares addresses without following the pointer, so data that matches no current item yields
  // null instead of being dereferenced.
  TMenuItem* ItemOf(ULONG_PTR data) {
    for (TMenuItem* it : menu.commands_) {
      if (reinterpret_cast<ULONG_PTR>(it) == data) return it;
    }
    return nullptr;
  }

  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      if (mis->CtlType == ODT_MENU) {
        if (TMenuItem* it = ItemOf(mis->itemData)) {
          // Default size, 22 high for an item and 8 for a separator; OnMeasureItem may change both
          // values.
          int width = 120, height = it->IsSeparator() ? 8 : 22;
          if (menu.OnMeasureItem) menu.OnMeasureItem(*it, width, height);
          mis->itemWidth = static_cast<UINT>(width);
          mis->itemHeight = static_cast<UINT>(height);
        }
        return TRUE;
      }
    }
    if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
      if (dis->CtlType == ODT_MENU) {
        if (TMenuItem* it = ItemOf(dis->itemData); it && menu.OnDrawItem) {
          // The canvas holds the menu's context just for the handler's duration, because the
          // system owns it.
          canvas.SetHandle(dis->hDC);
          menu.OnDrawItem(*it, canvas, dis->rcItem, dis->itemState);
          canvas.SetHandle(nullptr);
        }
        return TRUE;
      }
    }
    return TWinControl::WndProc(msg, w, l);
  }
};

TPopupMenu::TPopupMenu() : owner_(std::make_unique<TOwnerWindow>(*this)) {}

// Defined here, where TOwnerWindow is a complete type, as unique_ptr needs for deleting it.
TPopupMenu::~TPopupMenu() = default;

TMenuItem& TPopupMenu::Add(const std::wstring& caption, std::function<void()> onClick) {
  // Items are allocated separately, so a returned reference stays valid when the vector grows.
  items_.push_back(std::make_unique<TMenuItem>());
  items_.back()->Caption = caption;
  items_.back()->OnClick = std::move(onClick);
  return *items_.back();
}

// Searches the top level without entering submenus; the first match wins, and null means no match.
TMenuItem* TPopupMenu::Find(const std::wstring& name) {
  for (auto& it : items_) {
    if (it->Name == name) return it.get();
  }
  return nullptr;
}

TMenuItem& TMenuItem::Add(const std::wstring& caption, std::function<void()> onClick) {
  Items.push_back(std::make_unique<TMenuItem>());
  Items.back()->Caption = caption;
  Items.back()->OnClick = std::move(onClick);
  return *Items.back();
}

base::TMenuHandle TPopupMenu::Build() {
  base::TMenuHandle menu(CreatePopupMenu());
  commands_.clear();
  if (menu) BuildInto(menu.get(), items_);
  return menu;
}

// Adds the items of one level and calls itself for submenus, so ids run depth-first through the
// tree.
void TPopupMenu::BuildInto(HMENU m, std::vector<std::unique_ptr<TMenuItem>>& items) {
  for (auto& it : items) {
    commands_.push_back(it.get());
    // The id is the position in commands_ plus one, leaving 0 to mean no choice. Hidden items take
    // a number too: for A, hidden B, C with child D, then E, the ids are 1, 2, 3, 4 and 5.
    UINT cmd = static_cast<UINT>(commands_.size());
    if (!it->Visible) continue;
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_FTYPE;
    mi.wID = cmd;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(it.get());
    mi.fType = it->IsSeparator() ? MFT_SEPARATOR : MFT_STRING;
    if (OwnerDraw) mi.fType |= MFT_OWNERDRAW;
    if (!it->IsSeparator()) {
      mi.fMask |= MIIM_STRING;
      // The cast is needed for the structure's type; inserting an item copies the string and does
      // not write to it.
      mi.dwTypeData = const_cast<wchar_t*>(it->Caption.c_str());
    }
    if (!it->Items.empty()) {
      // The parent menu destroys its submenus with itself.
      HMENU sub = CreatePopupMenu();
      BuildInto(sub, it->Items);
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = sub;
    }
    mi.fState = (it->Enabled ? MFS_ENABLED : MFS_DISABLED) | (it->Default ? MFS_DEFAULT : 0);
    InsertMenuItemW(m, GetMenuItemCount(m), TRUE, &mi);
  }
}

TMenuItem* TPopupMenu::Popup(int x, int y) {
  base::TMenuHandle menu = Build();
  if (!menu) return nullptr;
  HWND owner = owner_->Handle();
  // Without the foreground the menu would not close on a click elsewhere.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id directly instead of posting WM_COMMAND; 0
  // means the menu was dismissed.
  UINT cmd = static_cast<UINT>(
      TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, owner, nullptr));
  menu.reset();
  // The empty message forces a switch back to the owner's queue; without it, the next menu shown
  // may close at once.
  PostMessageW(owner, WM_NULL, 0, 0);
  if (cmd == 0 || cmd > commands_.size()) return nullptr;
  TMenuItem* it = commands_[cmd - 1];
  if (it->Enabled && it->OnClick) {
    auto handler = it->OnClick;  // the handler may rebuild the menu, this item included
    handler();
  }
  // After the handler the pointer is returned without being followed, since the item may be gone.
  return it;
}

}  // namespace ui
