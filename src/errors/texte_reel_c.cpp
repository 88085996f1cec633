// Reals through the C library: see texte_reel_c.h.
#include "errors/texte_reel_c.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vorn {

bool LisReelTexteC(std::string_view texte, Extended& valeur) {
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

char* EcritReelTexteC(char* debut, char* fin, Extended x, int chiffres) {
  const int place = static_cast<int>(fin - debut);
  if (place <= 0) return debut;
  int n = 0;
  if (chiffres > 0 || !reels::isfinite(x)) {
    n = std::snprintf(debut, static_cast<std::size_t>(place), "%.*Lg", chiffres > 0 ? chiffres : 1,
                      static_cast<long double>(x));
  } else {
    // The fewest significant digits that give x back, then, as to_chars
    // does, the shorter of the scientific and the fixed forms of them (fixed
    // when they are as long).
    std::array<char, 128> scientifique{};
    int c = 1;
    for (; c < std::numeric_limits<Extended>::max_digits10; ++c) {
      std::snprintf(scientifique.data(), scientifique.size(), "%.*Le", c - 1, static_cast<long double>(x));
      if (Extended(std::strtold(scientifique.data(), nullptr)) == x) break;
    }
    std::snprintf(scientifique.data(), scientifique.size(), "%.*Le", c - 1, static_cast<long double>(x));
    const char* e = std::strchr(scientifique.data(), 'e');
    const int exposant = e != nullptr ? std::atoi(e + 1) : 0;
    std::array<char, 128> fixe{};
    const int decimales = std::max(0, c - 1 - exposant);
    const int nf = std::snprintf(fixe.data(), fixe.size(), "%.*Lf", decimales, static_cast<long double>(x));
    const int ns = static_cast<int>(std::strlen(scientifique.data()));
    const char* choisi = nf > 0 && nf < static_cast<int>(fixe.size()) && nf <= ns ? fixe.data() : scientifique.data();
    n = std::snprintf(debut, static_cast<std::size_t>(place), "%s", choisi);
  }
  return n < 0 || n >= place ? debut : debut + n;
}

}  // namespace vorn
