// Flat form of a formula and its evaluator, plus the reference walk of the tree.
//
// The flat form is an accumulator program. The evaluator keeps the value
// being computed in a local that the compiler holds in a floating-point
// register across the loop; an intermediate value goes to a memory slot only
// when both operands of an operation are themselves results. Each instruction
// combines the accumulator with a value slot, a constant or a saved value;
// operand sources are part of the instruction code, so no operand needs a
// test of its own. Constants that a double holds exactly are read from a
// double pool, which is cheaper to load than an 80-bit value and gives the
// same number. Value slots are read in place from a frame: ValeursVariables
// (slot = letter) for one formula, the caller's frame for a system.
//
// The emitter walks the tree in evaluation order: the operations of the left
// operand, then those of the right operand, then the operation itself. A
// letter or a constant has no operation, so reading it early or late changes
// nothing; a sign "+" emits nothing.
//
// Instruction codes (keep in step with the switch of execute):
//   op * 16 + form, op 0..4 = + - * / ^, form (first operand, second operand):
//     0..8   leaf, leaf   with leaf = var, cst, dbl (first * 3 + second)
//     9..11  acc, leaf    12..14  leaf, acc    15  memory slot, acc
//   80 + u * 4 + source, u 0 = negation, 1..21 = function of that code,
//     source 0 acc, 1 var, 2 cst, 3 dbl
//   168..170 load var / cst / dbl; 171 save acc to a memory slot
//   172 + (op2 * 4 + op1) * 9 + leaf form, op1, op2 0..3 = + - * /:
//     acc = acc op2 (leaf op1 leaf), so the right result needs no slot
//   316.. the same binary operations + - * / without their guards, 380.. the
//   composed ones, 524.. EXP, LN, SQR, SQRT (x^2 as SQR) without their guards
//   540 + (op2 * 4 + op1) * 27 + leaves a, b, c (a * 9 + b * 3 + c), without
//   guards: acc = a op2 (b op1 c); 972.. the same for acc = (a op1 b) op2 c
//   1404 result of formula A of a system; 1405 the same for the last formula,
//   then the end; 1406 end of the program (its last instruction). The codes
//   are dense, for the evaluator's jump table.
//
// An operation whose operands are both constants and whose guard passes is
// computed once here, with the evaluator's own code: it would give that same
// number, and report nothing, at every evaluation.
//
// Unguarded operations. Interval arithmetic over the tree, every value slot
// taken in [-L, L], bounds widened at each step, shows which guards cannot
// fire (with thresholds well inside the guards' own); of a few candidate L the
// largest that proves the most operations is kept. The unguarded version uses
// the plain operation where that is proven and the guarded one elsewhere; it
// runs only when one test at entry finds every slot read within +-L (a NaN
// fails it). A plain result is what the guarded operation returns when it
// reports nothing, so the two versions give the same numbers.
//
// ExecuteProgramme runs each operation's common case inline (the tests of
// errors/arithmetique_directe.h) and calls the guarded operation itself only
// when those tests do not pass. It registers in the trail as the evaluating
// routine only then, just before the first such call, so the trail, the
// recorded code and the fatal report are exactly those of a registered walk,
// while the common case costs no trail update at all. A system program does
// the same per formula, and writes ValeursVariables (as the formula's binding
// would have) before anything could observe it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// Functions with an unguarded form, in the order of their codes there.
constexpr std::array<CodeFonction, 4> fonctions_sans_garde = {CodeFonction::Exp, CodeFonction::Ln,
                                                              CodeFonction::Sqr, CodeFonction::Sqrt};
constexpr int rang_sans_garde(CodeFonction f) {
  for (std::size_t k = 0; k < fonctions_sans_garde.size(); ++k) {
    if (fonctions_sans_garde[k] == f) return static_cast<int>(k);
  }
  return -1;
}

// Where an operand comes from.
enum class Source : int { Var = 0, Cst = 1, Dbl = 2, Acc, Mem };

constexpr bool est_feuille(Source s) { return s == Source::Var || s == Source::Cst || s == Source::Dbl; }

