// The image services menu and its file actions.
//
// Menus on the screen. The services menu is drawn over the analysis menu.
// Loading, saving, annotating and the zoom take both menus off the screen
// first (loading after its combine mode is chosen); deleting works with both
// on the screen. "Autre chemin" and the annotation attributes leave the
// services menu open for another choice; every other choice, and Esc, leave
// it.
//
// Juxtaposing: the present picture is squeezed into one half and kept in two
// blocks, the file is loaded over the whole screen and squeezed into the other
// half, and the two blocks are or-ed back onto the black half. A load that
// does not happen (Esc in the list, a refused file) still squeezes what the
// screen shows into the other half.
#include "analysis/services_images.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/enrichissement.h"
#include "analysis/zoom.h"
#include "bgi/bgi.h"
#include "entry/repertoire.h"
#include "base/cp437.h"
#include "graphics/fichier_image.h"
#include "problem/probleme.h"
#include "simulation/course.h"
#include "ui/choix_fichier.h"
#include "ui/choix_impose.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

const Chaine retour_precedent = "Esc ou clic pour revenir au menu precedent";

void redessine(Menu& menu) {
  menu.SurbrillanceAffichee = false;
  AfficheMenu(menu);
}

std::string chemin_image(const std::string& fichier) { return VersUtf8(LeProbleme.RepertoireProblemes) + fichier; }

std::vector<std::string> images() {
  return FichiersExtension(CheminRepertoire(LeProbleme.RepertoireProblemes), ".pic");
}

void non_trouve() { AfficheMessage(30, 100, "Helas...", {"Fichier non trouve.", retour_precedent}); }

void catastrophe(const std::vector<Chaine>& lignes) {
  std::vector<Chaine> texte = lignes;
  texte.push_back(retour_precedent);
  AfficheMessage(20, 100, "Catastrophe", texte);
}

bool nom_illegal(const Chaine& nom) {
  if (nom.empty() || nom.find("..") != Chaine::npos) return true;
  for (const char c : nom) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || c == '/' || c == '\\' || c == '*' || c == '?') return true;
  }
  return false;
}

// Two neighbouring pixels of the screen as one.
int combine(int a, int b) { return a == b ? a : (a + b) & bgi::MaxCouleur(); }

void noircit(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) bgi::PosePixel(x, y, 0);
  }
}

// The two blocks that keep one half of the screen: the rectangles a and b.
struct Moitie {
  std::vector<std::uint8_t> a, b;
  int ax = 0, ay = 0, bx = 0, by = 0;
};

Moitie garde(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) {
  Moitie m;
  m.a.resize(bgi::TailleImage(ax1, ay1, ax2, ay2));
  m.b.resize(bgi::TailleImage(bx1, by1, bx2, by2));
  bgi::LisImage(ax1, ay1, ax2, ay2, m.a);
  bgi::LisImage(bx1, by1, bx2, by2, m.b);
  m.ax = ax1;
  m.ay = ay1;
  m.bx = bx1;
  m.by = by1;
  return m;
}

void rends(const Moitie& m) {
  bgi::PoseImage(m.ax, m.ay, m.a, bgi::Ou);
  bgi::PoseImage(m.bx, m.by, m.b, bgi::Ou);
}

void juxtapose_horizontal() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  TasseAGauche();
  const Moitie gauche = garde(0, 0, w / 4, h, w / 4 + 1, 0, w / 2, h);
  ChargeImage(bgi::Copie);
  TasseADroite();
  rends(gauche);
}

void juxtapose_vertical() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  TasseEnHaut();
  const Moitie haut = garde(0, 0, w, h / 4, 0, h / 4 + 1, w, h / 2);
  ChargeImage(bgi::Copie);
  TasseEnBas();
  rends(haut);
}

