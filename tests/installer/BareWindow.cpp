// The least a window program does before its first page shows: start_bench
// times it the way it times Zelvar.exe, as the part of every figure that is
// Wine's own. A borderless window of the installer's class and size with a
// "Next" button; nothing read, no library beyond the window system's.
#include <windows.h>

namespace {

LRESULT CALLBACK BareWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(wnd, msg, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BareWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"ZelvarForm";
  if (!RegisterClassW(&wc)) return 1;
  HWND main = CreateWindowExW(0, wc.lpszClassName, L"Bare window", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                              instance, nullptr);
  if (!main) return 1;
  CreateWindowExW(0, L"BUTTON", L"Next >", WS_CHILD | WS_VISIBLE, 700, 560, 90, 28, main, nullptr, instance,
                  nullptr);
  ShowWindow(main, SW_SHOW);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}
