// The rare cases of Reel80 (see reel80.h): NaNs, infinities, subnormal and
// refused operands, the square root, and the conversions out of the type.
#include "base/reel80.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace vorn {

namespace reel80 {

namespace {

constexpr std::uint16_t Signe = 0x8000u;

// The x87's default NaN ("real indefinite"), the result of an invalid operation.
constexpr Reel80 nan_par_defaut = Reel80::DeBits(BitEntier | BitSilencieux, Signe | ExposantMax);

enum class Sorte { Zero, Fini, Infini, NaN, Refuse };

// An operand taken apart: a finite nonzero value as its sign, exponent
// (below 1 for a subnormal, once normalised) and normalised significand.
struct Operande {
  Sorte sorte = Sorte::Zero;
  bool negatif = false;
  std::int32_t e = 0;
  std::uint64_t m = 0;
};

Operande deplie(Reel80 x) {
  Operande o;
  o.negatif = x.Negatif();
  const std::uint16_t e = x.Exposant();
  const std::uint64_t m = x.Significande();
  const bool entier = (m & BitEntier) != 0;
  if (e == ExposantMax) {
    o.sorte = !entier ? Sorte::Refuse : m == BitEntier ? Sorte::Infini : Sorte::NaN;
  } else if (e == 0) {
    if (m == 0) {
      o.sorte = Sorte::Zero;
    } else {
      // A denormal, or a pseudo-denormal (integer bit set): both have the
      // scale of exponent 1.
      const int z = ZerosEnTete(m);
      o.sorte = Sorte::Fini;
      o.m = m << z;
      o.e = 1 - z;
    }
  } else if (!entier) {
    o.sorte = Sorte::Refuse;  // unnormal
  } else {
    o.sorte = Sorte::Fini;
    o.m = m;
    o.e = e;
  }
  return o;
}

Reel80 silencieux(Reel80 x) { return Reel80::DeBits(x.Significande() | BitSilencieux, x.SigneExposant()); }

bool signalant(Reel80 x) { return (x.Significande() & BitSilencieux) == 0; }

// The result of an operation with a NaN or refused operand: a refused
// operand gives the default NaN; of two NaNs, a quiet one wins over a
// signalling one, otherwise the larger significand; the NaN is quietened.
Reel80 nan_de(Reel80 a, const Operande& oa, Reel80 b, const Operande& ob) {
  if (oa.sorte == Sorte::Refuse || ob.sorte == Sorte::Refuse) return nan_par_defaut;
  if (oa.sorte == Sorte::NaN && ob.sorte == Sorte::NaN) {
    if (signalant(a) != signalant(b)) return signalant(a) ? b : a;
    const std::uint64_t ma = a.Significande() | BitSilencieux, mb = b.Significande() | BitSilencieux;
    if (ma != mb) return silencieux(ma > mb ? a : b);
    // The same significands: the positive one.
    return silencieux(a.Negatif() ? b : a);
  }
  return silencieux(oa.sorte == Sorte::NaN ? a : b);
}

bool nan_ou_refuse(const Operande& o) { return o.sorte == Sorte::NaN || o.sorte == Sorte::Refuse; }

Reel80 zero(bool negatif) { return Reel80::DeBits(0, negatif ? Signe : 0); }
Reel80 infini(bool negatif) { return Reel80::DeBits(BitEntier, (negatif ? Signe : 0) | ExposantMax); }

// A finite operand written back in its canonical form (a pseudo-denormal
// becomes the normal or denormal it denotes).
Reel80 canonique(const Operande& o) { return Arrondi(o.negatif, o.e, o.m, 0); }

Reel80 de(std::uint64_t m, std::uint32_t se) { return Reel80::DeBits(m, static_cast<std::uint16_t>(se)); }

}  // namespace

[[gnu::noinline]] Reel80 ArrondiHorsPlage(bool negatif, std::int32_t e, std::uint64_t haut, std::uint64_t bas) {
  return Arrondi(negatif, e, haut, bas);
}

[[gnu::noinline]] Reel80 SommeLointaine(bool na, std::int32_t ea, std::uint64_t ma, bool nb, std::int32_t d, std::uint64_t mb) {
  return SommeEloignee(na, ea, ma, nb, d, mb);
}

[[gnu::noinline]] Reel80 SommeRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb, bool soustraction) {
  const Reel80 a = de(ma, sa), b = de(mb, sb);
  Operande oa = deplie(a), ob = deplie(b);
  if (nan_ou_refuse(oa) || nan_ou_refuse(ob)) return nan_de(a, oa, b, ob);
  if (soustraction) ob.negatif = !ob.negatif;
  if (oa.sorte == Sorte::Infini) {
    if (ob.sorte == Sorte::Infini && ob.negatif != oa.negatif) return nan_par_defaut;
    return infini(oa.negatif);
  }
  if (ob.sorte == Sorte::Infini) return infini(ob.negatif);
  if (oa.sorte == Sorte::Zero) return ob.sorte == Sorte::Zero ? zero(oa.negatif && ob.negatif) : canonique(ob);
  if (ob.sorte == Sorte::Zero) return canonique(oa);
  return SommeNormale(oa.negatif, oa.e, oa.m, ob.negatif, ob.e, ob.m);
}

