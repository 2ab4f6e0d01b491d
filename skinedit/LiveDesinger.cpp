#include "skinedit/LiveDesinger.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/WinControl.h"

using namespace controls;

namespace {

constexpr UINT_PTR HookId = 0x4C44;  // the designer's subclass of the hooked form

HCURSOR HelpCursor() { return LoadCursorW(nullptr, IDC_HELP); }

// An arrow with a small dotted box below its tip: the system has no cursor
// for dragging a control, so it is drawn here once.
HCURSOR DragCursor() {
  // B is a black pixel, W a white one and a dot leaves the screen as it is. The tip at row 0,
  // column 0 matches the hot spot 0, 0 given to CreateCursor.
  static const char* const shape[] = {
      "B...........", "BB..........", "BWB.........", "BWWB........", "BWWWB.......", "BWWWWB......",
      "BWWWWWB.....", "BWWWWWWB....", "BWWWWWWWB...", "BWWWWWWWWB..", "BWWWWWBBBBB.", "BWWBWWB.....",
      "BWB.BWWB....", "BB..BWWB....", "B....BWWB...", ".....BWWB...", "......BB....",
  };
  static HCURSOR cursor = [] {
    BYTE andMask[32 * 4], xorMask[32 * 4];
    // A set AND bit with a clear XOR bit keeps the screen pixel, so the cursor starts out fully
    // transparent. Clearing the AND bit makes a pixel black, and setting its XOR bit as well makes
    // it white.
    std::fill(std::begin(andMask), std::end(andMask), BYTE{0xFF});
    std::fill(std::begin(xorMask), std::end(xorMask), BYTE{0});
    auto set = [&](int x, int y, bool white) {
      // Each row takes 4 bytes with the leftmost pixel in the highest bit: x 10, y 2 is byte 9,
      // bit 0x20.
      andMask[y * 4 + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
      if (white) xorMask[y * 4 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    };
    for (int y = 0; y < 17; ++y)
      for (int x = 0; shape[y][x]; ++x)
        if (shape[y][x] != '.') set(x, y, shape[y][x] == 'W');
    // Odd positions are white and even ones black, so the box's outline shows on light and dark
    // ground alike.
    for (int x = 6; x <= 18; ++x) {
      set(x, 19, x % 2 != 0);
      set(x, 27, x % 2 != 0);
    }
    for (int y = 19; y <= 27; ++y) {
      set(6, y, y % 2 != 0);
      set(18, y, y % 2 != 0);
    }
    HCURSOR c = CreateCursor(GetModuleHandleW(nullptr), 0, 0, 32, 32, andMask, xorMask);
    // If the cursor can't be made, the system's sizing cursor stands in. The static keeps
    // whichever was obtained, so later calls create nothing.
    return c ? c : LoadCursorW(nullptr, IDC_SIZEALL);
  }();
  return cursor;
}

TDesignerBounds BoundsOf(const ui::TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// These messages carry screen coordinates already; converting them as client coordinates would
// shift the point by the window's position.
bool IsNonClientMouse(UINT msg) { return msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK; }

// The message's mouse point on the screen.
POINT ScreenPointOf(const MSG& msg) {
  // The signed macros matter on a monitor left of or above the primary one, where screen
  // coordinates are negative.
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (!IsNonClientMouse(msg.message) && msg.hwnd) ClientToScreen(msg.hwnd, &p);
  return p;
}

// A windowed control is hidden and shown again, so that its outline is drawn
// or removed at once together with what lies under it.
void RepaintControl(ui::TControl* c) {
  if (!c) return;
  if (c->IsWindowed() && c->Visible()) {
    c->Hide();
    c->Show();
  } else {
    c->Repaint();
  }
}

// Searches from the last child back, so the later of two overlapping siblings is found. PtInRect
// leaves out the right and bottom edges: Left 10 and Width 20 cover 10 to 29.
ui::TControl* VisibleChildAt(const ui::TWinControl& parent, POINT client) {
  const auto& kids = parent.Controls();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    RECT r = (*it)->BoundsRect();
    if ((*it)->Visible() && PtInRect(&r, client)) return *it;
  }
  return nullptr;
}

}  // namespace

ui::TControl* FindControlAtPoint(HWND Wnd, POINT P) {
  HWND under = WindowFromPoint(P);
  if (!under || !ui::TWinControl::FindControl(Wnd)) return nullptr;
  ui::TControl* result = ui::TWinControl::FindControl(under);
  auto* searched = static_cast<ui::TWinControl*>(result);
  // Goes down one level per turn, converting P anew because each parent has its own client origin.
  // A child without a window can't be searched further and ends the descent; when no child is hit,
  // the parent itself is the result.
  while (searched) {
    ui::TControl* child = VisibleChildAt(*searched, searched->ScreenToClient(P));
    if (!child) break;
    result = child;
    searched = child->IsWindowed() ? static_cast<ui::TWinControl*>(child) : nullptr;
  }
  return result;
}

ui::TForm* FindParentForm(HWND Wnd) {
  ui::TWinControl* c = ui::TWinControl::FindControl(Wnd);
  return c ? c->ParentForm() : nullptr;
}

TLiveDesignerLoop::TLiveDesignerLoop(ui::TForm& owner) : owner_(owner) {}

TLiveDesignerLoop::~TLiveDesignerLoop() {
  Tested = false;
  UnhookFormWndProc();
}

// OldWndProc serves as the mark that the hook is in place; messages go on through DefSubclassProc,
// not through it. If the subclass can't be set, both fields are cleared again, so that unhooking,
// capturing and guide drawing do nothing.
void TLiveDesignerLoop::HookFormWndProc() {
  if (!Hookform || !Hookform->HandleAllocated()) return;
  hookedWnd_ = Hookform->Handle();
  OldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hookedWnd_, GWLP_WNDPROC));
  if (!SetWindowSubclass(hookedWnd_, HookProc, HookId, reinterpret_cast<DWORD_PTR>(this))) {
    OldWndProc = nullptr;
    hookedWnd_ = nullptr;
  }
}

