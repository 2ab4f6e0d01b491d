#include "base/Files.h"

#include <windows.h>

#include <vector>

namespace base {

bool FileExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::wstring& path) {
  // With a trailing backslash left on, ExtractFileDir would name the same folder as its own
  // parent: "C:\a\b\" gives "C:\a\b", not "C:\a".
  std::wstring dir = ExcludeTrailingPathDelimiter(path);
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  std::wstring parent = ExtractFileDir(dir);
  // A drive root or a UNC share has no parent to create.
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool DeleteFileIfExists(const std::wstring& path) {
  return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

namespace {
size_t LastDelimiter(std::wstring_view p) { return p.find_last_of(L"\\/:"); }
}  // namespace

std::wstring ExtractFilePath(std::wstring_view p) {
  size_t i = LastDelimiter(p);
  return i == std::wstring_view::npos ? std::wstring() : std::wstring(p.substr(0, i + 1));
}

std::wstring ExtractFileDir(std::wstring_view p) {
  size_t i = LastDelimiter(p);
  if (i == std::wstring_view::npos) return {};
  // Keep the backslash of a drive root ("C:\").
  if (i > 0 && (p[i] == L'\\' || p[i] == L'/') && p[i - 1] != L':') return std::wstring(p.substr(0, i));
  return std::wstring(p.substr(0, i + 1));
}

std::wstring ExtractFileName(std::wstring_view p) {
  size_t i = LastDelimiter(p);
  return std::wstring(i == std::wstring_view::npos ? p : p.substr(i + 1));
}

std::wstring ExtractFileExt(std::wstring_view p) {
  // Whichever comes last decides, a dot or a delimiter, so a dot in a folder name starts no
  // extension: "a.b\c" gives an empty string.
  size_t i = p.find_last_of(L".\\/:");
  return (i != std::wstring_view::npos && p[i] == L'.') ? std::wstring(p.substr(i)) : std::wstring();
}

// ext brings its own dot: "a.txt" with ".bak" gives "a.bak". A name without an extension gets ext
// appended, and an empty ext strips the old one.
std::wstring ChangeFileExt(std::wstring_view p, std::wstring_view ext) {
  size_t i = p.find_last_of(L".\\/:");
  std::wstring base(p);
  if (i != std::wstring_view::npos && p[i] == L'.') base = std::wstring(p.substr(0, i));
  return base + std::wstring(ext);
}

std::wstring IncludeTrailingPathDelimiter(std::wstring_view p) {
  std::wstring r(p);
  if (r.empty() || r.back() != L'\\') r += L'\\';
  return r;
}

std::wstring WithSlash(std::wstring_view dir) {
  return dir.empty() ? std::wstring() : IncludeTrailingPathDelimiter(dir);
}

std::wstring ExcludeTrailingPathDelimiter(std::wstring_view p) {
  std::wstring r(p);
  while (r.size() > 1 && (r.back() == L'\\' || r.back() == L'/') && r[r.size() - 2] != L':') r.pop_back();
  return r;
}

std::wstring ExpandFileName(const std::wstring& path) {
  // With no buffer the call returns the size including the ending null; the second call returns
  // the length without it, so the resize drops that null.
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring r(n, L'\0');
  n = GetFullPathNameW(path.c_str(), n, r.data(), nullptr);
  r.resize(n);
  return r;
}

std::wstring ModuleFileName() {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), (DWORD)buf.size());
    // A result that fills the buffer was cut short, so the size doubles and the call is repeated.
    // A failure returns 0 and gives an empty string.
    if (n < buf.size()) return std::wstring(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

std::wstring TempDirectory() {
  wchar_t buf[MAX_PATH + 2];
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  return IncludeTrailingPathDelimiter(std::wstring(buf, n));
}

std::wstring GetEnv(const std::wstring& name) {
  DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring r(n, L'\0');
  n = GetEnvironmentVariableW(name.c_str(), r.data(), n);
  r.resize(n);
  return r;
}

bool SetEnv(const std::wstring& name, const std::wstring& value) {
  return SetEnvironmentVariableW(name.c_str(), value.c_str()) != 0;
}

}  // namespace base
