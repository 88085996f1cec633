// Binding a state to the formula variables, in the order of the variable list.
#include "simulation/grandeurs.h"

namespace vorn {

Extended EvalueGrandeur(const Formule& f, const Vecteur& s) {
  const auto& m = LeProbleme.Parametres;
  if constexpr (Ordre == 2) {
    // vorn2: s = (t, u, v, w, x, y, z).
    return Evalue11(f, {s[4], s[5], s[6], s[1], s[2], s[3], s[0], m[1], m[2], m[3], m[4]});
  } else {
    // vorn1: s = (t, x, y, z), parameters m, n, p.
    return Evalue7(f, {s[1], s[2], s[3], s[0], m[1], m[2], m[3]});
  }
}

namespace {

constexpr std::size_t taille_liste = Ordre == 2 ? 11 : 7;

}  // namespace

bool GrandeurUsuelle(const Formule& f) { return ListeUsuelle(f, taille_liste); }

void LieGrandeurs(const Vecteur& s) {
  const auto& m = LeProbleme.Parametres;
  std::array<Extended, taille_liste> v;
  const auto pose = [&v](std::size_t k, const Extended& x) { CopieExtended(v[k], x); };
  if constexpr (Ordre == 2) {
    const int ordre[11] = {4, 5, 6, 1, 2, 3, 0};
    for (std::size_t k = 0; k < 7; ++k) pose(k, s[static_cast<std::size_t>(ordre[k])]);
    for (std::size_t k = 0; k < 4; ++k) pose(7 + k, m[k + 1]);
  } else {
    const int ordre[4] = {1, 2, 3, 0};
    for (std::size_t k = 0; k < 4; ++k) pose(k, s[static_cast<std::size_t>(ordre[k])]);
    for (std::size_t k = 0; k < 3; ++k) pose(4 + k, m[k + 1]);
  }
  LieUsuelle(v);
}

void ValeurGrandeurLiee(const Formule& f, Extended& valeur) {
  const int lettre = LettreSeule(f);
  if (lettre >= 0) {
    CopieExtended(valeur, ValeursVariables[static_cast<std::size_t>(lettre)]);
  } else {
    valeur = EvalueLiee(f, Ordre == 2 ? "Evalue11" : "Evalue7");
  }
}

}  // namespace vorn
