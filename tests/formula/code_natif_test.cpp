// Machine code of straight-line programs against the same operations written
// in C++ over long double, byte for byte: every operand arrangement of the
// four operations, random programs with far more live values than registers,
// and the tests that end a run early (which must leave the x87 stack empty).
#include "formula/code_natif.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorn::natif {
namespace {

bool memes_octets(Extended a, Extended b) { return std::memcmp(&a, &b, OctetsValeurExtended) == 0; }

// a * b computed at run time from values read through memory: after a run
// that left the x87 stack full, it is not a number.
Extended produit_lu(double a, double b) {
  volatile double va = a;
  volatile double vb = b;
  return Extended{va} * Extended{vb};
}

// The program computed directly: loads from the three bases, stores to them.
class Direct {
 public:
  explicit Direct(const Programme& p) : p_(p) {}
  bool execute(const std::array<unsigned char*, 3>& bases) {
    const auto& n = p_.etapes();
    std::vector<Extended> v(n.size(), 0);
    for (std::size_t k = 0; k < n.size(); ++k) {
      const Etape& d = n[k];
      const auto a = [&] { return v[static_cast<std::size_t>(d.a)]; };
      const auto b = [&] { return v[static_cast<std::size_t>(d.b)]; };
      switch (d.genre) {
        case Genre::Charge: std::memcpy(&v[k], bases[static_cast<std::size_t>(d.base)] + d.decalage, OctetsValeurExtended); break;
        case Genre::Constante: v[k] = d.valeur; break;
        case Genre::Plus: v[k] = a() + b(); break;
        case Genre::Moins: v[k] = a() - b(); break;
        case Genre::Fois: v[k] = a() * b(); break;
        case Genre::Divise: v[k] = a() / b(); break;
        case Genre::Oppose: v[k] = -a(); break;
        case Genre::Abs: v[k] = reels::fabs(a()); break;
        case Genre::Appel: {
          if (d.fonction != nullptr) {
            v[k] = d.fonction(a());
            break;
          }
          std::array<Extended, 2> io{a(), d.b >= 0 ? b() : 0};
          if (d.routine(io.data()) == 0 && d.garde) return false;
          v[k] = io[0];
          break;
        }
        case Genre::Carre: v[k] = a() * a(); break;
        case Genre::Racine: v[k] = reels::sqrt(a()); break;
        case Genre::Borne:
          if (!(reels::fabs(a()) <= d.valeur)) return false;
          break;
        case Genre::Plancher:
          if (!(reels::fabs(a()) >= d.valeur)) return false;
          break;
        case Genre::NonNul:
          if (a() == 0 || reels::isnan(a())) return false;
          break;
        case Genre::Range: std::memcpy(bases[static_cast<std::size_t>(d.base)] + d.decalage, &v[static_cast<std::size_t>(d.a)], OctetsValeurExtended); break;
      }
    }
    return true;
  }

 private:
  const Programme& p_;
};

constexpr int taille_zone = 64;  // values per base

struct Zones {
  std::array<std::array<Extended, taille_zone>, 3> valeurs{};
  std::array<unsigned char*, 3> bases() {
    return {reinterpret_cast<unsigned char*>(valeurs[0].data()), reinterpret_cast<unsigned char*>(valeurs[1].data()),
            reinterpret_cast<unsigned char*>(valeurs[2].data())};
  }
};

std::int32_t octet_de(int i) { return static_cast<std::int32_t>(i * static_cast<int>(sizeof(Extended))); }

// Runs p natively and directly on copies of z; both must agree on every byte
// of every zone and on the answer.
void compare(const Programme& p, const Zones& z, const std::string& ou, bool* reponse = nullptr) {
  const auto code = CodeNatif::Compile(p);
  ASSERT_NE(code, nullptr) << ou;
  Zones natif = z;
  Zones direct = z;
  const auto bn = natif.bases();
  const bool rn = code->execute(bn[0], bn[1], bn[2]);
  const bool rd = Direct(p).execute(direct.bases());
  ASSERT_EQ(rn, rd) << ou;
  for (std::size_t b = 0; b < 3; ++b) {
    for (std::size_t i = 0; i < taille_zone; ++i) {
      ASSERT_TRUE(memes_octets(natif.valeurs[b][i], direct.valeurs[b][i]))
          << ou << " base " << b << " valeur " << i << ": " << static_cast<double>(natif.valeurs[b][i]) << " / "
          << static_cast<double>(direct.valeurs[b][i]);
    }
  }
  if (reponse != nullptr) *reponse = rn;
}

class CodeMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CodeNatifDisponible()) GTEST_SKIP() << "no machine code on this host";
  }
};

