/*
 * Creates one radio button per text and keeps their checks in step with itemIndex_. A button's
 * click goes to ButtonClicked, which moves the selection and then raises the group's own Click.
 * The group draws its frame and caption itself and stacks the buttons inside.
 */
#include "ui/RadioGroup.h"

#include <algorithm>

namespace ui {

TRadioGroup::TRadioGroup() { SetBounds(0, 0, 185, 105); }

void TRadioGroup::SetItems(const std::vector<std::wstring>& items) {
  items_ = items;
  // Destroys the old buttons; the new ones take the current index as their check, and an index
  // past the new end becomes -1 below.
  buttons_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    auto b = std::make_unique<TRadioButton>();
    b->SetCaption(items_[i]);
    b->SetChecked(static_cast<int>(i) == itemIndex_);
    int index = static_cast<int>(i);
    // The index is captured by value, so each button reports its own position. The group owns the
    // buttons, which makes capturing this possible.
    b->OnClick = [this, index] { ButtonClicked(index); };
    b->SetParent(this);
    buttons_.push_back(std::move(b));
  }
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  AlignControls();
  Invalidate();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  itemIndex_ = index;
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->SetChecked(static_cast<int>(i) == index);
}

void TRadioGroup::ButtonClicked(int index) {
  // Clicking the checked button again raises no Click.
  if (index == itemIndex_) return;
  SetItemIndex(index);
  Click();
}

void TRadioGroup::AlignControls() {
  TWinControl::AlignControls();
  // Also prevents a division by zero below.
  if (buttons_.empty()) return;
  RECT r = ClientRect();
  int top = 16, bottom = r.bottom - 4;
  // Splits the height between the caption and a 4-pixel margin: a client height of 105 and three
  // buttons give 85 / 3 = 28, with tops at 16, 44 and 72.
  int h = (bottom - top) / static_cast<int>(buttons_.size());
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetBounds(8, top + static_cast<int>(i) * h, r.right - 16, std::max(h, 17));
  }
}

void TRadioGroup::FontChanged() {
  TWinControl::FontChanged();
  Invalidate();
}

void TRadioGroup::Paint() {
  TCanvas& c = Canvas();
  RECT frame = ClientRect();
  // Lowers the frame's top line so that the caption sits across it.
  frame.top += 7;
  DrawEdge(c.Handle(), &frame, EDGE_ETCHED, BF_RECT);
  if (!Caption().empty()) {
    SIZE sz = c.TextExtent(Caption());
    // Four pixels wider than the text, two on either side; filling it with the background colour
    // breaks the frame line behind the caption.
    RECT t{8, 0, 8 + sz.cx + 4, sz.cy};
    c.Brush.SetColor(Color());
    c.FillRect(t);
    c.Brush.SetStyle(bsClear);
    t.left += 2;
    c.DrawText(Caption(), t, DT_SINGLELINE | DT_LEFT);
  }
  TWinControl::Paint();
}

}  // namespace ui
