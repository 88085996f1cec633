// The library of example problems: the folder "exemples" installed beside the
// help file (share/vorn/exemples), made at build time, with its index
// "index.txt": one line per example, the file name, a tab and a one-line
// description (UTF-8).
#pragma once

#include <string>
#include <vector>

namespace vorn {

// Name of the folder, as the directory dialog accepts it for a shortcut.
constexpr const char* NomRepertoireExemples = "exemples";

// The examples folder (UTF-8 path): the first directory "exemples" of the data
// folder beside the executable (../share/vorn from bin/), of the configured
// data directory and, for the programs of a build, of the build tree; empty
// when there is none. The current directory is not searched: a folder of that
// name there is the user's own.
std::string RepertoireExemples();

struct Exemple {
  std::string fichier;      // "lorenz.pb1"
  std::string description;  // one line, UTF-8
};

// The examples of the index whose file name ends in `extension` (".pb1",
// ".pb2"; empty: all), in the order of the index. Lines that are not "name, tab,
// description" are skipped; no folder or no index gives an empty list.
std::vector<Exemple> ListeExemples(const std::string& extension);

// The file name without its extension.
std::string NomCourt(const Exemple& e);

// Path of the example called `nom` ("lorenz" or "lorenz.pb1") among those of
// `extension`; empty when there is none of that name.
std::string CheminExemple(const std::string& nom, const std::string& extension);

// The short names of `exemples` close to `nom` (a few letters apart, one
// beginning the other, or both beginning alike for two thirds of `nom`),
// closest first.
std::vector<std::string> NomsProches(const std::string& nom, const std::vector<Exemple>& exemples);

// What `--exemples` prints for `programme` ("vorn1", "vorn2"): the folder,
// then one line per example of that program (short name, description) and how
// to use them. False, with `texte` the one-line reason, when there is none.
bool TexteListeExemples(const std::string& programme, std::string& texte);

}  // namespace vorn
