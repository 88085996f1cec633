// Menus and windows over a drawing, driven by scripted keys and mouse.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "banc_ui.h"
#include "platform/trace.h"
#include "ui/choix_impose.h"

namespace vorn {
namespace {

using banc::capture;
using banc::differences;
using banc::dessine_motif;
using banc::Script;

// Five items matched in order by the hot letters "fsrlt". "Lancer trace..." is the widest with 15
// characters and so sets the box width.
const std::vector<Chaine> articles_principal = {"Fichiers", "Simulation", "Repr\x82sentation", "Lancer trace...",
                                                "Termine"};

std::vector<Chaine> articles_numerotes(int n) {
  std::vector<Chaine> a;
  for (int i = 1; i <= n; ++i) a.push_back("Article " + std::to_string(i));
  return a;
}

// A pixel of item i's strip to the right of every text.
int pixel_article(const Menu& m, int i) {
  const RectangleEcran b = BandeArticle(m.Boite, i);
  return bgi::LisPixel(b.x2 - 1, b.y1 + 4);
}

// Mouse point over item i.
int souris_x(const Menu& m) { return m.Boite.x1 + 40; }
// The mouse row of item i starts at y1 + 8 * i + 6 and is 8 pixels high, so an offset of 10 lands
// in its middle. For item 2 of a box at y 10 that is 36, within 32..39.
int souris_y(const Menu& m, int i) { return m.Boite.y1 + 8 * i + 10; }

class Menus : public banc::BancUi {
 protected:
  // Draws the main menu with item 2 current. It runs nothing, so the test poses its script next,
  // calls ChoixMenu and then removes the menu.
  void principal() {
    InitMenu(15, 10, "Menu principal", articles_principal, 2, "fsrlt", menu);
    AfficheMenu(menu);
  }
  // The items whose strip shows the highlight (fill 1 inverted is 14).
  std::vector<int> surlignes() const {
    // Returns a list and not one index, so that a highlight left behind on the old item, or none
    // at all, fails the comparison.
    std::vector<int> s;
    for (int i = 1; i <= menu.Nombre; ++i) {
      if (pixel_article(menu, i) == 14) s.push_back(i);
    }
    return s;
  }
  Menu menu;
};

// Enter with item 3 highlighted returns 3 but leaves the menu on screen. RetireMenu is what puts
// the pixels back and gives up the saved blocks.
TEST_F(Menus, DrawnAndRemovedOverADrawingLeaveEveryPixel) {
  dessine_motif();
  const banc::Image avant = capture();
  principal();
  EXPECT_GT(differences(avant, capture()), 0);
  Script().bas().entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 3);
  RetireMenu(menu);
  EXPECT_EQ(differences(avant, capture()), 0);
  EXPECT_FALSE(menu.Blocs[0].Present());
}

TEST_F(Menus, GeometryAndColoursOfModeOne) {
  principal();
  const Menu& m = menu;
  // Width is 8 pixels for each character of the widest text plus 19, height 8 for each item plus
  // 16. That gives x2 = 154 and y2 = 66.
  EXPECT_EQ(m.Boite.x2, 15 + 8 * 15 + 19);
  EXPECT_EQ(m.Boite.y2, 10 + 8 * 5 + 16);
  EXPECT_EQ(bgi::LisPixel(m.Boite.x2 - 2, m.Boite.y2 - 2), 1);               // fill
  EXPECT_EQ(bgi::LisPixel(m.Boite.x1, m.Boite.y1 + 30), 14);                 // frame
  EXPECT_EQ(bgi::LisPixel(m.Boite.x1 + 50, m.Boite.y1 + 11), 14);            // double line
  EXPECT_EQ(bgi::LisPixel(m.Boite.x1 + 50, m.Boite.y1 + 12), 1);
  EXPECT_EQ(bgi::LisPixel(m.Boite.x1 + 50, m.Boite.y1 + 13), 14);
  EXPECT_EQ(bgi::LisPixel(m.FaceHaut.x1 + 3, m.FaceHaut.y1 + 2), 8);         // top face
  EXPECT_EQ(bgi::LisPixel(m.FaceDroite.x2 - 2, m.FaceDroite.y2 - 2), 8);     // right face
  EXPECT_EQ(bgi::LisPixel(m.FaceDroite.x2 + 1, m.FaceDroite.y2 - 2), 0);     // beyond it
  EXPECT_EQ(bgi::LisPixel(m.FaceHaut.x1 - 1, m.FaceHaut.y1 + 2), 0);
  EXPECT_TRUE(texte_dessine("Menu principal"));
  EXPECT_TRUE(texte_dessine("Repr\x82sentation"));
  // Drawing does not highlight: the first run does.
  EXPECT_TRUE(surlignes().empty());
  Script().echap().pose();
  EXPECT_EQ(ChoixMenu(menu), 0);
  EXPECT_EQ(surlignes(), std::vector<int>{2});
  RetireMenu(menu);
}

TEST_F(Menus, BlackAndWhiteOutsideModesOneAndTwo) {
  // The fixture's graphics mode is left through text mode before mode 0 is forced, and the
  // assertion makes sure the colours below are those of mode 0.
  ModeTexte();
  ForceGraphique(bgi::PiloteEGA, 0);
  ASSERT_EQ(bgi::ModeGraphiqueCourant(), 0);
  principal();
  EXPECT_EQ(menu.Fond, 0);
  EXPECT_EQ(menu.Cadre, 15);
  EXPECT_EQ(menu.Texte, 15);
  EXPECT_EQ(menu.Ombre, 0);
  EXPECT_EQ(bgi::LisPixel(menu.Boite.x1, menu.Boite.y1 + 30), 15);
  RetireMenu(menu);
}

// The submenu at (25, 30) covers part of the parent, including its highlight. It is removed first,
// in the reverse of the drawing order, so each removal uncovers what lay beneath when that box was
// drawn.
TEST_F(Menus, SubMenuOverAMenuKeepsTheParentsHighlight) {
  dessine_motif();
  const banc::Image fond = capture();
  principal();
  Script().bas().entree().pose();
  ASSERT_EQ(ChoixMenu(menu), 3);
  const banc::Image parent = capture();
  Menu sous;
  // "Dur\x82" and "e" are two literals because 'e' is a hexadecimal digit: in one literal it would
  // become part of the escape.
  InitMenu(25, 30, "Simulation", {"Mod\x82le", "Conditions initiales", "Dur\x82" "e"}, 1, "mcd", sous);
  AfficheMenu(sous);
  Script().bas().bas().entree().pose();
  EXPECT_EQ(ChoixMenu(sous), 3);
  RetireMenu(sous);
  EXPECT_EQ(differences(parent, capture()), 0);
  EXPECT_EQ(surlignes(), std::vector<int>{3});
  RetireMenu(menu);
  EXPECT_EQ(differences(fond, capture()), 0);
}

// A hot letter ends the run without Enter. Cases expecting 0 add Esc (\x1b), because the letters
// before it are ignored and something must end the run.
TEST_F(Menus, HotLettersChooseAtOnceWithCaseAndTheLastMatchWins) {
  struct Cas {
    const char* lettres;
    int nombre;
    const char* frappe;
    int choix;
  };
  const Cas cas[] = {
      {"egsctradx", 9, "x", 9},
      {"egsctradx", 9, "XQ\x1b", 0},     // upper case and unknown letters do nothing
      {"9421631", 7, "1", 7},            // "1" stands for items 4 and 7: the last wins
      {"re.................................", 4, ".", 4},
      {"fsrlt", 3, "lt\x1b", 0},         // letters beyond the item count do nothing
      {"", 3, "a\x1b", 0},
  };
  for (const Cas& c : cas) {
    InitMenu(30, 30, "Lettres", articles_numerotes(c.nombre), 1, c.lettres, menu);
    AfficheMenu(menu);
    Script().texte(c.frappe).pose();
    EXPECT_EQ(ChoixMenu(menu), c.choix) << c.lettres << " / " << c.frappe;
    // A letter must also move the highlight to the item it chose. With 35 letters for four items,
    // '.' matches places 3 and 4 within the count, so item 4 is chosen and shown.
    if (c.choix != 0) {
      EXPECT_EQ(menu.Courant, c.choix);
      EXPECT_EQ(surlignes(), std::vector<int>{c.choix});
    }
    RetireMenu(menu);
  }
}

// Start item, number of presses and expected choice. Seven times Up from 3 passes 2, 1, 5, 4, 3, 2
// and ends on 1; five times Down from 4 is a full lap back to 4.
TEST_F(Menus, ArrowsMoveTheHighlightAndWrap) {
  struct Cas {
    int courant;
    int haut;  // Up presses
    int bas;   // Down presses
    int choix;
  };
  for (const Cas& c : {Cas{1, 1, 0, 5}, Cas{5, 0, 1, 1}, Cas{2, 0, 2, 4}, Cas{3, 7, 0, 1}, Cas{4, 0, 5, 4}}) {
    InitMenu(15, 10, "Menu principal", articles_principal, c.courant, "fsrlt", menu);
    AfficheMenu(menu);
    Script s;
    for (int i = 0; i < c.haut; ++i) s.haut();
    for (int i = 0; i < c.bas; ++i) s.bas();
    s.entree().pose();
    EXPECT_EQ(ChoixMenu(menu), c.choix) << c.courant;
    EXPECT_EQ(surlignes(), std::vector<int>{c.choix});
    RetireMenu(menu);
  }
}

TEST_F(Menus, EscGivesZeroAndASecondRunKeepsTheHighlight) {
  principal();
  Script().bas().echap().pose();
  EXPECT_EQ(ChoixMenu(menu), 0);
  // Esc returns 0 but does not undo the moves made before it: item 3 stays current and highlighted
  // on the menu, which is still drawn.
  EXPECT_EQ(menu.Courant, 3);
  EXPECT_TRUE(menu.SurbrillanceAffichee);
  Script().entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 3);
  // The highlight is an inversion, so applying it again would turn it off. SurbrillanceAffichee
  // tells the second run that it is already there.
  EXPECT_EQ(surlignes(), std::vector<int>{3});  // not inverted a second time
  // A caller that clears the mark gets the highlight drawn again.
  RetireMenu(menu);
  menu.SurbrillanceAffichee = false;
  AfficheMenu(menu);
  Script().entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 3);
  EXPECT_EQ(surlignes(), std::vector<int>{3});
  RetireMenu(menu);
}

