// Build-time generator of the bitmap fonts of the graphics library: 8 x 8
// (the graphics font) and 8 x 16 (the text screen).
//
// Usage: police8x8 CONSOLE_FONT.psf[.gz] OUTPUT.cpp
//
// Reads a Linux console font (PSF version 1 or 2, optionally gzip-compressed)
// of 8 x 8 or 8 x 16 glyphs with a Unicode table, and writes a C++ source
// defining vorn::bgi::Police8x8 (or Police8x16), the 256 glyphs of code page
// 437 in code order, each 8 (16) rows with the leftmost pixel in the high bit.
//
// Code page 437 to Unicode: bytes 0x20..0x7E are ASCII, the upper half comes
// from the C library's converter (IBM437), the graphic symbols of 0x01..0x1F
// and 0x7F from the table below. A character the console font lacks is looked
// up under a near-identical code point (keep in step with remplacements), the
// reversed not sign is mirrored from the not sign, and anything still missing
// stays blank and is listed in the generated file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::size_t hauteur_max = 16;
using Glyphe = std::array<std::uint8_t, hauteur_max>;  // the rows of the font's height, then zeros

// Graphic symbols shown for the control codes 0x01..0x1F on the original screen.
constexpr std::array<char32_t, 32> symboles_controle = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t maison = 0x2302;  // 0x7F

// Near-identical code points tried when a character is absent from the font.
const std::map<char32_t, char32_t> remplacements = {
    {0x25BA, 0x25B6},  // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer -> triangle
    {0x03B2, 0x00DF},  // beta -> sharp s
    {0x00DF, 0x03B2},
    {0x03BC, 0x00B5},  // mu -> micro sign
    {0x00B5, 0x03BC},
    {0x2219, 0x00B7},  // bullet operator -> middle dot
    {0x03A9, 0x2126},  // omega -> ohm sign
};
constexpr char32_t non_inverse = 0x2310;
constexpr char32_t non = 0x00AC;

bool lis_fichier(const char* nom, std::vector<std::uint8_t>& donnees) {
  gzFile f = gzopen(nom, "rb");  // reads plain files unchanged too
  if (f == nullptr) return false;
  std::array<std::uint8_t, 65536> tampon{};
  int lus = 0;
  while ((lus = gzread(f, tampon.data(), static_cast<unsigned>(tampon.size()))) > 0) {
    donnees.insert(donnees.end(), tampon.begin(), tampon.begin() + lus);
  }
  gzclose(f);
  return lus == 0 && !donnees.empty();
}

// Decodes one UTF-8 sequence at p (PSF2 tables); returns its length, 0 on error.
std::size_t decode_utf8(const std::uint8_t* p, std::size_t reste, char32_t& c) {
  if (reste == 0) return 0;
  std::uint8_t b = p[0];
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > reste) return 0;
  c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (p[i] & 0x3F);
  return n;
}

// Fills glyphes and carte (code point -> glyph index) from a PSF font.
bool analyse_psf(const std::vector<std::uint8_t>& d, std::vector<Glyphe>& glyphes,
                 std::map<char32_t, std::size_t>& carte, std::size_t& hauteur_police, std::string& erreur) {
  std::size_t nombre = 0, taille = 0, debut = 0, largeur = 8, hauteur = 0;
  bool psf2 = false, table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    nombre = (d[2] & 1) ? 512 : 256;
    table = (d[2] & 6) != 0;
    hauteur = taille = d[3];
    debut = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    auto mot = [&](std::size_t i) {
      return static_cast<std::size_t>(d[i] | d[i + 1] << 8 | d[i + 2] << 16 | d[i + 3] << 24);
    };
    psf2 = true;
    debut = mot(8);
    table = (mot(12) & 1) != 0;
    nombre = mot(16);
    taille = mot(20);
    hauteur = mot(24);
    largeur = mot(28);
  } else {
    erreur = "not a PSF console font";
    return false;
  }
  if (largeur != 8 || (hauteur != 8 && hauteur != 16) || taille != hauteur) {
    erreur = "the console font is neither 8 x 8 nor 8 x 16";
    return false;
  }
  hauteur_police = hauteur;
  if (!table) {
    erreur = "the console font has no Unicode table";
    return false;
  }
  if (debut + nombre * taille > d.size()) {
    erreur = "the console font is truncated";
    return false;
  }
  glyphes.resize(nombre);
  for (std::size_t g = 0; g < nombre; ++g) {
    std::memcpy(glyphes[g].data(), &d[debut + g * taille], taille);
  }
  std::size_t i = debut + nombre * taille;
  for (std::size_t g = 0; g < nombre && i < d.size(); ++g) {
    bool sequence = false;  // code points after a sequence marker name combinations: skipped
    if (!psf2) {
      for (; i + 1 < d.size(); i += 2) {
        char32_t v = d[i] | d[i + 1] << 8;
        if (v == 0xFFFF) { i += 2; break; }
        if (v == 0xFFFE) { sequence = true; continue; }
        if (!sequence) carte.emplace(v, g);
      }
    } else {
      while (i < d.size()) {
        if (d[i] == 0xFF) { ++i; break; }
        if (d[i] == 0xFE) { sequence = true; ++i; continue; }
        char32_t c = 0;
        std::size_t n = decode_utf8(&d[i], d.size() - i, c);
        if (n == 0) { erreur = "bad UTF-8 in the Unicode table"; return false; }
        if (!sequence) carte.emplace(c, g);
        i += n;
      }
    }
  }
  return true;
}

