// Flat form of a formula and its evaluator, plus the reference walk of the tree.
//
// The flat form is an accumulator program. The evaluator keeps the value
// being computed in a local that the compiler holds in a floating-point
// register across the loop; an intermediate value goes to a memory slot only
// when both operands of an operation are themselves results. Each instruction
// combines the accumulator with a letter, a constant or a saved value; operand
// sources are part of the instruction code, so no operand needs a test of its
// own. Constants that a double holds exactly are read from a double pool,
// which is cheaper to load than an 80-bit value and gives the same number.
//
// CompileProgramme walks the tree in evaluation order: the operations of the
// left operand, then those of the right operand, then the operation itself. A
// letter or a constant has no operation, so reading it early or late changes
// nothing; a sign "+" emits nothing.
//
// Instruction codes (keep in step with the switch of execute):
//   op * 16 + form, op 0..4 = + - * / ^, form (first operand, second operand):
//     0..8   leaf, leaf   with leaf = var, cst, dbl (first * 3 + second)
//     9..11  acc, leaf    12..14  leaf, acc    15  memory slot, acc
//   80 + u * 4 + source, u 0 = negation, 1..21 = function of that index,
//     source 0 acc, 1 var, 2 cst, 3 dbl
//   168..170 load var / cst / dbl; 171 save acc to a memory slot
//   172 + (op2 * 4 + op1) * 9 + leaf form, op1, op2 0..3 = + - * /:
//     acc = acc op2 (leaf op1 leaf), so the right result needs no slot
//   316 end of the program (its last instruction)
// The codes are dense, for the evaluator's jump table.
//
// An operation whose operands are both constants and whose guard passes is
// computed once here, with the evaluator's own code: it would give that same
// number, and report nothing, at every evaluation.
//
// ExecuteProgramme runs each operation's common case inline (the tests of
// errors/arithmetique_directe.h) and calls the guarded operation itself only
// when those tests do not pass. It registers in the trail as the evaluating
// routine only then, just before the first such call, so the trail, the
// recorded code and the fatal report are exactly those of a registered walk,
// while the common case costs no trail update at all.
#include <cmath>
#include <cstdio>
#include <limits>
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
enum class Source : int { Var = 0, Cst = 1, Dbl = 2, Acc, Mem };

constexpr bool est_feuille(Source s) { return s == Source::Var || s == Source::Cst || s == Source::Dbl; }

constexpr int forme_binaire(Source a, Source b) {
  if (est_feuille(a) && est_feuille(b)) return static_cast<int>(a) * 3 + static_cast<int>(b);
  if (a == Source::Acc) return 9 + static_cast<int>(b);
  if (b == Source::Acc && est_feuille(a)) return 12 + static_cast<int>(a);
  return 15;  // memory slot, acc
}
constexpr std::uint16_t code_binaire(int op, Source a, Source b) {
  return static_cast<std::uint16_t>(op * 16 + forme_binaire(a, b));
}
constexpr std::uint16_t code_unaire(int u, Source a) {
  return static_cast<std::uint16_t>(80 + u * 4 + (a == Source::Acc ? 0 : 1 + static_cast<int>(a)));
}
constexpr std::uint16_t code_charge(Source a) {
  return static_cast<std::uint16_t>(168 + static_cast<int>(a));
}
constexpr std::uint16_t code_sauve = 171;
constexpr std::uint16_t code_compose(int op2, int op1, Source a, Source b) {
  return static_cast<std::uint16_t>(172 + (op2 * 4 + op1) * 9 + forme_binaire(a, b));
}
constexpr std::uint16_t code_fin = code_compose(op_divise, op_divise, Source::Dbl, Source::Dbl) + 1;
static_assert(code_unaire(NombreFonctions, Source::Dbl) + 1 == code_charge(Source::Var));
static_assert(code_sauve + 1 == code_compose(op_plus, op_plus, Source::Var, Source::Var));

int operation_de(char symbole) {
  switch (symbole) {
    case '+': return op_plus;
    case '-': return op_moins;
    case '*': return op_fois;
    case '/': return op_divise;
    default: return op_puissance;
  }
}