constexpr int forme_binaire(Source a, Source b) {
  if (est_feuille(a) && est_feuille(b)) return static_cast<int>(a) * 3 + static_cast<int>(b);
  if (a == Source::Acc) return 9 + static_cast<int>(b);
  if (b == Source::Acc && est_feuille(a)) return 12 + static_cast<int>(a);
  return 15;  // memory slot, acc
}
constexpr int forme_unaire(Source a) { return a == Source::Acc ? 0 : 1 + static_cast<int>(a); }
constexpr std::uint16_t code_binaire(int op, Source a, Source b) {
  return static_cast<std::uint16_t>(op * 16 + forme_binaire(a, b));
}
constexpr std::uint16_t code_unaire(int u, Source a) {
  return static_cast<std::uint16_t>(80 + u * 4 + forme_unaire(a));
}
constexpr std::uint16_t code_charge(Source a) {
  return static_cast<std::uint16_t>(168 + static_cast<int>(a));
}
constexpr std::uint16_t code_sauve = 171;
constexpr std::uint16_t code_compose(int op2, int op1, Source a, Source b) {
  return static_cast<std::uint16_t>(172 + (op2 * 4 + op1) * 9 + forme_binaire(a, b));
}
constexpr std::uint16_t base_sans_garde = code_compose(op_divise, op_divise, Source::Dbl, Source::Dbl) + 1;
constexpr std::uint16_t code_binaire_nu(int op, Source a, Source b) {
  return static_cast<std::uint16_t>(base_sans_garde + op * 16 + forme_binaire(a, b));
}
constexpr std::uint16_t code_compose_nu(int op2, int op1, Source a, Source b) {
  return static_cast<std::uint16_t>(base_sans_garde + 64 + (op2 * 4 + op1) * 9 + forme_binaire(a, b));
}
constexpr std::uint16_t code_unaire_nu(int rang, Source a) {
  return static_cast<std::uint16_t>(code_compose_nu(op_divise, op_divise, Source::Dbl, Source::Dbl) + 1 +
                                    rang * 4 + forme_unaire(a));
}
// Three leaves, without guards: acc = a op2 (b op1 c), then acc = (a op1 b) op2 c.
constexpr int forme_triple(Source a, Source b, Source c) {
  return static_cast<int>(a) * 9 + static_cast<int>(b) * 3 + static_cast<int>(c);
}
constexpr std::uint16_t base_triples = code_unaire_nu(3, Source::Dbl) + 1;
constexpr std::uint16_t code_triple_droite(int op2, int op1, Source a, Source b, Source c) {
  return static_cast<std::uint16_t>(base_triples + (op2 * 4 + op1) * 27 + forme_triple(a, b, c));
}
constexpr std::uint16_t code_triple_gauche(int op2, int op1, Source a, Source b, Source c) {
  return static_cast<std::uint16_t>(base_triples + 432 + (op2 * 4 + op1) * 27 + forme_triple(a, b, c));
}
constexpr std::uint16_t code_sortie = base_triples + 864;
constexpr std::uint16_t code_sortie_fin = code_sortie + 1;  // the last result: then the end
constexpr std::uint16_t code_fin = code_sortie_fin + 1;
static_assert(code_unaire(NombreFonctions, Source::Dbl) + 1 == code_charge(Source::Var));
static_assert(code_sauve + 1 == code_compose(op_plus, op_plus, Source::Var, Source::Var));
static_assert(base_sans_garde == 316 && base_triples == 540 && code_fin == 1406);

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

// ---- Reading the tree ----

class Lecteur {
 public:
  explicit Lecteur(const Arbre& arbre) : arbre_(arbre) {}

