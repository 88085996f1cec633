// Lines of the data panels. The initial values are read in state-vector order
// (vorn2 t, u, v, w, x, y, z; vorn1 t, x, y, z) and shown as t, x, y, z then
// u, v, w.
#include "entry/lignes_panneaux.h"

#include <string>

#include "problem/ecriture.h"

namespace vorn {

namespace {

// Turns the fields of a Probleme into the text lines of each panel, without drawing or changing
// anything. Reals go through valeur9, and free text such as equations and curve expressions
// through RaccourcitLigne. The caller hands the returned lines to its window, one string per row,
// so their number sets how many rows the panel has.
constexpr int LargeurPanneau = 24;
constexpr int LargeurCommentaire = 45;
constexpr int LignesMaxCommentaire = 4;

// State index of x (the positions follow the velocities in vorn2).
constexpr int IndiceX = Ordre == 2 ? 4 : 1;

Chaine valeur9(const Chaine& prefixe, Extended x) { return prefixe + TexteReel(x, 9); }

}  // namespace

Chaine RaccourcitLigne(const Chaine& ligne) {
  // Exactly 24 characters pass unchanged; 25 become 22 and the two dots, so the result never
  // exceeds 24.
  if (ligne.size() <= LargeurPanneau) return ligne;
  return ligne.substr(0, LargeurPanneau - 2) + "..";
}

LignesPanneau LignesPosition(const Probleme& p) {
  const auto& c = p.ConditionsInitiales;
  return {valeur9("t0=", c[0]), valeur9("x0=", c[IndiceX]), valeur9("y0=", c[IndiceX + 1]),
          valeur9("z0=", c[IndiceX + 2])};
}

LignesPanneau LignesVitesse(const Probleme& p) {
  if constexpr (Ordre == 2) {
    const auto& c = p.ConditionsInitiales;
    return {valeur9("u0=", c[1]), valeur9("v0=", c[2]), valeur9("w0=", c[3])};
  } else {
    (void)p;
    return {};
  }
}

LignesPanneau LignesSysteme(const Probleme& p) {
  // vorn2 writes second derivatives, vorn1 first derivatives.
  static constexpr const char* prefixes2[] = {"d2x/dt2= ", "d2y/dt2= ", "d2z/dt2= "};
  static constexpr const char* prefixes1[] = {"dx/dt= ", "dy/dt= ", "dz/dt= "};
  LignesPanneau lignes;
  for (int k = 1; k <= NbEquations; ++k) {
    // Equations are numbered from 1, the prefix tables from 0. The prefix counts towards the 24
    // characters.
    const Chaine prefixe = Ordre == 2 ? prefixes2[k - 1] : prefixes1[k - 1];
    lignes.push_back(RaccourcitLigne(prefixe + p.TexteEquation[k]));
  }
  if (Ordre == 2 && p.NbMasses > 0) {
    lignes.push_back(RaccourcitLigne("+chp cr\x82\x82 par " + std::to_string(p.NbMasses) + "masse(s)"));
  }
  return lignes;
}

LignesPanneau LignesMethode(const Probleme& p) {
  // The method name is cut at 24 characters without the two dots.
  return {p.NomMethode.substr(0, LargeurPanneau), "Pas: " + TexteReel(p.Pas, 12)};
}

LignesPanneau LignesParametres(const Probleme& p) {
  static constexpr const char* noms[] = {"m=", "n=", "p=", "q="};
  LignesPanneau lignes;
  for (int i = 1; i <= NbParametresProbleme; ++i) lignes.push_back(valeur9(noms[i - 1], p.Parametres[i]));
  return lignes;
}

LignesPanneau LignesCourbes(const Probleme& p) {
  LignesPanneau lignes{RaccourcitLigne("Sur x: " + p.TexteAbscisse)};
  // A count outside 1..MaxCourbes is brought into range, so TexteOrdonnee is read only at valid
  // curves and at least one curve is listed. RafraichitCourbes relies on one line per curve after
  // the abscissa line when it computes the panel's height.
  const int n = p.NbCourbes < 1 ? 1 : (p.NbCourbes > MaxCourbes ? MaxCourbes : p.NbCourbes);
  for (int i = 1; i <= n; ++i) {
    lignes.push_back(RaccourcitLigne("Courbe " + std::to_string(i) + ": " + p.TexteOrdonnee[i]));
  }
  return lignes;
}

LignesPanneau LignesFenetre(const Probleme& p) {
  return {valeur9("Xmin=", p.Xmin),        valeur9("Xmax=", p.Xmax),        valeur9("Ymin=", p.Ymin),
          valeur9("Ymax=", p.Ymax),        valeur9("Gr.X=", p.GraduationX), valeur9("Gr.Y=", p.GraduationY)};
}

LignesPanneau LignesLimites(const Probleme& p) {
  return {valeur9("Xmin=", p.BorneInfX), valeur9("Xmax=", p.BorneSupX), valeur9("Ymin=", p.BorneInfY),
          valeur9("Ymax=", p.BorneSupY), valeur9("Zmin=", p.BorneInfZ), valeur9("Zmax=", p.BorneSupZ)};
}

LignesPanneau LignesRepere(const Probleme& p) {
  // "Nutation" has no equals sign.
  return {valeur9("Pr\x82" "cession=", p.Precession), valeur9("Nutation", p.Nutation),
          valeur9("Rot.propre=", p.RotationPropre)};
}

LignesPanneau LignesCommentaire(const Chaine& commentaire) {
  // An empty comment still gives one blank line, not an empty list.
  if (commentaire.empty()) return {Chaine()};
  LignesPanneau lignes;
  for (int i = 0; i < LignesMaxCommentaire; ++i) {
    const std::size_t debut = static_cast<std::size_t>(i) * LargeurCommentaire;
    // Stops before substr is given a start past the end of the text; a comment of exactly 90
    // characters gives two lines and no blank third.
    if (debut >= commentaire.size()) break;
    lignes.push_back(commentaire.substr(debut, LargeurCommentaire));
  }
  const std::size_t plein = static_cast<std::size_t>(LignesMaxCommentaire) * LargeurCommentaire;
  // Over 180 characters the loop has filled all four lines, so back() is the fourth. It is rebuilt
  // from characters 135 to 176 plus the dots: 42 + 3 = 45, the full width.
  if (commentaire.size() > plein) lignes.back() = commentaire.substr(plein - LargeurCommentaire, 42) + "...";
  return lignes;
}

}  // namespace vorn
