// PNG snapshots through libpng (their sizes and aspect: instantane_format.cpp). The file is written under a temporary name and
// renamed when complete, so a failed write never leaves a half-written image.
// libpng reports errors by longjmp; the routines below keep no C++ object with
// a destructor alive across the calls that may jump.
#include "platform/instantane.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <system_error>

#include "base/ouverture.h"

namespace vorn {

namespace {

// The standard EGA colours, for the colour numbers of RGB files read back.
const std::array<std::uint32_t, 16> couleurs_ega = VueEcran{}.palette;

// An image of colour numbers ready to be written: `pixels` row by row, each a
// palette index below `palette.size()`.
struct ImageIndexee {
  int largeur = 0;
  int hauteur = 0;
  const std::uint8_t* pixels = nullptr;
  std::vector<png_color> palette;
  AspectPixels aspect;  // pHYs written when both are positive
};

std::vector<png_color> palette_de(const VueEcran& ecran) {
  std::vector<png_color> palette(16);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t rgb = ecran.palette[i];
    palette[i].red = static_cast<png_byte>(rgb >> 16);
    palette[i].green = static_cast<png_byte>(rgb >> 8);
    palette[i].blue = static_cast<png_byte>(rgb);
  }
  return palette;
}

// Writes the rows; false when libpng failed.
bool ecris_png(std::FILE* f, const ImageIndexee& image, png_byte* ligne) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.largeur), static_cast<png_uint_32>(image.hauteur), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  if (image.aspect.x > 0 && image.aspect.y > 0)
    png_set_pHYs(png, info, image.aspect.x, image.aspect.y, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  const png_byte dernier = static_cast<png_byte>(image.palette.size() - 1);
  for (int y = 0; y < image.hauteur; ++y) {
    const std::uint8_t* source = image.pixels + static_cast<std::size_t>(y) * image.largeur;
    for (int x = 0; x < image.largeur; ++x) ligne[x] = std::min(static_cast<png_byte>(source[x]), dernier);
    png_write_row(png, ligne);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes `image` under a temporary name, then renames it to `chemin`.
bool ecris_fichier(const ImageIndexee& image, const std::string& chemin, std::string& erreur) {
  // Renamed over the target at the end: never over a device or a named pipe.
  if (!PeutRemplacer(chemin)) {
    erreur = chemin + " n'est pas un fichier ordinaire";
    return false;
  }
  const std::string provisoire = chemin + ".part";
  std::FILE* f = OuvreFlux(provisoire, "wb");
  if (f == nullptr) {
    erreur = "impossible de créer " + chemin;
    return false;
  }
  std::vector<png_byte> ligne(static_cast<std::size_t>(image.largeur));
  const bool ecrit = ecris_png(f, image, ligne.data());
  const bool ferme = std::fclose(f) == 0;
  std::error_code ec;
  if (!ecrit || !ferme) {
    std::filesystem::remove(provisoire, ec);
    erreur = "écriture impossible de " + chemin;
    return false;
  }
  std::filesystem::rename(provisoire, chemin, ec);
  if (ec) {
    std::filesystem::remove(provisoire, ec);
    erreur = "écriture impossible de " + chemin;
    return false;
  }
  return true;
}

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

// Reads the whole image as 8-bit indices (palette files) or RGB triplets.
// `lignes` is sized by the caller after the header is known; see LisInstantane.
struct LecturePng {
  png_uint_32 largeur = 0;
  png_uint_32 hauteur = 0;
  int type = 0;
  int profondeur = 0;
  std::array<std::uint32_t, 256> palette{};
  int couleurs_palette = 0;
  AspectPixels aspect;
};

bool lis_entete(png_structp png, png_infop info, std::FILE* f, LecturePng& l) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_read_info(png, info);
  l.largeur = png_get_image_width(png, info);
  l.hauteur = png_get_image_height(png, info);
  l.type = png_get_color_type(png, info);
  l.profondeur = png_get_bit_depth(png, info);
  png_uint_32 px = 0;
  png_uint_32 py = 0;
  int unite = 0;
  if (png_get_pHYs(png, info, &px, &py, &unite) != 0) l.aspect = {px, py};
  if (l.type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &palette, &n) != 0) {
      l.couleurs_palette = n;
      for (int i = 0; i < n && i < 256; ++i)
        l.palette[i] = (std::uint32_t{palette[i].red} << 16) | (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    if (l.profondeur < 8) png_set_packing(png);
  } else {
    if (l.profondeur == 16) png_set_strip_16(png);
    if (l.type == PNG_COLOR_TYPE_GRAY || l.type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (l.type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  }
  png_read_update_info(png, info);
  return true;
}

bool lis_lignes(png_structp png, png_bytepp lignes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, lignes);
  png_read_end(png, nullptr);
  return true;
}

int ega_le_plus_proche(std::uint32_t rgb) {
  int meilleure = 0;
  long distance_min = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = long((rgb >> 16) & 0xFF) - long((couleurs_ega[i] >> 16) & 0xFF);
    const long dg = long((rgb >> 8) & 0xFF) - long((couleurs_ega[i] >> 8) & 0xFF);
    const long db = long(rgb & 0xFF) - long(couleurs_ega[i] & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (distance_min < 0 || d < distance_min) distance_min = d, meilleure = i;
  }
  return meilleure;
}

}  // namespace

bool EcritInstantane(const VueEcran& ecran, const std::string& chemin, std::string& erreur, AspectPixels aspect) {
  if (!ecran_present(ecran, chemin, erreur)) return false;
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
  image.palette.push_back(png_color{0, 0, 0});
  return ecris_fichier(image, chemin, erreur);
}

bool LisInstantane(const std::string& chemin, ImageLue& image, std::string& erreur) {
  image = ImageLue{};
  std::FILE* f = OuvreFlux(chemin, "rb");
  if (f == nullptr) {
    erreur = "impossible d'ouvrir " + chemin;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  LecturePng l;
  bool ok = info != nullptr && lis_entete(png, info, f, l);
  constexpr png_uint_32 cote_max = 16384;
  ok = ok && l.largeur > 0 && l.hauteur > 0 && l.largeur <= cote_max && l.hauteur <= cote_max;
  const bool indexee = l.type == PNG_COLOR_TYPE_PALETTE;
  const std::size_t par_pixel = indexee ? 1 : 3;
  std::vector<png_byte> donnees;
  std::vector<png_bytep> lignes;
  if (ok && png_get_rowbytes(png, info) != l.largeur * par_pixel) ok = false;
  if (ok) {
    donnees.resize(std::size_t{l.largeur} * l.hauteur * par_pixel);
    for (png_uint_32 y = 0; y < l.hauteur; ++y) lignes.push_back(donnees.data() + std::size_t{y} * l.largeur * par_pixel);
    ok = lis_lignes(png, lignes.data());
  }
  png_destroy_read_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr, nullptr);
  std::fclose(f);
  if (!ok) {
    erreur = "image PNG illisible: " + chemin;
    return false;
  }
  image.largeur = static_cast<int>(l.largeur);
  image.hauteur = static_cast<int>(l.hauteur);
  image.aspect = l.aspect;
  const std::size_t n = std::size_t{l.largeur} * l.hauteur;
  image.couleurs.resize(n);
  image.rgb.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (indexee) {
      const png_byte indice = donnees[i];
      image.couleurs[i] = indice;
      image.rgb[i] = indice < l.couleurs_palette ? l.palette[indice] : 0;
    } else {
      const std::uint32_t rgb = (std::uint32_t{donnees[3 * i]} << 16) | (std::uint32_t{donnees[3 * i + 1]} << 8) |
                                donnees[3 * i + 2];
      image.rgb[i] = rgb;
      image.couleurs[i] = static_cast<std::uint8_t>(ega_le_plus_proche(rgb));
    }
  }
  return true;
}

}  // namespace vorn
