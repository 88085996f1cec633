// Host options: a small table of names, each with how its value is read.
#include "platform/options.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <string_view>

namespace vorn {

// The options shared by the whole program. LisOptionsHote does not write here by itself: it fills
// the structure its caller hands it.
OptionsPlateforme OptionsHote;

// Assigning a fresh structure puts every option back to its default, including those set by an
// earlier run of the parser.
void InitOptionsHote() { OptionsHote = OptionsPlateforme{}; }

namespace {

// Keep in step with enum CarteHote.
struct NomCarte {
  // Compared exactly with the value of --adapter, so "VGA" is not accepted for "vga".
  std::string_view nom;
  CarteHote carte;
};
// The names are spelled out again in the error message of --adapter and in AideOptionsHote; a new
// card has to be added in all three places.
constexpr std::array<NomCarte, 7> noms_cartes = {{
    {"cga", CarteHote::Cga},
    {"ega", CarteHote::Ega},
    {"ega64", CarteHote::Ega64},
    {"vga", CarteHote::Vga},
    {"hercules", CarteHote::Hercules},
    {"att", CarteHote::Att},
    {"none", CarteHote::Aucune},
}};

// octets := digit { digit }   (a count of bytes, no sign, no unit)
bool lis_octets(std::string_view texte, std::int64_t& valeur) {
  // The whole text must be consumed, so "640K" fails at the K, and a number too large for 64 bits
  // fails through `ec`. from_chars accepts a minus sign, hence the test for negative values.
  // `valeur` may already have been changed when the result is false, which is why the callers
  // parse into a local variable.
  if (texte.empty()) return false;
  const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return ec == std::errc{} && fin == texte.data() + texte.size() && valeur >= 0;
}

// Tells LisOptionsHote whether "=" is forbidden or compulsory. An empty value after "=" satisfies
// Requise; refusing it is left to the option's own function.
enum class Valeur { Aucune, Requise };

// One row of the option table. The functions are lambdas without captures, which convert to plain
// pointers and let the table be constexpr.
struct Option {
  std::string_view nom;
  Valeur valeur;
  // Applies the option; false with a message when the value is bad.
  bool (*applique)(std::string_view valeur, OptionsPlateforme& options, std::string& erreur);
};

// Used as the return value of the options that take a path or a name. They store the value before
// checking it, so after a failure the structure may hold an empty string.
bool valeur_non_vide(std::string_view nom, std::string_view valeur, std::string& erreur) {
  if (!valeur.empty()) return true;
  erreur = "l'option --" + std::string(nom) + " attend une valeur non vide";
  return false;
}

// LisOptionsHote looks names up here, and an option given twice is simply applied twice, the last
// value winning. In the options without a value, the assignment itself yields the true that
// reports success. The help text is separate and must be extended by hand.
constexpr Option options_connues[] = {
    {"headless", Valeur::Aucune,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.headless = true; }},
    {"script", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.script = v;
       return valeur_non_vide("script", v, e);
     }},
    {"trace", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.trace = v;
       return valeur_non_vide("trace", v, e);
     }},
    {"no-mouse", Valeur::Aucune,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.sans_souris = true; }},
    {"adapter", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       for (const NomCarte& n : noms_cartes) {
         if (n.nom == v) {
           o.carte = n.carte;
           return true;
         }
       }
       // Reached only when no name matched; `carte` keeps the value it had.
       e = "carte inconnue pour --adapter: \"" + std::string(v) +
           "\" (cga, ega, ega64, vga, hercules, att ou none)";
       return false;
     }},
    {"memory", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       if (!lis_octets(v, n)) {
         e = "--memory attend un nombre d'octets, pas \"" + std::string(v) + "\"";
         return false;
       }
       // Stored only once the text has been read completely, so a bad value leaves the previous
       // one in place.
       o.memoire_octets = n;
       return true;
     }},
    {"disk-free", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       if (!lis_octets(v, n)) {
         e = "--disk-free attend un nombre d'octets, pas \"" + std::string(v) + "\"";
         return false;
       }
       o.disque_libre_octets = n;
       return true;
     }},
    {"fonts", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.fontes = v;
       return valeur_non_vide("fonts", v, e);
     }},
    {"lpt1", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.lpt1 = v;
       return valeur_non_vide("lpt1", v, e);
     }},
    {"com1", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.com1 = v;
       return valeur_non_vide("com1", v, e);
     }},
    {"scale", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       int n = 0;
       // Accepts "1" to "8" and nothing after the digit: "0", "9" and "2x" are all refused. The
       // range here is repeated in the help text.
       const auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       if (v.empty() || ec != std::errc{} || fin != v.data() + v.size() || n < 1 || n > 8) {
         e = "--scale attend un entier de 1 à 8, pas \"" + std::string(v) + "\"";
         return false;
       }
       o.echelle = n;
       return true;
     }},
    {"batch", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.lot = v;
       // A batch run has no window, so --batch implies --headless and the user need not give both.
       o.headless = true;
       return valeur_non_vide("batch", v, e);
     }},
    {"steps", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       // The byte count reader serves as a plain number reader here. It lets zero through, so the
       // lower bound of 1 is added; a stored bound therefore always tests true in LisOptionsHote.
       if (!lis_octets(v, n) || n < 1) {
         e = "--steps attend un nombre de pas entier positif, pas \"" + std::string(v) + "\"";
         return false;
       }
       o.pas_max = n;
       return true;
     }},
    {"export", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       // A lone "-" passes this check: it stands for standard output, and meme_fichier leaves it
       // out of its comparisons.
       o.export_csv = v;
       return valeur_non_vide("export", v, e);
     }},
    {"snap", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.image_lot = v;
       return valeur_non_vide("snap", v, e);
     }},
    {"pace", Valeur::Requise,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       // The upper bound is checked on the 64-bit number, before it is narrowed to int below. Zero
       // is valid and means as fast as possible.
       if (!lis_octets(v, n) || n > AllureMax) {
         e = "--pace attend un nombre de pas par seconde de 0 (au plus vite) à " + std::to_string(AllureMax) +
             ", pas \"" + std::string(v) + "\"";
         return false;
       }
       o.allure = static_cast<int>(n);
       return true;
     }},
    {"help", Valeur::Aucune,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.aide = true; }},
    {"version", Valeur::Aucune,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.version = true; }},
};

