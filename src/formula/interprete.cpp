// The evaluator of the flat form (arbre.h, codes_plats.h).
//
// It keeps the value being computed in a local that the compiler holds in a
// floating-point register across the loop. Each instruction combines the
// accumulator with a value slot, a constant or a saved value; operand sources
// are part of the instruction code, so no operand needs a test of its own.
// Value slots are read in place from a frame: ValeursVariables (slot =
// letter) for one formula, the caller's frame for a system.
//
// ExecuteProgramme runs each operation's common case inline (the tests of
// errors/arithmetique_directe.h) and calls the guarded operation itself only
// when those tests do not pass. It registers in the trail as the evaluating
// routine only then, just before the first such call, so the trail, the
// recorded code and the fatal report are exactly those of a registered walk,
// while the common case costs no trail update at all. A system program does
// the same per formula, and writes ValeursVariables (as the formula's binding
// would have) before anything could observe it.
#include <array>
#include <cmath>
#include <cstring>

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/codes_plats.h"

namespace vorn {

using namespace plat;

namespace {

constexpr Integer16 code_evaluation = 206;

// What the cold paths may touch. The accumulator, the pools and the saved
// values are locals of execute and never leave it, so the accumulator stays
// in a register.
struct Cadre {
  std::string_view nom;
  bool inscrit = false;
  // For a system: the frame, the formula being run, the error action.
  const Systeme* systeme = nullptr;
  const Extended* valeurs = nullptr;
  int formule = 0;
  void (*sur_erreur)() = nullptr;

  // ValeursVariables as the bindings of formulas 0..formule left it.
  void lie() const {
    for (int k = 0; k <= formule; ++k) {
      for (const auto& [lettre, place] : systeme->Liaisons[static_cast<std::size_t>(k)]) {
        std::memcpy(&ValeursVariables[lettre], &valeurs[place], sizeof(Extended));
      }
    }
  }

  void inscris() {
    if (!inscrit) {
      if (systeme != nullptr) lie();
      EntreRoutine(code_evaluation, nom);
      inscrit = true;
    }
  }

