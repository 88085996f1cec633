// The extended codec splits a finite value into sign, binary exponent and a
// 64-bit integer significand with frexp and ldexp (codage_reel.h); both steps
// are exact on an 80-bit long double, so decoding an encoded value gives it
// back bit for bit. A wider long double (113 bits in WebAssembly) is rounded to
// nearest on the way out, so files written there are those the desktop writes.
// Subnormals (biased exponent 0) carry the value times 2^16445 as significand.
#include "problem/codage.h"

#include <cmath>
#include <limits>

#include "problem/codage_reel.h"

namespace vorn {

namespace {

static_assert(std::numeric_limits<Extended>::digits >= 64,
              "the codec needs at least a 64-bit significand to be exact");

struct CalculExtended {
  static Extended frexp(Extended x, int* e) { return reels::frexp(x, e); }
  static Extended ldexp(Extended x, int e) { return reels::ldexp(x, e); }
  static bool signbit(Extended x) { return reels::signbit(x); }
  static Extended infini() { return std::numeric_limits<Extended>::infinity(); }
  static Extended nan() { return std::numeric_limits<Extended>::quiet_NaN(); }
};

}  // namespace

void EncodeExtended(Extended x, std::uint8_t* octets) { codage::EncodeReel<Extended, CalculExtended>(x, octets); }

Extended DecodeExtended(const std::uint8_t* octets) { return codage::DecodeReel<Extended, CalculExtended>(octets); }

bool ExtendedFini(const std::uint8_t* octets) {
  return ((octets[8] | (static_cast<unsigned>(octets[9]) << 8)) & 0x7FFFU) != codage::ExposantMax;
}

void EncodeEntier16(Integer16 n, std::uint8_t* octets) {
  const auto u = static_cast<std::uint16_t>(n);
  octets[0] = static_cast<std::uint8_t>(u & 0xFF);
  octets[1] = static_cast<std::uint8_t>(u >> 8);
}

Integer16 DecodeEntier16(const std::uint8_t* octets) {
  return static_cast<Integer16>(static_cast<std::uint16_t>(octets[0] | (octets[1] << 8)));
}

}  // namespace vorn
