// Reel80: the x87 80-bit extended real computed with integer arithmetic, for
// the hosts whose long double is another format (the browser build's is
// 113-bit). A value is the x87 memory image: a 64-bit significand with an
// explicit integer bit, then the sign and a 15-bit exponent biased by 16383,
// little-endian in its first 10 bytes.
//
// + - * /, the square root, the comparisons and the conversions to and from
// the integer types, float and double give exactly what the x87 unit gives
// with its precision set to 64 bits and every exception masked: round to
// nearest even, overflow to infinity, gradual underflow through subnormals,
// pseudo-denormals read as the subnormal they denote, unnormals, pseudo-
// infinities and pseudo-NaNs refused as operands (the default NaN, "real
// indefinite"), a NaN operand given back quietened (the one of larger
// significand when both are NaNs).
//
// The common case, both operands normal and the result too, has a short path
// of its own (ProduitRapide, SommeRapide...: one test of the operands, one of
// the result's range, the rounding without a branch); zeros with normal
// values come next, and the rest (NaNs, infinities, subnormals, refused
// patterns, a result out of the normal range) goes through one routine per
// case in reel80.cpp. The same routines give the values of constant
// expressions. Comparisons of zeros and normal values are branch-free too.
#pragma once

#include <cfloat>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

// The internals of the operations, inlined into the one routine of each
// (reel80.cpp), so that an operation is one call.
#define VORN_REEL80_EN_LIGNE [[gnu::always_inline]]

namespace vorn {

class Reel80;

namespace reel80 {

constexpr int BiaisExposant = 16383;
constexpr std::uint16_t ExposantMax = 0x7FFF;
constexpr std::uint64_t BitEntier = std::uint64_t{1} << 63;
constexpr std::uint64_t BitSilencieux = std::uint64_t{1} << 62;  // a NaN's quiet bit

// 128-bit unsigned value as two halves (WebAssembly has no 128-bit
// arithmetic of its own: its compilers call library routines for it).
struct Double64 {
  std::uint64_t haut = 0;
  std::uint64_t bas = 0;
};

constexpr int ZerosEnTete(std::uint64_t x) { return x == 0 ? 64 : __builtin_clzll(x); }

VORN_REEL80_EN_LIGNE constexpr Double64 Produit(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Neither sum carries out of 64 bits: (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64.
  const std::uint64_t m1 = p01 + (p00 >> 32);
  const std::uint64_t m2 = p10 + (m1 & 0xFFFFFFFFu);
  return {p11 + (m1 >> 32) + (m2 >> 32), (m2 << 32) | (p00 & 0xFFFFFFFFu)};
}

// The value of sign, exponent e and significand hi:lo, normalised (bit 63 of
// hi set), is (hi + lo / 2^64) * 2^(e - 16383 - 63); lo holds the bits below
// the last place kept, its lowest bit set when anything nonzero was dropped
// further down. Rounded to 64 bits (to nearest even), with overflow to
// infinity and the subnormal range below e = 1.
constexpr Reel80 Arrondi(bool negatif, std::int32_t e, std::uint64_t haut, std::uint64_t bas);

}  // namespace reel80

class Reel80 {
 public:
  Reel80() = default;
  template <std::integral T>
  constexpr Reel80(T n) : Reel80(DeEntier(n)) {}  // NOLINT: an integer converts as in the hardware
  constexpr Reel80(double d) : Reel80(DeDouble(d)) {}  // NOLINT
  constexpr Reel80(float f) : Reel80(DeDouble(f)) {}  // NOLINT
  // A wider long double is rounded to nearest even (an 80-bit one is copied).
  constexpr Reel80(long double x) : Reel80(DeLongDouble(x)) {}  // NOLINT

  static constexpr Reel80 DeBits(std::uint64_t significande, std::uint16_t signe_exposant) {
    Reel80 r;
    r.significande_ = significande;
    r.signe_exposant_ = signe_exposant;
    return r;
  }
  constexpr std::uint64_t Significande() const { return significande_; }
  constexpr std::uint16_t SigneExposant() const { return signe_exposant_; }
  constexpr std::uint16_t Exposant() const { return signe_exposant_ & reel80::ExposantMax; }
  constexpr bool Negatif() const { return (signe_exposant_ & 0x8000u) != 0; }