  // End of a formula of a system: its registration closed, then the pending
  // code read and the error action called, as after one Evalue11.
  [[gnu::noinline, gnu::cold]] void fin_formule() {
    if (inscrit) {
      SortRoutine();
      inscrit = false;
    }
    if (Erreurs.ErreurEnAttente != 0) {
      lie();
      LisErreur();
      sur_erreur();
    }
  }
};

// Not in the common case: the exact test of the operation, then (only if it
// fails) the registered, reporting operation.
[[gnu::noinline, gnu::cold]] Extended binaire_lent(int op, Extended a, Extended b, Cadre& c) {
  Extended r = 0;
  switch (op) {
    case op_plus:
      if (AdditionPermise(a, b)) return a + b;
      break;
    case op_moins:
      if (AdditionPermise(a, -b)) return a - b;
      break;
    case op_fois:
      if (MultiplicationPermise(a, b)) return a * b;
      break;
    case op_divise:
      if (DivisionPermise(a, b)) return a / b;
      break;
    default:
      if (EssaiePuissance(a, b, r)) return r;
      break;
  }
  c.inscris();
  switch (op) {
    case op_plus: return Addextended(a, b);
    case op_moins: return Subextended(a, b);
    case op_fois: return Multextended(a, b);
    case op_divise: return Divextended(a, b);
    default: return Puissextended(a, b);
  }
}

template <int Op>
inline Extended binaire(Extended a, Extended b, Cadre& c) {
  if constexpr (Op == op_plus) {
    if (AdditionSure(a, b)) return a + b;
  } else if constexpr (Op == op_moins) {
    if (AdditionSure(a, b)) return a - b;
  } else if constexpr (Op == op_fois) {
    if (MultiplicationSure(a, b)) return a * b;
  } else if constexpr (Op == op_divise) {
    if (DivisionSure(a, b)) return a / b;
  } else {
    // x^2 is (1 * x) * x, and 1 * x is x.
    if (b == 2 && CarreSur(a)) return a * a;
  }
  return binaire_lent(Op, a, b, c);
}

// An operation proven not to report: the plain result.
template <int Op>
inline Extended binaire_nu(Extended a, Extended b, Cadre&) {
  if constexpr (Op == op_plus) {
    return a + b;
  } else if constexpr (Op == op_moins) {
    return a - b;
  } else if constexpr (Op == op_fois) {
    return a * b;
  } else {
    return a / b;
  }
}

[[gnu::noinline, gnu::cold]] Extended unaire_lent(int u, Extended a, Cadre& c) {
  const DescripteurFonction& d = Fonctions[static_cast<std::size_t>(u)];
  Extended r = 0;
  if (d.Rapide && d.Essai(a, r)) return r;
  c.inscris();
  return d.Routine(a);
}

template <int U>
inline Extended unaire(Extended a, Cadre& c) {
  if constexpr (U == un_oppose) {
    return -a;
  } else if constexpr (U > NombreFonctions) {
    return a;  // a case the emitter never makes
  } else {
    constexpr const DescripteurFonction& d = Fonctions[U];
    if constexpr (d.Garde != GardeFonction::Domaine) {
      constexpr auto directe = d.Directe;
      return directe(a);
    } else if constexpr (d.Rapide) {
      constexpr auto sure = d.Sure;
      constexpr auto directe = d.Directe;
      return sure(a) ? directe(a) : unaire_lent(U, a, c);
    } else {
      return unaire_lent(U, a, c);
    }
  }
}

// A function proven not to report.
template <int Rang>
inline Extended unaire_nu(Extended a, Cadre&) {
  if constexpr (Rang >= NombreSansGarde) {
    return a;  // a case the emitter never makes
  } else {
    constexpr auto directe = Fonction(SansGardeDeRang(Rang)).Directe;
    return directe(a);
  }
}

// The interpreter: one switch over the instruction codes in a loop that only
// code_fin leaves, the accumulator in a local (a floating-point register).
// A threaded dispatch (computed goto) is not used: the compiler cannot keep
// an x87 value in a register across its jumps, and every instruction would
// store and reload the 80-bit accumulator.
Extended execute(const CodePlat& code, const Extended* const valeurs,
                 const std::array<Extended*, 3>* resultats, Cadre& c) {
  std::array<Extended, TaillePileValeurs> memoire;  // saved values; not initialised
  const Extended* const constantes = code.Constantes.data();
  const double* const doubles = code.Doubles.data();
  Extended acc = 0;

// Operand reads and instruction codes by source.
#define VORN_V(k) valeurs[k]
#define VORN_C(k) constantes[k]
#define VORN_D(k) static_cast<Extended>(doubles[k])
#define VORN_A(k) acc
#define VORN_M(k) memoire[k]
#define VORN_SOURCE_V Source::Var
#define VORN_SOURCE_C Source::Cst
#define VORN_SOURCE_D Source::Dbl
#define VORN_SOURCE_A Source::Acc
#define VORN_SOURCE_M Source::Mem

#define VORN_BINAIRE(code, fn, op, sa, sb)                                                \
  case code(op, VORN_SOURCE_##sa, VORN_SOURCE_##sb):                                       \
    acc = fn<op>(VORN_##sa(i->A), VORN_##sb(i->B), c);                                     \
    break;
#define VORN_BINAIRES(code, fn, op)                                                                 \
  VORN_BINAIRE(code, fn, op, V, V) VORN_BINAIRE(code, fn, op, V, C) VORN_BINAIRE(code, fn, op, V, D) \
  VORN_BINAIRE(code, fn, op, C, V) VORN_BINAIRE(code, fn, op, C, C) VORN_BINAIRE(code, fn, op, C, D) \
  VORN_BINAIRE(code, fn, op, D, V) VORN_BINAIRE(code, fn, op, D, C) VORN_BINAIRE(code, fn, op, D, D) \
  VORN_BINAIRE(code, fn, op, A, V) VORN_BINAIRE(code, fn, op, A, C) VORN_BINAIRE(code, fn, op, A, D) \
  VORN_BINAIRE(code, fn, op, V, A) VORN_BINAIRE(code, fn, op, C, A) VORN_BINAIRE(code, fn, op, D, A) \
  VORN_BINAIRE(code, fn, op, M, A)
#define VORN_UNAIRE(code, fn, n, sa)                                                      \
  case code(n, VORN_SOURCE_##sa):                                                          \
    acc = fn<n>(VORN_##sa(i->A), c);                                                       \
    break;
#define VORN_UNAIRES(code, fn, n) \
  VORN_UNAIRE(code, fn, n, A) VORN_UNAIRE(code, fn, n, V) VORN_UNAIRE(code, fn, n, C) VORN_UNAIRE(code, fn, n, D)
#define VORN_COMPOSE(code, fn, o2, o1, sa, sb)                                            \
  case code(o2, o1, VORN_SOURCE_##sa, VORN_SOURCE_##sb): {                                 \
    const Extended droite = fn<o1>(VORN_##sa(i->A), VORN_##sb(i->B), c);                   \
    acc = fn<o2>(acc, droite, c);                                                          \
    break;                                                                                 \
  }
#define VORN_COMPOSES(code, fn, o2, o1)                                                   \
  VORN_COMPOSE(code, fn, o2, o1, V, V) VORN_COMPOSE(code, fn, o2, o1, V, C)                \
  VORN_COMPOSE(code, fn, o2, o1, V, D) VORN_COMPOSE(code, fn, o2, o1, C, V)                \
  VORN_COMPOSE(code, fn, o2, o1, C, C) VORN_COMPOSE(code, fn, o2, o1, C, D)                \
  VORN_COMPOSE(code, fn, o2, o1, D, V) VORN_COMPOSE(code, fn, o2, o1, D, C)                \
  VORN_COMPOSE(code, fn, o2, o1, D, D)
#define VORN_TRIPLE(o2, o1, sa, sb, sc)                                                   \
  case code_triple_droite(o2, o1, VORN_SOURCE_##sa, VORN_SOURCE_##sb, VORN_SOURCE_##sc): {  \
    const Extended droite = binaire_nu<o1>(VORN_##sb(i->B), VORN_##sc(i->Cible), c);       \
    acc = binaire_nu<o2>(VORN_##sa(i->A), droite, c);                                      \
    break;                                                                                 \
  }                                                                                        \
  case code_triple_gauche(o2, o1, VORN_SOURCE_##sa, VORN_SOURCE_##sb, VORN_SOURCE_##sc): {  \
    const Extended gauche = binaire_nu<o1>(VORN_##sa(i->A), VORN_##sb(i->B), c);           \
    acc = binaire_nu<o2>(gauche, VORN_##sc(i->Cible), c);                                  \
    break;                                                                                 \
  }
#define VORN_TRIPLES_C(o2, o1, sa, sb) \
  VORN_TRIPLE(o2, o1, sa, sb, V) VORN_TRIPLE(o2, o1, sa, sb, C) VORN_TRIPLE(o2, o1, sa, sb, D)
#define VORN_TRIPLES_B(o2, o1, sa) \
  VORN_TRIPLES_C(o2, o1, sa, V) VORN_TRIPLES_C(o2, o1, sa, C) VORN_TRIPLES_C(o2, o1, sa, D)
#define VORN_TRIPLES(o2, o1) VORN_TRIPLES_B(o2, o1, V) VORN_TRIPLES_B(o2, o1, C) VORN_TRIPLES_B(o2, o1, D)
#define VORN_TRIPLES_OP2(o2) \
  VORN_TRIPLES(o2, 0) VORN_TRIPLES(o2, 1) VORN_TRIPLES(o2, 2) VORN_TRIPLES(o2, 3)
#define VORN_COMPOSES_OP2(code, fn, o2)                                                   \
  VORN_COMPOSES(code, fn, o2, 0) VORN_COMPOSES(code, fn, o2, 1)                            \
  VORN_COMPOSES(code, fn, o2, 2) VORN_COMPOSES(code, fn, o2, 3)

  for (const Instruction* i = code.Instructions.data();; ++i) {
    switch (i->Code) {
      VORN_BINAIRES(code_binaire, binaire, 0)
      VORN_BINAIRES(code_binaire, binaire, 1)
      VORN_BINAIRES(code_binaire, binaire, 2)
      VORN_BINAIRES(code_binaire, binaire, 3)
      VORN_BINAIRES(code_binaire, binaire, 4)
      // Negation and every function, then room for more (PlaceFonctions).
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 0) VORN_UNAIRES(code_unaire_ou_libre, unaire, 1)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 2) VORN_UNAIRES(code_unaire_ou_libre, unaire, 3)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 4) VORN_UNAIRES(code_unaire_ou_libre, unaire, 5)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 6) VORN_UNAIRES(code_unaire_ou_libre, unaire, 7)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 8) VORN_UNAIRES(code_unaire_ou_libre, unaire, 9)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 10) VORN_UNAIRES(code_unaire_ou_libre, unaire, 11)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 12) VORN_UNAIRES(code_unaire_ou_libre, unaire, 13)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 14) VORN_UNAIRES(code_unaire_ou_libre, unaire, 15)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 16) VORN_UNAIRES(code_unaire_ou_libre, unaire, 17)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 18) VORN_UNAIRES(code_unaire_ou_libre, unaire, 19)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 20) VORN_UNAIRES(code_unaire_ou_libre, unaire, 21)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 22) VORN_UNAIRES(code_unaire_ou_libre, unaire, 23)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 24) VORN_UNAIRES(code_unaire_ou_libre, unaire, 25)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 26) VORN_UNAIRES(code_unaire_ou_libre, unaire, 27)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 28) VORN_UNAIRES(code_unaire_ou_libre, unaire, 29)
      VORN_UNAIRES(code_unaire_ou_libre, unaire, 30) VORN_UNAIRES(code_unaire_ou_libre, unaire, 31)
      static_assert(PlaceFonctions == 32);
      case code_charge(Source::Var):
        acc = VORN_V(i->A);
        break;
      case code_charge(Source::Cst):
        acc = VORN_C(i->A);
        break;
      case code_charge(Source::Dbl):
        acc = VORN_D(i->A);
        break;
      case code_sauve:
        memoire[i->Cible] = acc;
        break;
      VORN_COMPOSES_OP2(code_compose, binaire, 0)
      VORN_COMPOSES_OP2(code_compose, binaire, 1)
      VORN_COMPOSES_OP2(code_compose, binaire, 2)
      VORN_COMPOSES_OP2(code_compose, binaire, 3)
      VORN_BINAIRES(code_binaire_nu, binaire_nu, 0)
      VORN_BINAIRES(code_binaire_nu, binaire_nu, 1)
      VORN_BINAIRES(code_binaire_nu, binaire_nu, 2)
      VORN_BINAIRES(code_binaire_nu, binaire_nu, 3)
      VORN_COMPOSES_OP2(code_compose_nu, binaire_nu, 0)
      VORN_COMPOSES_OP2(code_compose_nu, binaire_nu, 1)
      VORN_COMPOSES_OP2(code_compose_nu, binaire_nu, 2)
      VORN_COMPOSES_OP2(code_compose_nu, binaire_nu, 3)
      // The unguarded forms, then room for more (PlaceSansGarde).
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 0) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 1)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 2) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 3)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 4) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 5)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 6) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 7)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 8) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 9)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 10) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 11)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 12) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 13)
      VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 14) VORN_UNAIRES(code_unaire_nu_ou_libre, unaire_nu, 15)
      static_assert(PlaceSansGarde == 16);
      VORN_TRIPLES_OP2(0)
      VORN_TRIPLES_OP2(1)
      VORN_TRIPLES_OP2(2)
      VORN_TRIPLES_OP2(3)
      case code_sortie:
        if (c.inscrit || Erreurs.ErreurEnAttente != 0) [[unlikely]] c.fin_formule();
        *(*resultats)[i->A] = acc;
        c.formule = i->A + 1;
        break;
      case code_sortie_fin:
        if (c.inscrit || Erreurs.ErreurEnAttente != 0) [[unlikely]] c.fin_formule();
        *(*resultats)[i->A] = acc;
        return acc;
      default:  // code_fin; every other code comes from the emitter
        if (c.inscrit) SortRoutine();
        return acc;
    }
  }

