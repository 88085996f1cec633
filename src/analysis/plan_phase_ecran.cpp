// The phase-plane menu. Every drawing is made with the analysis menu and this
// menu taken off the screen (they would put back what they covered over it)
// and both are drawn again afterwards. Pixels and world points follow the
// analysis cursor's mapping (PixelCurseur, PositionMonde).
//
// What was drawn here (field, nullclines, trajectories through the cursor) is
// remembered for the parameter's redrawing: the screen is cleared, the frame
// drawn, then those drawings and the problem's own trajectory again with the
// new value.
#include "analysis/plan_phase_ecran.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/curseur.h"
#include "bgi/bgi.h"
#include "graphics/graphique.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "plot/repere.h"
#include "problem/probleme.h"
#include "simulation/course.h"
#include "simulation/plan_phase.h"
#include "ui/choix_impose.h"
#include "ui/saisie.h"
#include "ui/souris.h"

namespace vorn {

namespace {

constexpr int pas_trajectoire_max = 20000;  // each way
constexpr const char* fin_message = "Esc ou clic pour continuer...";

// Filled by champ, trajectoire and the nullclines item, and read back by redessine.
// MenuPlanDePhase makes a new one at each entry, so leaving the menu forgets the drawings.
struct Dessins {
  int grille = 0;  // field drawn on n x n cells; 0: none
  int couleur_champ = 0;
  bool isoclines = false;
  struct Trajectoire {
    Extended x, y;
    int couleur;
  };
  std::vector<Trajectoire> trajectoires;
  // Starts at 2 because redessine gives colour 1 to the problem's own trajectory. It is an index
  // from 1 into CouleurCourbe, not a device colour.
  int suivante = 2;  // the next curve colour for a trajectory
};

// The plane of the menu in use. Built on first use: clang 14 crashes when it
// tries to evaluate the initialiser of this aggregate as a constant.
PlanPhase& plan_courant() {
  // One plane serves the whole run: PreparePlan refills it at each entry of the menu, and etat_en
  // and the tracing helpers read it directly instead of taking a plane as argument.
  static const std::unique_ptr<PlanPhase> p = std::make_unique<PlanPhase>();
  return *p;
}

// Component numbers count from 0, which is t in both orders; component 1 is u when Ordre is 2 and
// x otherwise. The index must stay within the string chosen: 0 to 6, or 0 to 3.
char lettre_de(int c) { return Ordre == 2 ? "tuvwxyz"[c] : "txyz"[c]; }

// The 5 significant digits of an eigenvalue's parts.
std::string chiffres(long double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.5Lg", v);
  return t;
}

// A part below the rounding of the other is shown as 0 (the real part of a
// centre, the imaginary part of a double root).
std::string texte_valeur(Complexe l) {
  // The cut is relative to the modulus: 1e-15 + 2i has modulus 2, so its real part is below 2e-12
  // and the text is "0 + 2 i". A zero eigenvalue has modulus 0 and comes out as "0".
  const long double module = std::abs(l);
  if (std::fabs(l.real()) <= 1e-12L * module) l.real(0);
  if (std::fabs(l.imag()) <= 1e-12L * module) l.imag(0);
  if (l.imag() == 0) return chiffres(l.real());
  // The sign of the imaginary part is written apart, with spaces, so its absolute value is
  // formatted: -1 - 2i gives "-1 - 2 i".
  return chiffres(l.real()) + (l.imag() < 0 ? " - " : " + ") + chiffres(std::fabs(l.imag())) + " i";
}

void helas(const std::vector<Chaine>& lignes) {
  std::vector<Chaine> l = lignes;
  l.push_back(fin_message);
  AfficheMessage(30, 100, "Helas...", l);
}

// The state of the plane at world point (x, y).
Vecteur etat_en(Extended x, Extended y) {
  // Starting from Base keeps t and the variables that are not plotted at their held values; just
  // the two plotted components are replaced.
  Vecteur s = plan_courant().Base;
  s[static_cast<std::size_t>(plan_courant().X)] = x;
  s[static_cast<std::size_t>(plan_courant().Y)] = y;
  return s;
}

// Pixel (px, py) on the background only.
void pixel_dessous(int px, int py, int couleur) {
  // The bounds are tested before the pixel is read, so callers may pass points off the screen.
  // Pixels of another colour than the background are kept, which lets the arrows pass under curves
  // and axes.
  if (px < 0 || py < 0 || px > bgi::MaxX() || py > bgi::MaxY()) return;
  if (bgi::LisPixel(px, py) == bgi::LisFond()) bgi::PosePixel(px, py, couleur);
}

void segment_dessous(long double x0, long double y0, long double x1, long double y1, int couleur) {
  const long double dx = x1 - x0, dy = y1 - y0;
  // The longer side sets the number of steps, so two successive points are less than a pixel apart
  // and the stroke has no gap. With dx = 3.2 and dy = 1, n is 5 and the x step 0.64. The added 1
  // also keeps n above 0 for a segment of no length.
  const int n = static_cast<int>(std::ceil(std::fmax(std::fabs(dx), std::fabs(dy)))) + 1;
  for (int k = 0; k <= n; ++k) {
    const long double t = static_cast<long double>(k) / n;
    pixel_dessous(static_cast<int>(std::lround(x0 + t * dx)), static_cast<int>(std::lround(y0 + t * dy)), couleur);
  }
}

// The whole screen in this mode: every menu off, then fn, then both again.
template <class F>
void sans_menus(Menu& principal, Menu& menu, F&& fn) {
  // The plane menu was drawn over the analysis menu, so it is removed first and drawn again last;
  // in the other order each would put back the wrong background. The cleared marks make
  // AfficheMenu highlight the current items anew.
  RetireMenu(menu);
  RetireMenu(principal);
  fn();
  principal.SurbrillanceAffichee = false;
  AfficheMenu(principal);
  menu.SurbrillanceAffichee = false;
  AfficheMenu(menu);
}

// The trajectory through (x, y): forwards to TempsFinal, then (deux_sens)
// backwards as long, in device colour `couleur`; it stops early when a formula
// fails or the point leaves the window far behind.
void trace_trajectoire(Extended x, Extended y, int couleur, bool deux_sens = true) {
  const Probleme& p = LeProbleme;
  const Extended largeur = p.Xmax - p.Xmin, hauteur = p.Ymax - p.Ymin;
  // Far means more than 10 window widths or heights beyond an edge: for x from 0 to 2, outside -20
  // to 22. The test is the negation of "inside", so a NaN coordinate counts as far too and stops
  // the curve.
  auto loin = [&](const Vecteur& s) {
    const Extended a = s[static_cast<std::size_t>(plan_courant().X)], b = s[static_cast<std::size_t>(plan_courant().Y)];
    return !(a > p.Xmin - 10 * largeur && a < p.Xmax + 10 * largeur && b > p.Ymin - 10 * hauteur &&
             b < p.Ymax + 10 * hauteur);
  };
  Couleur(couleur);
  for (const int sens : {1, -1}) {
    if (sens < 0 && !deux_sens) break;
    // The pen goes back to the starting point before each direction; otherwise the backward half
    // would begin with a line from the end of the forward half.
    Deplace(x, y);
    // The function given here is called with the states reached; returning false ends this
    // direction, and the point that was too far is not drawn.
    Trajectoire(etat_en(x, y), sens, pas_trajectoire_max, [&](const Vecteur& s) {
      if (loin(s)) return false;
      Trace(s[static_cast<std::size_t>(plan_courant().X)], s[static_cast<std::size_t>(plan_courant().Y)]);
      return true;
    });
  }
  Couleur(CouleurDessin());
}

// The order matters: the direction field comes last because it draws on background pixels alone,
// and so must find the axes, curves and nullclines already in place.
void redessine(const Dessins& d) {
  Probleme& p = LeProbleme;
  Efface();
  bgi::PoseStyleTrait(bgi::TraitPlein, 0xFFFF, bgi::TraitNormal);
  Couleur(CouleurDessin());
  TraceRepere(p.Xmin, p.Xmax, p.Ymin, p.Ymax, p.OrigineX, p.OrigineY, p.GraduationX, p.GraduationY, p.TraceAxes,
              p.GrilleReperage, p.Graduations, p.TraceCadre);
  // The problem's own trajectory starts from the initial conditions and runs forwards only, unlike
  // those placed with the cursor, which are traced both ways.
  trace_trajectoire(p.ConditionsInitiales[static_cast<std::size_t>(plan_courant().X)],
                    p.ConditionsInitiales[static_cast<std::size_t>(plan_courant().Y)], p.CouleurCourbe[1], false);
  for (const auto& t : d.trajectoires) trace_trajectoire(t.x, t.y, t.couleur);
  // Entries 12 and 10 are those the colour menu of champ calls light red and light green: the
  // first marks where the X component of the velocity vanishes, the second the Y component.
  if (d.isoclines) TraceIsoclines(plan_courant(), Graphique.TableCouleurs[12], Graphique.TableCouleurs[10]);
  if (d.grille > 0) TraceChampDirections(plan_courant(), d.grille, d.couleur_champ);
}

void champ(Menu& principal, Menu& plan, Dessins& d) {
  Menu grille;
  InitMenu(200, 60, "Champ de directions", {"Grille 10 x 10", "grille 20 x 20", "grille 30 x 30"}, 2, "123",
           grille);
  AfficheMenu(grille);
  const int choix = ChoixMenu(grille);
  RetireMenu(grille);
  // Esc in either menu returns before d is written, so the field remembered for redrawing stays
  // the previous one.
  if (choix == 0) return;
  Menu couleurs;
  InitMenu(220, 40, "Couleur des fleches:",
           {"1 bleu", "2 vert", "3 cyan", "4 rouge", "5 magenta", "6 brun", "7 gris clair", "8 gris fonc\x82",
            "9 bleu clair", "a vert clair", "b cyan clair", "c rouge clair", "d magenta clair", "e jaune",
            "f blanc"},
           8, "123456789abcdef", couleurs);
  AfficheMenu(couleurs);
  const int couleur = ChoixMenu(couleurs);
  RetireMenu(couleurs);
  if (couleur == 0) return;
  // Choices 1, 2 and 3 give 10, 20 and 30 cells a side. One field is remembered: a new choice
  // replaces the former in later redrawings, though the arrows already on the screen stay until
  // then.
  d.grille = choix * 10;
  d.couleur_champ = Graphique.TableCouleurs[static_cast<std::size_t>(couleur)];
  sans_menus(principal, plan, [&] { TraceChampDirections(plan_courant(), d.grille, d.couleur_champ); });
}

void boite_equilibre(const Equilibre& e) {
  std::vector<Chaine> lignes;
  std::string point;
  // Point is indexed by component number, so the rank a goes through Actives first; the
  // eigenvalues below are indexed by rank alone.
  for (int a = 0; a < e.N; ++a) {
    const int c = plan_courant().Actives[static_cast<std::size_t>(a)];
    // Rounding left around 0 by Newton's last step is shown as 0.
    const Extended v = e.Point[static_cast<std::size_t>(c)];
    // Rounding is judged against half the window for a plotted variable and against 1 for another.
    // With DemiX = 5, an x of 3e-15 is under 5e-15 and is shown as 0.
    const Extended echelle = c == plan_courant().X ? LaCourse.DemiX : c == plan_courant().Y ? LaCourse.DemiY : 1;
    point += std::string(a > 0 ? "  " : "") + lettre_de(c) + "= " + chiffres(static_cast<long double>(reels::fabs(v) <= 1e-15L * reels::fabs(echelle) ? 0 : v));
  }
  lignes.push_back(point);
  if (!plan_courant().Autonome) lignes.push_back("t tenu \x85 sa valeur initiale");
  lignes.push_back("Valeurs propres:");
  for (int k = 0; k < e.N; ++k) lignes.push_back("  " + texte_valeur(e.ValeursPropres[static_cast<std::size_t>(k)]));
  lignes.push_back("Nature: " + NomNature(e.Genre));
  if (e.N == 3) {
    lignes.push_back("Dimension stable: " + std::to_string(e.DimensionStable) +
                     "  instable: " + std::to_string(e.DimensionInstable));
  }
  lignes.push_back(fin_message);
  AfficheMessage(30, 60, "Point d'\x82quilibre", lignes);
}

void equilibre(Menu& principal, Menu& plan) {
  RetireMenu(plan);
  RetireMenu(principal);
  Extended x = 0, y = 0;
  PlaceCurseur(x, y);
  CroixInverse(x, y);
  Couleur(CouleurDessin());
  Equilibre e;
  // The cursor point is the start of the search, and e is read just in the case Trouve. The circle
  // goes at the point found, which may lie away from the cursor.
  switch (ChercheEquilibre(plan_courant(), etat_en(x, y), e)) {
    case IssueEquilibre::Trouve:
      Couleur(Graphique.TableCouleurs[15]);
      // The circle is not recorded in Dessins, so a redrawing for a new parameter value does not
      // bring it back.
      Rond(e.Point[static_cast<std::size_t>(plan_courant().X)], e.Point[static_cast<std::size_t>(plan_courant().Y)]);
      Couleur(CouleurDessin());
      boite_equilibre(e);
      break;
    case IssueEquilibre::NonConvergent:
      helas({"Pas d'\x82quilibre trouv\x82:", "Newton ne converge pas", "en 50 it\x82rations."});
      break;
    case IssueEquilibre::Singulier:
      helas({"Jacobien singulier:", "pas d'\x82quilibre isol\x82 ici."});
      break;
    case IssueEquilibre::NonDerivable:
      helas({"Une d\x82riv\x82" "e n'existe pas", "en ce point."});
      break;
    case IssueEquilibre::TropDeVariables:
      helas({"Plus de trois variables d'\x82tat", "li\x82" "es par les \x82quations:", "pas de recherche d'\x82quilibre."});
      break;
    case IssueEquilibre::Echec:
      helas({"Une formule ne peut \x88tre", "calcul\x82" "e pr\x8As de ce point."});
      break;
  }
  principal.SurbrillanceAffichee = false;
  AfficheMenu(principal);
  plan.SurbrillanceAffichee = false;
  AfficheMenu(plan);
}

void trajectoire(Menu& principal, Menu& plan, Dessins& d) {
  RetireMenu(plan);
  RetireMenu(principal);
  Extended x = 0, y = 0;
  PlaceCurseur(x, y);
  CroixInverse(x, y);
  const int couleur = LeProbleme.CouleurCourbe[static_cast<std::size_t>(d.suivante)];
  // Moves to the next colour and wraps from MaxCourbes to 1, since CouleurCourbe is numbered from
  // 1.
  d.suivante = d.suivante % MaxCourbes + 1;
  trace_trajectoire(x, y, couleur);
  // Recorded before the question below, so "Oublier" leaves the curve on the screen and in later
  // redrawings; it only declines to change the initial conditions.
  d.trajectoires.push_back({x, y, couleur});
  Menu garde;
  InitMenu(100, 100, "Trajectoire:", {"Garder ces conditions", "Oublier"}, 2, "go", garde);
  AfficheMenu(garde);
  const int choix = ChoixMenuImpose(garde);
  RetireMenu(garde);
  if (choix == 1) {
    Probleme& p = LeProbleme;
    // Just the two plotted components take the cursor's values. Entry 1 of ReseauConditions is
    // kept equal to the initial condition.
    for (const int c : {plan_courant().X, plan_courant().Y}) {
      const std::size_t k = static_cast<std::size_t>(c);
      p.ConditionsInitiales[k] = c == plan_courant().X ? x : y;
      p.ReseauConditions[k][1] = p.ConditionsInitiales[k];
    }
    // Without this copy, later states built by etat_en would still start from the former
    // conditions.
    plan_courant().Base = p.ConditionsInitiales;
  }
  principal.SurbrillanceAffichee = false;
  AfficheMenu(principal);
  plan.SurbrillanceAffichee = false;
  AfficheMenu(plan);
}

void parametre(Menu& principal, Menu& plan, Dessins& d) {
  Probleme& p = LeProbleme;
  std::vector<Chaine> noms;
  const char* lettres = Ordre == 2 ? "mnpq" : "mnp";
  // Parameters are numbered from 1 and their letters from 0, hence i - 1. The string lettres also
  // gives the menu its shortcut keys, so it needs a letter for each parameter listed.
  for (int i = 1; i <= NbParametresProbleme; ++i) {
    noms.push_back(std::string(1, lettres[i - 1]) + " = " + chiffres(static_cast<long double>(p.Parametres[static_cast<std::size_t>(i)])));
  }
  Menu choix_parametre;
  InitMenu(200, 60, "Param\x8Atre:", noms, 1, lettres, choix_parametre);
  AfficheMenu(choix_parametre);
  const int i = ChoixMenu(choix_parametre);
  RetireMenu(choix_parametre);
  if (i == 0) return;
  // The step proposed is a tenth of the parameter's size, 0.25 for -2.5, or 0.1 when the parameter
  // is 0, where a tenth would change nothing.
  Extended pas = p.Parametres[static_cast<std::size_t>(i)] != 0 ? reels::fabs(p.Parametres[static_cast<std::size_t>(i)]) / 10 : 0.1L;
  SaisieValeur("Pas du param\x8Atre", "Pas: ", pas);
  RetireMenu(plan);
  RetireMenu(principal);
  const std::size_t k = static_cast<std::size_t>(i);
  for (;;) {
    Encadre panneau;
    // The panel is built again at each turn to show the current value, and removed before the
    // redrawing so that it does not put back an old background.
    InitEncadre(1, 10,
                {std::string(1, lettres[i - 1]) + " = " + chiffres(static_cast<long double>(p.Parametres[k])), "+ ou - : changer",
                 "Esc : garder cette valeur"},
                "Param\x8Atre", panneau);
    AfficheEncadre(panneau);
    int touche = LisTouche();
    while (touche != '+' && touche != '-' && touche != 27) {
      // A key without a character arrives as 0 followed by a second code. That code is read and
      // dropped here, or one equal to 43 or 45 would be taken for '+' or '-'.
      if (touche == 0) LisTouche();
      touche = LisTouche();
    }
    RetireEncadre(panneau);
    if (touche == 27) break;
    const Extended nouvelle = p.Parametres[k] + (touche == '+' ? pas : -pas);
    // A value that is not finite, or reaches 1e99 in size, is refused before anything is stored:
    // the panel returns with the former value and the drawing is left alone.
    if (!reels::isfinite(nouvelle) || reels::fabs(nouvelle) >= 1e99L) continue;
    p.Parametres[k] = nouvelle;
    // Both copies of the value change together and at once; Esc has nothing to undo or confirm.
    p.ReseauParametres[k][1] = nouvelle;
    redessine(d);
  }
  principal.SurbrillanceAffichee = false;
  AfficheMenu(principal);
  plan.SurbrillanceAffichee = false;
  AfficheMenu(plan);
}

}  // namespace

void TraceChampDirections(const PlanPhase& plan, int n, int couleur) {
  // The helpers read the shared plane, so another plane must be copied into it first, and it stays
  // the current one afterwards. The address test avoids copying the plane onto itself.
  if (&plan != &plan_courant()) plan_courant() = plan;
  const Probleme& p = LeProbleme;
  const long double mx = bgi::MaxX(), my = bgi::MaxY();
  const long double cote = std::fmin(mx, my) / n;  // arrow length scale in pixels
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Arrows sit at cell centres: with mx = 639 and n = 10 the first column is at 31.95 and the
      // next at 95.85.
      const long double px = (i + 0.5L) * mx / n, py = (j + 0.5L) * my / n;
      const Extended x = p.Xmin + px / mx * 2 * LaCourse.DemiX;
      const Extended y = p.Ymax - py / my * 2 * LaCourse.DemiY;
      Vecteur d{};
      if (!Vitesse(etat_en(x, y), d)) continue;
      // The direction in pixels (rows grow downwards).
      const auto vx = static_cast<long double>(d[static_cast<std::size_t>(plan_courant().X)] * mx / (2 * LaCourse.DemiX));
      const auto vy = static_cast<long double>(-d[static_cast<std::size_t>(plan_courant().Y)] * my / (2 * LaCourse.DemiY));
      const long double norme = std::hypot(vx, vy);
      // No arrow is drawn where the velocity is zero, as at an equilibrium, or not finite. Writing
      // the test as !(norme > 0) catches NaN as well.
      if (!(norme > 0) || !std::isfinite(norme)) continue;
      // The vector is brought to length 1 after the conversion to pixels, so the arrow is tangent
      // to the drawn trajectory even when the two axes have different scales. Speed is not shown.
      const long double ux = vx / norme, uy = vy / norme;
      // Half the arrow's length, so the whole takes 0.8 of the smaller cell side: on 640 x 480
      // with n = 20, cote is 23.95 and the arrow about 19 pixels long.
      const long double l = 0.4L * cote;
      const long double x0 = px - l * ux, y0 = py - l * uy, x1 = px + l * ux, y1 = py + l * uy;
      segment_dessous(x0, y0, x1, y1, couleur);
      // The head: two strokes back from the tip at 30 degrees.
      const long double h = 0.35L * l, c = std::cos(0.5236L), s = std::sin(0.5236L);
      // Each stroke is the arrow's direction turned by 0.5236 radian, one to each side, and
      // subtracted from the tip, which makes it point backwards.
      segment_dessous(x1, y1, x1 - h * (c * ux - s * uy), y1 - h * (s * ux + c * uy), couleur);
      segment_dessous(x1, y1, x1 - h * (c * ux + s * uy), y1 - h * (-s * ux + c * uy), couleur);
    }
  }
}

