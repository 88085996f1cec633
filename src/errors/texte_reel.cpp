// Text conversions of reals: see texte_reel.h.
#include "errors/texte_reel.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vorn {

#if defined(__GLIBCXX__)

bool LisReelTexte(std::string_view texte, Extended& valeur) {
  Extended v = 0;
  const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), v, std::chars_format::general);
  if (r.ec != std::errc{} || r.ptr != texte.data() + texte.size()) return false;
  valeur = v;
  return true;
}

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  const auto r = chiffres > 0 ? std::to_chars(debut, fin, x, std::chars_format::general, chiffres)
                              : std::to_chars(debut, fin, x);
  return r.ec == std::errc{} ? r.ptr : debut;
}

#else

bool LisReelTexte(std::string_view texte, Extended& valeur) {
  // strtold also takes leading spaces, a "+", hexadecimal and "infinity":
  // refuse what from_chars would not read.
  if (texte.empty() || texte.front() == '+' || texte.front() == ' ' || texte.front() == '\t') return false;
  const std::string_view corps = texte.front() == '-' ? texte.substr(1) : texte;
  if (corps.size() > 1 && corps[0] == '0' && (corps[1] == 'x' || corps[1] == 'X')) return false;
  const std::string copie(texte);
  char* arret = nullptr;
  errno = 0;
  const Extended v = std::strtold(copie.c_str(), &arret);
  if (errno == ERANGE || arret != copie.c_str() + copie.size()) return false;
  valeur = v;
  return true;
}

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  const int place = static_cast<int>(fin - debut);
  if (place <= 0) return debut;
  int n = 0;
  if (chiffres > 0) {
    n = std::snprintf(debut, static_cast<std::size_t>(place), "%.*Lg", chiffres, x);
  } else {
    // The fewest digits that give x back.
    for (int c = 1; c <= std::numeric_limits<Extended>::max_digits10; ++c) {
      n = std::snprintf(debut, static_cast<std::size_t>(place), "%.*Lg", c, x);
      if (n < 0 || n >= place || std::strtold(debut, nullptr) == x) break;
    }
  }
  return n < 0 || n >= place ? debut : debut + n;
}

#endif

}  // namespace vorn