// Down from item 1 lands on the disabled item 2, which shows no highlight. Enter there ends the
// run with 0, the same value as Esc, and sets Courant to 0.
TEST_F(Menus, DisabledItemsAreNeverHighlightedAndEnterRefusesThem) {
  InitMenu(40, 40, "Choix", {"Un", "!Deux", "Trois"}, 1, "udt", menu);
  AfficheMenu(menu);
  EXPECT_EQ(menu.Boite.x2, 40 + 8 * 5 + 19);  // "Choix" and "Trois": the "!" does not count
  EXPECT_TRUE(texte_dessine("Deux"));
  EXPECT_FALSE(texte_dessine("!Deux"));
  Script().bas().entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 0);
  EXPECT_EQ(menu.Courant, 0);
  EXPECT_TRUE(surlignes().empty());
  // The next run starts on item 1 with its highlight.
  Script().entree().pose();
  // Courant is 0 after the refusal, which lies outside the items, so this run begins on item 1.
  EXPECT_EQ(ChoixMenu(menu), 1);
  EXPECT_EQ(surlignes(), std::vector<int>{1});
  // A hot letter still returns a disabled item.
  Script().texte("d").pose();
  EXPECT_EQ(ChoixMenu(menu), 2);
  EXPECT_TRUE(surlignes().empty());
  RetireMenu(menu);
}

