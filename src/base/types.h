// Shared value types of the whole system.
//
// Extended is the 80-bit extended real used by every computation; files store it
// as 10 little-endian bytes through the codec of problem/ (never by copying memory).
// It is the hardware's long double where that is the x87 format, and Reel80,
// the same format computed in software, elsewhere (the browser build) or when
// VORN_REELS_LOGICIELS is set (a desktop build that checks it). The elementary
// functions of an Extended are those of namespace reels (reels::fabs, reels::sin...),
// the standard library's for a long double.
// Chaine holds code page 437 bytes, at most 255 of them, as the old length-prefixed
// strings did; text is converted to UTF-8 only at the edges (terminal, file names,
// script and trace files).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#if LDBL_MANT_DIG != 64 && !defined(VORN_REELS_LOGICIELS)
#define VORN_REELS_LOGICIELS 1
#endif

#if VORN_REELS_LOGICIELS
#include "base/reel80_fonctions.h"
#else
#include "base/reels_standard.h"
#endif

namespace vorn {

#if VORN_REELS_LOGICIELS
using Extended = Reel80;
#else
using Extended = long double;
#endif
static_assert(sizeof(Extended) >= 10 && std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit extended real");

// The bytes of an Extended that hold its value (the x87 format's 10, every
// byte of a wider format), and a copy of them. A copy through integer moves
// costs far less than an x87 load and store of the 80-bit value, and keeps
// every bit.
constexpr std::size_t OctetsValeurExtended =
    std::numeric_limits<Extended>::digits == 64 ? 10 : sizeof(Extended);
inline void CopieExtended(Extended& destination, const Extended& source) {
  std::memcpy(&destination, &source, OctetsValeurExtended);
}
// Whether two values have the same bytes: two integer comparisons (the
// WebAssembly C library's memcmp is a byte loop and a call).
inline bool MemesOctetsExtended(const Extended& a, const Extended& b) {
  if constexpr (OctetsValeurExtended == 10) {
    std::uint64_t a8 = 0, b8 = 0;
    std::uint16_t a2 = 0, b2 = 0;
    std::memcpy(&a8, &a, 8);
    std::memcpy(&b8, &b, 8);
    std::memcpy(&a2, reinterpret_cast<const unsigned char*>(&a) + 8, 2);
    std::memcpy(&b2, reinterpret_cast<const unsigned char*>(&b) + 8, 2);
    return a8 == b8 && a2 == b2;
  } else {
    return std::memcmp(&a, &b, OctetsValeurExtended) == 0;
  }
}

using Chaine = std::string;  // code page 437 bytes
constexpr std::size_t LongueurMaxChaine = 255;

using Integer16 = std::int16_t;

}  // namespace vorn
