/*
 * Formats the span between two system times as text, and leaves it at zero if either time cannot
 * be converted.
 */
#include "engine/RunClock.h"

#include <cwchar>

std::wstring ElapsedText(const SYSTEMTIME& start, const SYSTEMTIME& end) {
  FILETIME fs{}, fe{};
  long long secs = 0;
  if (SystemTimeToFileTime(&start, &fs) && SystemTimeToFileTime(&end, &fe)) {
    ULARGE_INTEGER s, e;
    s.LowPart = fs.dwLowDateTime;
    s.HighPart = fs.dwHighDateTime;
    e.LowPart = fe.dwLowDateTime;
    e.HighPart = fe.dwHighDateTime;
    // File times count 100 ns units, 10,000,000 to the second. Comparing first keeps the unsigned
    // subtraction from wrapping.
    if (e.QuadPart > s.QuadPart) secs = (long long)((e.QuadPart - s.QuadPart) / 10000000ULL);
  }
  wchar_t buf[64];
  swprintf(buf, 64, L"%lld:%02lld:%02lld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}
