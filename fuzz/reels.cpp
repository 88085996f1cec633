// The software extended reals (Reel80) against the hardware's long double,
// bit for bit: + - * /, the square root, the comparisons, the conversions to
// and from double and the integers, for every pair drawn from the input's
// values (10 bytes each, any pattern: NaNs, subnormals, pseudo-denormals,
// unnormals...), from a table of special values and their neighbours, and
// pairs moved within a few places of each other.
// Input: 10-byte values, then a trailing byte or two picking more pairs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/reel80.h"

namespace {

using vorn::Reel80;

static_assert(std::numeric_limits<long double>::digits == 64, "the hardware long double must be the x87 format");

struct Valeur {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
};

long double materiel(Valeur v) {
  long double x = 0;
  std::memcpy(&x, &v.m, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &v.se, 2);
  return x;
}
Valeur bits(long double x) {
  Valeur v;
  std::memcpy(&v.m, &x, 8);
  std::memcpy(&v.se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return v;
}
Valeur bits(Reel80 x) { return {x.Significande(), x.SigneExposant()}; }
Reel80 logiciel(Valeur v) { return Reel80::DeBits(v.m, v.se); }

// Every hardware operation goes through memory the compiler cannot see
// into, so that none is folded at compile time.
long double opaque(long double x) {
  asm volatile("" : "+m"(x));
  return x;
}

[[noreturn]] void ecart(const char* quoi, Valeur a, Valeur b, Valeur materiel_, Valeur logiciel_) {
  std::fprintf(stderr, "%s: a = %04x:%016llx, b = %04x:%016llx: hardware %04x:%016llx, software %04x:%016llx\n",
               quoi, a.se, static_cast<unsigned long long>(a.m), b.se, static_cast<unsigned long long>(b.m),
               materiel_.se, static_cast<unsigned long long>(materiel_.m), logiciel_.se,
               static_cast<unsigned long long>(logiciel_.m));
  std::abort();
}

void compare(const char* quoi, Valeur a, Valeur b, long double h, Reel80 s) {
  const Valeur vh = bits(h), vs = bits(s);
  if (vh.m != vs.m || vh.se != vs.se) ecart(quoi, a, b, vh, vs);
}

std::uint64_t operations = 0;

void paire(Valeur va, Valeur vb) {
  const long double a = opaque(materiel(va)), b = opaque(materiel(vb));
  const Reel80 ra = logiciel(va), rb = logiciel(vb);
  compare("+", va, vb, opaque(a + b), ra + rb);
  compare("-", va, vb, opaque(a - b), ra - rb);
  compare("*", va, vb, opaque(a * b), ra * rb);
  compare("/", va, vb, opaque(a / b), ra / rb);
  const bool h[6] = {a == b, a != b, a < b, a <= b, a > b, a >= b};
  const bool s[6] = {ra == rb, ra != rb, ra < rb, ra <= rb, ra > rb, ra >= rb};
  for (int i = 0; i < 6; ++i) {
    if (h[i] != s[i]) ecart("comparison", va, vb, {static_cast<std::uint64_t>(i), h[i]}, {0, s[i]});
  }
  operations += 10;
}

void seul(Valeur v) {
  const long double x = opaque(materiel(v));
  const Reel80 r = logiciel(v);
  compare("sqrt", v, v, opaque(std::sqrt(x)), Racine(r));
  compare("negation", v, v, opaque(-x), -r);
  // To double and back.
  const double dh = static_cast<double>(x), ds = static_cast<double>(r);
  if (std::memcmp(&dh, &ds, sizeof dh) != 0) {
    std::uint64_t bh = 0, bs = 0;
    std::memcpy(&bh, &dh, 8);
    std::memcpy(&bs, &ds, 8);
    ecart("to double", v, v, {bh, 0}, {bs, 0});
  }
  compare("from double", v, v, opaque(static_cast<long double>(dh)), Reel80(dh));
  // To and from the integers, where the hardware's conversion is defined.
  if (std::isfinite(x) && std::fabs(x) < 0x1p62L) {
    const auto nh = static_cast<std::int64_t>(x);
    const auto ns = static_cast<std::int64_t>(r);
    if (nh != ns) ecart("to int64", v, v, {static_cast<std::uint64_t>(nh), 0}, {static_cast<std::uint64_t>(ns), 0});
    compare("from int64", v, v, opaque(static_cast<long double>(nh)), Reel80(nh));
  }
  if (std::isfinite(x) && std::fabs(x) < 0x1p30L) {
    const auto nh = static_cast<int>(x);
    const auto ns = static_cast<int>(r);
    if (nh != ns) ecart("to int", v, v, {static_cast<std::uint64_t>(nh), 0}, {static_cast<std::uint64_t>(ns), 0});
  }
  operations += 7;
}

// Zeros, infinities, NaNs of both kinds, the ends of the subnormal and
// normal ranges, pseudo-denormals, unnormals, pseudo-infinities and
// pseudo-NaNs, ones and twos, with both signs.
std::vector<Valeur> speciales() {
  const std::uint64_t i = std::uint64_t{1} << 63;
  std::vector<Valeur> v = {
      {0, 0}, {i, 0x3FFF}, {i, 0x4000}, {i | 1, 0x3FFF}, {~std::uint64_t{0}, 0x3FFE}, {i, 0x7FFF},
      {i | (std::uint64_t{1} << 62), 0x7FFF}, {i | 1, 0x7FFF}, {i | (std::uint64_t{3} << 61), 0x7FFF},
      {1, 0}, {i - 1, 0}, {i, 0}, {~std::uint64_t{0}, 0}, {i, 1}, {~std::uint64_t{0}, 0x7FFE}, {i, 0x7FFE},
      {1, 1}, {0, 0x3FFF}, {0, 0x7FFF}, {1, 0x7FFF}, {i >> 1, 0x7FFF}, {i, 0x3FBF}, {i, 0x3FC0}, {i, 0x403F},
      {0xC90FDAA22168C235ULL, 0x4000}, {0xCCCCCCCCCCCCCCCDULL, 0x3FFB}, {i | (i >> 1), 0x3FFF}};
  const std::size_t n = v.size();
  for (std::size_t k = 0; k < n; ++k) v.push_back({v[k].m, static_cast<std::uint16_t>(v[k].se | 0x8000)});
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static const std::vector<Valeur> table = speciales();
  std::vector<Valeur> valeurs;
  for (std::size_t k = 0; k + 10 <= taille; k += 10) {
    Valeur v;
    std::memcpy(&v.m, donnees + k, 8);
    std::memcpy(&v.se, donnees + k + 8, 2);
    valeurs.push_back(v);
    // Its neighbours (ties and carries live there) and its halves of the
    // exponent range.
    valeurs.push_back({v.m + 1, v.se});
    valeurs.push_back({v.m - 1, v.se});
    valeurs.push_back({v.m, static_cast<std::uint16_t>((v.se & 0x8000) | ((v.se + 0x2000) & 0x7FFF))});
  }
  for (const Valeur& a : valeurs) {
    seul(a);
    for (const Valeur& b : valeurs) {
      paire(a, b);
      // b moved within 72 places of a (by b's top bits), where sums align
      // their operands and differences cancel.
      const int ea = a.se & 0x7FFF;
      const int eb = std::clamp(ea + static_cast<int>((b.m >> 56) % 145) - 72, 0, 0x7FFF);
      paire(a, {b.m, static_cast<std::uint16_t>((b.se & 0x8000) | eb)});
    }
    for (const Valeur& b : table) {
      paire(a, b);
      paire(b, a);
    }
  }
  static bool tables_faites = false;
  if (!tables_faites) {
    tables_faites = true;
    for (const Valeur& a : table) {
      seul(a);
      for (const Valeur& b : table) paire(a, b);
    }
  }
  // The running count, for the runs that must reach a number of operations.
  static std::uint64_t annonce = 0;
  if (operations >= annonce) {
    std::fprintf(stderr, "reels: %llu operations compared\n", static_cast<unsigned long long>(operations));
    annonce = operations + 100000000;
  }
  return 0;
}
