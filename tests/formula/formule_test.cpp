// Evaluation and user functions: values of formulas, faults during an
// evaluation, Definis_Fonction's checks, and the flat evaluator against the
// node-by-node walk of the tree.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "errors/arithmetique.h"
#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::Capture;
using test::DerniereLigne;

// Arguments bind by place, not by name: in this order t is the seventh value, after w, so an array
// passed to Evalue11 must follow x, y, z, u, v, w, t, m, n, p, q.
constexpr const char* variables11 = "xyzuvwtmnpq";
constexpr const char* variables7 = "xyztmnp";
constexpr Extended nan_ = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended inf_ = std::numeric_limits<Extended>::infinity();

//                          x     y   z  u      v    w  t  m    n     p   q
const std::array<Extended, 11> valeurs11 = {1.5L, -2, 3, 0.25L, -0.5L, 4, 2, 10, 0.1L, -3, 7};

// Tests that leave the regime alone rely on the base fixture starting with the stop on error
// switched on; Evalue7NamesItself and Definitions do so. The others call PoseArretSurErreur(false)
// first, so that a fault is recorded instead of ending the run.
class Evaluation : public test::AvecErreursCapturees {
 protected:
  // Checks nothing itself: a refused body leaves the returned Formule without a tree, which is why
  // callers test Racine before evaluating when a refusal would not end the run.
  Formule definis(const Chaine& corps, const Chaine& params = variables11) {
    Formule f;
    Definis_Fonction(params, corps, f);
    return f;
  }
};

struct CasValeur {
  const char* corps;
  Extended attendu;  // with valeurs11
};

// GoogleTest finds this overload by argument-dependent lookup and prints the formula in place of
// the raw bytes of the structure.
void PrintTo(const CasValeur& c, std::ostream* os) { *os << c.corps; }

class Valeurs : public Evaluation, public ::testing::WithParamInterface<CasValeur> {};

TEST_P(Valeurs, Evalue11) {
  const CasValeur& c = GetParam();
  PoseArretSurErreur(false);
  const Formule f = definis(c.corps);
  ASSERT_NE(f.Racine, nullptr) << c.corps;
  const Extended v = Evalue11(f, valeurs11);
  // The margin is absolute up to 1 and relative above: 1E-17 for an expected 0.5, about 3E-9 for
  // 299792458. A NaN result fails too, since no comparison with it holds.
  EXPECT_LE(std::fabs(v - c.attendu), 1E-17L * std::fmax(1.0L, std::fabs(c.attendu)))
      << c.corps << " = " << static_cast<double>(v);
  // Reading the code also clears it, so this line both checks that no fault was recorded and
  // leaves nothing pending.
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(Erreurs.Profondeur, 0u);
}

// The same values, for the expected results.
const Extended vx = 1.5L, vy = -2, vz = 3, vu = 0.25L, vv = -0.5L, vw = 4, vt = 2, vm = 10,
               vn = 0.1L, vp = -3, vq = 7;

