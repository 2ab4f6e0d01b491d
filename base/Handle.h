#pragma once
// Owning holders for the system's handles. One template; each kind of handle
// names its type, what counts as none and how it is closed. The GDI and window
// kinds are in base/GdiHandle.h, so that programs without windows (the stub)
// need not see them.
#include <windows.h>

#include <utility>

namespace base {

// Traits: Type, and static IsNone(Type) and Close(Type).
template <class Traits>
class TUniqueHandle {
 public:
  using Type = typename Traits::Type;

  TUniqueHandle() = default;
  explicit TUniqueHandle(Type h) : h_(Normal(h)) {}
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  TUniqueHandle(TUniqueHandle&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  TUniqueHandle& operator=(TUniqueHandle&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  ~TUniqueHandle() { reset(); }

  Type get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  Type release() { return std::exchange(h_, nullptr); }
  // Taking the handle already held keeps it open.
  void reset(Type h = nullptr) {
    h = Normal(h);
    if (h_ && h_ != h) Traits::Close(h_);
    h_ = h;
  }
  // For functions that hand a new handle back through a pointer.
  Type* put() {
    reset();
    return &h_;
  }

 private:
  static Type Normal(Type h) { return Traits::IsNone(h) ? nullptr : h; }
  Type h_ = nullptr;
};

// Close traits of the handles that only a null means none for.
template <class H, auto CloseFn>
struct TCloseWith {
  using Type = H;
  static bool IsNone(H h) { return h == nullptr; }
  static void Close(H h) { CloseFn(h); }
};

// A kernel handle closed with CloseHandle; INVALID_HANDLE_VALUE and NULL both
// mean none (CreateFile and the snapshot answer the one, most others the other).
struct TKernelHandleTraits {
  using Type = HANDLE;
  static bool IsNone(HANDLE h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
using THandle = TUniqueHandle<TKernelHandleTraits>;

using TRegHandle = TUniqueHandle<TCloseWith<HKEY, RegCloseKey>>;

using TServiceHandle = TUniqueHandle<TCloseWith<SC_HANDLE, CloseServiceHandle>>;

// A view of a file mapping.
inline void UnmapView(void* view) { UnmapViewOfFile(view); }
using TMapView = TUniqueHandle<TCloseWith<void*, UnmapView>>;

}  // namespace base
