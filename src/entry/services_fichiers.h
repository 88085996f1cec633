// The problem file services of the "Services fichiers" menu: load, save and
// delete problem files of the problem directory (RepertoireProblemes).
//
// The user never types nor sees an extension: a name such as essai stands for
// essai.pb2 (vorn1 essai.pb1) in the problem directory. Files are listed in
// directory order, the extension compared without regard to case (files from
// old disks are often in capitals). The record itself is read, checked,
// applied and written by problem/fichier_probleme.h; a file that is refused
// shows a "Helas..." box with the reason and leaves the problem unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "ui/choix_fichier.h"

namespace vorn {

// The problem files of a directory (host path, UTF-8), file names with their
// extension, in directory order.
std::vector<std::string> FichiersProbleme(const std::string& repertoire);

// Lists the problem files in pages of 19 names followed by "Suite" when more
// remain, and returns the file chosen (its name with extension), or nothing
// after Esc or when the directory holds none (a "Helas..." box then).
// pour_charger selects the positions and texts of loading, else of deleting.
std::optional<std::string> ChoixFichierProbleme(bool pour_charger);

// Chooses a file and loads it into LeProbleme. True when the problem was
// replaced (the caller then refreshes the panels).
bool ChargeProbleme();

// Asks a name and a comment, stores the comment in Commentaire (its panel
// redrawn) and writes the problem file, replacing one of that name silently.
// An empty name, or one that cannot be created, gives the "Catastrophe" box
// and writes nothing.
void SauveProbleme();

// Chooses a file and deletes it, without confirmation.
void DetruitProbleme();

}  // namespace vorn