// Two files of a batch run that are one: the export or the picture would
// replace the problem file being computed, or one of them the other.
bool meme_fichier(const std::string& a, const std::string& b) {
  // An empty name is an option that was not given, and "-" is not a file, so neither can clash
  // with anything.
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  const std::filesystem::path pa(a), pb(b);
  // Comparing the normalised names works even for files that do not exist yet: "./a.csv" and
  // "a.csv" are found equal without touching the disk.
  if (pa.lexically_normal() == pb.lexically_normal()) return true;
  std::error_code ec;
  // Catches what the names do not show, such as links or a relative and an absolute path to one
  // file. When the files cannot be examined, for instance because they do not exist, the answer is
  // false and `ec` is ignored.
  return std::filesystem::equivalent(pa, pb, ec);
}

}  // namespace

// Goes through the command line once, applying each option as it is met and collecting the rest in
// `arguments`, then checks the combinations. It stops at the first error with a message in
// `erreur`; the options before it have already been applied, so `options` is only meaningful when
// the result is true.
bool LisOptionsHote(int argc, const char* const* argv, OptionsPlateforme& options,
                    std::vector<std::string>& arguments, std::string& erreur) {
  // Only `arguments` is emptied. `options` is not reset, so values the caller put there stand
  // unless an option replaces them.
  arguments.clear();
  // "-h" alone is the usual short form of --help.
  if (argc == 2 && argv[1] != nullptr && std::string_view(argv[1]) == "-h") {
    // Returns before the loop, which would take "-h" for an ordinary argument because it lacks the
    // double dash. With any other argument beside it, that is what happens.
    options.aide = true;
    return true;
  }
  // Set by a bare "--", after which everything is an argument: "-- --x" yields the argument "--x".
  bool fin_des_options = false;
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty string and so ends up among the arguments.
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (fin_des_options || !argument.starts_with("--")) {
      arguments.emplace_back(argument);
      continue;
    }
    // Must be tested before the name lookup, which would otherwise report an unknown option with
    // an empty name.
    if (argument == "--") {
      fin_des_options = true;
      continue;
    }
    const std::string_view corps = argument.substr(2);
    // Only the first "=" separates, so a value may contain others: "--export=a=b.csv" gives the
    // name "export" and the value "a=b.csv". Without "=", `egal` is npos and substr takes the
    // whole text as the name.
    const std::size_t egal = corps.find('=');
    const std::string_view nom = corps.substr(0, egal);
    const Option* option = nullptr;
    for (const Option& o : options_connues) {
      if (o.nom == nom) option = &o;
    }
    if (option == nullptr) {
      erreur = "option inconnue: " + std::string(argument) + " (--help pour la liste)";
      return false;
    }
    // The test is on the sign itself, so "--headless=" is refused even though nothing follows it.
    if (option->valeur == Valeur::Aucune && egal != std::string_view::npos) {
      erreur = "l'option --" + std::string(nom) + " ne prend pas de valeur";
      return false;
    }
    // The value has to be in the same argument: "--script FICHIER" in two words ends here and does
    // not take the next word.
    if (option->valeur == Valeur::Requise && egal == std::string_view::npos) {
      erreur = "l'option --" + std::string(nom) + " attend une valeur: --" + std::string(nom) + "=...";
      return false;
    }
    const std::string_view valeur = egal == std::string_view::npos ? std::string_view{} : corps.substr(egal + 1);
    if (!option->applique(valeur, options, erreur)) return false;
  }
  // The bound and the picture belong to a batch run.
  if (options.lot.empty() && (options.pas_max || !options.image_lot.empty())) {
    // Checked after the loop so that --steps or --snap may come before --batch. When both are
    // there without it, the message names --steps. --export is not concerned and may be used
    // without a batch run.
    erreur = std::string(options.pas_max ? "--steps" : "--snap") + " ne sert qu'avec --batch=FICHIER";
    return false;
  }
  // Compares all three pairs. Options left out are empty and never match, so this also holds
  // outside a batch run, where only the export can be set.
  if (meme_fichier(options.lot, options.export_csv) || meme_fichier(options.lot, options.image_lot) ||
      meme_fichier(options.export_csv, options.image_lot)) {
    erreur = "--export et --snap ne peuvent remplacer ni le fichier de --batch ni l'un l'autre";
    return false;
  }
  return true;
}

