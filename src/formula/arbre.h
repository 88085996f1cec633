// The compiled form of one formula, private to formula/ (and its tests).
//
// farceur builds a tree of Noeud records (kept in one vector, linked by
// index) and then flattens it into a short accumulator program of Instruction
// records that the evaluator runs in one switch loop (programme.cpp). The
// instructions follow the order of the tree walk (left operand, right operand,
// then the operation), so both forms compute the same operations in the same
// order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "errors/types.h"
#include "formula/formule.h"

namespace vorn {

enum class GenreNoeud : std::uint8_t {
  NoeudOperation = 0,  // Symbole "+-*/^", Gauche and Droite
  NoeudFonction = 1,   // Fonction 1..21, argument in Gauche
  NoeudVariable = 2,   // Symbole "A".."Z"
  NoeudConstante = 3,  // Valeur
  NoeudSigne = 4,      // Symbole "+" or "-", operand in Gauche
};

struct Noeud {
  GenreNoeud Genre = GenreNoeud::NoeudConstante;
  char Symbole = 0;
  std::uint8_t Fonction = 0;
  std::int16_t Gauche = -1;
  std::int16_t Droite = -1;
  Extended Valeur = 0;
};

// Function table, index 1..21 (index 0 unused). Keep in step with the
// evaluator's unary codes in programme.cpp and ValeurArbre.
constexpr int NombreFonctions = 21;
inline constexpr std::array<std::string_view, NombreFonctions + 1> NomsFonctions = {
    "",     "ABS",  "ACH", "ACOS", "ASH", "ASIN", "ATAN", "ATH", "CH",  "COS", "EXP",
    "FRAC", "INT",  "LN",  "SH",   "SIN", "SQR",  "SQRT", "TG",  "TH",  "MAR", "CR"};

struct Instruction {
  std::uint16_t Code = 0;  // operation and operand sources (programme.cpp)
  std::uint8_t Cible = 0;  // memory slot written by a save
  std::uint8_t A = 0;      // first operand: letter index, constant index or memory slot
  std::uint8_t B = 0;      // second operand: letter index or constant index
};

// Slots for saved intermediate values; deeper programs are refused at compile
// time.
constexpr std::size_t TaillePileValeurs = 128;

struct Arbre {
  std::vector<Noeud> Noeuds;
  std::int16_t Racine = -1;
  std::vector<Extended> Constantes;    // constants a double cannot hold exactly
  std::vector<double> Doubles;         // the others
  std::vector<Instruction> Programme;  // the result is the final accumulator
};

// Builds Programme and Constantes from the tree. False if the program would
// not fit the slots or the 8-bit operand indices.
bool CompileProgramme(Arbre& arbre);

// Runs the program over ValeursVariables. Behaves as if registered as (206,
// nom) for the whole run; the trail is touched only when an operation must
// take its reporting path.
Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom);

// Reference walk of the tree with the guarded operations, node by node (the
// caller registers). The flat program must give the same value and reports.
Extended ValeurArbre(const Arbre& arbre);

// Marks the letters read by the tree.
void LettresArbre(const Arbre& arbre, std::array<bool, 26>& lettres);

// The tree in prefix form, e.g. "(+ X (* M SIN(T)))" (tests and traces).
Chaine DecritArbre(const Arbre& arbre);

}  // namespace vorn
