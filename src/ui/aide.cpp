// Help boxes: the entry of vorn.hlp for a menu item, or a "Helas..." box.
// The file format and its limits are described in aide.h; the box is an
// ordinary pop-up window dismissed by Esc or a left click.
#include "ui/aide.h"

#include <string>

#include "bgi/bgi.h"
#include "base/ouverture.h"
#include "platform/plateforme.h"
#include "ui/fenetres.h"

namespace vorn {

Chaine FichierAide = "vorn.hlp";

void InitAide() { FichierAide = "vorn.hlp"; }

namespace {

bool commence_par_chiffre(const std::string& ligne) {
  return !ligne.empty() && ligne[0] >= '0' && ligne[0] <= '9';
}

bool est_ligne_cle(const std::string& ligne, int cle) {
  if (ligne.size() < 3) return false;
  int valeur = 0;
  for (int i = 0; i < 3; ++i) {
    const char c = ligne[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    valeur = valeur * 10 + (c - '0');
  }
  return valeur == cle;
}

// One line without its line end (a DOS file ends its lines with CR LF).
bool lis_ligne(std::istream& fichier, std::string& ligne) {
  if (!std::getline(fichier, ligne)) return false;
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return true;
}

void boite_aide(const Chaine& titre, const std::vector<Chaine>& lignes) {
  Encadre boite;
  InitEncadre(100, 100, lignes, titre, boite);
  if (ModeAvecCouleurs()) {
    boite.Fond = 8;
    boite.Cadre = 3;
    boite.Texte = 14;
    boite.Ombre = 0;
  }
  AfficheEncadre(boite);
  AttendsEscOuClic(boite);
}

}  // namespace

bool LisEntreeAide(std::istream& fichier, int cle, std::vector<Chaine>& lignes) {
  lignes.clear();
  std::string ligne;
  while (lis_ligne(fichier, ligne)) {
    if (!est_ligne_cle(ligne, cle)) continue;
    lignes.push_back(ligne.substr(3, LargeurMaxLigneAide));
    while (lis_ligne(fichier, ligne) && !commence_par_chiffre(ligne)) {
      if (lignes.size() < LignesMaxAide) lignes.push_back(ligne.substr(0, LargeurMaxLigneAide));
    }
    return true;
  }
  return false;
}

void AfficheAide(int numero_aide, int article) {
  const std::vector<Chaine> non_disponible = {"Aide non disponible ", "sur cette commande.", "",
                                              "Esc ou clic pour continuer..."};
  if (numero_aide == 0) {
    boite_aide("Helas...", non_disponible);
    return;
  }
  const std::string chemin = CheminDonnees(FichierAide);
  LectureFichier fichier(chemin);  // never blocks: a named pipe is no help file
  if (!fichier.ouvert()) {
    boite_aide("Helas...", {"Fichier d'aide non trouv\x82", "", "Esc ou clic pour continuer..."});
    return;
  }
  std::vector<Chaine> lignes;
  if (!LisEntreeAide(fichier, numero_aide * 10 + article, lignes)) {
    boite_aide("Helas...", non_disponible);
    return;
  }
  lignes.push_back("");
  lignes.push_back("Esc ou clic pour continuer...");
  boite_aide(" * Aide * ", lignes);
}

}  // namespace vorn
