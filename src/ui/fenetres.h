// Pop-up menus and windows.
//
// Both are drawn over whatever is on the screen as a raised block (a box with
// a top face and a right face, see geometrie.h) and hold the pixels they cover
// in three saved blocks (box, top face, right face), so removing them puts the
// screen back exactly. Menus nest: a sub-menu drawn over its parent saves the
// parent's highlighted item with the rest and puts it back on removal.
//
// Calling order. A menu: InitMenu, AfficheMenu, set NumeroAide, ChoixMenu any
// number of times, RetireMenu. A window: InitEncadre, AfficheEncadre, then
// AttendsEscOuClic (message boxes; AfficheMessage does the three in one call)
// or a later RetireEncadre. A panel is refreshed in place with InitEncadre (new
// text; the saved blocks stay), RetireEncadre, AfficheEncadre. Removal goes in
// the reverse order of drawing wherever boxes overlap. Removing a pop-up that
// is not drawn, or drawing one that is, is a programming error caught by an
// assertion in the debug build (and harmless in release: nothing is put back).
//
// Colours. In graphics modes 1 and 2 (EGA and VGA high resolution) a record
// takes the colour settings CouleurFond, CouleurCadre, CouleurTexte and
// CouleurOmbre when it is filled; in the other modes it is black with white
// frame and text.
//
// Keyboard and mouse in ChoixMenu: Up and Down move the highlight (wrapping),
// a hot letter chooses at once (compared with case; the last match wins), Enter
// chooses the current item (0 for a disabled one), Esc gives 0, F1 shows the
// help of the current item. The menu follows the mouse without a click, the
// left button alone chooses, the right button alone gives 0. A disabled item
// (text starting with "!") is drawn over a dotted strip and never highlighted,
// unless the menu is SansDesactives (lists of file names).
#pragma once

#include <array>
#include <vector>

#include "base/types.h"
#include "ui/bloc.h"
#include "ui/geometrie.h"

namespace vorn {

constexpr int ArticlesMaxMenu = 20;
constexpr int LignesMaxEncadre = 20;
constexpr std::size_t LongueurMaxArticle = 60;   // menu titles and items
constexpr std::size_t LongueurMaxLigne = 50;     // window lines

// The colour settings of pop-ups (loaded from the colour settings file).
extern int CouleurFond;
extern int CouleurTexte;
extern int CouleurCadre;
extern int CouleurOmbre;
// Restores the defaults 1, 14, 14 and 8.
void InitCouleursFenetres();

// True in graphics modes 1 and 2, where pop-ups use the colour settings.
bool ModeAvecCouleurs();

struct Menu {
  Chaine Titre;                                // at most 60 characters
  std::array<Chaine, ArticlesMaxMenu> Articles;  // item j is Articles[j - 1]
  Chaine Lettres;                              // character j chooses item j
  std::array<BlocEcran, 3> Blocs;              // box, top face, right face
  int Courant = 0;                             // highlighted item, 1-based; 0: none
  bool SurbrillanceAffichee = false;           // the current item's highlight is on screen
  int Nombre = 0;                              // items, 1 to 20
  RectangleEcran Boite;
  RectangleEcran FaceHaut;
  RectangleEcran FaceDroite;
  int Y = 0;
  int X = 0;
  int NumeroAide = 0;                          // help section of F1; 0: none
  bool SansDesactives = false;                 // items are shown as they are: a leading "!" is text
  int Fond = 0;
  int Cadre = 15;
  int Texte = 15;
  int Ombre = 0;
};

struct Encadre {
  int X = 0;
  int Y = 0;
  int Nombre = 0;                              // text lines, 0 to 20
  std::array<Chaine, LignesMaxEncadre> Lignes;  // line j is Lignes[j - 1], at most 50 characters
  std::array<BlocEcran, 3> Blocs;
  RectangleEcran Boite;
  RectangleEcran FaceHaut;
  RectangleEcran FaceDroite;
  Chaine Titre;
  int Fond = 0;
  int Cadre = 15;
  int Texte = 15;
  int Ombre = 0;
};

// Fills the record (count = articles.size(), at most 20; title and items cut
// to 60 characters), clears SurbrillanceAffichee, NumeroAide and
// SansDesactives, takes the colours. Draws nothing.
void InitMenu(int x, int y, const Chaine& titre, const std::vector<Chaine>& articles, int courant,
              const Chaine& lettres, Menu& menu);
// Computes the geometry, saves the background and draws the menu.
void AfficheMenu(Menu& menu);
// Runs a drawn menu: the chosen item (1..Nombre) or 0 when the user escapes.
// Leaves the menu drawn with its current item highlighted; may be called again.
// A current item outside 1..Nombre starts the run on item 1. Waits with
// AttendsEntree when nothing happens; ends with a 100 ms pause.
int ChoixMenu(Menu& menu);
// Puts back the three saved blocks and releases them; the mouse cursor is
// left hidden.
void RetireMenu(Menu& menu);

// Fills the record (count = lignes.size(), at most 20; lines cut to 50
// characters) and takes the colours. The saved blocks and rectangles are left
// as they are. Draws nothing.
void InitEncadre(int x, int y, const std::vector<Chaine>& lignes, const Chaine& titre, Encadre& encadre);
// Computes the geometry, saves the background and draws the window.
void AfficheEncadre(Encadre& encadre);
// Puts back the three saved blocks and releases them.
void RetireEncadre(Encadre& encadre);
// Waits for Esc or the left mouse button alone, then removes the window.
void AttendsEscOuClic(Encadre& encadre);

// A message box in one call: InitEncadre, AfficheEncadre, AttendsEscOuClic.
void AfficheMessage(int x, int y, const Chaine& titre, const std::vector<Chaine>& lignes);

}  // namespace vorn
