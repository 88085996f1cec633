// The raw screen dump through the graphics library's view of video memory:
// each plane is exported (or imported) as the bytes the adapter held, and the
// planes follow each other in the file with no header.
//
// Saving writes plane after plane and removes the file if any write or the
// close fails, so a dump on disk is always complete. Loading reads the whole
// file first and puts it on the screen only when it holds the full dump of the
// current mode.
#include "graphics/vidage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "bgi/bgi.h"
#include "base/cp437.h"
#include "errors/erreurs.h"
#include "base/ouverture.h"
#include "graphics/graphique.h"

namespace vorn {

namespace {

constexpr int code_vidage = 22;
constexpr int code_erreur_disque = 27;

using Fichier = Flux;

// A buffer for one plane, large enough for both our figure and the library's.
std::vector<std::uint8_t> tampon_plan() {
  const std::size_t taille = std::max<std::size_t>(static_cast<std::size_t>(std::max(Graphique.TaillePlan, 0)),
                                                   bgi::TaillePlanMemoire());
  return std::vector<std::uint8_t>(taille, 0);
}

std::size_t taille_plan() { return static_cast<std::size_t>(std::max(Graphique.TaillePlan, 0)); }

}  // namespace

void SauveGraphique(const Chaine& nom) {
  Routine routine(code_vidage, "SauveGraphique");
  VerifieModeGraphique();
  const Chaine message = Chaine("Erreur disque: impossible d'\x82") + "crire dans " + nom;
  if (nom.empty()) {
    SignaleErreur(code_erreur_disque, message);
    return;
  }
  const std::string chemin = VersUtf8(nom);
  Fichier f(OuvreFlux(chemin, "wb"));
  if (!f) {
    SignaleErreur(code_erreur_disque, message);
    return;
  }
  std::vector<std::uint8_t> plan = tampon_plan();
  bool complet = true;
  for (int i = 0; i < Graphique.NbPlans && complet; ++i) {
    complet = bgi::ExportePlan(i, plan) && std::fwrite(plan.data(), 1, taille_plan(), f.get()) == taille_plan();
  }
  const bool ferme = std::fclose(f.release()) == 0;
  if (!complet || !ferme) {
    std::error_code ec;
    std::filesystem::remove(chemin, ec);
    SignaleErreur(code_erreur_disque, message);
  }
}

void ChargeGraphique(const Chaine& nom) {
  Routine routine(code_vidage, "ChargeGraphique");
  VerifieModeGraphique();
  const Chaine message = "Erreur disque: impossible de lire " + nom;
  if (nom.empty()) {
    SignaleErreur(code_erreur_disque, message);
    return;
  }
  Fichier f(OuvreFlux(VersUtf8(nom), "rb"));
  if (!f) {
    SignaleErreur(code_erreur_disque, message);
    return;
  }
  const std::size_t nb_plans = static_cast<std::size_t>(std::max(Graphique.NbPlans, 0));
  std::vector<std::uint8_t> contenu(nb_plans * taille_plan(), 0);
  const bool complet = std::fread(contenu.data(), 1, contenu.size(), f.get()) == contenu.size();
  const bool ferme = std::fclose(f.release()) == 0;
  if (!complet || !ferme) {
    SignaleErreur(code_erreur_disque, message);
    return;
  }
  for (std::size_t i = 0; i < nb_plans; ++i) {
    bgi::ImportePlan(static_cast<int>(i), std::span<const std::uint8_t>(contenu.data() + i * taille_plan(), taille_plan()));
  }
}

}  // namespace vorn
