#include "ui/CheckBox.h"

namespace ui {

TCheckBox::TCheckBox() {
  TabStop = true;
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"BUTTON";
  p.systemClass = true;
  p.style = (p.style & ~WS_CLIPCHILDREN) | ButtonStyle();
}

void TCheckBox::HandleCreated() {
  TWinControl::HandleCreated();
  SendMessageW(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::Checked() const {
  if (!handle_) return checked_;
  return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool v) {
  checked_ = v;
  if (handle_) SendMessageW(handle_, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT TCheckBox::WndProc(UINT msg, WPARAM w, LPARAM l) {
  if (msg == CN_COMMAND && (HIWORD(w) == BN_CLICKED)) {
    checked_ = Checked();
    Click();
    return 0;
  }
  return TWinControl::WndProc(msg, w, l);
}

void TRadioButton::SetChecked(bool v) {
  TCheckBox::SetChecked(v);
  if (v) TurnSiblingsOff();
}

void TRadioButton::TurnSiblingsOff() {
  if (!parent_) return;
  for (TControl* c : parent_->Controls()) {
    auto* r = dynamic_cast<TRadioButton*>(c);
    if (r && r != this && r->checked_) r->TCheckBox::SetChecked(false);
  }
}

LRESULT TRadioButton::WndProc(UINT msg, WPARAM w, LPARAM l) {
  // A radio button reports its click when it gets checked by the arrow keys too;
  // only a change to checked counts.
  if (msg == CN_COMMAND && HIWORD(w) == BN_CLICKED) {
    bool now = Checked();
    bool was = checked_;
    // The system unchecked the other buttons of the group: take their states too.
    if (parent_) {
      for (TControl* c : parent_->Controls()) {
        if (auto* r = dynamic_cast<TRadioButton*>(c)) r->checked_ = r->Checked();
      }
    }
    checked_ = now;
    // The system leaves hidden and disabled buttons of the group checked.
    if (now) TurnSiblingsOff();
    if (now && !was) Click();
    return 0;
  }
  return TCheckBox::WndProc(msg, w, l);
}

}  // namespace ui
