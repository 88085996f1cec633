// Instruction codes of the flat program (arbre.h), shared by its emitter
// (emetteur_plat.cpp) and its interpreter (interprete.cpp).
//
// Every code names an operation and where its operands come from, so that no
// operand needs a test of its own at run time. In order (each group starts
// where the one before it ends; the codes are dense, for the interpreter's
// jump table):
//   binary    op * 16 + form, op 0..4 = + - * / ^, form (first operand,
//             second operand):
//               0..8   leaf, leaf   with leaf = var, cst, dbl (first * 3 + second)
//               9..11  acc, leaf    12..14  leaf, acc    15  memory slot, acc
//   unary     u * 4 + source, u 0 = negation, 1.. = function of that code,
//             source 0 acc, 1 var, 2 cst, 3 dbl
//   load      var / cst / dbl into the accumulator; then save acc to a slot
//   composed  (op2 * 4 + op1) * 9 + leaf form, op1, op2 0..3 = + - * /:
//             acc = acc op2 (leaf op1 leaf), so the right result needs no slot
//   then the same binary and composed operations + - * / without their
//   guards, the functions with an unguarded form (by rank, x^2 as SQR)
//   without theirs, and, without guards, (op2 * 4 + op1) * 27 + leaves a, b,
//   c (a * 9 + b * 3 + c): acc = a op2 (b op1 c), then the same for
//   acc = (a op1 b) op2 c
//   the result of a formula of a system; the same for the last formula, then
//   the end; the end of the program (its last instruction).
#pragma once

#include <cstdint>

#include "formula/fonctions.h"

