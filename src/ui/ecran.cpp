// The whole-screen save (see ecran.h).
//
// In memory the screen is four vertical strips, each one saved block. On disk
// it is the raw dump of video memory written by SauveGraphique to "image.tmp"
// in the current directory and read back by ChargeGraphique; the file is
// deleted once read. If the dump cannot be read back (the file vanished or
// was cut), the screen is left cleared rather than half-loaded, and the
// program goes on: what was lost is a picture, never the user's problem.
#include "ui/ecran.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/graphique.h"
#include "graphics/vidage.h"
#include "platform/plateforme.h"
#include "ui/bloc.h"
#include "ui/reglages.h"

namespace vorn {

namespace {

constexpr const char* nom_fichier_ecran = "image.tmp";

struct SauvegardeEcran {
  bool sur_disque = false;
  std::int64_t taille_bande = 0;  // S, the image size of the first strip
  std::array<BlocEcran, 4> bandes;
};

SauvegardeEcran sauvegarde;

// The first column of each strip, then maxX + 1.
std::array<int, 5> bornes_bandes() {
  const int max_x = bgi::MaxX();
  const int q1 = static_cast<int>(max_x / 4.0);
  const int q2 = static_cast<int>(max_x / 2.0);
  const int q3 = static_cast<int>(3.0 * max_x / 4.0);
  return {0, q1 + 1, q2 + 1, q3 + 1, max_x + 1};
}

std::uintmax_t taille_vidage() {
  return static_cast<std::uintmax_t>(bgi::NombrePlansMemoire()) * bgi::TaillePlanMemoire();
}

}  // namespace

void InitSauvegardeEcran() { sauvegarde = SauvegardeEcran{}; }

bool EcranSurDisque() { return sauvegarde.sur_disque; }

std::int64_t TailleBande() { return sauvegarde.taille_bande; }

void SauveEcran() {
  ReglagesGraphiques reglages;
  const std::array<int, 5> x = bornes_bandes();
  const int max_y = bgi::MaxY();
  sauvegarde.taille_bande = bgi::TailleImage(x[0], 0, x[1] - 1, max_y);
  const std::int64_t total = 4 * sauvegarde.taille_bande;
  if (PlusGrandBlocLibre() > total) {
    sauvegarde.sur_disque = false;
    for (int i = 0; i < 4; ++i) {
      sauvegarde.bandes[static_cast<std::size_t>(i)].Sauve({x[i], 0, x[i + 1] - 1, max_y});
    }
    return;
  }
  sauvegarde.sur_disque = true;
  if (EspaceDisqueLibre("") < total) FinFauteDePlace();
  SauveGraphique(nom_fichier_ecran);
}

void RestaureEcran() {
  ReglagesGraphiques reglages;
  if (!sauvegarde.sur_disque) {
    for (BlocEcran& bande : sauvegarde.bandes) {
      if (bande.Present()) bande.Restaure();
    }
    return;
  }
  sauvegarde.sur_disque = false;
  std::error_code erreur;
  const std::uintmax_t taille = std::filesystem::file_size(nom_fichier_ecran, erreur);
  if (!erreur && taille == taille_vidage()) {
    ChargeGraphique(nom_fichier_ecran);
  } else {
    bgi::PoseStyleRemplissage(bgi::RemplissagePlein, 0);
    bgi::Barre(0, 0, bgi::MaxX(), bgi::MaxY());
  }
  std::filesystem::remove(nom_fichier_ecran, erreur);
}

void FinFauteDePlace() {
  ModeTexte();
  EcritConsole("M\x82moire vive insuffisante et pas assez de place");
  EcritConsole("sur disque pour faire une sauvegarde temporaire");
  EcritConsole("d'\x82" "cran. Lib\x82rez de la place en m\x82moire ou sur");
  EcritConsole("le disque.");
  TermineProgramme(CodeSortieErreur);
}

}  // namespace vorn
