// The examples folder and its index.
#include "platform/exemples.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/etat_plateforme.h"

namespace vorn {

using namespace plateforme_interne;

namespace {

// Letters to change, add, remove or swap with their neighbour to go from a
// to b (the optimal string alignment distance).
std::size_t distance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i letters of a into the first j letters of b. The
  // extra row and column stand for the empty prefix, so against an empty string the result is the
  // other string's length.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours swapped cost 1 instead of 2 changes: "lroenz" is 1 away from "lorenz". The
      // tests on i and j come first because the lines below reach back two rows and two columns.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

bool finit_par(const std::string& s, const std::string& fin) {
  // The size test must come first: the subtraction is unsigned and would wrap for an s shorter
  // than fin. An empty fin matches every name.
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

}  // namespace

std::string RepertoireExemples() {
  std::vector<std::filesystem::path> candidats;
  const std::filesystem::path exe = repertoire_executable();
  if (!exe.empty()) candidats.push_back((exe / VORN_DATA_DIR_RELATIVE / NomRepertoireExemples).lexically_normal());
  candidats.push_back(std::filesystem::path(VORN_DATA_DIR_INSTALL) / NomRepertoireExemples);
  // The build tree comes last, and only for an executable that lies inside it.
  if (!exe.empty() && est_dans(exe, VORN_BUILD_DIR)) {
    candidats.push_back(std::filesystem::path(VORN_BUILD_DIR) / NomRepertoireExemples);
  }
  // With an error code, a candidate that cannot be examined counts as absent instead of throwing,
  // and the next one is tried.
  std::error_code ec;
  for (const std::filesystem::path& c : candidats) {
    if (std::filesystem::is_directory(c, ec)) return c.string();
  }
  return {};
}

// The index is read again at each call; nothing is cached.
std::vector<Exemple> ListeExemples(const std::string& extension) {
  std::vector<Exemple> liste;
  const std::string repertoire = RepertoireExemples();
  if (repertoire.empty()) return liste;
  const std::filesystem::path index = std::filesystem::path(repertoire) / "index.txt";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(index, ec)) return liste;
  std::ifstream flux(index);
  for (std::string ligne; std::getline(flux, ligne);) {
    const std::size_t tab = ligne.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    // The split is at the first tab, so later tabs stay in the description.
    Exemple e{ligne.substr(0, tab), ligne.substr(tab + 1)};
    // The name is later joined to the examples folder, so one with a slash, which would point
    // elsewhere than directly in it, is dropped.
    if (e.fichier.find('/') != std::string::npos || e.fichier.find('.') == std::string::npos) continue;
    if (finit_par(e.fichier, extension)) liste.push_back(std::move(e));
  }
  return liste;
}

// The cut is at the last dot: "a.b.pb1" gives "a.b".
std::string NomCourt(const Exemple& e) { return e.fichier.substr(0, e.fichier.rfind('.')); }

std::string CheminExemple(const std::string& nom, const std::string& extension) {
  for (const Exemple& e : ListeExemples(extension)) {
    if (nom == e.fichier || nom == NomCourt(e)) {
      const std::filesystem::path chemin = std::filesystem::path(RepertoireExemples()) / e.fichier;
      std::error_code ec;
      // An entry whose file is missing does not end the search; a later entry with the same short
      // name can still match.
      if (std::filesystem::is_regular_file(chemin, ec)) return chemin.string();
    }
  }
  return {};
}

std::vector<std::string> NomsProches(const std::string& tape, const std::vector<Exemple>& exemples) {
  // The names are lower case; KEPLER is close to kepler.
  std::string nom = tape;
  // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
  // char may hold.
  for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::pair<std::size_t, std::string>> proches;
  // A letter apart for short names, a third of the name for long ones.
  const std::size_t seuil = nom.size() <= 3 ? 1 : std::max<std::size_t>(2, nom.size() / 3);
  for (const Exemple& e : exemples) {
    const std::string court = NomCourt(e);
    const std::size_t d = distance(nom, court);
    // One begins the other, or both begin alike for two thirds of the name
    // typed ("logistic" for "logistique").
    std::size_t commun = 0;
    while (commun < nom.size() && commun < court.size() && nom[commun] == court[commun]) ++commun;
    // "logistic" and "logistique" share 7 letters, and 3 * 7 >= 2 * 8, so they match although
    // their distance, 3, exceeds the threshold of 2. The minimum of 3 letters keeps one or two
    // typed letters from matching by their beginning alone.
    const bool debut =
        commun >= 3 && (commun == std::min(nom.size(), court.size()) || 3 * commun >= 2 * nom.size());
    // A shared beginning ranks no worse than the threshold: "lor" is 3 away from "lorenz" but is
    // ranked 1.
    if (d <= seuil || debut) proches.emplace_back(debut ? std::min(d, seuil) : d, court);
  }
  // The stable sort keeps names of equal rank in the order of the index.
  std::stable_sort(proches.begin(), proches.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> noms;
  for (const auto& p : proches) noms.push_back(p.second);
  return noms;
}

bool TexteListeExemples(const std::string& programme, std::string& texte) {
  const std::string extension = programme == "vorn1" ? ".pb1" : ".pb2";
  const std::vector<Exemple> exemples = ListeExemples(extension);
  if (exemples.empty()) {
    texte = RepertoireExemples().empty() ? "pas de répertoire d'exemples installé"
                                         : "aucun exemple pour " + programme + " dans " + RepertoireExemples();
    return false;
  }
  std::size_t largeur = 0;
  for (const Exemple& e : exemples) largeur = std::max(largeur, NomCourt(e).size());
  texte = "Exemples de " + programme + " (" + RepertoireExemples() + ") :\n";
  for (const Exemple& e : exemples) {
    const std::string nom = NomCourt(e);
    // The column is the longest name plus 2, so the subtraction never goes below 2.
    texte += "  " + nom + std::string(largeur + 2 - nom.size(), ' ') + e.description + "\n";
  }
  texte += programme + " --batch=NOM calcule un exemple ; dans le programme, tapez " + NomRepertoireExemples +
           " comme répertoire des problèmes (Fichiers, Autre chemin) puis chargez-le.\n";
  return true;
}

}  // namespace vorn
