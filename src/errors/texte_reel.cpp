// Text conversions of reals: see texte_reel.h.
#include "errors/texte_reel.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "errors/texte_reel_c.h"

#if VORN_REELS_LOGICIELS
#include "errors/texte_reel80.h"
#endif

namespace vorn {

#if VORN_REELS_LOGICIELS

namespace {

// The C library of the host's long double, as wide as the x87 format or wider.
struct BibliothequeLongDouble {
  // Arrondi clears errno before this call and reads it just after to detect overflow, so nothing
  // here may disturb it.
  static long double Lis(const char* texte, char** fin) { return std::strtold(texte, fin); }
  // Returns snprintf's full length even when the text is cut; texte80::Ecris sizes its larger
  // buffer from it.
  static int Ecris(char* tampon, std::size_t taille, char format, int precision, long double x) {
    switch (format) {
      case 'e': return std::snprintf(tampon, taille, "%.*Le", precision, x);
      case 'f': return std::snprintf(tampon, taille, "%.*Lf", precision, x);
      default: return std::snprintf(tampon, taille, "%.*Lg", precision, x);
    }
  }
  static long double De(Reel80 x) { return static_cast<long double>(x); }
  // Rounds a second time, to 64 bits; Arrondi corrects the halfway cases this can get wrong.
  static Reel80 Vers(long double x) { return Reel80(x); }
};

}  // namespace

bool LisReelTexte(std::string_view texte, Extended& valeur) {
  return texte80::Lis<long double, BibliothequeLongDouble>(texte, valeur);
}

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  return texte80::Ecris<long double, BibliothequeLongDouble>(debut, fin, x, chiffres);
}

#elif defined(__GLIBCXX__)

bool LisReelTexte(std::string_view texte, Extended& valeur) {
  // Read into a local, so valeur keeps its old content on failure.
  Extended v = 0;
  const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), v, std::chars_format::general);
  // from_chars stops at the first character it cannot use and still succeeds, as on "1.5x"; the
  // pointer test refuses such leftovers.
  if (r.ec != std::errc{} || r.ptr != texte.data() + texte.size()) return false;
  valeur = v;
  return true;
}

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  // 1234.5 with 3 digits gives "1.23e+03"; the overload without a precision gives the shortest
  // text that reads back as x.
  const auto r = chiffres > 0 ? std::to_chars(debut, fin, x, std::chars_format::general, chiffres)
                              : std::to_chars(debut, fin, x);
  // No terminating null is written, so the returned end is the only mark of the length.
  return r.ec == std::errc{} ? r.ptr : debut;
}

#else

bool LisReelTexte(std::string_view texte, Extended& valeur) { return LisReelTexteC(texte, valeur); }

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  return EcritReelTexteC(debut, fin, x, chiffres);
}

#endif

}  // namespace vorn