// Item 1: the combine mode, then the load with both menus removed.
void charge(Menu& services, Menu& analyse) {
  Menu mode;
  InitMenu(45, 75, "Mode:", {"Et ecrase pr\x82" "c\x82" "dente", "Superpose", "Juxtapose horizontal", "juxtapose Vertical"},
           2, "esjv", mode);
  AfficheMenu(mode);
  const int choix = ChoixMenuImpose(mode);
  RetireMenu(mode);
  RetireMenu(services);
  RetireMenu(analyse);
  switch (choix) {
    case 1:
      ChargeImage(bgi::Copie);
      break;
    case 2:
      ChargeImage(bgi::Ou);
      break;
    case 3:
      juxtapose_horizontal();
      break;
    default:
      juxtapose_vertical();
      break;
  }
  redessine(analyse);
}

// Item 6: font, size and colour of the annotations.
void attributs() {
  Probleme& p = LeProbleme;
  Menu fonte;
  InitMenu(35, 75, "Fonte", {"Normale", "Triplex", "Petite", "Baton", "Gothique"}, p.FonteEnrichissement + 1, "ntpbg",
           fonte);
  AfficheMenu(fonte);
  p.FonteEnrichissement = static_cast<Integer16>(ChoixMenuImpose(fonte) - 1);
  RetireMenu(fonte);

  std::vector<Chaine> tailles;
  for (int i = 1; i <= 10; ++i) tailles.push_back("Taille normale x" + std::to_string(i));
  Menu taille;
  InitMenu(35, 75, "Taille lettres", tailles, p.TailleEnrichissement, "1234567890", taille);
  AfficheMenu(taille);
  p.TailleEnrichissement = static_cast<Integer16>(ChoixMenuImpose(taille));
  RetireMenu(taille);

  Menu couleur;
  InitMenu(35, bgi::ModeGraphiqueCourant() == 4 ? 15 : 75, "Couleur lettres",
           {" Noir", " Bleu", " Vert", " Cyan", " Rouge", " Magenta", " brUn", " Gris clair", " gris Fonc\x82",
            " blEu clair", " verT clair", " cYan clair", " rOuge clair", " magenta claIr", " Jaune", " blAnc"},
           p.CouleurEnrichissement + 1, "nbvcrmugfetyoija", couleur);
  AfficheMenu(couleur);
  p.CouleurEnrichissement = static_cast<Integer16>(ChoixMenuImpose(couleur) - 1);
  RetireMenu(couleur);
}

// Item 8: the whole screen black, both menus drawn again, the services menu
// removed (it takes the black screen with it as its background).
void efface_ecran(Menu& services, Menu& analyse) {
  RetireMenu(services);
  RetireMenu(analyse);
  noircit(0, 0, bgi::MaxX(), bgi::MaxY());
  redessine(analyse);
  redessine(services);
  RetireMenu(services);
}

}  // namespace

void ServicesImages(Menu& analyse) {
  Menu services;
  InitMenu(25, 60, "Services images",
           {"Charge image", "Sauve Image", "Detruit image", "Autre chemin", "Enrichit", "attribUts d'enrichissement",
            "Loupe", "eFface"},
           1, "csdaeulf", services);
  services.NumeroAide = 8;
  AfficheMenu(services);
  for (;;) {
    switch (ChoixMenu(services)) {
      case 1:
        charge(services, analyse);
        return;
      case 2:
        RetireMenu(services);
        RetireMenu(analyse);
        SauveImage();
        redessine(analyse);
        return;
      case 3:
        DetruitImage();
        RetireMenu(services);
        return;
      case 4:
        SaisieRepertoire(LeProbleme.RepertoireProblemes);
        break;
      case 5:
        RetireMenu(services);
        RetireMenu(analyse);
        Enrichit();
        redessine(analyse);
        return;
      case 6:
        attributs();
        break;
      case 7:
        RetireMenu(services);
        RetireMenu(analyse);
        ZoomFenetre();
        LaCourse.RelanceLoupe = true;
        return;
      case 8:
        efface_ecran(services, analyse);
        return;
      default:
        RetireMenu(services);
        return;
    }
  }
}