namespace vorn::plat {

enum : int { op_plus = 0, op_moins, op_fois, op_divise, op_puissance };
constexpr int un_oppose = 0;

inline int operation_de(char symbole) {
  switch (symbole) {
    case '+': return op_plus;
    case '-': return op_moins;
    case '*': return op_fois;
    case '/': return op_divise;
    default: return op_puissance;
  }
}

// Where an operand comes from.
enum class Source : int { Var = 0, Cst = 1, Dbl = 2, Acc, Mem };

constexpr bool est_feuille(Source s) { return s == Source::Var || s == Source::Cst || s == Source::Dbl; }

constexpr int formes_binaires = 16;
constexpr int formes_unaires = 4;
constexpr int feuilles = 3;

constexpr int forme_binaire(Source a, Source b) {
  if (est_feuille(a) && est_feuille(b)) return static_cast<int>(a) * feuilles + static_cast<int>(b);
  if (a == Source::Acc) return 9 + static_cast<int>(b);
  if (b == Source::Acc && est_feuille(a)) return 12 + static_cast<int>(a);
  return 15;  // memory slot, acc
}
constexpr int forme_unaire(Source a) { return a == Source::Acc ? 0 : 1 + static_cast<int>(a); }
// Three leaves a, b, c.
constexpr int forme_triple(Source a, Source b, Source c) {
  return (static_cast<int>(a) * feuilles + static_cast<int>(b)) * feuilles + static_cast<int>(c);
}

constexpr int operations_gardees = 5;  // + - * / ^
constexpr int operations_nues = 4;     // + - * /
constexpr int formes_composees = feuilles * feuilles;
constexpr int formes_triples = feuilles * feuilles * feuilles;

constexpr std::uint16_t base_binaires = 0;
constexpr std::uint16_t base_unaires = base_binaires + operations_gardees * formes_binaires;
constexpr std::uint16_t base_charges = base_unaires + (1 + NombreFonctions) * formes_unaires;
constexpr std::uint16_t code_sauve = base_charges + feuilles;
constexpr std::uint16_t base_composes = code_sauve + 1;
constexpr std::uint16_t base_binaires_nus = base_composes + operations_nues * operations_nues * formes_composees;
constexpr std::uint16_t base_composes_nus = base_binaires_nus + operations_nues * formes_binaires;
constexpr std::uint16_t base_unaires_nus = base_composes_nus + operations_nues * operations_nues * formes_composees;
constexpr std::uint16_t base_triples = base_unaires_nus + NombreSansGarde * formes_unaires;
constexpr std::uint16_t base_triples_gauche = base_triples + operations_nues * operations_nues * formes_triples;
constexpr std::uint16_t code_sortie = base_triples_gauche + operations_nues * operations_nues * formes_triples;
constexpr std::uint16_t code_sortie_fin = code_sortie + 1;  // the last result: then the end
constexpr std::uint16_t code_fin = code_sortie_fin + 1;

constexpr std::uint16_t code_binaire(int op, Source a, Source b) {
  return static_cast<std::uint16_t>(base_binaires + op * formes_binaires + forme_binaire(a, b));
}
constexpr std::uint16_t code_unaire(int u, Source a) {
  return static_cast<std::uint16_t>(base_unaires + u * formes_unaires + forme_unaire(a));
}
constexpr std::uint16_t code_charge(Source a) {
  return static_cast<std::uint16_t>(base_charges + static_cast<int>(a));
}
constexpr std::uint16_t code_compose(int op2, int op1, Source a, Source b) {
  return static_cast<std::uint16_t>(base_composes + (op2 * operations_nues + op1) * formes_composees +
                                    forme_binaire(a, b));
}
constexpr std::uint16_t code_binaire_nu(int op, Source a, Source b) {
  return static_cast<std::uint16_t>(base_binaires_nus + op * formes_binaires + forme_binaire(a, b));
}
constexpr std::uint16_t code_compose_nu(int op2, int op1, Source a, Source b) {
  return static_cast<std::uint16_t>(base_composes_nus + (op2 * operations_nues + op1) * formes_composees +
                                    forme_binaire(a, b));
}
constexpr std::uint16_t code_unaire_nu(int rang, Source a) {
  return static_cast<std::uint16_t>(base_unaires_nus + rang * formes_unaires + forme_unaire(a));
}
constexpr std::uint16_t code_triple_droite(int op2, int op1, Source a, Source b, Source c) {
  return static_cast<std::uint16_t>(base_triples + (op2 * operations_nues + op1) * formes_triples +
                                    forme_triple(a, b, c));
}
constexpr std::uint16_t code_triple_gauche(int op2, int op1, Source a, Source b, Source c) {
  return static_cast<std::uint16_t>(base_triples_gauche + (op2 * operations_nues + op1) * formes_triples +
                                    forme_triple(a, b, c));
}

// Each group ends where the next begins.
static_assert(code_binaire(op_puissance, Source::Mem, Source::Acc) + 1 == base_unaires);
static_assert(code_unaire(NombreFonctions, Source::Dbl) + 1 == code_charge(Source::Var));
static_assert(code_compose(op_divise, op_divise, Source::Dbl, Source::Dbl) + 1 == base_binaires_nus);
static_assert(code_binaire_nu(op_divise, Source::Mem, Source::Acc) + 1 == base_composes_nus);
static_assert(code_compose_nu(op_divise, op_divise, Source::Dbl, Source::Dbl) + 1 == base_unaires_nus);
static_assert(NombreSansGarde == 0 || code_unaire_nu(NombreSansGarde - 1, Source::Dbl) + 1 == base_triples);
static_assert(code_triple_droite(op_divise, op_divise, Source::Dbl, Source::Dbl, Source::Dbl) + 1 ==
              base_triples_gauche);
static_assert(code_triple_gauche(op_divise, op_divise, Source::Dbl, Source::Dbl, Source::Dbl) + 1 == code_sortie);

// The interpreter's switch has a case for this many functions and unguarded
// forms; the cases beyond the table's take codes past the end, which the
// emitter never makes.
constexpr int PlaceFonctions = 32;
constexpr int PlaceSansGarde = 16;
static_assert(NombreFonctions < PlaceFonctions && NombreSansGarde <= PlaceSansGarde);
constexpr std::uint16_t code_unaire_ou_libre(int u, Source a) {
  return u <= NombreFonctions
             ? code_unaire(u, a)
             : static_cast<std::uint16_t>(code_fin + 1 + (u - NombreFonctions - 1) * formes_unaires + forme_unaire(a));
}
constexpr std::uint16_t code_unaire_nu_ou_libre(int rang, Source a) {
  return rang < NombreSansGarde
             ? code_unaire_nu(rang, a)
             : static_cast<std::uint16_t>(code_fin + 1 + PlaceFonctions * formes_unaires +
                                          (rang - NombreSansGarde) * formes_unaires + forme_unaire(a));
}

}  // namespace vorn::plat
