// Plotted points. Evaluations run in the recording regime and are checked with
// LisErreur: an error there leaves nothing sensible to draw and ends the
// program. The drawing calls may record a code of their own (a coordinate of
// 1E100 or more makes Trace refuse the segment); that code is read right after
// the drawing and dropped, since the run goes on and the next evaluation check
// would otherwise take it for an evaluation error.
#include "run/trace_point.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "errors/erreurs.h"
#include "errors/octets_extended.h"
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

// The order keys of a window's two bounds (CleOrdre), worked out again only
// when the bounds' bytes change (a zoom, a new window): a run tests every
// plotted value against the same two bounds.
struct BornesCles {
  Extended bas = 0;
  Extended haut = 0;
  bool connues = false;
  bool ordonnees = false;  // both have a key
  __int128 kb = 0;
  __int128 kh = 0;
  // Doubles inside the bounds and the reasonable limit (DoubleInterieur):
  // a value whose DoubleApproche lies between them raises no flag.
  bool doubles = false;
  double db = 0, dh = 0;
};

const BornesCles& cles_de(BornesCles& b, const Extended& bas, const Extended& haut) {
  if (b.connues && MemesOctetsExtended(b.bas, bas) && MemesOctetsExtended(b.haut, haut))
    return b;
  CopieExtended(b.bas, bas);
  CopieExtended(b.haut, haut);
  b.connues = true;
  b.ordonnees = CleOrdre(bas, b.kb) && CleOrdre(haut, b.kh);
  const Extended limite = LimiteRaisonnable;
  double lb = 0, lh = 0;
  b.doubles = DoubleInterieur(bas, false, b.db) && DoubleInterieur(haut, true, b.dh) &&
              DoubleInterieur(-limite, false, lb) && DoubleInterieur(limite, true, lh);
  if (b.doubles) {
    b.db = std::max(b.db, lb);
    b.dh = std::min(b.dh, lh);
  }
  return b;
}

// The key of LimiteRaisonnable, when it has one.
struct CleLimite {
  __int128 cle = 0;
  bool ordonnee = false;
  CleLimite() {
    const Extended limite = LimiteRaisonnable;
    ordonnee = CleOrdre(limite, cle);
  }
};
const CleLimite cle_limite;

// Both tests of a plotted value against its window: the flags set as above,
// from the bytes when they tell (a fresh value read by the x87 unit waits for
// its store).
void teste_valeur(const Extended& v, BornesCles& cache, const Extended& bas, const Extended& haut) {
  VariablesCourse& c = LaCourse;
  const BornesCles& b = cles_de(cache, bas, haut);
  double d = 0;
  if (b.doubles && DoubleApproche(v, d) && d >= b.db && d <= b.dh) return;  // within both
  __int128 kv = 0;
  if (cle_limite.ordonnee && b.ordonnees && CleOrdre(v, kv)) {
    if (kv > b.kh || kv < b.kb) c.HorsEcran = true;
    if (!(kv <= cle_limite.cle && kv >= -cle_limite.cle)) c.TropHorsEcran = true;
    return;
  }
  if (hors_fenetre(v, bas, haut)) c.HorsEcran = true;
  if (deraisonnable(v)) c.TropHorsEcran = true;
}
BornesCles bornes_x;
BornesCles bornes_y;

// The end of each curve's last segment as drawn (its pixel), so that the
// next segment does not project it again.
std::array<FinSegment, MaxCourbes + 1> fins_segments{};

