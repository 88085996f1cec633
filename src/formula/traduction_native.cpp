// The equations of a system as nodes of a native program (code_natif.h):
// TraduisSysteme.
//
// An operation proven unable to report (bornes.h) is the plain x87
// operation, or a call of the very routine the evaluator calls for its value
// (Directe of the function table, the same long double code). One that is not
// proven is a guarded call: the evaluator's own tests and value (sans_faute,
// Sure and Essai), the step handed to the portable path when they fail, which
// then makes the report. Either way the values are the evaluator's, bit for
// bit.
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "formula/arbre.h"
#include "formula/bornes.h"
#include "formula/code_natif.h"
#include "formula/formule.h"
#include "formula/lecteur.h"

namespace vorn {

using namespace plat;

namespace {

// True when the table gives no routine (a plain function, so that neither the
// compile-time evaluation nor the address warnings see a known address).
template <typename F>
bool absente(F f) {
  return f == nullptr;
}

// The routines the machine code calls, by function code and by operation.
template <std::size_t U>
int appel_direct(Extended* io) {
  // Tested when called, not at compile time: a function's address is no
  // constant expression in the sanitizer build.
  const auto directe = Fonctions[U].Directe;
  if (absente(directe)) return 0;
  io[0] = directe(io[0]);
  return 1;
}

// What a guarded function's call gives in place of a value it cannot give:
// beyond borne_gardee, which no value of a function that reports nothing
// reaches (they stay within +-1E100, or are infinite for an infinite
// argument, which the bound hands over as well).
constexpr Extended hors_domaine = 1E300L;
constexpr Extended borne_gardee = 1E200L;

// The evaluator's path for a function whose guard is not proven (interprete.cpp:
// unaire, unaire_lent), without the reporting call: its value, or
// hors_domaine where only the routine may be called.
template <std::size_t U>
Extended valeur_gardee(Extended a) {
  constexpr const DescripteurFonction& d = Fonctions[U];
  if constexpr (!d.Rapide) {
    return hors_domaine;
  } else {
    constexpr auto sure = d.Sure;
    constexpr auto directe = d.Directe;
    constexpr auto essai = d.Essai;
    if (sure(a)) return directe(a);
    Extended r = 0;
    if (!essai(a, r)) return hors_domaine;
    return r;
  }
}

template <int Op>
int appel_binaire(Extended* io) {
  Extended r = 0;
  if (!sans_faute(Op, io[0], io[1], r)) return 0;
  io[0] = r;
  return 1;
}

template <std::size_t... U>
constexpr std::array<natif::Routine, sizeof...(U)> directes(std::index_sequence<U...>) {
  return {&appel_direct<U>...};
}
template <std::size_t... U>
constexpr std::array<natif::FonctionValeur, sizeof...(U)> gardees(std::index_sequence<U...>) {
  return {&valeur_gardee<U>...};
}
constexpr auto appels_directs = directes(std::make_index_sequence<std::size(Fonctions)>{});
constexpr auto valeurs_gardees = gardees(std::make_index_sequence<std::size(Fonctions)>{});
constexpr std::array<natif::Routine, operations_gardees> appels_binaires = {
    &appel_binaire<op_plus>, &appel_binaire<op_moins>, &appel_binaire<op_fois>, &appel_binaire<op_divise>,
    &appel_binaire<op_puissance>};

// One formula as nodes of a native program (see TraduisSysteme).
class Traducteur {
 public:
  Traducteur(const Arbre& arbre, const std::vector<std::uint8_t>& prouve, const std::vector<Intervalle>& intervalles,
             const Places& places, natif::Programme& p, std::span<const natif::Valeur> cadre)
      : lecteur_(arbre), prouve_(prouve), intervalles_(intervalles), places_(places), p_(p), cadre_(cadre) {}

