// The functions of the expression language, in one descriptor table that
// holds every fact about each one: the compiler reads the names and codes, the
// evaluator how each one is guarded and how its value is computed when no
// guard can fire, the bounds analysis its interval rule, the flat emitter its
// unguarded form, the translation to machine code its native form, and the
// reference walk of the tree the routine applied. Adding a function is one
// code, one entry here and its guarded routine.
//
// Every function takes one argument. Its guard says what evaluating it may do
// besides computing a value:
//   Aucune   nothing: no test, no trail entry (ABS, ASH, ATAN, COS, FRAC, INT,
//            SIN);
//   Inscrite a routine that never reports but enters the trail (MAR, CR, and
//            TH through Exp, whose argument is never positive there): the tree
//            walk calls it, the evaluator computes its value directly;
//   Domaine  a registered routine that reports outside its domain or on an
//            overflow. Where a cheap test (Sure) shows that it cannot report,
//            the evaluator computes its value directly (Directe); otherwise it
//            tries the routine's exact test (Essai) and, if that fails, calls
//            the routine.
#pragma once

#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "base/types.h"
#include "formula/intervalle.h"

namespace vorn {

// Codes as the tree stores them (NoeudFonction), in the order of the table.
enum class CodeFonction : std::uint8_t {
  Abs = 1, ACh, ACos, ASh, ASin, ATan, ATh, Ch, Cos, Exp, Frac,
  Int, Ln, Sh, Sin, Sqr, Sqrt, Tg, Th, Mar, Cr,
};

enum class GardeFonction : std::uint8_t { Aucune, Inscrite, Domaine };

// What the function becomes in machine code (formula/code_natif.h) where its
// guard cannot fire (no guard, or proven): nothing (the step keeps the
// portable path), the square, the square root, the absolute value, or a call
// of Directe. Where a guard is not proven, the machine code calls Sure, then
// Essai, and hands the step to the portable path when both fail.
enum class TraductionNative : std::uint8_t { Aucune, Carre, Racine, Abs, Appel };

// Plain values, without trail or test. Truncations make no conversion to an
// integer type; an infinity or a NaN has no whole part to take.
inline Extended ValeurAbs(Extended a) { return reels::fabs(a); }
inline Extended ValeurCos(Extended a) { return reels::cos(a); }
inline Extended ValeurSin(Extended a) { return reels::sin(a); }
inline Extended PartieEntiere(Extended a) { return reels::isfinite(a) ? reels::trunc(a) : a; }
inline Extended PartieFractionnaire(Extended a) { return reels::isfinite(a) ? a - reels::trunc(a) : 0; }
inline Extended ValeurMar(Extended a) { return a >= 0 ? 1 : 0; }
// Cr's value without its trail entry. Keep in step with Cr.
inline Extended ValeurCr(Extended x) {
  if (!reels::isfinite(x)) return 0;
  if (x > 0) return x - 2 * reels::trunc(x / 2) < 1 ? 1 : 0;
  const Extended a = reels::fabs(x);
  return a - 2 * reels::trunc(a / 2) >= 1 ? 1 : 0;
}
inline Extended ValeurExp(Extended a) { return reels::exp(a); }
inline Extended ValeurLn(Extended a) { return reels::log(a); }
inline Extended ValeurCarre(Extended a) { return a * a; }
inline Extended ValeurRacine(Extended a) { return reels::sqrt(a); }
inline bool RacineSure(Extended a) { return a >= 0; }

// Interval rules: what the function gives over an argument in a, widened
// outward. For a function with an unguarded form, sur tells whether its
// guard cannot fire anywhere in a (the others leave it alone).
namespace bornes_fonctions {
using namespace intervalle;
inline Intervalle abs(Intervalle a, bool&) { return {petit(a), grand(a)}; }
inline Intervalle un(Intervalle, bool&) { return {-1, 1}; }
inline Intervalle zero_un(Intervalle, bool&) { return {0, 1}; }
inline Intervalle demi_tour(Intervalle, bool&) { return {-demi_pi_large, demi_pi_large}; }
inline bool dans_un(Intervalle a) { return a.bas >= -1 && a.haut <= 1; }
inline Intervalle asin(Intervalle a, bool& sur) {
  sur = dans_un(a);
  return {-demi_pi_large, demi_pi_large};
}
inline Intervalle acos(Intervalle a, bool& sur) {
  sur = dans_un(a);
  return {0, pi_large};
}
// An absolute margin besides the relative one: ASh's formula near 0 is
// log(sqrt(x^2 + 1) + x), off asinh x by some 1E-19 (ASh(1E-30) is 0).
inline Intervalle ash(Intervalle a, bool&) {
  Intervalle i = elargi({reels::asinh(a.bas), reels::asinh(a.haut)});
  i.bas -= 1E-17L;
  i.haut += 1E-17L;
  return i;
}
inline Intervalle entiere(Intervalle a, bool&) { return {reels::trunc(a.bas), reels::trunc(a.haut)}; }
// ln 2 + ln(B / 2 * 2) at most; ln 2 + ln(1 / 2) at 1 may round below 0.
inline Intervalle ach(Intervalle a, bool& sur) {
  sur = a.bas >= 1;
  return {-1E-17L, 232};
}
inline Intervalle ath(Intervalle a, bool& sur) {
  sur = a.bas > -1 && a.haut < 1;
  return {-116, 116};
}
inline Intervalle ch(Intervalle a, bool& sur) {
  sur = grand(a) < 230;
  if (sur) return elargi({0, reels::cosh(grand(a))});
  return {0, inconnu};
}
// Sh is a difference of exponentials, off sinh by some units in the last
// place of e^|x| (near 0 far more than sinh x itself: Sh(1E-30) is 2^-65).
inline Intervalle sh(Intervalle a, bool& sur) {
  sur = grand(a) < 230;
  if (!sur) return tout;
  const Extended s = reels::sinh(grand(a)) * (1 + 0x1p-40L) + reels::exp(grand(a)) * 0x1p-56L;
  return {-s, s};
}
// Within [-1.5, 1.5], |tan| <= 14.2.
inline Intervalle tg(Intervalle a, bool& sur) {
  sur = grand(a) <= 1.5L;
  if (sur) return {-15, 15};
  return tout;
}
inline Intervalle exp(Intervalle a, bool& sur) {
  sur = a.bas >= -230 && a.haut <= 230;
  if (sur) return elargi({reels::exp(a.bas), reels::exp(a.haut)});
  return {0, inconnu};
}
inline Intervalle ln(Intervalle a, bool& sur) {
  sur = a.bas > 1E-99L;
  if (sur) return elargi({reels::log(a.bas), reels::log(a.haut)});
  return {-231, 231};
}
inline Intervalle carre(Intervalle a, bool& sur) {
  sur = grand(a) < 1E48L;
  if (sur) return elargi({petit(a) * petit(a), grand(a) * grand(a)});
  return {0, inconnu};
}
inline Intervalle racine(Intervalle a, bool& sur) {
  sur = a.bas >= 0;
  if (sur) return elargi({reels::sqrt(a.bas), reels::sqrt(a.haut)});
  return {0, 1.01E50L};
}
}  // namespace bornes_fonctions

struct DescripteurFonction {
  std::string_view Nom;
  CodeFonction Code = CodeFonction::Abs;
  std::uint8_t Arite = 1;
  GardeFonction Garde = GardeFonction::Aucune;
  Extended (*Routine)(Extended) = nullptr;        // what the tree walk applies
  Extended (*Directe)(Extended) = nullptr;        // the value when nothing can be reported
  bool (*Sure)(Extended) = nullptr;               // cheap test: Directe may be used
  bool (*Essai)(Extended, Extended&) = nullptr;   // the routine's exact test, with its value
  bool Rapide = false;                            // Directe, Sure and Essai are given
  Intervalle (*Bornes)(Intervalle, bool&) = nullptr;  // interval rule
  // An unguarded form (Directe, with no test) where the interval rule
  // proves the guard cannot fire; the flat program has an instruction for it.
  bool SansGarde = false;
  TraductionNative Natif = TraductionNative::Aucune;
};

namespace fonctions_detail {
using G = GardeFonction;
using C = CodeFonction;
using N = TraductionNative;
using Regle = Intervalle (*)(Intervalle, bool&);
constexpr DescripteurFonction aucune(std::string_view nom, C code, Extended (*f)(Extended), Regle bornes,
                                     N natif = N::Appel) {
  return {nom, code, 1, G::Aucune, f, f, nullptr, nullptr, false, bornes, false, natif};
}
constexpr DescripteurFonction inscrite(std::string_view nom, C code, Extended (*routine)(Extended),
                                       Extended (*directe)(Extended), Regle bornes) {
  return {nom, code, 1, G::Inscrite, routine, directe, nullptr, nullptr, false, bornes, false, N::Appel};
}
// With its fast path and its unguarded form.
constexpr DescripteurFonction domaine(std::string_view nom, C code, Extended (*routine)(Extended),
                                      Extended (*directe)(Extended), bool (*sure)(Extended),
                                      bool (*essai)(Extended, Extended&), Regle bornes,
                                      N natif = N::Appel) {
  return {nom, code, 1, G::Domaine, routine, directe, sure, essai, true, bornes, true, natif};
}
}  // namespace fonctions_detail

// Indexed by code; entry 0 is unused.
inline constexpr DescripteurFonction Fonctions[] = {
    {},
    fonctions_detail::aucune("ABS", CodeFonction::Abs, ValeurAbs, bornes_fonctions::abs, TraductionNative::Abs),
    fonctions_detail::domaine("ACH", CodeFonction::ACh, ACh, ValeurACh, AChSure, EssaieACh, bornes_fonctions::ach),
    fonctions_detail::domaine("ACOS", CodeFonction::ACos, ACos, ValeurACos, ArcSur, EssaieACos,
                              bornes_fonctions::acos),
    fonctions_detail::aucune("ASH", CodeFonction::ASh, ASh, bornes_fonctions::ash),
    fonctions_detail::domaine("ASIN", CodeFonction::ASin, ASin, ValeurASin, ArcSur, EssaieASin,
                              bornes_fonctions::asin),
    fonctions_detail::aucune("ATAN", CodeFonction::ATan, ATan, bornes_fonctions::demi_tour),
    fonctions_detail::domaine("ATH", CodeFonction::ATh, ATh, ValeurATh, AThSure, EssaieATh, bornes_fonctions::ath),
    fonctions_detail::domaine("CH", CodeFonction::Ch, Ch, ValeurCh, ChSure, EssaieCh, bornes_fonctions::ch),
    fonctions_detail::aucune("COS", CodeFonction::Cos, ValeurCos, bornes_fonctions::un),
    fonctions_detail::domaine("EXP", CodeFonction::Exp, Exp, ValeurExp, ExpSure, EssaieExp, bornes_fonctions::exp),
    fonctions_detail::aucune("FRAC", CodeFonction::Frac, PartieFractionnaire, bornes_fonctions::un),
    fonctions_detail::aucune("INT", CodeFonction::Int, PartieEntiere, bornes_fonctions::entiere),
    fonctions_detail::domaine("LN", CodeFonction::Ln, Ln, ValeurLn, LnSur, EssaieLn, bornes_fonctions::ln),
    fonctions_detail::domaine("SH", CodeFonction::Sh, Sh, ValeurSh, ChSure, EssaieSh, bornes_fonctions::sh),
    fonctions_detail::aucune("SIN", CodeFonction::Sin, ValeurSin, bornes_fonctions::un),
    fonctions_detail::domaine("SQR", CodeFonction::Sqr, Sqr, ValeurCarre, CarreSur, EssaieCarre,
                              bornes_fonctions::carre, TraductionNative::Carre),
    fonctions_detail::domaine("SQRT", CodeFonction::Sqrt, Sqrt, ValeurRacine, RacineSure, EssaieRacine,
                              bornes_fonctions::racine, TraductionNative::Racine),
    fonctions_detail::domaine("TG", CodeFonction::Tg, Tg, ValeurTg, TgSure, EssaieTg, bornes_fonctions::tg),
    fonctions_detail::inscrite("TH", CodeFonction::Th, Th, ValeurTh, bornes_fonctions::un),
    fonctions_detail::inscrite("MAR", CodeFonction::Mar, Mar, ValeurMar, bornes_fonctions::zero_un),
    fonctions_detail::inscrite("CR", CodeFonction::Cr, Cr, ValeurCr, bornes_fonctions::zero_un),
};
constexpr int NombreFonctions = static_cast<int>(std::size(Fonctions)) - 1;

constexpr const DescripteurFonction& Fonction(CodeFonction code) {
  return Fonctions[static_cast<std::size_t>(code)];
}

// Every entry sits at the index of its code, with a name (that each has its
// interval rule is a test's: a function's address is no constant expression
// in the sanitizer build).
static_assert([] {
  for (std::size_t k = 1; k < std::size(Fonctions); ++k) {
    if (static_cast<std::size_t>(Fonctions[k].Code) != k || Fonctions[k].Nom.empty()) return false;
  }
  return true;
}());

// The functions with an unguarded form, ranked in the order of their codes
// (the flat program's instructions for them follow that rank).
constexpr int NombreSansGarde = [] {
  int n = 0;
  for (const DescripteurFonction& d : Fonctions) n += d.SansGarde ? 1 : 0;
  return n;
}();
constexpr int RangSansGarde(CodeFonction f) {
  int rang = 0;
  for (std::size_t k = 1; k < static_cast<std::size_t>(f); ++k) rang += Fonctions[k].SansGarde ? 1 : 0;
  return Fonctions[static_cast<std::size_t>(f)].SansGarde ? rang : -1;
}
constexpr CodeFonction SansGardeDeRang(int rang) {
  for (std::size_t k = 1; k < std::size(Fonctions); ++k) {
    if (Fonctions[k].SansGarde && rang-- == 0) return Fonctions[k].Code;
  }
  return CodeFonction::Abs;
}

}  // namespace vorn
