// Our PNG writer against zlib: the chunks' checksums, and the image data
// inflated back to the rows given, for pictures that compress well and badly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render/png.h"

namespace vorn {
namespace {

// Reads four bytes from i as one big-endian number, the order PNG uses for chunk lengths, CRCs and
// image sizes. Each byte passes through uint8_t first: where char is signed, 0x89 would otherwise
// extend its sign over the higher bits. The caller keeps i + 3 inside the string.
std::uint32_t mot(const std::string& s, std::size_t i) {
  return (std::uint32_t{static_cast<std::uint8_t>(s[i])} << 24) | (std::uint32_t{static_cast<std::uint8_t>(s[i + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(s[i + 2])} << 8) | static_cast<std::uint8_t>(s[i + 3]);
}

struct Chunk {
  std::string type;
  std::string donnees;
};

// The chunks of a PNG file, each one's CRC checked against zlib's.
std::vector<Chunk> chunks(const std::string& png) {
  std::vector<Chunk> resultat;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::size_t i = 8;
  // A chunk without data still takes 12 bytes: length, type and CRC, four each.
  while (i + 12 <= png.size()) {
    const std::uint32_t n = mot(png, i);
    Chunk c{png.substr(i + 4, 4), png.substr(i + 8, n)};
    const auto* debut = reinterpret_cast<const Bytef*>(png.data() + i + 4);
    // The CRC covers the type and the data but not the length field, hence the start at i + 4 and
    // the n + 4 bytes.
    EXPECT_EQ(mot(png, i + 8 + n), crc32(0, debut, n + 4)) << c.type;
    EXPECT_EQ(Crc32(std::string_view(png).substr(i + 4, n + 4)), crc32(0, debut, n + 4));
    resultat.push_back(c);
    i += 12 + n;
  }
  EXPECT_EQ(i, png.size());
  return resultat;
}

// The 16 spare bytes let a slightly too long result come back at its real size, which uncompress
// stores in taille, so the caller's comparison shows the difference.
std::string inflate_tout(const std::string& z, std::size_t attendu) {
  std::string sortie(attendu + 16, '\0');
  uLongf taille = static_cast<uLongf>(sortie.size());
  const int r = uncompress(reinterpret_cast<Bytef*>(sortie.data()), &taille, reinterpret_cast<const Bytef*>(z.data()),
                           static_cast<uLong>(z.size()));
  EXPECT_EQ(r, Z_OK);
  sortie.resize(taille);
  return sortie;
}

TEST(PngWriter, ImageDataInflatesBackToTheRows) {
  struct Cas {
    const char* nom;
    int largeur, hauteur;
    bool rgb;
    int motif;  // 0 uniform, 1 noise, 2 stripes, 3 sparse dots
  };
  const Cas cas[] = {
      {"one pixel", 1, 1, false, 0},       {"uniform 1280x960", 1280, 960, false, 0},
      {"noise 640x350", 640, 350, false, 1}, {"stripes 1489x300 rgb", 1489, 300, true, 2},
      {"dots 720x348", 720, 348, false, 3}, {"noise rgb 300x200", 300, 200, true, 1},
  };
  // One generator with a fixed seed serves every case in turn, so reordering the cases changes the
  // noise and dots they get.
  std::mt19937 alea(12345);
  for (const Cas& c : cas) {
    const std::size_t par_ligne = static_cast<std::size_t>(c.largeur) * (c.rgb ? 3 : 1);
    std::vector<std::uint8_t> pixels(par_ligne * c.hauteur);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      switch (c.motif) {
        case 0: pixels[i] = 3; break;
        case 1: pixels[i] = static_cast<std::uint8_t>(alea() % (c.rgb ? 256 : 16)); break;
        // Runs of 7 equal bytes, from 0 to 160 in steps of 40. The count runs on across rows: with
        // 4467 bytes per row, the second starts at 4467 / 7 % 5 = 3, value 120.
        case 2: pixels[i] = static_cast<std::uint8_t>((i / 7) % 5 * 40); break;
        default: pixels[i] = alea() % 97 == 0 ? 15 : 0; break;
      }
    }
    std::string png;
    EcrivainPng ecrivain([&](std::string_view o) {
      png.append(o);
      return true;
    });
    // Sixteen entries cover the indexes the palette cases produce, at most 15.
    const std::vector<std::uint32_t> palette = c.rgb ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(16, 0x123456);
    ASSERT_TRUE(ecrivain.Debut(c.largeur, c.hauteur, palette, 48, 35)) << c.nom;
    for (int y = 0; y < c.hauteur; ++y) ASSERT_TRUE(ecrivain.Ligne(pixels.data() + y * par_ligne)) << c.nom;
    ASSERT_TRUE(ecrivain.Fin()) << c.nom;

    const std::vector<Chunk> liste = chunks(png);
    ASSERT_GE(liste.size(), 3u) << c.nom;
    EXPECT_EQ(liste.front().type, "IHDR");
    EXPECT_EQ(mot(liste.front().donnees, 0), static_cast<std::uint32_t>(c.largeur));
    EXPECT_EQ(mot(liste.front().donnees, 4), static_cast<std::uint32_t>(c.hauteur));
    EXPECT_EQ(liste.front().donnees[9], c.rgb ? 2 : 3);
    EXPECT_EQ(liste.back().type, "IEND");
    std::string z;
    bool phys = false;
    for (const Chunk& k : liste) {
      // The zlib stream may be cut anywhere between IDAT chunks, so it is joined before inflating.
      if (k.type == "IDAT") z += k.donnees;
      if (k.type == "pHYs") phys = mot(k.donnees, 0) == 48 && mot(k.donnees, 4) == 35 && k.donnees[8] == 0;
    }
    EXPECT_TRUE(phys) << c.nom;
    std::string attendu;
    for (int y = 0; y < c.hauteur; ++y) {
      // Each row starts with its filter type, 0 for none; the single pixel thus gives the two
      // bytes 0 and 3.
      attendu += '\0';
      attendu.append(reinterpret_cast<const char*>(pixels.data() + y * par_ligne), par_ligne);
    }
    const std::string brut = inflate_tout(z, attendu.size());
    EXPECT_TRUE(brut == attendu) << c.nom;
    EXPECT_EQ(Adler32(attendu), adler32(1, reinterpret_cast<const Bytef*>(attendu.data()), static_cast<uInt>(attendu.size())));
    // 960 rows of 1281 bytes make 1229760, so the file must stay under 12297 bytes. The single
    // pixel is left out, its headers outweighing its data.
    if (c.motif == 0 && c.largeur > 100) {
      EXPECT_LT(png.size(), attendu.size() / 100) << c.nom << ": a uniform picture compresses";
    }
  }
}

TEST(PngWriter, RefusesBadSizesMissingRowsAndAFailedOutput) {
  const auto vers_rien = [](std::string_view) { return true; };
  EcrivainPng vide(vers_rien);
  EXPECT_FALSE(vide.Debut(0, 10, {}));
  EcrivainPng palette(vers_rien);
  // One more entry than a one-byte index can reach.
  EXPECT_FALSE(palette.Debut(4, 4, std::vector<std::uint32_t>(257)));
  EcrivainPng court(vers_rien);
  ASSERT_TRUE(court.Debut(2, 2, {0, 0xFFFFFF}));
  const std::uint8_t ligne[2] = {0, 1};
  ASSERT_TRUE(court.Ligne(ligne));
  EXPECT_FALSE(court.Fin());
  int appels = 0;
  // Accepts two writes and refuses from the third on; whichever call meets the refusal, Fin has to
  // report it.
  EcrivainPng plein([&](std::string_view) { return ++appels < 3; });
  plein.Debut(2, 1, {0, 0xFFFFFF});
  plein.Ligne(ligne);
  EXPECT_FALSE(plein.Fin());
}

}  // namespace
}  // namespace vorn
