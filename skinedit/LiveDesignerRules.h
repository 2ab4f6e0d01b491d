#pragma once
// The live designer's rules apart from the window: what each message of its
// loop does, the arithmetic of moving and sizing a control, and where its
// guide lines run.
#include <windows.h>

#include <array>
#include <optional>

enum class TDesignerAction {
  None,
  Pick,           // left button down: select the control under the mouse
  Finish,         // left button up: end a move or a resize
  Follow,         // the mouse moved
  End,            // the run ends
  RememberPoint,  // right button up
  Keys,           // key down
  KeyRelease,     // key up
  HelpCursor,     // the cursor is asked for
  Quit            // WM_QUIT: the run ends and the quit goes on to the program's loop
};

struct TDesignerStep {
  TDesignerAction Action;
  bool PassOn;  // translated and dispatched afterwards (while the run goes on)
  bool operator==(const TDesignerStep&) const = default;
};

// What the loop does with a message (wParam only matters to WM_NCLBUTTONDOWN).
TDesignerStep DesignerStepFor(UINT msg, WPARAM wParam);

struct TDesignerBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TDesignerBounds&) const = default;
};

// A move or a resize under way: the offsets between the control's corner (or
// size) and the mouse, kept while it is dragged.
struct TDesignerDrag {
  bool Moving = false, Sizing = false;
  int dx = 0, dy = 0;
};

// Left button down on a control at the screen point P. Ctrl moves, Shift
// sizes; with both held the control moves (one pair of offsets serves only one).
TDesignerDrag StartDesignerDrag(const TDesignerBounds& b, POINT P, bool shift, bool ctrl);
// The bounds while the mouse is at P; sizes never fall below 0.
TDesignerBounds FollowDesignerDrag(const TDesignerBounds& b, POINT P, const TDesignerDrag& d);
// The bounds when the button goes up at P; none when they stay as they are.
std::optional<TDesignerBounds> FinishDesignerDrag(const TDesignerBounds& b, POINT P, const TDesignerDrag& d);
// One arrow key press: with Shift it sizes, with Ctrl it moves, one pixel;
// sizes never fall below 0.
TDesignerBounds DesignerKeyStep(const TDesignerBounds& b, WORD vk, bool shift, bool ctrl);

struct TGuideLine {
  POINT From, To;  // To itself is not drawn
  bool operator==(const TGuideLine& o) const {
    return From.x == o.From.x && From.y == o.From.y && To.x == o.To.x && To.y == o.To.y;
  }
};
using TGuideLines = std::array<TGuideLine, 4>;
// The control's top and left edges drawn out to the window's edges.
TGuideLines MoveGuideLines(const TDesignerBounds& b, int formWidth, int formHeight);
// Its bottom and right edges drawn out likewise.
TGuideLines SizeGuideLines(const TDesignerBounds& b, int formWidth, int formHeight);