// An operand of an operation and how the program reaches it.
enum class Forme { Chargee, Double, Etendue, Calculee, CalculeeReutilisee, ChargeeReutilisee };

TEST_F(CodeMachine, EveryOperationWithEveryKindOfOperand) {
  const Forme formes[] = {Forme::Chargee, Forme::Double, Forme::Etendue, Forme::Calculee, Forme::CalculeeReutilisee,
                          Forme::ChargeeReutilisee};
  Zones z;
  z.valeurs[0][0] = 3.7L;
  z.valeurs[0][1] = -1.3E-5L;
  for (const char op : {'+', '-', '*', '/'}) {
    for (const Forme fa : formes) {
      for (const Forme fb : formes) {
        for (const bool meme : {false, true}) {
          Programme p;
          std::vector<Valeur> reutilisees;
          const auto operande = [&](Forme f, int i) {
            const Extended v = i == 0 ? 3.7L : -1.3E-5L;
            switch (f) {
              case Forme::Chargee: return p.charge(0, octet_de(i));
              case Forme::Double: return p.constante(i == 0 ? 2.5L : -0.125L);
              case Forme::Etendue: return p.constante(v / 3);
              case Forme::Calculee: return p.oppose(p.charge(0, octet_de(i)));
              case Forme::CalculeeReutilisee: {
                const Valeur r = p.carre(p.charge(0, octet_de(i)));
                reutilisees.push_back(r);
                return r;
              }
              case Forme::ChargeeReutilisee: {
                const Valeur r = p.charge(0, octet_de(i));
                reutilisees.push_back(r);
                return r;
              }
            }
            return -1;
          };
          const Valeur a = operande(fa, 0);
          const Valeur b = meme ? a : operande(fb, 1);
          p.range(p.operation(op, a, b), 1, octet_de(0));
          int sortie = 1;
          for (const Valeur r : reutilisees) p.range(p.operation('+', r, p.constante(1)), 1, octet_de(sortie++));
          compare(p, z,
                  std::string("op ") + op + " formes " + std::to_string(static_cast<int>(fa)) + "," +
                      std::to_string(static_cast<int>(fb)) + (meme ? " meme" : ""));
        }
      }
    }
  }
}

// Random programs: a dozen loads, hundreds of operations over values picked
// anywhere before (so many are alive at once), stores of random values, the
// unary operations, and a square root of a square.
TEST_F(CodeMachine, RandomProgramsGiveTheValuesOfTheDirectComputation) {
  std::mt19937 alea(1234);
  for (int essai = 0; essai < 300; ++essai) {
    Programme p;
    Zones z;
    std::uniform_real_distribution<double> valeur(-4, 4);
    for (int i = 0; i < taille_zone; ++i) z.valeurs[0][static_cast<std::size_t>(i)] = static_cast<Extended>(valeur(alea)) / 3;
    std::vector<Valeur> v;
    const int charges = 4 + essai % 12;
    for (int i = 0; i < charges; ++i) v.push_back(p.charge(0, octet_de(i)));
    const int operations = 20 + essai % 180;
    const int portee = 3 + essai % 40;  // how far back operands are picked
    for (int k = 0; k < operations; ++k) {
      const auto pris = [&] {
        const int n = static_cast<int>(v.size());
        const int de = std::max(0, n - portee);
        return v[static_cast<std::size_t>(de + static_cast<int>(alea() % static_cast<unsigned>(n - de)))];
      };
      switch (alea() % 9) {
        case 0: v.push_back(p.operation('+', pris(), pris())); break;
        case 1: v.push_back(p.operation('-', pris(), pris())); break;
        case 2: v.push_back(p.operation('*', pris(), pris())); break;
        case 3: v.push_back(p.operation('/', pris(), pris())); break;
        case 4: v.push_back(p.oppose(pris())); break;
        case 5: v.push_back(p.racine(p.carre(pris()))); break;
        case 6: v.push_back(p.operation('*', pris(), p.constante(alea() % 2 ? 0.75L : 1.0L / 7))); break;
        case 7: v.push_back(p.operation('-', p.constante(alea() % 2 ? 2 : 0.1L), pris())); break;
        default: p.range(pris(), 1, octet_de(static_cast<int>(alea() % taille_zone))); break;
      }
    }
    for (int i = 0; i < 8; ++i) p.range(v[v.size() - 1 - static_cast<std::size_t>(i) % v.size()], 2, octet_de(i));
    compare(p, z, "essai " + std::to_string(essai));
  }
}

