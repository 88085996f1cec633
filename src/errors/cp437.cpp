// Code page 437 <-> UTF-8. Bytes below 128 are ASCII (control codes kept as
// they are); the upper half maps through one table of Unicode code points.
#include "errors/cp437.h"

#include <array>
#include <cstdint>

namespace vorn {

namespace {

// Unicode code points of the bytes 128..255, in byte order.
constexpr std::array<char32_t, 128> moitie_haute = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Has no four-byte form: the callers pass ASCII or an entry of moitie_haute, whose largest is
// 0x25A0, so three bytes are enough.
void ajoute_utf8(char32_t c, std::string& sortie) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    // 0xE9 gives 0xC3 0xA9: the top bits (3) go in the lead byte, the low six (0x29) in the next.
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads one UTF-8 character at pos (advanced past it); false if malformed.
bool lis_utf8(std::string_view texte, std::size_t& pos, char32_t& c) {
  // Plain char may be signed; without the cast, bytes from 0x80 up would go negative and fail the
  // range tests below.
  const auto octet = [&](std::size_t i) { return static_cast<std::uint8_t>(texte[i]); };
  // Needs pos < texte.size(), which the loop in DepuisUtf8 ensures.
  const std::uint8_t premier = octet(pos);
  std::size_t suite = 0;
  // Smallest code point that needs the sequence length found; anything lower is an overlong form.
  char32_t mini = 0;
  if (premier < 0x80) {
    c = premier;
    ++pos;
    return true;
  } else if ((premier & 0xE0) == 0xC0) {
    c = premier & 0x1F;
    suite = 1;
    mini = 0x80;
  } else if ((premier & 0xF0) == 0xE0) {
    c = premier & 0x0F;
    suite = 2;
    mini = 0x800;
  } else if ((premier & 0xF8) == 0xF0) {
    c = premier & 0x07;
    suite = 3;
    mini = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a character.
    return false;
  }
  // pos + suite is the index of the last byte needed, so this test must come before the loop reads
  // ahead.
  if (pos + suite >= texte.size()) return false;  // cut short
  for (std::size_t k = 1; k <= suite; ++k) {
    const std::uint8_t o = octet(pos + k);
    if ((o & 0xC0) != 0x80) return false;
    c = (c << 6) | (o & 0x3F);
  }
  // Refuses overlong forms (0xC0 0xAF decodes to 0x2F, below 0x80), surrogates and values past the
  // Unicode limit. pos moves only after this test.
  if (c < mini || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  pos += suite + 1;
  return true;
}

}  // namespace

std::string VersUtf8(const Chaine& texte) {
  std::string sortie;
  sortie.reserve(texte.size() * 2);
  for (const char brut : texte) {
    const auto o = static_cast<std::uint8_t>(brut);
    ajoute_utf8(o < 0x80 ? char32_t{o} : moitie_haute[o - 0x80], sortie);
  }
  return sortie;
}

bool DepuisUtf8(std::string_view texte, Chaine& resultat) {
  // Cleared first, so that each failure return below leaves it empty.
  resultat.clear();
  Chaine sortie;
  sortie.reserve(texte.size());
  std::size_t pos = 0;
  while (pos < texte.size()) {
    char32_t c = 0;
    if (!lis_utf8(texte, pos, c)) return false;
    if (c < 0x80) {
      sortie += static_cast<char>(c);
      continue;
    }
    // Linear search for the byte: é (0x00E9) is at index 2, hence 0x82. No code point appears
    // twice in the table, so the order of the search does not matter.
    std::size_t k = 0;
    while (k < moitie_haute.size() && moitie_haute[k] != c) ++k;
    if (k == moitie_haute.size()) return false;
    sortie += static_cast<char>(0x80 + k);
  }
  resultat = std::move(sortie);
  return true;
}

}  // namespace vorn
