// The batch run: the run order of the run loop, without its screens.
#include "shell/lot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/cp437.h"
#include "errors/erreurs.h"
#include "errors/texte_reel.h"
#include "platform/exemples.h"
#include "platform/plateforme.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "shell/demarrage.h"
#include "shell/ligne_commande.h"
#include "shell/options_programme.h"
#include "simulation/export.h"
#include "simulation/integrateurs.h"
#include "run/duree.h"
#include "run/lancement.h"
#include "graphics/graphique.h"
#include "bgi/bgi.h"
#include "platform/instantane.h"
#include "platform/trace.h"
#include "platform/travailleurs.h"
#include "simulation/reseaux.h"

namespace vorn {

namespace {

[[noreturn]] void echec(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Ordre == 2 ? "vorn2" : "vorn1", message.c_str());
  std::fflush(stderr);
  TermineProgramme(CodeSortieErreur);
}

// A command line that does not fit the problem file: one line, status 2.
[[noreturn]] void refus(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Ordre == 2 ? "vorn2" : "vorn1", message.c_str());
  std::fflush(stderr);
  TermineProgramme(2);
}

std::string reel(Extended v) {
  char chiffres[64];
  return std::string(chiffres, EcritReelTexte(chiffres, chiffres + sizeof chiffres, v));
}

std::string ligne_finale(int numero, int ip, int ic, int is) {
  std::string s = "trajectoire=" + std::to_string(numero) + " parametres=" + std::to_string(ip) +
                  " conditions=" + std::to_string(ic) + " pas=" + std::to_string(is);
  s += " t=" + reel(Etat[0]);
  if constexpr (Ordre == 2) {
    s += " x=" + reel(Etat[4]) + " y=" + reel(Etat[5]) + " z=" + reel(Etat[6]);
    s += " u=" + reel(Etat[1]) + " v=" + reel(Etat[2]) + " w=" + reel(Etat[3]);
  } else {
    s += " x=" + reel(Etat[1]) + " y=" + reel(Etat[2]) + " z=" + reel(Etat[3]);
  }
  return s;
}

std::vector<std::string> lignes_finales;

void note_fin(int numero, int ip, int ic, int is) { lignes_finales.push_back(ligne_finale(numero, ip, ic, is)); }

// The trajectories this process computes: retenues[numero].
std::vector<bool> retenues;

bool trajectoire_retenue(int numero) {
  return numero >= 1 && static_cast<std::size_t>(numero) < retenues.size() && retenues[static_cast<std::size_t>(numero)];
}

void retiens(const std::vector<int>& numeros, int total) {
  retenues.assign(static_cast<std::size_t>(total) + 1, false);
  for (const int n : numeros) retenues[static_cast<std::size_t>(n)] = true;
}

// The numbers of the trajectories of the run, in the run order: those of
// --trajectoires (each once; all of them without it), then the K-th of N
// contiguous slices of these when --part=K/N, the slices as equal as can be
// (their sizes differ by one at most, the larger last).
std::vector<int> trajectoires_du_calcul(const OptionsProgramme& o, int total) {
  std::vector<bool> demandees(static_cast<std::size_t>(total) + 1, o.trajectoires.empty());
  for (const auto& [a, b] : o.trajectoires) {
    if (b > total) {
      refus("--trajectoires : " + o.lot + " n'a que " + std::to_string(total) + " trajectoire" +
            (total > 1 ? "s" : "") + ", pas de trajectoire " + std::to_string(b));
    }
    for (int n = a; n <= b; ++n) demandees[static_cast<std::size_t>(n)] = true;
  }
  std::vector<int> numeros;
  for (int n = 1; n <= total; ++n) {
    if (demandees[static_cast<std::size_t>(n)]) numeros.push_back(n);
  }
  if (!o.part) return numeros;
  const auto taille = static_cast<std::int64_t>(numeros.size());
  const std::int64_t debut = (o.part->k - 1) * taille / o.part->n;
  const std::int64_t fin = o.part->k * taille / o.part->n;
  return std::vector<int>(numeros.begin() + debut, numeros.begin() + fin);
}

