// The text of the data panels, built from the problem as pure functions, so
// that the shortening rules can be checked without a screen (panneaux.h draws
// them).
//
// Reals are written at width 9 (two digits) except the step (width 12). In the
// system and curves panels a line longer than 24 characters becomes its first
// 22 characters and ".."; the comment is cut in lines of 45 characters, at
// most four, the fourth ending in "..." when the text is longer than 180.
#pragma once

#include <vector>

#include "base/types.h"
#include "problem/probleme.h"

namespace vorn {

using LignesPanneau = std::vector<Chaine>;

// Panel titles (code page 437).
inline constexpr const char* TitrePosition = "* Position *";
inline constexpr const char* TitreVitesse = "* Vitesse *";
inline constexpr const char* TitreSysteme = "*   Systeme    etudie  *";
inline constexpr const char* TitreMethode = "* Parametres   calcul  *";
inline constexpr const char* TitreParametres = "* Valeurs param\x82tres *";
inline constexpr const char* TitreCourbes = "*  Courbes     tracees  *";
inline constexpr const char* TitreFenetre = "*   Fenetre   *";
inline constexpr const char* TitreCommentaire = "*  Nature probleme  *";
inline constexpr const char* TitreLimites = "*   Limites   *";
inline constexpr const char* TitreRepere = "* Rep\x82re actuel *";

// A line of more than 24 characters as its first 22 and "..".
Chaine RaccourcitLigne(const Chaine& ligne);

LignesPanneau LignesPosition(const Probleme& p);     // t0= x0= y0= z0=
LignesPanneau LignesVitesse(const Probleme& p);      // u0= v0= w0= (vorn2)
LignesPanneau LignesSysteme(const Probleme& p);      // the equations, the sources' line
LignesPanneau LignesMethode(const Probleme& p);      // method name, "Pas: "
LignesPanneau LignesParametres(const Probleme& p);   // m= n= p= (q=)
LignesPanneau LignesCourbes(const Probleme& p);      // "Sur x: ", "Courbe i: "
LignesPanneau LignesFenetre(const Probleme& p);      // bounds and graduations
LignesPanneau LignesLimites(const Probleme& p);      // the box of the perspective view
LignesPanneau LignesRepere(const Probleme& p);       // its three angles
LignesPanneau LignesCommentaire(const Chaine& commentaire);

}  // namespace vorn
