// Command-line rule of the solvers: colour settings file first, then display
// names, the last match winning.
#include "shell/ligne_commande.h"

#include <array>
#include <string_view>

#include "bgi/bgi.h"
#include "problem/reglages.h"
#include "base/cp437.h"
#include "platform/plateforme.h"
#include "ui/fenetres.h"

namespace vorn {

bool ForcerPilote = false;
int PiloteForce = 0;
int ModeForce = 0;

namespace {

struct NomEcran {
  std::string_view nom;
  int pilote;
  int mode;
};

// 640 x 200 two colours, 640 x 350 and 640 x 480 sixteen colours, 720 x 348
// monochrome.
constexpr std::array<NomEcran, 4> noms_ecrans = {{
    {"cga", bgi::PiloteCGA, 4},
    {"ega", bgi::PiloteEGA, 1},
    {"vga", bgi::PiloteVGA, 2},
    {"hercules", bgi::PiloteHercule, 0},
}};

void essaie_nom_ecran(std::string_view argument) {
  for (const NomEcran& e : noms_ecrans) {
    if (e.nom == argument) {
      ForcerPilote = true;
      PiloteForce = e.pilote;
      ModeForce = e.mode;
    }
  }
}

// The host file name as code page 437 for a console line; characters the code
// page lacks become '?'.
Chaine nom_affichable(const std::string& nom) {
  Chaine resultat;
  if (DepuisUtf8(nom, resultat)) return resultat;
  resultat.clear();
  for (const char c : nom) resultat += static_cast<unsigned char>(c) < 128 ? c : '?';
  return resultat;
}

}  // namespace

void InitLigneCommande() {
  ForcerPilote = false;
  PiloteForce = 0;
  ModeForce = 0;
}

void LisLigneCommande(const std::vector<std::string>& arguments) {
  InitLigneCommande();
  InitCouleursFenetres();
  const std::string premier = arguments.empty() ? std::string() : arguments[0];
  const std::string fichier = premier + ".sav";
  Reglages reglages;
  switch (LitReglages(fichier, reglages)) {
    case StatutReglages::HorsLimites:
      EcritConsole("Fichier de couleurs " + nom_affichable(fichier) +
                   ": couleur hors de 0 \x85 15 remplac\x82" "e par sa valeur par d\x82" "faut.");
      [[fallthrough]];
    case StatutReglages::Lu:
      // A word out of range kept its default in reglages; the others are taken.
      CouleurFond = reglages.CouleurFond;
      CouleurTexte = reglages.CouleurTexte;
      CouleurCadre = reglages.CouleurCadre;
      CouleurOmbre = reglages.CouleurOmbre;
      break;
    case StatutReglages::Absent:
      essaie_nom_ecran(premier);
      break;
    case StatutReglages::TropCourt:
      EcritConsole("Fichier de couleurs " + nom_affichable(fichier) +
                   " trop court (moins de 18 octets): couleurs par d\x82" "faut.");
      break;
  }
  if (arguments.size() >= 2) essaie_nom_ecran(arguments[1]);
}

}  // namespace vorn