  // A zero, or a normal value (integer bit set, exponent neither 0 nor all ones).
  constexpr bool Ordinaire() const {
    const unsigned e = Exposant();
    return e == 0 ? significande_ == 0 : (e != reel80::ExposantMax && (significande_ & reel80::BitEntier) != 0);
  }
  // A NaN, or a pattern the x87 unit refuses as an operand (computed with as a NaN).
  constexpr bool CommeNaN() const {
    const unsigned e = Exposant();
    if (e == reel80::ExposantMax) return significande_ != reel80::BitEntier;
    return e != 0 && (significande_ & reel80::BitEntier) == 0;
  }

  explicit operator double() const;
  explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }
  explicit operator long double() const;  // exact
  // Truncation toward zero; out of range (or NaN), the x87's "integer
  // indefinite", the smallest value of the signed type.
  template <std::integral T>
  explicit operator T() const {
    if constexpr (std::is_signed_v<T>) {
      const std::int64_t n = VersEntier(std::numeric_limits<T>::digits);
      return static_cast<T>(n);
    } else {
      return static_cast<T>(VersNaturel());
    }
  }

  friend constexpr Reel80 operator-(Reel80 a) { return DeBits(a.significande_, a.signe_exposant_ ^ 0x8000u); }
  friend constexpr Reel80 operator+(Reel80 a) { return a; }
  friend constexpr Reel80 operator+(Reel80 a, Reel80 b) { return Somme(a, b, false); }
  friend constexpr Reel80 operator-(Reel80 a, Reel80 b) { return Somme(a, b, true); }
  friend constexpr Reel80 operator*(Reel80 a, Reel80 b);
  friend constexpr Reel80 operator/(Reel80 a, Reel80 b);
  constexpr Reel80& operator+=(Reel80 b) { return *this = *this + b; }
  constexpr Reel80& operator-=(Reel80 b) { return *this = *this - b; }
  constexpr Reel80& operator*=(Reel80 b) { return *this = *this * b; }
  constexpr Reel80& operator/=(Reel80 b) { return *this = *this / b; }

  // Both operands zeros or normal values: compared by their keys, without a
  // branch; any other pair goes through the general order (reel80.cpp).
  friend constexpr bool operator==(Reel80 a, Reel80 b) {
    if (DeuxOrdinaires(a, b)) {
      // The same bits, or two zeros.
      return (a.significande_ == b.significande_) &
             ((a.signe_exposant_ == b.signe_exposant_) | (a.significande_ == 0));
    }
    return Ordre(a, b) == 0;
  }
  friend constexpr bool operator<(Reel80 a, Reel80 b) {
    if (DeuxOrdinaires(a, b)) return Moindre(a, b);
    return Ordre(a, b) == -1;
  }
  friend constexpr bool operator<=(Reel80 a, Reel80 b) {
    if (DeuxOrdinaires(a, b)) return !Moindre(b, a);
    const int o = Ordre(a, b);
    return o == -1 || o == 0;
  }
  friend constexpr bool operator!=(Reel80 a, Reel80 b) { return !(a == b); }
  friend constexpr bool operator>(Reel80 a, Reel80 b) { return b < a; }
  friend constexpr bool operator>=(Reel80 a, Reel80 b) { return b <= a; }

  // -1, 0 or 1 as a < b, a == b, a > b; 2 when unordered.
  static constexpr int OrdreGeneral(Reel80 a, Reel80 b) {
    std::int64_t ha = 0, hb = 0;
    std::uint64_t ba = 0, bb = 0;
    if (!a.Cle(ha, ba) || !b.Cle(hb, bb)) return 2;
    if (ha == hb && ba == bb) return 0;
    return ha < hb || (ha == hb && ba < bb) ? -1 : 1;
  }

  // The x87 square root (of a negative value other than -0, the default NaN).
  friend Reel80 Racine(Reel80 x);