// Routines of the calls: one that uses the x87 stack deeply, one of two
// values, and a guarded one that gives no value for a negative operand.
int sinus(Extended* io) {
  io[0] = reels::sin(io[0]) + reels::cos(io[0] * 3) * reels::exp(-io[0] * io[0]);
  return 1;
}
int hypotenuse(Extended* io) {
  io[0] = reels::sqrt(io[0] * io[0] + io[1] * io[1]);
  return 1;
}
int logarithme(Extended* io) {
  if (!(io[0] > 0)) return 0;
  io[0] = reels::log(io[0]);
  return 1;
}
// The same as functions of one value (their result in st(0)).
Extended sinus_valeur(Extended x) { return reels::sin(x) + reels::cos(x * 3) * reels::exp(-x * x); }
Extended cube_valeur(Extended x) { return x * x * x; }

// Random programs with calls among their operations: every value alive
// across a call comes back from memory, a guarded call that fails ends the
// run with only the stores made before it, and the stack stays balanced;
// from the 200th on, functions of one value take the place of some
// routines (their value stays on the x87 stack).
TEST_F(CodeMachine, ProgramsWithCallsGiveTheValuesOfTheDirectComputation) {
  std::mt19937 alea(99);
  int finies_tot = 0;
  for (int essai = 0; essai < 300; ++essai) {
    const bool fonctions = essai >= 200;
    Programme p;
    Zones z;
    std::uniform_real_distribution<double> valeur(-4, 4);
    for (int i = 0; i < taille_zone; ++i) z.valeurs[0][static_cast<std::size_t>(i)] = static_cast<Extended>(valeur(alea)) / 3;
    std::vector<Valeur> v;
    for (int i = 0; i < 6 + essai % 10; ++i) v.push_back(p.charge(0, octet_de(i)));
    for (int k = 0; k < 20 + essai % 60; ++k) {
      const auto pris = [&] { return v[v.size() - 1 - alea() % std::min<std::size_t>(v.size(), 12)]; };
      switch (alea() % 8) {
        case 0: v.push_back(p.operation('+', pris(), pris())); break;
        case 1: v.push_back(p.operation('*', pris(), pris())); break;
        case 2: v.push_back(fonctions ? p.appel(sinus_valeur, pris()) : p.appel(sinus, false, pris())); break;
        case 3:
          v.push_back(fonctions && alea() % 2 != 0 ? p.appel(cube_valeur, pris()) : p.appel(hypotenuse, false, pris(), pris()));
          break;
        case 4: v.push_back(p.appel(logarithme, true, pris())); break;
        case 5: v.push_back(p.abs(pris())); break;
        case 6: v.push_back(p.operation('-', pris(), pris())); break;
        default: p.range(pris(), 1, octet_de(static_cast<int>(alea() % taille_zone))); break;
      }
    }
    for (int i = 0; i < 8; ++i) p.range(v[v.size() - 1 - static_cast<std::size_t>(i) % v.size()], 2, octet_de(i));
    bool reponse = true;
    compare(p, z, "essai " + std::to_string(essai), &reponse);
    finies_tot += reponse ? 0 : 1;
  }
  EXPECT_GT(finies_tot, 0);  // some guarded calls failed
  EXPECT_EQ(produit_lu(1.25, 3), Extended{3.75}) << "x87 stack after the calls";
}