#undef VORN_TRIPLES_OP2
#undef VORN_TRIPLES
#undef VORN_TRIPLES_B
#undef VORN_TRIPLES_C
#undef VORN_TRIPLE
#undef VORN_COMPOSES_OP2
#undef VORN_COMPOSES
#undef VORN_COMPOSE
#undef VORN_UNAIRES
#undef VORN_UNAIRE
#undef VORN_BINAIRES
#undef VORN_BINAIRE
#undef VORN_SOURCE_M
#undef VORN_SOURCE_A
#undef VORN_SOURCE_D
#undef VORN_SOURCE_C
#undef VORN_SOURCE_V
#undef VORN_M
#undef VORN_A
#undef VORN_D
#undef VORN_C
#undef VORN_V
}

// The version to run on these values: the unguarded one when every slot it
// reads lies within its bounds.
inline const CodePlat& version(const ProgrammePlat& plat, const Extended* valeurs, bool sans_garde) {
  if (!sans_garde || plat.SansGarde.Instructions.empty()) return plat.Gardee;
  const Extended borne = plat.Borne;
#if VORN_REELS_LOGICIELS
  // The software reals compare bits instead of calling the comparison: to a
  // positive normal bound, a zero, a subnormal or a normal value orders by
  // its (exponent, significand) pair; infinities, NaNs and the patterns the
  // hardware refuses are beyond any bound.
  if (borne > 0 && borne.Ordinaire()) {
    for (const std::uint8_t s : plat.Lues) {
      const Extended& v = valeurs[s];
      const unsigned e = v.Exposant();
      if (e != 0 && (v.Significande() & reel80::BitEntier) == 0) return plat.Gardee;  // an unnormal
      if (!(e < borne.Exposant() || (e == borne.Exposant() && v.Significande() <= borne.Significande())))
        return plat.Gardee;
    }
    return plat.SansGarde;
  }
#endif
  for (const std::uint8_t s : plat.Lues) {
    if (!(reels::fabs(valeurs[s]) <= borne)) return plat.Gardee;
  }
  return plat.SansGarde;
}

}  // namespace

Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom, bool sans_garde) {
  Cadre c;
  c.nom = nom;
  // A registration here would fail (trail full): make it now, as a registered
  // routine would.
  if (Erreurs.Profondeur >= ProfondeurMaxi) c.inscris();
  return execute(version(arbre.Plat, ValeursVariables.data(), sans_garde), ValeursVariables.data(),
                 nullptr, c);
}