// The values lie below the range, just past the fifth item and far past it. Each must fall back to
// item 1 and highlight it alone.
TEST_F(Menus, ACurrentItemOutsideTheItemsStartsOnTheFirst) {
  for (int courant : {-3, 6, 25}) {
    InitMenu(15, 10, "Menu principal", articles_principal, courant, "fsrlt", menu);
    AfficheMenu(menu);
    Script().entree().pose();
    EXPECT_EQ(ChoixMenu(menu), 1) << courant;
    EXPECT_EQ(surlignes(), std::vector<int>{1});
    RetireMenu(menu);
  }
}

// Three runs on one drawn menu, so each starts from the item and highlight the run before it left.
TEST_F(Menus, MouseFollowsWithoutClickAndButtonsDecide) {
  avec_souris();
  principal();
  const int x = souris_x(menu);
  // Over item 4 without a click: the highlight follows; Esc then gives 0.
  Script().souris(x, souris_y(menu, 4)).echap().pose();
  EXPECT_EQ(ChoixMenu(menu), 0);
  EXPECT_EQ(menu.Courant, 4);
  EXPECT_EQ(surlignes(), std::vector<int>{4});
  // The left button alone over an item chooses it.
  Script().souris(x, souris_y(menu, 5)).souris(x, souris_y(menu, 5), BoutonGauche).pose();
  EXPECT_EQ(ChoixMenu(menu), 5);
  Script().souris(x, souris_y(menu, 5)).pose();  // the button let go
  // Takes the release event before the next run, so that the next run does not begin with the left
  // button still down over item 5.
  AttendsEntree();
  // Both buttons, middle with left, a left click outside the items: nothing;
  // the right button alone anywhere gives 0.
  Script()
      .souris(x, souris_y(menu, 1), BoutonGauche | BoutonDroit)
      .souris(x, souris_y(menu, 1), BoutonGauche | BoutonMilieu)
      .souris(x, menu.Boite.y1 + 5, BoutonGauche)
      .souris(500, 300, BoutonGauche)
      .souris(500, 300, BoutonDroit)
      .pose();
  // The highlight followed the pointer to item 1 even though the clicks there were refused. The
  // click at y1 + 5 is on the title and (500, 300) is outside the box, so only the right button at
  // the end stops the run.
  EXPECT_EQ(ChoixMenu(menu), 0);
  EXPECT_EQ(menu.Courant, 1);
  EXPECT_FALSE(ScriptEnCours());
  RetireMenu(menu);
}