  const Noeud* noeud(std::int16_t lien) {
    if (lien < 0 || static_cast<std::size_t>(lien) >= arbre_.Noeuds.size()) {
      ok = false;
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

  std::size_t taille() const { return arbre_.Noeuds.size(); }
  std::int16_t racine() const { return arbre_.Racine; }

  bool ok = true;

 private:
  const Arbre& arbre_;
};

// ---- Bounds analysis ----

struct Intervalle {
  Extended bas = 0;
  Extended haut = 0;
};

constexpr Extended inconnu = 1.01E100L;  // beyond any guarded result
constexpr Intervalle tout{-inconnu, inconnu};
constexpr Extended pi_large = 3.1416L;
constexpr Extended demi_pi_large = 1.5708L;

// Outward by a relative 2^-40, far beyond the rounding of any one step.
Intervalle elargi(Intervalle i) {
  i.bas -= std::fabs(i.bas) * 0x1p-40L;
  i.haut += std::fabs(i.haut) * 0x1p-40L;
  return i;
}
Extended grand(Intervalle i) { return std::max(std::fabs(i.bas), std::fabs(i.haut)); }
Extended petit(Intervalle i) {
  return i.bas <= 0 && i.haut >= 0 ? 0 : std::min(std::fabs(i.bas), std::fabs(i.haut));
}
Intervalle coins(Extended a, Extended b, Extended c, Extended d) {
  return elargi({std::min({a, b, c, d}), std::max({a, b, c, d})});
}

// Which operation nodes of a tree cannot fire their guard while every
// variable lies within +-borne.
class Analyse {
 public:
  Analyse(const Arbre& arbre, Extended borne)
      : prouve(arbre.Noeuds.size(), 0), lecteur_(arbre), borne_(borne) {}

  void analyse() {
    if (lecteur_.racine() >= 0) de(lecteur_.racine());
  }

  std::vector<std::uint8_t> prouve;
  int prouvees = 0;
  int non_prouvees = 0;

 private:
  void note(std::int16_t lien, bool sur) {
    if (sur) {
      prouve[static_cast<std::size_t>(lien)] = 1;
      ++prouvees;
    } else {
      ++non_prouvees;
    }
  }

  Intervalle de(std::int16_t lien) {
    lien = lecteur_.sans_plus(lien);
    const Noeud* n = lecteur_.noeud(lien);
    if (n == nullptr) return tout;
    Extended v = 0;
    if (lecteur_.constante(lien, v)) return {v, v};
    switch (n->Genre) {
      case GenreNoeud::NoeudVariable:
        return {-borne_, borne_};
      case GenreNoeud::NoeudSigne: {
        const Intervalle a = de(n->Gauche);
        return {-a.haut, -a.bas};
      }
      case GenreNoeud::NoeudOperation:
        return operation(lien, *n);
      case GenreNoeud::NoeudFonction:
        return fonction(lien, n->Fonction, de(n->Gauche));
      default:
        return tout;
    }
  }

  Intervalle operation(std::int16_t lien, const Noeud& n) {
    const Intervalle a = de(n.Gauche);
    const Intervalle b = de(n.Droite);
    switch (operation_de(n.Symbole)) {
      case op_plus:
        if (grand(a) <= 1E99L && grand(b) <= 1E99L) {
          note(lien, true);
          return elargi({a.bas + b.bas, a.haut + b.haut});
        }
        break;
      case op_moins:
        if (grand(a) <= 1E99L && grand(b) <= 1E99L) {
          note(lien, true);
          return elargi({a.bas - b.haut, a.haut - b.bas});
        }
        break;
      case op_fois:
        if (grand(a) < 1E48L && grand(b) < 1E48L) {
          note(lien, true);
          return coins(a.bas * b.bas, a.bas * b.haut, a.haut * b.bas, a.haut * b.haut);
        }
        break;
      case op_divise: {
        const Extended pb = petit(b);
        if (pb >= 2 || (pb >= 1E-48L && grand(a) < 1E48L)) {
          note(lien, true);
          return coins(a.bas / b.bas, a.bas / b.haut, a.haut / b.bas, a.haut / b.haut);
        }
        break;
      }
      default: {  // only x^2 has an unguarded form
        Extended e = 0;
        if (!lecteur_.constante(n.Droite, e) || e != 2) return tout;
        if (grand(a) < 1E48L) {
          note(lien, true);
          return elargi({petit(a) * petit(a), grand(a) * grand(a)});
        }
        break;
      }
    }
    note(lien, false);
    return tout;
  }

  Intervalle fonction(std::int16_t lien, CodeFonction f, Intervalle a) {
    using C = CodeFonction;
    switch (f) {
      case C::Abs: return {petit(a), grand(a)};
      case C::Cos:
      case C::Sin:
      case C::Frac:
      case C::Th: return {-1, 1};
      case C::Mar:
      case C::Cr: return {0, 1};
      case C::ATan:
      case C::ASin: return {-demi_pi_large, demi_pi_large};
      case C::ACos: return {0, pi_large};
      case C::ASh: return elargi({std::asinh(a.bas), std::asinh(a.haut)});
      case C::Int: return {std::trunc(a.bas), std::trunc(a.haut)};
      case C::ACh: return {0, 232};  // ln 2 + ln(B / 2 * 2) at most
      case C::ATh: return {-116, 116};
      case C::Ch:
        if (grand(a) < 230) return elargi({0, std::cosh(grand(a))});
        return {0, inconnu};
      case C::Sh:
        if (grand(a) < 230) return elargi({-std::sinh(grand(a)), std::sinh(grand(a))});
        return tout;
      case C::Exp:
        if (a.bas >= -230 && a.haut <= 230) {
          note(lien, true);
          return elargi({std::exp(a.bas), std::exp(a.haut)});
        }
        note(lien, false);
        return {0, inconnu};
      case C::Ln:
        if (a.bas > 1E-99L) {
          note(lien, true);
          return elargi({std::log(a.bas), std::log(a.haut)});
        }
        note(lien, false);
        return {-231, 231};
      case C::Sqr:
        if (grand(a) < 1E48L) {
          note(lien, true);
          return elargi({petit(a) * petit(a), grand(a) * grand(a)});
        }
        note(lien, false);
        return {0, inconnu};
      case C::Sqrt:
        if (a.bas >= 0) {
          note(lien, true);
          return elargi({std::sqrt(a.bas), std::sqrt(a.haut)});
        }
        note(lien, false);
        return {0, 1.01E50L};
      case C::Tg:
        return tout;
    }
    return tout;
  }

  Lecteur lecteur_;
  Extended borne_;
};

// ---- Compilation to the flat form ----

// A leaf operand as the instruction that uses it sees it.
struct Operande {
  Source source = Source::Var;
  int index = 0;
};

// Frame slot of each letter (-1: not bound).
using Places = std::array<int, 26>;

class Emetteur {
 public:
  // prouve: the nodes whose guard cannot fire (unguarded version), or null.
  Emetteur(const Arbre& arbre, CodePlat& code, const Places& places,
           const std::vector<std::uint8_t>* prouve)
      : lecteur_(arbre), code_(code), places_(places), prouve_(prouve) {}

  // The formula's operations; its value ends in the accumulator.
  bool emets_formule() {
    const std::int16_t racine = lecteur_.sans_plus(lecteur_.racine());
    if (!ok()) return false;
    if (lecteur_.feuille_en(racine)) {
      const Operande f = feuille(racine);
      ajoute(code_charge(f.source), 0, f.index, 0);
    } else {
      emets(racine, 0);
    }
    return ok();
  }

  void ajoute(std::uint16_t code, int cible, int a, int b) {
    if (cible >= static_cast<int>(TaillePileValeurs) || a > 255 || b > 255 || a < 0) {
      ok_ = false;
      return;
    }
    code_.Programme.push_back({code, static_cast<std::uint8_t>(cible),
                               static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  }

  void ajoute3(std::uint16_t code, int a, int b, int c) {
    if (a > 255 || b > 255 || c > 255 || a < 0 || b < 0 || c < 0) {
      ok_ = false;
      return;
    }
    code_.Programme.push_back({code, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a),
                               static_cast<std::uint8_t>(b)});
  }

  bool ok() const { return ok_ && lecteur_.ok; }

 private:
  bool sur(std::int16_t lien) const {
    return prouve_ != nullptr && (*prouve_)[static_cast<std::size_t>(lien)] != 0;
  }

  Operande feuille(std::int16_t lien) {
    const Noeud& n = *lecteur_.noeud(lien);
    if (n.Genre == GenreNoeud::NoeudVariable) return {Source::Var, places_[static_cast<std::size_t>(n.Symbole - 'A')]};
    Extended v = 0;
    lecteur_.constante(lien, v);
    const auto d = static_cast<double>(v);
    if (static_cast<Extended>(d) == v) {
      code_.Doubles.push_back(d);
      return {Source::Dbl, static_cast<int>(code_.Doubles.size()) - 1};
    }
    code_.Constantes.push_back(v);
    return {Source::Cst, static_cast<int>(code_.Constantes.size()) - 1};
  }

  // An operation node op1 in + - * / over two leaves, for code_compose.
  bool compose_en(std::int16_t lien, int& op1, std::int16_t& a, std::int16_t& b) {
    const Noeud* n = lecteur_.noeud(lien);
    if (n == nullptr || n->Genre != GenreNoeud::NoeudOperation) return false;
    op1 = operation_de(n->Symbole);
    a = lecteur_.sans_plus(n->Gauche);
    b = lecteur_.sans_plus(n->Droite);
    return op1 != op_puissance && lecteur_.feuille_en(a) && lecteur_.feuille_en(b);
  }

  // A unary operation (code for a leaf source or the accumulator) on arg.
  template <class Code>
  void emets_unaire(std::int16_t arg, int profondeur, Code code) {
    if (lecteur_.feuille_en(arg)) {
      const Operande f = feuille(arg);
      ajoute(code(f.source), 0, f.index, 0);
    } else {
      emets(arg, profondeur);
      ajoute(code(Source::Acc), 0, 0, 0);
    }
  }

  // Emits the operations of a node that is not a leaf; its value ends in the
  // accumulator. Saved values from `profondeur` up are free.
  void emets(std::int16_t lien, int profondeur) {
    const Noeud* n = lecteur_.noeud(lien);
    if (!ok() || n == nullptr) return;
    if (n->Genre == GenreNoeud::NoeudSigne || n->Genre == GenreNoeud::NoeudFonction) {
      const std::int16_t arg = lecteur_.sans_plus(n->Gauche);
      if (n->Genre == GenreNoeud::NoeudSigne) {
        emets_unaire(arg, profondeur, [](Source s) { return code_unaire(un_oppose, s); });
      } else if (const int rang = rang_sans_garde(n->Fonction); rang >= 0 && sur(lien)) {
        emets_unaire(arg, profondeur, [rang](Source s) { return code_unaire_nu(rang, s); });
      } else {
        const int u = static_cast<int>(n->Fonction);
        emets_unaire(arg, profondeur, [u](Source s) { return code_unaire(u, s); });
      }
      return;
    }
    if (n->Genre != GenreNoeud::NoeudOperation) {
      ok_ = false;
      return;
    }
    const int op = operation_de(n->Symbole);
    const bool nu = sur(lien);
    const std::int16_t gauche = lecteur_.sans_plus(n->Gauche);
    const std::int16_t droite = lecteur_.sans_plus(n->Droite);
    if (op == op_puissance && nu) {  // proven x^2: the square, (1 * x) * x being x * x
      emets_unaire(gauche, profondeur,
                   [](Source s) { return code_unaire_nu(rang_sans_garde(CodeFonction::Sqr), s); });
      return;
    }
    const auto binaire = [op, nu](Source a, Source b) {
      return nu ? code_binaire_nu(op, a, b) : code_binaire(op, a, b);
    };
    const bool fg = lecteur_.feuille_en(gauche);
    const bool fd = lecteur_.feuille_en(droite);
    std::int16_t ga = -1;
    std::int16_t gb = -1;
    int opi = 0;
    std::int16_t ia = -1;
    std::int16_t ib = -1;
    if (fg && fd) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(droite);
      ajoute(binaire(a.source, b.source), 0, a.index, b.index);
    } else if (nu && fg && op != op_puissance && compose_en(droite, opi, ia, ib) && sur(droite)) {
      const Operande a = feuille(gauche);
      const Operande b = feuille(ia);
      const Operande c = feuille(ib);
      ajoute3(code_triple_droite(op, opi, a.source, b.source, c.source), a.index, b.index, c.index);
    } else if (nu && fd && op != op_puissance && compose_en(gauche, opi, ia, ib) && sur(gauche)) {
      const Operande a = feuille(ia);
      const Operande b = feuille(ib);
      const Operande c = feuille(droite);
      ajoute3(code_triple_gauche(op, opi, a.source, b.source, c.source), a.index, b.index, c.index);
    } else if (int op1 = 0; !fg && op != op_puissance && compose_en(droite, op1, ga, gb)) {
      emets(gauche, profondeur);
      const Operande a = feuille(ga);
      const Operande b = feuille(gb);
      const bool deux_nus = nu && sur(droite);
      ajoute(deux_nus ? code_compose_nu(op, op1, a.source, b.source)
                      : code_compose(op, op1, a.source, b.source),
             0, a.index, b.index);
    } else if (fd) {
      emets(gauche, profondeur);
      const Operande b = feuille(droite);
      ajoute(binaire(Source::Acc, b.source), 0, 0, b.index);
    } else if (fg) {
      const Operande a = feuille(gauche);
      emets(droite, profondeur);
      ajoute(binaire(a.source, Source::Acc), 0, a.index, 0);
    } else {
      emets(gauche, profondeur);
      ajoute(code_sauve, profondeur, 0, 0);
      emets(droite, profondeur + 1);
      ajoute(binaire(Source::Mem, Source::Acc), 0, profondeur, 0);
    }
  }

  Lecteur lecteur_;
  CodePlat& code_;
  const Places& places_;
  const std::vector<std::uint8_t>* prouve_;
  bool ok_ = true;
};

// One formula of a program: its tree and where its letters are read.
struct Membre {
  const Arbre* arbre;
  Places places;
};

// Emits the formulas in turn (a system ends each one with its result).
bool emets_programme(const std::vector<Membre>& membres, CodePlat& code,
                     const std::vector<std::vector<std::uint8_t>>* prouves, bool systeme) {
  code = {};
  for (std::size_t i = 0; i < membres.size(); ++i) {
    Emetteur e(*membres[i].arbre, code, membres[i].places, prouves ? &(*prouves)[i] : nullptr);
    if (!e.emets_formule()) return false;
    const bool dernier = i + 1 == membres.size();
    if (systeme) {
      e.ajoute(dernier ? code_sortie_fin : code_sortie, 0, static_cast<int>(i), 0);
    } else if (dernier) {
      e.ajoute(code_fin, 0, 0, 0);
    }
    if (!e.ok()) return false;
  }
  return true;
}

// The guarded version, then the bounds analysis and, if it proves anything,
// the unguarded version.
bool compile_plat(const std::vector<Membre>& membres, ProgrammePlat& plat, bool systeme) {
  plat = {};
  if (!emets_programme(membres, plat.Gardee, nullptr, systeme)) return false;
  constexpr Extended bornes[] = {1E40L, 1E30L, 1E24L, 1E18L, 1E12L, 1E9L, 1E6L,
                                 1E4L,  1E3L,  100,   10,    1};
  int meilleures_non = -1;
  int meilleures_oui = 0;
  Extended meilleure = 0;
  std::vector<std::vector<std::uint8_t>> prouves;
  for (const Extended borne : bornes) {
    std::vector<std::vector<std::uint8_t>> p;
    int oui = 0;
    int non = 0;
    for (const Membre& m : membres) {
      Analyse a(*m.arbre, borne);
      a.analyse();
      oui += a.prouvees;
      non += a.non_prouvees;
      p.push_back(std::move(a.prouve));
    }
    if (meilleures_non < 0 || non < meilleures_non) {
      meilleures_non = non;
      meilleures_oui = oui;
      meilleure = borne;
      prouves = std::move(p);
    }
  }
  if (meilleures_oui == 0 || !emets_programme(membres, plat.SansGarde, &prouves, systeme)) {
    plat.SansGarde = {};
    return true;
  }
  plat.Borne = meilleure;
  std::array<bool, 256> lue{};
  // Every letter of the formulas is read somewhere: list their slots.
  for (const Membre& m : membres) {
    for (const Noeud& n : m.arbre->Noeuds) {
      if (n.Genre != GenreNoeud::NoeudVariable) continue;
      const int slot = m.places[static_cast<std::size_t>(n.Symbole - 'A')];
      if (slot >= 0 && !lue[static_cast<std::size_t>(slot)]) {
        lue[static_cast<std::size_t>(slot)] = true;
        plat.Lues.push_back(static_cast<std::uint8_t>(slot));
      }
    }
  }
  return true;
}

// ---- Evaluation of the flat form ----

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
  constexpr auto directe = Fonction(fonctions_sans_garde[Rang]).Directe;
  return directe(a);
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

  for (const Instruction* i = code.Programme.data();; ++i) {
    switch (i->Code) {
      VORN_BINAIRES(code_binaire, binaire, 0)
      VORN_BINAIRES(code_binaire, binaire, 1)
      VORN_BINAIRES(code_binaire, binaire, 2)
      VORN_BINAIRES(code_binaire, binaire, 3)
      VORN_BINAIRES(code_binaire, binaire, 4)
      VORN_UNAIRES(code_unaire, unaire, 0) VORN_UNAIRES(code_unaire, unaire, 1)
      VORN_UNAIRES(code_unaire, unaire, 2) VORN_UNAIRES(code_unaire, unaire, 3)
      VORN_UNAIRES(code_unaire, unaire, 4) VORN_UNAIRES(code_unaire, unaire, 5)
      VORN_UNAIRES(code_unaire, unaire, 6) VORN_UNAIRES(code_unaire, unaire, 7)
      VORN_UNAIRES(code_unaire, unaire, 8) VORN_UNAIRES(code_unaire, unaire, 9)
      VORN_UNAIRES(code_unaire, unaire, 10) VORN_UNAIRES(code_unaire, unaire, 11)
      VORN_UNAIRES(code_unaire, unaire, 12) VORN_UNAIRES(code_unaire, unaire, 13)
      VORN_UNAIRES(code_unaire, unaire, 14) VORN_UNAIRES(code_unaire, unaire, 15)
      VORN_UNAIRES(code_unaire, unaire, 16) VORN_UNAIRES(code_unaire, unaire, 17)
      VORN_UNAIRES(code_unaire, unaire, 18) VORN_UNAIRES(code_unaire, unaire, 19)
      VORN_UNAIRES(code_unaire, unaire, 20) VORN_UNAIRES(code_unaire, unaire, 21)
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
      VORN_UNAIRES(code_unaire_nu, unaire_nu, 0) VORN_UNAIRES(code_unaire_nu, unaire_nu, 1)
      VORN_UNAIRES(code_unaire_nu, unaire_nu, 2) VORN_UNAIRES(code_unaire_nu, unaire_nu, 3)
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
  if (!sans_garde || plat.SansGarde.Programme.empty()) return plat.Gardee;
  const Extended borne = plat.Borne;
  for (const std::uint8_t s : plat.Lues) {
    if (!(std::fabs(valeurs[s]) <= borne)) return plat.Gardee;
  }
  return plat.SansGarde;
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
    case GenreNoeud::NoeudFonction:
      return Fonction(n.Fonction).Routine(valeur_noeud(arbre, n.Gauche));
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
      sortie += Fonction(n.Fonction).Nom;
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

Places places_lettres() {
  Places p{};
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = static_cast<int>(k);
  return p;
}

}  // namespace

bool CompileProgramme(Arbre& arbre) {
  return compile_plat({Membre{&arbre, places_lettres()}}, arbre.Plat, false);
}

Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom, bool sans_garde) {
  Cadre c;
  c.nom = nom;
  // A registration here would fail (trail full): make it now, as a registered
  // routine would.
  if (Erreurs.Profondeur >= ProfondeurMaxi) c.inscris();
  return execute(version(arbre.Plat, ValeursVariables.data(), sans_garde), ValeursVariables.data(),
                 nullptr, c);
}

std::shared_ptr<const Systeme> CompileSysteme(std::span<const Formule, 3> f,
                                              std::span<const std::uint8_t> places,
                                              std::string_view nom) {
  auto s = std::make_shared<Systeme>();
  s->Places.assign(places.begin(), places.end());
  s->Nom = nom;
  const std::size_t n = places.size();
  std::vector<Membre> membres;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!f[i].Racine || f[i].ParamFormels.size() < n) return nullptr;
    s->Arbres[i] = f[i].Racine;
    s->Parametres[i] = f[i].ParamFormels;
    Places p;
    p.fill(-1);
    for (std::size_t k = 0; k < n; ++k) {  // a later occurrence of a letter wins
      const auto lettre = static_cast<unsigned>(f[i].ParamFormels[k] - 'A');
      if (lettre >= p.size()) continue;
      p[lettre] = places[k];
      s->Liaisons[i].emplace_back(static_cast<std::uint8_t>(lettre), places[k]);
    }
    std::array<bool, 26> lues{};
    LettresArbre(*f[i].Racine, lues);
    for (std::size_t k = 0; k < lues.size(); ++k) {
      if (lues[k] && p[k] < 0) return nullptr;  // read from ValeursVariables as last written
    }
    membres.push_back({f[i].Racine.get(), p});
  }
  if (!compile_plat(membres, s->Plat, true)) return nullptr;
  std::array<int, 26> finale;
  finale.fill(-1);
  for (const auto& liaisons : s->Liaisons) {
    for (const auto& [lettre, place] : liaisons) finale[lettre] = place;
  }
  for (std::size_t lettre = 0; lettre < finale.size(); ++lettre) {
    if (finale[lettre] >= 0) s->LiaisonsFinales.emplace_back(static_cast<std::uint8_t>(lettre), static_cast<std::uint8_t>(finale[lettre]));
  }
  return s;
}

