// The image services through the analysis menu: saving and loading, the
// combine modes, the file lists, refused files and names, deleting, the
// annotation attributes and the clearing of the screen.
#include "analysis/services_images.h"

#include <gtest/gtest.h>

#include "analysis/banc_analyse.h"
#include "analysis/menu_analyse.h"
#include "graphics/fichier_image.h"
#include "platform/options.h"

namespace vorn {
namespace {

using Ecran = std::vector<std::uint8_t>;

// Expected colour when two neighbouring pixels are merged into one. The mask keeps an unequal sum
// inside the sixteen colours: 12 and 7 give 19, hence 3, while 12 and 12 stay 12.
int combine(int a, int b) { return a == b ? a : (a + b) & 15; }

// Fixture for tests that take one of two routes: through the whole analysis menu with analyse(),
// or straight into a service after script(). Either way the keys are queued first, then the texts
// written, the screen or the directory are checked.
class ServicesImagesEssai : public essais::BancAnalyse {
 protected:
  bool retour = false;

  // The keys must be queued before the call, because MenuAnalyse returns only once the menu has
  // been left. Each script therefore has to end with whatever closes every box and menu it opened.
  void analyse(std::initializer_list<std::string> lignes) {
    script(lignes);
    MenuAnalyse(retour);
  }
  std::string chemin(const std::string& nom) const { return (dossier / nom).string(); }
  // Reads a snapshot row by row, one byte per pixel. On a screen 640 wide, (5, 5) is at 5 * 640 +
  // 5 = 3205. Coordinates are not checked, so callers stay within MaxX() and MaxY().
  static int pixel(const Ecran& e, int x, int y) {
    return e[static_cast<std::size_t>(y) * static_cast<std::size_t>(bgi::MaxX() + 1) + static_cast<std::size_t>(x)];
  }
};

TEST_F(ServicesImagesEssai, SaveThenLoadThroughTheMenus) {
  motif(0);
  const Ecran dessin = ecran();
  // Saving goes back to the analysis menu by itself, so a single Esc is enough at the end. The
  // name is typed without its extension; ".pic" is added.
  analyse({"type t", "type s", "type essai", "key Enter", "key Esc"});
  EXPECT_TRUE(contient("Nom du fichier de sauvegarde:"));
  ASSERT_EQ(fichiers(), std::vector<std::string>{"essai.pic"});
  // The exact size matters elsewhere: a file one byte shorter is refused on loading, and saving
  // requires this much free space.
  EXPECT_EQ(std::filesystem::file_size(dossier / "essai.pic"), 112024u);
  EXPECT_EQ(ecran(), dessin);

  // Without clearing, the final comparison would succeed even if nothing had been loaded.
  Efface();
  // Each entry is chosen by the capital letter in its label, so "e" is "Et ecrase" and "v" would
  // be "juxtapose Vertical". Enter then takes the first file listed.
  analyse({"type t", "type c", "type e", "key Enter", "key Esc"});
  EXPECT_TRUE(menu_en(45, 75, "Mode:", {"Et ecrase précédente", "Superpose", "Juxtapose horizontal", "juxtapose Vertical"}));
  EXPECT_TRUE(menu_en(180, 11, "Fichiers d\"image", {"essai"}));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(ServicesImagesEssai, SuperposingOrsTheLoadedPictureIn) {
  bgi::PosePixel(5, 5, 1);
  ASSERT_EQ(EcritFichierImage(chemin("un.pic")), StatutImage::Correct);
  // The file holds 1 at this point and the screen now holds 6, so superposing gives 1 | 6 = 7,
  // where a plain copy would give 1.
  bgi::PosePixel(5, 5, 6);
  analyse({"type t", "type c", "type s", "key Enter", "key Esc"});
  EXPECT_EQ(bgi::LisPixel(5, 5), 7);
}

TEST_F(ServicesImagesEssai, JuxtaposingSqueezesBothPicturesIntoHalves) {
  // These are the last coordinates, not the sizes, which is why the loops below run up to and
  // including them.
  const int w = bgi::MaxX(), h = bgi::MaxY();
  motif(2);
  const Ecran charge = ecran();
  // The picture to load has to be on disk before the present one is drawn over it.
  ASSERT_EQ(EcritFichierImage(chemin("charge.pic")), StatutImage::Correct);

  // Side by side: the present picture left, the loaded one right.
  motif(1);
  const Ecran present = ecran();
  analyse({"type t", "type c", "type j", "key Enter", "key Esc"});
  const Ecran horizontal = ecran();
  for (int y = 0; y <= h; ++y) {
    for (int x = 0; x <= w; ++x) {
      // With w = 639, column 319 merges source columns 638 and 639 of the present picture, and
      // column 320 starts again at columns 0 and 1 of the loaded one.
      const int attendu = x <= w / 2 ? combine(pixel(present, 2 * x, y), pixel(present, 2 * x + 1, y))
                                     : combine(pixel(charge, 2 * x - w - 1, y), pixel(charge, 2 * x - w, y));
      // ASSERT stops at the first wrong pixel; EXPECT could report one failure for each pixel of
      // the screen.
      ASSERT_EQ(pixel(horizontal, x, y), attendu) << x << ", " << y;
    }
  }

  // One above the other: the present picture on top.
  motif(1);
  // The pattern is redrawn because the first pass left a squeezed screen. That makes it equal to
  // `present` again, so the same snapshot serves both directions.
  analyse({"type t", "type c", "type v", "key Enter", "key Esc"});
  const Ecran vertical = ecran();
  for (int y = 0; y <= h; ++y) {
    for (int x = 0; x <= w; ++x) {
      const int attendu = y <= h / 2 ? combine(pixel(present, x, 2 * y), pixel(present, x, 2 * y + 1))
                                     : combine(pixel(charge, x, 2 * y - h - 1), pixel(charge, x, 2 * y - h));
      ASSERT_EQ(pixel(vertical, x, y), attendu) << x << ", " << y;
    }
  }
}

TEST_F(ServicesImagesEssai, ColourSumStaysWithinTheModesColours) {
  // 9 and 14 differ: their sum 23 is masked to 7; 0 and 5 give 5; equal
  // colours stay.
  for (int y = 0; y <= bgi::MaxY(); ++y) {
    bgi::PosePixel(0, y, 9);
    bgi::PosePixel(1, y, 14);
    bgi::PosePixel(2, y, 0);
    bgi::PosePixel(3, y, 5);
    bgi::PosePixel(4, y, 12);
    bgi::PosePixel(5, y, 12);
  }
  // Called directly, without menu or file: columns 0 and 1 merge into 0, 2 and 3 into 1, 4 and 5
  // into 2.
  TasseAGauche();
  EXPECT_EQ(bgi::LisPixel(0, 100), 7);
  EXPECT_EQ(bgi::LisPixel(1, 100), 5);
  EXPECT_EQ(bgi::LisPixel(2, 100), 12);
  EXPECT_EQ(bgi::LisPixel(bgi::MaxX(), 100), 0);
}

TEST_F(ServicesImagesEssai, EscapeInTheListStillSqueezesTheOtherHalf) {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  // Some image must exist, otherwise the "no files" message would replace the list that Esc is
  // meant to leave. Its content does not matter, as it is never loaded.
  ASSERT_EQ(EcritFichierImage(chemin("un.pic")), StatutImage::Correct);
  motif(3);
  const Ecran present = ecran();
  // The first Esc leaves the file list, the second the analysis menu.
  analyse({"type t", "type c", "type j", "key Esc", "key Esc"});
  const Ecran fin = ecran();
  for (int y = 0; y <= h; ++y) {
    // The left half squeezed, then the whole screen squeezed again into the right half.
    Ecran gauche(static_cast<std::size_t>(w + 1), 0);
    for (int x = 0; x <= w / 2; ++x) gauche[x] = static_cast<std::uint8_t>(combine(pixel(present, 2 * x, y), pixel(present, 2 * x + 1, y)));
    for (int x = 0; x <= w; ++x) {
      // Since `gauche` is 0 beyond column 319, the second squeeze puts the picture in columns 320
      // to 479 and leaves 480 to 639 black.
      const int attendu = x <= w / 2 ? gauche[x] : combine(gauche[2 * x - w - 1], gauche[2 * x - w]);
      ASSERT_EQ(pixel(fin, x, y), attendu) << x << ", " << y;
    }
  }
}

TEST_F(ServicesImagesEssai, NineteenImagesMakeOnePageAndTwentyTwo) {
  // Up from the first item reaches the last one: the 19th name, or "Suite"
  // and then the only name of the second page.
  for (int n : {19, 20}) {
    SCOPED_TRACE(n);
    // Each pass needs a directory holding exactly its own files, as the position of the last item
    // depends on their number.
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
    // Both spellings of the extension must be listed. "autre.pi" must not be: as a twentieth name
    // it would bring up "Suite" in the pass with 19.
    for (int i = 0; i < n; ++i) ecris("f" + std::to_string(i) + (i % 2 ? ".PIC" : ".pic"), "");
    ecris("autre.pi", "");
    // compte() adds up everything written since the last clearing, so the first pass would
    // otherwise count in the second.
    textes.clear();
    script({"key Up", "key Enter", "key Up", "key Enter", "key Esc"});
    EXPECT_FALSE(ChargeImage(bgi::Copie));
    EXPECT_EQ(compte("Suite"), n == 20 ? 1 : 0);
    EXPECT_EQ(compte("Fichiers d\"image"), n == 20 ? 2 : 1);
    // The file was found by its real name, then refused for its size.
    EXPECT_TRUE(message_en(30, 100, "Helas...",
                           {"Format d\"image non compatible", "avec la résolution de votre ecran.",
                            "Esc ou clic pour revenir au menu precedent"}));
  }
}

TEST_F(ServicesImagesEssai, ListedNamesAreNeverTakenForMenuMarks) {
  // A leading "!" marks a disabled menu item; in a file list it is a name.
  motif(0);
  ASSERT_EQ(EcritFichierImage(chemin("!vu.pic")), StatutImage::Correct);
  const Ecran dessin = ecran();
  Efface();
  script({"key Enter"});
  EXPECT_TRUE(ChargeImage(bgi::Copie));
  EXPECT_TRUE(menu_en(180, 11, "Fichiers d\"image", {"!vu"}));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(ServicesImagesEssai, ImagesFromAnotherScreenAndUnreadableFilesAreRefused) {
  motif(0);
  const Ecran dessin = ecran();
  // One byte short of a saved image.
  ecris("court.pic", std::string(112023, '\0'));
  script({"key Enter", "key Esc"});
  EXPECT_FALSE(ChargeImage(bgi::Copie));
  EXPECT_TRUE(contient("Format d\"image non compatible"));
  EXPECT_EQ(ecran(), dessin);
  // A name listed that cannot be opened.
  std::filesystem::remove(dossier / "court.pic");
  // A link to a target that does not exist appears in the directory but fails to open, which leads
  // to a different message from a wrong size.
  std::filesystem::create_symlink(dossier / "absent", dossier / "perdu.pic");
  textes.clear();
  script({"key Enter", "key Esc"});
  EXPECT_FALSE(ChargeImage(bgi::Copie));
  EXPECT_TRUE(message_en(30, 100, "Helas...", {"Fichier non trouve.", "Esc ou clic pour revenir au menu precedent"}));
  // Directories are not listed.
  std::filesystem::remove(dossier / "perdu.pic");
  std::filesystem::create_directory(dossier / "rep.pic");
  textes.clear();
  script({"key Esc"});
  EXPECT_FALSE(ChargeImage(bgi::Copie));
  EXPECT_TRUE(message_en(40, 120, "Helas...",
                         {"Pas de fichiers d\"image", "sur le repertoire specifie.", "Esc ou clic pour revenir au menu..."}));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(ServicesImagesEssai, IllegalNamesAreRefusedAndNothingIsWritten) {
  for (const char* nom : {"", "a/b", "..", "x..y", "a*", "b?", "c\\d"}) {
    textes.clear();
    // An empty name cannot be typed, so Enter alone confirms the empty line.
    if (*nom == '\0') {
      script({"key Enter", "key Esc"});
    } else {
      script({std::string("type ") + nom, "key Enter", "key Esc"});
    }
    SauveImage();
    EXPECT_TRUE(message_en(20, 100, "Catastrophe", {"Nom de fichier illegal.", "Esc ou clic pour revenir au menu precedent"}))
        << nom;
  }
  // A directory of that name cannot be replaced.
  std::filesystem::create_directory(dossier / "rep.pic");
  script({"type rep", "key Enter", "key Esc"});
  SauveImage();
  // The texts were last cleared at the start of the final loop pass, which wrote the message once;
  // this refusal makes two.
  EXPECT_EQ(compte("Nom de fichier illegal."), 2);
  // Only the directory remains, so none of the refused names left a file behind.
  EXPECT_EQ(fichiers(), std::vector<std::string>{"rep.pic"});
}

TEST_F(ServicesImagesEssai, NotEnoughRoomIsToldBeforeTheNameIsAsked) {
  OptionsHote.disque_libre_octets = 112023;
  script({"key Esc"});
  SauveImage();
  EXPECT_TRUE(message_en(20, 100, "Catastrophe",
                         {"Place sur disque insuffisante", "pour l'opération souhaitée.",
                          "Esc ou clic pour revenir au menu precedent"}));
  EXPECT_FALSE(contient("Nom du fichier de sauvegarde:"));
  EXPECT_TRUE(fichiers().empty());
  // The limit is inclusive: room for exactly one image is enough.
  OptionsHote.disque_libre_octets = 112024;
  script({"type juste", "key Enter"});
  SauveImage();
  EXPECT_EQ(fichiers(), std::vector<std::string>{"juste.pic"});
}

TEST_F(ServicesImagesEssai, DeletingAsksNoConfirmation) {
  motif(0);
  const Ecran dessin = ecran();
  // One byte is no valid image, yet the file is listed and deleted: its content plays no part
  // here.
  ecris("a.pic", "x");
  analyse({"type t", "type d", "key Enter", "key Esc"});
  EXPECT_TRUE(menu_en(30, 11, "Fichiers d\"image", {"a"}));
  EXPECT_TRUE(fichiers().empty());
  EXPECT_EQ(ecran(), dessin);
  // With no file left, the first Esc closes the message and the second leaves the analysis menu.
  analyse({"type t", "type d", "key Esc", "key Esc"});
  EXPECT_TRUE(message_en(20, 100, "Helas...",
                         {"Pas de fichier d\"image", "sur le repertoire specifie.",
                          "Esc ou clic pour revenir au menu principal..."}));
  EXPECT_EQ(ecran(), dessin);
}

TEST_F(ServicesImagesEssai, AttributesMenusKeepTheServicesOpen) {
  Probleme& p = LeProbleme;
  motif(0);
  const Ecran dessin = ecran();
  // Esc is ignored in the three menus; "0" is the tenth size.
  analyse({"type u", "type t", "type u", "key Esc", "type g", "key Esc", "type 0", "type j", "key Esc", "key Esc"});
  // Fonts count from 0, so "Gothique", the fifth entry, is 4; sizes count from 1, so the tenth is
  // 10.
  EXPECT_EQ(p.FonteEnrichissement, 4);
  EXPECT_EQ(p.TailleEnrichissement, 10);
  EXPECT_EQ(p.CouleurEnrichissement, 14);
  EXPECT_TRUE(menu_en(35, 75, "Fonte", {"Normale", "Triplex", "Petite", "Baton", "Gothique"}));
  EXPECT_TRUE(menu_en(35, 75, "Taille lettres", {"Taille normale x1", "Taille normale x2"}));
  EXPECT_TRUE(contient("Taille normale x10"));
  EXPECT_TRUE(menu_en(35, 75, "Couleur lettres", {" Noir", " Bleu", " Vert", " Cyan", " Rouge", " Magenta", " brUn",
                                                   " Gris clair", " gris Foncé"}));
  // A single title shows that the services menu stayed open beneath the three attribute menus;
  // hence the two Esc at the end of the script.
  EXPECT_EQ(compte("Services images"), 1);
  EXPECT_EQ(ecran(), dessin);
  // The menus start on the attributes in force.
  analyse({"type t", "type u", "key Enter", "key Enter", "key Enter", "key Esc", "key Esc"});
  EXPECT_EQ(p.FonteEnrichissement, 4);
  EXPECT_EQ(p.TailleEnrichissement, 10);
  EXPECT_EQ(p.CouleurEnrichissement, 14);
}

TEST_F(ServicesImagesEssai, ColourMenuMovesUpOnTheTwoColourScreen) {
  ForceGraphique(1, 4);
  analyse({"type t", "type u", "type n", "type 1", "type b", "key Esc", "key Esc"});
  // Only two colours are offered, and the box stands at row 15 instead of 75.
  EXPECT_TRUE(menu_en(35, 15, "Couleur lettres", {" Noir", " Bleu"}));
  EXPECT_EQ(LeProbleme.CouleurEnrichissement, 1);
}

TEST_F(ServicesImagesEssai, ClearingLeavesABlackScreenUnderTheAnalysisMenu) {
  motif(0);
  analyse({"type t", "type f", "key Esc"});
  EXPECT_EQ(compte("Services images"), 2);
  // Closing the menus must bring back the cleared screen, not the pattern that was there when they
  // opened.
  for (const std::uint8_t c : ecran()) ASSERT_EQ(c, 0);
}

TEST_F(ServicesImagesEssai, OtherPathChangesTheWorkingDirectory) {
  std::filesystem::create_directory(dossier / "sous");
  const std::string nouveau = (dossier / "sous").string();
  // The first Esc empties the path offered in the line editor; otherwise the new one would not be
  // typed on a blank line.
  analyse({"type t", "type a", "key Esc", "type " + nouveau, "key Enter", "key Esc", "key Esc"});
  // The directory is kept with a closing slash, even when typed without one.
  EXPECT_EQ(VersUtf8(LeProbleme.RepertoireProblemes), nouveau + "/");
  EXPECT_EQ(compte("Services images"), 1);
}

TEST_F(ServicesImagesEssai, ZoomEndsTheAnalysisMenuForARestart) {
  motif(0);
  // vorn1 explains the zoom before and warns after, in two boxes.
  if constexpr (Ordre == 1) {
    // Esc closes the explanation, the two Enter fix the corners, and the last Esc closes the
    // warning. Nothing is queued to leave the analysis menu, because the zoom ends it.
    analyse({"type t", "type l", "key Esc", "key Enter", "key Enter", "key Esc"});
  } else {
    analyse({"type t", "type l", "key Enter", "key Enter"});
  }
  // The restart is requested through this flag, while `retour` stays false so that the main menu
  // is not asked for.
  EXPECT_TRUE(LaCourse.RelanceLoupe);
  EXPECT_FALSE(retour);
}

}  // namespace
}  // namespace vorn
