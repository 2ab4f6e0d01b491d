// powerprobe wait|reboot|poweroff DIR: a program with a window, as the
// installer has, in a throw-away Wine prefix.
//   wait      writes DIR\ready, then lives 60 s and writes DIR\survived-wait
//   reboot    once DIR\ready exists, calls RebootComputer (PowerOffComputer
//   poweroff  for poweroff), writes DIR\result-0 or -1, lives 30 s and writes
//             DIR\survived-MODE
// A session that ends takes both programs with it before their survived marker.
#include <windows.h>

#include <string>

#include "base/Files.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"

namespace {

void Marker(const std::wstring& dir, const std::wstring& name) {
  base::WriteFileBytesAtomic(dir + name, "x");
}

void Live(DWORD ms) {
  DWORD t0 = GetTickCount();
  while (GetTickCount() - t0 < ms) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  std::wstring mode = argv[1];
  std::wstring dir = base::IncludeTrailingPathDelimiter(argv[2]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PowerProbe";
  RegisterClassW(&wc);
  CreateWindowExW(0, wc.lpszClassName, mode.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                  wc.hInstance, nullptr);
  if (mode == L"wait") {
    Marker(dir, L"ready");
    Live(60000);
    Marker(dir, L"survived-wait");
    return 0;
  }
  for (int i = 0; i < 3000 && !base::FileExists(dir + L"ready"); ++i) Sleep(10);
  if (!base::FileExists(dir + L"ready")) return 3;
  bool ok = mode == L"poweroff" ? PowerOffComputer() : RebootComputer();
  Marker(dir, ok ? L"result-1" : L"result-0");
  Live(30000);
  Marker(dir, L"survived-" + mode);
  return 0;
}
