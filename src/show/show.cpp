// The viewer's loop over the list.
#include "show/show.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/fichier_image.h"
#include "graphics/graphique.h"
#include "platform/plateforme.h"
#include "show/liste_show.h"

namespace vorn {

namespace {

constexpr int code_sortie_arguments = 2;
constexpr int touche_echap = 27;
constexpr int tranche_attente_ms = 20;

struct ModeShow {
  int pilote;
  int mode;
};

// The modes a picture can come from. Their file sizes are asked of the image
// files themselves, with the graphics library in that mode (in memory only).
constexpr std::array<ModeShow, 3> modes_show = {{
    {bgi::PiloteEGA, 1},  // 640 x 350, 16 colours
    {bgi::PiloteVGA, 2},  // 640 x 480, 16 colours
    {bgi::PiloteCGA, 4},  // 640 x 200, two colours
}};

bool saute = false;

void signale(const std::string& ligne) {
  std::fprintf(stderr, "show: %s\n", ligne.c_str());
  std::fflush(stderr);
  saute = true;
}

[[noreturn]] void termine(int code) {
  if (Graphique.EtatEcran == EcranGraphique) {
    bgi::FermeGraphique();
    ModeTexte();
  }
  TermineProgramme(code);
}

std::optional<std::uint64_t> taille_fichier(const std::string& chemin) {
  std::error_code e;
  const auto n = std::filesystem::file_size(chemin, e);
  if (e) return std::nullopt;
  return n;
}

// The size of a picture of mode m.
std::uint64_t taille_image_mode(const ModeShow& m) {
  int pilote = m.pilote;
  int mode = m.mode;
  bgi::InitialiseGraphique(pilote, mode, "");
  const std::uint64_t taille = pilote < 0 ? 0 : TailleFichierImage();
  bgi::FermeGraphique();
  return taille;
}

// Starts the mode whose pictures are `octets` bytes long; false when none is.
bool demarre_mode(std::uint64_t octets) {
  for (const ModeShow& m : modes_show) {
    if (octets != taille_image_mode(m)) continue;
    PoseArretSurErreur(false);
    ForceGraphique(m.pilote, m.mode);
    LisErreur();
    return Graphique.EtatEcran == EcranGraphique;
  }
  return false;
}

// Waits for a key; Esc ends the show.
void attends_touche() {
  int t = LisTouche();
  if (t == 0) {
    LisTouche();  // the scan code of an extended key
    return;
  }
  if (t == touche_echap) termine(saute ? CodeSortieErreur : CodeSortieNormale);
}

// Waits `delai_ms`; Esc pressed meanwhile ends the show.
void attends_delai(int delai_ms) {
  for (int reste = delai_ms; reste > 0; reste -= tranche_attente_ms) {
    Delai(reste < tranche_attente_ms ? reste : tranche_attente_ms);
    while (ToucheEnAttente()) {
      const int t = LisTouche();
      if (t == 0) {
        LisTouche();
      } else if (t == touche_echap) {
        termine(saute ? CodeSortieErreur : CodeSortieNormale);
      }
    }
  }
}

}  // namespace

void LanceShow(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1 || arguments[0].empty()) {
    std::fprintf(stderr, "show: usage : show NOM  (montre la liste NOM.shw ; show --help pour l'aide)\n");
    TermineProgramme(code_sortie_arguments);
  }
  const std::string chemin_liste = arguments[0] + ".shw";
  ListeShow liste;
  std::string erreur;
  if (!LisListeShow(chemin_liste, liste, erreur)) {
    signale(erreur);
    TermineProgramme(CodeSortieErreur);
  }
  for (const std::string& d : liste.defauts) signale(chemin_liste + " : " + d);
  const std::string repertoire = std::filesystem::path(chemin_liste).parent_path().string();

  InitErreurs();
  InitCoucheGraphique();
  bool en_mode = false;
  for (const ImageAMontrer& image : liste.images) {
    const std::string fichier = TrouveImageShow(repertoire, image.nom);
    const std::string rang = "image " + std::to_string(image.rang) + " (" + image.nom + ")";
    if (fichier.empty()) {
      signale(rang + " : fichier introuvable, image sautée");
      continue;
    }
    if (!en_mode) {
      const auto octets = taille_fichier(fichier);
      if (!octets || !demarre_mode(*octets)) {
        signale(rang + " : taille d'image inconnue, image sautée");
        continue;
      }
      en_mode = true;
    }
    std::vector<std::uint8_t> contenu;
    const StatutImage statut = LitFichierImage(fichier, contenu);
    if (statut != StatutImage::Correct) {
      signale(rang + (statut == StatutImage::Incompatible ? " : image d'un autre mode graphique, sautée"
                                                          : " : lecture impossible, image sautée"));
      continue;
    }
    if (image.sur_touche) {
      attends_touche();
    } else {
      attends_delai(image.delai_ms);
    }
    if (!image.superpose) Efface();
    PoseImageEcran(contenu, image.superpose ? bgi::Ou : bgi::Copie);
  }
  if (!en_mode) {
    signale(chemin_liste + " : aucune image à montrer");
    TermineProgramme(CodeSortieErreur);
  }
  attends_touche();
  termine(saute ? CodeSortieErreur : CodeSortieNormale);
}

}  // namespace vorn
