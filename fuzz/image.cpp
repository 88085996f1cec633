// Screen image files (".pic"): a valid image of the mode, patched and cut or
// lengthened as the input says, is accepted exactly when its size is four
// records and each record's header is its strip's, and putting an accepted
// one on the screen (in any of the five put modes) stays within the screen.
// Input: one byte choosing the mode (640 x 200 two colours or 640 x 350
// sixteen), one of put mode, two of length change, then patches of four
// bytes (a 24-bit offset and the byte to write there).
#include <array>
#include <cstdint>
#include <vector>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/fichier_image.h"
#include "graphics/graphique.h"
#include "hote.h"

namespace {

using namespace vorn;

struct ModeEssai {
  int pilote;
  int mode;
};
constexpr std::array<ModeEssai, 2> modes = {{{bgi::PiloteCGA, 4}, {bgi::PiloteEGA, 1}}};

// The screen's own image in each mode, taken once.
std::array<std::vector<std::uint8_t>, modes.size()> images_valides;

void passe_en_mode(std::size_t choix) {
  static std::size_t courant = modes.size();
  if (choix == courant) return;
  courant = choix;
  bgi::PoseCarteDetectee(modes[choix].pilote, modes[choix].mode);
  InitCoucheGraphique();
  PoseArretSurErreur(false);
  ForceGraphique(modes[choix].pilote, modes[choix].mode);
  fuzz::Verifie(LisErreur() == 0, "graphics did not start");
  if (images_valides[choix].empty()) {
    // Something other than a blank screen, so that the image has content.
    bgi::Ligne(0, 0, bgi::MaxX(), bgi::MaxY());
    images_valides[choix] = ImageEcran();
    fuzz::Verifie(images_valides[choix].size() == 4 * TailleEnregistrementImage() &&
                      ImageCompatible(images_valides[choix]),
                  "the screen's own image is refused");
  }
}

std::uint16_t mot(const std::vector<std::uint8_t>& v, std::size_t i) {
  return static_cast<std::uint16_t>(v[i] | (v[i + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static const bool pret = [] {
    fuzz::InstalleHote();
    return true;
  }();
  (void)pret;
  fuzz::Lecteur lecteur(donnees, taille);
  const std::size_t choix = lecteur.octet() % modes.size();
  passe_en_mode(choix);
  const int mode_pose = lecteur.octet() % 5;
  const int changement = static_cast<std::int16_t>(lecteur.octet() | (lecteur.octet() << 8));

  std::vector<std::uint8_t> contenu = images_valides[choix];
  const std::size_t s = TailleEnregistrementImage();
  if (changement % 7 == 0) {
    const long longueur = static_cast<long>(contenu.size()) + changement / 7;
    contenu.resize(static_cast<std::size_t>(std::max(0L, longueur)), 0x55);
  }
  for (;;) {
    const std::uint8_t a = lecteur.octet(), b = lecteur.octet(), c = lecteur.octet();
    const std::uint8_t valeur = lecteur.octet();
    if (a == 0 && b == 0 && c == 0 && valeur == 0) break;
    if (contenu.empty()) break;
    const std::size_t position = (static_cast<std::size_t>(a) | (b << 8) | (static_cast<std::size_t>(c) << 16)) % contenu.size();
    contenu[position] = valeur;
  }

  bool attendu = contenu.size() == 4 * s;
  const std::array<BandeImage, 4> bandes = BandesImage();
  for (std::size_t i = 0; i < bandes.size() && attendu; ++i) {
    attendu = mot(contenu, i * s) == bandes[i].droite - bandes[i].gauche && mot(contenu, i * s + 2) == bgi::MaxY();
  }
  fuzz::Verifie(ImageCompatible(contenu) == attendu, "an image accepted or refused against its headers");
  const int largeur = bgi::MaxX(), hauteur = bgi::MaxY();
  PoseImageEcran(contenu, mode_pose);
  fuzz::Verifie(bgi::MaxX() == largeur && bgi::MaxY() == hauteur, "the screen changed size");
  return 0;
}
