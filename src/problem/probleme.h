// The current problem: one global record that every dialog writes in place, that
// the run loop and the printers read, and whose image on disk is a problem file
// (fichier_probleme.h).
//
// Indexes follow the problem's own numbering so that code reads like the rules it
// implements: arrays numbered from 1 (equations, curves, sets of a network,
// parameters, masses) have an unused slot 0; arrays over the state vector are
// numbered from 0 (t first). The state vector is t, u, v, w, x, y, z in vorn2
// (velocities before positions) and t, x, y, z in vorn1.
//
// The layout of the record in memory is free; only the file layout is fixed.
#pragma once

#include <array>

#include "base/types.h"
#include "formula/formule.h"
#include "problem/methodes.h"

namespace vorn {

// What differs between the two programs, from the order of the system.
constexpr int Ordre = VORN_ORDRE;
static_assert(Ordre == 1 || Ordre == 2, "VORN_ORDRE must be 1 or 2");

constexpr int NbComposantes = Ordre == 2 ? 7 : 4;      // t and the unknowns
constexpr int DerniereComposante = NbComposantes - 1;  // N, the last state index
constexpr int NbParametresProbleme = Ordre == 2 ? 4 : 3;  // m, n, p, q / m, n, p
constexpr int NbEquations = 3;
constexpr int MaxReseau = 10;   // value sets of a network
constexpr int MaxCourbes = 5;
constexpr int MaxMasses = Ordre == 2 ? 15 : 0;  // Newtonian sources: vorn2 only
constexpr int MinIterations = 2;
constexpr int MaxIterations = 9;

// The formula variables, in the order Evalue11 / Evalue7 take their values.
constexpr const char* VariablesFormules = Ordre == 2 ? "xyzuvwtmnpq" : "xyztmnp";

// Codes of the view, the plot mode and the curve styles (the methods: methodes.h).
constexpr Integer16 VuePlane = 1;
constexpr Integer16 VuePerspective = 2;
constexpr Integer16 ModeEffacer = 1;
constexpr Integer16 ModeSuperposer = 2;
constexpr Integer16 StyleTraitContinu = 1;
constexpr Integer16 StylePoints = 2;
constexpr Integer16 StyleCroix = 3;
constexpr Integer16 StyleRonds = 4;

template <int N>
using Reels = std::array<Extended, N>;
using ReseauValeurs = Reels<MaxReseau + 1>;  // sets 1..10

struct Probleme {
  // Equations: d2x/dt2, d2y/dt2, d2z/dt2 in vorn2; dx/dt, dy/dt, dz/dt in vorn1.
  std::array<Chaine, NbEquations + 1> TexteEquation{};
  std::array<Formule, NbEquations + 1> FormuleEquation{};

  // Initial conditions, parameters, step and their networks.
  Reels<NbComposantes> ConditionsInitiales{};
  std::array<ReseauValeurs, NbComposantes> ReseauConditions{};  // [k][j]
  Integer16 NbConditions = 1;
  Reels<NbComposantes> PositionSauvee{};
  Extended Pas = 0.1L;
  ReseauValeurs ReseauPas{};
  Integer16 NbPas = 1;
  Reels<NbParametresProbleme + 1> Parametres{};
  std::array<ReseauValeurs, NbParametresProbleme + 1> ReseauParametres{};  // [i][j]
  Integer16 NbParametres = 1;
  Extended TempsFinal = 1e99L;

  // Method.
  Integer16 Methode = MethodePredicteurCorrecteur;
  Chaine NomMethode = MethodesIntegration[0].nom;
  Integer16 NbIterations = 2;

  // Plotted quantities.
  Chaine TexteAbscisse = "x";
  Formule FormuleAbscisse{};
  std::array<Chaine, MaxCourbes + 1> TexteOrdonnee{};
  std::array<Formule, MaxCourbes + 1> FormuleOrdonnee{};  // 1..NbCourbes compiled
  Integer16 NbCourbes = 1;
  std::array<Integer16, MaxCourbes + 1> StyleCourbe{};
  std::array<Chaine, MaxCourbes + 1> NomStyle{};
  std::array<Integer16, MaxCourbes + 1> CouleurCourbe{};  // device colours 0..15

