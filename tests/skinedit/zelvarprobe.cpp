// A stand-in for the installer: writes the parameter text it was started
// with (the command line after its own name and the one blank that follows
// it) as UTF-8 to started.txt beside itself, and ends once no hold.txt lies
// there.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
  std::wstring line = GetCommandLineW();
  size_t end = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
  std::wstring rest = end == std::wstring::npos ? L"" : line.substr(end + 1);
  if (!rest.empty() && rest[0] == L' ') rest.erase(0, 1);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring out = self;
  out = out.substr(0, out.rfind(L'\\') + 1) + L"started.txt";
  int n = WideCharToMultiByte(CP_UTF8, 0, rest.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, rest.c_str(), -1, utf8.data(), n, nullptr, nullptr);
  FILE* f = _wfopen((out + L".tmp").c_str(), L"wb");
  if (!f) return 1;
  fwrite(utf8.data(), 1, utf8.size(), f);
  fclose(f);
  // Whole or not at all: the test waits for the name.
  MoveFileExW((out + L".tmp").c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
  // A test run that lasts: held while hold.txt lies beside it (a minute at most).
  std::wstring hold = out.substr(0, out.rfind(L'\\') + 1) + L"hold.txt";
  for (int i = 0; i < 1200 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  return 0;
}
