// The run loop, as structured routines. LanceCalcul runs drawing passes; a pass
// draws the frame and the trajectories of every set; a trajectory returns how
// the run goes on:
//   Suite   next set;
//   Retour  back to the main menu (menus of the run, "Recadrer, relancer");
//   Relance the zoom replaced the window: a new pass from the frame on.
// Within a trajectory each step is, in this order: UnPas and TracePoint; the
// off-screen menu once per pass; the alert after every step once a coordinate
// went beyond reason; the analysis menu when a key is waiting (the key is left
// for the menu to read).
#include "run/lancement.h"

#include <limits>

#include "analysis/menu_analyse.h"
#include "run/duree.h"
#include "errors/erreurs.h"
#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "plot/perspective.h"
#include "plot/repere.h"
#include "simulation/course.h"
#include "simulation/export.h"
#include "simulation/integrateurs.h"
#include "run/prepasse.h"
#include "simulation/reseaux.h"
#include "run/secours.h"
#include "run/trace_point.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

enum class Issue { Suite, Retour, Relance };

void helas(const Chaine& ligne1, const Chaine& ligne2) {
  AfficheMessage(30, 100, "Helas...", {ligne1, ligne2, "Esc ou clic pour revenir au menu principal..."});
}

// The window of the view in force can be drawn.
bool vue_acceptable() {
  const Probleme& p = LeProbleme;
  // Too wide for the window routine's guarded subtraction (-9E99..9E99) or too
  // narrow for its scale (0..1E-99) is refused here, not met by the run.
  if (p.Vue != VuePerspective) return FenetreAdmise(p.Xmin, p.Xmax, p.Ymin, p.Ymax);
  const BoiteMonde f = CalculeProjection(DemandeDuProbleme()).FenetrePerspective;
  return FenetreAdmise(f.xmin, f.xmax, f.ymin, f.ymax);
}

void debut_passe() {
  Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  const bool plane = p.Vue != VuePerspective;
  Couleur(CouleurDessin());
  // The perspective frame sets its own window: the plane one, which that view
  // does not check, is not set.
  if (plane) Fenetre(p.Xmin, p.Xmax, p.Ymin, p.Ymax);
  c.DemiX = (p.Xmax - p.Xmin) / 2;
  c.DemiY = (p.Ymax - p.Ymin) / 2;
  c.TropHorsEcran = c.HorsEcranSignale = c.HorsEcran = false;
  if (p.ModeTrace == ModeEffacer) Efface();
  bgi::PoseStyleTrait(bgi::TraitPlein, 0xFFFF, bgi::TraitNormal);
  if (plane) {
    TraceRepere(p.Xmin, p.Xmax, p.Ymin, p.Ymax, p.OrigineX, p.OrigineY, p.GraduationX, p.GraduationY,
                p.TraceAxes, p.GrilleReperage, p.Graduations, p.TraceCadre);
  } else {
    TraceRepere3D();
  }
}

// The analysis menu during a run; tells whether the user went back to the
// main menu.
bool analyse() {
  MenuAnalyse(LaCourse.RetourMenuPrincipal);
  return LaCourse.RetourMenuPrincipal;
}

// Restart in the new window after the zoom.
Issue relance(bool efface) {
  Etat = LeProbleme.ConditionsInitiales;
  if (efface) Efface();
  LaCourse.RelanceLoupe = false;
  return Issue::Relance;
}

// "POINT HORS ECRAN!": Esc does not leave.
Issue menu_hors_ecran() {
  Menu menu;
  InitMenu(50, 11, "POINT HORS ECRAN!", {"Continuer", "Recadrer, relancer", "Menu..."}, 2, "crm", menu);
  AfficheMenu(menu);
  const int choix = ChoixMenuImpose(menu);
  RetireMenu(menu);
  if (choix == 2) return Issue::Retour;
  if (choix == 3) {
    Delai(200);
    if (analyse()) return Issue::Retour;
    if (LaCourse.RelanceLoupe) return relance(false);
  }
  return Issue::Suite;
}

void alerte() {
  if constexpr (Ordre == 2) {
    AfficheMessage(11, 11, "ALERTE!!!", {"Le trace sort trop de l\"ecran", "Esc ou clic pour revenir au menu "});
  } else {
    AfficheMessage(11, 11, "ALERTE!!!",
                   {"Coordonnes trop ", "importantes !!!", "Esc ou clic pour revenir au menu "});
  }
}

