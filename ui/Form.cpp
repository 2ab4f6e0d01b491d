#include "ui/Form.h"

#include <algorithm>
#include <vector>

#include "base/GdiHandle.h"
#include "ui/Application.h"

namespace ui {
namespace {

// Remembers which windows ShowModal disabled, so that exactly those are enabled again.
struct TDisabledWindows {
  HWND except;
  std::vector<HWND> list;
};

BOOL CALLBACK DisableWindow(HWND wnd, LPARAM l) {
  auto* d = reinterpret_cast<TDisabledWindows*>(l);
  // Windows that are already disabled stay off the list. With nested modal forms, the inner one
  // therefore leaves alone what the outer one disabled.
  if (wnd != d->except && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
    d->list.push_back(wnd);
    EnableWindow(wnd, FALSE);
  }
  return TRUE;
}

RECT WorkAreaOf(HWND wnd) {
  MONITORINFO mi{sizeof(mi)};
  HMONITOR m = wnd ? MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST)
                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // The work area leaves out the taskbar; the full primary screen serves if the monitor query
  // fails.
  if (m && GetMonitorInfoW(m, &mi)) return mi.rcWork;
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

TForm::TForm() {
  TControl::SetVisible(false);
  SetBounds(0, 0, 400, 300);
  SetColor(clBtnFace);
}

TForm::~TForm() {
  destroying_ = true;
  // Application must not keep a pointer to a form that is going away.
  if (Application.MainForm() == this) Application.SetMainForm(nullptr);
  DestroyHandle();
}

void TForm::CreateParams(TCreateParams& p) {
  p.className = WindowClassName;
  p.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  p.exStyle = 0;
  switch (borderStyle_) {
    case bsNone:
      p.style |= WS_POPUP;
      break;
    case bsSingle:
      p.style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      p.style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      p.style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
      p.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      p.style |= WS_CAPTION;
      p.exStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      p.style |= WS_CAPTION | WS_THICKFRAME;
      p.exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // Without a system menu the caption has no buttons, so the minimise and maximise boxes depend on
  // it, and only the two ordinary framed styles get them.
  if (borderStyle_ != bsNone && SystemMenu) {
    p.style |= WS_SYSMENU;
    if (borderStyle_ == bsSingle || borderStyle_ == bsSizeable) {
      if (MinimizeBox) p.style |= WS_MINIMIZEBOX;
      if (MaximizeBox) p.style |= WS_MAXIMIZEBOX;
    }
  }
  if (!Enabled()) p.style |= WS_DISABLED;
  if (stayOnTop_) p.exStyle |= WS_EX_TOPMOST;
  p.x = left_;
  p.y = top_;
  p.width = width_;
  p.height = height_;
  p.caption = Caption();
  p.parent = PopupParent;
  TForm* main = Application.MainForm();
  // The main form becomes the owner only once its window exists. An owned window stays above its
  // owner and is hidden when the owner is minimised.
  if (!p.parent && main && main != this && main->HandleAllocated()) p.parent = main->Handle();
  // A form without an owner asks for its own taskbar button.
  if (!p.parent) p.exStyle |= WS_EX_APPWINDOW;
}

void TForm::HandleCreated() {
  TWinControl::HandleCreated();
  ApplyLayered();
  if (region_) {
    // The system owns the region after a successful call, so the holder must let go or it would be
    // deleted twice.
    if (SetWindowRgn(handle_, region_.get(), TRUE)) region_.release();
  }
  UpdateBoundsFromWindow();
}

void TForm::UpdateBoundsFromWindow() {
  // A minimised form keeps the bounds it will be restored to.
  if (!handle_ || IsIconic(handle_)) return;
  TWinControl::UpdateBoundsFromWindow();
}

RECT TForm::ClientRect() const {
  if (handle_) {
    RECT r;
    GetClientRect(handle_, &r);
    return r;
  }
  // Before the window exists, the client size is the outer size less the frame the styles would
  // give. With a frame of 8 left, right and below and 31 above, 400 x 300 leaves 384 x 261.
  TCreateParams p;
  const_cast<TForm*>(this)->CreateParams(p);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, p.style, FALSE, p.exStyle);
  int w = width_ - (frame.right - frame.left), h = height_ - (frame.bottom - frame.top);
  return RECT{0, 0, std::max(w, 0), std::max(h, 0)};
}

POINT TForm::ClientOrigin() const {
  POINT p{0, 0};
  if (handle_) ::ClientToScreen(handle_, &p);
  return p;
}

void TForm::SetClientSize(int width, int height) {
  TCreateParams p;
  CreateParams(p);
  if (handle_) {
    // A live window's actual styles decide the frame size, since they can differ from what
    // CreateParams would now produce.
    p.style = static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE));
    p.exStyle = static_cast<DWORD>(GetWindowLongW(handle_, GWL_EXSTYLE));
  }
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, p.style, FALSE, p.exStyle);
  SetBounds(left_, top_, r.right - r.left, r.bottom - r.top);
}

