// Stands in for the installer in the editor's test run: writes its raw
// command line and working folder, as UTF-8 lines, to probe.txt beside itself.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* s) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string r(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, r.data(), n, nullptr, nullptr);
  return r;
}

}  // namespace

int wmain() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring out = self;
  out = out.substr(0, out.find_last_of(L'\\') + 1) + L"probe.txt";
  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  std::string text = "cmdline=" + Utf8(GetCommandLineW()) + "\ncwd=" + Utf8(cwd) + "\n";
  // Written beside and renamed, so a reader never sees half of it.
  std::wstring temp = out + L".part";
  FILE* f = _wfopen(temp.c_str(), L"wb");
  if (!f) return 1;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  return MoveFileExW(temp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