void ExecuteSystemeProgramme(const Systeme& s, const Extended* cadre,
                             const std::array<Extended*, 3>& resultats, void (*sur_erreur)(),
                             bool sans_garde) {
  Cadre c;
  c.nom = s.Nom;
  c.systeme = &s;
  c.valeurs = cadre;
  c.sur_erreur = sur_erreur;
  if (Erreurs.Profondeur >= ProfondeurMaxi) {
    // Every evaluation registers from its start: one formula at a time.
    for (std::size_t i = 0; i < 3; ++i) {
      c.formule = static_cast<int>(i);
      for (const auto& [lettre, place] : s.Liaisons[i]) {
        std::memcpy(&ValeursVariables[lettre], &cadre[place], sizeof(Extended));
      }
      const Extended r = ExecuteProgramme(*s.Arbres[i], s.Nom, sans_garde);
      if (LisErreur() != 0) sur_erreur();
      *resultats[i] = r;
    }
    return;
  }
  execute(version(s.Plat, cadre, sans_garde), cadre, &resultats, c);
}

void ExecuteSysteme(const Systeme& s, const Extended* cadre, const std::array<Extended*, 3>& resultats,
                    void (*sur_erreur)()) {
  ExecuteSystemeProgramme(s, cadre, resultats, sur_erreur);
}

void LieSysteme(const Systeme& s, const Extended* cadre) {
  for (const auto& [lettre, place] : s.LiaisonsFinales) {
    std::memcpy(&ValeursVariables[lettre], &cadre[place], sizeof(Extended));
  }
}

std::span<const std::pair<std::uint8_t, std::uint8_t>> LiaisonsFinales(const Systeme& s) { return s.LiaisonsFinales; }

}  // namespace vorn
