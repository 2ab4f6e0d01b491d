#pragma once
// The pop-up menu of the editor's path and text edits: the edit commands and,
// in the submenu "Вставить переменную", the names of variables to insert in
// place of the selection.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/Edit.h"

namespace editor {

extern const std::array<const wchar_t*, 5> BuiltInVarNames;
extern const std::array<const wchar_t*, 16> SystemVarNames;

class TEditExtendetMenu {
 public:
  struct TItem {
    std::wstring Caption;  // "-" makes a separator
    bool Enabled = true;
    std::function<void()> OnClick;
  };
  TEditExtendetMenu();
  // The edit the menu works on; none makes every action do nothing.
  ui::TEdit* PopupEdit() const { return edit_; }  // not owned
  void SetPopupEdit(ui::TEdit* edit) { edit_ = edit; }
  // The items' enabled states for the edit (the menu's pop-up handler).
  void EditExtendetMenuPopup();
  // Shows the menu for the edit at a screen point and runs the chosen item.
  void PopupFor(ui::TEdit& edit, int x, int y);
  // The edit shows this menu as its context menu (the menu outlives it).
  void Attach(ui::TEdit& edit);
  // Replaces the edit's selection, or inserts at the caret.
  void SysVarMiClick(const std::wstring& variable);

  std::vector<TItem> Items;        // the edit commands, in menu order
  std::vector<TItem> SysVarItems;  // the submenu
  TItem* Find(const std::wstring& caption);

 private:
  void Send(UINT msg, WPARAM w = 0, LPARAM l = 0);
  void AddHeading(const wchar_t* caption);
  ui::TEdit* edit_ = nullptr;
};

}  // namespace editor
