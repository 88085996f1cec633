// The numeric data of a problem: initial conditions, parameters and the
// integration step, each as one set of values or as a network (Reseau) of 2 to
// 10 sets that a run goes through one after another.
//
// Each dialog first asks "one set or a network" in a two-item menu (Esc leaves
// everything unchanged). One set: a menu of the values, each item taking its
// value through SaisieValeur, until Esc; the count becomes 1 and set 1 the
// current values. A network: a count menu "2".."10" whose hot letters are dots
// (Esc leaves everything unchanged), then the values of each set in turn (Esc
// moves on to the next set; there is no way back), and set 1 becomes the
// current values. Sets beyond the count keep their values. No range check is
// made here: a step of 0 is accepted.
#pragma once

#include <array>

#include "problem/probleme.h"

namespace vorn {

using ReseauConditionsType = std::array<ReseauValeurs, NbComposantes>;  // [k][j]
using ReseauParametresType = std::array<ReseauValeurs, NbParametresProbleme + 1>;  // [i][j]

// The "Conditions initiales" dialog. "Position sauvee" (one set only) copies
// every component of position_sauvee, t included, into the current conditions.
void SaisieConditions(Reels<NbComposantes>& conditions, ReseauConditionsType& reseau, Integer16& nombre,
                      const Reels<NbComposantes>& position_sauvee);

// The "pAramétres" dialog on Parametres, ReseauParametres, NbParametres.
void SaisieParametres(Reels<NbParametresProbleme + 1>& parametres, ReseauParametresType& reseau,
                      Integer16& nombre);

// The "Pas d'intégration" dialog: one value, or the values of the network
// asked one after another without a menu.
void SaisiePas(Extended& pas, ReseauValeurs& reseau, Integer16& nombre);

// The count menu of a network at (x, y): items "2".."10", current item
// nombre - 1, `points` dots as hot letters. The chosen count (2..10), or 0
// after Esc.
int MenuNombreJeux(int x, int y, const Chaine& titre, int points, int nombre);

}  // namespace vorn