bool SystemeDe(const Systeme& s, std::span<const Formule, 3> f) {
  return s.Arbres[0] == f[0].Racine && s.Arbres[1] == f[1].Racine && s.Arbres[2] == f[2].Racine;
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

namespace {

// One formula as nodes of a native program (see TraduisSysteme).
class Traducteur {
 public:
  Traducteur(const Arbre& arbre, const std::vector<std::uint8_t>& prouve, const Places& places,
             natif::Programme& p, std::span<const natif::Valeur> cadre)
      : lecteur_(arbre), prouve_(prouve), places_(places), p_(p), cadre_(cadre) {}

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
        if (!prouve_[static_cast<std::size_t>(lien)]) return echec();
        const int op = operation_de(n->Symbole);
        if (op == op_puissance) return p_.carre(de(n->Gauche));  // proven only for x^2
        const natif::Valeur a = de(n->Gauche);
        const natif::Valeur b = de(n->Droite);
        return p_.operation(n->Symbole, a, b);
      }
      case GenreNoeud::NoeudFonction:
        if (!prouve_[static_cast<std::size_t>(lien)]) return echec();
        if (n->Fonction == CodeFonction::Sqr) return p_.carre(de(n->Gauche));
        if (n->Fonction == CodeFonction::Sqrt) return p_.racine(de(n->Gauche));
        return echec();
      default:
        return echec();
    }
  }

  bool ok = true;

 private:
  natif::Valeur echec() {
    ok = false;
    return -1;
  }

  Lecteur lecteur_;
  const std::vector<std::uint8_t>& prouve_;
  const Places& places_;
  natif::Programme& p_;
  std::span<const natif::Valeur> cadre_;
};

}  // namespace