bool ChargeImage(int mode) {
  const std::vector<std::string> fichiers = images();
  if (fichiers.empty()) {
    AfficheMessage(40, 120, "Helas...",
                   {"Pas de fichiers d\"image", "sur le repertoire specifie.", "Esc ou clic pour revenir au menu..."});
    return false;
  }
  const std::optional<std::string> fichier = ChoixFichier(fichiers, 180, 11, "Fichiers d\"image");
  if (!fichier) return false;
  switch (ChargeFichierImage(chemin_image(*fichier), mode)) {
    case StatutImage::Correct:
      return true;
    case StatutImage::Incompatible:
      AfficheMessage(30, 100, "Helas...",
                     {"Format d\"image non compatible", "avec la r\x82solution de votre ecran.", retour_precedent});
      return false;
    default:
      non_trouve();
      return false;
  }
}

void SauveImage() {
  const Chaine& repertoire = LeProbleme.RepertoireProblemes;
  const std::vector<Chaine> place = {"Place sur disque insuffisante", "pour l'op\x82ration souhait\x82" "e."};
  if (!PlacePourImage(CheminRepertoire(repertoire))) {
    catastrophe(place);
    return;
  }
  const Chaine nom = SaisieLigne("Nom du fichier de sauvegarde:", "(sans repertoire ni extension): ", "");
  if (nom_illegal(nom)) {
    catastrophe({"Nom de fichier illegal."});
    return;
  }
  switch (EcritFichierImage(VersUtf8(repertoire + nom) + ".pic")) {
    case StatutImage::Correct:
      break;
    case StatutImage::ErreurEcriture:
      catastrophe(place);
      break;
    default:
      catastrophe({"Nom de fichier illegal."});
      break;
  }
}

void DetruitImage() {
  const std::vector<std::string> fichiers = images();
  if (fichiers.empty()) {
    AfficheMessage(20, 100, "Helas...",
                   {"Pas de fichier d\"image", "sur le repertoire specifie.",
                    "Esc ou clic pour revenir au menu principal..."});
    return;
  }
  const std::optional<std::string> fichier = ChoixFichier(fichiers, 30, 11, "Fichiers d\"image");
  if (!fichier) return;
  switch (DetruitFichier(chemin_image(*fichier))) {
    case Destruction::Faite:
      break;
    case Destruction::Absent:
      non_trouve();
      break;
    case Destruction::Refusee:
      catastrophe({"Destruction du fichier impossible."});
      break;
  }
}

void TasseAGauche() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  for (int i = 0; i <= w / 2; ++i) {
    for (int y = 0; y <= h; ++y) bgi::PosePixel(i, y, combine(bgi::LisPixel(2 * i, y), bgi::LisPixel(2 * i + 1, y)));
  }
  noircit(w / 2 + 1, 0, w, h);
}

void TasseADroite() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  for (int i = w; i >= w / 2 + 1; --i) {
    const int c = 2 * i - w;
    for (int y = 0; y <= h; ++y) bgi::PosePixel(i, y, combine(bgi::LisPixel(c - 1, y), bgi::LisPixel(c, y)));
  }
  noircit(0, 0, w / 2, h);
}

void TasseEnHaut() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  for (int i = 0; i <= h / 2; ++i) {
    for (int x = 0; x <= w; ++x) bgi::PosePixel(x, i, combine(bgi::LisPixel(x, 2 * i), bgi::LisPixel(x, 2 * i + 1)));
  }
  noircit(0, h / 2 + 1, w, h);
}

void TasseEnBas() {
  const int w = bgi::MaxX(), h = bgi::MaxY();
  for (int i = h; i >= h / 2 + 1; --i) {
    const int c = 2 * i - h;
    for (int x = 0; x <= w; ++x) bgi::PosePixel(x, i, combine(bgi::LisPixel(x, c - 1), bgi::LisPixel(x, c)));
  }
  noircit(0, 0, w, h / 2);
}

}  // namespace vorn
