// The formula compiler: accepted texts and their trees, refused texts and
// their detail codes, and the number reader.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>
#include <string>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::Capture;

// One row serves both tests of Syntaxe, so a text is judged once with errors recorded and once
// with errors fatal. A code of 0 selects the accepted branch in each.
struct CasSyntaxe {
  // Becomes the suffix of the test's name through the generator at the end of the table, so it
  // must be unique there and hold only letters, digits or underscores.
  const char* nom;
  Chaine texte;
  int code;           // CodeSyntaxe; 0: accepted
  const char* arbre;  // prefix form of the tree when accepted ("" not checked)
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of the raw
// bytes of the struct.
void PrintTo(const CasSyntaxe& c, std::ostream* os) { *os << c.nom; }

class Syntaxe : public test::AvecErreursCapturees,
                public ::testing::WithParamInterface<CasSyntaxe> {};

TEST_P(Syntaxe, RecordingRegime) {
  const CasSyntaxe& c = GetParam();
  // With the stop on error off, farceur comes back from a refused text, so its null result and the
  // codes it leaves can be read.
  PoseArretSurErreur(false);
  const auto arbre = farceur(c.texte);
  EXPECT_EQ(CodeSyntaxe, c.code);
  // Holds for accepted and refused texts alike: a refusal in the middle of nested parentheses must
  // bring the depth back to zero too.
  EXPECT_EQ(Erreurs.Profondeur, 0u);
  if (c.code == 0) {
    ASSERT_NE(arbre, nullptr);
    EXPECT_EQ(LisErreur(), 0);
    if (*c.arbre != '\0') {
      EXPECT_EQ(DecritArbre(*arbre), c.arbre);
    }
  } else {
    EXPECT_EQ(arbre, nullptr);
    // The general error is 299 whatever the refusal; only CodeSyntaxe tells the reasons apart.
    EXPECT_EQ(LisErreur(), 299);
  }
}

// Leaves the regime as the fixture set it, and expects a refused text to end the program. The
// detail code is not checked here, since the message is the same for every refused row.
TEST_P(Syntaxe, FatalRegime) {
  const CasSyntaxe& c = GetParam();
  const std::optional<int> fin = test::Sortie([&] { farceur(c.texte); });
  if (c.code == 0) {
    EXPECT_EQ(fin, std::nullopt);
    EXPECT_TRUE(Capture.Lignes.empty());
  } else {
    EXPECT_EQ(test::DerniereLigne(), "Erreur fatale 299: 'Erreur de syntaxe' détectée dans farceur.");
    // Exactly one exit must have been captured, with the error status.
    EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
  }
}

// Several rows sit on either side of a limit: 118 blanks after X make 119 characters, accepted,
// and one more gives code 8; 59 parentheses on each side of X also make 119. Trees show the
// grouping: 2^3^2 is (2^3)^2, so 64 and not 512, and a leading minus covers the whole first term,
// as in -X*Y+Z.
INSTANTIATE_TEST_SUITE_P(
    Cas, Syntaxe,
    ::testing::Values(
        CasSyntaxe{"CasseEtBlancs", "x + m*sin(t)", 0, "(+ X (* M SIN(T)))"},
        CasSyntaxe{"Majuscules", "X+M*SIN(T)", 0, "(+ X (* M SIN(T)))"},
        CasSyntaxe{"SigneDuPremierTerme", "-X*Y+Z", 0, "(+ (-(* X Y)) Z)"},
        CasSyntaxe{"SignePlus", "+X", 0, "(+X)"},
        CasSyntaxe{"MoinsPuissance", "-X^2", 0, "(-(^ X 2))"},
        CasSyntaxe{"PuissancesAGauche", "2^3^2", 0, "(^ (^ 2 3) 2)"},
        CasSyntaxe{"SigneEntreParentheses", "2*(-3)", 0, "(* 2 (-3))"},
        CasSyntaxe{"ExposantSigne", "X^(-1)", 0, "(^ X (-1))"},
        CasSyntaxe{"DivisionsAGauche", "X/Y/Z", 0, "(/ (/ X Y) Z)"},
        CasSyntaxe{"ToutesLesFonctions",
                   "abs(ach(acos(ash(asin(atan(ath(ch(cos(exp(frac(int(ln(sh(sin(sqr(sqrt(tg(th(mar(cr(x)" +
                       Chaine(20, ')'),
                   0,
                   "ABS(ACH(ACOS(ASH(ASIN(ATAN(ATH(CH(COS(EXP(FRAC(INT(LN(SH(SIN(SQR(SQRT(TG(TH(MAR("
                   "CR(X)))))))))))))))))))))"},
        CasSyntaxe{"ConstanteC", "C", 0, "299792458"},
        CasSyntaxe{"ImpliciteInterdite", "2PI", 5, ""},
        CasSyntaxe{"NomInconnu", "XY", 3, ""},
        CasSyntaxe{"BlancsOtes", "SIN X", 3, ""},
        CasSyntaxe{"FonctionSansParenthese", "SIN", 1, ""},
        CasSyntaxe{"FonctionNonFermee", "SIN(X", 2, ""},
        CasSyntaxe{"ParentheseNonFermee", "(X+1", 2, ""},
        CasSyntaxe{"DeuxArguments", "SIN(X,Y)", 2, ""},
        CasSyntaxe{"SigneApresOperateur", "2*-3", 4, ""},
        CasSyntaxe{"ExposantSansParentheses", "X^-1", 4, ""},
        CasSyntaxe{"PointInitial", ".5", 4, ""},
        CasSyntaxe{"PointFinal", "5.", 5, ""},
        CasSyntaxe{"ExposantPlus", "2E+3", 5, ""},
        CasSyntaxe{"ConstanteSuivieDeChiffre", "E2", 5, ""},
        CasSyntaxe{"OperandeManquant", "X+", 4, ""},
        CasSyntaxe{"ParentheseEnTrop", "X)", 5, ""},
        CasSyntaxe{"Vide", "", 6, ""},
        CasSyntaxe{"BlancsSeuls", "    ", 6, ""},
        CasSyntaxe{"Exposant100", "1E100", 7, ""},
        CasSyntaxe{"ExposantMoins100", "1E-100", 7, ""},
        CasSyntaxe{"DixPuissance99", "10E99", 7, ""},
        CasSyntaxe{"TrenteSixChiffres", Chaine(36, '1'), 7, ""},
        CasSyntaxe{"TrenteSixDecimales", "0." + Chaine(36, '1'), 7, ""},
        CasSyntaxe{"DollarDansLeTexte", "x$+y", 5, ""},
        CasSyntaxe{"DollarSeul", "$", 4, ""},
        CasSyntaxe{"TildeNEstPasPuissance", "2~3", 5, ""},
        CasSyntaxe{"LettreAccentuee", "\x82", 4, ""},  // é stays é, not B
        CasSyntaxe{"TexteDe119", "X" + Chaine(118, ' '), 0, "X"},
        CasSyntaxe{"TexteDe120", "X" + Chaine(119, ' '), 8, ""},
        CasSyntaxe{"ImbricationMaximale", Chaine(59, '(') + "X" + Chaine(59, ')'), 0, "X"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasNombre {
  const char* texte;
  Extended valeur;
};

void PrintTo(const CasNombre& c, std::ostream* os) { *os << c.texte; }

class Nombres : public test::AvecErreursCapturees,
                public ::testing::WithParamInterface<CasNombre> {};

TEST_P(Nombres, Value) {
  const CasNombre& c = GetParam();
  const auto arbre = farceur(c.texte);
  ASSERT_NE(arbre, nullptr) << c.texte;
  // A number or a named constant must give a single node, whose value is then read directly.
  ASSERT_EQ(arbre->Noeuds.size(), 1u);
  const Extended v = arbre->Noeuds[0].Valeur;
  // The tolerance is relative because the expected values run from 1E-99 to 9.9E99; for 1500 it
  // allows 1.5E-14.
  EXPECT_LE(reels::fabs(v - c.valeur), 1E-17L * reels::fabs(c.valeur)) << c.texte;
}

// The 35 nines stand for 1E35, from which they differ by 1, far inside the tolerance; 36 digits
// are refused in the table above. 9.9E99 passes where 10E99, equal to 1E100, does not.
INSTANTIATE_TEST_SUITE_P(
    Cas, Nombres,
    ::testing::Values(CasNombre{"1.5E-3", 1.5E-3L}, CasNombre{"15E2", 1500}, CasNombre{"0.5", 0.5L},
                      CasNombre{"2E2", 200}, CasNombre{"9.9E99", 9.9E99L},
                      CasNombre{"1E-99", 1E-99L}, CasNombre{"123.456", 123.456L},
                      CasNombre{"00012", 12}, CasNombre{"99999999999999999999999999999999999", 1E35L},
                      CasNombre{"E", std::numbers::e_v<Extended>},
                      CasNombre{"pi", std::numbers::pi_v<Extended>},
                      CasNombre{"G", 6.672E-11L}, CasNombre{"H", 6.62617E-34L},
                      CasNombre{"R", 8.3144L}));

class Compilateur : public test::AvecErreursCapturees {};

// Strict equality here, where Nombres allows a small relative error.
TEST_F(Compilateur, ConstantsExact) {
  const auto pi = farceur("PI");
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->Noeuds[0].Valeur, std::numbers::pi_v<Extended>);
  const auto c = farceur("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Noeuds[0].Valeur, 299792458.0L);
}

// An accepted text sets CodeSyntaxe back to 0 but does not erase the error recorded by the refusal
// before it: LisErreur still gives 299 at the end.
TEST_F(Compilateur, EachCallResetsCode) {
  PoseArretSurErreur(false);
  farceur("XY");
  EXPECT_EQ(CodeSyntaxe, 3);
  EXPECT_NE(farceur("X"), nullptr);
  EXPECT_EQ(CodeSyntaxe, 0);
  EXPECT_EQ(LisErreur(), 299);
}

}  // namespace
}  // namespace vorn
