// File lists and the paged file menu.
#include "ui/choix_fichier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/cp437.h"
#include "base/ouverture.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

// With "Suite" added, a full page makes 20 items, the most a Menu holds; a larger page would trip
// the assertion in InitMenu.
constexpr std::size_t NomsParPage = 19;

bool fin_sans_casse(const std::string& nom, const std::string& fin) {
  // Keeps the unsigned subtraction below from wrapping when the name is shorter than the ending.
  if (nom.size() < fin.size()) return false;
  for (std::size_t i = 0; i < fin.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(nom[nom.size() - fin.size() + i]);
    const unsigned char b = static_cast<unsigned char>(fin[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> FichiersExtension(const std::string& repertoire, const std::string& extension) {
  std::vector<std::string> fichiers;
  std::error_code ec;
  std::filesystem::directory_iterator it(repertoire.empty() ? "." : repertoire, ec);
  // An unreadable directory gives an empty list, for which ChoixFichier returns nothing without
  // drawing a menu.
  if (ec) return fichiers;
  for (const std::filesystem::directory_entry& e : it) {
    std::error_code ec_type;
    // When the type query fails, is_directory returns false, so the entry stays a candidate.
    if (e.is_directory(ec_type)) continue;
    const std::string nom = e.path().filename().string();
    if (fin_sans_casse(nom, extension)) fichiers.push_back(nom);
  }
  return fichiers;
}

Chaine NomAffiche(const std::string& fichier) {
  // Counts bytes: "LORENZ.PIC" (10) keeps 6, and a name under four bytes becomes empty.
  const std::string base = fichier.substr(0, fichier.size() >= 4 ? fichier.size() - 4 : 0);
  Chaine nom;
  std::size_t position = 0;
  while (position < base.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(base, position, c)) {
      // Moves past the undecodable byte so that the loop ends.
      ++position;
      nom += '?';
      continue;
    }
    const int octet = UnicodeVersCp437(c);
    nom += octet < 32 ? '?' : static_cast<char>(octet);
  }
  return nom;
}

std::optional<std::string> ChoixFichier(const std::vector<std::string>& fichiers, int x, int y, const Chaine& titre) {
  std::size_t debut = 0;
  while (debut < fichiers.size()) {
    std::vector<Chaine> articles;
    std::size_t i = debut;
    while (i < fichiers.size() && articles.size() < NomsParPage) {
      articles.push_back(NomAffiche(fichiers[i]));
      ++i;
    }
    const bool suite = i < fichiers.size();
    if (suite) articles.push_back("Suite");
    Menu menu;
    InitMenu(x, y, titre, articles, 1, "", menu);
    // Must follow InitMenu, which resets the flag; otherwise such a name would lose its "!" and be
    // refused on Enter.
    menu.SansDesactives = true;  // a file may be named "!..."
    AfficheMenu(menu);
    const int choix = ChoixMenu(menu);
    RetireMenu(menu);
    if (choix == 0) return std::nullopt;
    // With 45 files, "Suite" (20) on the first page sets debut to 19; choice 3 there returns
    // fichiers[21].
    if (suite && choix == static_cast<int>(NomsParPage) + 1) {
      debut = i;
      continue;
    }
    return fichiers[debut + static_cast<std::size_t>(choix) - 1];
  }
  return std::nullopt;
}

Destruction DetruitFichier(const std::string& chemin) {
  const int fd = OuvreDescripteur(chemin, O_RDONLY);  // never blocks: a named pipe is absent
  // Any failure to open counts as Absent, even if the file exists; Refusee means it opened but
  // could not be removed.
  if (fd < 0) return Destruction::Absent;
  ::close(fd);
  return std::remove(chemin.c_str()) == 0 ? Destruction::Faite : Destruction::Refusee;
}

}  // namespace vorn