// ChoixMenuImpose must go on after keys and buttons that would end ChoixMenu with 0. 'l' is the
// fourth hot letter, so 4 shows that the run was still alive when it came.
TEST_F(Menus, AMenuWithoutEscapeIgnoresEscAndTheRightButton) {
  avec_souris();
  principal();
  const int x = souris_x(menu);
  // Esc twice, then the right button held over two polls and let go: the menu
  // is still running; the hot letter chooses.
  Script()
      .echap()
      .echap()
      .souris(x, souris_y(menu, 2), BoutonDroit)
      .souris(x + 1, souris_y(menu, 2), BoutonDroit)
      .souris(x, souris_y(menu, 2))
      .texte("l")
      .pose();
  EXPECT_EQ(ChoixMenuImpose(menu), 4);
  // An empty script shows that the run took every event and did not stop at the first Esc.
  EXPECT_FALSE(ScriptEnCours());
  RetireMenu(menu);
}

// The driver shows the cursor while its counter is 0. MontreSouris brings it to 0 and three hides
// take it to -3; drawing the menu changes nothing. The three shows on entry to ChoixMenu bring it
// back to 0, and RetireMenu hides once, giving -1.
TEST_F(Menus, CursorShownThreeTimesOnEntryAndHiddenOnRemoval) {
  avec_souris();
  MontreSouris();
  CacheSouris();
  CacheSouris();
  CacheSouris();
  ASSERT_EQ(SourisCompteur(), -3);
  principal();
  EXPECT_EQ(SourisCompteur(), -3);
  Script().souris(500, 300).entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 2);
  EXPECT_EQ(SourisCompteur(), 0);
  RetireMenu(menu);
  EXPECT_EQ(SourisCompteur(), -1);
}

// A full draw, run and removal must leave the counter where it was, since a show or hide that was
// not balanced would move it.
TEST_F(Menus, WithoutAMouseNoDriverRequestIsMade) {
  ASSERT_FALSE(AvecSouris);
  const int compteur = SourisCompteur();
  principal();
  Script().entree().pose();
  EXPECT_EQ(ChoixMenu(menu), 2);
  RetireMenu(menu);
  EXPECT_EQ(SourisCompteur(), compteur);
}

