#pragma once
// A timer delivering OnTimer through the message loop of the GUI thread.
#include <windows.h>

#include <functional>

namespace ui {

class TTimer {
 public:
  TTimer() = default;
  explicit TTimer(UINT interval, bool enabled = true);
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  ~TTimer();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  UINT Interval() const { return interval_; }
  void SetInterval(UINT v);

  std::function<void()> OnTimer;

 private:
  friend struct TTimerWindow;
  void Update();
  void Tick();

  UINT interval_ = 1000;
  bool enabled_ = false;
  UINT_PTR id_ = 0;  // key in the timer window's table while running
};

}  // namespace ui
