// The options of vorn2 and vorn1 themselves: their rows and checks.
#include "shell/options_programme.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "problem/probleme.h"
#include "render/format_fichier.h"

namespace vorn {

OptionsProgramme OptionsDuProgramme;

void InitOptionsProgramme() { OptionsDuProgramme = OptionsProgramme{}; }

namespace {

bool valeur_non_vide(std::string_view nom, std::string_view valeur, std::string& erreur) {
  if (!valeur.empty()) return true;
  erreur = "l'option --" + std::string(nom) + " attend une valeur non vide";
  return false;
}

constexpr Option options_programme[] = {
    {"batch", "", "FICHIER", "",
     "calcule le problème FICHIER sans fenêtre et écrit l'état final\n"
     "de chaque trajectoire (code 0, ou 1 si le fichier est refusé)",
     Solveurs,
     [](std::string_view v, OptionsPlateforme& hote, std::string& e) {
       OptionsDuProgramme.lot = v;
       hote.headless = true;
       return valeur_non_vide("batch", v, e);
     }},
    {"steps", "", "N", "", "au plus N pas par trajectoire (calcul sans fenêtre)", Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       std::int64_t n = 0;
       const auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       if (v.empty() || ec != std::errc{} || fin != v.data() + v.size() || n < 1 || n > PasMaxTrajectoire) {
         e = "--steps attend un nombre de pas entier de 1 à 10^15, pas \"" + std::string(v) + "\"";
         return false;
       }
       OptionsDuProgramme.pas_max = n;
       return true;
     }},
    {"export", "", "FICHIER", "", "chaque point calculé dans un fichier CSV (- : sortie standard)", Solveurs,
     [](std::string_view v, OptionsPlateforme& hote, std::string& e) {
       OptionsDuProgramme.export_csv = v;
       // Standard output then carries the rows alone.
       hote.console_sur_erreur = v == "-";
       return valeur_non_vide("export", v, e);
     }},
    {"snap", "", "FICHIER.png", "", "image finale d'un calcul sans fenêtre", Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       OptionsDuProgramme.image_lot = v;
       return valeur_non_vide("snap", v, e);
     }},
};

// Two files of a batch run that are one: the export or the picture would
// replace the problem file being computed, or one of them the other.
bool meme_fichier(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  const std::filesystem::path pa(a), pb(b);
  if (pa.lexically_normal() == pb.lexically_normal()) return true;
  std::error_code ec;
  return std::filesystem::equivalent(pa, pb, ec);
}

bool verifie(std::string& erreur) {
  const OptionsProgramme& o = OptionsDuProgramme;
  // The bound and the picture belong to a batch run.
  if (o.lot.empty() && (o.pas_max || !o.image_lot.empty())) {
    erreur = std::string(o.pas_max ? "--steps" : "--snap") + " ne sert qu'avec --batch=FICHIER";
    return false;
  }
  if (meme_fichier(o.lot, o.export_csv) || meme_fichier(o.lot, o.image_lot) ||
      meme_fichier(o.export_csv, o.image_lot)) {
    erreur = "--export et --snap ne peuvent remplacer ni le fichier de --batch ni l'un l'autre";
    return false;
  }
  if (!o.image_lot.empty() && FormatDuNom(o.image_lot) != FormatFichier::Png) {
    erreur = "--snap écrit une image .png, pas \"" + o.image_lot + "\"";
    return false;
  }
  return true;
}

DescriptionProgramme decrit() {
  const std::string nom = Ordre == 2 ? "vorn2" : "vorn1";
  return {nom, Solveurs,
          "Usage: " + nom +
              " [OPTIONS] [FICHIER_COULEURS] [ECRAN]\n"
              "  FICHIER_COULEURS  nom d'un fichier de couleurs (sans \".sav\")\n"
              "  ECRAN             cga, ega, vga ou hercules pour forcer l'écran\n"
              "  " + nom + " --batch=FICHIER [--steps=N] [--export=FICHIER.csv] [--snap=FICHIER.png]\n",
          options_programme, &verifie, 2};
}

}  // namespace

const DescriptionProgramme& DescriptionSolveur() {
  static const DescriptionProgramme description = decrit();
  return description;
}

}  // namespace vorn