 private:
  static constexpr Reel80 DeEntier(std::uint64_t grandeur, bool negatif) {
    if (grandeur == 0) return DeBits(0, negatif ? 0x8000u : 0u);
    const int decalage = reel80::ZerosEnTete(grandeur);
    return DeBits(grandeur << decalage,
                  static_cast<std::uint16_t>((negatif ? 0x8000u : 0u) | (reel80::BiaisExposant + 63 - decalage)));
  }
  template <std::integral T>
  static constexpr Reel80 DeEntier(T n) {
    if constexpr (std::is_signed_v<T>) {
      const auto v = static_cast<std::int64_t>(n);
      const std::uint64_t grandeur = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      return DeEntier(grandeur, false).AvecSigne(v < 0);
    } else {
      return DeEntier(static_cast<std::uint64_t>(n), false);
    }
  }
  constexpr Reel80 AvecSigne(bool negatif) const {
    return negatif ? DeBits(significande_, signe_exposant_ | 0x8000u) : *this;
  }
  static constexpr Reel80 DeDouble(double d) {
    const auto bits = __builtin_bit_cast(std::uint64_t, d);
    const bool negatif = (bits >> 63) != 0;
    const auto e = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint16_t signe = negatif ? 0x8000u : 0u;
    if (e == 0x7FF) {
      if (fraction == 0) return DeBits(reel80::BitEntier, signe | reel80::ExposantMax);
      // A signalling NaN is quietened on the way in.
      return DeBits(reel80::BitEntier | reel80::BitSilencieux | (fraction << 11), signe | reel80::ExposantMax);
    }
    if (e == 0) {
      if (fraction == 0) return DeBits(0, signe);
      const int decalage = reel80::ZerosEnTete(fraction);
      return DeBits(fraction << decalage,
                    static_cast<std::uint16_t>(signe | (reel80::BiaisExposant - 1023 - 52 + 64 - decalage)));
    }
    return DeBits(reel80::BitEntier | (fraction << 11),
                  static_cast<std::uint16_t>(signe | (e - 1023 + reel80::BiaisExposant)));
  }
  static constexpr Reel80 DeLongDouble(long double x);

  // The order key (sign-magnitude turned into one signed 128-bit number as
  // high and low halves); false for what compares unordered.
  constexpr bool Cle(std::int64_t& haut, std::uint64_t& bas) const {
    if (CommeNaN()) return false;
    std::uint64_t e = Exposant();
    if (e == 0) {
      if (significande_ == 0) {
        haut = 0;
        bas = 0;
        return true;
      }
      e = 1;  // a (pseudo-)denormal has the scale of exponent 1
    }
    if (Negatif()) {
      // -(e:m) as a two's complement 128-bit number.
      bas = std::uint64_t{0} - significande_;
      haut = -static_cast<std::int64_t>(e) - (significande_ != 0 ? 1 : 0);
    } else {
      bas = significande_;
      haut = static_cast<std::int64_t>(e);
    }
    return true;
  }

  static constexpr bool DeuxOrdinaires(Reel80 a, Reel80 b) {
    const std::uint32_t ea = a.Exposant(), eb = b.Exposant();
    const bool oa = ((ea - 1u < reel80::ExposantMax - 1u) & (a.significande_ >> 63 != 0)) | ((ea | a.significande_) == 0);
    const bool ob = ((eb - 1u < reel80::ExposantMax - 1u) & (b.significande_ >> 63 != 0)) | ((eb | b.significande_) == 0);
    return oa & ob;
  }
  // Of a zero or normal value: Cle's key, without a branch.
  constexpr void CleOrdinaire(std::int64_t& haut, std::uint64_t& bas) const {
    const std::uint64_t masque = Negatif() && significande_ != 0 ? ~std::uint64_t{0} : 0;
    haut = static_cast<std::int64_t>(Exposant() ^ masque);
    bas = (significande_ ^ masque) - masque;
  }
  static constexpr bool Moindre(Reel80 a, Reel80 b) {
    std::int64_t ha = 0, hb = 0;
    std::uint64_t ba = 0, bb = 0;
    a.CleOrdinaire(ha, ba);
    b.CleOrdinaire(hb, bb);
    return (ha < hb) | ((ha == hb) & (ba < bb));
  }
  static constexpr int Ordre(Reel80 a, Reel80 b);

  static constexpr Reel80 Somme(Reel80 a, Reel80 b, bool soustraction);

 public:
  // The operations themselves (the operators call them through reel80.cpp).
  static constexpr Reel80 SommeDirecte(Reel80 a, Reel80 b, bool soustraction);
  static constexpr Reel80 ProduitDirect(Reel80 a, Reel80 b);
  static constexpr Reel80 QuotientDirect(Reel80 a, Reel80 b);

 private:
  std::int64_t VersEntier(int chiffres) const;
  std::uint64_t VersNaturel() const;