void TraceIsoclines(const PlanPhase& plan, int cx, int cy) {
  if (&plan != &plan_courant()) plan_courant() = plan;
  const int mx = bgi::MaxX(), my = bgi::MaxY();
  // One row of corners at a time: the components and whether they are known.
  struct Coin {
    Extended fx = 0, fy = 0;
    bool connu = false;
  };
  auto rangee = [&](int py, std::vector<Coin>& r) {
    // Resets the whole row, since the two buffers are swapped and reused. It has mx + 1 corners
    // for mx cells.
    r.assign(static_cast<std::size_t>(mx + 1), Coin{});
    for (int px = 0; px <= mx; ++px) {
      Extended x = 0, y = 0;
      PositionMonde(px, py, x, y);
      Vecteur d{};
      Coin& c = r[static_cast<std::size_t>(px)];
      c.connu = Vitesse(etat_en(x, y), d);
      c.fx = d[static_cast<std::size_t>(plan_courant().X)];
      c.fy = d[static_cast<std::size_t>(plan_courant().Y)];
    }
  };
  // A sign change, or a 0 at a corner; not a cell 0 at all four (a
  // component 0 over a whole region, vorn2's dx/dt = u with u held at 0,
  // would paint the region).
  auto change = [](Extended a, Extended b, Extended c, Extended d) {
    const bool pos = a > 0 || b > 0 || c > 0 || d > 0;
    const bool neg = a < 0 || b < 0 || c < 0 || d < 0;
    const bool nul = a == 0 || b == 0 || c == 0 || d == 0;
    // Corners 1, 2, -1, 3 and 0, 1, 2, 3 both count as crossed; 0, 0, 0, 0 does not.
    return (pos && neg) || (nul && (pos || neg));
  };
  std::vector<Coin> haut, bas;
  rangee(0, haut);
  for (int py = 0; py < my; ++py) {
    rangee(py + 1, bas);
    for (int px = 0; px < mx; ++px) {
      const Coin& a = haut[static_cast<std::size_t>(px)];
      const Coin& b = haut[static_cast<std::size_t>(px + 1)];
      const Coin& c = bas[static_cast<std::size_t>(px)];
      const Coin& e = bas[static_cast<std::size_t>(px + 1)];
      // A cell with a corner where the velocity could not be computed is skipped, because the sign
      // there means nothing.
      if (!(a.connu && b.connu && c.connu && e.connu)) continue;
      if (change(a.fx, b.fx, c.fx, e.fx)) bgi::PosePixel(px, py, cx);
      // Drawn second, so a cell crossed by both nullclines shows cy.
      if (change(a.fy, b.fy, c.fy, e.fy)) bgi::PosePixel(px, py, cy);
    }
    // The lower row becomes the upper one of the next line, so each row of velocities is computed
    // once.
    std::swap(haut, bas);
  }
}

