// An Extended from its two parts, as the 80-bit format lays them out: the
// 64-bit significand (its integer bit explicit), then the sign and the
// 15-bit exponent.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/types.h"

namespace vorn::test {

inline Extended ExtendedDeBits(std::uint64_t significande, std::uint16_t signe_exposant) {
  Extended x = 0;
  std::memcpy(&x, &significande, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signe_exposant, 2);
  return x;
}

}  // namespace vorn::test
