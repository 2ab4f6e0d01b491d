/*
 * Pure functions decide what the designer's loop does with a message and where a control goes,
 * touching no window and keeping no state. DesignerStepFor turns a message into an action and a
 * pass-on flag. A drag runs through StartDesignerDrag, whose result the caller keeps and hands to
 * FollowDesignerDrag and FinishDesignerDrag. Key steps and guide lines are worked out from the
 * bounds alone.
 */
#include "skinedit/LiveDesignerRules.h"

#include <algorithm>

namespace {

// A press on the caption, a border box or a scroll bar ends the run and is swallowed, while the
// menu bar gets its click. Other hits, such as a sizing border, are dropped without ending
// anything.
TDesignerStep NonClientLeftDown(WPARAM hit) {
  switch (hit) {
    case HTCAPTION:
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case HTHSCROLL:
    case HTVSCROLL:
      return {TDesignerAction::End, false};
    case HTMENU:
      return {TDesignerAction::None, true};
    default:
      return {TDesignerAction::None, false};
  }
}

TDesignerBounds Sized(TDesignerBounds b, int width, int height) {
  b.Width = std::max(0, width);
  b.Height = std::max(0, height);
  return b;
}

}  // namespace

TDesignerStep DesignerStepFor(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return {TDesignerAction::Pick, false};
    case WM_LBUTTONUP:
      return {TDesignerAction::Finish, true};
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      return {TDesignerAction::Follow, false};
    case WM_RBUTTONDOWN:
      return {TDesignerAction::End, false};
    case WM_RBUTTONUP:
      return {TDesignerAction::RememberPoint, true};
    case WM_KEYDOWN:
      return {TDesignerAction::Keys, false};
    case WM_KEYUP:
      return {TDesignerAction::KeyRelease, false};
    case WM_NCLBUTTONDOWN:
      return NonClientLeftDown(wParam);
    case WM_SETCURSOR:
      return {TDesignerAction::HelpCursor, true};
    case WM_QUIT:
      return {TDesignerAction::Quit, false};
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_INITMENUPOPUP:
      return {TDesignerAction::None, false};
    default:
      return {TDesignerAction::None, true};
  }
}

TDesignerDrag StartDesignerDrag(const TDesignerBounds& b, POINT P, bool shift, bool ctrl) {
  TDesignerDrag d;
  // Ctrl is tested first, so it wins over Shift. With Left 100 and the mouse at 130, dx is -30; a
  // mouse at 150 later gives Left 120.
  if (ctrl) {
    d.Moving = true;
    d.dx = b.Left - P.x;
    d.dy = b.Top - P.y;
  } else if (shift) {
    d.Sizing = true;
    d.dx = b.Width - P.x;
    d.dy = b.Height - P.y;
  }
  return d;
}

// Each position comes from the mouse point and the offsets fixed at the start, so skipped mouse
// moves add up to no error.
TDesignerBounds FollowDesignerDrag(const TDesignerBounds& b, POINT P, const TDesignerDrag& d) {
  TDesignerBounds r = b;
  if (d.Moving) {
    r.Left = P.x + d.dx;
    r.Top = P.y + d.dy;
  }
  if (d.Sizing) r = Sized(r, P.x + d.dx, P.y + d.dy);
  return r;
}

std::optional<TDesignerBounds> FinishDesignerDrag(const TDesignerBounds& b, POINT P, const TDesignerDrag& d) {
  TDesignerBounds r = FollowDesignerDrag(b, P, d);
  if (r == b) return std::nullopt;
  return r;
}

TDesignerBounds DesignerKeyStep(const TDesignerBounds& b, WORD vk, bool shift, bool ctrl) {
  TDesignerBounds r = b;
  int x = vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : 0;
  int y = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : 0;
  // Unlike in a drag, both keys may act at once: Shift+Ctrl+Right widens the control by 1 and
  // moves it right by 1. Other keys leave x and y at 0.
  if (shift) r = Sized(r, r.Width + x, r.Height + y);
  if (ctrl) {
    r.Left += x;
    r.Top += y;
  }
  return r;
}

// The lines stop short of the control on both sides: with Left 50 and Width 20 the horizontal
// pieces cover 0 to 48 and start again at 71.
TGuideLines MoveGuideLines(const TDesignerBounds& b, int FW, int FH) {
  const int L = b.Left, T = b.Top, W = b.Width, H = b.Height;
  return {TGuideLine{{0, T}, {L - 1, T}}, TGuideLine{{L + W + 1, T}, {FW, T}}, TGuideLine{{L, 0}, {L, T - 1}},
          TGuideLine{{L, T + H + 1}, {L, FH}}};
}

TGuideLines SizeGuideLines(const TDesignerBounds& b, int FW, int FH) {
  const int L = b.Left, T = b.Top, W = b.Width, H = b.Height;
  // The last row and column inside the control: Top 10 and Height 5 give bottom 14.
  const int bottom = T + H - 1, right = L + W - 1;
  return {TGuideLine{{0, bottom}, {L - 1, bottom}}, TGuideLine{{L + W + 1, bottom}, {FW, bottom}},
          TGuideLine{{right, 0}, {right, T - 1}}, TGuideLine{{right, T + H + 1}, {right, FH}}};
}
