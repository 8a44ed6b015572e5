/*
 * Computes a * b / c through a 64-bit product, rounding halves away from zero; -1 reports a zero
 * divisor or overflow.
 */
#include "win32/muldiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(a) * b;
  std::int64_t absProduct = product < 0 ? -product : product;
  std::int64_t absDivisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  // For -7 * 1 / 2: (7 + 1) / 2 is 4, then negated.
  std::int64_t q = (absProduct + absDivisor / 2) / absDivisor;
  if ((product < 0) != (c < 0)) q = -q;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}
