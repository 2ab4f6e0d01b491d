#include "engine/CommonProc.h"

#include <windows.h>

#include <vector>

#include "base/Params.h"
#include "base/Str.h"
#include "engine/GlobalConst.h"
#include "engine/LogEngine.h"

using namespace base;

int IntMin(int a, int b) { return a < b ? a : b; }
int IntMax(int a, int b) { return a > b ? a : b; }

std::wstring SafeFormat(std::wstring_view fmt, std::initializer_list<FormatArg> args) {
  auto r = TryFormat(fmt, args);
  return r ? *r : L"[Invalid fmt string]";
}

namespace {

bool FixedFileVersion(const std::wstring& path, VS_FIXEDFILEINFO& out) {
  DWORD dummy = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &dummy);
  if (size == 0) return false;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", (void**)&info, &len) || !info || len < sizeof *info) return false;
  out = *info;
  return true;
}

}  // namespace

std::wstring GetFileVersionStr(const std::wstring& path) {
  VS_FIXEDFILEINFO v;
  if (!FixedFileVersion(path, v)) return L"no version";
  return IntToStr(HIWORD(v.dwFileVersionMS)) + L"." + IntToStr(LOWORD(v.dwFileVersionMS)) + L"." +
         IntToStr(HIWORD(v.dwFileVersionLS)) + L"." + IntToStr(LOWORD(v.dwFileVersionLS));
}

std::wstring GetFileVersionShort(const std::wstring& path) {
  VS_FIXEDFILEINFO v;
  if (!FixedFileVersion(path, v)) return L"no version";
  return IntToStr(HIWORD(v.dwFileVersionMS)) + L"." + IntToStr(LOWORD(v.dwFileVersionMS));
}

bool HasSwitch(std::wstring_view sw) {
  std::wstring want = LowerCase(sw);
  for (int i = 1; i <= ParamCount(); ++i)
    if (LowerCase(ParamStr(i)) == want) return true;
  return false;
}

std::wstring GetSwitchValue(std::wstring_view sw) {
  std::wstring want = LowerCase(sw);
  if (want.empty()) return {};
  for (int i = 1; i <= ParamCount(); ++i) {
    std::wstring p = ParamStr(i);
    size_t at = LowerCase(p).find(want);
    if (at != std::wstring::npos) return p.substr(at + want.size());
  }
  return {};
}

int PosNoCase(std::wstring_view sub, std::wstring_view text) {
  size_t at = UpperCase(text).find(UpperCase(sub));
  return at == std::wstring::npos ? 0 : (int)at + 1;
}

std::wstring BarsToLineBreaks(std::wstring_view s) { return ReplaceAll(s, L"|", L"\r\n"); }
std::wstring LineBreaksToSpaces(std::wstring_view s) { return ReplaceAll(s, L"\r\n", L" "); }
std::wstring LineBreaksToBars(std::wstring_view s) { return ReplaceAll(s, L"\r\n", L"|"); }

std::wstring LocalDateText(const SYSTEMTIME& t) {
  wchar_t buf[128];
  int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, buf, 128);
  return n > 0 ? std::wstring(buf, n - 1) : std::wstring();
}

std::wstring LocalTimeText(const SYSTEMTIME& t) {
  wchar_t buf[128];
  int n = GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, buf, 128);
  return n > 0 ? std::wstring(buf, n - 1) : std::wstring();
}

std::wstring NowDateText() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalDateText(t);
}

std::wstring NowTimeText() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalTimeText(t);
}

std::wstring DateTimeStamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  std::wstring raw = LocalDateText(t) + L"_" + LocalTimeText(t);
  // Dots and colons always go; so does whatever else a short date format can
  // put in that a file name cannot hold ("M/d/yyyy" has slashes).
  std::wstring r;
  for (wchar_t c : raw)
    if (c >= L' ' && !wcschr(L".:\\/*?\"<>|", c)) r += c;
  return r;
}

std::wstring TextBeforeSeparator(std::wstring_view s) {
  size_t at = s.find(L"##");
  return std::wstring(at == std::wstring_view::npos ? s : s.substr(0, at));
}

std::wstring TextAfterSeparator(std::wstring_view s) {
  size_t at = s.find(L"##");
  return at == std::wstring_view::npos ? std::wstring() : std::wstring(s.substr(at + 2));
}

std::wstring CutTokenSep(std::wstring& source, wchar_t sep) {
  if (source.empty()) return {};
  size_t at = source.find(sep);
  if (at == std::wstring::npos) {
    std::wstring r = Trim(source);
    source.clear();
    return r;
  }
  std::wstring r = source.substr(0, at);
  source.erase(0, at + 1);
  return r;
}

std::wstring CutToken(std::wstring& source) { return CutTokenSep(source, L';'); }

