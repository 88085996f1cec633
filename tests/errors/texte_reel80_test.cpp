// Reel80's text conversions (errors/texte_reel80.h) held against the
// desktop's std::from_chars and std::to_chars of the x87 long double. The
// wide format is the build machine's __float128, as the browser's is its
// 113-bit long double: the same rounding twice, the same halfway cases.
#include "errors/texte_reel80.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "errors/texte_reel.h"

extern "C" __float128 strtoflt128(const char* texte, char** fin);
extern "C" int quadmath_snprintf(char* tampon, std::size_t taille, const char* format, ...);

namespace vorn {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the desktop's conversions are the reference");

struct BibliothequeQuad {
  static __float128 Lis(const char* texte, char** fin) { return strtoflt128(texte, fin); }
  static int Ecris(char* tampon, std::size_t taille, char format, int precision, __float128 x) {
    switch (format) {
      case 'e': return quadmath_snprintf(tampon, taille, "%.*Qe", precision, x);
      case 'f': return quadmath_snprintf(tampon, taille, "%.*Qf", precision, x);
      default: return quadmath_snprintf(tampon, taille, "%.*Qg", precision, x);
    }
  }
  static __float128 De(Reel80 x) {
    const unsigned __int128 bits = reel80::VersBinaire128(x);
    __float128 q = 0;
    std::memcpy(&q, &bits, sizeof q);
    return q;
  }
  static Reel80 Vers(__float128 q) {
    unsigned __int128 bits = 0;
    std::memcpy(&bits, &q, sizeof bits);
    return reel80::DeBinaire128(bits);
  }
};

Reel80 logiciel(long double x) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, &x, 8);
  std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return Reel80::DeBits(m, se);
}

std::string bits(Reel80 x) {
  char t[40];
  std::snprintf(t, sizeof t, "%04x:%016llx", x.SigneExposant(), static_cast<unsigned long long>(x.Significande()));
  return t;
}

// The desktop's reading, and the software one.
struct Lu {
  bool ok = false;
  std::string valeur;
  bool operator==(const Lu&) const = default;
  friend std::ostream& operator<<(std::ostream& o, const Lu& l) { return o << (l.ok ? l.valeur : "refused"); }
};
Lu lu_bureau(const std::string& texte) {
  long double v = 0;
  Lu r;
  r.ok = LisReelTexte(texte, v);
  if (r.ok) r.valeur = bits(logiciel(v));
  return r;
}
Lu lu_logiciel(const std::string& texte) {
  Reel80 v = 0;
  Lu r;
  r.ok = texte80::Lis<__float128, BibliothequeQuad>(texte, v);
  if (r.ok) r.valeur = bits(v);
  return r;
}

std::string ecrit_bureau(long double x, int chiffres) {
  char t[256];
  return std::string(t, EcritReelTexte(t, t + sizeof t, x, chiffres));
}
std::string ecrit_logiciel(long double x, int chiffres) {
  char t[256];
  return std::string(t, texte80::Ecris<__float128, BibliothequeQuad>(t, t + sizeof t, logiciel(x), chiffres));
}

// The exact decimal of the point halfway between x and the next value up.
std::string milieu_exact(long double x) {
  const __float128 a = BibliothequeQuad::De(logiciel(x));
  const __float128 b = BibliothequeQuad::De(logiciel(std::nextafter(x, std::numeric_limits<long double>::infinity())));
  std::vector<char> t(13000);
  quadmath_snprintf(t.data(), t.size(), "%.12000Qe", (a + b) / 2);
  std::string s = t.data();
  // Trailing zeros of the mantissa off (the digits are exact).
  const std::size_t e = s.find('e');
  std::string m = s.substr(0, e);
  while (!m.empty() && m.back() == '0') m.pop_back();
  if (!m.empty() && m.back() == '.') m.pop_back();
  return m + s.substr(e);
}

// The same text with one more digit far down: just above (or below) it.
std::string plus_un_peu(const std::string& s, char chiffre) {
  const std::size_t e = s.find('e');
  std::string m = s.substr(0, e);
  if (m.find('.') == std::string::npos) m += '.';
  return m + std::string(40, '0') + chiffre + s.substr(e);
}

