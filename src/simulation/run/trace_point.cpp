// Plotted points. Evaluations run in the recording regime and are checked with
// LisErreur: an error there leaves nothing sensible to draw and ends the
// program. The drawing calls may record a code of their own (a coordinate of
// 1E100 or more makes Trace refuse the segment); that code is read right after
// the drawing and dropped, since the run goes on and the next evaluation check
// would otherwise take it for an evaluation error.
#include "simulation/run/trace_point.h"

#include <array>

#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "plot/perspective.h"
#include "simulation/course.h"
#include "simulation/grandeurs.h"

namespace vorn {

namespace {

// State index of x (the positions follow the velocities in vorn2).
constexpr int IndiceX = Ordre == 2 ? 4 : 1;

// An evaluation that recorded an error ends the program.
void arrete_sur_erreur() {
  if (LisErreur() != 0) ArretProgramme();
}

bool hors_fenetre(Extended v, Extended bas, Extended haut) { return v > haut || v < bas; }

bool deraisonnable(Extended v) { return !(v <= LimiteRaisonnable && v >= -LimiteRaisonnable); }

// The end of each curve's last segment as drawn (its pixel), so that the
// next segment does not project it again.
std::array<FinSegment, MaxCourbes + 1> fins_segments{};

void dessine_courbe(int i, Extended x, Extended y) {
  const VariablesCourse& c = LaCourse;
  switch (StyleValide(LeProbleme.StyleCourbe[i])) {
    case StyleTraitContinu:
      TraceSuite(fins_segments[static_cast<std::size_t>(i)], c.AbscissePrecedente, c.OrdonneePrecedente[i], x, y);
      break;
    case StylePoints:
      Point(x, y);
      break;
    case StyleCroix:
      Croix(x, y);
      break;
    case StyleRonds:
      Rond(x, y);
      break;
    default:
      break;
  }
}

// Curves in use: curve 1 alone in the perspective view.
int courbes_tracees() { return LeProbleme.Vue == VuePerspective ? 1 : LeProbleme.NbCourbes; }

void retient_precedent() {
  VariablesCourse& c = LaCourse;
  CopieExtended(c.AbscissePrecedente, c.AbscisseCourante);
  for (int i = 1; i <= courbes_tracees(); ++i) CopieExtended(c.OrdonneePrecedente[i], c.OrdonneeCourante[i]);
}

// The quantities of the plane view at Etat, each error check where it was:
// X checked alone, then the Y quantities together. When every one uses the
// usual list, the letters are bound once and a single letter is read directly.
void evalue_grandeurs() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  bool usuelles = GrandeurUsuelle(p.FormuleAbscisse);
  for (int i = 1; usuelles && i <= p.NbCourbes; ++i) usuelles = GrandeurUsuelle(p.FormuleOrdonnee[i]);
  if (!usuelles) {
    c.AbscisseCourante = EvalueGrandeur(p.FormuleAbscisse, Etat);
    arrete_sur_erreur();
    for (int i = 1; i <= p.NbCourbes; ++i) c.OrdonneeCourante[i] = EvalueGrandeur(p.FormuleOrdonnee[i], Etat);
    arrete_sur_erreur();
    return;
  }
  LieGrandeurs(Etat);
  ValeurGrandeurLiee(p.FormuleAbscisse, c.AbscisseCourante);
  arrete_sur_erreur();
  for (int i = 1; i <= p.NbCourbes; ++i) ValeurGrandeurLiee(p.FormuleOrdonnee[i], c.OrdonneeCourante[i]);
  arrete_sur_erreur();
}

// The point (x, y, z) of Etat in the perspective view's window.
void projette_etat() {
  VariablesCourse& c = LaCourse;
  Projette(Etat[IndiceX], Etat[IndiceX + 1], Etat[IndiceX + 2], c.AbscisseCourante, c.OrdonneeCourante[1]);
}

void trace_point_perspective() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  projette_etat();
  const Extended u = c.AbscisseCourante, v = c.OrdonneeCourante[1];
  const BoiteMonde& f = Projection.FenetrePerspective;
  if (hors_fenetre(u, f.xmin, f.xmax) || hors_fenetre(v, f.ymin, f.ymax)) c.HorsEcran = true;
  if (deraisonnable(u) || deraisonnable(v)) c.TropHorsEcran = true;
  CouleurTrace(CouleurValide(p.CouleurCourbe[1]));
  dessine_courbe(1, u, v);
  LisErreur();  // the drawing's own code, if any: dropped
  retient_precedent();
}

}  // namespace

void TracePoint() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  PoseArretSurErreur(false);
  if (p.Vue == VuePerspective) {
    trace_point_perspective();
    return;
  }
  evalue_grandeurs();

  const Extended x = c.AbscisseCourante;
  if (hors_fenetre(x, p.Xmin, p.Xmax)) c.HorsEcran = true;
  if (deraisonnable(x)) c.TropHorsEcran = true;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    const Extended y = c.OrdonneeCourante[i];
    if (hors_fenetre(y, p.Ymin, p.Ymax)) c.HorsEcran = true;
    if (deraisonnable(y)) c.TropHorsEcran = true;
  }

  for (int i = 1; i <= p.NbCourbes; ++i) {
    CouleurTrace(CouleurValide(p.CouleurCourbe[i]));
    dessine_courbe(i, x, c.OrdonneeCourante[i]);
  }
  LisErreur();  // the drawing's own code, if any: dropped
  retient_precedent();
}

void TracePointEtat(const Vecteur&) { TracePoint(); }

void PremierPoint() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  if (p.Vue == VuePerspective) {
    // In the colour in force, whichever it is.
    projette_etat();
    Point(c.AbscisseCourante, c.OrdonneeCourante[1]);
    LisErreur();  // the drawing's own code, if any: dropped
    retient_precedent();
    return;
  }
  c.AbscisseCourante = EvalueGrandeur(p.FormuleAbscisse, Etat);
  arrete_sur_erreur();
  for (int i = 1; i <= p.NbCourbes; ++i) {
    c.OrdonneeCourante[i] = EvalueGrandeur(p.FormuleOrdonnee[i], Etat);
    arrete_sur_erreur();
    Couleur(CouleurValide(p.CouleurCourbe[i]));
    Point(c.AbscisseCourante, c.OrdonneeCourante[i]);
    LisErreur();  // the drawing's own code, if any: dropped
  }
  retient_precedent();
}

}  // namespace vorn