[[gnu::noinline]] Reel80 ProduitRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  const Reel80 a = de(ma, sa), b = de(mb, sb);
  const Operande oa = deplie(a), ob = deplie(b);
  if (nan_ou_refuse(oa) || nan_ou_refuse(ob)) return nan_de(a, oa, b, ob);
  const bool negatif = oa.negatif != ob.negatif;
  if (oa.sorte == Sorte::Infini || ob.sorte == Sorte::Infini) {
    if (oa.sorte == Sorte::Zero || ob.sorte == Sorte::Zero) return nan_par_defaut;
    return infini(negatif);
  }
  if (oa.sorte == Sorte::Zero || ob.sorte == Sorte::Zero) return zero(negatif);
  return ProduitNormal(negatif, oa.e, oa.m, ob.e, ob.m);
}

[[gnu::noinline]] Reel80 QuotientRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  const Reel80 a = de(ma, sa), b = de(mb, sb);
  const Operande oa = deplie(a), ob = deplie(b);
  if (nan_ou_refuse(oa) || nan_ou_refuse(ob)) return nan_de(a, oa, b, ob);
  const bool negatif = oa.negatif != ob.negatif;
  if (oa.sorte == Sorte::Infini) return ob.sorte == Sorte::Infini ? nan_par_defaut : infini(negatif);
  if (ob.sorte == Sorte::Infini) return zero(negatif);
  if (ob.sorte == Sorte::Zero) return oa.sorte == Sorte::Zero ? nan_par_defaut : infini(negatif);
  if (oa.sorte == Sorte::Zero) return zero(negatif);
  return QuotientNormal(negatif, oa.e, oa.m, ob.e, ob.m);
}

