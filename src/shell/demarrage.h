// Start-up and end of vorn2 and vorn1.
//
// LanceProgramme brings the units up in a fixed order (error service, graphics
// layer with adapter detection, expression language, in vorn2 the Newtonian
// fields), reads the command line (ligne_commande.h), tests for a mouse,
// switches the error service to the recording regime, enters graphics mode
// (the forced display or the detected one), shows the two title screens, runs
// the main loop and shows the farewell screen before returning to text mode.
//
// Every end goes through the platform's TermineProgramme:
//   0  normal end, after the farewell screen;
//   1  graphics could not start: the three lines "Initialisation graphique
//      impossible:" ... on standard error, or the fatal report "Erreur fatale :
//      driver non trouvé." (no display, unknown driver);
//   1  the stroked font files are missing: "Fichiers de fonte non trouvés...",
//      then a host line naming the folders searched and the package.
//
// Title and farewell screens: in graphics modes 1 and 2 they are filled with
// CouleurFond and drawn with CouleurTexte and CouleurCadre; in every other mode
// (CGA, Hercules, AT&T) white on black.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// Unit start-up in the program's order; also installs the error service's
// host (text mode, console lines and program end through the platform).
void InitUnites();

// Whether the steps of runs may be made as machine code: not with
// --sans-code-natif; a host that refuses executable memory gets a line in
// the trace.
void ChoisitCodeNatif();

// Waits for a key (read and dropped, an extended key whole) or, with a mouse,
// for the left button alone; shows the mouse cursor meanwhile.
void AttendsToucheOuClic();

// The screens, drawn in graphics mode. The first title screen loads the
// stroked font and ends the program when it is missing. The title screens
// wait with AttendsToucheOuClic and clear the screen; the farewell screen
// only draws.
void PremierEcranTitre();
void SecondEcranTitre();
void EcranAuRevoir();

// The whole program from its own arguments (UTF-8, host options removed).
// Call after the platform is started. Never returns.
[[noreturn]] void LanceProgramme(const std::vector<std::string>& arguments);

}  // namespace vorn
