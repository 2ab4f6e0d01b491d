#pragma once
// A pop-up menu built from items; owner-drawn items draw themselves through
// the item's events. Popup shows the menu and runs the chosen item's OnClick.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/GdiHandle.h"
#include "ui/Canvas.h"
#include "ui/ImageList.h"

namespace ui {

class TMenuItem {
 public:
  std::wstring Caption;  // "-" makes a separator
  std::wstring Name;
  bool Visible = true;
  bool Enabled = true;
  bool Default = false;
  int ImageIndex = -1;
  int Tag = 0;
  std::function<void()> OnClick;
  bool IsSeparator() const { return Caption == L"-"; }
  // An item with items of its own opens them as a submenu.
  std::vector<std::unique_ptr<TMenuItem>> Items;
  TMenuItem& Add(const std::wstring& caption, std::function<void()> onClick = nullptr);
};

class TPopupMenu {
 public:
  TPopupMenu();
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;
  ~TPopupMenu();

  TMenuItem& Add(const std::wstring& caption, std::function<void()> onClick = nullptr);
  std::vector<std::unique_ptr<TMenuItem>>& Items() { return items_; }
  TMenuItem* Find(const std::wstring& name);
  TImageList* Images = nullptr;  // not owned
  bool OwnerDraw = false;

  // Owner drawing (with OwnerDraw): measure sets width and height; draw gets
  // the item's canvas, rectangle and ODS_ state.
  std::function<void(TMenuItem&, int& width, int& height)> OnMeasureItem;
  std::function<void(TMenuItem&, TCanvas&, const RECT&, UINT state)> OnDrawItem;

  // Shows the menu at the screen point and waits for the choice (submenus
  // included); the chosen
  // item's OnClick runs after the menu closed. Returns the item or null; an
  // item its own handler removed from the menu is gone, so is the pointer.
  TMenuItem* Popup(int x, int y);

 private:
  struct TOwnerWindow;
  base::TMenuHandle Build();
  void BuildInto(HMENU menu, std::vector<std::unique_ptr<TMenuItem>>& items);
  std::vector<std::unique_ptr<TMenuItem>> items_;
  std::vector<TMenuItem*> commands_;  // by command id - 1, while the menu shows
  std::unique_ptr<TOwnerWindow> owner_;
};

}  // namespace ui
