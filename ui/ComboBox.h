#pragma once
// The standard drop-down list (a combo box without an edit). The entries
// live in the object too, so they survive the window's recreation.
#include <string>
#include <vector>

#include "ui/WinControl.h"

namespace ui {

class TComboBox : public TWinControl {
 public:
  TComboBox();

  int Count() const { return static_cast<int>(items_.size()); }
  int Add(const std::wstring& text);
  void Clear();
  const std::wstring& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  // The chosen entry, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The chosen entry's text; empty when none is chosen.
  std::wstring Text() const;
  // Entries the dropped-down list shows without scrolling.
  int DropDownCount = 8;

  TNotifyEvent OnChange;  // the user chose another entry

  // The height is that of the closed box; the window reaches down over the list.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  std::vector<std::wstring> items_;
  int itemIndex_ = -1;  // kept while there is no window
};

}  // namespace ui
