// Reading snapshots back through libpng, for the tests and the desktop's
// image checks (not in the browser build). libpng reports errors by longjmp;
// the routines below keep no C++ object with a destructor alive across the
// calls that may jump.
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>

#include "base/ouverture.h"
#include "platform/instantane.h"

namespace vorn {

namespace {

// The standard EGA colours, for the colour numbers of RGB files read back.
const std::array<std::uint32_t, 16> couleurs_ega = CouleursEga;

// Reads the whole image as 8-bit indices (palette files) or RGB triplets.
// `lignes` is sized by the caller after the header is known; see LisInstantane.
struct LecturePng {
  png_uint_32 largeur = 0;
  png_uint_32 hauteur = 0;
  int type = 0;
  int profondeur = 0;
  // Zero-filled, so an entry the file does not define stays black.
  std::array<std::uint32_t, 256> palette{};
  // Entry count reported by the PLTE chunk; LisInstantane checks each index against it.
  int couleurs_palette = 0;
  AspectPixels aspect;
};

// Arms its own jump point: a libpng error in any call below lands back on the setjmp line, which
// then returns false. `l` belongs to the caller, so its fields do not depend on this frame.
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
      // Packed as 0xRRGGBB: red 0xAA, green 0x55, blue 0 give 0xAA5500.
      for (int i = 0; i < n && i < 256; ++i)
        l.palette[i] = (std::uint32_t{palette[i].red} << 16) | (std::uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    // Depths 1, 2 and 4 are spread to one byte per pixel, the row size LisInstantane expects.
    if (l.profondeur < 8) png_set_packing(png);
  } else {
    // These transforms bring the other colour types to three bytes per pixel.
    if (l.profondeur == 16) png_set_strip_16(png);
    if (l.type == PNG_COLOR_TYPE_GRAY || l.type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (l.type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  }
  // Must follow the transforms: png_get_rowbytes then reports the converted row size.
  png_read_update_info(png, info);
  return true;
}

// Needs a setjmp of its own, since the one in lis_entete died with that function's return.
// `lignes` must hold one pointer per image row, each to a full converted row.
bool lis_lignes(png_structp png, png_bytepp lignes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, lignes);
  png_read_end(png, nullptr);
  return true;
}

// Smallest squared RGB distance wins; the strict comparison keeps the lowest number on a tie. For
// 0x000010, black is at 16 * 16 = 256.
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

bool LisInstantane(const std::string& chemin, ImageLue& image, std::string& erreur) {
  // Reset first, so a failed read leaves an empty image.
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
  // Bounds the buffer to 16384 * 16384 * 3 = 805306368 bytes and keeps both sides within int.
  ok = ok && l.largeur > 0 && l.hauteur > 0 && l.largeur <= cote_max && l.hauteur <= cote_max;
  const bool indexee = l.type == PNG_COLOR_TYPE_PALETTE;
  const std::size_t par_pixel = indexee ? 1 : 3;
  std::vector<png_byte> donnees;
  std::vector<png_bytep> lignes;
  // libpng writes rowbytes per row, so a mismatch would overrun the buffer. At 640 wide it must be
  // 640 indexed, 1920 in RGB.
  if (ok && png_get_rowbytes(png, info) != l.largeur * par_pixel) ok = false;
  if (ok) {
    donnees.resize(std::size_t{l.largeur} * l.hauteur * par_pixel);
    // The pointers aim into `donnees`, which must not be resized after this.
    for (png_uint_32 y = 0; y < l.hauteur; ++y) lignes.push_back(donnees.data() + std::size_t{y} * l.largeur * par_pixel);
    ok = lis_lignes(png, lignes.data());
  }
  // Reached on success and failure alike, also when either structure could not be created.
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
      // An index past the palette keeps its number but shows as black.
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
