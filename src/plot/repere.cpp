// The plane frame drawn through the graphics layer: PlanRepere decides every
// pen order in world coordinates; the pen here hands them to Deplace, Trace,
// Point and Ecris. The screen rectangle is pixel work done here.
#include "plot/repere.h"

#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "plot/plan_repere.h"
#include "problem/probleme.h"

namespace vorn {

void CrayonGraphique::Deplace(Extended x, Extended y) { vorn::Deplace(x, y); }
void CrayonGraphique::Trace(Extended x, Extended y) { vorn::Trace(x, y); }
void CrayonGraphique::Point(Extended x, Extended y) { vorn::Point(x, y); }
void CrayonGraphique::Ecris(const Chaine& texte) { vorn::Ecris(texte); }

int CouleurDessin() {
  if constexpr (Ordre == 1) {
    // vorn1: the monochrome modes draw in logical colour 7.
    const int mode = bgi::ModeGraphiqueCourant();
    return Graphique.TableCouleurs[(mode == 1 || mode == 2) ? 14 : 7];
  } else {
    return Graphique.TableCouleurs[14];
  }
}

void TraceRepere(Extended xmin, Extended xmax, Extended ymin, Extended ymax, Extended& origine_x,
                 Extended& origine_y, Extended& graduation_x, Extended& graduation_y, bool axes,
                 bool grille, bool graduations, bool cadre) {
  bgi::PoseStyleTexte(bgi::FontePetite, bgi::TexteHorizontal, 4);
  DemandeRepere d;
  d.xmin = xmin;
  d.xmax = xmax;
  d.ymin = ymin;
  d.ymax = ymax;
  d.maxx = bgi::MaxX();
  d.maxy = bgi::MaxY();
  d.axes = axes;
  d.grille = grille;
  d.graduations = graduations;
  d.cadre = cadre;
  Couleur(Graphique.TableCouleurs[14]);
  CrayonGraphique crayon;
  const ResultatRepere r = PlanRepere(d, crayon);
  origine_x = r.OrigineX;
  origine_y = r.OrigineY;
  graduation_x = r.GraduationX;
  graduation_y = r.GraduationY;
  if (cadre) {
    bgi::PoseCouleur(15);
    bgi::Rectangle(0, 0, bgi::MaxX(), bgi::MaxY());
    bgi::PoseStyleTrait(bgi::TraitPlein, 0xFFFF, bgi::TraitNormal);
  }
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 1);
}

}  // namespace vorn
