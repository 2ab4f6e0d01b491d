#pragma once
// Rounding to the nearest integer with halves to the even neighbour, as the
// controls' geometry rounds (2.5 gives 2, 3.5 gives 4, -1.5 gives -2).
#include <cmath>

inline int RoundToEven(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return static_cast<int>(f) + 1;
  if (diff < 0.5) return static_cast<int>(f);
  return std::fmod(f, 2.0) == 0.0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}