// Every trajectory drawn as the window shows a run, then the picture.
void dessine(std::int64_t borne, const std::string& image) {
  PoseArretSurErreur(false);
  if (ForcerPilote) {
    ForceGraphique(PiloteForce, ModeForce);
  } else {
    InitGraphique();
  }
  if (LisErreur() != 0) echec("--snap : l'écran graphique ne démarre pas");
  PoseArretSurErreur(false);
  if (!LanceCalculSansMain(borne, &note_fin, true, &trajectoire_retenue)) {
    echec("--snap : la fenêtre de tracé du problème ne peut pas être dessinée (limites égales ou trop grandes)");
  }
  std::string erreur;
  if (!EcritInstantane(EcranCourant(), image, erreur)) echec("--snap : " + erreur);
}

void ferme_export_a_la_fin() {
  std::string erreur;
  if (!FermeExport(erreur)) std::fprintf(stderr, "%s: %s\n", Ordre == 2 ? "vorn2" : "vorn1", erreur.c_str());
}

void ouvre_export(const std::string& chemin, bool entete) {
  std::string erreur;
  if (!OuvreExport(chemin, erreur)) echec("--export : " + erreur);
  if (!entete) SansEnteteExport();
  // A run ended by an evaluation error keeps the points computed before it.
  std::atexit(ferme_export_a_la_fin);
}

// The end of a run whose trajectories all ran: the export closed, the end
// states printed.
[[noreturn]] void termine_lot(const std::string& lignes) {
  const OptionsProgramme& o = OptionsDuProgramme;
  EcritEnteteExport();  // a part of no trajectory still has the header it owes
  std::string erreur;
  if (!FermeExport(erreur)) echec("--export : " + erreur);
  FILE* flux = o.export_csv == "-" ? stderr : stdout;
  if (std::fwrite(lignes.data(), 1, lignes.size(), flux) != lignes.size() || std::fflush(flux) != 0) {
    echec("écriture des états finals impossible");
  }
  TermineProgramme(CodeSortieNormale);
}

std::string texte_des_lignes() {
  std::string texte;
  for (const std::string& ligne : lignes_finales) texte += ligne + "\n";
  return texte;
}

// ---- The trajectories over several processes ----
//
// The trajectories are cut into contiguous slices, one per worker. A worker
// writes its end states to its standard output, its messages to its standard
// error and its CSV rows (no header) to a file of its own, all files without
// a name; once the workers are done, this process writes these in the order
// of the slices, which is the run order: the same bytes as one process.
// When a worker fails, the slices after it are stopped and the run ends as
// that worker's trajectory ended it: what came before it is kept, the end
// states are not printed, its status is the run's.

struct Travail {
  std::vector<int> numeros;
  int sortie = -1;
  int erreurs = -1;
  int lignes = -1;  // the CSV rows; -1 without export
  int trace = -1;   // its trace; -1 without one
  pid_t pid = -1;
  bool fini = false;
  FinTravailleur fin;
};

void ferme_fichiers(std::vector<Travail>& travaux) {
  for (Travail& t : travaux) {
    for (int* d : {&t.sortie, &t.erreurs, &t.lignes, &t.trace}) {
      if (*d >= 0) ::close(*d);
      *d = -1;
    }
  }
}