void dessine_courbe(int i, const Extended& x, const Extended& y) {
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

// What the plane view's quantities are, worked out once for their trees: a
// Formule changes only through Definis_Fonction, which gives it a new tree
// (the trees are kept alive here, so a pointer is never reused).
struct PlanGrandeurs {
  int nb = -1;  // NbCourbes
  std::array<std::shared_ptr<const Arbre>, MaxCourbes + 1> arbres;  // X, then Y 1..nb
  bool usuelles = false;                                           // all over the usual list
  std::array<const Extended*, MaxCourbes + 1> sources{};           // single letters: see SourceGrandeurLiee
};
PlanGrandeurs plan_grandeurs;

const Formule& grandeur(int i) {
  const Probleme& p = LeProbleme;
  return i == 0 ? p.FormuleAbscisse : p.FormuleOrdonnee[static_cast<std::size_t>(i)];
}

const PlanGrandeurs& plan() {
  PlanGrandeurs& g = plan_grandeurs;
  const int nb = LeProbleme.NbCourbes;
  bool a_jour = g.nb == nb;
  for (int i = 0; a_jour && i <= nb; ++i) a_jour = g.arbres[static_cast<std::size_t>(i)] == grandeur(i).Racine;
  if (a_jour) return g;
  g = PlanGrandeurs{};
  g.nb = nb;
  g.usuelles = true;
  for (int i = 0; i <= nb; ++i) {
    const Formule& f = grandeur(i);
    g.arbres[static_cast<std::size_t>(i)] = f.Racine;
    g.usuelles = g.usuelles && GrandeurUsuelle(f);
  }
  for (int i = 0; g.usuelles && i <= nb; ++i) g.sources[static_cast<std::size_t>(i)] = SourceGrandeurLiee(grandeur(i), Etat);
  return g;
}

// Quantity i (0 for X) into valeur, as ValeurGrandeurLiee gives it; tells
// where its bytes are to be read from, so that no copy just written goes
// through the x87 unit (the load would wait for the store).
const Extended* grandeur_liee(const PlanGrandeurs& g, int i, Extended& valeur) {
  const Extended* source = g.sources[static_cast<std::size_t>(i)];
  if (source == nullptr) {
    ValeurGrandeurLiee(grandeur(i), valeur);
    return &valeur;
  }
  CopieExtended(valeur, *source);
  return source;
}

// The quantities of the plane view at Etat into AbscisseCourante and
// OrdonneeCourante, each error check where it was: X checked alone, then the
// Y quantities together; valeurs[i] tells where quantity i (0 for X) is to be
// read. When every one uses the usual list, the letters are bound once and a
// single letter is read directly.
void evalue_grandeurs(std::array<const Extended*, MaxCourbes + 1>& valeurs) {
  const Probleme& p = LeProbleme;
  VariablesCourse& c = LaCourse;
  const PlanGrandeurs& g = plan();
  if (!g.usuelles) {
    c.AbscisseCourante = EvalueGrandeur(p.FormuleAbscisse, Etat);
    valeurs[0] = &c.AbscisseCourante;
    arrete_sur_erreur();
    for (int i = 1; i <= p.NbCourbes; ++i) {
      c.OrdonneeCourante[i] = EvalueGrandeur(p.FormuleOrdonnee[i], Etat);
      valeurs[static_cast<std::size_t>(i)] = &c.OrdonneeCourante[i];
    }
    arrete_sur_erreur();
    return;
  }
  LieGrandeurs(Etat);
  valeurs[0] = grandeur_liee(g, 0, c.AbscisseCourante);
  arrete_sur_erreur();
  for (int i = 1; i <= p.NbCourbes; ++i) valeurs[static_cast<std::size_t>(i)] = grandeur_liee(g, i, c.OrdonneeCourante[i]);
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
  PoseArretSurErreur(false);
  if (p.Vue == VuePerspective) {
    trace_point_perspective();
    return;
  }
  std::array<const Extended*, MaxCourbes + 1> valeurs{};
  evalue_grandeurs(valeurs);

  const Extended& x = *valeurs[0];
  teste_valeur(x, bornes_x, p.Xmin, p.Xmax);
  for (int i = 1; i <= p.NbCourbes; ++i) teste_valeur(*valeurs[static_cast<std::size_t>(i)], bornes_y, p.Ymin, p.Ymax);

  for (int i = 1; i <= p.NbCourbes; ++i) {
    CouleurTrace(CouleurValide(p.CouleurCourbe[i]));
    dessine_courbe(i, x, *valeurs[static_cast<std::size_t>(i)]);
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
