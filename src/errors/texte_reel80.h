// Reel80 to text and back exactly as the desktop's std::from_chars and
// std::to_chars do with its x87 long double, through the C library of a
// wider binary format (the browser build's 113-bit long double; in tests,
// the build machine's __float128).
//
// Reading: the library reads the text into the wide format, correctly
// rounded, and that is rounded to 64 bits. Twice rounded, the result may be
// wrong only when the wide value is exactly halfway between two 64-bit
// values: the text is then compared digit for digit with that halfway
// value. The desktop's refusals are kept: a value that overflows, and a
// nonzero value below the normal range that the format does not hold
// exactly (the C library's ERANGE), are out of range.
//
// Writing with a number of digits is the library's printf of the exact
// value. The shortest form is the desktop's: the fewest significant digits
// that read back as x, the nearest to x of those, then the shorter of the
// fixed and scientific layouts (fixed when they are as long; a whole number
// written fixed has its exact digits).
//
// `Large` is the wide type; `B` gives its library:
//   static Large Lis(const char* texte, char** fin)         (strtold)
//   static int Ecris(char* tampon, std::size_t taille, char format, int precision, Large x)
//                                                           (snprintf "%.*L" format)
//   static Large De(Reel80)  and  static Reel80 Vers(Large)  (exact, and rounded)
#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/reel80_fonctions.h"

namespace vorn::texte80 {

// A decimal number as its significant digits (no leading or trailing zero)
// and the power of ten of the first one; zero has no digits.
struct Decimal {
  bool negatif = false;
  std::string chiffres;
  long long exposant = 0;
};

// Of a text the C library has read as a decimal number.
inline Decimal DecimalDe(std::string_view t) {
  Decimal d;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) d.negatif = t[i++] == '-';
  long long apres_virgule = 0;
  bool virgule = false;
  std::string tous;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.') {
      virgule = true;
    } else if (c >= '0' && c <= '9') {
      tous += c;
      if (virgule) ++apres_virgule;
    } else {
      break;
    }
  }
  long long e = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool moins = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) moins = t[i++] == '-';
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      if (e < 1000000000LL) e = e * 10 + (t[i] - '0');
    }
    if (moins) e = -e;
  }
  const std::size_t premier = tous.find_first_not_of('0');
  if (premier == std::string::npos) return d;
  const std::size_t dernier = tous.find_last_not_of('0');
  d.chiffres = tous.substr(premier, dernier - premier + 1);
  // The first digit stands for 10^(digits before the point - 1 - premier).
  d.exposant = static_cast<long long>(tous.size()) - apres_virgule - 1 - static_cast<long long>(premier) + e;
  return d;
}

