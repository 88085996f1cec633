// Measured data files (".asc"): any text gives one point a line, both
// coordinates numbers within the range of the reals or both not-a-number.
// Input: the file's text.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "problem/donnees_experience.h"
#include "hote.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace vorn;
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  const PointsExperience p = LisPointsExperience(texte);
  fuzz::Verifie(p.Abscisses.size() == p.NbPointsExperience && p.Ordonnees.size() == p.NbPointsExperience,
                "point arrays out of step with the count");
  std::size_t fins = 0;
  for (const char c : texte) {
    if (c == 26) break;
    fins += c == '\n';
  }
  fuzz::Verifie(p.NbPointsExperience <= fins + 1, "more points than lines");
  for (std::size_t i = 0; i < p.NbPointsExperience; ++i) {
    const bool nx = std::isnan(p.Abscisses[i]);
    const bool ny = std::isnan(p.Ordonnees[i]);
    fuzz::Verifie(nx == ny, "a point with one coordinate only");
    fuzz::Verifie(nx || (std::isfinite(p.Abscisses[i]) && std::isfinite(p.Ordonnees[i])), "an infinite coordinate");
  }
  // The word finder never points beyond its line.
  const std::string_view ligne = texte.substr(0, std::min<std::size_t>(texte.size(), 255));
  const MotsLigne m = ChercheMots(ligne);
  for (const std::size_t position : {m.DebutMot1, m.FinMot1, m.DebutMot2, m.FinMot2}) {
    fuzz::Verifie(position <= ligne.size(), "a word beyond its line");
  }
  return 0;
}
