/*
 * Draws a caption over the parent's background on top of the system's owner-drawn button, which
 * still handles presses and focus. Messages enter through WndProc: draw requests go to DrawItem,
 * and BN_CLICKED goes to Click, whether the mouse or PressFromKeyboard caused it. Hovering is held
 * in FMouseInControl, set by MouseEnter and cleared by MouseLeave, with a timer that notices a
 * missed leave. FState and FActive are refreshed by each drawing, and DialogKey relies on FActive
 * to accept Enter. A drawing must start with BeginDrawItem, which attaches the canvas, and end by
 * detaching it.
 */
#include "controls/TransparentButton.h"

#include "base/GdiHandle.h"
#include "controls/CommonCtrl.h"
#include "ui/Application.h"

namespace controls {

namespace {

// The hover check's timer on the button's own window.
constexpr UINT_PTR HoverTimerId = 0x5A48;
constexpr UINT HoverTimerInterval = 50;
// Runs the keyboard press inside a dispatch frame of the button, so that a
// handler destroying the button during the 100 ms wait is noticed.
constexpr UINT CM_KEYBOARDPRESS = WM_APP + 0x3A1;

}  // namespace

TTransparentButton::TTransparentButton() {
  SetBounds(0, 0, 22, 22);
  TabStop = true;
  SetOpaque(true);
  FCanvas.Brush.SetStyle(ui::bsClear);
}

// The window is destroyed here, while this class's overrides and members still exist; in a base
// destructor virtual calls would no longer reach them.
TTransparentButton::~TTransparentButton() {
  destroying_ = true;
  DestroyHandle();
}

void TTransparentButton::CreateParams(ui::TCreateParams& p) {
  TWinControl::CreateParams(p);
  p.className = L"BUTTON";
  p.systemClass = true;
  p.style = (p.style & ~WS_CLIPCHILDREN) | BS_OWNERDRAW;
}

void TTransparentButton::HandleCreated() {
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
  Font().SetName(DefaultFontName);
  // A newly created window has no timer yet. A flag left true from an earlier window would make
  // MouseEnter skip SetTimer.
  FTimer = false;
  TWinControl::HandleCreated();
}

void TTransparentButton::SetActiveColor(ui::TColor v) {
  if (v == FActiveColor) return;
  FActiveColor = v;
  Invalidate();
}

void TTransparentButton::SetActiveUnderline(bool v) {
  if (v == FActiveUnderline) return;
  FActiveUnderline = v;
  Invalidate();
}

// Changes the look alone: no sound is played and no timer started, so no hover tick takes the look
// away again.
void TTransparentButton::SetHovered(bool v) {
  if (v == FMouseInControl) return;
  FMouseInControl = v;
  Invalidate();
}

// A caption measured at 40 by 13 gives a button of 48 by 19.
SIZE TTransparentButton::BoundsForCaption(bool hasCaption, SIZE text) {
  if (!hasCaption) return SIZE{22, 22};
  // The measured rectangle grown by 2 on every side, plus 4 by 2.
  return SIZE{text.cx + 4 + 4, text.cy + 4 + 2};
}

// The underline goes on a copy, so measuring leaves the control's own font unchanged. The
// selection is declared last and therefore destroyed first, while the font and the context still
// exist.
RECT TTransparentButton::MeasureCaption(const std::wstring& text, RECT r, UINT flags, bool underline) const {
  ui::TFont font;
  font.Assign(Font());
  if (underline) font.SetStyle(font.Style() | ui::fsUnderline);
  base::TTextMeasureDC screen;
  base::TSelectObject sel(screen.get(), font.Handle());
  DrawUnicodeText(screen.get(), text, r, flags | DT_CALCRECT);
  return r;
}

void TTransparentButton::AdjustBounds() {
  SIZE text{0, 0};
  if (!Caption().empty()) {
    RECT r = MeasureCaption(Caption(), RECT{0, 0, 0, 0}, DT_SINGLELINE, false);
    text = SIZE{r.right - r.left, r.bottom - r.top};
  }
  SIZE s = BoundsForCaption(!Caption().empty(), text);
  SetBounds(Left(), Top(), s.cx, s.cy);
}

void TTransparentButton::TextChanged() {
  TWinControl::TextChanged();
  AdjustBounds();
}

void TTransparentButton::FontChanged() {
  TWinControl::FontChanged();
  AdjustBounds();
}

void TTransparentButton::EnabledChanged() {
  TWinControl::EnabledChanged();
  FDragging = false;
  // Cleared directly, because MouseLeave returns early on a disabled button and would leave the
  // hover look on.
  FMouseInControl = false;
  if (!Enabled()) StopHoverTimer();
  Invalidate();
}

void TTransparentButton::MouseEnter() {
  TWinControl::MouseEnter();
  // While a window of this thread has captured the mouse, as during a drag, passing over the
  // button does not light it up.
  if (FMouseInControl || !Enabled() || GetCapture()) return;
  FMouseInControl = true;
  if (!FTimer && HandleAllocated())
    FTimer = SetTimer(Handle(), HoverTimerId, HoverTimerInterval, nullptr) != 0;
  PlaySkinSound(FActivateSnd, false);
  Invalidate();
}

void TTransparentButton::MouseLeave() {
  TWinControl::MouseLeave();
  if (!FMouseInControl || !Enabled()) return;
  FMouseInControl = false;
  StopHoverTimer();
  Invalidate();
}

void TTransparentButton::StopHoverTimer() {
  if (FTimer && HandleAllocated()) KillTimer(Handle(), HoverTimerId);
  FTimer = false;
}

// Catches a mouse that left without a leave notification.
void TTransparentButton::HoverTimerTick() {
  POINT p;
  GetCursorPos(&p);
  if (Enabled() && TWinControl::FindControlAtPos(p, true) == this) return;
  // The timer stops before the leave is performed, so it ends even if MouseLeave returns early.
  StopHoverTimer();
  Perform(WM_MOUSELEAVE, 0, 0);
}

void TTransparentButton::Click() {
  if (!Enabled()) return;
  PlaySkinSound(FClickSnd, false);
  TWinControl::Click();
}

void TTransparentButton::PressFromKeyboard() { Perform(CM_KEYBOARDPRESS, 0, 0); }

bool TTransparentButton::DialogChar(wchar_t ch) {
  if (!Enabled() || !Visible() || !HandleAllocated() || !IsAccelKey(ch, Caption())) return false;
  PressFromKeyboard();
  return true;
}

bool TTransparentButton::DialogKey(WORD key, ui::TShiftState shift) {
  // Enter depends on the focus state of the last drawing, not on the current focus. A press with
  // Shift, Ctrl or Alt held goes to the base class.
  bool wanted = (key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel);
  if (!wanted || (shift & (ui::ssShift | ui::ssCtrl | ui::ssAlt)) || !CanFocus() || !HandleAllocated())
    return TWinControl::DialogKey(key, shift);
  PressFromKeyboard();
  return true;
}

void TTransparentButton::FocusChanged(ui::TWinControl* focused) {
  // The focus look comes back with the next drawing of a focused button.
  if (FActive) {
    // Until a drawing reports the focus again, DialogKey does not take Enter for this button.
    FActive = false;
    Invalidate();
  }
  TWinControl::FocusChanged(focused);
}

LRESULT TTransparentButton::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case ui::CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
      mis->itemWidth = Width();
      mis->itemHeight = Height();
      return TRUE;
    }
    case ui::CN_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case ui::CN_COMMAND:
      if (HIWORD(w) == BN_CLICKED) Click();
      return 0;
    // Reports the background as erased without filling it, since BeginDrawItem paints the parent's
    // background there; a fill in between would flicker.
    case WM_ERASEBKGND:
      SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
      return 1;
    case WM_LBUTTONDBLCLK:
      msg = WM_LBUTTONDOWN;  // one more press, not a double click
      break;
    case WM_TIMER:
      if (w != HoverTimerId) break;
      HoverTimerTick();
      return 0;
    case CM_KEYBOARDPRESS:
      // The pressed state makes the system ask for a drawing with ODS_SELECTED, which becomes
      // cbDown.
      SendMessageW(Handle(), BM_SETSTATE, TRUE, 0);
      ProcessDelay(100);
      // The wait can run handlers that destroy the button or its window, so this test comes before
      // any other use of the object. The BM_CLICK that follows returns as BN_CLICKED and reaches
      // Click.
      if (DestroyedInHandler(this) || !HandleAllocated()) return 0;
      SendMessageW(Handle(), BM_SETSTATE, FALSE, 0);
      SendMessageW(Handle(), BM_CLICK, 0, 0);
      return 0;
    default:
      break;
  }
  return TWinControl::WndProc(msg, w, l);
}

