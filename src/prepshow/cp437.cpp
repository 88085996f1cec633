// UTF-8 to code page 437.
//
// The text is decoded one code point at a time with the strict UTF-8 rules; each
// code point below 0x80 is its own byte, any other is looked up in the table of the
// upper half of the code page (128 entries, searched in order: names are short).

#include "prepshow/cp437.h"

#include <array>
#include <cstdint>
#include <utility>

namespace vorn {

namespace {

// Unicode code points of the bytes 0x80..0xFF, in byte order.
constexpr std::array<char32_t, 128> moitie_haute = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One UTF-8 sequence:
//   00..7F | C2..DF suite | E0..EF suite suite | F0..F4 suite suite suite
// with suite = 80..BF, and the value neither overlong, a surrogate nor past U+10FFFF.
// Returns the length of the sequence at `debut`, or 0 when it is malformed.
std::size_t decode_sequence(std::string_view texte, std::size_t debut, char32_t& point) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(texte[i]); };
  const unsigned char tete = octet(debut);
  std::size_t longueur = 0;
  char32_t minimum = 0;
  if (tete < 0x80) {
    point = tete;
    return 1;
  } else if (tete >= 0xC2 && tete <= 0xDF) {
    longueur = 2;
    point = tete & 0x1F;
    minimum = 0x80;
  } else if (tete >= 0xE0 && tete <= 0xEF) {
    longueur = 3;
    point = tete & 0x0F;
    minimum = 0x800;
  } else if (tete >= 0xF0 && tete <= 0xF4) {
    longueur = 4;
    point = tete & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (texte.size() - debut < longueur) return 0;
  for (std::size_t i = 1; i < longueur; ++i) {
    const unsigned char suite = octet(debut + i);
    if ((suite & 0xC0) != 0x80) return 0;
    point = (point << 6) | (suite & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return longueur;
}

}  // namespace

Conversion Utf8VersCp437(std::string_view utf8, Chaine& cp437) {
  cp437.clear();
  Chaine resultat;
  resultat.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t point = 0;
    const std::size_t longueur = decode_sequence(utf8, i, point);
    if (longueur == 0) return {EtatConversion::Utf8Invalide, i, 1};
    if (point < 0x80) {
      resultat.push_back(static_cast<char>(point));
    } else {
      std::size_t rang = 0;
      while (rang < moitie_haute.size() && moitie_haute[rang] != point) ++rang;
      if (rang == moitie_haute.size()) return {EtatConversion::HorsCp437, i, longueur};
      resultat.push_back(static_cast<char>(0x80 + rang));
    }
    i += longueur;
  }
  cp437 = std::move(resultat);
  return {};
}

}  // namespace vorn
