#include "ui/Timer.h"

#include <unordered_map>

#include "ui/Application.h"

namespace ui {

// One hidden window receives every timer's WM_TIMER; the id maps back to the
// timer, so a tick that was queued before the timer died finds nothing.
struct TTimerWindow {
  HWND wnd = nullptr;
  UINT_PTR nextId = 1;
  std::unordered_map<UINT_PTR, TTimer*> timers;

  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_TIMER) {
      auto& self = Get();
      auto it = self.timers.find(w);
      if (it != self.timers.end()) {
        try {
          it->second->Tick();
        } catch (...) {
          Application.HandleException();
        }
      } else {
        KillTimer(h, w);
      }
      return 0;
    }
    return DefWindowProcW(h, msg, w, l);
  }

  // Never destroyed: timers living in static objects die after function statics.
  static TTimerWindow& Get() {
    static TTimerWindow& tw = *new TTimerWindow;
    if (!tw.wnd) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"ZelvarTimerWindow";
      RegisterClassW(&wc);
      tw.wnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }
    return tw;
  }
};

TTimer::TTimer(UINT interval, bool enabled) : interval_(interval), enabled_(enabled) { Update(); }

TTimer::~TTimer() {
  enabled_ = false;
  Update();
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Update();
}

void TTimer::SetInterval(UINT v) {
  if (v == interval_) return;
  interval_ = v;
  Update();
}

void TTimer::Update() {
  auto& tw = TTimerWindow::Get();
  if (id_) {
    KillTimer(tw.wnd, id_);
    tw.timers.erase(id_);
    id_ = 0;
  }
  // OnTimer may be wired after enabling: the tick checks it.
  if (enabled_ && interval_ > 0) {
    id_ = tw.nextId++;
    tw.timers[id_] = this;
    SetTimer(tw.wnd, id_, interval_, nullptr);
  }
}

void TTimer::Tick() {
  if (enabled_ && OnTimer) {
    auto handler = OnTimer;  // the handler may destroy or rewire this timer
    handler();
  }
}

}  // namespace ui