void TTransparentButton::BeginDrawItem(const DRAWITEMSTRUCT& item) {
  FCanvas.SetHandle(item.hDC);
  FCanvas.Font.Assign(Font());
  FActive = (item.itemState & ODS_FOCUS) != 0;
  // Disabled is tested first, so a button disabled while pressed is not drawn as down.
  if (!Enabled()) {
    FState = cbDisabled;
  } else if (item.itemState & ODS_SELECTED) {
    FState = cbDown;
  } else {
    FState = cbUp;
  }
  DrawParentBackgroundRect(this, item.hDC, ClientRect());
}

// Starts from the control's font each time, so hover changes do not pile up. With FActiveUnderline
// set, an underline of the font's own is also removed until the mouse hovers.
void TTransparentButton::ApplyHoverFont(ui::TColor activeColor) {
  FCanvas.Brush.SetStyle(ui::bsClear);
  FCanvas.Font.Assign(Font());
  if (FMouseInControl && Enabled()) {
    if (FActiveUnderline) FCanvas.Font.SetStyle(FCanvas.Font.Style() | ui::fsUnderline);
    FCanvas.Font.SetColor(activeColor);
  } else if (FActiveUnderline) {
    FCanvas.Font.SetStyle(FCanvas.Font.Style() & ~ui::fsUnderline);
  }
}