bool sans_faute(int op, Extended a, Extended b, Extended& r);

// ---- Compilation to the flat form ----

// A leaf operand as the instruction that uses it sees it.
struct Operande {
  Source source = Source::Var;
  int index = 0;
};

class Emetteur {
 public:
  explicit Emetteur(Arbre& arbre) : arbre_(arbre) {}

  bool emets_tout() {
    arbre_.Programme.clear();
    arbre_.Constantes.clear();
    arbre_.Doubles.clear();
    const std::int16_t racine = sans_plus(arbre_.Racine);
    if (!ok_) return false;
    if (feuille_en(racine)) {
      const Operande f = feuille(racine);
      ajoute(code_charge(f.source), 0, f.index, 0);
    } else {
      emets(racine, 0);
    }
    ajoute(code_fin, 0, 0, 0);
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

  // A constant, or a sign "-" or an operation over foldable constants whose
  // guard passes: its value in v.
  bool constante(std::int16_t lien, Extended& v) {
    lien = sans_plus(lien);
    const Noeud* n = noeud(lien);
    if (n == nullptr) return false;
    switch (n->Genre) {
      case GenreNoeud::NoeudConstante:
        v = n->Valeur;
        return true;
      case GenreNoeud::NoeudSigne:
        if (!constante(n->Gauche, v)) return false;
        v = -v;
        return true;
      case GenreNoeud::NoeudOperation: {
        Extended a = 0;
        Extended b = 0;
        return constante(n->Gauche, a) && constante(n->Droite, b) &&
               sans_faute(operation_de(n->Symbole), a, b, v);
      }
      default:
        return false;
    }
  }

  bool feuille_en(std::int16_t lien) {
    const Noeud* n = noeud(lien);
    Extended v = 0;
    return n != nullptr && (n->Genre == GenreNoeud::NoeudVariable || constante(lien, v));
  }

  Operande feuille(std::int16_t lien) {
    const Noeud& n = *noeud(lien);
    if (n.Genre == GenreNoeud::NoeudVariable) return {Source::Var, n.Symbole - 'A'};
    Extended v = 0;
    constante(lien, v);
    const auto d = static_cast<double>(v);
    if (static_cast<Extended>(d) == v) {
      arbre_.Doubles.push_back(d);
      return {Source::Dbl, static_cast<int>(arbre_.Doubles.size()) - 1};
    }
    arbre_.Constantes.push_back(v);
    return {Source::Cst, static_cast<int>(arbre_.Constantes.size()) - 1};
  }

  // An operation node op1 in + - * / over two leaves, for code_compose.
  bool compose_en(std::int16_t lien, int& op1, std::int16_t& a, std::int16_t& b) {
    const Noeud* n = noeud(lien);
    if (n == nullptr || n->Genre != GenreNoeud::NoeudOperation) return false;
    op1 = operation_de(n->Symbole);
    a = sans_plus(n->Gauche);
    b = sans_plus(n->Droite);
    return op1 != op_puissance && feuille_en(a) && feuille_en(b);
  }

  void ajoute(std::uint16_t code, int cible, int a, int b) {
    if (cible >= static_cast<int>(TaillePileValeurs) || a > 255 || b > 255) {
      ok_ = false;
      return;
    }
    arbre_.Programme.push_back({code, static_cast<std::uint8_t>(cible),
                                static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  }

  // Emits the operations of a node that is not a leaf; its value ends in the
  // accumulator. Saved values from `profondeur` up are free.
  void emets(std::int16_t lien, int profondeur) {
    const Noeud* n = noeud(lien);
    if (!ok_ || n == nullptr) return;
    if (n->Genre == GenreNoeud::NoeudSigne || n->Genre == GenreNoeud::NoeudFonction) {
      const int u = n->Genre == GenreNoeud::NoeudSigne ? un_oppose : n->Fonction;
      const std::int16_t arg = sans_plus(n->Gauche);
      if (feuille_en(arg)) {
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
    const bool fg = feuille_en(gauche);
    const bool fd = feuille_en(droite);
    std::int16_t ga = -1;
    std::int16_t gb = -1;
    if (fg && fd) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(droite);
      ajoute(code_binaire(op, a.source, b.source), 0, a.index, b.index);
    } else if (int op1 = 0; !fg && op != op_puissance && compose_en(droite, op1, ga, gb)) {
      emets(gauche, profondeur);
      const Operande a = feuille(ga);
      const Operande b = feuille(gb);
      ajoute(code_compose(op, op1, a.source, b.source), 0, a.index, b.index);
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
      ajoute(code_binaire(op, Source::Mem, Source::Acc), 0, profondeur, 0);
    }
  }

  Arbre& arbre_;
  bool ok_ = true;
};

// ---- Evaluation of the flat form ----

// What the cold paths may touch. The accumulator, the pools and the saved
// values are locals of ExecuteProgramme and never leave it, so the
// accumulator stays in a register.
struct Cadre {
  std::string_view nom;
  bool inscrit = false;

  void inscris() {
    if (!inscrit) {
      EntreRoutine(code_evaluation, nom);
      inscrit = true;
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

// The value of a op b as the evaluator computes it, when that reports nothing.
bool sans_faute(int op, Extended a, Extended b, Extended& r) {
  switch (op) {
    case op_plus:
      r = a + b;
      return AdditionSure(a, b) || AdditionPermise(a, b);
    case op_moins:
      r = a - b;
      return AdditionSure(a, b) || AdditionPermise(a, -b);
    case op_fois:
      r = a * b;
      return MultiplicationSure(a, b) || MultiplicationPermise(a, b);
    case op_divise:
      if (!DivisionSure(a, b) && !DivisionPermise(a, b)) return false;
      r = a / b;
      return true;
    default:
      if (b == 2 && CarreSur(a)) {
        r = a * a;
        return true;
      }
      return EssaiePuissance(a, b, r);
  }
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
  Extended r = 0;
  switch (u) {  // the exact tests first
    case 10:
      if (EssaieExp(a, r)) return r;
      break;
    case 13:
      if (EssaieLn(a, r)) return r;
      break;
    case 16:
      if (EssaieCarre(a, r)) return r;
      break;
    default:
      break;
  }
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
    return ExpSure(a) ? std::exp(a) : unaire_lent(U, a, c);
  } else if constexpr (U == 13) {
    return LnSur(a) ? std::log(a) : unaire_lent(U, a, c);
  } else if constexpr (U == 16) {
    return CarreSur(a) ? a * a : unaire_lent(U, a, c);
  } else if constexpr (U == 17) {
    return a >= 0 ? std::sqrt(a) : unaire_lent(U, a, c);
  } else {
    return unaire_lent(U, a, c);
  }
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
      // As many digits as give the value back (21 for 64 bits, 36 for 113).
      std::array<char, 64> tampon{};
      std::snprintf(tampon.data(), tampon.size(), "%.*Lg", std::numeric_limits<Extended>::max_digits10, n.Valeur);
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

// The interpreter: one switch over the instruction codes in a loop that only
// code_fin leaves, the accumulator in a local (a floating-point register).
// A threaded dispatch (computed goto) is not used: the compiler cannot keep
// an x87 value in a register across its jumps, and every instruction would
// store and reload the 80-bit accumulator.
Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom) {
  Cadre c;
  c.nom = nom;
  // A registration here would fail (trail full): make it now, as a registered
  // routine would.
  if (Erreurs.Profondeur >= ProfondeurMaxi) c.inscris();
  std::array<Extended, TaillePileValeurs> memoire;  // saved values; not initialised
  const Extended* const constantes = arbre.Constantes.data();
  const double* const doubles = arbre.Doubles.data();
  Extended acc = 0;

// Operand reads and instruction codes by source.
#define VORN_V(k) ValeursVariables[k]
#define VORN_C(k) constantes[k]
#define VORN_D(k) static_cast<Extended>(doubles[k])
#define VORN_A(k) acc
#define VORN_M(k) memoire[k]
#define VORN_SOURCE_V Source::Var
#define VORN_SOURCE_C Source::Cst
#define VORN_SOURCE_D Source::Dbl
#define VORN_SOURCE_A Source::Acc
#define VORN_SOURCE_M Source::Mem

#define VORN_BINAIRE(op, sa, sb)                                                          \
  case code_binaire(op, VORN_SOURCE_##sa, VORN_SOURCE_##sb):                               \
    acc = binaire<op>(VORN_##sa(i->A), VORN_##sb(i->B), c);                                \
    break;
#define VORN_BINAIRES(op)                                                                 \
  VORN_BINAIRE(op, V, V) VORN_BINAIRE(op, V, C) VORN_BINAIRE(op, V, D)                     \
  VORN_BINAIRE(op, C, V) VORN_BINAIRE(op, C, C) VORN_BINAIRE(op, C, D)                     \
  VORN_BINAIRE(op, D, V) VORN_BINAIRE(op, D, C) VORN_BINAIRE(op, D, D)                     \
  VORN_BINAIRE(op, A, V) VORN_BINAIRE(op, A, C) VORN_BINAIRE(op, A, D)                     \
  VORN_BINAIRE(op, V, A) VORN_BINAIRE(op, C, A) VORN_BINAIRE(op, D, A)                     \
  VORN_BINAIRE(op, M, A)
#define VORN_UNAIRE(n, sa)                                                                \
  case code_unaire(n, VORN_SOURCE_##sa):                                                   \
    acc = unaire<n>(VORN_##sa(i->A), c);                                                   \
    break;
#define VORN_UNAIRES(n) VORN_UNAIRE(n, A) VORN_UNAIRE(n, V) VORN_UNAIRE(n, C) VORN_UNAIRE(n, D)
#define VORN_COMPOSE(o2, o1, sa, sb)                                                      \
  case code_compose(o2, o1, VORN_SOURCE_##sa, VORN_SOURCE_##sb): {                         \
    const Extended droite = binaire<o1>(VORN_##sa(i->A), VORN_##sb(i->B), c);              \
    acc = binaire<o2>(acc, droite, c);                                                     \
    break;                                                                                 \
  }
#define VORN_COMPOSES(o2, o1)                                                             \
  VORN_COMPOSE(o2, o1, V, V) VORN_COMPOSE(o2, o1, V, C) VORN_COMPOSE(o2, o1, V, D)         \
  VORN_COMPOSE(o2, o1, C, V) VORN_COMPOSE(o2, o1, C, C) VORN_COMPOSE(o2, o1, C, D)         \
  VORN_COMPOSE(o2, o1, D, V) VORN_COMPOSE(o2, o1, D, C) VORN_COMPOSE(o2, o1, D, D)
#define VORN_COMPOSES_OP2(o2)                                                             \
  VORN_COMPOSES(o2, 0) VORN_COMPOSES(o2, 1) VORN_COMPOSES(o2, 2) VORN_COMPOSES(o2, 3)

  for (const Instruction* i = arbre.Programme.data();; ++i) {
    switch (i->Code) {
      VORN_BINAIRES(0)
      VORN_BINAIRES(1)
      VORN_BINAIRES(2)
      VORN_BINAIRES(3)
      VORN_BINAIRES(4)
      VORN_UNAIRES(0) VORN_UNAIRES(1) VORN_UNAIRES(2) VORN_UNAIRES(3) VORN_UNAIRES(4)
      VORN_UNAIRES(5) VORN_UNAIRES(6) VORN_UNAIRES(7) VORN_UNAIRES(8) VORN_UNAIRES(9)
      VORN_UNAIRES(10) VORN_UNAIRES(11) VORN_UNAIRES(12) VORN_UNAIRES(13) VORN_UNAIRES(14)
      VORN_UNAIRES(15) VORN_UNAIRES(16) VORN_UNAIRES(17) VORN_UNAIRES(18) VORN_UNAIRES(19)
      VORN_UNAIRES(20) VORN_UNAIRES(21)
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
      VORN_COMPOSES_OP2(0)
      VORN_COMPOSES_OP2(1)
      VORN_COMPOSES_OP2(2)
      VORN_COMPOSES_OP2(3)
      default:  // code_fin; every other code comes from CompileProgramme
        if (c.inscrit) SortRoutine();
        return acc;
    }
  }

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