// May be called at any time and more than once: without a hook it returns at once. The destructor
// relies on this after EndRun has already unhooked.
void TLiveDesignerLoop::UnhookFormWndProc() {
  if (!OldWndProc) return;
  RemoveWindowSubclass(hookedWnd_, HookProc, HookId);
  OldWndProc = nullptr;
  hookedWnd_ = nullptr;
}

LRESULT CALLBACK TLiveDesignerLoop::HookProc(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR,
                                             DWORD_PTR ref) {
  // An exception must not leave a window procedure, since it would have to unwind through the
  // system's own frames. It is reported here and the message counts as answered with 0.
  try {
    return reinterpret_cast<TLiveDesignerLoop*>(ref)->LiveDesignerWndProc(wnd, msg, w, l);
  } catch (...) {
    ui::Application.HandleException();
    return 0;
  }
}

// Sees what is sent straight to the form and so never comes out of PeekMessage as a queued
// message, such as WM_SETCURSOR and WM_ACTIVATEAPP. Those two are answered here and don't reach
// the form's own procedure.
LRESULT TLiveDesignerLoop::LiveDesignerWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_SETCURSOR:
      ::SetCursor(HelpCursor());
      return 1;
    case WM_ACTIVATEAPP:
      // Clearing Handled as well keeps the message in hand from being dispatched if the activation
      // changes while it is being acted on.
      Handled = false;
      Tested = false;
      return 1;
    case WM_NCDESTROY:
      // The window goes while the designer runs: so do its controls.
      UnhookFormWndProc();
      Tested = false;
      // With these pointers null, EndRun skips its repainting and the handlers leave the destroyed
      // controls alone.
      Hookform = nullptr;
      CurrentSelControl = nullptr;
      DesignerSelControl = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(wnd, msg, w, l);
}

void TLiveDesignerLoop::SetScreenCursor(HCURSOR c) { ::SetCursor(c); }

// Another window may have taken the capture since; it is released just when it is still the
// designer's.
void TLiveDesignerLoop::ReleaseDesignerCapture() {
  if (captureWnd_ && GetCapture() == captureWnd_) ReleaseCapture();
  captureWnd_ = nullptr;
}

void TLiveDesignerLoop::StartRun() {
  ui::TForm* active = FindParentForm(GetActiveWindow());
  // The form of the active window is edited; the owner is the fallback when that window belongs to
  // no form of ours. Hookform must be set before HookFormWndProc reads it.
  Hookform = active ? active : &owner_;
  Tested = true;
  CurrentSelControl = nullptr;
  // Must be read before the help cursor is set, as EndRun puts this one back.
  OldCursor = GetCursor();
  SetScreenCursor(HelpCursor());
  drag_ = {};
  moveGuidesShown_ = sizeGuidesShown_ = false;
  captureWnd_ = nullptr;
  quitCode_.reset();
  HookFormWndProc();
}

void TLiveDesignerLoop::EndRun() {
  // The hook goes first: while it is in place, WM_SETCURSOR would bring the help cursor back over
  // the restored one.
  UnhookFormWndProc();
  // However the run ends, the mouse is the program's again.
  ReleaseDesignerCapture();
  DesignerSelControl = nullptr;
  SetScreenCursor(OldCursor);
  RepaintControl(CurrentSelControl);
  if (Hookform && Hookform->HandleAllocated()) {
    // Repainting the whole form wipes any guide lines left on it, and UpdateWindow does so without
    // waiting for the next message.
    Hookform->Invalidate();
    UpdateWindow(Hookform->Handle());
  }
  RepaintControl(CurrentSelControl);
  // Posted last, when this loop takes no more messages, so the quit is left for the loop outside.
  if (quitCode_) PostQuitMessage(static_cast<int>(*quitCode_));
}

