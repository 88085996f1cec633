// Guarded extended arithmetic: every value stays within +-1E100 and every
// function within its domain. An operation tests its operands first; on a
// fault it reports through the error service with its routine code and returns
// its neutral result (0 unless said otherwise), so an evaluation can finish in
// the recording regime.
//
// Registered (trail code in brackets): Addextended, Subextended [1],
// Multextended [2], Divextended [3], Sqr [4], Sqrt [5], Ln [6], Exp [7],
// ACh [8], ACos [9], ASin [10, its faults are reported by ACos with 9], ATh [11],
// Ch [12], Sh [13], Tg [14], Puissextended [15], Mar [20], Cr [21].
// Unregistered helpers, no fault of their own: ASh, Th, ATan, PuissEntiere,
// Maximum, ValeurE.
#pragma once

#include "base/types.h"

namespace vorn {

// The overflow bound B and the small bound b.
constexpr Extended BorneMaxi = 1E100L;
constexpr Extended BorneMini = 1E-100L;

Extended Addextended(Extended x, Extended y);
Extended Subextended(Extended x, Extended y);
Extended Multextended(Extended x, Extended y);
Extended Divextended(Extended x, Extended y);
Extended Sqr(Extended x);
Extended Sqrt(Extended x);
Extended Ln(Extended x);
Extended Exp(Extended x);
Extended ACh(Extended x);
Extended ACos(Extended x);
Extended ASin(Extended x);
Extended ATh(Extended x);
Extended Ch(Extended x);
Extended Sh(Extended x);
Extended Tg(Extended x);
Extended Puissextended(Extended x, Extended y);  // an invalid base gives 1
Extended Mar(Extended x);
Extended Cr(Extended x);

Extended ASh(Extended x);
Extended Th(Extended x);
Extended ATan(Extended x);
Extended PuissEntiere(Extended x, Integer16 n);
Extended Maximum(Extended a, Extended b);
Extended ValeurE();

}  // namespace vorn
