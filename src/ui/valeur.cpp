// Value texts: see valeur.h.
#include "ui/valeur.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "errors/texte_reel.h"

namespace vorn {

Chaine TexteValeur(Extended valeur) {
  if (!reels::isfinite(valeur)) return reels::signbit(valeur) ? "-INF" : " INF";
  char tampon[64];
  // d.ddde[+-]xx, with at least two exponent digits: the shortened form apart
  // from the sign characters.
  std::snprintf(tampon, sizeof tampon, "%.3Le", static_cast<long double>(reels::fabs(valeur)));
  Chaine brut(tampon);
  const auto e = brut.find('e');
  Chaine texte = (valeur < 0) ? "-" : " ";
  texte += brut.substr(0, e);
  texte += 'E';
  if (brut[e + 1] == '-') texte += '-';
  texte += brut.substr(e + 2);
  return texte;
}

bool LisNombreDecimal(const Chaine& texte, Extended& valeur) {
  std::size_t i = 0;
  const std::size_t n = texte.size();
  while (i < n && texte[i] == ' ') ++i;
  bool negatif = false;
  if (i < n && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
  const std::size_t debut = i;
  auto chiffres = [&] {
    const std::size_t d = i;
    while (i < n && texte[i] >= '0' && texte[i] <= '9') ++i;
    return i - d;
  };
  if (chiffres() == 0) return false;
  if (i < n && texte[i] == '.') {
    ++i;
    chiffres();
  }
  if (i < n && (texte[i] == 'E' || texte[i] == 'e')) {
    ++i;
    if (i < n && (texte[i] == '+' || texte[i] == '-')) ++i;
    if (chiffres() == 0) return false;
  }
  if (i != n) return false;
  Extended v = 0;
  // The reader takes no leading "+" but does read an exponent sign.
  if (!LisReelTexte(std::string_view(texte.data() + debut, n - debut), v)) return false;
  valeur = negatif ? -v : v;
  return true;
}

}  // namespace vorn
