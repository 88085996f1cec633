// Binding a state to the formula variables, in the order of the variable list.
#include "simulation/grandeurs.h"

#include <string_view>
#include <utility>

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

// The usual list, letter by letter, and where each value lies: a state
// component (>= 0) or parameter -k (m, n, p, q = 1..4).
constexpr std::string_view lettres_usuelles = Ordre == 2 ? "XYZUVWTMNPQ" : "XYZTMNP";
constexpr std::array<int, 11> places_usuelles =
    Ordre == 2 ? std::array<int, 11>{4, 5, 6, 1, 2, 3, 0, -1, -2, -3, -4} : std::array<int, 11>{1, 2, 3, 0, -1, -2, -3};
static_assert(lettres_usuelles.size() == taille_liste);

inline const Extended& valeur_usuelle(std::size_t k, const Vecteur& s) {
  const int place = places_usuelles[k];
  return place >= 0 ? s[static_cast<std::size_t>(place)] : LeProbleme.Parametres[static_cast<std::size_t>(-place)];
}

}  // namespace

bool GrandeurUsuelle(const Formule& f) { return ListeUsuelle(f, taille_liste); }

// As LieUsuelle binds the list, straight from the state and the parameters,
// each letter's place fixed at compile time.
template <std::size_t... K>
void lie_usuelles(const Vecteur& s, std::index_sequence<K...>) {
  (CopieExtended(ValeursVariables[static_cast<std::size_t>(lettres_usuelles[K] - 'A')], valeur_usuelle(K, s)), ...);
}

void LieGrandeurs(const Vecteur& s) { lie_usuelles(s, std::make_index_sequence<taille_liste>{}); }

const Extended* SourceGrandeurLiee(const Formule& f, const Vecteur& s) {
  const int lettre = LettreSeule(f);
  if (lettre < 0) return nullptr;
  const std::size_t k = lettres_usuelles.find(static_cast<char>('A' + lettre));
  return k == std::string_view::npos ? nullptr : &valeur_usuelle(k, s);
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
