/*
 * Turns a command line into parameters and quotes arguments for a child process. ParamCount and
 * ParamStr split the line afresh through CurrentParams, which takes the test line if one is set
 * and the process's own otherwise. Element 0 is the program, so ParamCount leaves it out.
 */
#include "base/Params.h"

#include <windows.h>

#include <optional>

#include "base/Files.h"

namespace base {

namespace {

std::optional<std::wstring>& TestCommandLine() {
  static std::optional<std::wstring> line;
  return line;
}

std::vector<std::wstring> CurrentParams() {
  return SplitParams(TestCommandLine() ? *TestCommandLine() : std::wstring(GetCommandLineW()));
}

}  // namespace

std::vector<std::wstring> SplitParams(std::wstring_view s) {
  std::vector<std::wstring> r;
  s = s.substr(0, s.find(L'\0'));  // a NUL ends the command line, as in the process block
  size_t i = 0;
  for (;;) {
    while (i < s.size() && s[i] <= L' ') ++i;
    if (i >= s.size()) break;
    std::wstring p;
    bool quoted = false;
    // Blanks end a parameter only outside quotes: a "b c"d gives a and b cd. A lone "" gives an
    // empty parameter, and an unclosed quote runs to the end.
    while (i < s.size() && (quoted || s[i] > L' ')) {
      if (s[i] == L'"')
        quoted = !quoted;
      else
        p += s[i];
      ++i;
    }
    r.push_back(std::move(p));
  }
  return r;
}

int ParamCount() {
  auto p = CurrentParams();
  return p.empty() ? 0 : (int)p.size() - 1;
}

std::wstring ParamStr(int i) {
  if (i == 0 && !TestCommandLine()) return ModuleFileName();
  auto p = CurrentParams();
  return (i >= 0 && i < (int)p.size()) ? p[i] : std::wstring();
}

void SetCommandLineForTest(std::wstring_view commandLine) { TestCommandLine() = std::wstring(commandLine); }

std::wstring QuoteArg(std::wstring_view a) {
  if (!a.empty() && a.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) return std::wstring(a);
  std::wstring r = L"\"";
  size_t slashes = 0;
  for (wchar_t c : a) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"')
      r.append(slashes * 2 + 1, L'\\');
    else
      r.append(slashes, L'\\');
    slashes = 0;
    r += c;
  }
  r.append(slashes * 2, L'\\');
  r += L'"';
  return r;
}

}  // namespace base
