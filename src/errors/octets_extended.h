// Comparing and approximating an Extended from its bytes, with integer and
// double arithmetic only. A value just written by integer moves (CopieExtended)
// and read back by an x87 load waits until the store reaches the cache; integer
// loads of the same bytes do not, so code run on every point of a curve reads
// fresh values this way and leaves the x87 unit to the rare cases these
// routines decline.
//
// Only for the x87 80-bit format; with any other format of Extended they
// decline every value.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "base/types.h"

namespace vorn {

namespace detail_octets {
// The 80-bit format's two parts by integer loads: the 64-bit mantissa (its
// integer bit explicit), then the sign and the 15-bit exponent.
// The sign and exponent widened at once: a 16-bit value kept in a register
// may be spilled by 16 bits and read back by 64, which waits like any
// narrower store read by a wider load.
struct Parties {
  std::uint64_t mantisse = 0;
  std::uint64_t signe_exposant = 0;
};
inline Parties parties(const Extended& v) {
  Parties p;
  const auto* octets = reinterpret_cast<const unsigned char*>(&v);
  std::memcpy(&p.mantisse, octets, 8);
  std::uint16_t signe_exposant = 0;
  std::memcpy(&signe_exposant, octets + 8, 2);
  p.signe_exposant = signe_exposant;
  return p;
}
constexpr bool format_80_bits = std::numeric_limits<Extended>::digits == 64;
inline double double_de(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
}  // namespace detail_octets

// A key that orders values as the arithmetic compares them (-0 and +0 equal):
// a < b exactly when CleOrdre(a) < CleOrdre(b), for any two values that have a
// key. None (false) for a NaN and for the bit patterns the x87 unit refuses as
// operands (unnormals, pseudo-denormals, pseudo-infinities, pseudo-NaNs).
inline bool CleOrdre(const Extended& v, __int128& cle) {
  if constexpr (!detail_octets::format_80_bits) return false;
  const auto [mantisse, signe_exposant] = detail_octets::parties(v);
  const std::uint64_t exposant = signe_exposant & 0x7FFFu;
  const bool entier = (mantisse >> 63) != 0;  // the explicit integer bit
  // Zeros and denormals have it clear, every other value has it set; a NaN
  // has the largest exponent and a fraction.
  if (entier != (exposant != 0)) return false;
  if (exposant == 0x7FFF && mantisse != (std::uint64_t{1} << 63)) return false;
  // For one sign, the magnitude grows with (exponent, mantissa) read as one
  // number, zeros and denormals included.
  const auto grandeur = static_cast<__int128>((static_cast<unsigned __int128>(exposant) << 64) | mantisse);
  cle = (signe_exposant & 0x8000u) != 0 ? -grandeur : grandeur;
  return true;
}

// A double within 2^-52 of v relatively (v's mantissa cut to 53 bits), for a
// zero or a normal value whose exponent a normal double has; false otherwise.
inline bool DoubleApproche(const Extended& v, double& d) {
  if constexpr (!detail_octets::format_80_bits) return false;
  const auto [mantisse, signe_exposant] = detail_octets::parties(v);
  const std::uint64_t signe = static_cast<std::uint64_t>(signe_exposant >> 15) << 63;
  const int exposant = static_cast<int>(signe_exposant & 0x7FFFu) - 16383;
  if ((signe_exposant & 0x7FFFu) == 0 && mantisse == 0) {
    d = detail_octets::double_de(signe);
    return true;
  }
  if ((mantisse >> 63) == 0 || exposant < -1022 || exposant > 1023) return false;
  const std::uint64_t fraction = (mantisse >> 11) & ((std::uint64_t{1} << 52) - 1);
  d = detail_octets::double_de(signe | (static_cast<std::uint64_t>(exposant + 1023) << 52) | fraction);
  return true;
}

// A double d inside the bound b for DoubleApproche's doubles: any value v
// whose DoubleApproche dv has dv <= d (haut) is at most b, dv >= d (else) at
// least b. v and b lie within 2^-52 of their doubles (cut toward zero), so d
// is b's double moved inward by 2^-49 of itself (exact products, one
// rounding of 2^-53). False when b has no such double or is below 2^-900.
inline bool DoubleInterieur(const Extended& b, bool haut, double& d) {
  double d0 = 0;
  if (!DoubleApproche(b, d0)) return false;
  const double grandeur = d0 < 0 ? -d0 : d0;
  if (grandeur != 0 && grandeur < 0x1p-900) return false;
  d = haut ? d0 - grandeur * 0x1p-49 : d0 + grandeur * 0x1p-49;
  return true;
}

}  // namespace vorn
