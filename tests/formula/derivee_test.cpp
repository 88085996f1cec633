// Derivatives of formulas: the simplified text of a table of derivatives,
// exact values on polynomials, every function against central differences,
// the points without a derivative, failures, and the error state left alone.
#include "formula/derivee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

constexpr const char* variables11 = "xyzuvwtmnpq";

class Derivative : public test::AvecErreursCapturees {
 protected:
  void SetUp() override {
    test::AvecErreursCapturees::SetUp();
    PoseArretSurErreur(false);
  }
  static Formule definis(const Chaine& corps) {
    Formule f;
    Definis_Fonction(variables11, corps, f);
    EXPECT_EQ(LisErreur(), 0) << corps;
    return f;
  }
  static Derivee derivee(const Chaine& corps, char lettre) {
    Derivee d;
    EXPECT_TRUE(Derive(definis(corps), lettre, d)) << corps;
    return d;
  }
  // The derivative at x (the other letters as given).
  static IssueDerivee en(const Derivee& d, Extended x, Extended& valeur, Extended y = 0.5L) {
    return EvalueDerivee11(d, {x, y, 0.25L, 0.3L, 0.7L, -0.4L, 1.25L, 2, 3, -1, 0.1L}, valeur);
  }
};

struct CasTexte {
  const char* corps;
  char lettre;
  const char* derivee;
};

TEST_F(Derivative, SimplifiedTexts) {
  const CasTexte cas[] = {
      {"x^2", 'x', "2*X"},
      {"3*x^3-2*x+7", 'x', "9*X^2-2"},
      {"x*y", 'x', "Y"},
      {"x*y", 'y', "X"},
      {"m*x+n", 'y', "0"},
      {"-x", 'x', "-1"},
      {"sin(x)", 'x', "COS(X)"},
      {"cos(x)", 'x', "-SIN(X)"},
      {"exp(2*x)", 'x', "2*EXP(2*X)"},
      {"ln(x)", 'x', "1/X"},
      {"x/y", 'y', "-X/Y^2"},
      {"sqr(x)", 'x', "2*X"},
      {"2^x", 'x', "2^X*LN(2)"},
      {"x^y", 'y', "X^Y*LN(X)"},
      {"int(x)+frac(x)", 'x', "1"},
      {"y-x^2", 'x', "-2*X"},
      {"m*(y-x)", 'x', "-M"},
  };
  for (const CasTexte& c : cas) {
    const Derivee d = derivee(c.corps, c.lettre);
    EXPECT_EQ(d.Valeur.TexteSource, c.derivee) << c.corps << " d/d" << c.lettre;
    EXPECT_EQ(d.Valeur.ParamFormels, "XYZUVWTMNPQ");
  }
}

// The text of a derivative reads back as a formula of the same values (a
// negative constant reads back as a sign and its value).
TEST_F(Derivative, TextReadsBack) {
  for (const char* corps : {"x^3*sin(y)-exp(-x)/(1+x^2)", "atan(x*y)+sqrt(1+x^2)", "-x^(-2)+th(m*x)",
                            "x^y+ln(ch(x))", "(x-y)/(x+y)", "asin(x/2)*tg(x)"}) {
    const Derivee d = derivee(corps, 'x');
    Formule relue;
    Definis_Fonction(variables11, d.Valeur.TexteSource, relue);
    ASSERT_EQ(LisErreur(), 0) << d.Valeur.TexteSource;
    for (const Extended x : {0.3L, 0.9L, 1.7L}) {
      const std::array<Extended, 11> v = {x, 0.5L, 0.25L, 0.3L, 0.7L, -0.4L, 1.25L, 2, 3, -1, 0.1L};
      EXPECT_EQ(Evalue11(relue, v), Evalue11(d.Valeur, v)) << corps << ": " << d.Valeur.TexteSource;
    }
  }
}

// Random polynomials in x and y with whole coefficients, at whole points: the
// derivative is exact.
TEST_F(Derivative, ExactOnPolynomials) {
  std::mt19937 hasard(27);
  std::uniform_int_distribution<int> coefficient(-9, 9), degre(0, 4), point(-6, 6);
  for (int essai = 0; essai < 60; ++essai) {
    std::string texte = "0";
    int a[5][3];
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = 0;
    }
    for (int terme = 0; terme < 4; ++terme) {
      const int i = degre(hasard), j = degre(hasard) % 3, c = coefficient(hasard);
      a[i][j] += c;
      texte += (c < 0 ? "-" : "+") + std::to_string(std::abs(c)) + "*x^" + std::to_string(i) + "*y^" + std::to_string(j);
    }
    const Derivee dx = derivee(texte, 'x');
    const Derivee dy = derivee(texte, 'y');
    for (int k = 0; k < 5; ++k) {
      const Extended x = point(hasard), y = point(hasard);
      Extended attendu_x = 0, attendu_y = 0;
      for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
          if (i > 0) attendu_x += a[i][j] * i * std::pow(x, i - 1) * std::pow(y, j);
          if (j > 0) attendu_y += a[i][j] * j * std::pow(x, i) * std::pow(y, j - 1);
        }
      }
      Extended vx = 0, vy = 0;
      // 0^0 is 1 for the power, so every point is inside the domain.
      ASSERT_EQ(en(dx, x, vx, y), IssueDerivee::Valeur) << texte << " at " << x << ", " << y;
      ASSERT_EQ(en(dy, x, vy, y), IssueDerivee::Valeur) << texte;
      EXPECT_EQ(vx, attendu_x) << texte << " d/dx at " << x << ", " << y << ": " << dx.Valeur.TexteSource;
      EXPECT_EQ(vy, attendu_y) << texte << " d/dy at " << x << ", " << y << ": " << dy.Valeur.TexteSource;
    }
  }
}

