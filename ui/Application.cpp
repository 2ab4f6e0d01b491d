#include "ui/Application.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "base/SilentAbort.h"
#include "base/Str.h"
#include "ui/Form.h"
#include "ui/HintWindow.h"
#include "ui/ScrollBox.h"

namespace ui {

TApplication Application;

TApplication::TApplication() = default;

TApplication::~TApplication() {
  // The timer goes first, since its tick uses the hint window and could create it again.
  hintTimer_.reset();
  hintWindow_.reset();
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    quitCode_ = static_cast<int>(msg.wParam);
    return true;
  }
  bool handled = false;
  try {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        CancelHint();
        break;
      default:
        break;
    }
    if (OnMessage) OnMessage(msg, handled);
    if (!handled) handled = IsKeyMsg(msg);
    if (!handled && msg.message == WM_MOUSEWHEEL) handled = RouteMouseWheel(msg);
  } catch (...) {
    HandleException();
    handled = true;
  }
  if (!handled) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (releaseAction_) RunReleaseAction();
  return true;
}

namespace {

// A control with a vertical scroll bar that can move: it uses the wheel itself.
bool ScrollsItself(HWND wnd) {
  if (!(GetWindowLongW(wnd, GWL_STYLE) & WS_VSCROLL)) return false;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  if (!GetScrollInfo(wnd, SB_VERT, &si)) return false;
  return si.nMax - si.nMin + 1 > static_cast<int>(std::max(si.nPage, 1u));
}

bool AnyMouseButtonDown() {
  for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
    if (GetKeyState(vk) < 0) return true;
  return false;
}

}  // namespace

// The system hands the wheel to the focused control (or to the one under the
// pointer), and the controls of a scrolling form mostly ignore it: the form
// under the pointer scrolls instead, unless the focused control scrolls itself.
bool TApplication::RouteMouseWheel(const MSG& msg) {
  // A control that holds the mouse (a dropped list, a drag) keeps the wheel too.
  if (GetCapture()) return false;
  HWND focus = GetFocus();
  if (focus && ScrollsItself(focus)) return false;
  POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  for (HWND w = WindowFromPoint(pt); w && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
    auto* box = dynamic_cast<TScrollBox*>(TWinControl::FromHandle(w));
    if (!box || box->MaxScrollPos() == 0) continue;  // an outer box may still scroll
    // Not behind a modal window.
    if (!IsWindowEnabled(GetAncestor(w, GA_ROOT))) return false;
    SendMessageW(w, WM_MOUSEWHEEL, msg.wParam, msg.lParam);
    return true;
  }
  return false;
}

void TApplication::AfterMouseRelease(TControl* owner, std::function<void()> action) {
  releaseOwner_ = owner;
  releaseAction_ = std::move(action);
  RunReleaseAction();
}

void TApplication::RunReleaseAction() {
  if (AnyMouseButtonDown()) return;
  std::function<void()> action = std::move(releaseAction_);
  releaseAction_ = nullptr;
  releaseOwner_ = nullptr;
  try {
    if (action) action();
  } catch (...) {
    HandleException();
  }
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::HandleMessage() {
  if (!ProcessMessage()) WaitMessage();
}

void TApplication::Run() {
  if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  // Setting the flag here ends Run at once, possibly with the WM_QUIT still queued.
  // ResetTerminated therefore removes it; otherwise the next pumping would set terminated_ again.
  if (!terminated_) PostQuitMessage(0);
  terminated_ = true;
}

void TApplication::ResetTerminated() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  terminated_ = false;
  quitCode_ = 0;
}

void TApplication::Activated(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active && OnActivate) OnActivate();
  if (!active && OnDeactivate) OnDeactivate();
}

void TApplication::ModalStarted() {
  ++modalLevel_;
  CancelHint();
  if (OnModalBegin) OnModalBegin();
}

void TApplication::ModalFinished() {
  if (modalLevel_ > 0) --modalLevel_;
  if (OnModalEnd) OnModalEnd();
}

void TApplication::HandleException() {
  std::wstring what = L"unknown exception";
  try {
    // Rethrows the current exception to sort it by type. This works only inside a catch block;
    // with no exception in flight, the bare throw ends the program.
    throw;
  } catch (const base::ESilentAbort&) {
    return;  // whoever threw it has told the user already
  } catch (const std::exception& e) {
    what = base::AnsiToWide(e.what());
  } catch (...) {
  }
  ++ExceptionCount;
  LastExceptionText = what;
  // A handler that throws is silenced here, so that nothing escapes from the barrier itself.
  try {
    if (OnException) {
      OnException(what);
    } else {
      OutputDebugStringW((L"Unhandled exception: " + what + L"\n").c_str());
    }
  } catch (...) {
  }
}

void TApplication::SetShowHint(bool v) {
  if (v == showHint_) return;
  showHint_ = v;
  if (!v) {
    CancelHint();
    hintWindow_.reset();
  }
}

TFont& TApplication::HintFont() {
  if (!hintFont_) {
    hintFont_ = std::make_unique<TFont>();
    NONCLIENTMETRICSW ncm;
    if (GetNonClientMetrics(ncm)) hintFont_->AssignLogFont(ncm.lfStatusFont);
    hintFont_->SetColor(clInfoText);
  }
  return *hintFont_;
}

