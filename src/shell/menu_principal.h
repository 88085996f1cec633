// The main menu, root of every dialog: files, simulation settings,
// representation settings, the start of a run, the end of the program.
#pragma once

namespace vorn {

// Set when the user confirmed leaving; ends BouclePrincipale.
extern bool FinProgramme;

// Runs the main menu over the data panels. Returns after "Lancer trace..."
// (Etat set to the initial conditions, menu and panels removed, screen
// cleared) or after a confirmed "Termine" (FinProgramme true, likewise
// removed). Esc is ignored. On entry the current values are set from set 1 of
// each network.
void MenuPrincipal();

// The "Services fichiers" menu: load, save, delete, other directory. Closes
// after one action except "Autre chemin"; Esc closes it.
void MenuFichiers();

// The "Simulation" menu, until Esc.
void MenuSimulation();

// "Abandon du programme demandé": asked until the answer starts with O, o, N
// or n. True for O or o.
bool DialogueAbandon();

}  // namespace vorn
