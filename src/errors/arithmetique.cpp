// Guarded extended arithmetic. Each registered operation enters the trail with
// its code, tests its operands, and on a fault reports through SignaleErreur
// and returns its neutral result. The tests shared with the evaluator's inline
// forms, and the values of the functions where nothing is reported, live in
// arithmetique_directe.h: a function tries its exact test and value first and
// makes its guarded computation only when that fails.
//
// Values that are not numbers (NaN) or infinite can reach these routines
// through files or unchecked functions; every test is written so that they
// take a defined path (a comparison with NaN is false) and never recurse
// without end.
#include "errors/arithmetique.h"

#include <cmath>
#include <numbers>

#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"

namespace vorn {

namespace {

// Messages, code page 437 (split literals where a hex digit follows \x82).
constexpr const char* msg_depassement_superieur =
    "D\x82" "bordement arithm\x82tique r\x82" "el superieur";
constexpr const char* msg_depassement_inferieur =
    "D\x82" "bordement arithm\x82tique r\x82" "el inferieur";
constexpr const char* msg_depassement_produit = "D\x82" "bordement arithm\x82tique r\x82" "el ";
constexpr const char* msg_depassement = "D\x82" "bordement arithm\x82tique r\x82" "el";
constexpr const char* msg_depassement_minuscule = "d\x82" "bordement arithm\x82tique r\x82" "el";
constexpr const char* msg_division_zero = "division r\x82" "elle par z\x82ro";
constexpr const char* msg_racine_negative = "Racine carr\x82" "e d'un nombre n\x82gatif";
constexpr const char* msg_logarithme = "Logarithme d'un nombre n\x82gatif ou nul";

constexpr Extended pi = PiArc;
constexpr Extended demi_pi = DemiPiArc;

// x^n for n >= 0 by n guarded products.
Extended puissance_positive(Extended x, int n) {
  Extended r = 1;
  for (int k = 0; k < n; ++k) r = Multextended(r, x);
  return r;
}

}  // namespace

Extended Addextended(Extended x, Extended y) {
  Routine routine(1, "Addextended");
  if (AdditionPermise(x, y)) return x + y;
  SignaleErreur(1, x >= 0 ? msg_depassement_superieur : msg_depassement_inferieur);
  return 0;
}

Extended Subextended(Extended x, Extended y) {
  Routine routine(1, "Subextended");
  return Addextended(x, -y);
}

Extended Multextended(Extended x, Extended y) {
  Routine routine(2, "Multextended");
  if (MultiplicationPermise(x, y)) return x * y;
  SignaleErreur(2, msg_depassement_produit);
  return 0;
}

Extended Divextended(Extended x, Extended y) {
  Routine routine(3, "Divextended");
  if (reels::fabs(y) >= 1) return x / y;
  if (y == 0) {
    SignaleErreur(3, msg_division_zero);
    return 0;
  }
  if (DivisionPermise(x, y)) return x / y;
  SignaleErreur(3, msg_depassement_minuscule);
  return 0;
}

Extended Sqr(Extended x) {
  Routine routine(4, "Sqr");
  if (CarrePermis(x)) return x * x;
  SignaleErreur(4, msg_depassement_minuscule);
  return 0;
}

Extended Sqrt(Extended x) {
  Routine routine(5, "Sqrt");
  if (x >= 0) return reels::sqrt(x);
  SignaleErreur(5, msg_racine_negative);
  return 0;
}

Extended Ln(Extended x) {
  Routine routine(6, "Ln");
  if (x > BorneMini) return reels::log(x);
  SignaleErreur(6, msg_logarithme);
  return 0;
}

Extended Exp(Extended x) {
  Routine routine(7, "Exp");
  if (x >= LnBorneMaxi) {
    SignaleErreur(7, msg_depassement);
    return 0;
  }
  if (x >= LnBorneMini) return reels::exp(x);
  return 0;
}

Extended ACh(Extended x) {
  Routine routine(8, "ACh");
  Extended r = 0;
  if (EssaieACh(x, r)) return r;
  SignaleErreur(8, msg_depassement);
  return 0;
}

bool EssaieACh(Extended x, Extended& r) {
  if (x < 1) return false;
  r = ValeurACh(x);  // a NaN gives a NaN, unreported
  return true;
}

// Beyond -1 the fault is found by the call for -x, one level down, and the
// value is pi less its neutral result.
Extended ACos(Extended x) {
  Routine routine(9, "ACos");
  Extended r = 0;
  if (EssaieACos(x, r)) return r;
  if (x < 0) return pi - ACos(-x);
  SignaleErreur(9, msg_depassement);  // beyond 1, or a NaN
  return 0;
}

bool EssaieACos(Extended x, Extended& r) {
  if (!ArcSur(x)) return false;
  r = ValeurACos(x);
  return true;
}

// Beyond [-1, 1] the arc cosine reports, one level down.
Extended ASin(Extended x) {
  Routine routine(10, "ASin");
  Extended r = 0;
  if (EssaieASin(x, r)) return r;
  return demi_pi - ACos(x);
}

bool EssaieASin(Extended x, Extended& r) {
  if (!ArcSur(x)) return false;
  r = ValeurASin(x);
  return true;
}

// On a fault, ATh's guarded operations in its order, each reporting its own.
Extended ATh(Extended x) {
  Routine routine(11, "ATh");
  Extended r = 0;
  if (EssaieATh(x, r)) return r;
  const Extended numerateur = Addextended(x, 1);  // left operand first
  const Extended denominateur = Subextended(1, x);
  return 0.5L * Ln(Divextended(numerateur, denominateur));
}

// The exact tests of ATh's operations, in its order.
bool EssaieATh(Extended x, Extended& r) {
  Extended numerateur = 0;
  Extended denominateur = 0;
  Extended quotient = 0;
  Extended l = 0;
  if (!EssaieAddition(x, 1, numerateur) || !EssaieSoustraction(1, x, denominateur) ||
      !EssaieDivision(numerateur, denominateur, quotient) || !EssaieLn(quotient, l)) {
    return false;
  }
  r = ValeurATh(x);  // the same operations
  return true;
}

// On a fault, the two exponentials, the first reporting.
Extended Ch(Extended x) {
  Routine routine(12, "Ch");
  Extended r = 0;
  if (EssaieCh(x, r)) return r;
  const Extended montante = Exp(x);
  const Extended descendante = Exp(-x);
  return montante / 2 + descendante / 2;
}

// Exp reports from ln B up (and EssaieExp leaves a NaN to it).
bool EssaieCh(Extended x, Extended& r) {
  if (!(reels::fabs(x) < LnBorneMaxi)) return false;
  r = ValeurCh(x);
  return true;
}

Extended Sh(Extended x) {
  Routine routine(13, "Sh");
  Extended r = 0;
  if (EssaieSh(x, r)) return r;
  const Extended montante = Exp(x);
  const Extended descendante = Exp(-x);
  return (montante - descendante) / 2;
}

bool EssaieSh(Extended x, Extended& r) {
  if (!(reels::fabs(x) < LnBorneMaxi)) return false;
  r = ValeurSh(x);
  return true;
}

Extended Tg(Extended x) {
  Routine routine(14, "Tg");
  return Divextended(reels::sin(x), reels::cos(x));
}

bool EssaieTg(Extended x, Extended& r) { return EssaieDivision(reels::sin(x), reels::cos(x), r); }

Extended Puissextended(Extended x, Extended y) {
  Routine routine(15, "Puissextended");
  if (reels::fabs(y) <= 15 && reels::trunc(y) == y) {
    return PuissEntiere(x, static_cast<Integer16>(y));
  }
  if (x == 0 && y > 0) return 0;
  return Exp(Multextended(y, Ln(x)));
}

bool EssaiePuissance(Extended x, Extended y, Extended& r) {
  if (reels::fabs(y) <= 15 && reels::trunc(y) == y) {
    const int n = static_cast<int>(y);
    const int m = n < 0 ? -n : n;
    Extended p = 1;
    for (int k = 0; k < m; ++k) {
      if (!EssaieMultiplication(p, x, p)) return false;
    }
    if (n < 0) return EssaieDivision(1, p, r);
    r = p;
    return true;
  }
  if (x == 0 && y > 0) {
    r = 0;
    return true;
  }
  Extended l = 0;
  Extended produit = 0;
  return EssaieLn(x, l) && EssaieMultiplication(y, l, produit) && EssaieExp(produit, r);
}

Extended Mar(Extended x) {
  Routine routine(20, "Mar");
  return x >= 0 ? 1 : 0;
}

Extended Cr(Extended x) {
  Routine routine(21, "Cr");
  if (!reels::isfinite(x)) return 0;  // no period to fold an infinity into
  if (x > 0) {
    const Extended r = x - 2 * reels::trunc(x / 2);
    return r < 1 ? 1 : 0;
  }
  const Extended a = reels::fabs(x);
  const Extended r = a - 2 * reels::trunc(a / 2);
  return r >= 1 ? 1 : 0;
}

Extended ASh(Extended x) {
  if (reels::isnan(x)) return x;  // would otherwise recurse without end
  if (reels::fabs(x) <= 1) return reels::log(reels::sqrt(x * x + 1) + x);
  if (x > 1) return reels::log(x) + reels::log(reels::sqrt(1 / x / x + 1) + 1);
  return -ASh(-x);
}

Extended Th(Extended x) {
  if (x >= 0) {
    const Extended e = Exp(-2 * x);
    return (1 - e) / (e + 1);
  }
  const Extended e = Exp(2 * x);
  return (e - 1) / (e + 1);
}

Extended ATan(Extended x) { return reels::atan(x); }

Extended PuissEntiere(Extended x, Integer16 n) {
  if (n == 0) return 1;
  if (n > 0) return puissance_positive(x, n);
  return Divextended(1, puissance_positive(x, -static_cast<int>(n)));
}

Extended Maximum(Extended a, Extended b) { return b >= a ? b : a; }

Extended ValeurE() { return reels::exp(Extended{1}); }

}  // namespace vorn
