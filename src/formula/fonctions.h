// The 21 functions of the expression language, in one descriptor table read by
// the compiler (names and codes), the evaluator (how each one is guarded and
// how its value is computed when no guard can fire) and the reference walk of
// the tree (the routine applied).
//
// Every function takes one argument. Its guard says what evaluating it may do
// besides computing a value:
//   Aucune   nothing: no test, no trail entry (ABS, ASH, ATAN, COS, FRAC, INT,
//            SIN);
//   Inscrite a registered routine that never reports (MAR, CR): the tree walk
//            calls it, the evaluator computes its value directly;
//   Domaine  a registered routine that reports outside its domain or on an
//            overflow, or calls one (TH through Exp). Where a cheap test (Sure)
//            shows that it cannot report, the evaluator computes its value
//            directly (Directe); otherwise it tries the routine's exact test
//            (Essai) and, if that fails, calls the routine.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "base/types.h"

namespace vorn {

// Codes as the tree stores them (NoeudFonction), in the order of the names.
enum class CodeFonction : std::uint8_t {
  Abs = 1, ACh, ACos, ASh, ASin, ATan, ATh, Ch, Cos, Exp, Frac,
  Int, Ln, Sh, Sin, Sqr, Sqrt, Tg, Th, Mar, Cr,
};
constexpr int NombreFonctions = 21;

enum class GardeFonction : std::uint8_t { Aucune, Inscrite, Domaine };

// Plain values, without trail or test. Truncations make no conversion to an
// integer type; an infinity or a NaN has no whole part to take.
inline Extended ValeurAbs(Extended a) { return std::fabs(a); }
inline Extended ValeurCos(Extended a) { return std::cos(a); }
inline Extended ValeurSin(Extended a) { return std::sin(a); }
inline Extended PartieEntiere(Extended a) { return std::isfinite(a) ? std::trunc(a) : a; }
inline Extended PartieFractionnaire(Extended a) { return std::isfinite(a) ? a - std::trunc(a) : 0; }
inline Extended ValeurMar(Extended a) { return a >= 0 ? 1 : 0; }
// Cr's value without its trail entry. Keep in step with Cr.
inline Extended ValeurCr(Extended x) {
  if (!std::isfinite(x)) return 0;
  if (x > 0) return x - 2 * std::trunc(x / 2) < 1 ? 1 : 0;
  const Extended a = std::fabs(x);
  return a - 2 * std::trunc(a / 2) >= 1 ? 1 : 0;
}
inline Extended ValeurExp(Extended a) { return std::exp(a); }
inline Extended ValeurLn(Extended a) { return std::log(a); }
inline Extended ValeurCarre(Extended a) { return a * a; }
inline Extended ValeurRacine(Extended a) { return std::sqrt(a); }
inline bool RacineSure(Extended a) { return a >= 0; }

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
};

namespace fonctions_detail {
using G = GardeFonction;
using C = CodeFonction;
constexpr DescripteurFonction aucune(std::string_view nom, C code, Extended (*f)(Extended)) {
  return {nom, code, 1, G::Aucune, f, f, nullptr, nullptr, false};
}
constexpr DescripteurFonction inscrite(std::string_view nom, C code, Extended (*routine)(Extended),
                                       Extended (*directe)(Extended)) {
  return {nom, code, 1, G::Inscrite, routine, directe, nullptr, nullptr, false};
}
constexpr DescripteurFonction domaine(std::string_view nom, C code, Extended (*routine)(Extended)) {
  return {nom, code, 1, G::Domaine, routine, nullptr, nullptr, nullptr, false};
}
constexpr DescripteurFonction domaine(std::string_view nom, C code, Extended (*routine)(Extended),
                                      Extended (*directe)(Extended), bool (*sure)(Extended),
                                      bool (*essai)(Extended, Extended&)) {
  return {nom, code, 1, G::Domaine, routine, directe, sure, essai, true};
}
}  // namespace fonctions_detail

// Indexed by code; entry 0 is unused.
inline constexpr std::array<DescripteurFonction, NombreFonctions + 1> Fonctions = [] {
  using namespace fonctions_detail;
  return std::array<DescripteurFonction, NombreFonctions + 1>{{
      {},
      aucune("ABS", C::Abs, ValeurAbs),
      domaine("ACH", C::ACh, ACh),
      domaine("ACOS", C::ACos, ACos),
      aucune("ASH", C::ASh, ASh),
      domaine("ASIN", C::ASin, ASin),
      aucune("ATAN", C::ATan, ATan),
      domaine("ATH", C::ATh, ATh),
      domaine("CH", C::Ch, Ch),
      aucune("COS", C::Cos, ValeurCos),
      domaine("EXP", C::Exp, Exp, ValeurExp, ExpSure, EssaieExp),
      aucune("FRAC", C::Frac, PartieFractionnaire),
      aucune("INT", C::Int, PartieEntiere),
      domaine("LN", C::Ln, Ln, ValeurLn, LnSur, EssaieLn),
      domaine("SH", C::Sh, Sh),
      aucune("SIN", C::Sin, ValeurSin),
      domaine("SQR", C::Sqr, Sqr, ValeurCarre, CarreSur, EssaieCarre),
      domaine("SQRT", C::Sqrt, Sqrt, ValeurRacine, RacineSure, EssaieRacine),
      domaine("TG", C::Tg, Tg),
      domaine("TH", C::Th, Th),
      inscrite("MAR", C::Mar, Mar, ValeurMar),
      inscrite("CR", C::Cr, Cr, ValeurCr),
  }};
}();

constexpr const DescripteurFonction& Fonction(CodeFonction code) {
  return Fonctions[static_cast<std::size_t>(code)];
}

// Every entry sits at the index of its code.
static_assert([] {
  for (std::size_t k = 1; k < Fonctions.size(); ++k) {
    if (static_cast<std::size_t>(Fonctions[k].Code) != k || Fonctions[k].Nom.empty()) return false;
  }
  return true;
}());

}  // namespace vorn
