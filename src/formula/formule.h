// Public interface of the expression language: compile a formula text over a
// list of one-letter parameters, then evaluate it with bound values.
//
// Contract used by the rest of the system (keep these signatures):
//   Definis_Fonction(params, corps, f)   compile; f unchanged on failure; errors
//                                        through the error service (code 201)
//   Evalue11(f, {x,y,z,u,v,w,t,m,n,p,q}) value in vorn2 (code 206)
//   Evalue7(f, {x,y,z,t,m,n,p})          value in vorn1 (code 206)
//   EvalueSysteme11 / EvalueSysteme7     the three equations of a step at once,
//                                        as three Evalue11 / Evalue7 calls
// A Formule is copied by value; copies share one immutable compiled tree.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "base/types.h"
#include "formula/code_natif.h"

namespace vorn {

struct Arbre;    // the compiled form of one formula (private to formula/)
struct Systeme;  // three formulas compiled as one program (private to formula/)

struct Formule {
  std::shared_ptr<const Arbre> Racine;  // null until a successful Definis_Fonction
  Chaine ParamFormels;                  // upper-case letters, each once
  Chaine TexteSource;                   // the text as the user typed it
};

// The 26 values read by formulas, indexed by letter - 'A'.
extern std::array<Extended, 26> ValeursVariables;

void InitFormules();  // unit start-up: ValeursVariables all 0, CodeSyntaxe 0

// Detail of the last syntax fault found by farceur (never shown to the user):
// 0 none, 1 function name without "(", 2 ")" missing, 3 unknown name of two or
// more letters, 4 bad start of a primary, 5 characters left over, 6 empty
// text, 7 bad number, 8 text longer than 119 characters, 9 expression too
// deeply nested.
extern std::uint8_t CodeSyntaxe;

// Compiles a formula text (letters of either case, blanks ignored) into a
// tree. Registers as "farceur" (299). On any fault reports "Erreur de syntaxe"
// with code 299 and returns null. Texts of 120 characters or more are refused.
std::shared_ptr<const Arbre> farceur(const Chaine& texte);

void Definis_Fonction(const Chaine& params, const Chaine& corps, Formule& f);
Extended Evalue11(const Formule& f, const std::array<Extended, 11>& valeurs);
Extended Evalue7(const Formule& f, const std::array<Extended, 7>& valeurs);

// The equations of one right-hand side, all at the same values, given by
// address (read in place, before any result is written). For i = 0, 1, 2 in
// turn it does exactly what
//   r = Evalue11(f[i], {*valeurs[0], ..., *valeurs[10]});
//   if (LisErreur() != 0) sur_erreur();
//   *resultats[i] = r;
// does (same results, reports, pending code, trail and ValeursVariables),
// binding the values only once when the formulas use the usual list.
// sur_erreur may return (tests); evaluation then goes on with the next one.
void EvalueSysteme11(std::span<const Formule, 3> f, const std::array<const Extended*, 11>& valeurs,
                     const std::array<Extended*, 3>& resultats, void (*sur_erreur)());
// The same with Evalue7 and seven values.
void EvalueSysteme7(std::span<const Formule, 3> f, const std::array<const Extended*, 7>& valeurs,
                    const std::array<Extended*, 3>& resultats, void (*sur_erreur)());

// Plotted quantities of one state, all over the usual list of n values
// ("xyzuvwtmnpq" or "xyztmnp"): Evalue11 / Evalue7 of each binds the same
// letters to the same values, so binding them once (LieUsuelle) and then
// reading each formula over ValeursVariables (EvalueLiee) does the same.
// A formula that is a single letter is that letter's value (LettreSeule).
bool ListeUsuelle(const Formule& f, std::size_t n);
void LieUsuelle(const std::array<Extended, 11>& valeurs);
void LieUsuelle(const std::array<Extended, 7>& valeurs);
int LettreSeule(const Formule& f);  // the letter index, -1 when f is not one letter
// After LieUsuelle, f over the usual list: as Evalue11 / Evalue7 named nom.
Extended EvalueLiee(const Formule& f, std::string_view nom);

// The equations of a right-hand side compiled once into one program that
// reads its values in place from a frame: value k of the list (k < the size of
// places) is frame slot places[k]. Null when that cannot be done (a formula
// undefined, with too few parameter letters, or reading a letter beyond the
// first places.size() ones): the caller then uses EvalueSysteme11 / 7.
// nom is "Evalue11" or "Evalue7" (a literal: it is kept).
std::shared_ptr<const Systeme> CompileSysteme(std::span<const Formule, 3> f,
                                              std::span<const std::uint8_t> places,
                                              std::string_view nom);
// True when s was compiled from these very trees.
bool SystemeDe(const Systeme& s, std::span<const Formule, 3> f);
// What EvalueSysteme11 / 7 does on the frame's values, results included,
// except that ValeursVariables is written only where something could observe
// it (before a report or a call of sur_erreur): LieSysteme writes it as three
// Evalue11 / Evalue7 calls would have left it. The results must not overlap
// the frame.
void ExecuteSysteme(const Systeme& s, const Extended* cadre, const std::array<Extended*, 3>& resultats,
                    void (*sur_erreur)());
void LieSysteme(const Systeme& s, const Extended* cadre);
// What LieSysteme writes: (letter, frame slot), each letter once.
std::span<const std::pair<std::uint8_t, std::uint8_t>> LiaisonsFinales(const Systeme& s);

// The three formulas of s as nodes of p over the frame values cadre[slot]
// (a node of p for each slot a formula reads; -1 where there is none), so
// that what p computes is what ExecuteSysteme gives: true unless a formula
// uses a function that has no native form (ACH, ACOS, ASIN, ATH, CH, SH, TG,
// TH where their guard is not proven). Operations proven unguarded at the
// chosen bound are plain instructions or calls of the evaluator's routines;
// the others are guarded calls that end the run early where the evaluator
// would take its reporting path. First p tests that each frame value read
// lies within that bound (the run ends early otherwise; a constant within it
// needs no test).
bool TraduisSysteme(const Systeme& s, natif::Programme& p, std::span<const natif::Valeur> cadre,
                    std::array<natif::Valeur, 3>& resultats);

}  // namespace vorn
