// The software extended reals against the x87 unit of the build machine, bit
// for bit, over tables of edge cases: ties to even, carries, cancellations,
// subnormals and gradual underflow, overflow, infinities, NaNs, the patterns
// the x87 refuses, and pseudo-denormals as a problem file may hold them.
#include "base/reel80.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/reel80_fonctions.h"

namespace vorn {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "these tests hold Reel80 against the x87 format");

struct Bits {
  std::uint16_t se;
  std::uint64_t m;
};

constexpr std::uint64_t I = std::uint64_t{1} << 63;  // the integer bit

long double materiel(Bits b) {
  long double x = 0;
  std::memcpy(&x, &b.m, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &b.se, 2);
  return x;
}

Bits de(long double x) {
  Bits b{};
  std::memcpy(&b.m, &x, 8);
  std::memcpy(&b.se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return b;
}
Bits de(Reel80 x) { return {x.SigneExposant(), x.Significande()}; }
Reel80 logiciel(Bits b) { return Reel80::DeBits(b.m, b.se); }

std::string texte(Bits b) {
  char t[40];
  std::snprintf(t, sizeof t, "%04x:%016llx", b.se, static_cast<unsigned long long>(b.m));
  return t;
}

// The hardware's result, computed at run time.
long double opaque(long double x) {
  asm volatile("" : "+m"(x));
  return x;
}

#define EXPECT_MEMES_BITS(logiciel_, materiel_, quoi) \
  EXPECT_EQ(texte(de(logiciel_)), texte(de(materiel_))) << quoi

const Bits cas[] = {
    {0x0000, 0},                       // +0
    {0x8000, 0},                       // -0
    {0x3FFF, I},                       // 1
    {0xBFFF, I},                       // -1
    {0x3FFF, I | 1},                   // 1 + 2^-63
    {0x3FFF, I | 3},                   // 1 + 3 * 2^-63
    {0x3FC0, I},                       // 2^-63: half a place of 1 is 2^-64
    {0x3FBF, I},                       // 2^-64
    {0x3FBF, I | 1},                   // just above 2^-64
    {0x3FFE, ~std::uint64_t{0}},       // the largest value below 1
    {0x7FFE, ~std::uint64_t{0}},       // the largest finite value
    {0x7FFE, I},
    {0x0001, I},                       // the smallest normal
    {0x0000, I - 1},                   // the largest subnormal
    {0x0000, 1},                       // the smallest subnormal
    {0x0000, 3},
    {0x0000, I},                       // a pseudo-denormal: the smallest normal's value
    {0x8000, I | 5},                   // a negative pseudo-denormal
    {0x4001, 0xC000000000000000},      // 6
    {0x3FFD, 0xAAAAAAAAAAAAAAAB},      // 1/3 rounded
    {0x7FFF, I},                       // +infinity
    {0xFFFF, I},                       // -infinity
    {0x7FFF, 0xC000000000000000},      // a quiet NaN
    {0xFFFF, 0xC000000000000000},      // the default NaN
    {0x7FFF, I | 1},                   // a signalling NaN
    {0x7FFF, 0xC000000000000007},      // a quiet NaN with a payload
    {0xFFFF, I | 2},                   // a negative signalling NaN
    {0x3FFF, 0x4000000000000000},      // an unnormal (refused)
    {0x7FFF, 0},                       // a pseudo-infinity (refused)
    {0x7FFF, 0x4000000000000000},      // a pseudo-NaN (refused)
    {0x43FF, I},                       // 2^1024
    {0x3C00, 0xFFFFFFFFFFFFF800},      // near the double's normal limit
    {0x3BCD, 0x8000000000000400},      // a double subnormal's tie
};

// Normal values around the short paths' edges: sums 63, 64, 65, 128 and 129
// places apart, cancellations down to the low half, carries out of all ones,
// results that leave the normal range (overflow, underflow into subnormals)
// though both operands are normal.
const Bits proches[] = {
    {0x3FFF, I},                     // 1
    {0xBFFF, I | 1},                 // -(1 + 2^-63)
    {0x3FFF, ~std::uint64_t{0}},     // just below 2
    {0x4000, I},                     // 2
    {0xBFFE, ~std::uint64_t{0}},     // just above -1
    {0x3FC0, I | 1},                 // 63 places below 1
    {0xBFBF, I},                     // 64
    {0x3FBE, ~std::uint64_t{0}},     // 65
    {0xBF7F, I},                     // 128
    {0x3F7E, I | 3},                 // 129
    {0x7FFE, ~std::uint64_t{0}},     // the largest finite value
    {0x7FFD, I},
    {0x0001, I | 1},                 // just above the smallest normal
    {0x8002, I},
    {0x2000, 0xF0F0F0F0F0F0F0F1},    // products and quotients below the normal range
    {0x1FC0, 0x8000000000000001},
    {0x1FFF, ~std::uint64_t{0}},
    {0x6000, 0xC000000000000001},    // and above it
    {0xDFFF, ~std::uint64_t{0}},
};

// Every operation of Reel80 on every pair of the table's values, against the
// hardware's.
template <std::size_t N>
void compare_operations(const Bits (&table)[N]) {
  for (const Bits& a : table) {
    for (const Bits& b : table) {
      const long double ha = opaque(materiel(a)), hb = opaque(materiel(b));
      const Reel80 sa = logiciel(a), sb = logiciel(b);
      const std::string quoi = texte(a) + " , " + texte(b);
      EXPECT_MEMES_BITS(sa + sb, opaque(ha + hb), "+ " + quoi);
      EXPECT_MEMES_BITS(sa - sb, opaque(ha - hb), "- " + quoi);
      EXPECT_MEMES_BITS(sa * sb, opaque(ha * hb), "* " + quoi);
      EXPECT_MEMES_BITS(sa / sb, opaque(ha / hb), "/ " + quoi);
      EXPECT_EQ(sa == sb, ha == hb) << "== " << quoi;
      EXPECT_EQ(sa < sb, ha < hb) << "< " << quoi;
      EXPECT_EQ(sa <= sb, ha <= hb) << "<= " << quoi;
      EXPECT_EQ(sa != sb, ha != hb) << "!= " << quoi;
    }
  }
}

TEST(Reel80, OperationsGiveTheX87Bits) {
  compare_operations(cas);
  compare_operations(proches);
}

TEST(Reel80, SquareRootAndConversionsGiveTheX87Bits) {
  for (const Bits& a : cas) {
    const long double h = opaque(materiel(a));
    const Reel80 s = logiciel(a);
    EXPECT_MEMES_BITS(Racine(s), opaque(std::sqrt(h)), "sqrt " + texte(a));
    const double dh = static_cast<double>(h), ds = static_cast<double>(s);
    EXPECT_EQ(std::memcmp(&dh, &ds, sizeof dh), 0) << "double " << texte(a) << ": " << dh << " " << ds;
    EXPECT_MEMES_BITS(Reel80(dh), opaque(static_cast<long double>(dh)), "from double " + texte(a));
    EXPECT_MEMES_BITS(Reel80(static_cast<long double>(h)), h, "from long double " + texte(a));
    if (std::isfinite(h) && std::fabs(h) < 0x1p62L) {
      EXPECT_EQ(static_cast<std::int64_t>(s), static_cast<std::int64_t>(h)) << texte(a);
    }
  }
}

// Rounding to nearest, ties to even, in the values themselves.
TEST(Reel80, TiesGoToTheEvenNeighbour) {
  const Reel80 un = 1, demi_place = Reel80::DeBits(I, 0x3FBF);  // 2^-64
  EXPECT_EQ(texte(de(un + demi_place)), texte({0x3FFF, I}));                // 1 is even: stays
  const Reel80 un_et_place = Reel80::DeBits(I | 1, 0x3FFF);
  EXPECT_EQ(texte(de(un_et_place + demi_place)), texte({0x3FFF, I | 2}));  // odd: up
  EXPECT_EQ(texte(de(-un_et_place - demi_place)), texte({0xBFFF, I | 2}));
  // The largest finite value plus half its place overflows.
  const Reel80 max = std::numeric_limits<Reel80>::max();
  EXPECT_EQ(texte(de(max + Reel80::DeBits(I, 0x7FFE - 64))), texte({0x7FFF, I}));
  // Gradual underflow: half the smallest subnormal is a tie to 0, three
  // halves a tie to 2.
  const Reel80 plus_petit = std::numeric_limits<Reel80>::denorm_min();
  EXPECT_EQ(texte(de(plus_petit / 2)), texte({0x0000, 0}));
  EXPECT_EQ(texte(de(plus_petit * Reel80(1.5))), texte({0x0000, 2}));
}

// A problem file may hold any 10 bytes: a pseudo-denormal computes as the
// value it denotes and comes out of any operation in its usual form.
TEST(Reel80, PseudoDenormalsFromFilesComputeAsTheirValue) {
  const std::uint8_t octets[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00};
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, octets, 8);
  std::memcpy(&se, octets + 8, 2);
  const Reel80 pseudo = Reel80::DeBits(m, se);
  const Reel80 plus_petit_normal = std::numeric_limits<Reel80>::min();
  EXPECT_TRUE(pseudo == plus_petit_normal);
  EXPECT_EQ(texte(de(pseudo * Reel80(1))), texte(de(plus_petit_normal)));
  EXPECT_EQ(texte(de(pseudo + Reel80(0))), texte({0x0001, I}));
  EXPECT_EQ(static_cast<double>(pseudo), static_cast<double>(materiel({0x0000, I})));
}