// The sign of a - b.
inline int Compare(const Decimal& a, const Decimal& b) {
  const bool za = a.chiffres.empty(), zb = b.chiffres.empty();
  if (za && zb) return 0;
  const bool na = !za && a.negatif, nb = !zb && b.negatif;
  if (na != nb) return na ? -1 : 1;
  int grandeur = 0;  // |a| against |b|
  if (za || zb) {
    grandeur = za ? -1 : 1;
  } else if (a.exposant != b.exposant) {
    grandeur = a.exposant < b.exposant ? -1 : 1;
  } else {
    const int c = a.chiffres.compare(b.chiffres);
    grandeur = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return na ? -grandeur : grandeur;
}

// The exact decimal value of a finite wide value (its digits all printed).
template <class Large, class B>
Decimal DecimalExact(Large x) {
  constexpr int precision = 12000;  // beyond the digits of any binary128 value
  std::vector<char> tampon(precision + 64);
  B::Ecris(tampon.data(), tampon.size(), 'e', precision, x);
  return DecimalDe(tampon.data());
}

// The nearest value of a decimal text the C library reads whole (no range
// test); false when it does not read it.
template <class Large, class B>
bool Arrondi(const std::string& texte, Reel80& valeur, bool& depassement) {
  char* arret = nullptr;
  errno = 0;
  const Large large = B::Lis(texte.c_str(), &arret);
  depassement = errno == ERANGE && !(large == large && large - large == 0);  // overflow to an infinity
  if (arret != texte.c_str() + texte.size()) return false;
  Reel80 r = B::Vers(large);
  if (reels::isfinite(r)) {
    const Large proche = B::De(r);
    if (proche != large) {
      // Halfway between r and its neighbour on the wide value's side?
      const Reel80 voisin = reels::nextafter(
          r, proche < large ? std::numeric_limits<Reel80>::infinity() : -std::numeric_limits<Reel80>::infinity());
      if ((proche + B::De(voisin)) / 2 == large) {
        const int cote = Compare(DecimalDe(texte), DecimalExact<Large, B>(large));
        if (cote != 0 && (cote > 0) == (voisin > r)) r = voisin;
      }
    }
  }
  valeur = r;
  return true;
}

template <class Large, class B>
bool Lis(std::string_view texte, Reel80& valeur) {
  // The C library also takes leading spaces, a "+" and hexadecimal: refuse
  // what from_chars would not read.
  if (texte.empty() || texte.front() == '+' || texte.front() == ' ' || texte.front() == '\t') return false;
  const std::string_view corps = texte.front() == '-' ? texte.substr(1) : texte;
  if (corps.empty() || corps.front() == '+' || corps.front() == '-' || corps.front() == ' ') return false;
  if (corps.size() > 1 && corps[0] == '0' && (corps[1] == 'x' || corps[1] == 'X')) return false;
  const std::string copie(texte);
  Reel80 r;
  bool depassement = false;
  if (!Arrondi<Large, B>(copie, r, depassement) || depassement) return false;
  if (reels::isnan(r)) {
    valeur = texte.front() == '-' ? -reels::fabs(r) : reels::fabs(r);  // "-nan" is negative
    return true;
  }
  const bool chiffre = std::any_of(corps.begin(), corps.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (reels::isinf(r) && chiffre) return false;  // an overflow ("inf" and "infinity" have no digit)
  // Below the normal range, only an exact value is in range.
  if (r.Exposant() == 0) {
    const Decimal d = DecimalDe(copie);
    if (!d.chiffres.empty() && (r == 0 || Compare(d, DecimalExact<Large, B>(B::De(r))) != 0)) return false;
  }
  valeur = r;
  return true;
}

namespace detail {

// The digits and exponent of a scientific text "-d.ddde+XX".
inline Decimal Scientifique(const char* t) { return DecimalDe(t); }

// The decimal one unit of its last digit further from zero (plus) or
// nearer to it.
inline Decimal Voisin(Decimal d, std::size_t nombre_chiffres, bool plus) {
  std::string c = d.chiffres;
  c.resize(nombre_chiffres, '0');
  if (plus) {
    std::size_t i = c.size();
    while (i > 0 && c[i - 1] == '9') c[--i] = '0';
    if (i == 0) {
      c.insert(c.begin(), '1');
      c.pop_back();
      ++d.exposant;
    } else {
      ++c[i - 1];
    }
  } else {
    std::size_t i = c.size();
    while (i > 0 && c[i - 1] == '0') c[--i] = '9';
    --c[i - 1];
    if (c[0] == '0') {
      c.erase(c.begin());
      c.push_back('9');
      --d.exposant;
    }
  }
  const std::size_t dernier = c.find_last_not_of('0');
  d.chiffres = dernier == std::string::npos ? std::string() : c.substr(0, dernier + 1);
  return d;
}

inline std::string EnScientifique(const Decimal& d) {
  std::string s = d.negatif ? "-" : "";
  s += d.chiffres[0];
  if (d.chiffres.size() > 1) {
    s += '.';
    s += d.chiffres.substr(1);
  }
  s += 'e';
  s += d.exposant < 0 ? '-' : '+';
  std::string e = std::to_string(d.exposant < 0 ? -d.exposant : d.exposant);
  if (e.size() < 2) e.insert(e.begin(), '0');
  return s + e;
}

inline std::string EnFixe(const Decimal& d) {
  std::string s = d.negatif ? "-" : "";
  const auto n = static_cast<long long>(d.chiffres.size());
  if (d.exposant >= n - 1) {
    s += d.chiffres;
    s.append(static_cast<std::size_t>(d.exposant - n + 1), '0');
  } else if (d.exposant >= 0) {
    s += d.chiffres.substr(0, static_cast<std::size_t>(d.exposant + 1));
    s += '.';
    s += d.chiffres.substr(static_cast<std::size_t>(d.exposant + 1));
  } else {
    s += "0.";
    s.append(static_cast<std::size_t>(-d.exposant - 1), '0');
    s += d.chiffres;
  }
  return s;
}

}  // namespace detail

template <class Large, class B>
char* Ecris(char* debut, char* fin, Reel80 x, int chiffres) {
  const int place = static_cast<int>(fin - debut);
  if (place <= 0) return debut;
  std::string texte;
  const Large large = B::De(x);
  if (chiffres > 0 || !reels::isfinite(x)) {
    std::array<char, 128> tampon{};
    const int n = B::Ecris(tampon.data(), tampon.size(), 'g', chiffres > 0 ? chiffres : 1, large);
    if (n < 0 || n >= static_cast<int>(tampon.size())) {
      // Many digits: the long way.
      std::vector<char> long_tampon(static_cast<std::size_t>(std::max(n, 0)) + 1);
      B::Ecris(long_tampon.data(), long_tampon.size(), 'g', chiffres, large);
      texte = long_tampon.data();
    } else {
      texte = tampon.data();
    }
  } else if (x == 0) {
    texte = x.Negatif() ? "-0" : "0";
  } else {
    // The fewest digits: the nearest decimal of c digits, or its neighbour
    // on the other side of x, when it reads back as x.
    auto relit = [&](const Decimal& d) {
      Reel80 r;
      bool depassement = false;
      return Arrondi<Large, B>(detail::EnScientifique(d), r, depassement) && r == x;
    };
    Decimal choisi;
    for (int c = 1; c <= 21; ++c) {
      std::array<char, 128> tampon{};
      B::Ecris(tampon.data(), tampon.size(), 'e', c - 1, large);
      const Decimal proche = detail::Scientifique(tampon.data());
      if (relit(proche)) {
        choisi = proche;
        break;
      }
      // Not x: it read as a value on its own side of x.
      Reel80 lu;
      bool depassement = false;
      const bool en_dessous = Arrondi<Large, B>(detail::EnScientifique(proche), lu, depassement) && lu < x;
      const Decimal autre = detail::Voisin(proche, static_cast<std::size_t>(c), en_dessous != proche.negatif);
      if (!autre.chiffres.empty() && relit(autre)) {
        choisi = autre;
        break;
      }
    }
    const std::string s = detail::EnScientifique(choisi);
    std::string f = detail::EnFixe(choisi);
    if (f.size() <= s.size() && choisi.exposant >= static_cast<long long>(choisi.chiffres.size()) - 1) {
      // A whole number in the fixed layout has all its digits, exact.
      std::vector<char> tampon(f.size() + 8);
      B::Ecris(tampon.data(), tampon.size(), 'f', 0, large);
      f = tampon.data();
    }
    texte = f.size() <= s.size() ? f : s;
  }
  if (static_cast<int>(texte.size()) > place) return debut;
  std::memcpy(debut, texte.data(), texte.size());
  return debut + texte.size();
}

}  // namespace vorn::texte80
