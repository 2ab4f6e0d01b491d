#pragma once
// The flat one-pixel frame that the windowed list, memo and tree draw into
// their non-client area in place of the system's sunken edge, and the extra
// inner border some of them keep between the frame and their client area.
#include <windows.h>

#include "ui/Color.h"
#include "ui/Control.h"

namespace controls {

// The designer's colours when it outlines the control, else the highlight
// colour while the control has the focus and the button shadow otherwise.
ui::TColor FlatFrameColor(const ui::TControl* Control, bool Focused);

// After the system's WM_NCCALCSIZE: the client rectangle less BorderWidth
// on every side (never below an empty rectangle).
void ShrinkClientByBorder(WPARAM w, LPARAM l, int BorderWidth);

// Draws the frame into the window's non-client area: the outer line in
// FrameColor, then (when InnerLine) a second line in Color over the system's
// inner edge, and the BorderWidth band inside the edge in Color.
void PaintFlatFrame(HWND Wnd, ui::TColor FrameColor, bool InnerLine, ui::TColor Color, int BorderWidth);

// A standard control measures its frame before it is subclassed: once it
// is, the frame is measured again with the band.
void RecalcFrame(HWND Wnd);

// Repaints the whole non-client area (the frame follows the focus).
void RedrawFrame(HWND Wnd);

}  // namespace controls