  // Window and two-dimensional frame.
  Extended Xmin = -10, Xmax = 10, Ymin = -10, Ymax = 10;
  bool EchellesAuto = false;
  Extended GraduationX = Ordre == 2 ? 0.0L : 0.1L;
  Extended GraduationY = Ordre == 2 ? 0.0L : 0.1L;
  Extended OrigineX = 0, OrigineY = 0;
  bool TraceAxes = true;
  bool TraceCadre = false;
  bool Graduations = true;
  bool GrilleReperage = true;
  Integer16 ModeTrace = ModeEffacer;
  Chaine NomModeTrace = "Effacer ecran";
  Integer16 Vue = VuePlane;
  Chaine NomVue = "plane";

  // Perspective view.
  Extended BorneInfX = 0, BorneSupX = 10, BorneInfY = 0, BorneSupY = 10, BorneInfZ = 0,
           BorneSupZ = 10;
  Extended Precession = 0, Nutation = 0, RotationPropre = 0;
  bool GrilleXoy = true, GrilleXoz = true, GrilleYoz = true, Graduation3D = true;

  // Newtonian sources (vorn2 only; the arrays hold slot 0 alone in vorn1).
  Integer16 NbMasses = 0;
  Reels<MaxMasses + 1> ValeurMasse{}, AbscisseMasse{}, OrdonneeMasse{}, CoteMasse{};

  // Text annotation of images.
  Integer16 TailleEnrichissement = 1;
  Integer16 CouleurEnrichissement = 15;
  Integer16 FonteEnrichissement = 0;

  // Text and places.
  Chaine Commentaire;
  Chaine RepertoireProblemes;  // ends in "/" unless empty (empty: current directory)
  Chaine RepertoireAscii;
  Integer16 ChiffresAffichage = 12;
};

// The one problem of the program.
extern Probleme LeProbleme;

// The state vector of a run, t first (vorn2: t, u, v, w, x, y, z; vorn1: t,
// x, y, z): set by loading a problem and at the start of every run, advanced
// by the integrators, read by the run loop, the panels and the files.
using Vecteur = Reels<NbComposantes>;  // [0..N]
extern Vecteur Etat;

// Gives every field of LeProbleme its initial value, in the program's order: the
// step network reset, the Gill coefficients filled (integrateurs.h), the
// directories from the current directory, "0" equations and the "x"/"y" curve
// compiled, and the curve colours read from "config.sav" in the current
// directory (defaults when it is absent or unreadable). The perspective view and
// the Newtonian sources are not touched: they get their values at unit start-up.
void InitProbleme();

// Seam to the graphics layer for the default curve colours. CouleurLogique
// translates a logical colour 0..15 to a device colour (the colour table of the
// graphics layer); NumeroModeGraphique gives the graphics mode number (vorn1
// reads "config.sav" only in modes 1 and 2). Until the graphics layer installs
// its own (InitCoucheGraphique does at start-up), logical colours are device
// colours and the mode is 2. Both must be callable at any time after
// installation.
extern int (*CouleurLogique)(int logique);
extern int (*NumeroModeGraphique)();

// A curve's style and colour as the menus offer them and the run draws them:
// a style outside 1..4 is taken as 1 ("Trait continu"), a colour number as
// its remainder modulo 16 (0..15).
Integer16 StyleValide(Integer16 style);
Integer16 CouleurValide(Integer16 couleur);

// The names shown for the codes (the panels and dialogs use them): the one
// place each name is written; NomMethode, NomVue, NomModeTrace and NomStyle are
// always set from these.
Chaine NomDeMethode(Integer16 methode);  // its row's name (any other number: the first row's)
Chaine NomDeVue(Integer16 vue);          // "plane", "perspective"
Chaine NomDeModeTrace(Integer16 mode);   // "Effacer ecran", "Superposer"
// Styles 1..4 as the menus name them: "Trait continu", "Points", "Croix",
// "Ronds" (any other code: "Trait continu").
Chaine NomDeStyle(Integer16 style);
// The same in lower case, as loading a problem file names them.
Chaine NomDeStyleCharge(Integer16 style);

}  // namespace vorn