void TForm::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  if (!handle_) return;
  TCreateParams p;
  CreateParams(p);
  // CreateParams never sets WS_VISIBLE, so it is added back here to keep a shown form marked
  // visible.
  SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(p.style | (Visible() ? WS_VISIBLE : 0)));
  // Windows caches the frame; SWP_FRAMECHANGED makes it recalculate for the new style.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void TForm::SetStayOnTop(bool v) {
  stayOnTop_ = v;
  if (handle_)
    SetWindowPos(handle_, v ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetAlphaBlend(bool on, BYTE value) {
  alphaBlend_ = on;
  alphaValue_ = value;
  ApplyLayered();
}

void TForm::SetTransparentColor(bool on, TColor color) {
  colorKey_ = on;
  keyColor_ = color;
  ApplyLayered();
}

void TForm::ApplyLayered() {
  if (!handle_) return;
  LONG ex = GetWindowLongW(handle_, GWL_EXSTYLE);
  if (alphaBlend_ || colorKey_) {
    // The layered style must be set first, because SetLayeredWindowAttributes fails on a window
    // without it.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongW(handle_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(handle_, ColorToRGB(keyColor_), alphaValue_,
                               (alphaBlend_ ? LWA_ALPHA : 0) | (colorKey_ ? LWA_COLORKEY : 0));
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongW(handle_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    // Once the style is gone the window has to paint itself and its children afresh.
    RedrawWindow(handle_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void TForm::SetRegion(HRGN region) {
  if (!handle_) {
    region_.reset(region);
    return;
  }
  // On success the system owns the region.
  base::TRegionHandle owned(region);
  if (SetWindowRgn(handle_, region, TRUE)) owned.release();
}

void TForm::PlaceOnShow() {
  // Placement happens on the first show only; later shows keep wherever the user moved the form.
  if (placed_) return;
  placed_ = true;
  HWND over = nullptr;
  if (Position == poMainFormCenter || Position == poOwnerFormCenter) {
    over = GetWindow(handle_, GW_OWNER);
    if (!over && Application.MainForm() && Application.MainForm() != this)
      over = Application.MainForm()->Handle();
    // Centring over a hidden window makes no sense, so the form falls back to the work area.
    if (over && !IsWindowVisible(over)) over = nullptr;
  }
  if (Position == poDesigned) return;
  RECT area;
  if (over) {
    GetWindowRect(over, &area);
  } else {
    area = WorkAreaOf(handle_);
  }
  // Half the spare space goes on each side: in an area from 0 to 1920, a form 400 wide starts at
  // 760. A form larger than the area overhangs it equally on both sides.
  int x = area.left + ((area.right - area.left) - width_) / 2;
  int y = area.top + ((area.bottom - area.top) - height_) / 2;
  SetBounds(x, y, width_, height_);
}

void TForm::SetVisible(bool v) {
  if (v == Visible()) return;
  if (v) {
    // The window is created and placed before it is shown, so it does not appear at one spot and
    // jump to another.
    HandleNeeded();
    PlaceOnShow();
  }
  TControl::SetVisible(v);
  if (handle_) ShowWindow(handle_, v ? SW_SHOW : SW_HIDE);
  if (v && OnShow) OnShow();
  if (!v && OnHide) OnHide();
}

void TForm::Show() {
  SetVisible(true);
  if (handle_) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm::Hide() { SetVisible(false); }

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(can);
  return can;
}

void TForm::Close() {
  if (modal_) {
    // A result already set wins over mrCancel. The close handlers are not asked here, as
    // RunModalLoop does that when it sees the result.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery() || DestroyedInHandler(this)) return;
  TCloseAction action = caHide;
  // The handler may change the default of hiding: caNone keeps the form open and caMinimize only
  // minimises it.
  if (OnClose) OnClose(action);
  if (DestroyedInHandler(this) || action == caNone) return;
  if (action == caMinimize) {
    if (handle_) ShowWindow(handle_, SW_MINIMIZE);
    return;
  }
  Hide();
  if (Application.MainForm() == this) Application.Terminate();
}

TModalResult TForm::ShowModal() {
  if (modal_) return mrCancel;
  HandleNeeded();
  if (!handle_) return mrCancel;
  HWND previous = GetActiveWindow();
  TDisabledWindows disabled{handle_, {}};
  // Runs before Show, so the form's own window is spared by its handle and the rest of the
  // thread's visible windows stop taking input.
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));
  modal_ = true;
  modalResult_ = mrNone;
  // The loop ends on a ModalResult the close handlers accept, or when the application terminates.
  struct TRestore {
    TForm& f;
    TDisabledWindows& d;
    HWND previous;
    ~TRestore() {
      // The other windows are enabled before the form hides. If they were still disabled then,
      // Windows could find none of them to activate and would bring another application forward.
      for (HWND w : d.list) {
        if (IsWindow(w)) EnableWindow(w, TRUE);
      }
      f.Hide();
      if (previous && IsWindow(previous)) SetActiveWindow(previous);
      // Cleared last, so a Close call from OnHide still counts as modal. The destructor does this
      // even when an exception leaves the loop.
      f.modal_ = false;
    }
  } restore{*this, disabled, previous};
  TModalPhase phase;
  Show();
  RunModalLoop();
  return modalResult_;
}

TModalResult TForm::ShowPopup() {
  if (modal_) return mrCancel;
  HandleNeeded();
  if (!handle_) return mrCancel;
  // The mouse may be captured by the control that opened the popup.
  ReleaseCapture();
  // No window is disabled here, so the caller's windows stay usable while the loop runs.
  modal_ = true;
  modalResult_ = mrNone;
  struct TRestore {
    TForm& f;
    ~TRestore() {
      f.Hide();
      f.modal_ = false;
    }
  } restore{*this};
  TModalPhase phase;
  Show();
  if (handle_) SetForegroundWindow(handle_);
  RunModalLoop();
  return modalResult_;
}

void TForm::RunModalLoop() {
  for (;;) {
    // Termination ends the loop without asking the close handlers, so they cannot hold up the
    // exit; an unset result becomes mrCancel.
    if (Application.Terminated()) {
      if (modalResult_ == mrNone) modalResult_ = mrCancel;
      break;
    }
    if (modalResult_ != mrNone) {
      TCloseAction action = caHide;
      if (CloseQuery()) {
        if (OnClose) OnClose(action);
      } else {
        action = caNone;
      }
      // Any action but caNone ends the loop. A refusal resets the result, otherwise the same
      // question would come up again on every pass.
      if (action != caNone) break;
      modalResult_ = mrNone;
    }
    // With the window gone, nothing could set a result any more and the loop would wait forever.
    if (!handle_) {
      modalResult_ = mrCancel;
      break;
    }
    Application.HandleMessage();
  }
}

void TForm::SetActiveControl(TWinControl* c) {
  activeControl_ = c;
  // On a form not yet visible the control is only remembered; WM_ACTIVATE focuses it later.
  if (c && handle_ && IsWindowVisible(handle_) && c->CanFocus()) c->SetFocus();
}

void TForm::FocusChanged(TWinControl* c) {
  // Focus on the form itself means that no control is active.
  if (c == this) c = nullptr;
  activeControl_ = c;
  TWinControl::FocusChanged(c);
}

void TForm::CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& out) {
  for (TControl* c : parent->Controls()) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->Visible() || !w->Enabled() || !parent->ChildFocusable(w)) continue;
    if (w->TabStop && w->HandleAllocated()) out.push_back(w);
    CollectTabStops(w, out);
  }
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> stops;
  if (TabOrder.empty()) {
    CollectTabStops(this, stops);
  } else {
    for (TWinControl* w : TabOrder)
      if (w && w->TabStop && w->Visible() && w->Enabled() && w->HandleAllocated()) stops.push_back(w);
  }
  if (stops.empty()) return;
  HWND focus = GetFocus();
  auto it = std::find_if(stops.begin(), stops.end(), [&](TWinControl* w) { return w->Handle() == focus; });
  size_t i;
  if (it == stops.end()) {
    // When the focus is on none of the stops, Tab starts at the first and Shift+Tab at the last.
    i = forward ? 0 : stops.size() - 1;
  } else {
    size_t cur = static_cast<size_t>(it - stops.begin());
    // Wraps at both ends. Adding the size first keeps the unsigned value from going below zero:
    // with 3 stops, back from 0 is (0 + 3 - 1) % 3 = 2.
    i = forward ? (cur + 1) % stops.size() : (cur + stops.size() - 1) % stops.size();
  }
  stops[i]->SetFocus();
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
  if (TWinControl::DialogKey(key, shift)) return true;
  // Tab with Ctrl or Alt is left unhandled for others.
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    SelectNext(!(shift & ssShift));
    return true;
  }
  return false;
}

bool TForm::IsShortCut(WORD key, TShiftState shift) { return OnShortCut && OnShortCut(key, shift); }

LRESULT TForm::WndProc(UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      // The default handling would destroy the window, while Close may only hide it or refuse.
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE) {
        if (activeControl_ && activeControl_->HandleAllocated() && activeControl_->CanFocus())
          ::SetFocus(activeControl_->Handle());
        if (OnActivate) OnActivate();
        // With an active control the message stops here, because the default handling would move
        // the focus to the form itself.
        if (DestroyedInHandler(this) || activeControl_) return 0;
      } else if (OnDeactivate) {
        OnDeactivate();
        if (DestroyedInHandler(this)) return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      Application.Activated(w != FALSE);
      break;
    case WM_WINDOWPOSCHANGED:
      UpdateBoundsFromWindow();
      break;
    default:
      break;
  }
  return TWinControl::WndProc(msg, w, l);
}

}  // namespace ui