  std::uint64_t significande_;
  std::uint16_t signe_exposant_;
};

static_assert(std::is_trivially_copyable_v<Reel80> && std::is_standard_layout_v<Reel80>);

namespace reel80 {

// Out-of-line cases: any operand neither normal nor zero, a sum of operands
// 64 places apart or more, a result out of the normal range before rounding.
// The operands go as their parts, in registers (a structure would go through
// memory).
Reel80 SommeRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb, bool soustraction);
Reel80 SommeLointaine(bool na, std::int32_t ea, std::uint64_t ma, bool nb, std::int32_t d, std::uint64_t mb);
Reel80 ProduitRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
Reel80 QuotientRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
Reel80 RacineRare(Reel80 x);
Reel80 ArrondiHorsPlage(bool negatif, std::int32_t e, std::uint64_t haut, std::uint64_t bas);

VORN_REEL80_EN_LIGNE constexpr Reel80 Arrondi(bool negatif, std::int32_t e, std::uint64_t haut, std::uint64_t bas) {
  const std::uint16_t signe = negatif ? 0x8000u : 0u;
  if (e < 1) {
    // Subnormal: shift right by 1 - e, what leaves folded into the lowest bit.
    const std::int32_t d = 1 - e;
    if (d >= 128) {
      bas = (haut | bas) != 0 ? 1 : 0;
      haut = 0;
    } else if (d >= 64) {
      const std::uint64_t perdu = (d == 64 ? 0 : haut << (128 - d)) | bas;
      bas = (d == 64 ? haut : haut >> (d - 64)) | (perdu != 0 ? 1 : 0);
      haut = 0;
    } else {
      const std::uint64_t perdu = bas << (64 - d);
      bas = (haut << (64 - d)) | (bas >> d) | (perdu != 0 ? 1 : 0);
      haut >>= d;
    }
    if (bas > BitEntier || (bas == BitEntier && (haut & 1) != 0)) ++haut;
    // Rounded up into the smallest normal: exponent 1.
    return Reel80::DeBits(haut, static_cast<std::uint16_t>(signe | ((haut & BitEntier) != 0 ? 1 : 0)));
  }
  if (bas > BitEntier || (bas == BitEntier && (haut & 1) != 0)) {
    if (++haut == 0) {
      haut = BitEntier;
      ++e;
    }
  }
  if (e >= ExposantMax) return Reel80::DeBits(BitEntier, signe | ExposantMax);
  return Reel80::DeBits(haut, static_cast<std::uint16_t>(signe | e));
}

// Long division of hi:lo by d (bit 63 set, hi < d): the quotient, and the
// remainder in `reste`.
VORN_REEL80_EN_LIGNE constexpr std::uint64_t Divise(std::uint64_t haut, std::uint64_t bas, std::uint64_t d, std::uint64_t& reste) {
  constexpr std::uint64_t b = std::uint64_t{1} << 32;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
  const std::uint64_t n1 = bas >> 32, n0 = bas & 0xFFFFFFFFu;
  std::uint64_t q1 = haut / d1;
  std::uint64_t r = haut - q1 * d1;
  while (q1 >= b || q1 * d0 > ((r << 32) | n1)) {
    --q1;
    r += d1;
    if (r >= b) break;
  }
  const std::uint64_t m = (haut << 32) + n1 - q1 * d;
  std::uint64_t q0 = m / d1;
  r = m - q0 * d1;
  while (q0 >= b || q0 * d0 > ((r << 32) | n0)) {
    --q0;
    r += d1;
    if (r >= b) break;
  }
  reste = (m << 32) + n0 - q0 * d;
  return (q1 << 32) | q0;
}

}  // namespace reel80