// Constants written as long double literals are those of the x87.
TEST(Reel80, ConstantsAreTheNearestValues) {
  constexpr Reel80 borne = 1E100L;
  EXPECT_EQ(texte(de(borne)), texte(de(1E100L)));
  constexpr Reel80 dixieme = 0.1L;
  EXPECT_EQ(texte(de(dixieme)), texte(de(0.1L)));
  constexpr Reel80 depuis_double = 0.1;
  EXPECT_EQ(texte(de(depuis_double)), texte(de(static_cast<long double>(0.1))));
  constexpr Reel80 entier = -1234567890123456789LL;
  EXPECT_EQ(texte(de(entier)), texte(de(-1234567890123456789.0L)));
  EXPECT_EQ(texte(de(std::numbers::pi_v<Reel80>)), texte(de(std::numbers::pi_v<long double>)));
  EXPECT_EQ(texte(de(std::numbers::ln2_v<Reel80>)), texte(de(std::numbers::ln2_v<long double>)));
  // Computed as constants: the same bits as at run time.
  constexpr Reel80 tiers = Reel80(1) / Reel80(3);
  EXPECT_EQ(texte(de(tiers)), texte(de(opaque(1.0L) / 3)));
  constexpr Reel80 produit = Reel80(0.1L) * Reel80(-3);
  EXPECT_EQ(texte(de(produit)), texte(de(opaque(0.1L) * -3)));
  constexpr Reel80 loin = Reel80(1) - Reel80::DeBits(I | 1, 0x3FBF);  // 64 places apart
  EXPECT_EQ(texte(de(loin)), texte(de(opaque(1.0L) - materiel({0x3FBF, I | 1}))));
  constexpr Reel80 depuis_zero = Reel80(0) - Reel80(2);
  EXPECT_EQ(texte(de(depuis_zero)), texte({0xC000, I}));
  static_assert(Reel80(-0.0) == Reel80(0) && Reel80(-1) < Reel80(0) && !(Reel80(2) <= Reel80(1)));
}

