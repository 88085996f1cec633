// The 10-byte extended layout written from, and read into, any binary
// floating type whose significand has at least 64 bits: the host's long double
// (64 bits on x86, 113 bits in WebAssembly) and, in tests, a 113-bit type on
// the build machine. `Calcul` gives the type's frexp, ldexp and signbit.
//
// Encoding keeps the 64 most significant bits of the significand, rounded to
// nearest with ties to even, as the x87 does when it stores a wider value; a
// carry out of the top bit moves the exponent up (and past the largest finite
// exponent gives an infinity); a value below the smallest subnormal of the
// layout rounds to zero or to that subnormal. Decoding is exact for every
// such type.
#pragma once

#include <cstdint>

namespace vorn::codage {

constexpr int BiaisExposant = 16383;
constexpr int ExposantMax = 0x7FFF;
constexpr int DecalageSignificande = 63;  // the integer bit is bit 63

template <class Reel, class Calcul>
void EncodeReel(Reel x, std::uint8_t* octets) {
  const bool negatif = Calcul::signbit(x);
  std::uint64_t significande = 0;
  int exposant = 0;
  const Reel zero = 0;
  const Reel difference = x - x;  // 0 for a finite x, NaN otherwise
  if (x != x) {
    exposant = ExposantMax;
    significande = 0xC000000000000000ULL;
  } else if (difference != zero) {
    exposant = ExposantMax;
    significande = 0x8000000000000000ULL;
  } else if (x != zero) {
    const Reel absolu = negatif ? -x : x;
    int e = 0;
    const Reel m = Calcul::frexp(absolu, &e);  // absolu = m * 2^e, m in [0.5, 1)
    exposant = e - 1 + BiaisExposant;
    Reel mise_a_l_echelle;  // the significand as a real, below 2^64, maybe with a fraction
    if (exposant >= 1) {
      mise_a_l_echelle = Calcul::ldexp(m, 64);
    } else {
      mise_a_l_echelle = Calcul::ldexp(absolu, BiaisExposant - 1 + DecalageSignificande);
      exposant = 0;
    }
    significande = static_cast<std::uint64_t>(mise_a_l_echelle);
    const Reel reste = mise_a_l_echelle - static_cast<Reel>(significande);
    const Reel moitie = static_cast<Reel>(0.5);
    if (reste > moitie || (reste == moitie && (significande & 1U) != 0)) {
      ++significande;
      if (significande == 0) {  // carry out of bit 63: 2^64 is 2^63 one binade up
        significande = 0x8000000000000000ULL;
        ++exposant;
      } else if (exposant == 0 && significande == 0x8000000000000000ULL) {
        exposant = 1;  // the largest subnormal rounded up to the smallest normal
      }
      if (exposant >= ExposantMax) {
        exposant = ExposantMax;
        significande = 0x8000000000000000ULL;
      }
    }
  }
  for (int i = 0; i < 8; ++i) octets[i] = static_cast<std::uint8_t>(significande >> (8 * i));
  const unsigned haut = static_cast<unsigned>(exposant) | (negatif ? 0x8000U : 0U);
  octets[8] = static_cast<std::uint8_t>(haut & 0xFF);
  octets[9] = static_cast<std::uint8_t>(haut >> 8);
}

template <class Reel, class Calcul>
Reel DecodeReel(const std::uint8_t* octets) {
  std::uint64_t significande = 0;
  for (int i = 7; i >= 0; --i) significande = (significande << 8) | octets[i];
  const unsigned haut = octets[8] | (static_cast<unsigned>(octets[9]) << 8);
  const bool negatif = (haut & 0x8000U) != 0;
  const int exposant = static_cast<int>(haut & 0x7FFFU);
  Reel valeur;
  if (exposant == ExposantMax) {
    valeur = (significande << 1) == 0 ? Calcul::infini() : Calcul::nan();
  } else {
    const int e = (exposant == 0 ? 1 : exposant) - BiaisExposant - DecalageSignificande;
    valeur = Calcul::ldexp(static_cast<Reel>(significande), e);
  }
  return negatif ? -valeur : valeur;
}

}  // namespace vorn::codage