void TApplication::SetHintWindowClass(THintWindowFactory factory) {
  CancelHint();
  hintWindow_.reset();
  hintFactory_ = std::move(factory);
}

std::wstring TApplication::HintTextOf(TControl* c) const {
  if (!c || !c->EffectiveShowHint()) return {};
  // The part before "|" is the tool tip (the rest is the long hint).
  return c->Hint.substr(0, c->Hint.find(L'|'));
}

void TApplication::HintMouseMove(TControl* control, POINT) {
  // Moves within one control stop here; otherwise each would restart the pause and the hint would
  // wait for the mouse to rest.
  if (control == hintControl_) return;
  // Read before CancelHint clears it: it chooses between the 50 ms and the 500 ms default pause
  // below.
  bool wasShowing = hintShowing_;
  CancelHint();
  hintControl_ = control;
  if (!showHint_ || HintTextOf(control).empty()) return;
  if (!hintTimer_) {
    hintTimer_ = std::make_unique<TTimer>();
    hintTimer_->OnTimer = [this] { HintTimerTick(); };
  }
  hintTimer_->SetInterval(wasShowing ? HintShortPause : HintPause);
  hintTimer_->SetEnabled(true);
}

void TApplication::HintTimerTick() {
  hintTimer_->SetEnabled(false);
  if (hintShowing_) {
    CancelHint();  // shown long enough; the control keeps being the hint control
    return;
  }
  POINT p;
  GetCursorPos(&p);
  ActivateHint(p);
}

void TApplication::ActivateHint(POINT screen) {
  std::wstring text = HintTextOf(hintControl_);
  if (!showHint_ || text.empty()) return;
  if (!hintWindow_) hintWindow_ = hintFactory_ ? hintFactory_() : std::make_unique<THintWindow>();
  if (!hintWindow_) return;
  RECT r = hintWindow_->CalcHintRect(GetSystemMetrics(SM_CXSCREEN) / 2, text);
  // Puts the hint below the pointer: with a cursor 32 pixels high, 32 / 2 + 4 = 20 pixels down.
  OffsetRect(&r, screen.x, screen.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4);
  hintWindow_->ActivateHint(r, text);
  hintShowing_ = true;
  if (hintTimer_) {
    hintTimer_->SetInterval(HintHidePause);
    hintTimer_->SetEnabled(true);
  }
}

// Leaves hintControl_ set, so a hint that timed out doesn't return until the mouse has been over
// something else.
void TApplication::CancelHint() {
  if (hintTimer_) hintTimer_->SetEnabled(false);
  if (hintWindow_) hintWindow_->ReleaseHint();
  hintShowing_ = false;
}

void TApplication::ControlDestroyed(TControl* control) {
  if (control == hintControl_) {
    CancelHint();
    hintControl_ = nullptr;
  }
  if (control && control == releaseOwner_) {
    releaseOwner_ = nullptr;
    releaseAction_ = nullptr;
  }
}

// True means the key is used up and must not be dispatched. For a key press the order is
// shortcuts, the form's preview, then dialog keys; a preview handler swallows a key by setting it
// to 0.
bool TApplication::IsKeyMsg(MSG& msg) {
  UINT m = msg.message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP && m != WM_CHAR &&
      m != WM_SYSCHAR)
    return false;
  TWinControl* target = TWinControl::FindControl(msg.hwnd);
  TForm* form = target ? target->ParentForm() : nullptr;
  if (!form || !form->Enabled()) return false;
  TShiftState shift = KeyboardShiftState();
  if (m == WM_KEYUP || m == WM_SYSKEYUP) {
    if (!form->KeyPreview || !form->OnKeyUp || target == form) return false;
    WORD key = static_cast<WORD>(msg.wParam);
    form->OnKeyUp(key, shift);
    return key == 0;
  }
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    WORD key = static_cast<WORD>(msg.wParam);
    if (form->IsShortCut(key, shift)) return true;
    if (form->KeyPreview && form->OnKeyDown && target != form) {
      form->OnKeyDown(key, shift);
      if (key == 0) return true;
    }
    bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || arrow) {
      // The focused control is asked first: one that wants arrows keeps them, and only unclaimed
      // keys reach DialogKey.
      LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
      bool wants = (code & DLGC_WANTALLKEYS) || (key == VK_TAB && (code & DLGC_WANTTAB)) ||
                   (arrow && (code & DLGC_WANTARROWS));
      if (!wants && form->DialogKey(key, shift)) return true;
    }
    return false;
  }
  wchar_t ch = static_cast<wchar_t>(msg.wParam);
  if (m == WM_CHAR) {
    if (form->KeyPreview && form->OnKeyPress && target != form) {
      form->OnKeyPress(ch);
      if (ch == 0) return true;
      // Writes the handler's character back, so the control receives the replacement when the
      // message is dispatched.
      msg.wParam = ch;
    }
    LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg));
    // A plain letter acts as an accelerator only where the control takes no text; an edit asking
    // for characters keeps it.
    return !(code & DLGC_WANTCHARS) && ch > L' ' && form->DialogChar(ch);
  }
  return form->DialogChar(ch);  // Alt+letter
}

}  // namespace ui
