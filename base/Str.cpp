/*
 * Compares, trims, splits and converts UTF-16 text. The case-insensitive routines all come down to
 * MapCase, which uses invariant rules and so gives the same result under every user locale.
 * Numbers are parsed by ParseInt, whose 64-bit result TryStrToInt narrows. The code page helpers
 * share one pair of functions that measure first and convert second.
 */
#include "base/Str.h"

#include <windows.h>

#include <cwctype>

namespace base {

namespace {

// Control characters such as tabs and line breaks count as blanks too.
bool IsBlank(wchar_t c) { return c <= L' '; }

// Plain ASCII text is converted in the loop without a system call; the first character from 0x80
// up sends the whole text to LCMapStringW instead.
std::wstring MapCase(std::wstring_view s, DWORD flags) {
  std::wstring r(s);
  bool ascii = true;
  for (auto& c : r) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (flags & LCMAP_UPPERCASE) {
      if (c >= L'a' && c <= L'z') c -= 32;
    } else if (c >= L'A' && c <= L'Z') {
      c += 32;
    }
  }
  if (ascii) return r;
  // The loop may have changed the characters ahead of the one that stopped it, so the work
  // restarts from the original.
  r = s;
  if (!r.empty()) {
    // LCMapString handles the whole range, not only Latin letters.
    int n = LCMapStringW(LOCALE_INVARIANT, flags, r.data(), (int)r.size(), r.data(), (int)r.size());
    if (n != (int)r.size()) {
      for (auto& c : r) c = (flags & LCMAP_UPPERCASE) ? towupper(c) : towlower(c);
    }
  }
  return r;
}

}  // namespace

std::wstring UpperCase(std::wstring_view s) { return MapCase(s, LCMAP_UPPERCASE); }
std::wstring LowerCase(std::wstring_view s) { return MapCase(s, LCMAP_LOWERCASE); }

// Orders by the code units of the upper-cased texts, not by a language's sorting rules.
int CompareText(std::wstring_view a, std::wstring_view b) {
  std::wstring ua = UpperCase(a), ub = UpperCase(b);
  return ua.compare(ub);
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  // The case mapping keeps the length, so texts of different length cannot match and need no
  // conversion.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::wstring TrimLeft(std::wstring_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::wstring(s.substr(i));
}

std::wstring TrimRight(std::wstring_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::wstring(s.substr(0, n));
}

std::wstring Trim(std::wstring_view s) { return TrimLeft(TrimRight(s)); }

bool StartsText(std::wstring_view prefix, std::wstring_view s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(std::wstring_view suffix, std::wstring_view s) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}

std::wstring ReplaceAll(std::wstring_view s, std::wstring_view from, std::wstring_view to) {
  // An empty search text would be found at every position without moving on, and the loop would
  // never end.
  if (from.empty()) return std::wstring(s);
  std::wstring r;
  r.reserve(s.size());
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(from, pos);
    if (hit == std::wstring_view::npos) break;
    r.append(s.substr(pos, hit - pos));
    r.append(to);
    // The search goes on behind the match, so inserted text is not searched again: replacing a by
    // aa in aba gives aabaa.
    pos = hit + from.size();
  }
  r.append(s.substr(pos));
  return r;
}

// Gives one piece more than there are separators, keeping empty ones: a,,b gives a, an empty piece
// and b, and an empty text gives one empty piece.
std::vector<std::wstring> Split(std::wstring_view s, wchar_t sep) {
  std::vector<std::wstring> r;
  size_t pos = 0;
  for (;;) {
    size_t hit = s.find(sep, pos);
    if (hit == std::wstring_view::npos) {
      r.emplace_back(s.substr(pos));
      return r;
    }
    r.emplace_back(s.substr(pos, hit - pos));
    pos = hit + 1;
  }
}

std::wstring IntToStr(long long v) { return std::to_wstring(v); }
std::wstring UIntToStr(unsigned long long v) { return std::to_wstring(v); }

std::wstring IntToHex(unsigned long long v, int digits) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring r;
  // The body runs at least once, so that 0 yields a digit. The argument digits is a minimum: 255
  // with 4 gives 00FF, while a longer number is not cut.
  do {
    r.insert(r.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  while ((int)r.size() < digits) r.insert(r.begin(), L'0');
  return r;
}

namespace {

// Takes blanks, a sign, a prefix and then digits to the end of the text, so -$10 is -16. A bare
// sign or prefix is refused, and out is written only on success.
bool ParseInt(std::wstring_view text, long long& out, bool& hex) {
  std::wstring s = Trim(text);
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) neg = s[i++] == L'-';
  hex = false;
  if (i < s.size() && s[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  const unsigned base = hex ? 16 : 10;
  unsigned long long v = 0;
  for (; i < s.size(); ++i) {
    wchar_t c = s[i];
    unsigned d;
    if (c >= L'0' && c <= L'9')
      d = c - L'0';
    else if (hex && c >= L'a' && c <= L'f')
      d = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F')
      d = c - L'A' + 10;
    else
      return false;
    // Tested before multiplying, as the unsigned arithmetic would wrap silently.
    if (v > (0xFFFFFFFFFFFFFFFFull - d) / base) return false;
    v = v * base + d;
  }
  // The negative range reaches one further than the positive. Hexadecimal texts may use all 64
  // bits, so $FFFFFFFFFFFFFFFF is -1.
  if (!hex && v > (neg ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)) return false;
  out = neg ? (long long)(0 - v) : (long long)v;
  return true;
}

}  // namespace

bool TryStrToInt64(std::wstring_view s, long long& out) {
  bool hex;
  return ParseInt(s, out, hex);
}

bool TryStrToInt(std::wstring_view s, int& out) {
  long long v;
  bool hex;
  if (!ParseInt(s, v, hex)) return false;
  // Hexadecimal texts may name the full 32-bit pattern ($FFFFFFFF is -1).
  if (hex && v >= 0 && v <= 0xFFFFFFFFll) {
    out = (int)(unsigned)v;
    return true;
  }
  // Decimal texts must fit a signed int: 4294967295 is refused here although $FFFFFFFF was
  // accepted above.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = (int)v;
  return true;
}

int StrToIntDef(std::wstring_view s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

std::wstring MultiByteToWide(std::string_view s, unsigned codePage) {
  // The conversion functions treat a length of zero as an error.
  if (s.empty()) return {};
  // With an explicit length no terminator is needed or counted, and NUL characters inside the text
  // are converted like others. If the call fails, n is 0 and the result is empty.
  int n = MultiByteToWideChar(codePage, 0, s.data(), (int)s.size(), nullptr, 0);
  std::wstring r(n, L'\0');
  MultiByteToWideChar(codePage, 0, s.data(), (int)s.size(), r.data(), n);
  return r;
}

std::string WideToMultiByte(std::wstring_view s, unsigned codePage) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
  std::string r(n, '\0');
  WideCharToMultiByte(codePage, 0, s.data(), (int)s.size(), r.data(), n, nullptr, nullptr);
  return r;
}

std::wstring AnsiToWide(std::string_view s) { return MultiByteToWide(s, CP_ACP); }
std::string WideToAnsi(std::wstring_view s) { return WideToMultiByte(s, CP_ACP); }
std::wstring Utf8ToWide(std::string_view s) { return MultiByteToWide(s, CP_UTF8); }
std::string WideToUtf8(std::wstring_view s) { return WideToMultiByte(s, CP_UTF8); }

}  // namespace base
