// Code page 437 tables. The upper half is the IBM PC character set (accented
// letters, box drawing, Greek and mathematical signs); the lower control codes
// have screen glyphs, used when text drawn on screen is written out.
#include "base/cp437.h"

#include <array>

namespace vorn {

namespace {

// Keep in step with the code page: entry i is byte 0x80 + i.
constexpr std::array<char32_t, 128> haut = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Screen glyphs of bytes 0..31 (0 shows blank).
constexpr std::array<char32_t, 32> glyphes_bas = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t glyphe_7f = 0x2302;

// Look-alike characters a host keyboard or editor may produce.
struct Equivalent {
  char32_t c;
  unsigned char octet;
};
constexpr std::array<Equivalent, 4> equivalents = {{
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2211, 0xE4},  // n-ary sum for sigma
}};

void ajoute_utf8(std::string& sortie, char32_t c) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Cp437VersUnicode(unsigned char octet, bool glyphes) {
  if (octet >= 0x80) return haut[octet - 0x80];
  if (glyphes) {
    if (octet < 32) return glyphes_bas[octet];
    if (octet == 0x7F) return glyphe_7f;
  }
  return octet;
}

int UnicodeVersCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (std::size_t i = 0; i < haut.size(); ++i) {
    if (haut[i] == c) return static_cast<int>(0x80 + i);
  }
  for (std::size_t i = 1; i < glyphes_bas.size(); ++i) {
    if (glyphes_bas[i] == c) return static_cast<int>(i);
  }
  if (c == glyphe_7f) return 0x7F;
  for (const Equivalent& e : equivalents) {
    if (e.c == c) return e.octet;
  }
  return -1;
}

std::string Cp437VersUtf8(const Chaine& texte, bool glyphes) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (char octet : texte) ajoute_utf8(sortie, Cp437VersUnicode(static_cast<unsigned char>(octet), glyphes));
  return sortie;
}

bool DecodeUtf8(std::string_view utf8, std::size_t& position, char32_t& c) {
  if (position >= utf8.size()) return false;
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char premier = octet(position);
  int suite = 0;
  char32_t valeur = 0;
  char32_t minimum = 0;
  if (premier < 0x80) {
    c = premier;
    ++position;
    return true;
  } else if ((premier & 0xE0) == 0xC0) {
    suite = 1, valeur = premier & 0x1F, minimum = 0x80;
  } else if ((premier & 0xF0) == 0xE0) {
    suite = 2, valeur = premier & 0x0F, minimum = 0x800;
  } else if ((premier & 0xF8) == 0xF0) {
    suite = 3, valeur = premier & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  if (position + static_cast<std::size_t>(suite) >= utf8.size()) return false;
  for (int i = 1; i <= suite; ++i) {
    const unsigned char o = octet(position + i);
    if ((o & 0xC0) != 0x80) return false;
    valeur = (valeur << 6) | (o & 0x3F);
  }
  if (valeur < minimum || valeur > 0x10FFFF || (valeur >= 0xD800 && valeur <= 0xDFFF)) return false;
  c = valeur;
  position += suite + 1;
  return true;
}

ConversionCp437 ConvertitVersCp437(std::string_view utf8, Chaine& cp437, bool stricte) {
  cp437.clear();
  Chaine resultat;
  resultat.reserve(utf8.size());
  std::size_t position = 0;
  while (position < utf8.size()) {
    const std::size_t debut = position;
    char32_t c = 0;
    if (!DecodeUtf8(utf8, position, c)) return {EtatConversion::Utf8Invalide, debut, 1};
    int octet = UnicodeVersCp437(c);
    // Strict: a character beyond ASCII must be one of the upper half itself.
    if (stricte && c >= 0x80 && (octet < 0x80 || haut[octet - 0x80] != c)) octet = -1;
    if (octet < 0) return {EtatConversion::HorsCp437, debut, position - debut};
    resultat += static_cast<char>(octet);
  }
  cp437 = std::move(resultat);
  return {};
}

bool Utf8VersCp437(std::string_view utf8, Chaine& texte) {
  return ConvertitVersCp437(utf8, texte, false).etat == EtatConversion::Ok;
}

std::string VersUtf8(const Chaine& texte) { return Cp437VersUtf8(texte, false); }

bool DepuisUtf8(std::string_view texte, Chaine& resultat) {
  if (Utf8VersCp437(texte, resultat)) return true;
  resultat.clear();
  return false;
}

}  // namespace vorn
