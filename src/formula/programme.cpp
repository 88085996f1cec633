// Flat form of a formula and its evaluator, plus the reference walk of the tree.
//
// The flat form is an accumulator program. The evaluator keeps the value
// being computed in one local (which the compiler keeps in a floating-point
// register across the loop); each instruction combines the accumulator with a
// letter of ValeursVariables, a constant of the pool or a saved slot, so an
// intermediate value goes through memory only when both operands of an
// operation are themselves results. Operand sources are part of the
// instruction code, so no operand needs a test of its own.
//
// CompileProgramme walks the tree in evaluation order: the operations of the
// left operand, then those of the right operand, then the operation itself. A
// letter or a constant has no operation, so reading it early or late changes
// nothing; a sign "+" emits nothing.
//
// Instruction codes (keep in step with the switch of execute):
//   op * 9 + form, op 0..4 = + - * / ^, form:
//     0 var,var  1 var,const  2 const,var  3 const,const
//     4 acc,var  5 acc,const  6 var,acc    7 const,acc    8 slot,acc
//   45 + u * 3 + form, u 0 = negation, 1..21 = function of that index,
//     form 0 acc, 1 var, 2 const
//   111 load var, 112 load const, 113 save acc to slot Cible
//
// ExecuteProgramme runs each operation's common case inline (the tests of
// errors/arithmetique_directe.h) and calls the guarded operation itself only
// when that test does not pass. It registers in the trail as the evaluating
// routine only then, just before the first such call, so the trail, the
// recorded code and the fatal report are exactly those of a registered walk,
// while the common case costs no trail update at all.
#include <cmath>
#include <cstdio>
#include <string>

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "formula/arbre.h"

namespace vorn {

namespace {

constexpr Integer16 code_evaluation = 206;

enum : int { op_plus = 0, op_moins, op_fois, op_divise, op_puissance };
constexpr int un_oppose = 0;

// Where an operand comes from.
enum class Source : int { Var, Cst, Acc, Slot };

constexpr int forme_binaire(Source a, Source b) {
  if (a == Source::Var && b == Source::Var) return 0;
  if (a == Source::Var && b == Source::Cst) return 1;
  if (a == Source::Cst && b == Source::Var) return 2;
  if (a == Source::Cst && b == Source::Cst) return 3;
  if (a == Source::Acc && b == Source::Var) return 4;
  if (a == Source::Acc && b == Source::Cst) return 5;
  if (a == Source::Var && b == Source::Acc) return 6;
  if (a == Source::Cst && b == Source::Acc) return 7;
  return 8;  // slot, acc
}
constexpr std::uint8_t code_binaire(int op, Source a, Source b) {
  return static_cast<std::uint8_t>(op * 9 + forme_binaire(a, b));
}
constexpr std::uint8_t code_unaire(int u, Source a) {
  return static_cast<std::uint8_t>(45 + u * 3 + (a == Source::Acc ? 0 : a == Source::Var ? 1 : 2));
}
constexpr std::uint8_t code_charge_var = 111;
constexpr std::uint8_t code_charge_cst = 112;
constexpr std::uint8_t code_sauve = 113;

int operation_de(char symbole) {
  switch (symbole) {
    case '+': return op_plus;
    case '-': return op_moins;
    case '*': return op_fois;
    case '/': return op_divise;
    default: return op_puissance;
  }
}

// ---- Compilation to the flat form ----

// An operand as the instruction that uses it sees it.
struct Operande {
  Source source = Source::Acc;
  int index = 0;
};

class Emetteur {
 public:
  explicit Emetteur(Arbre& arbre) : arbre_(arbre) {}

  bool emets_tout() {
    arbre_.Programme.clear();
    arbre_.Constantes.clear();
    const std::int16_t racine = sans_plus(arbre_.Racine);
    if (!ok_) return false;
    if (est_feuille(racine)) {
      const Operande f = feuille(racine);
      ajoute(f.source == Source::Var ? code_charge_var : code_charge_cst, 0, f.index, 0);
    } else {
      emets(racine, 0);
    }
    return ok_;
  }

 private:
  const Noeud* noeud(std::int16_t lien) {
    if (lien < 0 || static_cast<std::size_t>(lien) >= arbre_.Noeuds.size()) {
      ok_ = false;
      return nullptr;
    }
    return &arbre_.Noeuds[static_cast<std::size_t>(lien)];
  }

  // The node itself or, through any "+" signs, the node they apply to.
  std::int16_t sans_plus(std::int16_t lien) {
    for (const Noeud* n = noeud(lien); n != nullptr && n->Genre == GenreNoeud::NoeudSigne &&
                                       n->Symbole == '+';
         n = noeud(lien)) {
      lien = n->Gauche;
    }
    return lien;
  }

