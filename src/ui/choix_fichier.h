// Choosing a file of a directory in a menu: problem files, screen images,
// data files.
//
// The user never types nor sees an extension: the menu shows each name with
// its last four characters (the dot and the extension) removed. The menu's
// texts are only what is shown; the choice is returned as the real file name
// taken from the listing, never rebuilt from a text (a name the code page
// lacks a character for, or one cut to the menu's width, still opens the
// right file). Files are listed in directory order, the extension compared
// without regard to case (files from old disks are often in capitals);
// directories are skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"

namespace vorn {

// The files of a directory (host path, UTF-8; empty: the current directory)
// whose name ends with `extension` (".pic"), with their extension, in
// directory order.
std::vector<std::string> FichiersExtension(const std::string& repertoire, const std::string& extension);

// The name shown for a file: its last four characters removed, in code page
// 437 (a character the code page lacks shows as "?").
Chaine NomAffiche(const std::string& fichier);

// Offers `fichiers` in a menu at (x, y) titled `titre`, with no hot letters,
// in pages of 19 names followed by a 20th item "Suite" while more remain;
// "Suite" shows the next page. Returns the file chosen (an element of
// `fichiers`), or nothing after Esc or for an empty list.
std::optional<std::string> ChoixFichier(const std::vector<std::string>& fichiers, int x, int y, const Chaine& titre);

// Deletes a chosen file, without confirmation, after checking that it can be
// opened (as the old services did).
enum class Destruction { Faite, Absent, Refusee };
Destruction DetruitFichier(const std::string& chemin);

}  // namespace vorn
