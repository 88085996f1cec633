// The options of vorn2 and vorn1 themselves: their rows and checks.
#include "shell/options_programme.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "problem/probleme.h"
#include "render/format_fichier.h"
#include "run/duree.h"

namespace vorn {

// Declares the command-line options of the two programs and turns their text values into the
// fields of one shared record, OptionsDuProgramme. Each row of the table carries a small function
// that parses its value, stores it there and returns false with a message when the value does not
// fit; some rows also set host options. verifie compares the options with one another, so it makes
// sense only once all of them have been read. DescriptionSolveur bundles table, check and usage
// text for main, which passes them to the platform start and reads the record afterwards.
OptionsProgramme OptionsDuProgramme;

void InitOptionsProgramme() { OptionsDuProgramme = OptionsProgramme{}; }

namespace {

// Callers store the value before asking, so after a false return the field already holds the empty
// text.
bool valeur_non_vide(std::string_view nom, std::string_view valeur, std::string& erreur) {
  if (!valeur.empty()) return true;
  erreur = "l'option --" + std::string(nom) + " attend une valeur non vide";
  return false;
}

// entier := digit { digit }, within 1..max.
bool lis_entier(std::string_view texte, int max, int& valeur) {
  // Read in 64 bits so that a number too large for int is still compared with max; one too large
  // even for 64 bits comes back as an error in ec.
  std::int64_t n = 0;
  const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
  // The end pointer must reach the end of the text, so "12a" is refused; "-5" parses but falls to
  // n < 1. On refusal valeur keeps what it held.
  if (texte.empty() || ec != std::errc{} || fin != texte.data() + texte.size() || n < 1 || n > max) return false;
  valeur = static_cast<int>(n);
  return true;
}

// tranches := tranche { "," tranche }; tranche := entier [ "-" entier ], the
// first no larger than the second.
bool lis_trajectoires(std::string_view texte, std::vector<std::pair<int, int>>& tranches) {
  // "1-10,25" gives (1,10) then (25,25). Ranges stay in the order typed and may overlap; the batch
  // run marks numbers in a table, so each trajectory still counts once.
  tranches.clear();
  for (;;) {
    const std::size_t virgule = texte.find(',');
    // Without a comma, virgule is npos and substr takes all that remains.
    const std::string_view tranche = texte.substr(0, virgule);
    const std::size_t tiret = tranche.find('-');
    int a = 0;
    int b = 0;
    // An empty piece is refused here, so "1,,2", a trailing comma and "-5" all fail.
    if (!lis_entier(tranche.substr(0, tiret), PartsMax, a)) return false;
    if (tiret == std::string_view::npos) {
      b = a;
    } else if (!lis_entier(tranche.substr(tiret + 1), PartsMax, b) || b < a) {
      // "10-1" is refused by b < a, and "1-2-3" because its second half "2-3" is no whole number.
      return false;
    }
    tranches.emplace_back(a, b);
    if (virgule == std::string_view::npos) return true;
    texte.remove_prefix(virgule + 1);
  }
}

constexpr Option options_programme[] = {
    {"batch", "", "FICHIER", "",
     "calcule le problème FICHIER sans fenêtre et écrit l'état final\n"
     "de chaque trajectoire (code 0, ou 1 si le fichier est refusé);\n"
     "sans fichier de ce nom, l'exemple de ce nom (--exemples)",
     Solveurs,
     [](std::string_view v, OptionsPlateforme& hote, std::string& e) {
       OptionsDuProgramme.lot = v;
       hote.headless = true;
       return valeur_non_vide("batch", v, e);
     }},
    {"steps", "", "N", "", "au plus N pas par trajectoire (calcul sans fenêtre)", Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       // Parsed here and not with lis_entier, whose int limit cannot hold 10^15.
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
    {"jobs", "", "N", "",
     "trajectoires d'un calcul sans fenêtre réparties sur N processus\n"
     "(par défaut un par cœur en ligne; sorties identiques à --jobs=1)",
     Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       // lis_entier refuses 0, which keeps 0 free to mean that the option was not given: verifie
       // and the batch run both test for it.
       if (!lis_entier(v, TravauxMax, OptionsDuProgramme.travaux)) {
         e = "--jobs attend un nombre de processus de 1 à " + std::to_string(TravauxMax) + ", pas \"" +
             std::string(v) + "\"";
         return false;
       }
       return true;
     }},
    {"part", "", "K/N", "",
     "seulement la K-ième de N tranches égales et contiguës des\n"
     "trajectoires: les N parts mises bout à bout font le calcul entier\n"
     "(l'en-tête CSV dans la part 1 seule)",
     Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       const std::size_t barre = v.find('/');
       OptionsProgramme::Part part;
       // "2/3" gives k = 2 and n = 3; "1/2/3" fails because "2/3" is not a number. Parsing into a
       // local leaves the stored part untouched on refusal.
       if (barre == std::string_view::npos || !lis_entier(v.substr(0, barre), PartsMax, part.k) ||
           !lis_entier(v.substr(barre + 1), PartsMax, part.n) || part.k > part.n) {
         e = "--part attend K/N, la K-ième de N parts (1 <= K <= N), pas \"" + std::string(v) + "\"";
         return false;
       }
       OptionsDuProgramme.part = part;
       return true;
     }},
    {"trajectoires", "", "A-B", "",
     "seulement les trajectoires A à B (tranches séparées par des\n"
     "virgules: 1-10,25,40-50)",
     Solveurs,
     [](std::string_view v, OptionsPlateforme&, std::string& e) {
       // The upper bound checked here is only PartsMax; the batch run compares the ranges with the
       // real number of trajectories once the problem is loaded.
       if (!lis_trajectoires(v, OptionsDuProgramme.trajectoires)) {
         e = "--trajectoires attend des numéros de trajectoire ou des tranches A-B (A <= B) séparés par des "
             "virgules, pas \"" + std::string(v) + "\"";
         return false;
       }
       return true;
     }},
    {"exemples", "", "", "", "liste les problèmes d'exemple et leur description", Solveurs,
     [](std::string_view, OptionsPlateforme& hote, std::string&) {
       OptionsDuProgramme.exemples = true;
       hote.headless = true;  // a list, no window
       return true;
     }},
};

// Two files of a batch run that are one: the export or the picture would
// replace the problem file being computed, or one of them the other.
bool meme_fichier(const std::string& a, const std::string& b) {
  // An empty name is an option not given, and "-" stands for a standard stream, so neither can
  // clash with a file.
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  const std::filesystem::path pa(a), pb(b);
  // Comparing the normalised text works even when neither file exists yet: "./a.csv" and "a.csv"
  // match.
  if (pa.lexically_normal() == pb.lexically_normal()) return true;
  std::error_code ec;
  // Catches one file reached by two names, such as a link. With ec passed, a missing file gives
  // false instead of an exception.
  return std::filesystem::equivalent(pa, pb, ec);
}

bool verifie(std::string& erreur) {
  const OptionsProgramme& o = OptionsDuProgramme;
  // The bound, the picture and the sharing of the trajectories belong to a batch run.
  if (o.lot.empty()) {
    // Only the first misplaced option in this order is named. --export is absent from the list
    // because an interactive run accepts it too.
    const char* seule = o.pas_max                  ? "--steps"
                        : !o.image_lot.empty()     ? "--snap"
                        : o.travaux != 0           ? "--jobs"
                        : o.part                   ? "--part"
                        : !o.trajectoires.empty()  ? "--trajectoires"
                                                   : nullptr;
    if (seule != nullptr) {
      erreur = std::string(seule) + " ne sert qu'avec --batch=FICHIER";
      return false;
    }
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

// The usage text depends on Ordre, so it is built at run time, while both programs share the same
// table and check.
DescriptionProgramme decrit() {
  const std::string nom = Ordre == 2 ? "vorn2" : "vorn1";
  return {nom, Solveurs,
          "Usage: " + nom +
              " [OPTIONS] [FICHIER_COULEURS] [ECRAN]\n"
              "  FICHIER_COULEURS  nom d'un fichier de couleurs (sans \".sav\")\n"
              "  ECRAN             cga, ega, vga ou hercules pour forcer l'écran\n"
              "  " + nom + " --batch=FICHIER [--steps=N] [--export=FICHIER.csv] [--snap=FICHIER.png]\n"
              "       [--jobs=N] [--part=K/N] [--trajectoires=A-B]\n",
          options_programme, &verifie, 2};
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const DescriptionProgramme& DescriptionSolveur() {
  static const DescriptionProgramme description = decrit();
  return description;
}

}  // namespace vorn