  bool est_feuille(std::int16_t lien) {
    const Noeud* n = noeud(lien);
    return n != nullptr &&
           (n->Genre == GenreNoeud::NoeudVariable || n->Genre == GenreNoeud::NoeudConstante);
  }

  Operande feuille(std::int16_t lien) {
    const Noeud& n = *noeud(lien);
    if (n.Genre == GenreNoeud::NoeudVariable) return {Source::Var, n.Symbole - 'A'};
    arbre_.Constantes.push_back(n.Valeur);
    return {Source::Cst, static_cast<int>(arbre_.Constantes.size()) - 1};
  }

  void ajoute(std::uint8_t code, int cible, int a, int b) {
    if (cible >= static_cast<int>(TaillePileValeurs) || a > 255 || b > 255) {
      ok_ = false;
      return;
    }
    arbre_.Programme.push_back({code, static_cast<std::uint8_t>(cible),
                                static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  }

  // Emits the operations of a node that is not a leaf; its value ends in the
  // accumulator. Slots from `profondeur` up are free.
  void emets(std::int16_t lien, int profondeur) {
    const Noeud* n = noeud(lien);
    if (!ok_ || n == nullptr) return;
    if (n->Genre == GenreNoeud::NoeudSigne || n->Genre == GenreNoeud::NoeudFonction) {
      const int u = n->Genre == GenreNoeud::NoeudSigne ? un_oppose : n->Fonction;
      const std::int16_t arg = sans_plus(n->Gauche);
      if (est_feuille(arg)) {
        const Operande f = feuille(arg);
        ajoute(code_unaire(u, f.source), 0, f.index, 0);
      } else {
        emets(arg, profondeur);
        ajoute(code_unaire(u, Source::Acc), 0, 0, 0);
      }
      return;
    }
    if (n->Genre != GenreNoeud::NoeudOperation) {
      ok_ = false;
      return;
    }
    const int op = operation_de(n->Symbole);
    const std::int16_t gauche = sans_plus(n->Gauche);
    const std::int16_t droite = sans_plus(n->Droite);
    const bool fg = est_feuille(gauche);
    const bool fd = est_feuille(droite);
    if (fg && fd) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(droite);
      ajoute(code_binaire(op, a.source, b.source), 0, a.index, b.index);
    } else if (fd) {
      emets(gauche, profondeur);
      const Operande b = feuille(droite);
      ajoute(code_binaire(op, Source::Acc, b.source), 0, 0, b.index);
    } else if (fg) {
      const Operande a = feuille(gauche);
      emets(droite, profondeur);
      ajoute(code_binaire(op, a.source, Source::Acc), 0, a.index, 0);
    } else {
      emets(gauche, profondeur);
      ajoute(code_sauve, profondeur, 0, 0);
      emets(droite, profondeur + 1);
      ajoute(code_binaire(op, Source::Slot, Source::Acc), 0, profondeur, 0);
    }
  }

  Arbre& arbre_;
  bool ok_ = true;
};

// ---- Evaluation of the flat form ----

struct Cadre {
  std::array<Extended, TaillePileValeurs> slots;  // not initialised: saved before read
  const Extended* constantes = nullptr;
  const Liaison* liaison = nullptr;
  std::string_view nom;
  bool inscrit = false;

