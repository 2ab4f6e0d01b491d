#pragma once
// A container that scrolls its children vertically. Children aligned to the
// top are stacked one under the other with Spacing between them, so a child
// that changes its height moves the ones below it (Reflow). The children's
// Top is where they stand in the visible area, as the scroll moves them.
#include "ui/WinControl.h"

namespace ui {

class TScrollBox : public TWinControl {
 public:
  TScrollBox();
  int Spacing = 4;    // around and between top-aligned children
  int LineStep = 16;  // one arrow click; a wheel notch is three
  int ScrollPos() const { return pos_; }
  void SetScrollPos(int pos);
  // The height of what the children cover, scrolled or not.
  int Range() const { return range_; }
  int MaxScrollPos() const;
  // Scrolls so that the control (a child or a deeper descendant) is in view;
  // one taller than the view shows its top.
  void ScrollInView(TControl* c);
  // Stacks the top-aligned children again and updates the scroll range.
  void Reflow() { AlignControls(); }

 protected:
  void CreateParams(TCreateParams& p) override;
  void HandleCreated() override;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override;
  void AlignControls() override;

 private:
  void UpdateScrollBar();
  int ContentWidth() const;
  void Scroll(UINT code);
  int pos_ = 0;
  int range_ = 0;
  bool aligning_ = false;
};

// Where a control stands inside an ancestor's client area: the vertical
// extent [top, bottom) of c relative to ancestor, or false when c is not inside it.
bool ControlSpanIn(const TControl* c, const TWinControl* ancestor, int& top, int& bottom);
// The scroll position that brings [top, bottom) of the content into a view of
// height view scrolled to pos (content coordinates: pos included).
int ScrollPosToShow(int pos, int view, int top, int bottom);

}  // namespace ui