// Unicode code point of each code page 437 byte.
bool table_cp437(std::array<char32_t, 256>& unicode) {
  for (int c = 0; c < 32; ++c) unicode[c] = symboles_controle[c];
  for (int c = 32; c < 127; ++c) unicode[c] = static_cast<char32_t>(c);
  unicode[127] = maison;
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (int c = 128; c < 256; ++c) {
    char entree = static_cast<char>(c);
    std::array<unsigned char, 8> sortie{};
    char* pe = &entree;
    char* ps = reinterpret_cast<char*>(sortie.data());
    std::size_t ne = 1, ns = sortie.size();
    if (iconv(cd, &pe, &ne, &ps, &ns) == static_cast<std::size_t>(-1) || ns != 4) {
      iconv_close(cd);
      return false;
    }
    unicode[c] = sortie[0] | sortie[1] << 8 | sortie[2] << 16 | static_cast<char32_t>(sortie[3]) << 24;
  }
  iconv_close(cd);
  return true;
}

Glyphe miroir(const Glyphe& g) {
  Glyphe m{};
  for (std::size_t r = 0; r < hauteur_max; ++r) {
    std::uint8_t b = g[r], inverse = 0;
    for (int k = 0; k < 8; ++k) inverse = static_cast<std::uint8_t>(inverse | (((b >> k) & 1) << (7 - k)));
    m[r] = inverse;
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONSOLE_FONT.psf.gz OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  std::vector<std::uint8_t> donnees;
  if (!lis_fichier(argv[1], donnees)) {
    std::fprintf(stderr, "police8x8: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<Glyphe> glyphes;
  std::map<char32_t, std::size_t> carte;
  std::string erreur;
  std::size_t hauteur = 8;
  if (!analyse_psf(donnees, glyphes, carte, hauteur, erreur)) {
    std::fprintf(stderr, "police8x8: %s: %s\n", argv[1], erreur.c_str());
    return 1;
  }
  std::array<char32_t, 256> unicode{};
  if (!table_cp437(unicode)) {
    std::fprintf(stderr, "police8x8: no IBM437 converter in the C library\n");
    return 1;
  }

  std::array<Glyphe, 256> police{};
  std::string manquants;
  for (int c = 1; c < 256; ++c) {
    char32_t u = unicode[c];
    auto trouve = carte.find(u);
    if (trouve == carte.end()) {
      auto r = remplacements.find(u);
      if (r != remplacements.end()) trouve = carte.find(r->second);
    }
    if (trouve != carte.end()) {
      police[c] = glyphes[trouve->second];
    } else if (u == non_inverse && carte.count(non) != 0) {
      police[c] = miroir(glyphes[carte.at(non)]);
    } else {
      char texte[16];
      std::snprintf(texte, sizeof texte, " %02X", c);
      manquants += texte;
    }
  }

  std::FILE* sortie = std::fopen(argv[2], "w");
  if (sortie == nullptr) {
    std::fprintf(stderr, "police8x8: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(sortie,
               "// Generated at build time by tools/police8x8.cpp from %s: do not edit.\n"
               "// Code page 437 characters absent from that font (blank):%s\n"
               "#include \"bgi/police8x%zu.h\"\n\n"
               "namespace vorn::bgi {\n\n"
               "const std::array<std::array<std::uint8_t, %zu>, 256> Police8x%zu = {{\n",
               argv[1], manquants.empty() ? " none" : manquants.c_str(), hauteur, hauteur, hauteur);
  for (int c = 0; c < 256; ++c) {
    std::fprintf(sortie, "    {{");
    for (std::size_t r = 0; r < hauteur; ++r) std::fprintf(sortie, "0x%02X%s", police[c][r], r + 1 < hauteur ? ", " : "");
    std::fprintf(sortie, "}},  // %02X\n", c);
  }
  std::fprintf(sortie, "}};\n\n}  // namespace vorn::bgi\n");
  bool ok = std::fclose(sortie) == 0;
  if (!ok) std::fprintf(stderr, "police8x8: cannot write %s\n", argv[2]);
  return ok ? 0 : 1;
}
