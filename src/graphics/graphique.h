// The graphics layer: start and end of graphics mode, the adapter check, the
// colour set-up and the drawing colour. World-coordinate drawing is in
// monde.h, the raw screen dump in vidage.h.
//
// How it works. At program start InitCoucheGraphique asks the graphics library
// what adapter the host has and keeps the driver and mode numbers, adjusted by
// VerifieCarte (EGA64 is run as CGA, Hercules and AT&T in their one
// high-resolution mode). ForceGraphique starts the library in a given driver
// and mode, opens the window of the platform, sets the colour table and the
// drawing colour and maps the world window (-1, 1, -1, 1) on the whole screen;
// InitGraphique does the same with the detected adapter, a VGA screen being
// run in the 640 x 350 mode of EGA. ModeTexte closes the window: text mode is
// the terminal, which the window never covers, so it comes back as it was.
//
// Every routine registers in the error trail (code and name in the table of
// the error service). Drawing routines called outside graphics mode report
// "Appel de procédure graphique en mode texte." (21) and go on.
#pragma once

#include <array>

namespace vorn {

// 0 graphics never started, 1 graphics mode, 2 back in text mode after graphics.
constexpr int EcranJamaisGraphique = 0;
constexpr int EcranGraphique = 1;
constexpr int EcranTexteApresGraphique = 2;

// The state of the layer: one record, Graphique.
struct EtatGraphique {
  int EtatEcran = EcranJamaisGraphique;

  // Driver and mode numbers of the graphics library in use (detected at
  // program start, adjusted by VerifieCarte, replaced by ForceGraphique).
  int PiloteGraphique = 0;
  int ModeGraphique = 0;

  // Logical colour 0..15 to device colour: i on EGA and VGA, 0 then fifteen 1s
  // on the two-colour screens. Read by the plot (entry 14), the curves (6, 7, 9, 10).
  std::array<int, 16> TableCouleurs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int CouleurDefaut = 15;  // 15 on EGA and VGA, 1 on the two-colour screens

  // Video memory of the adapter, for the raw screen dump: planes, bytes per
  // plane, segment where the adapter's graphics memory sat.
  int NbPlans = 4;
  int TaillePlan = 0;
  int SegmentVideo = 0;

  int CouleurCourante = 15;  // |c| of the last Couleur(c)
  bool ModeXor = false;      // the last Couleur(c) had c < 0
};
extern EtatGraphique Graphique;

// Layer start-up (program start, and tests): Graphique back to its start
// values, world state reset, then adapter detection and VerifieCarte.
// Installs the problem's CouleurLogique (Graphique.TableCouleurs) and
// NumeroModeGraphique (Graphique.ModeGraphique), so that the default curve colours
// follow the screen in use.
void InitCoucheGraphique();

// Checks Graphique.PiloteGraphique and Graphique.ModeGraphique against the adapters the system
// handles, records Graphique.TaillePlan and Graphique.SegmentVideo and applies the adjustments
// (EGA64 becomes CGA mode 4, Hercules mode 0, AT&T mode 5). False for any
// other driver, another EGA or VGA mode, or a failed detection.
bool VerifieCarte();

// Starts graphics in `pilote`, `mode` (a refused pair is reported, code 21,
// and tried anyway). When the library or the display cannot start, ends the
// program through ErreurInterne("driver non trouvé") whatever the regime.
void ForceGraphique(int pilote, int mode);
// ForceGraphique with the detected adapter; VGA is run as EGA mode 1 (640 x 350).
void InitGraphique();
// Back to text mode (only when in graphics mode): the library leaves graphics,
// the window closes, Graphique.EtatEcran becomes 2.
void ModeTexte();
// Clears the graphics screen (in text mode: nothing, the terminal is left alone).
void Efface();
// Device colour |c|; exclusive-or lines when c < 0, copy otherwise.
void Couleur(int c);

// For the drawing routines of the layer: reports code 21 when not in graphics
// mode. Call right after registering in the trail.
void VerifieModeGraphique();

// Couleur(c) when it would change anything; nothing at all, not even a trail
// entry, when graphics mode is on and the colour and mode in force are already
// those of c (as between two points of a curve).
void CouleurTrace(int c);

}  // namespace vorn
