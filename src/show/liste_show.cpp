// The list reader and the look-up of the pictures it names.
#include "show/liste_show.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/cp437.h"
#include "base/ouverture.h"

namespace vorn {

namespace fs = std::filesystem;

namespace {

// Folds only the ASCII letters: bytes of a multi-byte UTF-8 character pass unchanged, so "É" and
// "é" still count as different.
std::string sans_casse(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The error_code form makes a failed look-up answer false instead of throwing; a symbolic link is
// followed, so a link to an ordinary file is accepted.
bool fichier_ordinaire(const fs::path& p) {
  std::error_code e;
  return fs::is_regular_file(p, e);
}

// The entry of `repertoire` named `nom` without regard to case; empty when none.
fs::path entree_sans_casse(const fs::path& repertoire, const std::string& nom) {
  std::error_code e;
  const fs::path exact = repertoire / nom;
  // An exact match wins over one differing in case, and "." or "..", which a directory scan never
  // yields, is resolved here.
  if (fs::exists(exact, e)) return exact;
  const std::string cherche = sans_casse(nom);
  // An empty `repertoire` is scanned as ".", but the result is still joined to the empty path and
  // stays relative. A directory that cannot be read ends the loop through `e`. Scan order is
  // unspecified, so among names differing only in case either may be returned.
  for (fs::directory_iterator i(repertoire.empty() ? fs::path(".") : repertoire, e), fin; !e && i != fin;
       i.increment(e)) {
    if (sans_casse(i->path().filename().string()) == cherche) return repertoire / i->path().filename();
  }
  return {};
}

}  // namespace

ListeShow DecodeListeShow(const std::vector<std::uint8_t>& octets) {
  ListeShow liste;
  // Whole records only: 600 bytes give 2, and the 80 left over are reported after the loop.
  const std::size_t entiers = octets.size() / TailleEnregistrementShow;
  for (std::size_t r = 0; r < entiers; ++r) {
    const std::uint8_t* e = octets.data() + r * TailleEnregistrementShow;
    // Skipped records are counted too, so the rank remains the position in the list.
    const int rang = static_cast<int>(r) + 1;
    if (e[256] > 1 || e[257] > 1) {
      liste.defauts.push_back("image " + std::to_string(rang) + " de la liste : enregistrement illisible (" +
                              std::to_string(e[256]) + ", " + std::to_string(e[257]) + "), image sautée");
      continue;
    }
    // The length byte is at most 255, so the name ends at offset 255 at the latest, before the
    // flags.
    Chaine nom(reinterpret_cast<const char*>(e + 1), e[0]);
    ImageAMontrer image;
    image.nom = VersUtf8(nom);
    image.superpose = e[256] == 1;
    image.sur_touche = e[257] == 1;
    // Bytes E8 03 give 1000; FF FF give -1, and a delay of zero or less makes attends_delai return
    // at once.
    image.delai_ms = static_cast<std::int16_t>(static_cast<std::uint16_t>(e[258] | (e[259] << 8)));
    image.rang = rang;
    liste.images.push_back(std::move(image));
  }
  if (octets.size() % TailleEnregistrementShow != 0) {
    liste.defauts.push_back("la liste finit par un morceau de " +
                            std::to_string(octets.size() % TailleEnregistrementShow) +
                            " octets qui n'est pas un enregistrement entier, sauté");
  }
  return liste;
}

bool LisListeShow(const std::string& chemin, ListeShow& liste, std::string& erreur) {
  // Opened without waiting (a named pipe must not hang the show), and only
  // when it is an ordinary file.
  const int d = OuvreDescripteur(chemin, O_RDONLY);
  if (d < 0) {
    // Saved first, because the stat below may overwrite errno.
    const int numero = errno;
    struct stat s {};
    if (::stat(chemin.c_str(), &s) == 0 && !S_ISREG(s.st_mode)) {
      erreur = "\"" + chemin + "\" n'est pas un fichier ordinaire";
    } else {
      erreur = "impossible d'ouvrir \"" + chemin + "\" : " + std::strerror(numero);
    }
    return false;
  }
  std::vector<std::uint8_t> octets;
  std::uint8_t tampon[65536];
  for (;;) {
    const ssize_t n = ::read(d, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which could change errno.
      erreur = "lecture de \"" + chemin + "\" impossible : " + std::strerror(errno);
      ::close(d);
      return false;
    }
    if (n == 0) break;
    octets.insert(octets.end(), tampon, tampon + n);
  }
  ::close(d);
  // Assigned only after a complete read: on failure the caller's list is untouched.
  liste = DecodeListeShow(octets);
  return true;
}

std::string TrouveImageShow(const std::string& repertoire, const std::string& nom) {
  std::string stocke = nom;
  std::replace(stocke.begin(), stocke.end(), '\\', '/');
  if (stocke.empty()) return {};
  const fs::path base = repertoire;
  const fs::path tel_quel = fs::path(stocke).is_absolute() ? fs::path(stocke) : base / stocke;
  if (fichier_ordinaire(tel_quel)) return tel_quel.string();

  // Part by part, without regard to case.
  fs::path courant = fs::path(stocke).is_absolute() ? fs::path("/") : base;
  bool trouve = true;
  // relative_path drops the leading "/", already in `courant` for an absolute name.
  for (const fs::path& partie : fs::path(stocke).relative_path()) {
    const fs::path suivant = entree_sans_casse(courant, partie.string());
    if (suivant.empty()) {
      trouve = false;
      break;
    }
    // Continues with the spelling found on disk, so the next part is looked up in a directory that
    // exists.
    courant = suivant;
  }
  if (trouve && fichier_ordinaire(courant)) return courant.string();

  // The last part alone, beside the list.
  const fs::path seul = entree_sans_casse(base, fs::path(stocke).filename().string());
  if (!seul.empty() && fichier_ordinaire(seul)) return seul.string();
  return {};
}

}  // namespace vorn
