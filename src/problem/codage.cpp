// The extended codec splits a finite value into sign, binary exponent and a
// 64-bit integer significand with frexp and ldexp; both steps are exact on an
// 80-bit long double, so decoding an encoded value gives it back bit for bit.
// Subnormals (biased exponent 0) carry the value times 2^16445 as significand.
#include "problem/codage.h"

#include <cmath>
#include <limits>

namespace vorn {

namespace {

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the codec needs a 64-bit significand to be exact");

constexpr int biais_exposant = 16383;
constexpr int exposant_max = 0x7FFF;
constexpr int decalage_significande = 63;  // the integer bit is bit 63

}  // namespace

void EncodeExtended(Extended x, std::uint8_t* octets) {
  const bool negatif = std::signbit(x);
  std::uint64_t significande = 0;
  int exposant = 0;
  if (std::isnan(x)) {
    exposant = exposant_max;
    significande = 0xC000000000000000ULL;
  } else if (std::isinf(x)) {
    exposant = exposant_max;
    significande = 0x8000000000000000ULL;
  } else if (x != 0) {
    int e = 0;
    const Extended m = std::frexp(std::fabs(x), &e);  // |x| = m * 2^e, m in [0.5, 1)
    exposant = e - 1 + biais_exposant;
    if (exposant >= 1) {
      significande = static_cast<std::uint64_t>(std::ldexp(m, 64));
    } else {
      significande = static_cast<std::uint64_t>(
          std::ldexp(std::fabs(x), biais_exposant - 1 + decalage_significande));
      exposant = 0;
    }
  }
  for (int i = 0; i < 8; ++i) octets[i] = static_cast<std::uint8_t>(significande >> (8 * i));
  const unsigned haut = static_cast<unsigned>(exposant) | (negatif ? 0x8000U : 0U);
  octets[8] = static_cast<std::uint8_t>(haut & 0xFF);
  octets[9] = static_cast<std::uint8_t>(haut >> 8);
}

Extended DecodeExtended(const std::uint8_t* octets) {
  std::uint64_t significande = 0;
  for (int i = 7; i >= 0; --i) significande = (significande << 8) | octets[i];
  const unsigned haut = octets[8] | (static_cast<unsigned>(octets[9]) << 8);
  const bool negatif = (haut & 0x8000U) != 0;
  const int exposant = static_cast<int>(haut & 0x7FFFU);
  Extended valeur;
  if (exposant == exposant_max) {
    valeur = (significande << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                                      : std::numeric_limits<Extended>::quiet_NaN();
  } else {
    const int e = (exposant == 0 ? 1 : exposant) - biais_exposant - decalage_significande;
    valeur = std::ldexp(static_cast<Extended>(significande), e);
  }
  return negatif ? -valeur : valeur;
}

bool ExtendedFini(const std::uint8_t* octets) {
  return ((octets[8] | (static_cast<unsigned>(octets[9]) << 8)) & 0x7FFFU) != exposant_max;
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
