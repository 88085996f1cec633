// Plotted points. Evaluations run in the recording regime and are checked with
// LisErreur: an error there leaves nothing sensible to draw and ends the
// program. The drawing calls may record a code of their own (a coordinate of
// 1E100 or more makes Trace refuse the segment); that code is read right after
// the drawing and dropped, since the run goes on and the next evaluation check
// would otherwise take it for an evaluation error.
#include "simulation/run/trace_point.h"

#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "simulation/course.h"
#include "simulation/grandeurs.h"

namespace vorn {

namespace {

// True (and the program stopped) when an evaluation recorded an error.
bool erreur_fatale() {
  if (LisErreur() == 0) return false;
  ArretProgramme();
  LaCourse.Arretee = true;
  return true;
}

bool hors_fenetre(Extended v, Extended bas, Extended haut) { return v > haut || v < bas; }

bool deraisonnable(Extended v) { return !(v <= LimiteRaisonnable && v >= -LimiteRaisonnable); }

void dessine_courbe(int i, Extended x, Extended y) {
  const VariablesCourse& c = LaCourse;
  switch (LeProbleme.StyleCourbe[i]) {
    case StyleTraitContinu:
      Deplace(c.AbscissePrecedente, c.OrdonneePrecedente[i]);
      Trace(x, y);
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

void retient_precedent() {
  VariablesCourse& c = LaCourse;
  c.AbscissePrecedente = c.AbscisseCourante;
  for (int i = 1; i <= LeProbleme.NbCourbes; ++i) c.OrdonneePrecedente[i] = c.OrdonneeCourante[i];
}

}  // namespace

void TracePoint() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  PoseArretSurErreur(false);
  c.AbscisseCourante = EvalueGrandeur(p.FormuleAbscisse, Etat);
  if (erreur_fatale()) return;
  for (int i = 1; i <= p.NbCourbes; ++i) c.OrdonneeCourante[i] = EvalueGrandeur(p.FormuleOrdonnee[i], Etat);
  if (erreur_fatale()) return;

  const Extended x = c.AbscisseCourante;
  if (hors_fenetre(x, p.Xmin, p.Xmax)) c.HorsEcran = true;
  if (deraisonnable(x)) c.TropHorsEcran = true;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    const Extended y = c.OrdonneeCourante[i];
    if (hors_fenetre(y, p.Ymin, p.Ymax)) c.HorsEcran = true;
    if (deraisonnable(y)) c.TropHorsEcran = true;
  }

  for (int i = 1; i <= p.NbCourbes; ++i) {
    Couleur(p.CouleurCourbe[i]);
    dessine_courbe(i, x, c.OrdonneeCourante[i]);
  }
  LisErreur();  // the drawing's own code, if any: dropped
  retient_precedent();
}

void TracePointEtat(const Vecteur&) { TracePoint(); }

void PremierPoint() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  c.AbscisseCourante = EvalueGrandeur(p.FormuleAbscisse, Etat);
  if (erreur_fatale()) return;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    c.OrdonneeCourante[i] = EvalueGrandeur(p.FormuleOrdonnee[i], Etat);
    if (erreur_fatale()) return;
    Couleur(p.CouleurCourbe[i]);
    Point(c.AbscisseCourante, c.OrdonneeCourante[i]);
    LisErreur();  // the drawing's own code, if any: dropped
  }
  retient_precedent();
}

}  // namespace vorn