TEST_F(CodeMachine, TestsEndTheRunAndLeaveTheStackEmpty) {
  struct Cas {
    const char* nom;
    Extended valeur;
    bool borne_passe;   // |valeur| <= 10
    bool non_nul_passe;
    bool plancher_passe;  // |valeur| >= 1E-49
  };
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Cas cas[] = {
      {"dedans", 3, true, true, true},          {"a la borne", -10, true, true, true},
      {"juste au-dela", reels::nextafter(Extended{10}, Extended{11}), false, true, true},
      {"zero", 0, true, false, false},          {"moins zero", -0.0L, true, false, false},
      {"NaN", nan, false, false, false},        {"infini", inf, false, true, true},
      {"au plancher", -1E-49L, true, true, true},
      {"sous le plancher", reels::nextafter(Extended{1E-49L}, Extended{0}), true, true, false},
  };
  enum class Test { Borne, NonNul, Plancher };
  for (const Cas& c : cas) {
    for (const Test test : {Test::Borne, Test::NonNul, Test::Plancher}) {
      // Values alive across the test (the stub must pop them), one store
      // before it and one after.
      Programme p;
      std::vector<Valeur> vivantes;
      for (int i = 1; i <= 6; ++i) vivantes.push_back(p.operation('*', p.charge(0, octet_de(i)), p.charge(0, octet_de(i))));
      const Valeur x = p.charge(0, octet_de(0));
      p.range(vivantes[0], 1, octet_de(0));
      if (test == Test::NonNul) {
        p.non_nul(x);
      } else if (test == Test::Plancher) {
        p.plancher(x, 1E-49L);
      } else {
        p.borne(x, 10);
      }
      Valeur somme = vivantes[0];
      for (std::size_t i = 1; i < vivantes.size(); ++i) somme = p.operation('+', somme, vivantes[i]);
      p.range(somme, 1, octet_de(1));
      Zones z;
      z.valeurs[0][0] = c.valeur;
      for (int i = 1; i <= 6; ++i) z.valeurs[0][static_cast<std::size_t>(i)] = i;
      const auto code = CodeNatif::Compile(p);
      ASSERT_NE(code, nullptr);
      // Ten runs in a row: a stub that left one value on the x87 stack
      // would overflow it before the end, and every value would turn to NaN.
      for (int fois = 0; fois < 10; ++fois) {
        bool reponse = false;
        compare(p, z, std::string(c.nom) + " test " + std::to_string(static_cast<int>(test)), &reponse);
        EXPECT_EQ(reponse, test == Test::NonNul ? c.non_nul_passe : test == Test::Plancher ? c.plancher_passe : c.borne_passe)
            << c.nom << " test " << static_cast<int>(test);
      }
      EXPECT_EQ(produit_lu(1.25, 3), Extended{3.75}) << "x87 stack after " << c.nom;
    }
  }
}

int double_(Extended* io) {
  io[0] = io[0] * 2;
  return 1;
}

// A constant, an operation or a call made again on the same operands is the
// node already made; loads and effects are made each time.
TEST(Programme, SameNodesAreMadeOnce) {
  Programme p;
  const Valeur x = p.charge(0, 0);
  EXPECT_NE(p.charge(0, 0), x);
  const Valeur somme = p.operation('+', x, p.constante(1.5L));
  EXPECT_EQ(p.operation('+', x, p.constante(1.5L)), somme);
  EXPECT_NE(p.operation('-', x, p.constante(1.5L)), somme);
  EXPECT_NE(p.operation('+', x, p.constante(2.5L)), somme);
  const Valeur appel = p.appel(double_, true, somme);
  EXPECT_EQ(p.appel(double_, true, somme), appel);
  EXPECT_NE(p.appel(double_, false, somme), appel);
  const std::size_t avant = p.etapes().size();
  p.range(appel, 1, 0);
  p.range(appel, 1, 0);
  p.borne(appel, 10);
  p.borne(appel, 10);
  EXPECT_EQ(p.etapes().size(), avant + 4);
}

TEST_F(CodeMachine, ProgramsOutOfOrderAreRefused) {
  Programme p;
  const Valeur x = p.charge(0, 0);
  p.range(x + 5, 1, 0);  // a node that does not exist yet
  EXPECT_EQ(CodeNatif::Compile(p), nullptr);
}

}  // namespace
}  // namespace vorn::natif