TEST_F(Menus, TheChoiceIsFollowedByAPauseOf100Ms) {
  principal();
  Script().entree().pose();
  // Read after the drawing and just before the run. The scripted Enter is already waiting, so the
  // lower bound measures the pause and not a wait for a key.
  const std::int64_t avant = Millisecondes();
  ChoixMenu(menu);
  EXPECT_GE(Millisecondes() - avant, 100);
  RetireMenu(menu);
}

// Viewport, colour, line style and justification are set to values other than the start-up ones,
// so a routine that resets them to the defaults instead of restoring them fails.
TEST_F(Menus, CallersSettingsAreLeftAsTheyWere) {
  bgi::PoseZoneAffichage(100, 100, 300, 200, true);
  bgi::PoseCouleur(4);
  bgi::PoseStyleTrait(bgi::TraitTirete, 0, bgi::TraitEpais);
  bgi::PoseJustification(bgi::JustifieDroite, bgi::JustifieHaut);
  principal();
  // Drawn at screen coordinates whatever the viewport.
  EXPECT_EQ(bgi::LisZoneAffichage().x1, 100);
  // LisPixel counts from the viewport's corner, so the full screen is set to read (15, 40) on the
  // left frame. That point lies outside the clipped viewport, which is then put back so that the
  // run and the removal also work under the caller's settings.
  bgi::PoseZoneAffichage(0, 0, bgi::MaxX(), bgi::MaxY(), true);
  EXPECT_EQ(bgi::LisPixel(15, 40), 14);
  bgi::PoseZoneAffichage(100, 100, 300, 200, true);
  Script().entree().pose();
  ChoixMenu(menu);
  RetireMenu(menu);
  EXPECT_EQ(bgi::LisCouleur(), 4);
  EXPECT_EQ(bgi::LisStyleTrait().style, bgi::TraitTirete);
  EXPECT_EQ(bgi::LisReglagesTexte().horizontal, bgi::JustifieDroite);
  EXPECT_EQ(bgi::LisZoneAffichage().y1, 100);
}

using MenusDeathTest = Menus;

// RetireMenu and RetireEncadre need a box that is drawn and not yet removed. In a debug build the
// failing calls run in a child process; with NDEBUG, EXPECT_DEBUG_DEATH runs them right here,
// which gives the final comparison its point.
TEST_F(MenusDeathTest, RemovingTwiceOrNeverDrawnIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  dessine_motif();
  const banc::Image avant = capture();
  Menu jamais;
  InitMenu(15, 10, "Menu principal", articles_principal, 2, "fsrlt", jamais);
  EXPECT_DEBUG_DEATH(RetireMenu(jamais), "never drawn");
  principal();
  RetireMenu(menu);
  // The removal just above was the valid one. It used up the saved blocks, so a second one is
  // treated like a box that was never drawn.
  EXPECT_DEBUG_DEATH(RetireMenu(menu), "never drawn");
  Encadre e;
  InitEncadre(10, 10, {"ligne"}, "titre", e);
  EXPECT_DEBUG_DEATH(RetireEncadre(e), "never drawn");
  // Where the check is compiled out, nothing was drawn either.
  EXPECT_EQ(differences(avant, capture()), 0);
}

// 100 bytes cannot hold a block of the screen under the menu, so AfficheMenu ends the program. The
// threadsafe style runs the test again from its start in the child, so the limit set above the
// statement holds there too.
TEST_F(MenusDeathTest, OutOfMemoryForABlockEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string trace = (std::filesystem::current_path() / "trace.txt").string();
  InitMenu(15, 10, "Menu principal", articles_principal, 2, "fsrlt", menu);
  OptionsHote.memoire_octets = 100;
  EXPECT_EXIT(
      {
        OuvreTrace(trace);
        AfficheMenu(menu);
      },
      ::testing::ExitedWithCode(CodeSortieErreur), "");
  std::ifstream lu(trace);
  std::stringstream contenu;
  contenu << lu.rdbuf();
  EXPECT_NE(contenu.str().find("console \"Memoire vive insuffisante. Désinstaller les logiciels\""),
            std::string::npos)
      << contenu.str();
  EXPECT_NE(contenu.str().find("console \"résidents avant de relancer V_ORN\""), std::string::npos);
  EXPECT_NE(contenu.str().find("exit 1"), std::string::npos);
}