// Several rows fix the grammar. Powers group from the left: 2^3^2 is 8^2 = 64, not 2^9 = 512. The
// sign applies after the power: -x^2 is -2.25. Quotients group from the left: m/w/n is 10/4/0.1 =
// 25, and 8/3*z is 8 for z = 3. A fractional power is expected as exp(exponent*ln(base)), and int
// and frac cut towards zero: -2.5 gives -2 and -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cas, Valeurs,
    ::testing::Values(
        CasValeur{"x+m*sin(t)", vx + vm * std::sin(vt)}, CasValeur{"2*(-3)", -6},
        CasValeur{"2^3^2", 64}, CasValeur{"-x^2", -(vx * vx)}, CasValeur{"-x*y+z", -(vx * vy) + vz},
        CasValeur{"x-y-z", vx - vy - vz}, CasValeur{"m/w/n", vm / vw / vn},
        CasValeur{"y^3", vy * vy * vy}, CasValeur{"y^(-2)", 1 / (vy * vy)},
        CasValeur{"w^0.5", 2}, CasValeur{"w^1.5", std::exp(1.5L * std::log(4.0L))},
        CasValeur{"0^2.5", 0}, CasValeur{"abs(y)", 2}, CasValeur{"ach(w)", std::acosh(vw)},
        CasValeur{"acos(u)", std::acos(vu)}, CasValeur{"acos(v)", std::acos(vv)},
        CasValeur{"ash(p)", std::asinh(vp)}, CasValeur{"asin(v)", std::asin(vv)},
        CasValeur{"atan(q)", std::atan(vq)}, CasValeur{"ath(u)", std::atanh(vu)},
        CasValeur{"ch(x)", std::cosh(vx)}, CasValeur{"cos(z)", std::cos(vz)},
        CasValeur{"exp(p)", std::exp(vp)}, CasValeur{"frac(-2.5)", -0.5L},
        CasValeur{"int(-2.5)", -2}, CasValeur{"int(x)", 1}, CasValeur{"ln(q)", std::log(vq)},
        CasValeur{"sh(v)", std::sinh(vv)}, CasValeur{"sin(q)", std::sin(vq)},
        CasValeur{"sqr(p)", 9}, CasValeur{"sqrt(w)", 2}, CasValeur{"tg(u)", std::tan(vu)},
        CasValeur{"th(x)", std::tanh(vx)}, CasValeur{"mar(y)", 0}, CasValeur{"mar(0)", 1},
        CasValeur{"cr(x)", 0}, CasValeur{"cr(-x)", 1}, CasValeur{"cr(u)", 1},
        CasValeur{"-(-x)", vx}, CasValeur{"+y", vy}, CasValeur{"e", std::numbers::e_v<Extended>},
        CasValeur{"2*pi", 2 * std::numbers::pi_v<Extended>}, CasValeur{"c", 299792458},
        CasValeur{"10*(y-x)", 10 * (vy - vx)}, CasValeur{"x*(28-z)-y", vx * (28 - vz) - vy},
        CasValeur{"x*y-8/3*z", vx * vy - 8 / 3.0L * vz},
        CasValeur{"-m*x/(x^2+y^2)^1.5", -vm * vx / std::exp(1.5L * std::log(vx * vx + vy * vy))}));

// One row serves both regimes: neutre is checked when the fault is recorded, ligne when it is
// fatal.
struct CasFaute {
  const char* corps;
  Extended neutre;    // value returned in the recording regime
  const char* ligne;  // the fatal report
};

void PrintTo(const CasFaute& c, std::ostream* os) { *os << c.corps; }

class Fautes : public Evaluation, public ::testing::WithParamInterface<CasFaute> {};

// Whatever number the fault has in its fatal report (1 to 9 in the table), the code left pending
// is the evaluation's own 206.
TEST_P(Fautes, RecordedAs206) {
  const CasFaute& c = GetParam();
  PoseArretSurErreur(false);
  const Formule f = definis(c.corps);
  // Faulty constants such as ln(0) or 1E60*1E60 must pass the definition: the fault belongs to the
  // evaluation, even when no variable is involved.
  ASSERT_NE(f.Racine, nullptr);
  EXPECT_EQ(Evalue11(f, valeurs11), c.neutre);
  EXPECT_EQ(LisErreur(), 206);
  // The first read emptied the pending code; a second value here would mean that reading no longer
  // clears it.
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_EQ(Erreurs.Profondeur, 0u);
  // The trail must be unwound after a recorded fault, or later reports would name a routine that
  // has already returned.
  EXPECT_EQ(Erreurs.RoutineCourante, "le programme principal");
}

TEST_P(Fautes, FatalNamesEvalue11) {
  const CasFaute& c = GetParam();
  PoseArretSurErreur(false);
  const Formule f = definis(c.corps);
  // The stop is switched on after the definition, so the end caught below can come from the
  // evaluation alone.
  PoseArretSurErreur(true);
  EXPECT_EQ(test::Sortie([&] { Evalue11(f, valeurs11); }), CodeSortieErreur);
  ASSERT_GE(Capture.Lignes.size(), 2u);
  // The message stands on the second captured line, hence the size check before indexing.
  EXPECT_EQ(Capture.Lignes[1], c.ligne);
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
  EXPECT_EQ(Erreurs.Profondeur, 0u);
}