bool TraduisSysteme(const Systeme& s, natif::Programme& p, std::span<const natif::Valeur> cadre,
                    std::array<natif::Valeur, 3>& resultats) {
  // Without an unguarded version, no formula may have an operation at all
  // that a bound could prove (then there is no guard to leave out).
  const bool borne = !s.Plat.SansGarde.Programme.empty();
  std::array<std::vector<std::uint8_t>, 3> prouves;
  std::array<Places, 3> places;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!s.Arbres[i]) return false;
    Analyse a(*s.Arbres[i], borne ? s.Plat.Borne : 1);
    a.analyse();
    if (a.non_prouvees != 0 || (!borne && a.prouvees != 0)) return false;
    prouves[i] = std::move(a.prouve);
    places[i].fill(-1);
    for (const auto& [lettre, place] : s.Liaisons[i]) places[i][lettre] = place;
  }
  if (borne) {
    for (const std::uint8_t slot : s.Plat.Lues) {
      if (slot >= cadre.size() || cadre[slot] < 0) return false;
      p.borne(cadre[slot], s.Plat.Borne);
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    Traducteur t(*s.Arbres[i], prouves[i], places[i], p, cadre);
    const std::int16_t racine = s.Arbres[i]->Racine;
    resultats[i] = t.de(racine);
    if (!t.ok || resultats[i] < 0) return false;
  }
  return true;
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
