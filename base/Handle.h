#pragma once
// Owning holders for kernel handles.
#include <windows.h>

#include <utility>

namespace base {

// A kernel handle closed with CloseHandle; INVALID_HANDLE_VALUE and NULL both mean none.
class THandle {
 public:
  THandle() = default;
  explicit THandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  THandle(THandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  THandle& operator=(THandle&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  ~THandle() { reset(); }

  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  HANDLE release() { return std::exchange(h_, nullptr); }
  void reset(HANDLE h = nullptr) {
    if (h_) CloseHandle(h_);
    h_ = (h == INVALID_HANDLE_VALUE) ? nullptr : h;
  }

 private:
  HANDLE h_ = nullptr;
};

// A registry key closed with RegCloseKey.
class TRegHandle {
 public:
  TRegHandle() = default;
  explicit TRegHandle(HKEY h) : h_(h) {}
  TRegHandle(const TRegHandle&) = delete;
  TRegHandle& operator=(const TRegHandle&) = delete;
  TRegHandle(TRegHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  ~TRegHandle() { reset(); }
  HKEY get() const { return h_; }
  HKEY* put() {
    reset();
    return &h_;
  }
  explicit operator bool() const { return h_ != nullptr; }
  void reset() {
    if (h_) RegCloseKey(h_);
    h_ = nullptr;
  }

 private:
  HKEY h_ = nullptr;
};

}  // namespace base