// The exact functions, against the C library's long double ones.
TEST(Reel80, ExactFunctionsGiveTheCLibraryBits) {
  for (const Bits& a : cas) {
    const long double h = materiel(a);
    if (std::isnan(h)) continue;
    const Reel80 s = logiciel(a);
    const std::string quoi = texte(a);
    EXPECT_MEMES_BITS(reels::trunc(s), opaque(std::trunc(h)), "trunc " + quoi);
    EXPECT_MEMES_BITS(reels::floor(s), opaque(std::floor(h)), "floor " + quoi);
    EXPECT_MEMES_BITS(reels::ceil(s), opaque(std::ceil(h)), "ceil " + quoi);
    EXPECT_MEMES_BITS(reels::fabs(s), opaque(std::fabs(h)), "fabs " + quoi);
    int es = 0, eh = 0;
    EXPECT_MEMES_BITS(reels::frexp(s, &es), opaque(std::frexp(h, &eh)), "frexp " + quoi);
    EXPECT_EQ(es, eh) << "frexp " << quoi;
    for (const int n : {-20000, -16500, -70, -1, 0, 1, 64, 16000}) {
      EXPECT_MEMES_BITS(reels::ldexp(s, n), opaque(std::ldexp(h, n)), "ldexp " + quoi + " " + std::to_string(n));
    }
    for (const Bits& b : cas) {
      const long double hb = materiel(b);
      if (std::isnan(hb)) continue;
      EXPECT_MEMES_BITS(reels::nextafter(s, logiciel(b)), opaque(std::nextafter(h, hb)),
                        "nextafter " + quoi + " " + texte(b));
    }
    EXPECT_EQ(reels::isfinite(s), std::isfinite(h)) << quoi;
    EXPECT_EQ(reels::isinf(s), std::isinf(h)) << quoi;
    EXPECT_EQ(reels::signbit(s), std::signbit(h)) << quoi;
    if (std::isfinite(h) && std::fabs(h) < 0x1p62L) {
      EXPECT_EQ(reels::lround(s), std::lround(h)) << quoi;
    }
  }
}

}  // namespace
}  // namespace vorn
