// Portable codec of the values of problem files: the 10-byte extended real and
// the little-endian 16-bit integer.
//
// The 10 bytes of an Extended are, little-endian, a 64-bit significand with an
// explicit integer bit, then a 15-bit exponent biased by 16383 and the sign bit.
// The codec works on the value (frexp/ldexp over exact integers), never on the
// host's memory layout, and round-trips every finite value, signed zeros and
// subnormals included.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace vorn {

constexpr int TailleExtended = 10;

// Writes x as 10 bytes at octets. Infinities and NaNs get the all-ones exponent
// (problem files never hold them).
void EncodeExtended(Extended x, std::uint8_t* octets);

// The value of the 10 bytes at octets. Every pattern whose exponent is not all
// ones is a finite value (unnormal patterns read as the value they denote).
Extended DecodeExtended(const std::uint8_t* octets);

// True when the 10 bytes at octets denote a finite value.
bool ExtendedFini(const std::uint8_t* octets);

void EncodeEntier16(Integer16 n, std::uint8_t* octets);
Integer16 DecodeEntier16(const std::uint8_t* octets);

}  // namespace vorn