// Each function of the language, and the operators, at a point where it is
// smooth: the derivative against a central difference of step 1e-6.
TEST_F(Derivative, EveryFunctionAgainstDifferences) {
  const struct {
    const char* corps;
    Extended x;
  } cas[] = {
      {"abs(x)", -0.7L},     {"ach(x)", 1.7L},      {"acos(x)", 0.3L},    {"ash(x)", -0.8L},
      {"asin(x)", -0.6L},    {"atan(x)", 2.5L},     {"ath(x)", 0.4L},     {"ch(x)", 0.9L},
      {"cos(x)", 1.1L},      {"exp(x)", 0.6L},      {"frac(x)", 2.3L},    {"int(x)", 2.3L},
      {"ln(x)", 0.8L},       {"sh(x)", -1.2L},      {"sin(x)", 0.4L},     {"sqr(x)", -1.3L},
      {"sqrt(x)", 2.2L},     {"tg(x)", 0.5L},       {"th(x)", 0.3L},      {"mar(x)", -0.5L},
      {"cr(x)", 0.5L},       {"x^y", 1.4L},         {"y^x", 0.7L},        {"x^x", 1.3L},
      {"x^0.5", 0.6L},       {"x^(-3)", -1.5L},     {"x/(1+x*y)", 0.2L},  {"-x*y-x", 0.2L},
      {"sin(x)^2+cos(x^2)", 0.8L}, {"ln(1+x^2)/sqrt(2+sin(x))", -0.9L},
  };
  for (const auto& c : cas) {
    const Formule f = definis(c.corps);
    const Derivee d = derivee(c.corps, 'x');
    Extended valeur = 0;
    ASSERT_EQ(en(d, c.x, valeur), IssueDerivee::Valeur) << c.corps << ": " << d.Valeur.TexteSource;
    const Extended h = 1e-6L;
    auto v = [&](Extended x) { return Evalue11(f, {x, 0.5L, 0.25L, 0.3L, 0.7L, -0.4L, 1.25L, 2, 3, -1, 0.1L}); };
    const Extended difference = (v(c.x + h) - v(c.x - h)) / (2 * h);
    EXPECT_EQ(LisErreur(), 0) << c.corps;
    EXPECT_NEAR(static_cast<double>(valeur), static_cast<double>(difference), 1e-7 * (1 + std::fabs(static_cast<double>(valeur))))
        << c.corps << ": " << d.Valeur.TexteSource;
  }
}

TEST_F(Derivative, PointsWithoutDerivative) {
  const struct {
    const char* corps;
    Extended x;
  } cas[] = {
      {"abs(x)", 0},      {"2*abs(x-1)", 1},  {"int(x)", 2},     {"frac(x)", -3},   {"cr(x)", 1},
      {"mar(x)", 0},      {"sqrt(x)", 0},     {"asin(x)", 1},    {"acos(x)", -1},   {"ach(x)", 1},
      {"x^0.5", 0},       {"y*int(x/2)", 4},
  };
  for (const auto& c : cas) {
    const Derivee d = derivee(c.corps, 'x');
    Extended valeur = 42;
    EXPECT_EQ(en(d, c.x, valeur), IssueDerivee::NonDerivable) << c.corps << " at " << c.x;
    EXPECT_EQ(valeur, 42);
  }
  // Away from those points, and for a letter the function does not read.
  Extended valeur = 1;
  EXPECT_EQ(en(derivee("int(x)", 'x'), 2.5L, valeur), IssueDerivee::Valeur);
  EXPECT_EQ(valeur, 0);
  EXPECT_EQ(en(derivee("abs(y)", 'x'), 0, valeur), IssueDerivee::Valeur);
  EXPECT_EQ(valeur, 0);
}

TEST_F(Derivative, FailuresLeaveTheErrorState) {
  // -1/x^2 at 0: the division fails.
  Extended valeur = 0;
  const Derivee inverse = derivee("1/x", 'x');
  const Derivee carre = derivee("x^2", 'x');
  NoteErreur(77);
  PoseArretSurErreur(true);
  EXPECT_EQ(en(inverse, 0, valeur), IssueDerivee::Erreur);
  EXPECT_EQ(en(carre, 3, valeur), IssueDerivee::Valeur);
  EXPECT_EQ(valeur, 6);
  EXPECT_TRUE(LisArretSurErreur());
  EXPECT_EQ(LisErreur(), 77);
  EXPECT_EQ(Erreurs.Profondeur, 0u);

  // An empty formula has no derivative; a huge one is refused whole.
  Derivee d;
  EXPECT_FALSE(Derive(Formule{}, 'x', d));
  Formule f;
  PoseArretSurErreur(false);
  Definis_Fonction(variables11, "sin(x)*exp(x)*sin(x)*exp(x)*sin(x)*exp(x)*sin(x)*exp(x)*x^x^x^x", f);
  ASSERT_EQ(LisErreur(), 0);
  Derivee grand;
  if (Derive(f, 'x', grand)) {
    EXPECT_EQ(en(grand, 0.3L, valeur), IssueDerivee::Valeur);
  } else {
    EXPECT_EQ(grand.Valeur.Racine, nullptr);
  }
}

}  // namespace
}  // namespace vorn
