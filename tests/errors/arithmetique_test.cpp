// Guarded arithmetic: results, neutral values, recorded codes and the exact
// report lines, near +-1E100 and at the domain edges.
#include "errors/arithmetique.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <numbers>

#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::Capture;

// Runs a table of calls to the guarded functions under both error regimes. With recording, a
// failing call returns a neutral value and leaves a code to read; in the fatal regime, it prints a
// report and ends the program, which the test support captures. Each row of the table holds the
// call, its expected value, the code and the report line, so one row serves both parameterized
// tests. Separate tests at the end tie the bounds and the thresholds of Exp together.
constexpr Extended nan_ = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended inf_ = std::numeric_limits<Extended>::infinity();
constexpr Extended pi = std::numbers::pi_v<Extended>;
// A tolerance of 0 makes verifie_valeur compare with ==. It suits neutral values, and results
// computed by the same operation as the expected one.
constexpr Extended exact = 0;
// For results that may be reached by another formula than the standard library's, so that the last
// bits can differ. Where long double is the 80-bit x87 format, this is about 92 times its epsilon
// of 1.08E-19.
constexpr Extended proche = 1E-17L;

struct CasArith {
  const char* nom;
  // A plain function pointer, so the call is made inside the test, once the regime is set, and not
  // while the table is built.
  Extended (*operation)();
  // In a failing case this is the neutral value, which is not always 0: ACos(-1.5) gives pi and
  // ASin(2) gives pi / 2.
  Extended attendu;
  Extended tolerance;  // relative; 0: bit-exact value
  // The code can differ from the number in ligne. Puissextended records 15 whatever went wrong,
  // while its fatal report carries the number of the inner failure: 2, 3, 6 or 7.
  Integer16 code;      // recorded when the application calls it directly; 0: none
  // The routine named in the report is the outer one, even when the number belongs to a
  // calculation inside it: ATh(1) reports error 3, the division by zero, "dans ATh".
  const char* ligne;   // fatal report, "" when nothing is reported
};

// GoogleTest finds this overload through the namespace of CasArith and shows the case by its name;
// without it, the parameter would be printed as raw bytes.
void PrintTo(const CasArith& c, std::ostream* os) { *os << c.nom; }

// Picks the comparison from the expected value and the tolerance. The casts to double serve the
// failure messages alone; the comparisons keep full precision.
void verifie_valeur(Extended obtenu, const CasArith& c) {
  // NaN differs from itself, so both comparisons below would fail on an expected NaN.
  if (std::isnan(c.attendu)) {
    EXPECT_TRUE(std::isnan(obtenu)) << static_cast<double>(obtenu);
  } else if (c.tolerance == 0) {
    // Expected infinities must come this way: infinity minus infinity is NaN, which would fail the
    // test on the difference.
    EXPECT_EQ(obtenu, c.attendu) << static_cast<double>(obtenu);
  } else {
    // Relative above 1, absolute below. ACh(1E90) is about 207.9, so 2.08E-15 is allowed;
    // ASin(0.5) is about 0.52 and the margin stays 1E-17.
    EXPECT_LE(std::fabs(obtenu - c.attendu), c.tolerance * std::fmax(1.0L, std::fabs(c.attendu)))
        << static_cast<double>(obtenu);
  }
}

// WithParamInterface adds only the parameter. The first base already brings the GoogleTest
// fixture, which TestWithParam would bring a second time.
class Arithmetique : public test::AvecErreursCapturees,
                     public ::testing::WithParamInterface<CasArith> {};

TEST_P(Arithmetique, RecordingRegime) {
  const CasArith& c = GetParam();
  // Must come before the call: with the stop left on, a failing case would end the program instead
  // of returning its neutral value.
  PoseArretSurErreur(false);
  verifie_valeur(c.operation(), c);
  // Also checked for the cases that succeed, where the code must be 0.
  EXPECT_EQ(LisErreur(), c.code);
  // A failing call must leave the routine tracking as it found it. A level left open, or a name
  // not restored, would make later reports name the wrong routine.
  EXPECT_EQ(Erreurs.Profondeur, 0u);
  EXPECT_EQ(Erreurs.RoutineCourante, "le programme principal");
}