void MenuPlanDePhase(Menu& principal) {
  // A refusal returns before the plane menu is drawn, with the analysis menu still on the screen
  // as the caller expects.
  switch (PreparePlan(plan_courant())) {
    case RefusPlan::Aucun:
      break;
    case RefusPlan::Perspective:
      helas({"Le plan de phase se trace", "dans la vue plane."});
      return;
    case RefusPlan::PasDeuxLettres:
      helas({"Les grandeurs en X et Y doivent", "\x88tre deux variables d'\x82tat."});
      return;
    case RefusPlan::DeriveeImpossible:
      helas({"Equations trop longues", "pour \x88tre d\x82riv\x82" "es."});
      return;
  }
  Dessins d;
  Menu menu;
  InitMenu(120, 40, "Plan de phase",
           {"Champ de directions", "Isoclines nulles", "points d'Equilibre", "Trajectoire depuis le curseur",
            "Param\x8Atre..."},
           1, "cietp", menu);
  menu.NumeroAide = 14;
  AfficheMenu(menu);
  if (!plan_courant().Autonome) {
    AfficheMessage(140, 130, "Syst\x8Ame non autonome",
                   {"t est tenu \x85 sa valeur initiale", "dans le plan de phase.", fin_message});
  }
  for (int choix = ChoixMenu(menu); choix != 0; choix = ChoixMenu(menu)) {
    switch (choix) {
      case 1:
        champ(principal, menu, d);
        break;
      case 2:
        // Set for good in this menu, so each parameter change computes the nullclines again over
        // the whole screen.
        d.isoclines = true;
        sans_menus(principal, menu,
                   [] { TraceIsoclines(plan_courant(), Graphique.TableCouleurs[12], Graphique.TableCouleurs[10]); });
        break;
      case 3:
        equilibre(principal, menu);
        break;
      case 4:
        trajectoire(principal, menu, d);
        break;
      default:
        parametre(principal, menu, d);
        break;
    }
  }
  // Only this menu is removed; the analysis menu belongs to MenuAnalyse, which goes on with it.
  RetireMenu(menu);
}

}  // namespace vorn
