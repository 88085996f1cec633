// Text conversions of reals: see texte_reel.h.
#include "errors/texte_reel.h"

#include <charconv>

#include "errors/texte_reel_c.h"

namespace vorn {

#if defined(__GLIBCXX__)

bool LisReelTexte(std::string_view texte, Extended& valeur) {
  Extended v = 0;
  const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), v, std::chars_format::general);
  // "1.5x" converts without error but stops at the x, so only the pointer test refuses it.
  if (r.ec != std::errc{} || r.ptr != texte.data() + texte.size()) return false;
  valeur = v;
  return true;
}

char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  // The general format takes a precision of 0 as 1, so the shortest form needs the overload
  // without one.
  const auto r = chiffres > 0 ? std::to_chars(debut, fin, x, std::chars_format::general, chiffres)
                              : std::to_chars(debut, fin, x);
  return r.ec == std::errc{} ? r.ptr : debut;
}

#else

bool LisReelTexte(std::string_view texte, Extended& valeur) { return LisReelTexteC(texte, valeur); }

// snprintf also writes a closing null, so the range must be one byte longer than the text: "1.5"
// needs four.
char* EcritReelTexte(char* debut, char* fin, Extended x, int chiffres) {
  return EcritReelTexteC(debut, fin, x, chiffres);
}

#endif

}  // namespace vorn
