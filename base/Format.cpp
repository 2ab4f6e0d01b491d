/*
 * Fills a format text from a list of typed arguments and gives no result at all when a placeholder
 * does not fit. TryFormat walks the text, copies plain characters and collects a placeholder's
 * index, width and precision through ReadNumber. FormatOne then turns the next argument into text
 * by the type letter, and Pad widens it. Values and "*" numbers advance the same argument
 * position, so the order of reading decides which argument goes where.
 */
#include "base/Format.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <vector>

#include "base/Str.h"

namespace base {

namespace {

struct Placeholder {
  bool left = false;
  // -1 means not given. A "*" argument can put other negative numbers here or in precision, and
  // the code that uses them takes those as not given too.
  int width = -1;
  int precision = -1;
  wchar_t type = 0;
};

// Reads digits or "*" (taken from the arguments); false on a malformed number.
bool ReadNumber(std::wstring_view f, size_t& i, int& out, const std::vector<const FormatArg*>& args,
                size_t& next) {
  if (i < f.size() && f[i] == L'*') {
    ++i;
    if (next >= args.size()) return false;
    auto* v = std::get_if<long long>(&args[next++]->value());
    // The same bound as written digits: a large argument must not make a
    // text of gigabytes.
    if (!v || *v > 100000 || *v < -100000) return false;
    out = (int)*v;
    return true;
  }
  size_t start = i;
  long long n = 0;
  while (i < f.size() && f[i] >= L'0' && f[i] <= L'9') {
    n = n * 10 + (f[i++] - L'0');
    // Checked at each digit, so n stays far below overflow however long the run of digits is.
    if (n > 100000) return false;
  }
  if (i == start) return false;
  out = (int)n;
  return true;
}

std::wstring Pad(std::wstring s, const Placeholder& ph) {
  if (ph.width > 0 && (int)s.size() < ph.width) {
    std::wstring fill(ph.width - s.size(), L' ');
    s = ph.left ? s + fill : fill + s;
  }
  return s;
}

std::wstring Digits(unsigned long long v, int precision, bool hexa) {
  std::wstring r = hexa ? IntToHex(v, 1) : UIntToStr(v);
  while (precision > 0 && (int)r.size() < precision) r.insert(r.begin(), L'0');
  return r;
}

// Numbers are rendered with snprintf into a fixed buffer from a format string
// we build ourselves; the outside text never reaches it.
std::wstring FloatText(double v, const Placeholder& ph) {
  char conv = ph.type == L'e' ? 'e' : ph.type == L'g' ? 'g' : 'f';
  int prec = ph.precision;
  if (prec < 0) prec = (ph.type == L'g') ? 15 : 2;
  // The largest double has 309 digits before the point; with a sign, the point and 60 decimals
  // that makes 371 characters, which fits buf.
  if (prec > 60) prec = 60;
  if (!std::isfinite(v)) return std::isnan(v) ? L"NAN" : (v < 0 ? L"-INF" : L"INF");
  char fmt[8] = {'%', '.', '*', conv, 0};
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, fmt, prec, v);
  if (n < 0 || n >= (int)sizeof buf) return L"";
  std::wstring r(buf, buf + n);
  if (ph.type == L'n') {
    // Thousands separators on the integer part.
    size_t dot = r.find(L'.');
    size_t end = dot == std::wstring::npos ? r.size() : dot;
    size_t begin = (r[0] == L'-') ? 1 : 0;
    // Going from right to left keeps the positions still to come valid. "1234567.00" has end 7: a
    // comma goes in at 4, then at 1, giving "1,234,567.00". The test against begin stops
    // "-123456.00" from getting a comma right after its sign.
    for (long p = (long)end - 3; p > (long)begin; p -= 3) r.insert(r.begin() + p, L',');
  }
  return r;
}

bool FormatOne(const Placeholder& ph, const FormatArg& arg, std::wstring& out) {
  const auto& v = arg.value();
  switch (ph.type) {
    case L'd': {
      auto* i = std::get_if<long long>(&v);
      if (!i) return false;
      // Negating as unsigned also works for the smallest long long, whose positive value does not
      // fit a signed one.
      unsigned long long mag = *i < 0 ? 0 - (unsigned long long)*i : (unsigned long long)*i;
      out = (*i < 0 ? L"-" : L"") + Digits(mag, ph.precision, false);
      return true;
    }
    case L'u': {
      auto* i = std::get_if<long long>(&v);
      if (!i) return false;
      // A negative value is cut to its low 32 bits, so -1 prints as 4294967295.
      out = Digits((unsigned long long)(*i < 0 ? (unsigned)*i : *i), ph.precision, false);
      return true;
    }
    case L'x': {
      auto* i = std::get_if<long long>(&v);
      if (!i) return false;
      out = Digits(*i < 0 ? (unsigned)*i : (unsigned long long)*i, ph.precision, true);
      return true;
    }
    case L'e':
    case L'f':
    case L'g':
    case L'n': {
      double d;
      if (auto* f = std::get_if<double>(&v))
        d = *f;
      else if (auto* i = std::get_if<long long>(&v))
        d = (double)*i;
      else
        return false;
      out = FloatText(d, ph);
      return true;
    }
    case L's': {
      auto* s = std::get_if<std::wstring>(&v);
      if (!s) return false;
      out = (ph.precision >= 0 && (size_t)ph.precision < s->size()) ? s->substr(0, ph.precision) : *s;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::wstring> TryFormat(std::wstring_view f, std::initializer_list<FormatArg> list) {
  std::vector<const FormatArg*> args;
  for (auto& a : list) args.push_back(&a);
  std::wstring out;
  size_t next = 0;
  for (size_t i = 0; i < f.size();) {
    if (f[i] != L'%') {
      out += f[i++];
      continue;
    }
    if (++i >= f.size()) return std::nullopt;
    if (f[i] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    Placeholder ph;
    // An optional argument index: digits (or "*") followed by ":".
    // A "*" read here takes an argument; without the ":" it was a width, so
    // both the place and the argument go back.
    size_t save = i, saveNext = next;
    int num;
    // In "%5d" the 5 is read here, no colon follows, and it is read again below as the width. In
    // "%*d" with 6 and 42, the 6 is given back in the same way and then taken as the width,
    // leaving 42 as the value.
    if (ReadNumber(f, i, num, args, next) && i < f.size() && f[i] == L':') {
      if (num < 0 || (size_t)num >= args.size()) return std::nullopt;
      // Later placeholders go on from here: "%1:s %0:s %s" with a and b gives "b a b".
      next = num;
      ++i;
    } else {
      i = save;
      next = saveNext;
    }
    if (i < f.size() && f[i] == L'-') {
      ph.left = true;
      ++i;
    }
    if (i < f.size() && (f[i] == L'*' || (f[i] >= L'0' && f[i] <= L'9'))) {
      if (!ReadNumber(f, i, ph.width, args, next)) return std::nullopt;
    }
    if (i < f.size() && f[i] == L'.') {
      ++i;
      if (!ReadNumber(f, i, ph.precision, args, next)) return std::nullopt;
    }
    if (i >= f.size()) return std::nullopt;
    ph.type = (wchar_t)towlower(f[i++]);
    if (next >= args.size()) return std::nullopt;
    std::wstring piece;
    if (!FormatOne(ph, *args[next++], piece)) return std::nullopt;
    out += Pad(piece, ph);
  }
  return out;
}

}  // namespace base
