// The C library's side of texte_reel.h: the conversions of reals through
// strtold and snprintf, for standard libraries whose from_chars and to_chars
// do not take long double (the browser build's). Kept apart so that the
// desktop's tests can hold them against std::from_chars and std::to_chars.
#pragma once

#include <string_view>

#include "base/types.h"

namespace vorn {

bool LisReelTexteC(std::string_view texte, Extended& valeur);
char* EcritReelTexteC(char* debut, char* fin, Extended x, int chiffres);

}  // namespace vorn
