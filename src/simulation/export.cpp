// CSV export of the computed points. Numbers are formatted with std::to_chars
// (locale-free, shortest code path of the library) straight into the buffer.
#include "simulation/export.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/cp437.h"
#include "errors/erreurs.h"
#include "base/ouverture.h"
#include "base/temporaire.h"
#include "errors/texte_reel.h"
#include "simulation/grandeurs.h"

namespace vorn {

namespace {

constexpr std::size_t TailleTampon = 1 << 20;
constexpr int ChiffresSignificatifs = 19;

struct Export {
  bool actif = false;
  int descripteur = -1;
  bool sortie_standard = false;  // or another descriptor that is not renamed
  const char* nom_flux = "la sortie standard";
  std::string cible;        // the file named by the user
  std::unique_ptr<FichierTemporaire> temporaire;  // where it is written until closed
  std::string tampon;
  bool echec = false;
  int raison = 0;           // errno of the first failed write
  int nb_courbes = 1;
  // The quantities the header names, as the first run plotted them: a later
  // run that plots others still fills these columns with what they say.
  Formule abscisse;
  std::array<Formule, MaxCourbes + 1> ordonnees{};
  // The set of the current trajectory, already formatted.
  std::string prefixe;
  // The last starting point exported, not yet matched by its step.
  bool entete = false;  // the header is written before the first trajectory
  bool sans_entete = false;  // ... or never
  bool demarrage = false;
  Vecteur dernier_demarrage{};
};

Export LExport;

void vide_tampon() {
  Export& e = LExport;
  std::size_t envoyes = 0;
  while (!e.echec && envoyes < e.tampon.size()) {
    const ssize_t n = ::write(e.descripteur, e.tampon.data() + envoyes, e.tampon.size() - envoyes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      e.echec = true;
      e.raison = n < 0 ? errno : EIO;
      break;
    }
    envoyes += static_cast<std::size_t>(n);
  }
  e.tampon.clear();
}

void ajoute_reel(std::string& s, Extended v) {
  if (reels::isnan(v)) {
    s += "nan";
    return;
  }
  char chiffres[64];
  s.append(chiffres, EcritReelTexte(chiffres, chiffres + sizeof chiffres, v, ChiffresSignificatifs));
}

// A header cell: quoted when it holds a comma, a quote or a line end.
void ajoute_texte(std::string& s, const std::string& texte) {
  if (texte.find_first_of(",\"\r\n") == std::string::npos) {
    s += texte;
    return;
  }
  s += '"';
  for (const char c : texte) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
}

void ecris_entete() {
  Export& e = LExport;
  std::string& s = e.tampon;
  s += "trajectoire,parametres,conditions,pas,t,x,y,z";
  if constexpr (Ordre == 2) s += ",u,v,w";
  s += ",";
  ajoute_texte(s, "X=" + VersUtf8(LeProbleme.TexteAbscisse));
  for (int i = 1; i <= e.nb_courbes; ++i) {
    s += ",";
    std::string nom = "Y";
    nom += std::to_string(i);
    nom += '=';
    nom += VersUtf8(LeProbleme.TexteOrdonnee[i]);
    ajoute_texte(s, nom);
  }
  s += "\r\n";
}

// A plotted quantity at etat, or nothing when it cannot be evaluated; the
// error service is left as the run had it.
void ajoute_grandeur(std::string& s, const Formule& f, const Vecteur& etat) {
  const bool arret = LisArretSurErreur();
  const Integer16 en_attente = Erreurs.ErreurEnAttente;
  PoseArretSurErreur(false);
  Erreurs.ErreurEnAttente = 0;
  const Extended v = EvalueGrandeur(f, etat);
  const bool erreur = LisErreur() != 0;
  Erreurs.ErreurEnAttente = en_attente;
  PoseArretSurErreur(arret);
  if (!erreur) ajoute_reel(s, v);
}

}  // namespace

bool OuvreExport(const std::string& chemin, std::string& erreur) {
  std::string ignore;
  FermeExport(ignore);
  Export& e = LExport;
  e = Export{};
  if (chemin == "-") {
    e.sortie_standard = true;
    e.descripteur = STDOUT_FILENO;
  } else {
    // Written beside the target and renamed over it: never over a device or
    // a named pipe, which the rename would replace by a plain file.
    if (!PeutRemplacer(chemin)) {
      erreur = "\"" + chemin + "\" n'est pas un fichier ordinaire";
      return false;
    }
    e.cible = chemin;
    // Removed again on SIGINT, SIGTERM or SIGHUP; one a killed export left
    // goes first.
    e.temporaire = std::make_unique<FichierTemporaire>(chemin);
    e.descripteur = e.temporaire->descripteur();
    if (e.descripteur < 0) {
      erreur = "impossible de créer \"" + chemin + "\" : " + std::strerror(errno);
      e.temporaire.reset();
      return false;
    }
  }
  e.actif = true;
  e.tampon.reserve(TailleTampon + 4096);
  return true;
}

void OuvreExportVers(int descripteur) {
  std::string ignore;
  FermeExport(ignore);
  Export& e = LExport;
  e = Export{};
  e.sortie_standard = true;  // nothing to rename
  e.nom_flux = "le fichier provisoire des lignes";
  e.descripteur = descripteur;
  e.actif = true;
  e.tampon.reserve(TailleTampon + 4096);
}

bool ExportActif() { return LExport.actif; }

void EcritEnteteExport() {
  Export& e = LExport;
  // The header names the quantities of the first run.
  if (!e.actif || e.entete) return;
  e.entete = true;
  e.nb_courbes = LeProbleme.NbCourbes;
  e.abscisse = LeProbleme.FormuleAbscisse;
  e.ordonnees = LeProbleme.FormuleOrdonnee;
  if (!e.sans_entete) ecris_entete();
}

void SansEnteteExport() { LExport.sans_entete = true; }

void ExporteOctets(const char* octets, std::size_t taille) {
  Export& e = LExport;
  if (!e.actif) return;
  e.tampon.append(octets, taille);
  if (e.tampon.size() >= TailleTampon) vide_tampon();
}

void DebutTrajectoireExport(int numero, int ip, int ic, int is) {
  Export& e = LExport;
  e.demarrage = false;
  EcritEnteteExport();
  e.prefixe = std::to_string(numero) + "," + std::to_string(ip) + "," + std::to_string(ic) + "," +
              std::to_string(is);
}

void ExportePoint(const Vecteur& etat) {
  Export& e = LExport;
  if (!e.actif) return;
  std::string& s = e.tampon;
  s += e.prefixe;
  // t first, then x, y, z and, in vorn2, u, v, w (the state holds the
  // velocities before the positions).
  s += ',';
  ajoute_reel(s, etat[0]);
  if constexpr (Ordre == 2) {
    for (int k : {4, 5, 6, 1, 2, 3}) {
      s += ',';
      ajoute_reel(s, etat[k]);
    }
  } else {
    for (int k = 1; k <= 3; ++k) {
      s += ',';
      ajoute_reel(s, etat[k]);
    }
  }
  s += ',';
  ajoute_grandeur(s, e.abscisse, etat);
  for (int i = 1; i <= e.nb_courbes; ++i) {
    s += ',';
    ajoute_grandeur(s, e.ordonnees[static_cast<std::size_t>(i)], etat);
  }
  s += "\r\n";
  if (s.size() >= TailleTampon) vide_tampon();
}

void ExportePointDemarrage(const Vecteur& etat) {
  Export& e = LExport;
  if (!e.actif) return;
  ExportePoint(etat);
  e.demarrage = true;
  e.dernier_demarrage = etat;
}

void ExportePas(const Vecteur& etat) {
  Export& e = LExport;
  if (!e.actif) return;
  const bool deja = e.demarrage && e.dernier_demarrage == etat;
  e.demarrage = false;
  if (!deja) ExportePoint(etat);
}

bool FermeExport(std::string& erreur) {
  Export& e = LExport;
  if (!e.actif) return true;
  vide_tampon();
  e.actif = false;
  bool correct = !e.echec;
  if (e.sortie_standard) {
    if (!correct) erreur = std::string("écriture impossible sur ") + e.nom_flux + " : " + std::strerror(e.raison);
    return correct;
  }
  e.descripteur = -1;
  if (!correct) {
    e.temporaire.reset();  // removes the file
  } else if (!e.temporaire->Remplace()) {
    correct = false;
    e.raison = errno != 0 ? errno : EIO;
  }
  e.temporaire.reset();
  if (!correct) erreur = "écriture de \"" + e.cible + "\" impossible : " + std::strerror(e.raison);
  return correct;
}

}  // namespace vorn
