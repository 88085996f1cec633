// Value texts: see valeur.h.
#include "ui/valeur.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorn {

Chaine TexteValeur(Extended valeur) {
  if (!std::isfinite(valeur)) return std::signbit(valeur) ? "-INF" : " INF";
  char tampon[64];
  // d.ddde[+-]xx, with at least two exponent digits: the shortened form apart
  // from the sign characters.
  std::snprintf(tampon, sizeof tampon, "%.3Le", std::fabs(valeur));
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
  long double v = 0;
#if defined(__GLIBCXX__)
  // from_chars reads no leading "+" but does read an exponent sign.
  const auto r = std::from_chars(texte.data() + debut, texte.data() + n, v);
  if (r.ec != std::errc{} || r.ptr != texte.data() + n) return false;
#else
  // A standard library without from_chars for long double (the browser
  // build's): strtold on the checked text, out of range refused the same way.
  const std::string chiffres_seuls(texte.data() + debut, texte.data() + n);
  char* fin = nullptr;
  errno = 0;
  v = std::strtold(chiffres_seuls.c_str(), &fin);
  if (errno == ERANGE || fin != chiffres_seuls.c_str() + chiffres_seuls.size()) return false;
#endif
  valeur = negatif ? -v : v;
  return true;
}

}  // namespace vorn