namespace {

// The options of the solvers alone: the viewer prints, plots and computes nothing.
constexpr const char* OptionsDesSolveurs =
    "  --lpt1=CHEMIN      imprimante: CHEMIN en .pdf ou .png, la page y est dessinée;\n"
    "                     autre chemin (périphérique, fichier, tube), les octets bruts;\n"
    "                     sans l'option, impression-NNN.pdf dans le répertoire des problèmes\n"
    "  --com1=CHEMIN      traceur: CHEMIN en .svg, le tracé y est dessiné; un terminal\n"
    "                     (/dev/ttyS0, /dev/ttyUSB0) est réglé par termios; autre chemin,\n"
    "                     les octets HP-GL bruts; sans l'option, trace-NNN.svg dans le\n"
    "                     répertoire des problèmes\n";
constexpr const char* OptionsDesTraces =
    "  --batch=FICHIER    calcule le problème FICHIER sans fenêtre et écrit l'état final\n"
    "                     de chaque trajectoire (code 0, ou 1 si le fichier est refusé)\n"
    "  --steps=N          au plus N pas par trajectoire (calcul sans fenêtre)\n"
    "  --export=FICHIER   chaque point calculé dans un fichier CSV (- : sortie standard)\n"
    "  --snap=FICHIER.png image finale d'un calcul sans fenêtre\n"
    "  --pace=N           pas d'un tracé dessinés par seconde (0: au plus vite)\n";

}  // namespace

// The step bound and the final picture need no test of their own: LisOptionsHote accepts them only
// with --batch, which is tested here. A pace of zero does not count as an option given.
bool OptionsDeSolveur(const OptionsPlateforme& o) {
  return !o.lpt1.empty() || !o.com1.empty() || !o.lot.empty() || !o.export_csv.empty() || o.allure != 0;
}

// Builds the help by joining fixed blocks. For the name "show" the usage lines differ and the two
// solver blocks are replaced by empty strings; any other name gets the solver version.
std::string AideOptionsHote(const std::string& nom) {
  // The viewer takes a list name; the solvers a colour file and a display.
  const std::string usage =
      nom == "show" ? "Usage: show [OPTIONS] NOM\n"
                      "  NOM               montre la liste NOM.shw écrite par prepshow\n"
                    : "Usage: " + nom +
                          " [OPTIONS] [FICHIER_COULEURS] [ECRAN]\n"
                          "  FICHIER_COULEURS  nom d'un fichier de couleurs (sans \".sav\")\n"
                          "  ECRAN             cga, ega, vga ou hercules pour forcer l'écran\n"
                          "  " + nom + " --batch=FICHIER [--steps=N] [--export=FICHIER.csv] [--snap=FICHIER.png]\n";
  // Starting from a std::string makes each "+" a string concatenation; two bare literals could not
  // be added.
  return usage +
         "Options de l'hôte:\n"
         "  --headless         sans fenêtre (écran en mémoire, délais instantanés)\n"
         "  --script=FICHIER   clavier et souris lus dans un script\n"
         "  --trace=FICHIER    textes affichés, lignes de console et fin dans une trace\n"
         "  --no-mouse         aucun pilote de souris ne répond\n"
         "  --adapter=NOM      carte détectée: cga, ega, ega64, vga, hercules, att, none\n"
         "  --memory=OCTETS    plus grand bloc de mémoire libre vu par le programme\n"
         "  --disk-free=OCTETS espace disque libre vu par le programme\n"
         "  --fonts=REP        répertoire des fichiers de fontes\n"
         + (nom == "show" ? std::string() : OptionsDesSolveurs) +
         "  --scale=N          échelle initiale de la fenêtre (1 à 8)\n"
         + (nom == "show" ? std::string() : OptionsDesTraces) +
         "  --help, -h         cette aide\n"
         "  --version          nom et version du programme\n"
         "Touches de la fenêtre (jamais transmises au programme):\n"
         "  Alt+Entrée         plein écran ou fenêtre\n"
         "  Ctrl+F5            copie d'écran vorn-NNN.png (et vorn-NNN-raw.png)\n"
         "  Ctrl+F11, Ctrl+F12 allure d'un tracé divisée ou multipliée par deux\n"
         "Fermer la fenêtre termine le programme aussitôt (code de sortie 0).\n"
         "Sans écran graphique: xvfb-run -a " + nom + " ... (écran virtuel) ou --headless.\n";
}

// VORN_VERSION has to expand to a string literal, since it is joined to the space before it at
// compile time.
std::string VersionProgramme(const std::string& nom) { return nom + " " VORN_VERSION; }

}  // namespace vorn
