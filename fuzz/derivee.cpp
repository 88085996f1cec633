// Derivatives of formulas: a text compiled over the program's variables is
// derived with respect to one of its letters, and where the formula is
// smooth at the sample (two central differences, of step h and h/2, agree)
// and the derivative hardly changes over the interval) the derivative must
// agree with them within what the step allows. The
// differences and the derivative are both computed by a plain walk of the
// trees with the library's exact functions: the guarded functions lose
// digits near 0 (TH, SH, ASH, ATH), and a formula that divides by a tiny
// constant afterwards would make that loss look like a wrong rule. Deriving
// and evaluating the derivative must never report, leave the trail deeper or
// change the regime and the pending code.
//
// Input: one byte choosing the letter, one byte per variable choosing its
// value, then the text.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/derivee.h"
#include "formula/formule.h"
#include "hote.h"

namespace {

using namespace vorn;

constexpr const char* ListeVariables = "xyzuvwtmnpq";

// The mathematical value of node n of a tree at the values v (letters of
// the list in order); NaN where it is undefined. The power follows the
// language: a whole exponent up to 15 for any base, else exp(y ln x).
Extended reference(const Arbre& a, std::int16_t n, const std::array<Extended, 26>& lettres) {
  const Noeud& s = a.Noeuds[static_cast<std::size_t>(n)];
  switch (s.Genre) {
    case GenreNoeud::NoeudConstante:
      return s.Valeur;
    case GenreNoeud::NoeudVariable:
      return lettres[static_cast<std::size_t>(s.Symbole - 'A')];
    case GenreNoeud::NoeudSigne:
      return s.Symbole == '-' ? -reference(a, s.Gauche, lettres) : reference(a, s.Gauche, lettres);
    case GenreNoeud::NoeudFonction: {
      const Extended x = reference(a, s.Gauche, lettres);
      using C = CodeFonction;
      switch (s.Fonction) {
        case C::Abs: return std::fabs(x);
        case C::ACh: return std::acosh(x);
        case C::ACos: return std::acos(x);
        case C::ASh: return std::asinh(x);
        case C::ASin: return std::asin(x);
        case C::ATan: return std::atan(x);
        case C::ATh: return std::atanh(x);
        case C::Ch: return std::cosh(x);
        case C::Cos: return std::cos(x);
        case C::Exp: return std::exp(x);
        case C::Frac: return x - std::trunc(x);
        case C::Int: return std::trunc(x);
        case C::Ln: return std::log(x);
        case C::Sh: return std::sinh(x);
        case C::Sin: return std::sin(x);
        case C::Sqr: return x * x;
        case C::Sqrt: return std::sqrt(x);
        case C::Tg: return std::tan(x);
        case C::Th: return std::tanh(x);
        case C::Mar: return x >= 0 ? 1 : 0;
        case C::Cr: return ValeurCr(x);
      }
      return NAN;
    }
    case GenreNoeud::NoeudOperation:
      break;
  }
  const Extended x = reference(a, s.Gauche, lettres), y = reference(a, s.Droite, lettres);
  switch (s.Symbole) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    case '/': return y == 0 ? NAN : x / y;
    default:
      if (std::fabs(y) <= 15 && std::trunc(y) == y) {
        // Repeated products, as the language computes (and folds) it: a
        // correctly rounded power differs in its last places, which a TG or
        // SIN of a large power turns into another value altogether.
        const int e = static_cast<int>(y);
        Extended p = 1;
        for (int i = 0; i < (e < 0 ? -e : e); ++i) p *= x;
        return e < 0 ? (p == 0 ? NAN : 1 / p) : p;
      }
      if (x == 0 && y > 0) return 0;
      return std::exp(y * std::log(x));
  }
}

// The tree at two samples at once (letter k moved by +h and by -h): false
// when a sum or a difference inside it lost the change of one of its terms
// (TG(X^0.2+2E25): the differences of the whole see 0 where the derivative
// sees a slope), or a value is undefined.
struct Paire {
  Extended p, m;
};
bool sans_absorption(const Arbre& a, std::int16_t n, const std::array<Extended, 26>& plus,
                     const std::array<Extended, 26>& moins, Paire& r) {
  const Noeud& s = a.Noeuds[static_cast<std::size_t>(n)];
  r = {reference(a, n, plus), reference(a, n, moins)};
  if (!std::isfinite(r.p) || !std::isfinite(r.m)) return false;
  switch (s.Genre) {
    case GenreNoeud::NoeudConstante:
    case GenreNoeud::NoeudVariable:
      return true;
    case GenreNoeud::NoeudSigne:
    case GenreNoeud::NoeudFonction: {
      Paire g{};
      return sans_absorption(a, s.Gauche, plus, moins, g);
    }
    case GenreNoeud::NoeudOperation:
      break;
  }
  Paire g{}, d{};
  if (!sans_absorption(a, s.Gauche, plus, moins, g) || !sans_absorption(a, s.Droite, plus, moins, d)) return false;
  if (s.Symbole != '+' && s.Symbole != '-') return true;
  const Extended dg = g.p - g.m, dd = s.Symbole == '+' ? d.p - d.m : d.m - d.p;
  const Extended attendu = dg + dd, vu = r.p - r.m;
  const Extended plus_grand = std::fmax(std::fabs(dg), std::fabs(dd));
  return plus_grand == 0 || std::fabs(vu - attendu) <= 1E-6L * plus_grand;
}

std::string texte_reel(Extended v) {
  char t[40];
  std::snprintf(t, sizeof t, "%.12Lg", v);
  return t;
}

