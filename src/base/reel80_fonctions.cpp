// The elementary functions of Reel80: see reel80_fonctions.h.
#include "base/reel80_fonctions.h"

#include <cfloat>
#include <algorithm>
#include <climits>

namespace vorn::reels {

namespace {

using reel80::BiaisExposant;
using reel80::BitEntier;

// The value rounded to a whole number in the given direction (-1 down, 0
// toward zero, +1 up).
Reel80 entier(Reel80 x, int sens) {
  if (!isfinite(x)) return x + Reel80(0);
  const Reel80 c = x * Reel80(1);  // a pseudo-denormal in its usual form
  if (c.Significande() == 0) return c;
  const std::int32_t e = c.Exposant() - BiaisExposant;
  if (e >= 63) return c;
  const bool negatif = c.Negatif();
  const std::uint64_t m = c.Significande();
  const std::uint64_t garde = e < 0 ? 0 : m & ~((std::uint64_t{1} << (63 - e)) - 1);
  Reel80 r = garde == 0 ? Reel80::DeBits(0, negatif ? 0x8000u : 0u) : Reel80::DeBits(garde, c.SigneExposant());
  if (garde != m && ((sens > 0 && !negatif) || (sens < 0 && negatif))) r = negatif ? r - Reel80(1) : r + Reel80(1);
  return r;
}

Reel80 par_long_double(long double (*f)(long double), Reel80 x) { return Reel80(f(static_cast<long double>(x))); }

}  // namespace

Reel80 trunc(Reel80 x) { return entier(x, 0); }
Reel80 floor(Reel80 x) { return entier(x, -1); }
Reel80 ceil(Reel80 x) { return entier(x, 1); }

Reel80 frexp(Reel80 x, int* exposant) {
  *exposant = 0;
  if (isnan(x)) return x + x;
  if (x == Reel80(0) || isinf(x)) return x;
  // A subnormal normalised by a product with 2^64.
  int decale = 0;
  Reel80 v = x * Reel80(1);
  if (v.Exposant() == 0) {
    v = v * Reel80::DeBits(BitEntier, BiaisExposant + 64);
    decale = 64;
  }
  *exposant = v.Exposant() - (BiaisExposant - 1) - decale;
  return Reel80::DeBits(v.Significande(), static_cast<std::uint16_t>((v.SigneExposant() & 0x8000u) | (BiaisExposant - 1)));
}

Reel80 ldexp(Reel80 x, int exposant) {
  if (isnan(x)) return x + x;
  if (x == Reel80(0) || isinf(x)) return x;
  int f = 0;
  const Reel80 m = frexp(x, &f);
  long champ = static_cast<long>(f) + exposant + BiaisExposant - 1;
  champ = std::max(-100000L, std::min(100000L, champ));
  return reel80::Arrondi(m.Negatif(), static_cast<std::int32_t>(champ), m.Significande(), 0);
}

// On the bit pattern, one unit of the significand's last place, as the C
// library does (a carry or borrow moves the exponent).
Reel80 nextafter(Reel80 x, Reel80 vers) {
  auto nan_bits = [](Reel80 v) {
    return v.Exposant() == reel80::ExposantMax && (v.Significande() & ~BitEntier) != 0;
  };
  if (nan_bits(x) || nan_bits(vers)) return x + vers;
  if (x == vers) return vers;
  std::uint16_t se = x.SigneExposant();
  std::uint64_t m = x.Significande();
  if ((se & 0x7FFFu) == 0 && m == 0) return Reel80::DeBits(1, vers.SigneExposant() & 0x8000u);
  const bool negatif = (se & 0x8000u) != 0;
  const bool vers_zero = negatif ? x < vers : x > vers;
  const unsigned e = se & 0x7FFFu;
  if (vers_zero) {
    --m;
    if (e != 0 && m < BitEntier) {  // a borrow through the integer bit
      if (e > 1) {
        m |= BitEntier;
        --se;
      } else {
        se &= 0x8000u;  // into the subnormals
      }
    }
  } else {
    ++m;
    if (m == 0) {
      m = BitEntier;
      ++se;
    } else if (e == 0 && m == BitEntier) {
      ++se;  // out of the subnormals
    }
  }
  return Reel80::DeBits(m, se);
}

long lround(Reel80 x) {
  // Half-way cases away from zero; out of range, the smallest long.
  if (!isfinite(x)) return LONG_MIN;
  const Reel80 t = trunc(x);
  const Reel80 reste = fabs(x - t);
  Reel80 r = t;
  if (reste >= Reel80(0.5)) r = x.Negatif() ? t - Reel80(1) : t + Reel80(1);
  return static_cast<long>(r);
}

Reel80 sin(Reel80 x) { return par_long_double(&sinl, x); }
Reel80 cos(Reel80 x) { return par_long_double(&cosl, x); }
Reel80 tan(Reel80 x) { return par_long_double(&tanl, x); }
Reel80 atan(Reel80 x) { return par_long_double(&atanl, x); }
Reel80 sinh(Reel80 x) { return par_long_double(&sinhl, x); }
Reel80 cosh(Reel80 x) { return par_long_double(&coshl, x); }
Reel80 asinh(Reel80 x) { return par_long_double(&asinhl, x); }
#if LDBL_MANT_DIG == 113

// The 113-bit library's expl and logl are those of double: in the page,
// both are computed here in 113-bit arithmetic, then rounded to 64 bits.
namespace {

constexpr long double ln2 = 0.693147180559945309417232121458176568075500134360255254120680009L;

// e^x: x = k ln 2 + r, e^(r / 256) - 1 by its series, squared back eight
// times in the form (1 + p)^2 - 1 = p (2 + p), then 2^k.
long double exp_large(long double x) {
  if (x != x) return x + x;
  if (x > 11400) return __builtin_huge_vall();
  if (x < -11500) return 0;
  const double ln2_haut = static_cast<double>(ln2);  // k * ln2_haut is exact
  const long double ln2_bas = ln2 - static_cast<long double>(ln2_haut);
  const long double k = __builtin_rintl(x / ln2);
  const long double r = (x - k * static_cast<long double>(ln2_haut)) - k * ln2_bas;
  const long double u = r / 256;
  long double p = 0;
  long double terme = 1;
  for (int n = 1; n <= 10; ++n) {
    terme = terme * u / n;
    p += terme;
  }
  for (int i = 0; i < 8; ++i) p = p * (2 + p);
  return __builtin_ldexpl(1 + p, static_cast<int>(k));
}

// ln x: near 1 by the series of ln(1 + u); elsewhere a Newton step on the
// double logarithm, y + x e^-y - 1.
long double log_large(long double x) {
  if (x != x) return x + x;
  if (x < 0) return __builtin_nanl("");
  if (x == 0) return -__builtin_huge_vall();
  if (x > __LDBL_MAX__) return x;
  const long double u = x - 1;
  if (u > -0x1p-8L && u < 0x1p-8L) {
    long double somme = 0;
    long double puissance = u;
    for (int n = 1; n <= 16; ++n) {
      somme += (n % 2 != 0 ? puissance : -puissance) / n;
      puissance *= u;
    }
    return somme;
  }
  // The double logarithm of x scaled into the double's range.
  int e = 0;
  const long double m = __builtin_frexpl(x, &e);
  const long double y = static_cast<long double>(std::log(static_cast<double>(m))) + e * ln2;
  return y + (x * exp_large(-y) - 1);
}

}  // namespace

Reel80 exp(Reel80 x) {
  if (!isfinite(x) || x.Exposant() == 0) return par_long_double(&expl, x);
  return Reel80(exp_large(static_cast<long double>(x)));
}
Reel80 log(Reel80 x) {
  if (!isfinite(x) || !(x > Reel80(0))) return par_long_double(&logl, x);
  return Reel80(log_large(static_cast<long double>(x)));
}

#else

Reel80 exp(Reel80 x) { return par_long_double(&expl, x); }
Reel80 log(Reel80 x) { return par_long_double(&logl, x); }

#endif
Reel80 log10(Reel80 x) { return par_long_double(&log10l, x); }

}  // namespace vorn::reels