Reel80 RacineRare(Reel80 x) {
  const Operande o = deplie(x);
  switch (o.sorte) {
    case Sorte::Refuse: return nan_par_defaut;
    case Sorte::NaN: return silencieux(x);
    case Sorte::Zero: return x;
    case Sorte::Infini: return o.negatif ? nan_par_defaut : x;
    case Sorte::Fini: break;
  }
  if (o.negatif) return nan_par_defaut;
  // x = m * 2^(E - 63) = N * 2^(2k) with N = m * 2^64 or m * 2^63 in
  // [2^126, 2^128): sqrt(x) = sqrt(N) * 2^k, sqrt(N) in [2^63, 2^64).
  const std::int32_t grand_e = o.e - BiaisExposant;
  Double64 n;
  std::int32_t k = 0;
  if ((grand_e & 1) != 0) {
    n = {o.m, 0};
    k = (grand_e - 127) / 2;
  } else {
    n = {o.m >> 1, o.m << 63};
    k = (grand_e - 126) / 2;
  }
  // A first value from the double square root (within 2^12), one Newton
  // step in integers, then the last units by the exact test s^2 <= N.
  const double approche = std::sqrt(static_cast<double>(n.haut) * 18446744073709551616.0);
  std::uint64_t s = approche >= 18446744073709551615.0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(approche);
  if (s < BitEntier) s = BitEntier;
  auto carre_depasse = [&](std::uint64_t v) {  // v^2 > N
    const Double64 c = Produit(v, v);
    return c.haut > n.haut || (c.haut == n.haut && c.bas > n.bas);
  };
  {
    const Double64 c = Produit(s, s);
    const bool au_dessus = c.haut > n.haut || (c.haut == n.haut && c.bas > n.bas);
    Double64 ecart = au_dessus ? Double64{c.haut - n.haut - (c.bas < n.bas ? 1 : 0), c.bas - n.bas}
                               : Double64{n.haut - c.haut - (n.bas < c.bas ? 1 : 0), n.bas - c.bas};
    // ecart / (2 s)
    const Double64 moitie{ecart.haut >> 1, (ecart.bas >> 1) | (ecart.haut << 63)};
    if (moitie.haut < s) {
      std::uint64_t reste = 0;
      const std::uint64_t correction = Divise(moitie.haut, moitie.bas, s, reste);
      if (au_dessus) {
        s = s - correction < BitEntier ? BitEntier : s - correction;
      } else {
        s = correction > ~std::uint64_t{0} - s ? ~std::uint64_t{0} : s + correction;
      }
    }
  }
  while (carre_depasse(s)) --s;
  while (s != ~std::uint64_t{0} && !carre_depasse(s + 1)) ++s;
  // N - s^2 <= 2s: rounded up when above s (never exactly half a place).
  const Double64 c = Produit(s, s);
  const Double64 reste{n.haut - c.haut - (n.bas < c.bas ? 1 : 0), n.bas - c.bas};
  const bool exact = reste.haut == 0 && reste.bas == 0;
  const bool plus_de_moitie = reste.haut != 0 || reste.bas > s;
  const std::uint64_t bas = exact ? 0 : plus_de_moitie ? (BitEntier | 1) : 1;
  return Arrondi(false, k + BiaisExposant + 63, s, bas);
}

}  // namespace reel80

Reel80 Racine(Reel80 x) { return reel80::RacineRare(x); }

namespace reel80 {
Reel80 Addition(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return Reel80::SommeDirecte(de(ma, sa), de(mb, sb), false);
}
Reel80 Soustraction(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return Reel80::SommeDirecte(de(ma, sa), de(mb, sb), true);
}
Reel80 Multiplication(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return Reel80::ProduitDirect(de(ma, sa), de(mb, sb));
}
Reel80 Division(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return Reel80::QuotientDirect(de(ma, sa), de(mb, sb));
}
int OrdreRare(std::uint64_t ma, std::uint32_t sa, std::uint64_t mb, std::uint32_t sb) {
  return Reel80::OrdreGeneral(de(ma, sa), de(mb, sb));
}
}  // namespace reel80