// Sets no regime: the stop on error is the state the fixture starts from. Sortie runs the call and
// gives the exit code, or nothing if the call returns normally.
TEST_P(Arithmetique, FatalRegime) {
  const CasArith& c = GetParam();
  const std::optional<int> fin = test::Sortie([&] { c.operation(); });
  // An empty line marks a case without error. The call must then return without a report or a
  // request to exit, even if its result is unusual, such as Exp(-1000), which is 0.
  if (*c.ligne == '\0') {
    EXPECT_EQ(fin, std::nullopt);
    EXPECT_TRUE(Capture.Lignes.empty());
    EXPECT_TRUE(Capture.Fins.empty());
    return;
  }
  EXPECT_EQ(fin, CodeSortieErreur);
  // An assertion and not an expectation, because the next line reads the second element.
  ASSERT_GE(Capture.Lignes.size(), 2u);
  // The message is the second line of the report; the first is not compared.
  EXPECT_EQ(Capture.Lignes[1], c.ligne);
  // Exactly one exit is requested, with the error code.
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
}

// Builds a lambda without captures, which converts to the function pointer in CasArith. The cast
// fixes its return type: a lambda returning another type, such as an integer, would not convert.
#define OP(expr) [] { return static_cast<Extended>(expr); }

// The cases sit on both sides of each limit. A sum of exactly 1E100 passes while 1.1E100 fails,
// but a product or a square of 1E50 already fails at 1E100, and 2E50 * 4.99E49 = 9.98E99 passes.
// Puissextended multiplies for whole exponents up to 15, so (-2)^3 = -8 and 1E10^15 fails in a
// product with error 2. From 16 on it uses the logarithm: (-2)^16 is refused, and 10^200 fails in
// the exponential, as 200 ln 10 = 460.5 is above 230.26.
INSTANTIATE_TEST_SUITE_P(
    Cas, Arithmetique,
    ::testing::Values(
        CasArith{"AddSuperieur", OP(Addextended(6E99L, 5E99L)), 0, exact, 1,
                 "Erreur fatale 1: 'Débordement arithmétique réel superieur' détectée dans "
                 "Addextended."},
        CasArith{"AddInferieur", OP(Addextended(-6E99L, -5E99L)), 0, exact, 1,
                 "Erreur fatale 1: 'Débordement arithmétique réel inferieur' détectée dans "
                 "Addextended."},
        CasArith{"AddBorne", OP(Addextended(5E99L, 5E99L)), 1E100L, exact, 0, ""},
        CasArith{"AddSimple", OP(Addextended(1.5L, -4)), -2.5L, exact, 0, ""},
        CasArith{"SubDebordement", OP(Subextended(-6E99L, 5E99L)), 0, exact, 1,
                 "Erreur fatale 1: 'Débordement arithmétique réel inferieur' détectée dans "
                 "Subextended."},
        CasArith{"SubSimple", OP(Subextended(1, 3)), -2, exact, 0, ""},
        CasArith{"MultDebordement", OP(Multextended(1E50L, 1E50L)), 0, exact, 2,
                 "Erreur fatale 2: 'Débordement arithmétique réel ' détectée dans Multextended."},
        CasArith{"MultPetitFacteur", OP(Multextended(1E-60L, 1E90L)), 1E-60L * 1E90L, exact, 0, ""},
        CasArith{"MultPresDeLaBorne", OP(Multextended(2E50L, 4.99E49L)), 2E50L * 4.99E49L, exact,
                 0, ""},
        CasArith{"MultNaN", OP(Multextended(nan_, 5)), 0, exact, 2,
                 "Erreur fatale 2: 'Débordement arithmétique réel ' détectée dans Multextended."},
        CasArith{"DivZero", OP(Divextended(1, 0)), 0, exact, 3,
                 "Erreur fatale 3: 'division réelle par zéro' détectée dans Divextended."},
        CasArith{"DivDebordement", OP(Divextended(1E99L, 1E-2L)), 0, exact, 3,
                 "Erreur fatale 3: 'débordement arithmétique réel' détectée dans Divextended."},
        CasArith{"DivSimple", OP(Divextended(5, 0.5L)), 10, exact, 0, ""},
        CasArith{"DivPetitDiviseur", OP(Divextended(1E97L, 1E-2L)), 1E97L / 1E-2L, exact, 0, ""},
        CasArith{"SqrDebordement", OP(Sqr(1E50L)), 0, exact, 4,
                 "Erreur fatale 4: 'débordement arithmétique réel' détectée dans Sqr."},
        CasArith{"SqrSimple", OP(Sqr(-3)), 9, exact, 0, ""},
        CasArith{"SqrtNegatif", OP(Sqrt(-1)), 0, exact, 5,
                 "Erreur fatale 5: 'Racine carrée d'un nombre négatif' détectée dans Sqrt."},
        CasArith{"SqrtSimple", OP(Sqrt(2.25L)), 1.5L, exact, 0, ""},
        CasArith{"LnBorne", OP(Ln(1E-100L)), 0, exact, 6,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans Ln."},
        CasArith{"LnJusteAuDessus", OP(Ln(2E-100L)), std::log(2E-100L), exact, 0, ""},
        CasArith{"LnNaN", OP(Ln(nan_)), 0, exact, 6,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans Ln."},
        CasArith{"ExpTresNegatif", OP(Exp(-1000)), 0, exact, 0, ""},
        CasArith{"ExpDebordement", OP(Exp(231)), 0, exact, 7,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Exp."},
        CasArith{"ExpSimple", OP(Exp(1)), std::numbers::e_v<Extended>, proche, 0, ""},
        CasArith{"AChHorsDomaine", OP(ACh(0.5L)), 0, exact, 8,
                 "Erreur fatale 8: 'Débordement arithmétique réel' détectée dans ACh."},
        CasArith{"AChSimple", OP(ACh(2)), std::acosh(2.0L), proche, 0, ""},
        CasArith{"AChGrand", OP(ACh(1E90L)), std::log(2E90L), proche, 0, ""},
        CasArith{"ACosUn", OP(ACos(1)), 0, exact, 0, ""},
        CasArith{"ACosAuDessus", OP(ACos(1.5L)), 0, exact, 9,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ACos."},
        CasArith{"ACosAuDessous", OP(ACos(-1.5L)), pi, exact, 9,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ACos."},
        CasArith{"ACosNaN", OP(ACos(nan_)), 0, exact, 9,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ACos."},
        CasArith{"ACosMoinsInfini", OP(ACos(-inf_)), pi, exact, 9,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ACos."},
        CasArith{"ACosMilieu", OP(ACos(0.5L)), std::acos(0.5L), proche, 0, ""},
        CasArith{"ACosNegatif", OP(ACos(-0.8L)), std::acos(-0.8L), proche, 0, ""},
        CasArith{"ASinDeux", OP(ASin(2)), pi / 2, exact, 10,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ASin."},
        CasArith{"ASinNaN", OP(ASin(nan_)), pi / 2, exact, 10,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans ASin."},
        CasArith{"ASinMilieu", OP(ASin(0.5L)), std::asin(0.5L), proche, 0, ""},
        CasArith{"ASinPresDeUn", OP(ASin(-0.9L)), std::asin(-0.9L), proche, 0, ""},
        CasArith{"AThUn", OP(ATh(1)), 0, exact, 11,
                 "Erreur fatale 3: 'division réelle par zéro' détectée dans ATh."},
        CasArith{"AThDeux", OP(ATh(2)), 0, exact, 11,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans ATh."},
        CasArith{"AThSimple", OP(ATh(0.5L)), std::atanh(0.5L), proche, 0, ""},
        CasArith{"ChDebordement", OP(Ch(300)), 0, exact, 12,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Ch."},
        CasArith{"ChSimple", OP(Ch(1)), std::cosh(1.0L), proche, 0, ""},
        CasArith{"ShDebordement", OP(Sh(-300)), 0, exact, 13,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Sh."},
        CasArith{"ShSimple", OP(Sh(-1)), std::sinh(-1.0L), proche, 0, ""},
        CasArith{"TgSimple", OP(Tg(0.5L)), std::tan(0.5L), proche, 0, ""},
        CasArith{"PuissBaseNegativeEntiere", OP(Puissextended(-2, 3)), -8, exact, 0, ""},
        CasArith{"PuissBaseNegativeReelle", OP(Puissextended(-2, 0.5L)), 1, exact, 15,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans "
                 "Puissextended."},
        CasArith{"PuissExposantSeize", OP(Puissextended(-2, 16)), 1, exact, 15,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans "
                 "Puissextended."},
        CasArith{"PuissZeroZero", OP(Puissextended(0, 0)), 1, exact, 0, ""},
        CasArith{"PuissZeroMoinsUn", OP(Puissextended(0, -1)), 0, exact, 15,
                 "Erreur fatale 3: 'division réelle par zéro' détectée dans Puissextended."},
        CasArith{"PuissZeroReel", OP(Puissextended(0, 2.5L)), 0, exact, 0, ""},
        CasArith{"PuissRacine", OP(Puissextended(2, 0.5L)), std::numbers::sqrt2_v<Extended>,
                 proche, 0, ""},
        CasArith{"PuissNegative", OP(Puissextended(2, -2)), 0.25L, exact, 0, ""},
        CasArith{"PuissDebordementExp", OP(Puissextended(10, 200)), 0, exact, 15,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Puissextended."},
        CasArith{"PuissDebordementProduit", OP(Puissextended(1E10L, 15)), 0, exact, 15,
                 "Erreur fatale 2: 'Débordement arithmétique réel ' détectée dans "
                 "Puissextended."},
        CasArith{"PuissNaN", OP(Puissextended(2, nan_)), 0, exact, 0, ""},
        CasArith{"MarZero", OP(Mar(0)), 1, exact, 0, ""},
        CasArith{"MarNegatif", OP(Mar(-1E-30L)), 0, exact, 0, ""},
        CasArith{"CrDemi", OP(Cr(0.5L)), 1, exact, 0, ""},
        CasArith{"CrUnEtDemi", OP(Cr(1.5L)), 0, exact, 0, ""},
        CasArith{"CrMoinsDemi", OP(Cr(-0.5L)), 0, exact, 0, ""},
        CasArith{"CrMoinsUnEtDemi", OP(Cr(-1.5L)), 1, exact, 0, ""},
        CasArith{"CrZero", OP(Cr(0)), 0, exact, 0, ""},
        CasArith{"CrUn", OP(Cr(1)), 0, exact, 0, ""},
        CasArith{"CrDeux", OP(Cr(2)), 1, exact, 0, ""},
        CasArith{"CrMoinsUn", OP(Cr(-1)), 1, exact, 0, ""},
        CasArith{"CrMoinsDeux", OP(Cr(-2)), 0, exact, 0, ""},
        CasArith{"CrTresGrand", OP(Cr(1E30L)), 1, exact, 0, ""},
        CasArith{"CrInfini", OP(Cr(inf_)), 0, exact, 0, ""},
        CasArith{"CrNaN", OP(Cr(nan_)), 0, exact, 0, ""},
        CasArith{"AShNaN", OP(ASh(nan_)), nan_, exact, 0, ""},
        CasArith{"AShNegatif", OP(ASh(-3)), std::asinh(-3.0L), proche, 0, ""},
        CasArith{"AShPetit", OP(ASh(0.5L)), std::asinh(0.5L), proche, 0, ""},
        CasArith{"AShMoinsInfini", OP(ASh(-inf_)), -inf_, exact, 0, ""},
        CasArith{"ThGrand", OP(Th(1000)), 1, exact, 0, ""},
        CasArith{"ThTresNegatif", OP(Th(-1000)), -1, exact, 0, ""},
        CasArith{"ThSimple", OP(Th(0.5L)), std::tanh(0.5L), proche, 0, ""},
        CasArith{"ATanSimple", OP(ATan(1)), pi / 4, proche, 0, ""},
        CasArith{"PuissEntierePlusPetite", OP(PuissEntiere(2, -32768)), 0, exact, 2,
                 "Erreur fatale 2: 'Débordement arithmétique réel ' détectée dans Multextended."},
        CasArith{"PuissEntiereDix", OP(PuissEntiere(10, -2)), 1 / 100.0L, exact, 0, ""},
        CasArith{"MaximumSecond", OP(Maximum(1, 2)), 2, exact, 0, ""},
        CasArith{"MaximumPremier", OP(Maximum(3, -2)), 3, exact, 0, ""},
        CasArith{"ValeurE", OP(ValeurE()), std::numbers::e_v<Extended>, proche, 0, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

#undef OP

TEST(BornesArithmetique, NearestExtendedToPowersOfTen) {
  // The literal is rounded to the nearest value of the type, so equality demands that same value;
  // a bound built by repeated products could be off in the last bits.
  EXPECT_EQ(BorneMaxi, 1E100L);
  EXPECT_EQ(BorneMini, 1E-100L);
  // 100 ln 10 = 230.2585, which is why Exp(231) is an error in the table above.
  EXPECT_NEAR(static_cast<double>(std::log(BorneMaxi)), 230.2585, 1E-4);
}

// The thresholds of Exp, written as constants, are the logarithms of the bounds.
TEST(ArithmetiqueDirecte, ExpThresholdsAreTheLogsOfTheBounds) {
  // Strict equality, so a change of BorneMaxi or BorneMini needs its logarithm written anew.
  // Otherwise Exp would refuse or accept arguments on the wrong side of the bound.
  EXPECT_EQ(LnBorneMaxi, std::log(BorneMaxi));
  EXPECT_EQ(LnBorneMini, std::log(BorneMini));
}

}  // namespace
}  // namespace vorn
