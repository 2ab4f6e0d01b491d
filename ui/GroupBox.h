#pragma once
// A framed box with a caption in its top edge, hosting controls; and the
// collapsible kind with a small "-"/"+" button in its top right corner,
// which folds the box down to the button's height and back.
#include "ui/Button.h"
#include "ui/WinControl.h"

namespace ui {

class TGroupBox : public TWinControl {
 public:
  TGroupBox();

 protected:
  void Paint() override;
};

class TCollapsibleGroupBox : public TGroupBox {
 public:
  TCollapsibleGroupBox();
  // Caption "-" while expanded, "+" while collapsed; its click toggles the box.
  TButton ToggleBt;
  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool v);
  // The height the box takes when expanded (the height it had before it collapsed).
  int ExpandedHeight() const { return collapsed_ ? expandedHeight_ : Height(); }
  int CollapsedHeight() const { return ToggleBt.Height() + 6; }
  // Flips the state and brings the box into view of its scroll box.
  void Toggle();
  // Into view of the nearest scroll box around it.
  void ScrollIntoView();
  TNotifyEvent OnToggle;
  // Folded, the box's controls (but its button) are out of the tab order.
  bool ChildFocusable(const TControl* child) const override { return !collapsed_ || child == &ToggleBt; }

 protected:
  void BoundsChanged() override;
  void Paint() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;

 private:
  void PlaceButton();
  void GiveFocusBack();
  HWND focusBeforePress_ = nullptr;  // not owned
  bool collapsed_ = false;
  int expandedHeight_ = 0;
};

}  // namespace ui