namespace {

// The system expands at most this many characters, closing NUL included;
// beyond it the buffer comes back cut and padded with NULs.
constexpr DWORD MaxExpandedChars = 32767;

std::wstring TooLongToExpand(std::wstring in) {
  LogWarning(L"The text is longer than " + base::UIntToStr(MaxExpandedChars) +
             L" characters once expanded and is used as written: " + in);
  return in;
}

}  // namespace

std::wstring ExpandEnvStr(std::wstring_view s) {
  if (s.empty()) return {};
  // Without a variable the system gives the text back as it is: a set of
  // thousands of programs asks for each path many times.
  if (s.find(L'%') == std::wstring_view::npos && s.find(L'\0') == std::wstring_view::npos &&
      s.size() < MaxExpandedChars)
    return std::wstring(s);
  std::wstring in(s);
  DWORD n = ExpandEnvironmentStringsW(in.c_str(), nullptr, 0);
  if (n == 0) return in;
  if (n > MaxExpandedChars) return TooLongToExpand(std::move(in));
  std::wstring r(n, L'\0');
  DWORD got = ExpandEnvironmentStringsW(in.c_str(), r.data(), n);
  if (got == 0 || got > n) return in;  // the environment changed between the calls
  r.resize(got - 1);
  if (r.find(L'\0') != std::wstring::npos) return TooLongToExpand(std::move(in));
  return r;
}

std::wstring ExpandEnvOrNotDefined(std::wstring_view s) {
  std::wstring r = ExpandEnvStr(s);
  return r == s ? L"Not defined" : r;
}

bool IsUNCPath(std::wstring_view path) {
  std::wstring p = ExpandEnvStr(path);
  return p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\';
}

bool IsAbsolutePath(std::wstring_view path) {
  std::wstring p = ExpandEnvStr(path);
  if (p.size() >= 2 && (p[1] == L':' || p[0] == L'|')) return true;
  return p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\';
}

std::wstring StripPathPrefix(std::wstring_view path) {
  if (path.empty()) return {};
  if (IsAbsolutePath(path)) return std::wstring(path[0] == L'|' ? path.substr(1) : path);
  return std::wstring(path[0] == L'\\' ? path.substr(1) : path);
}

std::wstring IncludeTrailingSlash(std::wstring_view path) {
  std::wstring r = StripPathPrefix(path);
  if (!r.empty() && r.back() != L'\\') r += L'\\';
  return r;
}

namespace {

const wchar_t* const kProgramExtensions[32] = {
    L"EXE", L"COM", L"BAT", L"CMD", L"MSI", L"REG", L"VBS", L"VB",  L"INF", L"ADE", L"ADP",
    L"BAS", L"CHM", L"CPL", L"CRT", L"HLP", L"HTA", L"INS", L"ISP", L"LNK", L"MDB", L"MDE",
    L"MSC", L"MSP", L"MST", L"OCX", L"PCD", L"PIF", L"SCR", L"SHS", L"URL", L"WSC"};

}  // namespace

int FindProgramEnd(std::wstring_view commandLine) {
  std::wstring c = UpperCase(commandLine);
  int answer = (int)c.size();
  for (const wchar_t* ext : kProgramExtensions) {
    std::wstring e = std::wstring(L".") + ext;
    size_t at = c.find(e + L" ");
    if (at == std::wstring::npos) at = c.find(e + L"\"");
    if (at != std::wstring::npos) answer = IntMin(answer, (int)(at + 1 + e.size()));
  }
  return answer;
}

bool SplitCommandLine(std::wstring_view c, std::wstring& program, std::wstring& params) {
  program.clear();
  params.clear();
  int n = FindProgramEnd(c);
  if (n == (int)c.size()) {
    program = std::wstring(c);
  } else {
    program = std::wstring(c.substr(0, n - 1));
    params = std::wstring(c.substr(n - 1));
  }
  return true;
}

std::wstring ItemBaseFolderBelow(std::wstring_view root, std::wstring_view folder) {
  if (IsAbsolutePath(folder)) return IncludeTrailingSlash(ExpandEnvStr(folder));
  std::wstring base = IncludeTrailingSlash(ExpandEnvStr(root));
  if (folder.empty()) return base;
  return base + IncludeTrailingSlash(ExpandEnvStr(folder));
}

std::wstring ItemBaseFolder(std::wstring_view folder) { return ItemBaseFolderBelow(RootInstallDir, folder); }

std::wstring ItemFilePathBelow(std::wstring_view root, std::wstring_view folder, std::wstring_view name) {
  if (name.empty()) return {};
  std::wstring n = StripPathPrefix(ExpandEnvStr(name));
  if (IsAbsolutePath(name)) return n;
  return ItemBaseFolderBelow(root, folder) + n;
}

std::wstring ItemFilePath(std::wstring_view folder, std::wstring_view name) {
  return ItemFilePathBelow(RootInstallDir, folder, name);
}