// The worker of slice t: never returns.
[[noreturn]] void travailleur(const Travail& t, int total) {
  const OptionsProgramme& o = OptionsDuProgramme;
  retiens(t.numeros, total);
  if (t.lignes >= 0) {
    OuvreExportVers(t.lignes);
    SansEnteteExport();
    std::atexit(ferme_export_a_la_fin);
  }
  PoseArretSurErreur(false);
  LanceCalculSansMain(o.pas_max.value_or(-1), &note_fin, false, &trajectoire_retenue);
  std::string erreur;
  if (!FermeExport(erreur)) echec("--export : " + erreur);
  const std::string lignes = texte_des_lignes();
  if (std::fwrite(lignes.data(), 1, lignes.size(), stdout) != lignes.size() || std::fflush(stdout) != 0) {
    echec("écriture des états finals impossible");
  }
  TermineProgramme(CodeSortieNormale);
}

// Where the workers' files go: beside the CSV file, which they are copied
// into, else in the temporary directory.
std::string repertoire_des_travaux(const OptionsProgramme& o) {
  if (!o.export_csv.empty() && o.export_csv != "-") {
    const std::string parent = std::filesystem::path(o.export_csv).parent_path().string();
    return parent.empty() ? "." : parent;
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

void arrete_et_attends(std::vector<Travail>& travaux) {
  for (Travail& t : travaux) {
    if (t.pid > 0 && !t.fini) ArreteTravailleur(t.pid);
  }
  FinTravailleur fin;
  for (Travail& t : travaux) {
    while (t.pid > 0 && !t.fini && AttendsTravailleur(fin)) {
      for (Travail& u : travaux) {
        if (u.pid == fin.pid) u.fini = true;
      }
    }
  }
}

void copie_vers(int descripteur, FILE* flux) {
  LisDepuisLeDebut(descripteur, [flux](const char* octets, std::size_t n) { std::fwrite(octets, 1, n, flux); });
  std::fflush(flux);
}

// The run over `nb` workers; returns (nothing done) when they cannot be made,
// and the caller computes in this process.
void calcule_en_parallele(const std::vector<int>& numeros, int total, int nb, bool entete) {
  const OptionsProgramme& o = OptionsDuProgramme;
  std::vector<Travail> travaux(static_cast<std::size_t>(nb));
  const std::string repertoire = repertoire_des_travaux(o);
  const auto taille = static_cast<std::int64_t>(numeros.size());
  for (std::size_t j = 0; j < travaux.size(); ++j) {
    Travail& t = travaux[j];
    const auto debut = static_cast<std::int64_t>(j) * taille / nb;
    const auto fin = static_cast<std::int64_t>(j + 1) * taille / nb;
    t.numeros.assign(numeros.begin() + debut, numeros.begin() + fin);
    t.sortie = FichierSansNom(repertoire);
    t.erreurs = FichierSansNom(repertoire);
    if (!o.export_csv.empty()) t.lignes = FichierSansNom(repertoire);
    if (TraceOuverte()) t.trace = FichierSansNom(repertoire);
    if (t.sortie < 0 || t.erreurs < 0 || (!o.export_csv.empty() && t.lignes < 0) || (TraceOuverte() && t.trace < 0)) {
      ferme_fichiers(travaux);
      return;
    }
  }
  for (Travail& t : travaux) {
    t.pid = LanceTravailleur(t.sortie, t.erreurs, t.trace);
    if (t.pid == 0) travailleur(t, total);
    if (t.pid < 0) {
      arrete_et_attends(travaux);
      ferme_fichiers(travaux);
      return;
    }
  }
  // The export is opened once the workers run, so that they hold nothing of it.
  if (!o.export_csv.empty()) {
    std::string erreur;
    if (!OuvreExport(o.export_csv, erreur)) {
      arrete_et_attends(travaux);
      echec("--export : " + erreur);
    }
    if (!entete) SansEnteteExport();
    std::atexit(ferme_export_a_la_fin);
  }
  // The first slice that failed; the slices after it are stopped.
  std::size_t premier_echec = travaux.size();
  FinTravailleur fin;
  while (AttendsTravailleur(fin)) {
    for (std::size_t j = 0; j < travaux.size(); ++j) {
      Travail& t = travaux[j];
      if (t.pid != fin.pid || t.fini) continue;
      t.fini = true;
      t.fin = fin;
      if ((fin.signal != 0 || fin.code != 0) && j < premier_echec) {
        premier_echec = j;
        for (std::size_t k = j + 1; k < travaux.size(); ++k) {
          if (!travaux[k].fini) ArreteTravailleur(travaux[k].pid);
        }
      }
    }
  }
  const std::size_t dernier = premier_echec < travaux.size() ? premier_echec : travaux.size() - 1;
  if (!o.export_csv.empty()) EcritEnteteExport();
  std::string lignes;
  for (std::size_t j = 0; j <= dernier; ++j) {
    const Travail& t = travaux[j];
    // The rows of a killed worker may stop in the middle of one.
    if (t.lignes >= 0 && t.fin.signal == 0) {
      LisDepuisLeDebut(t.lignes, [](const char* octets, std::size_t n) { ExporteOctets(octets, n); });
    }
    copie_vers(t.erreurs, stderr);
    if (t.trace >= 0) {
      // Its lines but the last, which is its own end.
      std::string trace;
      LisDepuisLeDebut(t.trace, [&trace](const char* octets, std::size_t n) { trace.append(octets, n); });
      const std::size_t fin = trace.rfind("exit ");
      if (fin != std::string::npos && (fin == 0 || trace[fin - 1] == '\n')) trace.erase(fin);
      TraceLignes(trace);
    }
    if (premier_echec == travaux.size()) {
      const std::size_t avant = lignes.size();
      LisDepuisLeDebut(t.sortie, [&lignes](const char* octets, std::size_t n) { lignes.append(octets, n); });
      // A worker that ended well owes one line per trajectory: never a short output.
      if (static_cast<std::size_t>(std::count(lignes.begin() + static_cast<std::ptrdiff_t>(avant), lignes.end(), '\n')) !=
          t.numeros.size()) {
        echec("--jobs : le processus qui calculait les trajectoires " + std::to_string(t.numeros.front()) + " à " +
              std::to_string(t.numeros.back()) + " n'a pas rendu l'état final de chacune");
      }
    }
  }
  if (premier_echec < travaux.size()) {
    const Travail& t = travaux[premier_echec];
    ferme_fichiers(travaux);
    if (t.fin.signal == 0) TermineProgramme(t.fin.code);
    const char* nom = strsignal(t.fin.signal);
    echec("--jobs : le processus qui calculait les trajectoires " + std::to_string(t.numeros.front()) + " à " +
          std::to_string(t.numeros.back()) + " a été arrêté par le signal " + std::to_string(t.fin.signal) +
          (nom != nullptr ? std::string(" (") + nom + ")" : std::string()) +
          " : aucun état final n'est écrit, et l'export ne garde que les lignes des trajectoires d'avant");
  }
  ferme_fichiers(travaux);
  termine_lot(lignes);
}

// The problem file of --batch=NOM: NOM itself when something of that name is
// there, else the example of that short name ("lorenz" or "lorenz.pb1"). An
// unknown name lists the examples whose names are close to it.
std::string fichier_du_lot(const std::string& nom) {
  std::error_code ec;
  if (std::filesystem::symlink_status(nom, ec).type() != std::filesystem::file_type::not_found ||
      nom.find('/') != std::string::npos) {
    return nom;
  }
  // As the file dialogs do, a name without its extension names the file
  // with it, here before any example.
  const std::string avec_extension = nom + ExtensionProbleme;
  if (std::filesystem::path(nom).extension().empty() &&
      std::filesystem::symlink_status(avec_extension, ec).type() != std::filesystem::file_type::not_found) {
    return avec_extension;
  }
  const std::string exemple = CheminExemple(nom, ExtensionProbleme);
  if (!exemple.empty()) return exemple;
  const char* programme = Ordre == 2 ? "vorn2" : "vorn1";
  std::string message = "--batch : " + nom + " : ni fichier de ce nom ni exemple";
  const std::string autre = CheminExemple(nom, Ordre == 2 ? ".pb1" : ".pb2");
  if (!autre.empty()) {
    message += std::string(" de ") + programme + " (c'est un exemple de " + (Ordre == 2 ? "vorn1" : "vorn2") + ")";
  } else {
    const std::vector<std::string> proches = NomsProches(nom, ListeExemples(ExtensionProbleme));
    if (!proches.empty()) {
      message += " ; exemples proches :";
      for (std::size_t i = 0; i < proches.size(); ++i) message += (i == 0 ? " " : ", ") + proches[i];
    }
  }
  echec(message + " (" + programme + " --exemples les liste)");
}

}  // namespace

void ListeLesExemples() {
  std::string texte;
  if (!TexteListeExemples(Ordre == 2 ? "vorn2" : "vorn1", texte)) echec("--exemples : " + texte);
  std::fputs(texte.c_str(), stdout);
  if (std::fflush(stdout) != 0) echec("écriture de la liste impossible");
  TermineProgramme(CodeSortieNormale);
}

bool OuvreExportInteractif() {
  if (OptionsDuProgramme.export_csv.empty()) return true;
  std::string erreur;
  if (!OuvreExport(OptionsDuProgramme.export_csv, erreur)) {
    std::fprintf(stderr, "%s: --export : %s\n", Ordre == 2 ? "vorn2" : "vorn1", erreur.c_str());
    return false;
  }
  std::atexit(ferme_export_a_la_fin);
  return true;
}

void LanceLot(const std::vector<std::string>& arguments) {
  const OptionsProgramme& o = OptionsDuProgramme;
  InitUnites();
  LisLigneCommande(arguments);
  InitProbleme();
  InitCoefficientsGill();
  const std::string chemin = fichier_du_lot(o.lot);
  const StatutProbleme statut = LitFichierProbleme(chemin);
  if (statut != StatutProbleme::Correct) {
    echec("--batch : " + chemin + " : " + VersUtf8(MessageProbleme(statut)));
  }
  const Probleme& p = LeProbleme;
  const FinCalcul fin = o.pas_max ? FinCalcul::Atteinte : MesureDuree().fin;
  if (fin == FinCalcul::TropLoin) {
    echec("--batch : le calcul ne finirait pas (temps final " + reel(p.TempsFinal) +
          ") : donnez au problème un temps final atteignable, ou bornez chaque trajectoire avec "
          "--steps=N");
  }
  if (fin == FinCalcul::TempsImmobile) {
    echec("--batch : le calcul ne finirait pas : le pas est trop petit devant t pour le faire avancer "
          "(temps final " + reel(p.TempsFinal) + ") ; bornez chaque trajectoire avec --steps=N");
  }
  const int total = NumeroJeu(p.NbParametres, p.NbConditions, p.NbPas);
  const std::vector<int> numeros = trajectoires_du_calcul(o, total);
  retiens(numeros, total);
  // The parts after the first leave the header to it.
  const bool entete = !o.part || o.part->k == 1;

  const int travaux = std::min<int>(o.travaux != 0 ? o.travaux : CoeursEnLigne(), static_cast<int>(numeros.size()));
  // A drawn run is one picture: one process.
  if (o.image_lot.empty() && travaux > 1) calcule_en_parallele(numeros, total, travaux, entete);

  if (!o.export_csv.empty()) ouvre_export(o.export_csv, entete);
  // Evaluation errors end the program through the error service, as in a run.
  PoseArretSurErreur(false);
  const std::int64_t borne = o.pas_max.value_or(-1);
  if (o.image_lot.empty()) {
    LanceCalculSansMain(borne, &note_fin, false, &trajectoire_retenue);  // the integration alone
  } else {
    dessine(borne, o.image_lot);
  }
  termine_lot(texte_des_lignes());
}

}  // namespace vorn