  natif::Valeur de(std::int16_t lien) {
    lien = lecteur_.sans_plus(lien);
    const Noeud* n = lecteur_.noeud(lien);
    if (n == nullptr || !ok) return echec();
    Extended v = 0;
    if (lecteur_.constante(lien, v)) return p_.constante(v);
    switch (n->Genre) {
      case GenreNoeud::NoeudVariable: {
        const int slot = places_[static_cast<std::size_t>(n->Symbole - 'A')];
        if (slot < 0 || static_cast<std::size_t>(slot) >= cadre_.size()) return echec();
        const natif::Valeur valeur = cadre_[static_cast<std::size_t>(slot)];
        return valeur < 0 ? echec() : valeur;
      }
      case GenreNoeud::NoeudSigne:
        return p_.oppose(de(n->Gauche));
      case GenreNoeud::NoeudOperation: {
        const int op = operation_de(n->Symbole);
        if (!prouve_[static_cast<std::size_t>(lien)]) {
          Extended e = 0;
          if (op == op_puissance && lecteur_.constante(n->Droite, e) && e == 2) {
            return p_.carre(borne(de(n->Gauche), intervalle_de(n->Gauche), sous_1e49));  // CarreSur
          }
          const natif::Valeur a = de(n->Gauche);
          const natif::Valeur b = de(n->Droite);
          const Intervalle ia = intervalle_de(n->Gauche);
          const Intervalle ib = intervalle_de(n->Droite);
          // The evaluator's fast tests (AdditionSure, MultiplicationSure,
          // DivisionSure) tested in line on the operands the bounds do not
          // already hold: the step goes to the portable path when one fails,
          // where the exact test decides.
          if (op == op_plus || op == op_moins) {
            return p_.operation(n->Symbole, borne(a, ia, 4E99L), borne(b, ib, 4E99L));
          }
          if (op == op_fois) return p_.operation(n->Symbole, borne(a, ia, sous_1e49), borne(b, ib, sous_1e49));
          if (op == op_divise) {  // DivisionSure's second case: |b| >= 1E-49 and |a| < 1E49
            if (b >= 0 && !(intervalle::petit(ib) >= 1E-49L)) p_.plancher(b, 1E-49L);
            return p_.operation(n->Symbole, borne(a, ia, sous_1e49), b);
          }
          return p_.appel(appels_binaires[static_cast<std::size_t>(op)], true, a, b);
        }
        if (op == op_puissance) return p_.carre(de(n->Gauche));  // proven only for x^2
        const natif::Valeur a = de(n->Gauche);
        const natif::Valeur b = de(n->Droite);
        return p_.operation(n->Symbole, a, b);
      }
      case GenreNoeud::NoeudFonction: {
        const DescripteurFonction& d = Fonction(n->Fonction);
        const auto u = static_cast<std::size_t>(n->Fonction);
        if (d.Natif == TraductionNative::Aucune) return echec();
        if (d.Garde == GardeFonction::Domaine && !prouve_[static_cast<std::size_t>(lien)]) {
          if (!d.Rapide) return echec();
          if (d.Natif == TraductionNative::Carre) {
            return p_.carre(borne(de(n->Gauche), intervalle_de(n->Gauche), sous_1e49));  // CarreSur
          }
          // Its value from the x87 stack, the step handed over beyond the bound.
          const natif::Valeur v = p_.appel(valeurs_gardees[u], de(n->Gauche));
          p_.borne(v, borne_gardee);
          return v;
        }
        switch (d.Natif) {
          case TraductionNative::Carre: return p_.carre(de(n->Gauche));
          case TraductionNative::Racine: return p_.racine(de(n->Gauche));
          case TraductionNative::Abs: return p_.abs(de(n->Gauche));
          case TraductionNative::Appel:
            // The routine's value straight from the x87 stack when there is one.
            if (!absente(d.Directe)) return p_.appel(d.Directe, de(n->Gauche));
            return p_.appel(appels_directs[u], false, de(n->Gauche));
          case TraductionNative::Aucune: break;
        }
        return echec();
      }
      default:
        return echec();
    }
  }

  bool ok = true;

 private:
  // The largest value below 1E49 (the fast tests of * and x^2 are strict).
  static constexpr Extended sous_1e49 = 9.999999999999999E48L;

  // v, the run ended early unless |v| <= seuil (no test when its interval i
  // is within it).
  natif::Valeur borne(natif::Valeur v, Intervalle i, Extended seuil) {
    if (v >= 0 && !(intervalle::grand(i) <= seuil)) p_.borne(v, seuil);
    return v;
  }

  Intervalle intervalle_de(std::int16_t lien) const {
    if (lien < 0 || static_cast<std::size_t>(lien) >= intervalles_.size()) return intervalle::tout;
    return intervalles_[static_cast<std::size_t>(lien)];
  }

  natif::Valeur echec() {
    ok = false;
    return -1;
  }

