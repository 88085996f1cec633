// Help: F1 in a menu shows the entry of the help file "vorn.hlp" for the
// highlighted item.
//
// The file is plain text in code page 437. A key line starts with three digits,
// the key (help number x 10 + item number); the rest of it is the entry's first
// line. The entry goes on up to, not including, the next line starting with a
// digit. Lines before the first key line and those of other entries are
// skipped; the first entry with the key wins; lines are shown up to 50
// characters and an entry up to 18 lines. The file is looked up in the current
// directory, then in the installed data directory, then in the source tree's
// data folder, and read afresh on every F1.
#pragma once

#include <istream>
#include <vector>

#include "base/types.h"

namespace vorn {

constexpr std::size_t LargeurMaxLigneAide = 50;
constexpr std::size_t LignesMaxAide = 18;

// The name of the help file, looked up as described above ("vorn.hlp").
extern Chaine FichierAide;
// Restores the name.
void InitAide();

// Shows the help of item `article` of a menu whose help number is
// `numero_aide` (0: no help) in a box at (100, 100) and returns when the user
// dismisses it with Esc or a left click. A missing file, a missing entry or
// help number 0 show a "Helas..." box instead. In graphics modes 1 and 2 the
// boxes have the help colours (fill 8, frame 3, text 14, relief 0).
void AfficheAide(int numero_aide, int article);

// The lines of entry `cle` read from `fichier` (CR LF or LF line ends), cut
// as described above. False when the file has no such entry.
bool LisEntreeAide(std::istream& fichier, int cle, std::vector<Chaine>& lignes);

}  // namespace vorn
