// hostile_map MODE READYEVENT MARKER: another process of the session that gets
// the stub channel's names first. MODE "map" creates the mapping with a job of
// its own (a command that writes MARKER), "mutex" creates the map mutex. It
// signals READYEVENT and keeps the object until it is killed.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  std::wstring mode = argv[1];
  HANDLE obj = nullptr;
  if (mode == L"map") {
    obj = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 3670, L"$tq_install$.map");
    if (!obj) return 3;
    auto* view = static_cast<wchar_t*>(MapViewOfFile(obj, FILE_MAP_ALL_ACCESS, 0, 0, 3670));
    if (!view) return 4;
    std::memcpy(view, L"V2.1", 8);
    std::wstring cmd = L"#CMD:echo owned > \"" + std::wstring(argv[3]) + L"\"";
    wcsncpy(reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(view) + 1568), cmd.c_str(), 259);
  } else {
    obj = CreateMutexW(nullptr, FALSE, L"ZELVAR_INSTALLER_MMAP");
    if (!obj) return 3;
  }
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
  if (!ready) return 5;
  SetEvent(ready);
  Sleep(INFINITE);
  return 0;
}
