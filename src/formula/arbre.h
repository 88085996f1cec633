// The compiled form of one formula, private to formula/ (and its tests).
//
// farceur builds a tree of Noeud records (kept in one vector, linked by
// index) and then flattens it (emetteur_plat.cpp) into a short accumulator
// program of Instruction records that the evaluator runs in one switch loop
// (interprete.cpp). The
// instructions follow the order of the tree walk (left operand, right operand,
// then the operation), so both forms compute the same operations in the same
// order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "formula/fonctions.h"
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
  CodeFonction Fonction = CodeFonction::Abs;
  std::int16_t Gauche = -1;
  std::int16_t Droite = -1;
  Extended Valeur = 0;
};

struct Instruction {
  std::uint16_t Code = 0;  // operation and operand sources (codes_plats.h)
  std::uint8_t Cible = 0;  // memory slot written by a save
  std::uint8_t A = 0;      // first operand: value slot, constant index, memory slot or result
  std::uint8_t B = 0;      // second operand: value slot or constant index
};

// Slots for saved intermediate values; deeper programs are refused at compile
// time.
constexpr std::size_t TaillePileValeurs = 128;

// One instruction list with its constant pools.
struct CodePlat {
  std::vector<Instruction> Instructions;
  std::vector<Extended> Constantes;  // constants a double cannot hold exactly
  std::vector<double> Doubles;       // the others
};

// A flat program in two versions: the guarded one, always right, and (when
// the bounds analysis found one) a version without the guards that cannot
// fire while every value slot in Lues lies within +-Borne. Both give the same
// values, reports and trail.
struct ProgrammePlat {
  CodePlat Gardee;
  CodePlat SansGarde;                  // empty: none
  Extended Borne = 0;
  std::vector<std::uint8_t> Lues;      // the value slots read, each once
};

struct Arbre {
  std::vector<Noeud> Noeuds;
  std::int16_t Racine = -1;
  ProgrammePlat Plat;  // over ValeursVariables (slot = letter index); the result is the accumulator
};

// Builds the flat programs from the tree. False if the guarded program would
// not fit the slots or the 8-bit operand indices.
bool CompileProgramme(Arbre& arbre);

// Runs the program over ValeursVariables. Behaves as if registered as (206,
// nom) for the whole run; the trail is touched only when an operation must
// take its reporting path. sans_garde false forces the guarded version (tests).
Extended ExecuteProgramme(const Arbre& arbre, std::string_view nom, bool sans_garde = true);

// Three formulas as one program over a frame of values: value k of a
// formula's parameter list is read in place at frame slot Places[k].
struct Systeme {
  std::array<std::shared_ptr<const Arbre>, 3> Arbres;
  std::array<Chaine, 3> Parametres;
  std::vector<std::uint8_t> Places;
  std::string_view Nom;
  ProgrammePlat Plat;  // each formula ends with its result, in order
  // Per formula, in binding order: (letter, frame slot) as Evalue11 /
  // Evalue7 would write ValeursVariables.
  std::array<std::vector<std::pair<std::uint8_t, std::uint8_t>>, 3> Liaisons;
  // What the three bindings leave, each letter once: (letter, frame slot).
  std::vector<std::pair<std::uint8_t, std::uint8_t>> LiaisonsFinales;
};

// Runs a system program (the forced-guard switch as above).
void ExecuteSystemeProgramme(const Systeme& s, const Extended* cadre,
                             const std::array<Extended*, 3>& resultats, void (*sur_erreur)(),
                             bool sans_garde = true);

// Reference walk of the tree with the guarded operations, node by node (the
// caller registers). The flat program must give the same value and reports.
Extended ValeurArbre(const Arbre& arbre);

// Marks the letters read by the tree.
void LettresArbre(const Arbre& arbre, std::array<bool, 26>& lettres);

// The tree in prefix form, e.g. "(+ X (* M SIN(T)))" (tests and traces).
Chaine DecritArbre(const Arbre& arbre);

}  // namespace vorn
