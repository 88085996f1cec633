// Flat form of a formula and its evaluator, plus the reference walk of the tree.
//
// CompileProgramme walks the tree in evaluation order (left operand, right
// operand, operation) and emits one instruction per operation, sign "-" or
// function node; a variable or constant operand is read in place by the
// instruction that uses it, and a sign "+" emits nothing. Results go to a small
// stack of values: a node evaluated at depth d writes slot d.
//
// Instruction codes: binary operations are op * 9 + mode(A) * 3 + mode(B)
// (45 codes), unary ones 45 + u * 3 + mode(A) with u = 0 for the negation,
// 1..21 for the functions (their table index) and 22 for a plain load.
//
// ExecuteProgramme runs each operation's common case inline (the tests of
// errors/arithmetique_directe.h) and takes the guarded operation itself only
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
constexpr int un_charge = 22;

constexpr std::uint8_t code_binaire(int op, Mode a, Mode b) {
  return static_cast<std::uint8_t>(op * 9 + static_cast<int>(a) * 3 + static_cast<int>(b));
}
constexpr std::uint8_t code_unaire(int u, Mode a) {
  return static_cast<std::uint8_t>(45 + u * 3 + static_cast<int>(a));
}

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

struct Reference {
  Mode mode = Mode::Pile;
  int index = 0;
};

class Emetteur {
 public:
  explicit Emetteur(Arbre& arbre) : arbre_(arbre) {}

  bool emets_tout() {
    arbre_.Programme.clear();
    arbre_.Constantes.clear();
    const Reference r = emets(arbre_.Racine, 0);
    if (ok_ && r.mode != Mode::Pile) ajoute(code_unaire(un_charge, r.mode), 0, r, {});
    return ok_;
  }

 private:
  void ajoute(std::uint8_t code, int cible, Reference a, Reference b) {
    if (cible >= static_cast<int>(TaillePileValeurs) || a.index > 255 || b.index > 255) {
      ok_ = false;
      return;
    }
    arbre_.Programme.push_back({code, static_cast<std::uint8_t>(cible),
                                static_cast<std::uint8_t>(a.index),
                                static_cast<std::uint8_t>(b.index)});
  }

  Reference emets(std::int16_t lien, int profondeur) {
    if (!ok_ || lien < 0 || static_cast<std::size_t>(lien) >= arbre_.Noeuds.size()) {
      ok_ = false;
      return {};
    }
    const Noeud& n = arbre_.Noeuds[static_cast<std::size_t>(lien)];
    switch (n.Genre) {
      case GenreNoeud::NoeudConstante:
        arbre_.Constantes.push_back(n.Valeur);
        return {Mode::Constante, static_cast<int>(arbre_.Constantes.size()) - 1};
      case GenreNoeud::NoeudVariable:
        return {Mode::Variable, n.Symbole - 'A'};
      case GenreNoeud::NoeudSigne: {
        const Reference a = emets(n.Gauche, profondeur);
        if (n.Symbole == '+') return a;
        ajoute(code_unaire(un_oppose, a.mode), profondeur, a, {});
        return {Mode::Pile, profondeur};
      }
      case GenreNoeud::NoeudFonction: {
        const Reference a = emets(n.Gauche, profondeur);
        ajoute(code_unaire(n.Fonction, a.mode), profondeur, a, {});
        return {Mode::Pile, profondeur};
      }
      case GenreNoeud::NoeudOperation: {
        const Reference a = emets(n.Gauche, profondeur);
        const Reference b = emets(n.Droite, profondeur + (a.mode == Mode::Pile ? 1 : 0));
        ajoute(code_binaire(operation_de(n.Symbole), a.mode, b.mode), profondeur, a, b);
        return {Mode::Pile, profondeur};
      }
    }
    ok_ = false;
    return {};
  }

  Arbre& arbre_;
  bool ok_ = true;
};

// ---- Evaluation of the flat form ----

struct Cadre {
  std::array<Extended, TaillePileValeurs> pile;  // not initialised: written before read
  const Extended* constantes = nullptr;
  std::string_view nom;
  bool inscrit = false;

  void inscris() {
    if (!inscrit) {
      EntreRoutine(code_evaluation, nom);
      inscrit = true;
    }
  }
};

template <Mode M>
inline Extended lis(const Cadre& c, std::uint8_t i) {
  if constexpr (M == Mode::Pile) {
    return c.pile[i];
  } else if constexpr (M == Mode::Variable) {
    return ValeursVariables[i];
  } else {
    return c.constantes[i];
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

// Value of a function that is not Int/Frac and may report: always through
// the guarded routine (keep in step with NomsFonctions).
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
  } else if constexpr (U == un_charge) {
    return a;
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
  auto& pile = c.pile;
  for (const Instruction& i : programme) {
    switch (i.Code) {
#define VORN_BINAIRE(op, ma, mb)                                                        \
  case code_binaire(op, Mode::ma, Mode::mb):                                            \
    pile[i.Cible] = binaire<op>(lis<Mode::ma>(c, i.A), lis<Mode::mb>(c, i.B), c); \
    break;
#define VORN_BINAIRES(op)                                                               \
  VORN_BINAIRE(op, Pile, Pile) VORN_BINAIRE(op, Pile, Variable)                         \
  VORN_BINAIRE(op, Pile, Constante) VORN_BINAIRE(op, Variable, Pile)                    \
  VORN_BINAIRE(op, Variable, Variable) VORN_BINAIRE(op, Variable, Constante)            \
  VORN_BINAIRE(op, Constante, Pile) VORN_BINAIRE(op, Constante, Variable)               \
  VORN_BINAIRE(op, Constante, Constante)
#define VORN_UNAIRE(u, ma)                                             \
  case code_unaire(u, Mode::ma):                                       \
    pile[i.Cible] = unaire<u>(lis<Mode::ma>(c, i.A), c);               \
    break;
#define VORN_UNAIRES(u) VORN_UNAIRE(u, Pile) VORN_UNAIRE(u, Variable) VORN_UNAIRE(u, Constante)
      VORN_BINAIRES(op_plus)
      VORN_BINAIRES(op_moins)
      VORN_BINAIRES(op_fois)
      VORN_BINAIRES(op_divise)
      VORN_BINAIRES(op_puissance)
      VORN_UNAIRES(0) VORN_UNAIRES(1) VORN_UNAIRES(2) VORN_UNAIRES(3) VORN_UNAIRES(4)
      VORN_UNAIRES(5) VORN_UNAIRES(6) VORN_UNAIRES(7) VORN_UNAIRES(8) VORN_UNAIRES(9)
      VORN_UNAIRES(10) VORN_UNAIRES(11) VORN_UNAIRES(12) VORN_UNAIRES(13) VORN_UNAIRES(14)
      VORN_UNAIRES(15) VORN_UNAIRES(16) VORN_UNAIRES(17) VORN_UNAIRES(18) VORN_UNAIRES(19)
      VORN_UNAIRES(20) VORN_UNAIRES(21) VORN_UNAIRES(22)
#undef VORN_UNAIRES
#undef VORN_UNAIRE
#undef VORN_BINAIRES
#undef VORN_BINAIRE
      default:
        break;  // every code is emitted by CompileProgramme only
    }
  }
  return pile[0];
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

Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom) {
  Cadre c;
  c.constantes = arbre.Constantes.data();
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