Reel80::operator double() const {
  using namespace reel80;
  // A normal value of the double's normal range: 53 bits rounded to nearest
  // even; the integer bit adds one to the exponent field, and so does a
  // carry out of the significand (up to infinity, as it should).
  const std::uint32_t champ = static_cast<std::uint32_t>(Exposant()) - (BiaisExposant - 1022);
  if (champ < 2046 && (significande_ & BitEntier) != 0) {
    const std::uint64_t garde = significande_ >> 11, reste = significande_ << 53;
    const std::uint64_t t = reste + ((BitEntier - 1) + (garde & 1));
    const std::uint64_t bits = ((Negatif() ? std::uint64_t{1} : 0) << 63) +
                               (static_cast<std::uint64_t>(champ) << 52) + garde + (t < reste ? 1 : 0);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  const Operande o = deplie(*this);
  const std::uint64_t signe = o.negatif ? std::uint64_t{1} << 63 : 0;
  std::uint64_t bits = 0;
  switch (o.sorte) {
    case Sorte::Refuse: bits = 0xFFF8000000000000ULL; break;
    case Sorte::NaN:
      bits = signe | 0x7FF0000000000000ULL | (std::uint64_t{1} << 51) | ((significande_ >> 11) & 0xFFFFFFFFFFFFFULL);
      break;
    case Sorte::Infini: bits = signe | 0x7FF0000000000000ULL; break;
    case Sorte::Zero: bits = signe; break;
    case Sorte::Fini: {
      // Round to 53 bits, fewer in the double's subnormal range.
      const std::int32_t grand_e = o.e - BiaisExposant;
      const std::int32_t decalage = grand_e >= -1022 ? 11 : 11 + (-1022 - grand_e);
      std::uint64_t garde = 0;
      std::uint64_t reste = 0;  // the dropped bits, at the top of a word
      if (decalage >= 64) {
        garde = 0;
        if (decalage == 64) {
          reste = o.m;
        } else if (decalage < 128) {
          reste = (o.m >> (decalage - 64)) | ((o.m << (128 - decalage)) != 0 ? 1 : 0);
        } else {
          reste = 1;
        }
      } else {
        garde = o.m >> decalage;
        reste = o.m << (64 - decalage);
      }
      if (reste > BitEntier || (reste == BitEntier && (garde & 1) != 0)) ++garde;
      if (grand_e >= -1022) {
        std::int32_t exposant = grand_e + 1023;
        if (garde >> 53 != 0) {
          garde >>= 1;
          ++exposant;
        }
        bits = exposant >= 0x7FF ? signe | 0x7FF0000000000000ULL
                                 : signe | (static_cast<std::uint64_t>(exposant) << 52) | (garde & 0xFFFFFFFFFFFFFULL);
      } else {
        bits = signe | garde;  // a carry into bit 52 makes the smallest normal
      }
      break;
    }
  }
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

Reel80::operator long double() const {
  long double x = 0;
#if LDBL_MANT_DIG == 64
  std::memcpy(&x, this, 10);
#else
  static_assert(LDBL_MANT_DIG == 113 && sizeof(long double) == 16, "long double: the x87 or the 113-bit format");
  const unsigned __int128 bits = reel80::VersBinaire128(*this);
  std::memcpy(&x, &bits, sizeof x);
#endif
  return x;
}

std::int64_t Reel80::VersEntier(int chiffres) const {
  using namespace reel80;
  if (chiffres < 31) chiffres = 31;  // narrower types go through int
  const std::int64_t indefini = -(std::int64_t{1} << (chiffres - 1)) * 2;
  const Operande o = deplie(*this);
  if (o.sorte == Sorte::Zero) return 0;
  if (o.sorte != Sorte::Fini) return indefini;
  const std::int32_t grand_e = o.e - BiaisExposant;
  if (grand_e < 0) return 0;
  if (grand_e > chiffres) return indefini;
  const std::uint64_t grandeur = o.m >> (63 - grand_e);
  const std::uint64_t limite = std::uint64_t{1} << chiffres;
  if (grandeur > limite || (grandeur == limite && !o.negatif)) return indefini;
  return o.negatif ? static_cast<std::int64_t>(std::uint64_t{0} - grandeur) : static_cast<std::int64_t>(grandeur);
}

std::uint64_t Reel80::VersNaturel() const {
  const Reel80 limite = Reel80::DeBits(reel80::BitEntier, reel80::BiaisExposant + 63);  // 2^63
  if (*this < limite) return static_cast<std::uint64_t>(VersEntier(63));
  return static_cast<std::uint64_t>((*this - limite).VersEntier(63)) + (std::uint64_t{1} << 63);
}

}  // namespace vorn
