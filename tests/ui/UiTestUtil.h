#pragma once
// Paths of the committed test pictures and small pixel helpers.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "base/Str.h"

namespace uitest {

inline std::wstring DataFile(const char* name) {
  std::wstring p = L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR "/data/") + base::Utf8ToWide(name);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

// Colours within tol per channel.
inline bool Near(COLORREF a, COLORREF b, int tol) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

}  // namespace uitest