void TLiveDesignerLoop::RunLiveDesinger() {
  StartRun();
  // Its destructor runs EndRun on every way out of the loop, exceptions included. It catches what
  // EndRun throws, because an exception leaving a destructor would end the program.
  struct TEnd {
    TLiveDesignerLoop& self;
    ~TEnd() {
      try {
        self.EndRun();
      } catch (...) {
        ui::Application.HandleException();
      }
    }
  } end{*this};
  while (Tested) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    Handled = true;
    try {
      Act(msg);
    } catch (...) {
      ui::Application.HandleException();
      // A message whose action failed is not dispatched, but the run goes on.
      Handled = false;
    }
    // Tested is asked again because the action may have ended the run; the message that ended it
    // is then swallowed.
    if (Handled && Tested) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void TLiveDesignerLoop::Act(const MSG& msg) {
  const TDesignerStep step = DesignerStepFor(msg.message, msg.wParam);
  // Set before the action runs, so that the hook can still clear it if the action causes an
  // activation message.
  Handled = step.PassOn;
  switch (step.Action) {
    case TDesignerAction::Pick:
      Pick(msg);
      break;
    case TDesignerAction::Finish:
      Finish(msg);
      break;
    case TDesignerAction::Follow:
      Follow(msg);
      break;
    case TDesignerAction::End:
      Tested = false;
      break;
    case TDesignerAction::RememberPoint:
      lastPoint_ = ScreenPointOf(msg);
      break;
    case TDesignerAction::Keys:
      KeyDown(static_cast<WORD>(msg.wParam));
      break;
    case TDesignerAction::KeyRelease:
      KeyUp(static_cast<WORD>(msg.wParam));
      break;
    case TDesignerAction::HelpCursor:
      SetScreenCursor(HelpCursor());
      break;
    case TDesignerAction::Quit:
      // Taken from the queue here, the quit would be lost to the program's loop.
      quitCode_ = msg.wParam;
      Tested = false;
      break;
    case TDesignerAction::None:
      break;
  }
}

void TLiveDesignerLoop::Pick(const MSG& msg) {
  const POINT P = ScreenPointOf(msg);
  lastPoint_ = P;
  ui::TControl* C = FindControlAtPoint(msg.hwnd, P);
  // This control counts as empty ground: a click on it clears the selection, just like a click
  // that hits nothing.
  if (!C || C->Name == L"BkgrWallpapers") {
    DesignerSelControl = nullptr;
    RepaintControl(CurrentSelControl);
    CurrentSelControl = nullptr;
    return;
  }
  // Changed before the repaints, so that they already meet the new selection; the control selected
  // before is repainted too and loses its outline.
  DesignerSelControl = C;
  RepaintControl(C);
  if (CurrentSelControl != C) RepaintControl(CurrentSelControl);
  CurrentSelControl = C;
  if (hookedWnd_) {
    // With the capture the mouse messages keep coming when the pointer leaves the form, and they
    // carry the hooked window, so Follow doesn't change forms in mid-drag.
    SetCapture(hookedWnd_);
    captureWnd_ = hookedWnd_;
  }
  // The keys are read from the click itself and fixed for the whole drag; letting go of Ctrl
  // before the button doesn't stop the move.
  drag_ = StartDesignerDrag(BoundsOf(*C), P, (msg.wParam & MK_SHIFT) != 0, (msg.wParam & MK_CONTROL) != 0);
  if (drag_.Sizing) SetScreenCursor(LoadCursorW(nullptr, IDC_SIZEALL));
  if (drag_.Moving) SetScreenCursor(DragCursor());
}

void TLiveDesignerLoop::Follow(const MSG& msg) {
  ui::TForm* form = FindParentForm(msg.hwnd);
  if (form && form != Hookform) {
    // The hook moves along to the form the mouse is over. It must be taken off before Hookform
    // changes and set again after, since HookFormWndProc works on Hookform.
    UnhookFormWndProc();
    Hookform = form;
    HookFormWndProc();
  }
  lastPoint_ = ScreenPointOf(msg);
  if (!CurrentSelControl) return;
  if (drag_.Moving) {
    DrawMoveGuides();
    SetSelBounds(FollowDesignerDrag(BoundsOf(*CurrentSelControl), lastPoint_, drag_));
    DrawMoveGuides();
  }
  if (drag_.Sizing) {
    DrawSizeGuides();
    SetSelBounds(FollowDesignerDrag(BoundsOf(*CurrentSelControl), lastPoint_, drag_));
    DrawSizeGuides();
  }
}

void TLiveDesignerLoop::Finish(const MSG& msg) {
  lastPoint_ = ScreenPointOf(msg);
  if (!drag_.Moving && !drag_.Sizing) return;
  ReleaseDesignerCapture();
  if (CurrentSelControl) {
    // The button may go up at a point no mouse move reported, so the bounds are worked out once
    // more from the release point.
    if (auto b = FinishDesignerDrag(BoundsOf(*CurrentSelControl), lastPoint_, drag_)) SetSelBounds(*b);
  }
  SetScreenCursor(HelpCursor());
  // Without this reset, the next mouse move would go on dragging the control.
  drag_ = {};
  // The guides of the drag go with it.
  if (Hookform) Hookform->Invalidate();
}

void TLiveDesignerLoop::KeyDown(WORD vk) {
  if (vk == VK_ESCAPE) {
    Tested = false;
    return;
  }
  const bool wanted =
      vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
  if (!CurrentSelControl || !wanted) return;
  // Guides on screen are erased while the control still has its old bounds; after SetSelBounds the
  // same lines could no longer be found.
  if (moveGuidesShown_) DrawMoveGuides();
  if (sizeGuidesShown_) DrawSizeGuides();
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  // Raised after the erasing pass, so the first press draws its guides without trying to erase
  // any. Shift or Ctrl pressed alone shows guides and moves nothing, as the key step is then 0.
  if (shift) sizeGuidesShown_ = true;
  if (ctrl) moveGuidesShown_ = true;
  SetSelBounds(DesignerKeyStep(BoundsOf(*CurrentSelControl), vk, shift, ctrl));
  if (moveGuidesShown_) DrawMoveGuides();
  if (sizeGuidesShown_) DrawSizeGuides();
}

void TLiveDesignerLoop::KeyUp(WORD vk) {
  if (vk == VK_ESCAPE) {
    Tested = false;
    return;
  }
  if (vk != VK_SHIFT && vk != VK_CONTROL) return;
  if (moveGuidesShown_ || sizeGuidesShown_) {
    // Letting go of either key drops both sets of guides. If the other key is still held, the next
    // arrow press raises its flag again.
    moveGuidesShown_ = sizeGuidesShown_ = false;
    if (Hookform) Hookform->Invalidate();
  }
}

// CurrentSelControl must not be null; the callers check it. Equal bounds are skipped to spare the
// control a needless SetBounds.
void TLiveDesignerLoop::SetSelBounds(const TDesignerBounds& b) {
  if (b == BoundsOf(*CurrentSelControl)) return;
  CurrentSelControl->SetBounds(b.Left, b.Top, b.Width, b.Height);
}

void TLiveDesignerLoop::DrawMoveGuides() {
  if (CurrentSelControl && Hookform)
    DrawGuides(MoveGuideLines(BoundsOf(*CurrentSelControl), Hookform->Width(), Hookform->Height()));
}

void TLiveDesignerLoop::DrawSizeGuides() {
  if (CurrentSelControl && Hookform)
    DrawGuides(SizeGuideLines(BoundsOf(*CurrentSelControl), Hookform->Width(), Hookform->Height()));
}

void TLiveDesignerLoop::DrawGuides(const TGuideLines& lines) {
  if (!hookedWnd_) return;
  base::TWindowDC dc(hookedWnd_);
  if (!dc.get()) return;
  // PS_DOT works just with a pen of width 1. The selections are declared after the pen and the DC,
  // so they are destroyed before them and the pen is no longer selected when it is deleted.
  base::TPenHandle pen(CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  base::TSelectObject penSel(dc.get(), pen.get());
  base::TSelectObject brushSel(dc.get(), GetStockObject(HOLLOW_BRUSH));
  // Inverting: drawing the same lines again erases them.
  const int oldRop = SetROP2(dc.get(), R2_NOT);
  // Transparent mode leaves the gaps between the dots untouched; otherwise they would be drawn
  // over as well.
  const int oldBk = SetBkMode(dc.get(), TRANSPARENT);
  for (const TGuideLine& line : lines) {
    MoveToEx(dc.get(), line.From.x, line.From.y, nullptr);
    LineTo(dc.get(), line.To.x, line.To.y);
  }
  SetBkMode(dc.get(), oldBk);
  SetROP2(dc.get(), oldRop);
}

void RunLiveDesignerLoop(ui::TForm& owner) {
  TLiveDesignerLoop designer(owner);
  designer.RunLiveDesinger();
}
