// Numbers of the plane frame. The cuts follow the frame's historical steps
// (trunc of scaled values in Extended). Powers of ten are exact (repeated
// products, one correctly rounded division for negative exponents) and the
// exponent comes from the decimal logarithm: with exp(e ln 10), 10^2 comes out a
// few units of the last place above 100 and the axis of the window [100, 200]
// would cross at 140 instead of 150.
#include "plot/graduations.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vorn {

namespace {

// trunc toward zero of a finite value known to be small (an exponent, a digit).
int tronque_petit(Extended v) { return static_cast<int>(reels::trunc(v)); }

}  // namespace

int ExposantDecimal(Extended v) {
  if (!(v > 0) || !reels::isfinite(v)) return 0;
  const Extended l = reels::log10(v);
  return l >= 0 ? tronque_petit(l) : tronque_petit(l) - 1;
}

Extended PuissanceDix(int e) {
  Extended p = 1;
  for (int k = 0; k < (e < 0 ? -e : e); ++k) p *= 10;
  return e < 0 ? 1 / p : p;
}

Extended UnChiffre(Extended x) {
  if (x == 0) return 0;
  if (!reels::isfinite(x)) return x;
  const Extended p = PuissanceDix(ExposantDecimal(x));
  const Extended r = reels::trunc(x / p) * p;
  return r == 0 ? x : r;
}

Extended ValeurRonde(Extended a, Extended b) {
  const Extended milieu = (a + b) / 2;
  if (!reels::isfinite(a) || !reels::isfinite(b) || !(a < b)) return milieu;
  Extended c = milieu;
  if (c == 0) return 0;
  const Extended s = c < 0 ? -1 : 1;
  c = reels::fabs(c);
  Extended p = PuissanceDix(ExposantDecimal(c));
  Extended q = c / p;
  const Extended marge = (b - a) / 10000;
  for (int coupe = 0; coupe < CoupesMaxValeurRonde; ++coupe) {
    const Extended r = s * reels::trunc(q) * p;
    q = q * 10;
    p = p / 10;
    if (a + marge < r && r < b - marge) return r;
  }
  return milieu;
}

Chaine TexteFixe(Extended x, int largeur, int decimales) {
  Chaine texte;
  if (reels::isnan(x)) {
    texte = "NAN";
  } else if (reels::isinf(x)) {
    texte = x < 0 ? "-INF" : "+INF";
  } else {
    if (decimales < 0) decimales = 0;
    if (decimales > 18) decimales = 18;
    std::uint64_t echelle = 1;
    for (int i = 0; i < decimales; ++i) echelle *= 10;
    const Extended mise = reels::fabs(x) * static_cast<Extended>(echelle);
    const Extended arrondi = reels::floor(mise + 0.5L);  // half away from zero
    if (arrondi < 1.8e19L) {
      char tampon[48];
      const auto r = static_cast<std::uint64_t>(arrondi);
      if (decimales == 0) {
        std::snprintf(tampon, sizeof tampon, "%s%llu", x < 0 ? "-" : "",
                      static_cast<unsigned long long>(r));
      } else {
        std::snprintf(tampon, sizeof tampon, "%s%llu.%0*llu", x < 0 ? "-" : "",
                      static_cast<unsigned long long>(r / echelle), decimales,
                      static_cast<unsigned long long>(r % echelle));
      }
      texte = tampon;
    } else {
      // Beyond the integer range the printed digits are exact anyway.
      const int n = std::snprintf(nullptr, 0, "%.*Lf", decimales, static_cast<long double>(x));
      texte.assign(static_cast<std::size_t>(n) + 1, '\0');
      std::snprintf(texte.data(), texte.size(), "%.*Lf", decimales, static_cast<long double>(x));
      texte.pop_back();
    }
  }
  if (static_cast<int>(texte.size()) < largeur) texte.insert(0, largeur - texte.size(), ' ');
  return texte;
}

}  // namespace vorn
