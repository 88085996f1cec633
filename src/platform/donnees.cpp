// Where the data files (help file, stroked fonts) are looked up: the current
// directory, the data folder beside the executable (../share/vorn from bin/, so
// that an installed tree works wherever it was moved), the configured data
// directory, and for the programs of a build only, the source tree's folder.
#include "platform/etat_plateforme.h"

#include <string>
#include <system_error>

#include "platform/options.h"

namespace vorn {

using namespace plateforme_interne;

namespace plateforme_interne {

// The directory of the running executable; empty when the host does not say.
std::filesystem::path repertoire_executable() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

// True when `chemin` lies inside `repertoire` (both absolute, normalised).
bool est_dans(const std::filesystem::path& chemin, const std::filesystem::path& repertoire) {
  const std::filesystem::path relatif = chemin.lexically_normal().lexically_relative(repertoire.lexically_normal());
  return !relatif.empty() && *relatif.begin() != "..";
}

// Where data files are looked up, in order: the current directory, the data
// folder beside the executable (../share/vorn from bin/, so that an installed
// tree works wherever it was moved), the configured data directory, and, for
// the programs of a build only, the source tree's data folder.
const std::vector<std::filesystem::path>& repertoires_donnees() {
  static const std::vector<std::filesystem::path> repertoires = [] {
    std::vector<std::filesystem::path> r = {std::filesystem::path(".")};
    const std::filesystem::path exe = repertoire_executable();
    if (!exe.empty()) r.push_back((exe / VORN_DATA_DIR_RELATIVE).lexically_normal());
    r.emplace_back(VORN_DATA_DIR_INSTALL);
    if (!exe.empty() && est_dans(exe, VORN_BUILD_DIR)) r.emplace_back(VORN_DATA_DIR_SOURCE);
    return r;
  }();
  return repertoires;
}

}  // namespace plateforme_interne

std::string CheminDonnees(const std::string& nom) {
  if (nom.empty()) return {};
  std::error_code ec;
  for (const std::filesystem::path& repertoire : repertoires_donnees()) {
    const std::filesystem::path chemin = repertoire / nom;
    // Regular files only: a directory or a named pipe called like a data
    // file does not hide the next place.
    if (std::filesystem::is_regular_file(chemin, ec)) return chemin.string();
  }
  return {};
}

std::string RepertoireFontes() {
  if (!OptionsHote.fontes.empty()) return OptionsHote.fontes;
  std::error_code ec;
  for (const std::filesystem::path& repertoire : repertoires_donnees()) {
    const std::filesystem::path chemin = repertoire / "fonts";
    if (std::filesystem::is_directory(chemin, ec)) return chemin.string();
  }
  return {};
}

void ExpliqueFontesManquantes() {
  std::string liste;
  for (const std::string& d : etat.repertoires_fontes) liste += (liste.empty() ? "" : ", ") + d;
  message_erreur("fontes vectorielles cherchées dans " + (liste.empty() ? std::string("(aucun répertoire)") : liste) +
                 ": installez le paquet Debian hershey-fonts-data, ou donnez leur répertoire par --fonts=REP");
}

}  // namespace vorn
