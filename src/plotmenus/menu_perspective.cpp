// The perspective menu. Values are offered at width 12 in exponent form; the
// grid items change the case of their hot letter's word with the switch, as
// they always read.
#include "plotmenus/menu_perspective.h"

#include <utility>
#include <vector>

#include "entry/ecriture.h"
#include "entry/panneaux.h"
#include "problem/probleme.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// Lets the user edit the box, angles and switches of the perspective view directly in LeProbleme,
// one item per pass of a loop. Each pass rebuilds the menu from the current values, applies the
// choice and refreshes. The bounds are put in order only on leaving, and equal ones are then set
// this far apart.
constexpr Extended elargissement = 10;

// Swaps first, then widens upwards: 5 and 2 become 2 and 5, while 3 and 3 become 3 and 13. Equal x
// or y bounds would make CalculeProjection divide by zero.
void ordonne(Extended& bas, Extended& haut) {
  if (bas > haut) std::swap(bas, haut);
  if (bas == haut) haut = bas + elargissement;
}

Chaine valeur(const Chaine& debut, Extended x) { return debut + TexteReel(x, 12); }

}  // namespace

void OrdonneBoitePerspective() {
  Probleme& p = LeProbleme;
  ordonne(p.BorneInfX, p.BorneSupX);
  ordonne(p.BorneInfY, p.BorneSupY);
  ordonne(p.BorneInfZ, p.BorneSupZ);
}

void MenuPerspective(Integer16& vue) {
  Probleme& p = LeProbleme;
  int choix = 1;
  do {
    const std::vector<Chaine> articles = {
        valeur("Borne inf\x82rieure x:", p.BorneInfX),
        valeur("borne sup\x82rieure X:", p.BorneSupX),
        valeur("bOrne inf\x82rieure y:", p.BorneInfY),
        valeur("borne sup\x82rieure Y:", p.BorneSupY),
        valeur("bornE inf\x82rieure z:", p.BorneInfZ),
        valeur("borne sup\x82rieure Z:", p.BorneSupZ),
        valeur("Precession:", p.Precession),
        valeur("Nutation:", p.Nutation),
        valeur("Rotation propre:", p.RotationPropre),
        p.GrilleXoy ? "Grille rep\x82rage xoy: oui" : "Grille rep\x82rage xoy: non",
        p.GrilleXoz ? "grIlle rep\x82rage xoz: oui" : "GrIlle rep\x82rage xoz: non",
        p.GrilleYoz ? "griLle rep\x82rage yoz: oui" : "GriLle rep\x82rage yoz: non",
        p.Graduation3D ? "grAduation: oui" : "grAduation: non",
        "Basculer en plane"};
    Menu menu;
    InitMenu(80, 80, "Perspective", articles, choix, "bxoyezpnrgila", menu);
    menu.NumeroAide = 9;
    AfficheMenu(menu);
    choix = ChoixMenu(menu);
    // Both tables must keep the order of articles, since choix indexes them: 8 reaches champs[7],
    // Nutation, and 12 reaches interrupteurs[2], GrilleYoz.
    Extended* const champs[] = {&p.BorneInfX, &p.BorneSupX, &p.BorneInfY,  &p.BorneSupY,     &p.BorneInfZ,
                                &p.BorneSupZ, &p.Precession, &p.Nutation, &p.RotationPropre};
    bool* const interrupteurs[] = {&p.GrilleXoy, &p.GrilleXoz, &p.GrilleYoz, &p.Graduation3D};
    if (choix >= 1 && choix <= 9) {
      SaisieValeur("", "", *champs[choix - 1]);
    } else if (choix >= 10 && choix <= 13) {
      bool& b = *interrupteurs[choix - 10];
      b = !b;
    } else if (choix == 14) {
      vue = VuePlane;
    }
    RetireMenu(menu);
    RafraichitLimites();
    RafraichitRepere();
  } while (choix != 0 && choix != 14);
  // Ordering waits for the end of the loop so that a lower bound typed above the old upper one is
  // not swapped before the other can be changed. The limits are refreshed again because this may
  // alter them.
  OrdonneBoitePerspective();
  RafraichitLimites();
}

}  // namespace vorn