  void inscris() {
    if (!inscrit) {
      EntreRoutine(code_evaluation, nom);
      inscrit = true;
    }
  }
};

template <Source S>
inline Extended lis(const Cadre& c, std::uint8_t i, Extended acc) {
  if constexpr (S == Source::Var) {
    const int rang = c.liaison->Rang[i];
    return rang >= 0 ? c.liaison->Valeurs[rang] : ValeursVariables[i];
  } else if constexpr (S == Source::Cst) {
    return c.constantes[i];
  } else if constexpr (S == Source::Slot) {
    return c.slots[i];
  } else {
    return acc;
  }
}

[[gnu::noinline, gnu::cold]] Extended binaire_lent(int op, Extended a, Extended b, Cadre& c) {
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
  Extended r = 0;
  bool fait = false;
  if constexpr (Op == op_plus) {
    fait = EssaieAddition(a, b, r);
  } else if constexpr (Op == op_moins) {
    fait = EssaieSoustraction(a, b, r);
  } else if constexpr (Op == op_fois) {
    fait = EssaieMultiplication(a, b, r);
  } else if constexpr (Op == op_divise) {
    fait = EssaieDivision(a, b, r);
  } else {
    fait = EssaiePuissance(a, b, r);
  }
  return fait ? r : binaire_lent(Op, a, b, c);
}

// Value of a function that may report, through its guarded routine (keep in
// step with NomsFonctions).
Extended fonction_gardee(int u, Extended a) {
  switch (u) {
    case 2: return ACh(a);
    case 3: return ACos(a);
    case 5: return ASin(a);
    case 7: return ATh(a);
    case 8: return Ch(a);
    case 10: return Exp(a);
    case 13: return Ln(a);
    case 14: return Sh(a);
    case 16: return Sqr(a);
    case 17: return Sqrt(a);
    case 18: return Tg(a);
    default: return Th(a);  // 19
  }
}

[[gnu::noinline, gnu::cold]] Extended unaire_lent(int u, Extended a, Cadre& c) {
  c.inscris();
  return fonction_gardee(u, a);
}

// Truncations without any conversion to an integer type; an infinity or a
// NaN has no whole part to take.
Extended partie_entiere(Extended a) { return std::isfinite(a) ? std::trunc(a) : a; }
Extended partie_fractionnaire(Extended a) { return std::isfinite(a) ? a - std::trunc(a) : 0; }

// Cr without its trail entry (it never reports). Keep in step with Cr.
Extended creneau(Extended x) {
  if (!std::isfinite(x)) return 0;
  if (x > 0) return x - 2 * std::trunc(x / 2) < 1 ? 1 : 0;
  const Extended a = std::fabs(x);
  return a - 2 * std::trunc(a / 2) >= 1 ? 1 : 0;
}

template <int U>
inline Extended unaire(Extended a, Cadre& c) {
  Extended r = 0;
  if constexpr (U == un_oppose) {
    return -a;
  } else if constexpr (U == 1) {
    return std::fabs(a);
  } else if constexpr (U == 4) {
    return ASh(a);
  } else if constexpr (U == 6) {
    return ATan(a);
  } else if constexpr (U == 9) {
    return std::cos(a);
  } else if constexpr (U == 11) {
    return partie_fractionnaire(a);
  } else if constexpr (U == 12) {
    return partie_entiere(a);
  } else if constexpr (U == 15) {
    return std::sin(a);
  } else if constexpr (U == 20) {
    return a >= 0 ? 1 : 0;  // Mar, which never reports
  } else if constexpr (U == 21) {
    return creneau(a);
  } else if constexpr (U == 10) {
    return EssaieExp(a, r) ? r : unaire_lent(U, a, c);
  } else if constexpr (U == 13) {
    return EssaieLn(a, r) ? r : unaire_lent(U, a, c);
  } else if constexpr (U == 16) {
    return EssaieCarre(a, r) ? r : unaire_lent(U, a, c);
  } else if constexpr (U == 17) {
    return EssaieRacine(a, r) ? r : unaire_lent(U, a, c);
  } else {
    return unaire_lent(U, a, c);
  }
}

Extended execute(const std::vector<Instruction>& programme, Cadre& c) {
  Extended acc = 0;
  for (const Instruction& i : programme) {
    switch (i.Code) {
#define VORN_BINAIRE(op, sa, sb)                                                             \
  case code_binaire(op, Source::sa, Source::sb):                                             \
    acc = binaire<op>(lis<Source::sa>(c, i.A, acc), lis<Source::sb>(c, i.B, acc), c); \
    break;
#define VORN_BINAIRES(op)                                                                    \
  VORN_BINAIRE(op, Var, Var) VORN_BINAIRE(op, Var, Cst) VORN_BINAIRE(op, Cst, Var)           \
  VORN_BINAIRE(op, Cst, Cst) VORN_BINAIRE(op, Acc, Var) VORN_BINAIRE(op, Acc, Cst)           \
  VORN_BINAIRE(op, Var, Acc) VORN_BINAIRE(op, Cst, Acc) VORN_BINAIRE(op, Slot, Acc)
#define VORN_UNAIRE(u, sa)                                        \
  case code_unaire(u, Source::sa):                                \
    acc = unaire<u>(lis<Source::sa>(c, i.A, acc), c);             \
    break;
#define VORN_UNAIRES(u) VORN_UNAIRE(u, Acc) VORN_UNAIRE(u, Var) VORN_UNAIRE(u, Cst)
      VORN_BINAIRES(op_plus)
      VORN_BINAIRES(op_moins)
      VORN_BINAIRES(op_fois)
      VORN_BINAIRES(op_divise)
      VORN_BINAIRES(op_puissance)
      VORN_UNAIRES(0) VORN_UNAIRES(1) VORN_UNAIRES(2) VORN_UNAIRES(3) VORN_UNAIRES(4)
      VORN_UNAIRES(5) VORN_UNAIRES(6) VORN_UNAIRES(7) VORN_UNAIRES(8) VORN_UNAIRES(9)
      VORN_UNAIRES(10) VORN_UNAIRES(11) VORN_UNAIRES(12) VORN_UNAIRES(13) VORN_UNAIRES(14)
      VORN_UNAIRES(15) VORN_UNAIRES(16) VORN_UNAIRES(17) VORN_UNAIRES(18) VORN_UNAIRES(19)
      VORN_UNAIRES(20) VORN_UNAIRES(21)
#undef VORN_UNAIRES
#undef VORN_UNAIRE
#undef VORN_BINAIRES
#undef VORN_BINAIRE
      case code_charge_var:
        acc = lis<Source::Var>(c, i.A, acc);
        break;
      case code_charge_cst:
        acc = c.constantes[i.A];
        break;
      case code_sauve:
        c.slots[i.Cible] = acc;
        break;
      default:
        break;  // every code comes from CompileProgramme
    }
  }
  return acc;
}

// ---- Reference walk ----

Extended valeur_noeud(const Arbre& arbre, std::int16_t lien) {
  const Noeud& n = arbre.Noeuds[static_cast<std::size_t>(lien)];
  switch (n.Genre) {
    case GenreNoeud::NoeudConstante:
      return n.Valeur;
    case GenreNoeud::NoeudVariable:
      return ValeursVariables[static_cast<std::size_t>(n.Symbole - 'A')];
    case GenreNoeud::NoeudSigne: {
      const Extended a = valeur_noeud(arbre, n.Gauche);
      return n.Symbole == '-' ? -a : a;
    }
    case GenreNoeud::NoeudOperation: {
      const Extended a = valeur_noeud(arbre, n.Gauche);
      const Extended b = valeur_noeud(arbre, n.Droite);
      switch (n.Symbole) {
        case '+': return Addextended(a, b);
        case '-': return Subextended(a, b);
        case '*': return Multextended(a, b);
        case '/': return Divextended(a, b);
        default: return Puissextended(a, b);
      }
    }
    case GenreNoeud::NoeudFonction: {
      const Extended a = valeur_noeud(arbre, n.Gauche);
      switch (n.Fonction) {
        case 1: return std::fabs(a);
        case 4: return ASh(a);
        case 6: return ATan(a);
        case 9: return std::cos(a);
        case 11: return partie_fractionnaire(a);
        case 12: return partie_entiere(a);
        case 15: return std::sin(a);
        case 20: return Mar(a);
        case 21: return Cr(a);
        default: return fonction_gardee(n.Fonction, a);
      }
    }
  }
  return 0;
}

void decris(const Arbre& arbre, std::int16_t lien, Chaine& sortie) {
  const Noeud& n = arbre.Noeuds[static_cast<std::size_t>(lien)];
  switch (n.Genre) {
    case GenreNoeud::NoeudConstante: {
      std::array<char, 48> tampon{};
      std::snprintf(tampon.data(), tampon.size(), "%.21Lg", n.Valeur);
      sortie += tampon.data();
      return;
    }
    case GenreNoeud::NoeudVariable:
      sortie += n.Symbole;
      return;
    case GenreNoeud::NoeudSigne:
      sortie += '(';
      sortie += n.Symbole;
      decris(arbre, n.Gauche, sortie);
      sortie += ')';
      return;
    case GenreNoeud::NoeudFonction:
      sortie += NomsFonctions[n.Fonction];
      sortie += '(';
      decris(arbre, n.Gauche, sortie);
      sortie += ')';
      return;
    case GenreNoeud::NoeudOperation:
      sortie += '(';
      sortie += n.Symbole;
      sortie += ' ';
      decris(arbre, n.Gauche, sortie);
      sortie += ' ';
      decris(arbre, n.Droite, sortie);
      sortie += ')';
      return;
  }
}

}  // namespace

bool CompileProgramme(Arbre& arbre) { return Emetteur(arbre).emets_tout(); }

Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom, const Liaison& liaison) {
  Cadre c;
  c.constantes = arbre.Constantes.data();
  c.liaison = &liaison;
  c.nom = nom;
  // A registration here would fail (trail full): make it now, as a registered
  // routine would.
  if (Erreurs.Profondeur >= ProfondeurMaxi) c.inscris();
  const Extended v = execute(arbre.Programme, c);
  if (c.inscrit) SortRoutine();
  return v;
}

Extended ValeurArbre(const Arbre& arbre) { return valeur_noeud(arbre, arbre.Racine); }

void LettresArbre(const Arbre& arbre, std::array<bool, 26>& lettres) {
  for (const Noeud& n : arbre.Noeuds) {
    if (n.Genre == GenreNoeud::NoeudVariable) lettres[static_cast<std::size_t>(n.Symbole - 'A')] = true;
  }
}

Chaine DecritArbre(const Arbre& arbre) {
  Chaine sortie;
  if (arbre.Racine >= 0) decris(arbre, arbre.Racine, sortie);
  return sortie;
}

}  // namespace vorn