// Start of a trajectory: the integrators, the export, the first point
// (drawn unless the run draws nothing).
void debut_trajectoire(bool dessine = true) {
  const VariablesCourse& c = LaCourse;
  InitTrajectoire();
  if (ExportActif()) {
    DebutTrajectoireExport(NumeroJeu(c.IndiceParametres, c.IndiceConditions, c.IndicePas), c.IndiceParametres,
                           c.IndiceConditions, c.IndicePas);
    ExportePoint(Etat);
  }
  if (dessine) PremierPoint();
}

Issue trajectoire() {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  debut_trajectoire();
  do {
    UnPas();
    ExportePas(Etat);
    TracePoint();
    if (c.HorsEcran && !c.HorsEcranSignale) {
      c.HorsEcranSignale = true;
      const Issue issue = menu_hors_ecran();
      if (issue != Issue::Suite) return issue;
    }
    if (c.TropHorsEcran) {
      alerte();
      if (analyse()) return Issue::Retour;
      if (c.RelanceLoupe) return relance(true);
    }
    AllureTrace();  // the pace chosen on the host; the values never depend on it
    if (ToucheEnCalcul()) {
      if (analyse()) return Issue::Retour;
      if (c.RelanceLoupe) return relance(true);
    }
  } while (!(Etat[0] > p.TempsFinal));
  return Issue::Suite;
}

void trace_et_exporte_demarrage(const Vecteur& etat) {
  ExportePointDemarrage(etat);
  TracePointEtat(etat);
}

// Every set of every network, in the run order.
Issue passe() {
  // A run that ends by itself goes to its end under a script.
  AnnonceCalcul(FinAtteignableSousScript());
  Issue issue = Issue::Suite;
  PourChaqueJeu([&issue](int, int, int) {
    issue = trajectoire();
    return issue == Issue::Suite;
  });
  return issue;
}

// The starting points of the predictor-corrector are drawn, and exported
// when the numbers go out.
void pose_trace_demarrage() {
  LesIntegrateurs.TracePointDemarrage = ExportActif() ? &trace_et_exporte_demarrage : &TracePointEtat;
}

}  // namespace

void LanceCalcul() {
  Probleme& p = LeProbleme;
  GardeSecours secours;
  pose_trace_demarrage();

  // The pre-pass finds the plane window only.
  if (p.EchellesAuto && p.Vue != VuePerspective) PrePasseLimites();
  if (!vue_acceptable()) {
    helas("Fenetre de trace incorrecte:", "modifiez les limites de trace.");
    return;
  }

  Etat = p.ConditionsInitiales;
  Efface();
  for (;;) {
    debut_passe();
    const Issue issue = passe();
    if (issue == Issue::Relance) continue;
    if (issue != Issue::Suite) return;
    if (analyse()) return;
    if (!LaCourse.RelanceLoupe) return;
    LaCourse.RelanceLoupe = false;
  }
}

bool LanceCalculSansMain(std::int64_t pas_max, FinTrajectoire fin, bool dessine, TrajectoireRetenue retenue) {
  const Probleme& p = LeProbleme;
  if (dessine) {
    pose_trace_demarrage();
    if (p.EchellesAuto && p.Vue != VuePerspective) PrePasseLimites(false, pas_max);
    if (!vue_acceptable()) return false;
    Etat = p.ConditionsInitiales;
    Efface();
    debut_passe();
  } else {
    LesIntegrateurs.TracePointDemarrage = ExportActif() ? &ExportePointDemarrage : nullptr;
  }
  PourChaqueJeu([&](int ip, int ic, int is) {
    if (retenue != nullptr && !retenue(NumeroJeu(ip, ic, is))) return true;
    debut_trajectoire(dessine);
    // Every step counts, the predictor-corrector's starting steps included.
    const std::int64_t borne = pas_max >= 1 ? pas_max : std::numeric_limits<std::int64_t>::max();
    std::int64_t n = 0;
    do {
      n += UnPasAuPlus(borne - n);
      ExportePas(Etat);
      if (dessine) TracePoint();
    } while (!(Etat[0] > p.TempsFinal) && n < borne);
    fin(NumeroJeu(ip, ic, is), ip, ic, is);
    return true;
  });
  return true;
}

}  // namespace vorn