void TTransparentButton::DrawCaptionText(RECT r, UINT flags) {
  if (Caption().empty()) return;
  if (Enabled()) {
    FCanvas.RealizeFont();
    FCanvas.RealizeBrush();
    DrawUnicodeText(FCanvas.Handle(), Caption(), r, flags);
    return;
  }
  // Disabled: a copy in the font's colour one pixel right and down, the caption in shadow over it.
  RECT shifted = r;
  OffsetRect(&shifted, 1, 1);
  FCanvas.Font.SetColor(Font().Color());
  FCanvas.RealizeFont();
  FCanvas.RealizeBrush();
  DrawUnicodeText(FCanvas.Handle(), Caption(), shifted, flags);
  FCanvas.Font.SetColor(ui::clBtnShadow);
  FCanvas.RealizeFont();
  DrawUnicodeText(FCanvas.Handle(), Caption(), r, flags);
}

void TTransparentButton::DrawFocusFrame(RECT r, bool wholeClient, ui::TColor pen) {
  if (FocusCuesHidden(Handle())) return;
  if (wholeClient) {
    r = ClientRect();
  } else {
    // On a 48 by 19 button that is up, the text rectangle (2, 2, 46, 17) becomes the frame (0, 1,
    // 46, 18).
    OffsetRect(&r, -1, 0);
    InflateRect(&r, 1, 1);
  }
  FCanvas.Pen.SetColor(pen);
  FCanvas.Brush.SetColor(ui::clBtnFace);
  FCanvas.Font.SetColor(ui::clBlack);
  FCanvas.Font.SetStyle(0);
  FCanvas.DrawFocusRect(r);
}

void TTransparentButton::DrawItem(const DRAWITEMSTRUCT& item) {
  BeginDrawItem(item);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  if (!Enabled()) flags |= DT_HIDEPREFIX;
  RECT r = ClientRect();
  InflateRect(&r, -2, -2);
  ApplyHoverFont(FActiveColor);
  if (FState == cbDown) OffsetRect(&r, 1, 1);
  DrawCaptionText(r, flags);
  // The frame comes after the caption because it overwrites the canvas font's colour and style.
  if (FActive) DrawFocusFrame(r, Caption().empty(), ui::clWindowFrame);
  DrawDesignerFrame(FCanvas, ClientRect(), this);
  // The context is lent for this one draw request, so the canvas must not keep it.
  FCanvas.SetHandle(nullptr);
}

}  // namespace controls
