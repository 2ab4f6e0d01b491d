#pragma once
#include <cmath>

namespace controls {

// Rounding of a quotient to the nearest integer with halves to the even
// neighbour, as the controls' geometry rounds (5/2 gives 2, 7/2 gives 4,
// -3/2 gives -2). Computed in integers, so that a half is always exact.

// Num / Den rounded so (Den not 0).
inline long long RoundDivToEven(long long Num, long long Den) {
  if (Den < 0) Num = -Num, Den = -Den;
  long long q = Num / Den, r = Num % Den;
  if (r < 0) --q, r += Den;  // floor division: 0 <= r < Den
  long long twice = 2 * r;
  if (twice > Den || (twice == Den && q % 2 != 0)) ++q;
  return q;
}

// A real number to the nearest whole one, halves to the even neighbour (the
// default rounding mode).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace controls
