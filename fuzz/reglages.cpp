// Settings files (the colour file and "config.sav"): any bytes give a record
// whose every colour is 0..15, each word taken exactly when it is one, and a
// short file changes nothing.
// Input: the file's bytes.
#include <array>
#include <cstdint>
#include <span>

#include "hote.h"
#include "problem/reglages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  using namespace vorn;
  Reglages r;
  r.CouleurCourbe = {1, 2, 3, 4, 5};
  const Reglages defauts = r;
  const StatutReglages statut = DecodeReglages(std::span<const std::uint8_t>(donnees, taille), r);
  const std::array<Integer16, 9> lus{r.CouleurFond,      r.CouleurTexte,     r.CouleurCadre,
                                     r.CouleurOmbre,     r.CouleurCourbe[0], r.CouleurCourbe[1],
                                     r.CouleurCourbe[2], r.CouleurCourbe[3], r.CouleurCourbe[4]};
  const std::array<Integer16, 9> avant{defauts.CouleurFond,      defauts.CouleurTexte,     defauts.CouleurCadre,
                                       defauts.CouleurOmbre,     defauts.CouleurCourbe[0], defauts.CouleurCourbe[1],
                                       defauts.CouleurCourbe[2], defauts.CouleurCourbe[3], defauts.CouleurCourbe[4]};
  if (taille < TailleReglages) {
    fuzz::Verifie(statut == StatutReglages::TropCourt && lus == avant, "a short file changed the settings");
    return 0;
  }
  bool tous = true;
  for (std::size_t i = 0; i < lus.size(); ++i) {
    const auto mot = static_cast<Integer16>(donnees[2 * i] | (donnees[2 * i + 1] << 8));
    const bool couleur = mot >= 0 && mot <= 15;
    tous = tous && couleur;
    fuzz::Verifie(lus[i] == (couleur ? mot : avant[i]), "word " + std::to_string(i) + " not read as it should");
  }
  fuzz::Verifie(statut == (tous ? StatutReglages::Lu : StatutReglages::HorsLimites), "wrong status");
  return 0;
}