// The order of evaluation shows in the two sums of ln(0) and sqrt(y): the left operand's fault is
// the one reported. The neutral value replaces the failing operation, not the whole formula: for
// y^0.5 with y = -2 the logarithm counts as 0 and exp(0.5*0) gives 1. The overflow limits are the
// language's own, since 1E60*1E60 = 1E120 is far within the range of an 80-bit real.
INSTANTIATE_TEST_SUITE_P(
    Cas, Fautes,
    ::testing::Values(
        CasFaute{"x/(y-y)", 0, "Erreur fatale 3: 'division réelle par zéro' détectée dans Evalue11."},
        CasFaute{"ln(y)", 0,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans Evalue11."},
        CasFaute{"ln(0)+sqrt(y)", 0,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans Evalue11."},
        CasFaute{"sqrt(y)+ln(0)", 0,
                 "Erreur fatale 5: 'Racine carrée d'un nombre négatif' détectée dans Evalue11."},
        CasFaute{"exp(1000)", 0,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"1E60*1E60", 0,
                 "Erreur fatale 2: 'Débordement arithmétique réel ' détectée dans Evalue11."},
        CasFaute{"9E99+9E99", 0,
                 "Erreur fatale 1: 'Débordement arithmétique réel superieur' détectée dans Evalue11."},
        CasFaute{"-9E99-9E99", 0,
                 "Erreur fatale 1: 'Débordement arithmétique réel inferieur' détectée dans Evalue11."},
        CasFaute{"1E99/0.01", 0,
                 "Erreur fatale 3: 'débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"y^0.5", 1,
                 "Erreur fatale 6: 'Logarithme d'un nombre négatif ou nul' détectée dans Evalue11."},
        CasFaute{"0^(-1)", 0, "Erreur fatale 3: 'division réelle par zéro' détectée dans Evalue11."},
        CasFaute{"sqr(1E50)", 0,
                 "Erreur fatale 4: 'débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"acos(w)", 0,
                 "Erreur fatale 9: 'Débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"ach(u)", 0,
                 "Erreur fatale 8: 'Débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"ath(1)", 0, "Erreur fatale 3: 'division réelle par zéro' détectée dans Evalue11."},
        CasFaute{"ch(300)", 0,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Evalue11."},
        CasFaute{"sh(300)", 0,
                 "Erreur fatale 7: 'Débordement arithmétique réel' détectée dans Evalue11."}));

// The same fault as in the table for Evalue11, but the report must carry the name of the entry
// point called. The fatal run comes first, under the fixture's starting regime; the recorded one
// follows.
TEST_F(Evaluation, Evalue7NamesItself) {
  const Formule f = definis("x/(y-y)", variables7);
  const std::array<Extended, 7> a = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(test::Sortie([&] { Evalue7(f, a); }), CodeSortieErreur);
  EXPECT_EQ(DerniereLigne(), "Erreur fatale 3: 'division réelle par zéro' détectée dans Evalue7.");
  PoseArretSurErreur(false);
  EXPECT_EQ(Evalue7(f, a), 0);
  EXPECT_EQ(LisErreur(), 206);
}

// Each argument lands on its own decimal digit, so a swapped pair shows in the result. With 1 to 7
// the sum is 1+20+300+4000+50000+600000+7000000 = 7654321. In the second formula u, v, w and q
// hold 1, 2, 3 and 4, which gives 4321.
TEST_F(Evaluation, BindingOrder) {
  const Formule f7 = definis("x+10*y+100*z+1000*t+1E4*m+1E5*n+1E6*p", variables7);
  EXPECT_EQ(Evalue7(f7, {1, 2, 3, 4, 5, 6, 7}), 7654321);
  const Formule f11 = definis("u+10*v+100*w+1000*q", variables11);
  EXPECT_EQ(Evalue11(f11, {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 4}), 4321);
}

// A list longer than the number of values is accepted, unlike a shorter one (see
// TooFewParameters). The eighth letter, q, receives no argument and reads what ValeursVariables
// already held.
TEST_F(Evaluation, UnboundLetterKeepsLastValue) {
  const Formule f = definis("q", "xyztmnpq");
  ASSERT_NE(f.Racine, nullptr);
  ValeursVariables['Q' - 'A'] = 5;
  EXPECT_EQ(Evalue7(f, {1, 2, 3, 4, 5, 6, 7}), 5);  // only the first seven letters are bound
}

// Both cases of a letter share one place in ValeursVariables. The list keeps its eleven letters
// because x and X do not count as a repetition; the values are bound in order, so 2 overwrites 1.
TEST_F(Evaluation, RepeatedLetterLaterValueWins) {
  const Formule f = definis("x", "xXyzuvwtmnp");
  ASSERT_EQ(f.ParamFormels, "XXYZUVWTMNP");
  EXPECT_EQ(Evalue11(f, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 2);
}

// Neither c nor g is in variables11, yet the body is accepted where a letter such as k is refused:
// they are read as constants. Multiplying g by 0 leaves the value of c alone.
TEST_F(Evaluation, ConstantLettersBeatParameters) {
  const Formule f = definis("c+g*0", variables11);
  ASSERT_NE(f.Racine, nullptr);
  EXPECT_EQ(Evalue11(f, valeurs11), 299792458);
}

// Seven letters against eleven values: the call is refused with 206 and gives 0, although x itself
// has a value among the arguments.
TEST_F(Evaluation, TooFewParameters) {
  const Formule f = definis("x", variables7);
  ASSERT_NE(f.Racine, nullptr);
  PoseArretSurErreur(false);
  EXPECT_EQ(Evalue11(f, valeurs11), 0);
  EXPECT_EQ(LisErreur(), 206);
  PoseArretSurErreur(true);
  EXPECT_EQ(test::Sortie([&] { Evalue11(f, valeurs11); }), CodeSortieErreur);
  EXPECT_EQ(DerniereLigne(),
            "Erreur fatale 206: 'liste de paramètres effectifs incorrecte' détectée dans Evalue11.");
}

TEST_F(Evaluation, UndefinedFormuleIsRefused) {
  PoseArretSurErreur(false);
  Formule vide;
  EXPECT_EQ(Evalue11(vide, valeurs11), 0);
  EXPECT_EQ(LisErreur(), 206);
  // With a full list of letters the count of parameters is right, so this second call reaches the
  // case of the absent tree by itself.
  vide.ParamFormels = "XYZUVWTMNPQ";  // letters without a tree
  EXPECT_EQ(Evalue11(vide, valeurs11), 0);
  EXPECT_EQ(LisErreur(), 206);
}

// ---- Definis_Fonction ----

struct CasDefinition {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* nom;
  Chaine params;
  Chaine corps;
  const char* formels;  // stored ParamFormels; nullptr: refused
  const char* ligne;    // fatal report when refused
};

void PrintTo(const CasDefinition& c, std::ostream* os) { *os << c.nom; }

class Definitions : public Evaluation, public ::testing::WithParamInterface<CasDefinition> {};

// Both refusals carry the number 201; the text alone tells whether the body or the parameter list
// was rejected.
constexpr const char* corps_incorrect =
    "Erreur fatale 201: 'corps de fonction incorrect' détectée dans Definis_Fonction.";
constexpr const char* formels_incorrects =
    "Erreur fatale 201: 'liste de paramètres formels incorrecte' détectée dans Definis_Fonction.";

// An accepted definition returns normally and prints nothing; a refused one ends with
// CodeSortieErreur. Either way the trail is empty and the stop on error is still on afterwards.
TEST_P(Definitions, Result) {
  const CasDefinition& c = GetParam();
  Formule f;
  // A mark in the target: finding it unchanged after a refusal proves that the Formule was not
  // partly written.
  f.TexteSource = "avant";
  const std::optional<int> fin = test::Sortie([&] { Definis_Fonction(c.params, c.corps, f); });
  EXPECT_EQ(fin, c.formels != nullptr ? std::nullopt : std::optional<int>(CodeSortieErreur));
  EXPECT_EQ(Erreurs.Profondeur, 0u);
  EXPECT_TRUE(LisArretSurErreur());
  if (c.formels != nullptr) {
    EXPECT_TRUE(Capture.Lignes.empty()) << DerniereLigne();
    ASSERT_NE(f.Racine, nullptr);
    EXPECT_EQ(f.ParamFormels, c.formels);
    // The source text is kept as typed, spaces and case included, while the parameter list is
    // stored in capitals.
    EXPECT_EQ(f.TexteSource, c.corps);
  } else {
    EXPECT_EQ(f.Racine, nullptr);
    EXPECT_EQ(f.TexteSource, "avant");
    ASSERT_EQ(Capture.Lignes.size(), 2u);
    EXPECT_EQ(Capture.Lignes[1], c.ligne);
  }
}

// Of a repeated letter the last occurrence stays: xyx becomes YX. The comparison is made before
// the change to capitals, so xX is kept as XX. The twelve-letter list leaves out e, which is
// refused on its own account, so that its length is the sole reason for the refusal. CorpsTropLong
// is x followed by 119 spaces: 120 characters are too many even though the formula would be valid
// without the spaces.
INSTANTIATE_TEST_SUITE_P(
    Cas, Definitions,
    ::testing::Values(
        CasDefinition{"LettreNonParametre", variables11, "x+k", nullptr, corps_incorrect},
        CasDefinition{"SigneEtLettreNonParametre", variables11, "-k", nullptr, corps_incorrect},
        CasDefinition{"SyntaxeFausse", variables11, "x+", nullptr, corps_incorrect},
        CasDefinition{"RepetitionsOtees", "xyx", "x*y", "YX", nullptr},
        CasDefinition{"DeuxCasses", "xX", "x", "XX", nullptr},
        CasDefinition{"LettreE", "xe", "x", nullptr, formels_incorrects},
        CasDefinition{"LettreEMajuscule", "xE", "x", nullptr, formels_incorrects},
        CasDefinition{"DouzeLettres", "abcdfghijklm", "a", nullptr, formels_incorrects},
        CasDefinition{"OnzeLettres", variables11, "x", "XYZUVWTMNPQ", nullptr},
        CasDefinition{"ChiffreDansLaListe", "x1", "x", nullptr, formels_incorrects},
        CasDefinition{"LettreAccentuee", "\x82", "2", nullptr, formels_incorrects},
        CasDefinition{"VideAvecConstantes", "", "2*PI", "", nullptr},
        CasDefinition{"VideAvecVariable", "", "2*X", nullptr, corps_incorrect},
        CasDefinition{"TexteTelQueTape", variables11, "  X + sin( t ) ", "XYZUVWTMNPQ", nullptr},
        CasDefinition{"CorpsTropLong", variables11, "x" + Chaine(119, ' '), nullptr,
                      corps_incorrect}),
    [](const auto& info) { return std::string(info.param.nom); });

// A definition may neither clear nor replace a code that was pending before it. 42 outlives a
// success and 43 outlives a failure; once 43 has been read, the same failure can record its own
// 201.
TEST_F(Evaluation, PendingCodeSurvivesDefinition) {
  PoseArretSurErreur(false);
  NoteErreur(42);
  Formule f;
  Definis_Fonction(variables11, "x+1", f);
  EXPECT_NE(f.Racine, nullptr);
  EXPECT_FALSE(LisArretSurErreur());
  EXPECT_EQ(LisErreur(), 42);

  NoteErreur(43);
  Definis_Fonction(variables11, "x+", f);
  EXPECT_EQ(LisErreur(), 43);

  Definis_Fonction(variables11, "x+", f);
  EXPECT_EQ(LisErreur(), 201);
}

// Comparing the tree's pointer, not just its value, shows that the failed attempt did not rebuild
// or replace anything.
TEST_F(Evaluation, FailedDefinitionKeepsFormule) {
  PoseArretSurErreur(false);
  Formule f;
  Definis_Fonction(variables11, "x+1", f);
  const auto arbre = f.Racine;
  Definis_Fonction(variables11, "x+k", f);
  EXPECT_EQ(f.Racine, arbre);
  EXPECT_EQ(f.TexteSource, "x+1");
  EXPECT_EQ(Evalue11(f, valeurs11), vx + 1);
}

// A copy may share its tree because a new definition installs another tree instead of changing the
// old one. With x = 1.5 the copy still gives 3 and the redefined formula 4.5.
TEST_F(Evaluation, CopySharesTreeSafely) {
  PoseArretSurErreur(false);
  Formule f;
  Definis_Fonction(variables11, "x*2", f);
  const Formule copie = f;
  Definis_Fonction(variables11, "x*3", f);
  EXPECT_EQ(Evalue11(copie, valeurs11), vx * 2);
  EXPECT_EQ(Evalue11(f, valeurs11), vx * 3);
}

// Replaced and failed trees are released (checked by LeakSanitizer in the
// sanitize build).
TEST_F(Evaluation, RecompilationReleasesTrees) {
  PoseArretSurErreur(false);
  Formule f;
  // The number added to the text makes each successful definition different, and the unclosed
  // parenthesis in the second call makes the parser give up with part of the formula already read.
  for (int k = 0; k < 5000; ++k) {
    Definis_Fonction(variables11, "sin(x)*exp(-t/10)+sqrt(abs(y))+" + std::to_string(k), f);
    Definis_Fonction(variables11, "sin(x)*(exp(-t/10)+", f);
  }
  // One owner means that nothing besides f holds the last tree; a cache or a forgotten copy would
  // raise the count.
  EXPECT_EQ(f.Racine.use_count(), 1);
  // The first failure left 201 pending, and the thousands of definitions after it kept it.
  EXPECT_EQ(LisErreur(), 201);
}

// ---- The flat evaluator against the walk of the tree ----

const char* const formules_comparees[] = {
    "x+y", "x-y", "x*y", "x/y", "x^y", "x^2", "x^3", "x^(-2)", "x^15", "x^16", "x^0.5", "x^(-1.5)",
    "y^z", "-x", "+x", "-(x*y)-z", "x*y*z*u*v*w", "x/y/z", "(x+y)*(z-u)/(v+w)",
    "x*4.99E49", "x*1E49", "x*1E50", "1/x", "x/1E-2", "abs(x)", "ach(x)", "acos(x)", "ash(x)",
    "asin(x)", "atan(x)", "ath(x)", "ch(x)", "cos(x)", "exp(x)", "frac(x)", "int(x)", "ln(x)",
    "sh(x)", "sin(x)", "sqr(x)", "sqrt(x)", "tg(x)", "th(x)", "mar(x)", "cr(x)", "exp(-x)",
    "ln(x)+sqrt(y)", "sqrt(y)+ln(x)", "x^y^z", "10*(y-x)", "x*(28-z)-y", "x*y-8/3*z",
    "-m*x/(x^2+y^2)^1.5", "sin(x)*exp(-t/10)+sqrt(abs(y))", "exp(ln(x)*y)", "sqr(x)+sqr(y)",
    "ath(x)*ch(y)-sh(z)", "(x+1E99)+(y-1E99)", "x+y+z+u+v+w+t+m+n+p+q", "2", "pi", "x",
    "acos(x)+asin(y)", "cr(x)+mar(y)-int(z)*frac(u)", "0^x", "x^0", "tg(x/y)",
    // constant parts and composed operations
    "x+1/0", "x-(2E99*1E10)", "x*(1E60*1E60)", "x-(-3)", "x*y-2^0.5*z", "x+(-2)", "-(2*3)+x",
    "x*(y/z)", "(x-y)/(z*u)", "(x+y)-(z+u)", "x/(0.1*y)", "x-1E99/1E-2", "(x^2)*(y^3)",
    "x*(8/3)*(y-1E-40)",
    // the functions' formulas off their exact values near 0
    "x/ash(1E-30)", "x/ash(h)", "x/ash(y*1E-30)", "x/sh(y*1E-30)", "1/sqrt(ach(x))", "x/sh(1E-30)"};

// Half of the draws (5 to 9) lie within 3 of zero, where most functions are defined. The others
// aim at special paths: exact zeros, whole numbers up to 20 in size, magnitudes from about 1E-110
// to 1E110 that cross the overflow limits, values up to 1E100, and exactly 1E49 of either sign.
// The generator is passed by reference, so successive calls continue one sequence.
Extended hasard(std::mt19937_64& g) {
  std::uniform_int_distribution<int> genre(0, 9);
  std::uniform_real_distribution<double> unite(-1, 1);
  std::uniform_int_distribution<int> exposant(-110, 110);
  switch (genre(g)) {
    case 0: return 0;
    case 1: return std::trunc(unite(g) * 20);
    case 2: return static_cast<Extended>(unite(g)) * std::pow(10.0L, exposant(g));
    case 3: return static_cast<Extended>(unite(g)) * 1E100L;
    case 4: return (unite(g) < 0 ? -1 : 1) * 1E49L;
    default: return static_cast<Extended>(unite(g)) * 3;
  }
}

// Any two NaNs count as equal; otherwise the bits must match, so 0 and -0 differ. The comparison
// stops at 10 bytes because an 80-bit real fills no more, and the padding after it in memory has
// no defined content.
bool memes(Extended a, Extended b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, 10) == 0;
}

// Runs the flat evaluation, then the reference walk of the tree over the
// letters it bound (registered as Evalue11): true when both give the same
// value, pending code, end and report lines.
template <class F>
bool comme_l_arbre(const Arbre& arbre, F&& evalue_plate) {
  Capture.Lignes.clear();
  Extended plate = 0;
  // This run must come first: Evalue11 stores its arguments in ValeursVariables, where the walk of
  // the tree then reads them.
  const auto fin_plate = test::Sortie([&] { plate = evalue_plate(); });
  const auto lignes_plate = Capture.Lignes;
  // Reading clears the code, so the reference run starts with none pending.
  const Integer16 code_plate = LisErreur();
  Capture.Lignes.clear();
  Extended reference = 0;
  const auto fin_reference = test::Sortie([&] {
    // Stands in for the registration made by the flat evaluation: without it the reference would
    // report under another name and code, and the comparison of lines would fail.
    Routine routine(206, "Evalue11");
    reference = ValeurArbre(arbre);
  });
  // An end leaves the variables at whatever they held, so the values are made equal and the
  // verdict rests on the codes, ends and lines.
  if (fin_plate || fin_reference) plate = reference = 0;
  return memes(plate, reference) && code_plate == LisErreur() && fin_plate == fin_reference &&
         lignes_plate == Capture.Lignes;
}

class FormePlate : public test::AvecErreursCapturees,
                   public ::testing::WithParamInterface<bool> {};  // fatal regime?

// Runs 317 sets of letters through each formula: 17 with all letters alike, then 300 random ones.
// Here ValeursVariables is filled directly, so ExecuteProgramme is tested without the binding of
// parameters.
TEST_P(FormePlate, SameAsTreeWalk) {
  const bool fatal = GetParam();
  std::mt19937_64 g(12345);
  std::vector<std::array<Extended, 26>> jeux;
  // The values sit around the limits: 230.2585 is just below ln(1E100), about 230.25851, and 231
  // is above it, so exp passes with the first and overflows with the second. NaN and the
  // infinities check that both evaluators treat them alike.
  const Extended particuliers[] = {0, 1, -1, 0.5L, 1E-100L, 2E-100L, 1E50L, -1E99L, nan_, inf_, -inf_,
                               0.7L, -0.7L, 15, 16, 230.2585L, 231};
  // Giving all letters one value also makes differences such as x-y exactly 0 for finite values.
  for (const Extended s : particuliers) {
    std::array<Extended, 26> jeu{};
    jeu.fill(s);
    jeux.push_back(jeu);
  }
  for (int k = 0; k < 300; ++k) {
    std::array<Extended, 26> jeu{};
    for (Extended& e : jeu) e = hasard(g);
    jeux.push_back(jeu);
  }
  int differences = 0;
  for (const char* texte : formules_comparees) {
    // Parsing is done with the stop off, whichever regime is under test; the regime is set again
    // before each evaluation.
    PoseArretSurErreur(false);
    const auto arbre = farceur(texte);
    ASSERT_NE(arbre, nullptr) << texte;
    for (const auto& jeu : jeux) {
      PoseArretSurErreur(fatal);
      ValeursVariables = jeu;
      Capture.Lignes.clear();
      Extended plate = 0;
      const auto fin_plate = test::Sortie([&] { plate = ExecuteProgramme(*arbre, "Evalue11"); });
      const auto lignes_plate = Capture.Lignes;
      const Integer16 code_plate = LisErreur();
      // Taken before the reference run registers its own routine, so that it measures the flat
      // evaluation alone.
      const unsigned profondeur_plate = Erreurs.Profondeur;

      Capture.Lignes.clear();
      Extended reference = 0;
      const auto fin_reference = test::Sortie([&] {
        Routine routine(206, "Evalue11");
        reference = ValeurArbre(*arbre);
      });
      const Integer16 code_reference = LisErreur();
      // After an end only the report counts: no value comes back.
      if (fin_plate || fin_reference) plate = reference = 0;
      if (!memes(plate, reference) || code_plate != code_reference || fin_plate != fin_reference ||
          lignes_plate != Capture.Lignes || profondeur_plate != 0) {
        // At most nine differences are described, to keep the log readable, but all are counted
        // for the final check.
        if (++differences < 10) {
          ADD_FAILURE() << texte << " x=" << static_cast<double>(jeu['X' - 'A'])
                        << " plate=" << static_cast<double>(plate)
                        << " arbre=" << static_cast<double>(reference) << " codes " << code_plate
                        << "/" << code_reference;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Through Evalue11, with the usual parameter list (letters bound at fixed
// places) and with another order of the same letters.
TEST_P(FormePlate, Evalue11SameAsTreeWalk) {
  const bool fatal = GetParam();
  std::mt19937_64 g(777);
  int differences = 0;
  // The second list is the first one reversed, so the same arguments reach different letters and
  // the general binding is exercised as well as the fixed one.
  for (const char* params : {variables11, "qpnmtwvuzyx"}) {
    for (const char* texte : formules_comparees) {
      PoseArretSurErreur(false);
      Formule f;
      Definis_Fonction(params, texte, f);
      ASSERT_NE(f.Racine, nullptr) << texte;
      for (int k = 0; k < 100; ++k) {
        std::array<Extended, 11> a{};
        for (Extended& e : a) e = hasard(g);
        PoseArretSurErreur(fatal);
        // The lambda goes through Evalue11, which binds a to the letters; the walk then uses those
        // same letters, whatever the order of the list.
        if (!comme_l_arbre(*f.Racine, [&] { return Evalue11(f, a); })) {
          if (++differences < 10) ADD_FAILURE() << params << " " << texte;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Values at the bounds of the unguarded version, just inside and just beyond
// them, every letter alike or of alternate signs: both versions agree with
// the walk of the tree.
TEST_P(FormePlate, AtTheBoundsOfTheUnguardedVersion) {
  const bool fatal = GetParam();
  int differences = 0;
  int sans_garde = 0;
  for (const char* texte : formules_comparees) {
    PoseArretSurErreur(false);
    const auto arbre = farceur(texte);
    ASSERT_NE(arbre, nullptr) << texte;
    // Formulas without an unguarded version have no bound to try.
    if (arbre->Plat.SansGarde.Instructions.empty()) continue;
    ++sans_garde;
    const Extended b = arbre->Plat.Borne;
    // The value just beyond the bound is the critical one: even when the unguarded version is
    // allowed, the result and reports must still be those of the guarded walk.
    for (const Extended v : {b, std::nextafter(b, 0.0L), std::nextafter(b, inf_), b / 2, b / 3}) {
      for (int motif = 0; motif < 4; ++motif) {
        std::array<Extended, 26> jeu{};
        // Motif 0 negates all the letters. Motif 1 negates the odd places: x, at 23, becomes -v
        // while y, at 24, stays v, so x-y reaches twice the bound in size. Motifs 2 and 3 negate
        // one letter in three and one in four.
        for (std::size_t k = 0; k < jeu.size(); ++k) jeu[k] = ((k + motif) % (motif + 1) == 0) ? -v : v;
        for (const bool version_libre : {true, false}) {
          PoseArretSurErreur(fatal);
          ValeursVariables = jeu;
          if (!comme_l_arbre(*arbre, [&] { return ExecuteProgramme(*arbre, "Evalue11", version_libre); })) {
            if (++differences < 10) ADD_FAILURE() << texte << " v=" << static_cast<double>(v);
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
  // Keeps the test from passing for nothing: if the analysis stopped producing unguarded versions,
  // the loop would skip its formulas and find no difference.
  EXPECT_GT(sans_garde, 25);
}

// The bounds analysis finds the unguarded version where it should, and only
// there.
TEST(VersionSansGarde, FoundForThePlainFormulas) {
  // A plain TEST has no fixture, so the capture of errors is installed by hand.
  test::InstalleCapture();
  PoseArretSurErreur(false);
  for (const char* texte : {"10*(y-x)", "x*(28-z)-y", "x*y-8/3*z", "x^2+y^2", "sqrt(abs(x))+exp(sin(y))",
                            "x/3-ln(1+x^2)"}) {
    const auto arbre = farceur(texte);
    ASSERT_NE(arbre, nullptr);
    EXPECT_FALSE(arbre->Plat.SansGarde.Instructions.empty()) << texte;
    // The bound applies to the size of the letters. These formulas stay within their domains for
    // any letter: abs feeds the root, sin keeps the argument of exp between -1 and 1, and 1+x^2 is
    // at least 1 for the logarithm.
    EXPECT_GE(arbre->Plat.Borne, 1E12L) << texte;
  }
  // Within a small bound only: the tangent's poles, the arcs' domain, the
  // hyperbolic functions' overflow.
  for (const char* texte : {"tg(x)", "acos(x)", "asin(y)", "ch(x)+sh(y)"}) {
    const auto arbre = farceur(texte);
    ASSERT_NE(arbre, nullptr);
    EXPECT_FALSE(arbre->Plat.SansGarde.Instructions.empty()) << texte;
    EXPECT_LT(arbre->Plat.Borne, 230) << texte;
  }
  // A bound is a range around 0, and however small it is, it contains a zero divisor for x/y, the
  // 0 that ln refuses, negative values for sqrt and arguments below 1 for ach. The formulas 2 and
  // x contain no operation that could need a guard.
  for (const char* texte : {"x/y", "ln(x)", "sqrt(x)", "ach(x)", "ath(x)", "x^y", "2", "x"}) {
    const auto arbre = farceur(texte);
    ASSERT_NE(arbre, nullptr);
    EXPECT_TRUE(arbre->Plat.SansGarde.Instructions.empty()) << texte;
  }
}

// Runs the comparisons once with faults recorded and once with the stop on; the lambda turns the
// flag into a readable suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Regimes, FormePlate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fatal" : "Enregistre"; });

}  // namespace
}  // namespace vorn
