// The exponent form of reals lives in the core (problem/ecriture.h), where the
// printer's listing uses it too; this header stays for the dialogs' includes.
#pragma once

#include "problem/ecriture.h"