namespace reel80 {

// Both operands normal (not zero, the integer bit set, an exponent neither 0
// nor all ones): the condition of the short paths, in one test.
VORN_REEL80_EN_LIGNE constexpr bool DeuxNormaux(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  const std::uint32_t ea = (sa & ExposantMax) - 1u, eb = (sb & ExposantMax) - 1u;
  return ((ea < ExposantMax - 1u) & (eb < ExposantMax - 1u) & ((ma & mb) >> 63 != 0)) != 0;
}

// Arrondi, with the common case first: an exponent e (before rounding) of
// the normal range needs only the rounding carry, decided without a branch
// (up or down follow no pattern); rounded up from all ones, the significand
// becomes 2^63 one place higher (from exponent 0x7FFE, that is infinity's
// pattern, the overflow it must be).
VORN_REEL80_EN_LIGNE constexpr Reel80 ArrondiNormal(bool negatif, std::int32_t e, std::uint64_t haut, std::uint64_t bas) {
  if (static_cast<std::uint32_t>(e - 1) >= ExposantMax - 1u) {
    if (std::is_constant_evaluated()) return Arrondi(negatif, e, haut, bas);
    return ArrondiHorsPlage(negatif, e, haut, bas);
  }
  // Up when bas is above half a place, or at half with haut odd: exactly
  // when bas + 2^63 - 1 + (haut & 1) carries.
  const std::uint64_t t = bas + ((BitEntier - 1) + (haut & 1));
  haut += t < bas ? 1 : 0;
  if (haut == 0) [[unlikely]] {
    haut = BitEntier;
    ++e;
  }
  return Reel80::DeBits(haut, static_cast<std::uint16_t>((negatif ? 0x8000u : 0u) | static_cast<std::uint32_t>(e)));
}

// The operations on nonzero finite values given as sign, exponent (the
// biased one, below 1 for a normalised subnormal) and normalised significand.

// A sum whose operands are d >= 64 places apart, |a| > |b|: what is dropped of
// b's significand is kept as a set lowest bit, which makes the difference odd
// as rounding to odd would (and that rounds to 64 bits as the exact
// difference does).
VORN_REEL80_EN_LIGNE constexpr Reel80 SommeEloignee(bool na, std::int32_t ea, std::uint64_t ma, bool nb, std::int32_t d, std::uint64_t mb) {
  const std::uint64_t bb =
      d < 128 ? (d == 64 ? mb : mb >> (d - 64)) | ((d != 64 && (mb << (128 - d)) != 0) ? 1 : 0) : 1;
  if (na == nb) return ArrondiNormal(na, ea, ma, bb);
  // ma - bb / 2^64: at least 2^63 - 1.
  std::uint64_t haut = ma - 1;
  std::uint64_t bas = std::uint64_t{0} - bb;
  const int z = (haut & BitEntier) != 0 ? 0 : 1;
  haut = (haut << z) | ((bas >> 63) & static_cast<std::uint64_t>(z));
  bas <<= z;
  return ArrondiNormal(na, ea - z, haut, bas);
}

VORN_REEL80_EN_LIGNE constexpr Reel80 SommeNormale(bool na, std::int32_t ea, std::uint64_t ma, bool nb, std::int32_t eb, std::uint64_t mb) {
  // (Branches here cost less than computing both ways: measured.) Of two
  // operands of one sign, the order of their exponents is enough.
  if (eb > ea || (eb == ea && na != nb && mb > ma)) {
    std::swap(na, nb);
    std::swap(ma, mb);
    std::swap(ea, eb);
  }
  // a's exponent at least b's, d places apart, |a| >= |b| when the signs
  // differ.
  const std::int32_t d = ea - eb;
  if (d >= 64) {
    if (std::is_constant_evaluated()) return SommeEloignee(na, ea, ma, nb, d, mb);
    return SommeLointaine(na, ea, ma, nb, d, mb);
  }
  // b aligned on a's places, exactly, over 128 bits.
  const std::uint64_t bh = mb >> d;
  const std::uint64_t bb = d == 0 ? 0 : mb << (64 - d);
  if (na == nb) {
    std::uint64_t haut = ma + bh;
    // A carry: one place to the right, the bit dropped kept in the lowest.
    const bool retenue = haut < ma;
    const std::uint64_t bas = retenue ? (haut << 63) | (bb >> 1) | (bb & 1) : bb;
    haut = retenue ? (haut >> 1) | BitEntier : haut;
    return ArrondiNormal(na, ea + (retenue ? 1 : 0), haut, bas);
  }
  if (d == 0 && ma == mb) return Reel80::DeBits(0, 0);  // x - x = +0
  // The exact difference, normalised; below 2^64 only when d is 1.
  std::uint64_t bas = std::uint64_t{0} - bb;
  std::uint64_t haut = ma - bh - (bb != 0 ? 1 : 0);
  std::int32_t e = ea;
  if (haut == 0) {
    haut = bas;
    bas = 0;
    e -= 64;
  }
  const int z = ZerosEnTete(haut);
  haut = (haut << z) | ((bas >> 1) >> (63 - z));
  bas <<= z;
  return ArrondiNormal(na, e - z, haut, bas);
}

VORN_REEL80_EN_LIGNE constexpr Reel80 ProduitNormal(bool negatif, std::int32_t ea, std::uint64_t ma, std::int32_t eb, std::uint64_t mb) {
  const Double64 p = Produit(ma, mb);
  // The product is in [2^126, 2^128): one place to the left when below 2^127
  // (a branch: cheaper than shifting both ways, measured in the page's run).
  if ((p.haut & BitEntier) != 0) return ArrondiNormal(negatif, ea + eb - (BiaisExposant - 1), p.haut, p.bas);
  return ArrondiNormal(negatif, ea + eb - BiaisExposant, (p.haut << 1) | (p.bas >> 63), p.bas << 1);
}

VORN_REEL80_EN_LIGNE constexpr Reel80 QuotientNormal(bool negatif, std::int32_t ea, std::uint64_t ma, std::int32_t eb, std::uint64_t mb) {
  std::int32_t e = ea - eb + BiaisExposant;
  std::uint64_t reste = 0;
  std::uint64_t q = 0;
  if (ma < mb) {
    q = Divise(ma, 0, mb, reste);
    --e;
  } else {
    q = Divise(ma >> 1, ma << 63, mb, reste);
  }
  // Above, at or below half of the last place, from the remainder.
  const std::uint64_t bas = reste == 0 ? 0 : reste > mb - reste ? (BitEntier | 1) : reste == mb - reste ? BitEntier : 1;
  return ArrondiNormal(negatif, e, q, bas);
}

// The short paths, both operands normal (DeuxNormaux); sb: b's sign already
// turned for a subtraction.
VORN_REEL80_EN_LIGNE constexpr Reel80 SommeRapide(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return SommeNormale((sa & 0x8000u) != 0, static_cast<std::int32_t>(sa & ExposantMax), ma, (sb & 0x8000u) != 0,
                      static_cast<std::int32_t>(sb & ExposantMax), mb);
}
VORN_REEL80_EN_LIGNE constexpr Reel80 ProduitRapide(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return ProduitNormal(((sa ^ sb) & 0x8000u) != 0, static_cast<std::int32_t>(sa & ExposantMax), ma,
                       static_cast<std::int32_t>(sb & ExposantMax), mb);
}
VORN_REEL80_EN_LIGNE constexpr Reel80 QuotientRapide(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return QuotientNormal(((sa ^ sb) & 0x8000u) != 0, static_cast<std::int32_t>(sa & ExposantMax), ma,
                        static_cast<std::int32_t>(sb & ExposantMax), mb);
}

}  // namespace reel80

