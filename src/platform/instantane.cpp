// PNG snapshots through our own writer (render/png.h), the same in
// every build (their sizes and aspect: instantane_format.cpp; reading them
// back: instantane_lecture.cpp). The file is written under a temporary name
// and renamed when complete, so a failed write never leaves a half-written
// image.
#include "platform/instantane.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "base/ouverture.h"
#include "base/temporaire.h"
#include "render/png.h"

namespace vorn {

namespace {

// An image of colour numbers ready to be written: `pixels` row by row, each a
// palette index below `palette.size()`.
struct ImageIndexee {
  int largeur = 0;
  int hauteur = 0;
  const std::uint8_t* pixels = nullptr;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  AspectPixels aspect;  // pHYs written when both are positive
};

std::vector<std::uint32_t> palette_de(const VueEcran& ecran) {
  std::vector<std::uint32_t> palette(16);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = ecran.palette[i] & 0xFFFFFF;
  return palette;
}

// Writes the rows; false when a write failed.
bool ecris_png(std::FILE* f, const ImageIndexee& image) {
  EcrivainPng png([f](std::string_view octets) { return std::fwrite(octets.data(), 1, octets.size(), f) == octets.size(); });
  if (!png.Debut(image.largeur, image.hauteur, image.palette, image.aspect.x, image.aspect.y)) return false;
  const std::uint8_t dernier = static_cast<std::uint8_t>(image.palette.size() - 1);
  std::vector<std::uint8_t> ligne(static_cast<std::size_t>(image.largeur));
  for (int y = 0; y < image.hauteur; ++y) {
    const std::uint8_t* source = image.pixels + static_cast<std::size_t>(y) * image.largeur;
    for (int x = 0; x < image.largeur; ++x) ligne[x] = std::min(source[x], dernier);
    if (!png.Ligne(ligne.data())) return false;
  }
  return png.Fin();
}

// Writes `image` under a temporary name, then renames it to `chemin`.
bool ecris_fichier(const ImageIndexee& image, const std::string& chemin, std::string& erreur) {
  // Renamed over the target at the end: never over a device or a named pipe.
  if (!PeutRemplacer(chemin)) {
    erreur = chemin + " n'est pas un fichier ordinaire";
    return false;
  }
  // The outputs' temporary file: removed by a signal, or by the next
  // snapshot of this name when the program was killed.
  FichierTemporaire provisoire(chemin);
  const int copie = provisoire.descripteur() < 0 ? -1 : ::dup(provisoire.descripteur());
  std::FILE* f = copie < 0 ? nullptr : ::fdopen(copie, "wb");
  if (f == nullptr) {
    if (copie >= 0) ::close(copie);
    erreur = "impossible de créer " + chemin;
    return false;
  }
  const bool ecrit = ecris_png(f, image);
  const bool ferme = std::fclose(f) == 0;
  if (!ecrit || !ferme || !provisoire.Remplace()) {
    erreur = "écriture impossible de " + chemin;
    return false;
  }
  return true;
}

// Both writers call this first, since the code after it reads `pixels` and divides or multiplies
// by the dimensions without further checks.
bool ecran_present(const VueEcran& ecran, const std::string& chemin, std::string& erreur) {
  if (ecran.pixels != nullptr && ecran.largeur > 0 && ecran.hauteur > 0) return true;
  erreur = "pas d'écran graphique à photographier pour " + chemin;
  return false;
}

// The colour numbers of `ecran` reduced to 0..15.
std::vector<std::uint8_t> couleurs_de(const VueEcran& ecran) {
  std::vector<std::uint8_t> c(ecran.pixels, ecran.pixels + static_cast<std::size_t>(ecran.largeur) * ecran.hauteur);
  for (std::uint8_t& v : c) v &= 0x0F;
  return c;
}

}  // namespace

bool EcritInstantane(const VueEcran& ecran, const std::string& chemin, std::string& erreur, AspectPixels aspect) {
  if (!ecran_present(ecran, chemin, erreur)) return false;
  // This copy must stay alive until ecris_fichier returns, since `image` only points into it.
  const std::vector<std::uint8_t> couleurs = couleurs_de(ecran);
  ImageIndexee image{ecran.largeur, ecran.hauteur, couleurs.data(), palette_de(ecran), aspect};
  return ecris_fichier(image, chemin, erreur);
}

bool EcritInstantane43(const VueEcran& ecran, const std::string& chemin, std::string& erreur, Format43& format) {
  if (!ecran_present(ecran, chemin, erreur)) return false;
  format = Format43De(ecran.largeur, ecran.hauteur);
  // The bars get a colour of their own after the 16, black whatever the palette.
  constexpr std::uint8_t barre = 16;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(format.largeur) * format.hauteur, barre);
  for (int y = 0; y < ecran.hauteur * format.facteur_y; ++y) {
    const std::uint8_t* source = ecran.pixels + static_cast<std::size_t>(y / format.facteur_y) * ecran.largeur;
    std::uint8_t* cible = pixels.data() + static_cast<std::size_t>(y + format.marge_y) * format.largeur + format.marge_x;
    for (int x = 0; x < ecran.largeur * format.facteur_x; ++x) cible[x] = source[x / format.facteur_x] & 0x0F;
  }
  ImageIndexee image{format.largeur, format.hauteur, pixels.data(), palette_de(ecran), {1, 1}};
  image.palette.push_back(0x000000);
  return ecris_fichier(image, chemin, erreur);
}

}  // namespace vorn
