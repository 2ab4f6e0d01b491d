#pragma once
// Texts chosen for the ANSI code page in force: the tests run under code
// page 1252 (en_US) and 1251 (ru_RU).
#include <windows.h>

#include <string>

namespace testutil {

// A text beyond ASCII and its bytes in the ANSI code page.
struct TAnsiSample {
  std::wstring text;
  std::string bytes;
};

// Answers the text's bytes in the ANSI code page, or nothing when a
// character does not fit.
inline bool AnsiBytes(const std::wstring& text, std::string& bytes) {
  BOOL lost = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                              nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return false;
  bytes.assign(n, '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                      n, nullptr, nullptr);
  return true;
}

inline TAnsiSample AnsiSample() {
  for (const wchar_t* t : {L"Caf\u00E9 cr\u00E8me", L"\u041A\u0430\u0444\u0435 \u043A\u0440\u0435\u043C"}) {
    TAnsiSample s{t, {}};
    if (AnsiBytes(s.text, s.bytes)) return s;
  }
  return {L"Cafe", "Cafe"};
}

// A text that the ANSI code page cannot hold: Cyrillic where it is not the
// code page's, else Greek, else Japanese.
inline std::wstring TextOutsideAnsi() {
  std::string unused;
  for (const wchar_t* t :
       {L"\u041D\u0430\u0431\u043E\u0440 \u0434\u043B\u044F \u043F\u0440\u043E\u0432\u0435\u0440\u043A\u0438",
        L"\u03A3\u03CD\u03BD\u03BF\u03BB\u03BF", L"\u65E5\u672C\u8A9E"})
    if (!AnsiBytes(t, unused)) return t;
  return L"\U0001F600";
}

}  // namespace testutil
