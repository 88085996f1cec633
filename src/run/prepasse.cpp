// The limits pre-pass. The evaluations of the plotted quantities are not
// checked here: a pending error code ends the program at the next evaluation
// of the equations, which checks it.
#include "run/prepasse.h"

#include <limits>

#include <string>

#include "bgi/bgi.h"
#include "run/duree.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "simulation/course.h"
#include "simulation/grandeurs.h"
#include "simulation/reseaux.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

constexpr int NbCases = 20;  // boxes of the progress bar, 5 % each

// Keeps the extremes seen with the plotted quantities at s.
void etend_extremes(const Vecteur& s) {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    const Extended y = EvalueGrandeur(p.FormuleOrdonnee[i], s);
    if (y < c.MinY) c.MinY = y;
    if (y > c.MaxY) c.MaxY = y;
  }
  const Extended x = EvalueGrandeur(p.FormuleAbscisse, s);
  if (x > c.MaxX) c.MaxX = x;
  if (x < c.MinX) c.MinX = x;
}

void extremes_initiaux(const Vecteur& s) {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  c.MinX = c.MaxX = EvalueGrandeur(p.FormuleAbscisse, s);
  c.MinY = c.MaxY = EvalueGrandeur(p.FormuleOrdonnee[1], s);
  for (int i = 1; i <= p.NbCourbes; ++i) {
    const Extended y = EvalueGrandeur(p.FormuleOrdonnee[i], s);
    if (y < c.MinY) c.MinY = y;
    if (y > c.MaxY) c.MaxY = y;
  }
}

void case_progression(int k, int& x1, int& x2) {
  x1 = 20 * k + 100;
  x2 = 20 * k + 120;
}

void dessine_barre() {
  bgi::PoseCouleur(15);
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 2);
  for (int k = 1; k <= NbCases; ++k) {
    int x1, x2;
    case_progression(k, x1, x2);
    bgi::Rectangle(x1, 150, x2, 170);
  }
}

void remplis_case(int k) { bgi::Remplissage(20 * k + 110, 160, 15); }

// One set: integrate from the current initial conditions until one step past
// TempsFinal or a key.
void un_jeu(int numero, int total, bool au_clavier, std::int64_t pas_max) {
  const Probleme& p = LeProbleme;
  Efface();
  Encadre attente;
  InitEncadre(90, 60,
              {"Calculs en cours pour  les limites de trac\x82.",
               "Veuillez patienter (ou appuyer sur une touche si",
               "vous avez demand\x82 une dur\x82" "e trop longue...)",
               "Calcul " + std::to_string(numero) + "/" + std::to_string(total)},
              "Zzzzhhhh...", attente);
  AfficheEncadre(attente);
  dessine_barre();

  etend_extremes(p.ConditionsInitiales);
  InitTrajectoire();
  const Extended t0 = p.ConditionsInitiales[0];
  const Extended duree = p.TempsFinal - t0;
  int k = 1;
  const std::int64_t borne = pas_max >= 1 ? pas_max : std::numeric_limits<std::int64_t>::max();
  for (std::int64_t n = 0;;) {
    n += UnPasAuPlus(borne - n);
    etend_extremes(Etat);
    if (duree != 0 && k <= NbCases && (Etat[0] - t0) / duree >= k * 0.05L) {
      remplis_case(k);
      ++k;
    }
    if (Etat[0] > p.TempsFinal + p.Pas || n >= borne) break;
    if (au_clavier && ToucheEnCalcul()) break;
  }
  RetireEncadre(attente);
}

}  // namespace

void PrePasseLimites(bool au_clavier, std::int64_t pas_max) {
  Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  PrendsJeu(1, 1, 1);
  extremes_initiaux(p.ConditionsInitiales);

  const int total = p.NbParametres * p.NbConditions * p.NbPas;
  if (au_clavier) AnnonceCalcul(FinAtteignableSousScript());
  PourChaqueJeu([&](int ip, int ic, int is) {
    un_jeu(NumeroJeu(ip, ic, is), total, au_clavier, pas_max);
    return true;
  });

  // An axis whose quantity never changed keeps its bounds (a window of zero
  // width cannot be drawn).
  if (c.MaxX != c.MinX) {
    p.Xmax = c.MaxX;
    p.Xmin = c.MinX;
  }
  if (c.MaxY != c.MinY) {
    p.Ymax = c.MaxY;
    p.Ymin = c.MinY;
  }
  p.EchellesAuto = false;
}

}  // namespace vorn
