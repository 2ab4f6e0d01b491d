#pragma once
// A framed group of radio buttons, one per line of Items; ItemIndex is the
// checked one (-1: none).
#include <memory>
#include <string>
#include <vector>

#include "ui/CheckBox.h"
#include "ui/WinControl.h"

namespace ui {

class TRadioGroup : public TWinControl {
 public:
  TRadioGroup();
  void SetItems(const std::vector<std::wstring>& items);
  const std::vector<std::wstring>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  TRadioButton* Button(int index) { return buttons_.at(static_cast<size_t>(index)).get(); }

 protected:
  void Paint() override;
  void AlignControls() override;
  void FontChanged() override;

 private:
  void ButtonClicked(int index);
  std::vector<std::wstring> items_;
  std::vector<std::unique_ptr<TRadioButton>> buttons_;
  int itemIndex_ = -1;
};

}  // namespace ui