// At run time the operations are calls (reel80.cpp): inlined into a large
// evaluator they would make it too big to compile and to run well (with the
// short paths inlined into the formula interpreter's forms, the compiler
// runs out of memory; inlined everywhere else, vorn1's Lorenz step in
// WebAssembly gains 2 %, and an operator the compiler then leaves out of
// line takes its operands through memory).
// The operands go as their parts, in registers (a structure would go
// through memory).
namespace reel80 {
Reel80 Addition(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
Reel80 Soustraction(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
Reel80 Multiplication(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
Reel80 Division(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
int OrdreRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb);
}  // namespace reel80

constexpr int Reel80::Ordre(Reel80 a, Reel80 b) {
  if (std::is_constant_evaluated()) return OrdreGeneral(a, b);
  return reel80::OrdreRare(a.significande_, a.signe_exposant_, b.significande_, b.signe_exposant_);
}

constexpr Reel80 Reel80::Somme(Reel80 a, Reel80 b, bool soustraction) {
  if (!std::is_constant_evaluated()) {
    return soustraction ? reel80::Soustraction(a.significande_, a.signe_exposant_, b.significande_, b.signe_exposant_)
                        : reel80::Addition(a.significande_, a.signe_exposant_, b.significande_, b.signe_exposant_);
  }
  return SommeDirecte(a, b, soustraction);
}

// The operations themselves: the short path, then zeros with normal values
// (an accumulator often comes back to zero), then the routine of the other
// cases.
VORN_REEL80_EN_LIGNE constexpr Reel80 Reel80::SommeDirecte(Reel80 a, Reel80 b, bool soustraction) {
  const std::uint64_t ma = a.significande_, mb = b.significande_;
  const std::uint32_t sa = a.signe_exposant_, sb = b.signe_exposant_ ^ (soustraction ? 0x8000u : 0u);
  if (reel80::DeuxNormaux(ma, sa, mb, sb)) return reel80::SommeRapide(ma, sa, mb, sb);
  if (!a.Ordinaire() || !b.Ordinaire()) return reel80::SommeRare(ma, sa, mb, b.signe_exposant_, soustraction);
  // x + 0 is x; -0 + -0 is -0, +0 + -0 is +0.
  if (mb != 0) return DeBits(mb, static_cast<std::uint16_t>(sb));
  if (ma != 0) return a;
  return DeBits(0, sa & sb & 0x8000u);
}

constexpr Reel80 operator*(Reel80 a, Reel80 b) {
  if (!std::is_constant_evaluated()) {
    return reel80::Multiplication(a.significande_, a.signe_exposant_, b.significande_, b.signe_exposant_);
  }
  return Reel80::ProduitDirect(a, b);
}

VORN_REEL80_EN_LIGNE constexpr Reel80 Reel80::ProduitDirect(Reel80 a, Reel80 b) {
  const std::uint64_t ma = a.significande_, mb = b.significande_;
  const std::uint32_t sa = a.signe_exposant_, sb = b.signe_exposant_;
  if (reel80::DeuxNormaux(ma, sa, mb, sb)) return reel80::ProduitRapide(ma, sa, mb, sb);
  if (!a.Ordinaire() || !b.Ordinaire()) return reel80::ProduitRare(ma, sa, mb, sb);
  return DeBits(0, (sa ^ sb) & 0x8000u);
}

constexpr Reel80 operator/(Reel80 a, Reel80 b) {
  if (!std::is_constant_evaluated()) {
    return reel80::Division(a.significande_, a.signe_exposant_, b.significande_, b.signe_exposant_);
  }
  return Reel80::QuotientDirect(a, b);
}

VORN_REEL80_EN_LIGNE constexpr Reel80 Reel80::QuotientDirect(Reel80 a, Reel80 b) {
  const std::uint64_t ma = a.significande_, mb = b.significande_;
  const std::uint32_t sa = a.signe_exposant_, sb = b.signe_exposant_;
  if (reel80::DeuxNormaux(ma, sa, mb, sb)) return reel80::QuotientRapide(ma, sa, mb, sb);
  if (!a.Ordinaire() || !b.Ordinaire() || mb == 0) return reel80::QuotientRare(ma, sa, mb, sb);
  return DeBits(0, (sa ^ sb) & 0x8000u);
}

namespace reel80 {

// The 113-bit binary format (IEEE binary128) by its bits: the same sign,
// exponent and bias, an implicit integer bit and 112 bits of fraction. It
// holds every 80-bit value; the other way, 49 bits are rounded off.
constexpr Reel80 DeBinaire128(unsigned __int128 bits) {
  const bool negatif = (bits >> 127) != 0;
  const auto e = static_cast<std::int32_t>((bits >> 112) & ExposantMax);
  const auto fraction_haute = static_cast<std::uint64_t>(bits >> 64) & ((std::uint64_t{1} << 48) - 1);
  const auto fraction_basse = static_cast<std::uint64_t>(bits);
  const std::uint16_t signe = negatif ? 0x8000u : 0u;
  const std::uint64_t haut = (fraction_haute << 15) | (fraction_basse >> 49);  // the fraction's top 63 bits
  const std::uint64_t bas = fraction_basse << 15;
  if (e == ExposantMax) {
    if (fraction_haute == 0 && fraction_basse == 0) return Reel80::DeBits(BitEntier, signe | ExposantMax);
    return Reel80::DeBits(BitEntier | BitSilencieux | haut, signe | ExposantMax);
  }
  if (e != 0) return Arrondi(negatif, e, BitEntier | haut, bas);
  if (fraction_haute == 0 && fraction_basse == 0) return Reel80::DeBits(0, signe);
  // Subnormal: the fraction * 2^-16494, normalised to 128 bits.
  std::uint64_t h = fraction_haute, b = fraction_basse;
  int z = 0;
  if (h == 0) {
    h = b;
    b = 0;
    z = 64;
  }
  const int zh = ZerosEnTete(h);
  if (zh != 0) {
    h = (h << zh) | (b >> (64 - zh));
    b <<= zh;
  }
  return Arrondi(negatif, 16 - z - zh, h, b);
}

// Exact. A pseudo-denormal's significand carries into the exponent, as its
// value says; a refused pattern gives the default NaN.
constexpr unsigned __int128 VersBinaire128(Reel80 x) {
  std::uint64_t m = x.Significande();
  std::uint64_t e = x.Exposant();
  bool negatif = x.Negatif();
  if (x.CommeNaN() && (e != ExposantMax || (m & BitEntier) == 0)) {
    m = BitEntier | BitSilencieux;
    e = ExposantMax;
    negatif = true;
  }
  unsigned __int128 bits = 0;
  if (e == 0) {
    bits = static_cast<unsigned __int128>(m) << 49;
  } else {
    bits = (static_cast<unsigned __int128>(e) << 112) | (static_cast<unsigned __int128>(m & ~BitEntier) << 49);
  }
  if (negatif) bits |= static_cast<unsigned __int128>(1) << 127;
  return bits;
}

}  // namespace reel80

constexpr Reel80 Reel80::DeLongDouble(long double x) {
#if LDBL_MANT_DIG == 113
  return reel80::DeBinaire128(__builtin_bit_cast(unsigned __int128, x));
#else
  static_assert(LDBL_MANT_DIG == 64, "long double: the x87 or the 113-bit format");
  if (!std::is_constant_evaluated()) {
    std::uint64_t m = 0;
    std::uint16_t se = 0;
    __builtin_memcpy(&m, &x, 8);
    __builtin_memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return DeBits(m, se);
  }
  // As a constant, by its value (-0 gives +0): the exponent found by exact
  // scaling, then the significand.
  const bool negatif = x < 0;
  const std::uint16_t signe = negatif ? 0x8000u : 0u;
  if (x != x) return DeBits(reel80::BitEntier | reel80::BitSilencieux, signe | reel80::ExposantMax);
  long double a = negatif ? -x : x;
  if (a == 0) return DeBits(0, 0);
  if (a > std::numeric_limits<long double>::max()) return DeBits(reel80::BitEntier, signe | reel80::ExposantMax);
  std::int32_t e = 63;  // a * 2^(e - 63) stays x
  while (a < 1) {
    a *= 18446744073709551616.0L;
    e -= 64;
  }
  while (a >= 18446744073709551616.0L) {
    a /= 2;
    ++e;
  }
  while (a < 9223372036854775808.0L) {
    a *= 2;
    --e;
  }
  return reel80::Arrondi(negatif, e + reel80::BiaisExposant, static_cast<std::uint64_t>(a), 0);
#endif
}

}  // namespace vorn

template <>
class std::numeric_limits<vorn::Reel80> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;
  static constexpr vorn::Reel80 min() noexcept { return vorn::Reel80::DeBits(vorn::reel80::BitEntier, 1); }
  static constexpr vorn::Reel80 lowest() noexcept { return vorn::Reel80::DeBits(~std::uint64_t{0}, 0xFFFEu); }
  static constexpr vorn::Reel80 max() noexcept { return vorn::Reel80::DeBits(~std::uint64_t{0}, 0x7FFEu); }
  static constexpr vorn::Reel80 epsilon() noexcept {
    return vorn::Reel80::DeBits(vorn::reel80::BitEntier, vorn::reel80::BiaisExposant - 63);
  }
  static constexpr vorn::Reel80 round_error() noexcept {
    return vorn::Reel80::DeBits(vorn::reel80::BitEntier, vorn::reel80::BiaisExposant - 1);
  }
  static constexpr vorn::Reel80 infinity() noexcept {
    return vorn::Reel80::DeBits(vorn::reel80::BitEntier, vorn::reel80::ExposantMax);
  }
  static constexpr vorn::Reel80 quiet_NaN() noexcept {
    return vorn::Reel80::DeBits(vorn::reel80::BitEntier | vorn::reel80::BitSilencieux, vorn::reel80::ExposantMax);
  }
  static constexpr vorn::Reel80 signaling_NaN() noexcept {
    return vorn::Reel80::DeBits(vorn::reel80::BitEntier | (vorn::reel80::BitSilencieux >> 1), vorn::reel80::ExposantMax);
  }
  static constexpr vorn::Reel80 denorm_min() noexcept { return vorn::Reel80::DeBits(1, 0); }
};

// The mathematical constants of the type: the nearest 64-bit values.
template <>
inline constexpr vorn::Reel80 std::numbers::pi_v<vorn::Reel80> = vorn::Reel80::DeBits(0xC90FDAA22168C235ULL, 0x4000u);
template <>
inline constexpr vorn::Reel80 std::numbers::ln2_v<vorn::Reel80> = vorn::Reel80::DeBits(0xB17217F7D1CF79ACULL, 0x3FFEu);
template <>
inline constexpr vorn::Reel80 std::numbers::e_v<vorn::Reel80> = vorn::Reel80::DeBits(0xADF85458A2BB4A9BULL, 0x4000u);
template <>
inline constexpr vorn::Reel80 std::numbers::sqrt2_v<vorn::Reel80> = vorn::Reel80::DeBits(0xB504F333F9DE6484ULL, 0x3FFFu);
