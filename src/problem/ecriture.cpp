// Exponent form of reals: the digits come from the C library (correctly
// rounded), then the exponent is rewritten with its sign and four digits.
#include "problem/ecriture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorn {

Chaine TexteReel(Extended x, int largeur) {
  if (reels::isnan(x)) return " NAN";
  if (reels::isinf(x)) return x < 0 ? "-INF" : " INF";
  const int decimales = std::clamp(largeur - 9, 1, 18);
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.*Le", decimales, static_cast<long double>(x));
  const std::string brut(tampon);
  const std::size_t e = brut.find('e');
  std::string mantisse = brut.substr(0, e);
  const long exposant = std::strtol(brut.c_str() + e + 1, nullptr, 10);
  if (mantisse[0] != '-') mantisse.insert(mantisse.begin(), ' ');
  char exp_texte[32];
  std::snprintf(exp_texte, sizeof exp_texte, "E%c%04ld", exposant < 0 ? '-' : '+', std::labs(exposant));
  return mantisse + exp_texte;
}

Chaine ArticleValeur(const Chaine& prefixe, Extended x) {
  Chaine article = prefixe + TexteReel(x, 12);
  if (article.size() > 60) article.resize(60);
  return article;
}

}  // namespace vorn
