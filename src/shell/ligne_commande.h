// The command line of vorn2 and vorn1: a colour settings file, then a display.
//
//   programme [FICHIER_COULEURS [ECRAN]]
// The first argument is the base name of a colour settings file: the file
// opened is the argument followed by ".sav" (no argument: ".sav"). Only when
// that file cannot be opened is the first argument also tried as a display
// name; the second argument always is. Display names, compared exactly:
// "cga", "ega", "vga", "hercules". When both arguments name a display, the
// second wins. Arguments after the second are ignored. Host options (--...)
// are taken out by the platform before the program sees its arguments.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// A display was named on the command line, and the graphics library driver
// and mode it forces.
extern bool ForcerPilote;
extern int PiloteForce;
extern int ModeForce;

// Restores the three values above (no display forced).
void InitLigneCommande();

// Reads the program's own arguments (UTF-8): sets the box colours of the
// toolkit (CouleurFond, CouleurTexte, CouleurCadre, CouleurOmbre) from the
// colour settings file or to their defaults 1, 14, 14, 8, and the forced
// display. A colour file that opens but holds less than one record, or colours
// outside 0..15, is reported in one console line and the defaults are used.
void LisLigneCommande(const std::vector<std::string>& arguments);

}  // namespace vorn