  Lecteur lecteur_;
  const std::vector<std::uint8_t>& prouve_;
  const std::vector<Intervalle>& intervalles_;
  const Places& places_;
  natif::Programme& p_;
  std::span<const natif::Valeur> cadre_;
};

// What the operations an analysis leaves guarded cost the machine code:
// calls where a proof would have made one instruction (the square roots),
// and tests in line (+, -, *, / and squares); a function is a call either way.
struct Cout {
  int appels = 0;
  int tests = 0;
};
void ajoute_cout(const Arbre& arbre, const std::vector<std::uint8_t>& prouve, Cout& cout) {
  for (std::size_t k = 0; k < arbre.Noeuds.size(); ++k) {
    if (prouve[k]) continue;
    const Noeud& n = arbre.Noeuds[k];
    if (n.Genre == GenreNoeud::NoeudOperation && n.Symbole != '^') ++cout.tests;
    if (n.Genre == GenreNoeud::NoeudFonction && Fonction(n.Fonction).Natif == TraductionNative::Racine) ++cout.appels;
    if (n.Genre == GenreNoeud::NoeudFonction && Fonction(n.Fonction).Natif == TraductionNative::Carre) ++cout.tests;
  }
}

// A value beyond the entry tests' bound hands every step to the portable
// path; below this one, a bound may be met in a long run (T beyond 100).
constexpr Extended borne_sure = 1E9L;

// Fewer calls first, then a bound no run meets, then fewer tests; the
// largest bound on a tie.
bool meilleur(const Cout& a, Extended borne_a, const Cout& b, Extended borne_b) {
  if (a.appels != b.appels) return a.appels < b.appels;
  if ((borne_a >= borne_sure) != (borne_b >= borne_sure)) return borne_a >= borne_sure;
  if (a.tests != b.tests) return a.tests < b.tests;
  return borne_a > borne_b;
}

}  // namespace

bool TraduisSysteme(const Systeme& s, natif::Programme& p, std::span<const natif::Valeur> cadre,
                    std::array<natif::Valeur, 3>& resultats) {
  // The bound of the entry tests: of the candidates, the one that leaves the
  // fewest operations to guarded calls, then the fewest tests in line among
  // the bounds no run meets (so that EXP(-T) is a guarded call, not a bound
  // on T that a long run would pass).
  std::vector<Membre> membres;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!s.Arbres[i]) return false;
    Places places;
    places.fill(-1);
    for (const auto& [lettre, place] : s.Liaisons[i]) places[lettre] = place;
    membres.push_back({s.Arbres[i].get(), places});
  }
  constexpr Extended bornes[] = {1E40L, 1E30L, 1E24L, 1E18L, 1E12L, 1E9L, 1E6L,
                                 1E4L,  1E3L,  100,   10,    1};
  bool premier = true;
  Cout meilleur_cout;
  Extended borne = 0;
  std::array<std::vector<std::uint8_t>, 3> prouves;
  std::array<std::vector<Intervalle>, 3> intervalles;
  for (const Extended b : bornes) {
    Cout cout;
    std::array<std::vector<std::uint8_t>, 3> p_b;
    std::array<std::vector<Intervalle>, 3> i_b;
    for (std::size_t i = 0; i < 3; ++i) {
      Analyse a(*s.Arbres[i], b);
      a.analyse();
      ajoute_cout(*s.Arbres[i], a.prouve, cout);
      p_b[i] = std::move(a.prouve);
      i_b[i] = std::move(a.intervalles);
    }
    if (premier || meilleur(cout, b, meilleur_cout, borne)) {
      premier = false;
      meilleur_cout = cout;
      borne = b;
      prouves = std::move(p_b);
      intervalles = std::move(i_b);
    }
  }
  // Every frame value the formulas read, each once, within the bound: the
  // proofs and the intervals that spare tests in line hold only then.
  {
    std::array<bool, 256> lue{};
    for (const Membre& m : membres) {
      for (const Noeud& n : m.arbre->Noeuds) {
        if (n.Genre != GenreNoeud::NoeudVariable) continue;
        const int slot = m.places[static_cast<std::size_t>(n.Symbole - 'A')];
        if (slot < 0 || lue[static_cast<std::size_t>(slot)]) continue;
        lue[static_cast<std::size_t>(slot)] = true;
        if (static_cast<std::size_t>(slot) >= cadre.size() || cadre[static_cast<std::size_t>(slot)] < 0) {
          return false;
        }
        p.borne(cadre[static_cast<std::size_t>(slot)], borne);
      }
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    Traducteur t(*s.Arbres[i], prouves[i], intervalles[i], membres[i].places, p, cadre);
    const std::int16_t racine = s.Arbres[i]->Racine;
    resultats[i] = t.de(racine);
    if (!t.ok || resultats[i] < 0) return false;
  }
  return true;
}

}  // namespace vorn