// The tree at the sample with letter k moved by d; false when the value is
// undefined or too large to difference.
bool valeur(const Arbre& a, std::array<Extended, 11> v, std::size_t k, Extended d, Extended& r) {
  v[k] += d;
  std::array<Extended, 26> lettres{};
  for (std::size_t i = 0; i < 11; ++i) lettres[static_cast<std::size_t>(ListeVariables[i] - 'a')] = v[i];
  r = reference(a, a.Racine, lettres);
  return std::isfinite(r) && std::fabs(r) < 1E30L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::InstalleHote();
  InitFormules();
  fuzz::Lecteur lecteur(donnees, taille);
  const std::size_t k = lecteur.octet() % 11;
  std::array<Extended, 11> valeurs{};
  for (Extended& v : valeurs) v = fuzz::ValeurParticuliere(lecteur.octet());
  const Chaine texte = lecteur.reste();

  PoseArretSurErreur(false);
  Formule f;
  Definis_Fonction(ListeVariables, texte, f);
  if (LisErreur() != 0) return 0;

  Derivee d;
  const bool derivee = Derive(f, ListeVariables[k], d);
  fuzz::Verifie(Erreurs.Profondeur == 0 && LisErreur() == 0, "deriving reported or left the trail deeper: " + texte);
  if (!derivee) return 0;

  // The regime and a pending code pass through the evaluation untouched.
  NoteErreur(123);
  PoseArretSurErreur(true);
  Extended programme = 0;
  const IssueDerivee issue = EvalueDerivee11(d, valeurs, programme);
  fuzz::Verifie(LisArretSurErreur() && LisErreur() == 123 && Erreurs.Profondeur == 0,
                "evaluating the derivative changed the error state: " + texte);
  PoseArretSurErreur(false);
  if (issue != IssueDerivee::Valeur) return 0;
  // INT, FRAC and CR of a steep argument jump more often than any step can
  // show: the differences see a slope where the derivative is 0.
  for (const Singularite& s : d.Singularites) {
    if (s.Genre == GenreSingularite::Entier) return 0;
  }

  const Extended x = valeurs[k];
  if (!std::isfinite(x) || std::fabs(x) > 1E6L) return 0;
  const Extended h = 1E-4L * std::fmax(1, std::fabs(x));
  const Arbre& a = *f.Racine;
  Extended f0 = 0, p1 = 0, m1 = 0, p2 = 0, m2 = 0, exacte = 0;
  if (!valeur(a, valeurs, k, 0, f0) || !valeur(a, valeurs, k, h, p1) || !valeur(a, valeurs, k, -h, m1) ||
      !valeur(a, valeurs, k, h / 2, p2) || !valeur(a, valeurs, k, -h / 2, m2) ||
      !valeur(*d.Valeur.Racine, valeurs, k, 0, exacte)) {
    return 0;
  }
  // Flat at the step: the change was absorbed by a large term (SIN(1E25+X^2)),
  // for the whole or inside it.
  if (p1 == m1 || p2 == m2) return 0;
  for (const Extended pas : {h, h / 2}) {
    std::array<Extended, 26> plus{}, moins{};
    for (std::size_t i = 0; i < 11; ++i) {
      const std::size_t l = static_cast<std::size_t>(ListeVariables[i] - 'a');
      plus[l] = moins[l] = valeurs[i];
    }
    const std::size_t l = static_cast<std::size_t>(ListeVariables[k] - 'a');
    plus[l] += pas;
    moins[l] -= pas;
    Paire r{};
    if (!sans_absorption(a, a.Racine, plus, moins, r)) return 0;
  }
  const Extended large = (p1 - m1) / (2 * h);
  const Extended fine = (p2 - m2) / h;
  const Extended echelle = 1 + std::fabs(fine);
  // Not smooth at this scale: a kink, a jump or a steep part in the interval.
  if (std::fabs(large - fine) > 1E-4L * echelle) return 0;
  // A feature narrower than the step (a pole at 1e-17 of a formula that is
  // x elsewhere) escapes both differences but not the derivative nearby: it
  // must hardly change over the interval.
  // It is measured against the derivative's own size: a formula divided by
  // 1E34 (TG(1E18+X^12)/(1-X^18)^2) has a tiny slope that may still swing
  // wildly within the step.
  const Extended taille_derivee = std::fabs(exacte) + std::fabs(fine);
  for (const Extended pas : {h, -h, h / 2, -h / 2}) {
    Extended voisine = 0;
    if (!valeur(*d.Valeur.Racine, valeurs, k, pas, voisine) || std::fabs(voisine - exacte) > 1E-3L * echelle ||
        std::fabs(voisine - exacte) > 1E-3L * taille_derivee + 1E-9L) {
      return 0;
    }
  }
  // Truncation error (about a third of the difference of the two), the
  // rounding of the values divided by the step, and a relative part for the
  // rounding of large intermediate values (SIN(3E9-X) rounds its argument to
  // 3E-10, 2E-6 once divided by the step) that no value outside shows. A wrong
  // rule is wrong by a factor, far beyond it.
  const Extended arrondi = 1E-17L * (1 + std::fabs(f0) + std::fabs(p1) + std::fabs(m1)) / h;
  const Extended tolerance = 4 * std::fabs(large - fine) + arrondi + 1E-4L * echelle;
  fuzz::Verifie(std::fabs(exacte - fine) <= tolerance,
                "derivative " + d.Valeur.TexteSource + " of " + texte + " is " + texte_reel(exacte) + ", differences give " +
                    texte_reel(fine) + " and " + texte_reel(large));
  return 0;
}
