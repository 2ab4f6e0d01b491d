#include "base/Params.h"

#include <windows.h>

#include <optional>

#include "base/Files.h"

namespace base {

namespace {

std::optional<std::vector<std::wstring>>& TestParams() {
  static std::optional<std::vector<std::wstring>> params;
  return params;
}

// Split once: a lookup of every switch walks the parameters, and a split per
// ParamStr made a long command line cost its square at start-up.
const std::vector<std::wstring>& CurrentParams() {
  if (TestParams()) return *TestParams();
  static const std::vector<std::wstring> params = SplitParams(GetCommandLineW());
  return params;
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
  const auto& p = CurrentParams();
  return p.empty() ? 0 : (int)p.size() - 1;
}

std::wstring ParamStr(int i) {
  if (i == 0 && !TestParams()) return ModuleFileName();
  const auto& p = CurrentParams();
  return (i >= 0 && i < (int)p.size()) ? p[i] : std::wstring();
}

void SetCommandLineForTest(std::wstring_view commandLine) { TestParams() = SplitParams(commandLine); }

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
