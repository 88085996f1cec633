// Guarded extended arithmetic. Each registered operation enters the trail with
// its code, tests its operands, and on a fault reports through SignaleErreur
// and returns its neutral result. The tests shared with the evaluator's inline
// forms live in arithmetique_directe.h.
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

constexpr Extended pi = std::numbers::pi_v<Extended>;
constexpr Extended demi_pi = pi / 2;
constexpr Extended seuil_arc = 0.7L;
constexpr Extended ln_deux = std::numbers::ln2_v<Extended>;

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
  if (x < 1) {
    SignaleErreur(8, msg_depassement);
    return 0;
  }
  return ln_deux + reels::log((x / 2) * (reels::sqrt(1 - 1 / x / x) + 1));
}

Extended ACos(Extended x) {
  Routine routine(9, "ACos");
  if (reels::isnan(x)) {  // would otherwise bounce between the branches below
    SignaleErreur(9, msg_depassement);
    return 0;
  }
  if (reels::fabs(x) < seuil_arc) return demi_pi - ASin(x);
  if (x > 0) {
    if (x > 1) {
      SignaleErreur(9, msg_depassement);
      return 0;
    }
    return reels::atan(reels::sqrt(1 / x / x - 1));
  }
  return pi - ACos(-x);
}

Extended ASin(Extended x) {
  Routine routine(10, "ASin");
  if (reels::fabs(x) <= seuil_arc) return reels::atan(x / reels::sqrt(1 - x * x));
  return demi_pi - ACos(x);  // NaN goes here: ACos reports it
}

Extended ATh(Extended x) {
  Routine routine(11, "ATh");
  const Extended numerateur = Addextended(x, 1);  // left operand first
  const Extended denominateur = Subextended(1, x);
  return 0.5L * Ln(Divextended(numerateur, denominateur));
}

Extended Ch(Extended x) {
  Routine routine(12, "Ch");
  const Extended montante = Exp(x);
  const Extended descendante = Exp(-x);
  return montante / 2 + descendante / 2;
}

Extended Sh(Extended x) {
  Routine routine(13, "Sh");
  const Extended montante = Exp(x);
  const Extended descendante = Exp(-x);
  return (montante - descendante) / 2;
}

Extended Tg(Extended x) {
  Routine routine(14, "Tg");
  return Divextended(reels::sin(x), reels::cos(x));
}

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