// Adds nothing to the bench; it only groups the tests of framed boxes under their own name.
class Encadres : public banc::BancUi {};

TEST_F(Encadres, MessageBoxDrawnCentredAndDismissedByEsc) {
  dessine_motif();
  const banc::Image avant = capture();
  // The script is posed first because AfficheMessage returns only once the box is dismissed. A
  // letter, Up and Enter must be passed over, and Esc closes it.
  Script().texte("a").haut().car(13).echap().pose();
  AfficheMessage(100, 100, "Helas...", {"Fichier non trouve.", "Esc ou clic pour continuer..."});
  EXPECT_EQ(differences(avant, capture()), 0);
  EXPECT_FALSE(ScriptEnCours());
  // Centred on the box: widest text 29 characters, box 100 .. 351, centre 225.
  ASSERT_FALSE(textes.empty());
  EXPECT_EQ(textes[0].texte, "Helas...");
  // Texts start half their width left of the centre: 8 characters of 8 pixels give 32, and 19 give
  // 76.
  EXPECT_EQ(textes[0].x, 225 - 32);
  EXPECT_EQ(textes[1].texte, "Fichier non trouve.");
  EXPECT_EQ(textes[1].x, 225 - 76);
}

// Only the last event has the left button down alone. The release before it separates it from the
// combinations, and the script running out shows that none of them closed the box earlier.
TEST_F(Encadres, LeftClickAloneDismissesAndTheRightButtonDoesNothing) {
  avec_souris();
  dessine_motif();
  const banc::Image avant = capture();
  Script()
      .souris(500, 300, BoutonDroit)
      .souris(500, 300, BoutonGauche | BoutonDroit)
      .souris(500, 300, BoutonGauche | BoutonMilieu)
      .souris(500, 300)
      .souris(500, 300, BoutonGauche)
      .pose();
  Encadre e;
  InitEncadre(30, 100, {"   Esc ou clic   "}, "Pour reprendre:", e);
  AfficheEncadre(e);
  AttendsEscOuClic(e);
  EXPECT_FALSE(ScriptEnCours());
  EXPECT_EQ(differences(avant, capture()), 0);
  EXPECT_EQ(SourisCompteur(), -1);
}

// Follows a panel whose values change while it stays on screen, over two refreshes.
TEST_F(Encadres, PanelRefreshedInPlaceAndRemoved) {
  dessine_motif();
  const banc::Image avant = capture();
  Encadre panneau;
  InitEncadre(490, 200, {"Xmin= 0", "Xmax= 1"}, "*   Fenetre   *", panneau);
  AfficheEncadre(panneau);
  for (const char* valeur : {" 1.000E02", " 2.5"}) {
    // The panel is filled again while the old one is still drawn, and a third line makes it
    // taller. RetireEncadre must therefore put back the area that was drawn, not the one the new
    // content would take, and InitEncadre must keep the saved blocks.
    InitEncadre(490, 200, {std::string("Xmin=") + valeur, "Xmax= 1", "une ligne de plus"}, "*   Fenetre   *",
                panneau);
    RetireEncadre(panneau);
    AfficheEncadre(panneau);
  }
  EXPECT_TRUE(texte_dessine("Xmin= 2.5"));
  RetireEncadre(panneau);
  EXPECT_EQ(differences(avant, capture()), 0);
}

// The cuts happen in the Init calls, with nothing drawn: 50 characters for a panel line, 255 for
// its title, and 60 for both the title and the items of a menu.
TEST_F(Encadres, LinesAndTitlesAreCutToTheirCapacity) {
  Encadre e;
  InitEncadre(0, 20, {std::string(70, 'a')}, std::string(300, 't'), e);
  EXPECT_EQ(e.Lignes[0].size(), 50u);
  EXPECT_EQ(e.Titre.size(), 255u);
  EXPECT_EQ(e.Nombre, 1);
  Menu m;
  InitMenu(0, 20, std::string(70, 't'), {std::string(70, 'a')}, 1, "", m);
  EXPECT_EQ(m.Titre.size(), 60u);
  EXPECT_EQ(m.Articles[0].size(), 60u);
}

}  // namespace
}  // namespace vorn
