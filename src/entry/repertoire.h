// The directory of problem files and screen images, chosen in a dialog.
#pragma once

#include <string>

#include "base/types.h"

namespace vorn {

// Asks for a directory until one is found: the text typed gets a "/" at its
// end unless it is empty or has one; "exemples" stands for the installed
// examples folder (RaccourciExemples); it passes when a directory search finds
// an entry there (an existing directory always holds "." and ".."; an empty
// text is the current directory). Otherwise the "Helas..." box "Repertoire
// inexistant" and a new attempt, each offering the directory as it was on
// entry. There is no way to leave without a directory that passes.
void SaisieRepertoire(Chaine& repertoire);
// The same dialog with another title and middle line of the box.
void SaisieRepertoire(Chaine& repertoire, const Chaine& titre, const Chaine& ligne_milieu);

// The text of the directory dialog, "/" added: "exemples/" becomes the path of
// the installed examples folder, unless a directory of that name is reachable
// from the current one (the user's own) or the path does not fit a Chaine;
// any other text is returned as it is.
Chaine RaccourciExemples(const Chaine& texte);

// The host path (UTF-8) of a directory held as a Chaine: "." for the empty
// text (the current directory).
std::string CheminRepertoire(const Chaine& repertoire);

// True when a search of the directory finds an entry (see above).
bool RepertoireTrouve(const Chaine& repertoire);

}  // namespace vorn
