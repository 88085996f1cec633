// The batch run: the run order of the run loop, without its screens.
#include "shell/lot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "errors/erreurs.h"
#include "errors/texte_reel.h"
#include "platform/plateforme.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "shell/demarrage.h"
#include "shell/options_programme.h"
#include "simulation/export.h"
#include "simulation/integrateurs.h"
#include "run/lancement.h"
#include "graphics/graphique.h"
#include "bgi/bgi.h"
#include "platform/instantane.h"

namespace vorn {

namespace {

[[noreturn]] void echec(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", Ordre == 2 ? "vorn2" : "vorn1", message.c_str());
  std::fflush(stderr);
  TermineProgramme(CodeSortieErreur);
}

std::string reel(Extended v) {
  char chiffres[64];
  return std::string(chiffres, EcritReelTexte(chiffres, chiffres + sizeof chiffres, v));
}

// A step shorter than this many units in the last place of t is lost when
// added to t (Gill's stages add as little as 0.29 of it): time stands still.
constexpr Extended PasMinEnUlp = 4;

enum class Fin { Atteinte, TropLoin, TempsImmobile };

// Whether every trajectory of the networks reaches the end time.
Fin fin_des_trajectoires() {
  const Probleme& p = LeProbleme;
  for (int is = 1; is <= p.NbPas; ++is) {
    const Extended h = p.ReseauPas[is];
    for (int ic = 1; ic <= p.NbConditions; ++ic) {
      const Extended t0 = p.ReseauConditions[0][ic];
      if (p.TempsFinal < t0) continue;  // one step and the run is over
      if (!(h > 0)) return Fin::TropLoin;
      const Extended n = (p.TempsFinal - t0) / h;
      if (!std::isfinite(n) || n > static_cast<Extended>(PasMaxTrajectoire)) return Fin::TropLoin;
      // t goes from t0 to the end time: its last place is largest at the
      // larger of the two magnitudes.
      const Extended t = std::max(std::fabs(t0), std::fabs(p.TempsFinal));
      const Extended ulp = std::nextafter(t, std::numeric_limits<Extended>::infinity()) - t;
      if (h < PasMinEnUlp * ulp) return Fin::TempsImmobile;
    }
  }
  return Fin::Atteinte;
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

// Every trajectory drawn as the window shows a run, then the picture.
void dessine(std::int64_t borne, const std::string& image) {
  PoseArretSurErreur(false);
  InitGraphique();
  if (LisErreur() != 0) echec("--snap : l'écran graphique ne démarre pas");
  PoseArretSurErreur(false);
  if (!LanceCalculSansMain(borne, &note_fin, true)) {
    echec("--snap : la fenêtre de tracé du problème ne peut pas être dessinée (limites égales ou trop grandes)");
  }
  std::string erreur;
  if (!EcritInstantane(EcranCourant(), image, erreur)) echec("--snap : " + erreur);
}

void ferme_export_a_la_fin() {
  std::string erreur;
  if (!FermeExport(erreur)) std::fprintf(stderr, "%s: %s\n", Ordre == 2 ? "vorn2" : "vorn1", erreur.c_str());
}

}  // namespace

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

void LanceLot() {
  const OptionsProgramme& o = OptionsDuProgramme;
  InitUnites();
  InitProbleme();
  InitCoefficientsGill();
  const StatutProbleme statut = LitFichierProbleme(o.lot);
  if (statut != StatutProbleme::Correct) {
    echec("--batch : " + o.lot + " : " + VersUtf8(MessageProbleme(statut)));
  }
  const Probleme& p = LeProbleme;
  const Fin fin = o.pas_max ? Fin::Atteinte : fin_des_trajectoires();
  if (fin == Fin::TropLoin) {
    echec("--batch : le calcul ne finirait pas (temps final " + reel(p.TempsFinal) +
          ") : donnez au problème un temps final atteignable, ou bornez chaque trajectoire avec "
          "--steps=N");
  }
  if (fin == Fin::TempsImmobile) {
    echec("--batch : le calcul ne finirait pas : le pas est trop petit devant t pour le faire avancer "
          "(temps final " + reel(p.TempsFinal) + ") ; bornez chaque trajectoire avec --steps=N");
  }
  if (!o.export_csv.empty()) {
    std::string erreur;
    if (!OuvreExport(o.export_csv, erreur)) echec("--export : " + erreur);
    // A run ended by an evaluation error keeps the points computed before it.
    std::atexit(ferme_export_a_la_fin);
  }

  // Evaluation errors end the program through the error service, as in a run.
  PoseArretSurErreur(false);
  const std::int64_t borne = o.pas_max.value_or(-1);
  if (o.image_lot.empty()) {
    LanceCalculSansMain(borne, &note_fin, false);  // the integration alone
  } else {
    dessine(borne, o.image_lot);
  }
  std::string erreur;
  if (!FermeExport(erreur)) echec("--export : " + erreur);
  FILE* flux = o.export_csv == "-" ? stderr : stdout;
  for (const std::string& ligne : lignes_finales) std::fprintf(flux, "%s\n", ligne.c_str());
  if (std::fflush(flux) != 0) echec("écriture des états finals impossible");
  TermineProgramme(CodeSortieNormale);
}

}  // namespace vorn