TEST(TexteReel80, ReadsAsTheDesktop) {
  std::vector<std::string> textes = {
      "0", "-0", "1", "0.1", "-2.5", "1e100", "1E-100", "3.14159265358979323846264338327950288", "inf", "-inf",
      "infinity", "nan", "-nan", "1e4932", "1.18973149535723176502e+4932", "1.18973149535723176506e+4932",
      "1e5000", "-1e5000", "3.3621031431120935063e-4932", "3.3621031431120935062e-4932", "1e-4940", "1e-4950",
      "1e-5000", "0e-5000", "0.000", "00012.5000", ".5", "5.", "1e", "e5", "", "-", "+1", " 1", "1 ", "0x10",
      "1.5e+3", "12345678901234567890123", "18446744073709551617", "18446744073709551615"};
  // Halfway between neighbours, exactly and a hair to either side: the
  // cases where reading twice rounded goes wrong without the digit check.
  std::mt19937_64 alea(28);
  std::vector<long double> bases = {1.0L, 3.0L, 0.1L, 1e100L, 1e-100L, 123456789.0L, 1e4000L, 1e-4000L};
  for (int i = 0; i < 40; ++i) {
    std::uint64_t m = alea() | (std::uint64_t{1} << 63);
    const std::uint16_t e = static_cast<std::uint16_t>(16383 - 300 + alea() % 600);
    long double x = 0;
    std::memcpy(&x, &m, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &e, 2);
    bases.push_back(x);
  }
  for (const long double x : bases) {
    const std::string milieu = milieu_exact(x);
    textes.push_back(milieu);
    textes.push_back(plus_un_peu(milieu, '1'));
    textes.push_back("-" + milieu);
    // Just below: the last digit of the halfway point lowered, zeros then 9.
    std::string moins = milieu;
    const std::size_t e = moins.find('e');
    std::size_t k = e - 1;
    while (moins[k] == '0' || moins[k] == '.') --k;
    --moins[k];
    textes.push_back(plus_un_peu(moins, '9'));
  }
  for (const std::string& t : textes) {
    EXPECT_EQ(lu_logiciel(t), lu_bureau(t)) << "\"" << t.substr(0, 80) << "\"";
  }
}

TEST(TexteReel80, WritesAsTheDesktop) {
  std::vector<long double> valeurs = {0.0L, -0.0L, 1.0L, -1.0L, 0.1L, 1e100L, 1e-100L, 123456.0L, 1e20L, 1e21L,
                                      0.001L, 1e-5L, 5e-324L, std::numeric_limits<long double>::max(),
                                      std::numeric_limits<long double>::min(),
                                      std::numeric_limits<long double>::denorm_min(),
                                      std::numeric_limits<long double>::infinity(),
                                      -std::numeric_limits<long double>::infinity(),
                                      std::numeric_limits<long double>::quiet_NaN(), 0x1p63L, 0x1p64L, 0x1p-16382L,
                                      9007199254740993.0L, 2.0L / 3.0L};
  std::mt19937_64 alea(80);
  for (int i = 0; i < 3000; ++i) {
    std::uint64_t m = alea() | (std::uint64_t{1} << 63);
    if (i % 3 == 0) m &= ~std::uint64_t{0} << (alea() % 64);  // short significands
    std::uint16_t e = static_cast<std::uint16_t>(i % 5 == 0 ? 1 + alea() % 0x7FFE : 16383 - 200 + alea() % 400);
    if (i % 2 == 0) e |= 0x8000;
    long double x = 0;
    std::memcpy(&x, &m, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &e, 2);
    valeurs.push_back(x);
  }
  for (int k = -70; k <= 70; ++k) valeurs.push_back(std::ldexp(1.0L, k * 237));  // powers of two
  for (const long double x : valeurs) {
    for (const int chiffres : {0, 1, 3, 15, 18, 21}) {
      EXPECT_EQ(ecrit_logiciel(x, chiffres), ecrit_bureau(x, chiffres)) << bits(logiciel(x)) << " " << chiffres;
    }
    // The shortest form reads back as the value (a subnormal is out of
    // range, as on the desktop).
    const std::string court = ecrit_logiciel(x, 0);
    if (std::isfinite(x) && std::fabs(x) >= std::numeric_limits<long double>::min()) {
      EXPECT_EQ(lu_logiciel(court).valeur, bits(logiciel(x))) << court;
    }
  }
}

}  // namespace
}  // namespace vorn
