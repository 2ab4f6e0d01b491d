#pragma once
// The standard drop-down list: a closed box showing the chosen item, its
// list dropping below. The items live in the object too, so they survive the
// window's recreation.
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
  const std::vector<std::wstring>& Items() const { return items_; }
  // The chosen item, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The chosen item's text, empty for none.
  std::wstring Text() const;
  // Chooses the item with the text (any case); false, changing nothing, when there is none.
  bool SelectText(const std::wstring& text);
  int DropDownCount = 12;
  void SetBounds(int left, int top, int width, int height) override;
  // The user chose another item.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  std::vector<std::wstring> items_;
  int itemIndex_ = -1;  // kept while there is no window
};

}  // namespace ui
