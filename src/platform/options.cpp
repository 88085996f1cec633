// Options of the command line: the host's table, the parser over it and the
// program's rows, and --help printed from them.
#include "platform/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace vorn {

// Turns the command line into option values and plain arguments, and prints the help from the same
// tables. LisOptions walks argv once, looks up each name in the host's, the program's and the
// general tables, checks the row's program bits and whether it wants a value, then calls the row's
// `applique`, which converts and stores it. AideOptions walks the same tables with the same
// program test. The parser writes into the structure its caller passes; this global is only reset
// here.
OptionsPlateforme OptionsHote;

void InitOptionsHote() { OptionsHote = OptionsPlateforme{}; }

namespace {

// Keep in step with enum CarteHote.
struct NomCarte {
  std::string_view nom;
  CarteHote carte;
};
// The names are repeated in the help and error texts of --adapter, so a new card has to be added
// there too.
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
  // The whole text must be consumed: "12k" stops at the k and is refused. "-5" parses but fails
  // the sign test, and a number too large for 64 bits comes back as an error in `ec`.
  if (texte.empty()) return false;
  const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return ec == std::errc{} && fin == texte.data() + texte.size() && valeur >= 0;
}

// `nom` comes without its dashes, which the message adds.
bool valeur_non_vide(std::string_view nom, std::string_view valeur, std::string& erreur) {
  if (!valeur.empty()) return true;
  erreur = "l'option --" + std::string(nom) + " attend une valeur non vide";
  return false;
}

// The lambdas capture nothing, so each converts to the plain function pointer `applique`. In rows
// without a value, `return o.x = true` both sets the flag and reports success.
constexpr Option options_hote[] = {
    {"headless", "", "", "", "sans fenêtre (écran en mémoire, délais instantanés)", TousProgrammes,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.headless = true; }},
    {"script", "", "FICHIER", "", "clavier et souris lus dans un script", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       // Stored before the check, so "--script=" leaves an empty string behind along with the
       // error.
       o.script = v;
       return valeur_non_vide("script", v, e);
     }},
    {"trace", "", "FICHIER", "", "textes affichés, lignes de console et fin dans une trace", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.trace = v;
       return valeur_non_vide("trace", v, e);
     }},
    {"no-mouse", "", "", "", "aucun pilote de souris ne répond", TousProgrammes,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.sans_souris = true; }},
    {"adapter", "", "NOM", "vga", "carte détectée: cga, ega, ega64, vga, hercules, att, none", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       // Exact comparison, case included: "VGA" is refused where "vga" is found.
       for (const NomCarte& n : noms_cartes) {
         if (n.nom == v) {
           o.carte = n.carte;
           return true;
         }
       }
       e = "carte inconnue pour --adapter: \"" + std::string(v) +
           "\" (cga, ega, ega64, vga, hercules, att ou none)";
       return false;
     }},
    {"memory", "", "OCTETS", "", "plus grand bloc de mémoire libre vu par le programme", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       // Parsed into a local, so a bad value leaves the option as it was.
       std::int64_t n = 0;
       if (!lis_octets(v, n)) {
         e = "--memory attend un nombre d'octets, pas \"" + std::string(v) + "\"";
         return false;
       }
       // The optional tells "--memory=0" (a value of 0) from no option at all (no value).
       o.memoire_octets = n;
       return true;
     }},
    {"disk-free", "", "OCTETS", "", "espace disque libre vu par le programme", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       if (!lis_octets(v, n)) {
         e = "--disk-free attend un nombre d'octets, pas \"" + std::string(v) + "\"";
         return false;
       }
       o.disque_libre_octets = n;
       return true;
     }},
    {"fonts", "", "REP", "", "répertoire des fichiers de fontes", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.fontes = v;
       return valeur_non_vide("fonts", v, e);
     }},
    {"lpt1", "", "CHEMIN", "",
     "imprimante: CHEMIN en .pdf ou .png, la page y est dessinée;\n"
     "autre chemin (périphérique, fichier, tube), les octets bruts;\n"
     "sans l'option, impression-NNN.pdf dans le répertoire des problèmes",
     Solveurs,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       // Kept as typed; the suffix that selects the kind of output is not examined here.
       o.lpt1 = v;
       return valeur_non_vide("lpt1", v, e);
     }},
    {"com1", "", "CHEMIN", "",
     "traceur: CHEMIN en .svg, le tracé y est dessiné; un terminal\n"
     "(/dev/ttyS0, /dev/ttyUSB0) est réglé par termios; autre chemin,\n"
     "les octets HP-GL bruts; sans l'option, trace-NNN.svg dans le\n"
     "répertoire des problèmes",
     Solveurs,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       o.com1 = v;
       return valeur_non_vide("com1", v, e);
     }},
    {"scale", "", "N", "", "échelle initiale de la fenêtre (1 à 8)", TousProgrammes,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       int n = 0;
       const auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       // "4x" and "1.5" leave unread characters and fail, as do 0 and 9. The default 0, a size
       // chosen from the desktop, therefore cannot be typed.
       if (v.empty() || ec != std::errc{} || fin != v.data() + v.size() || n < 1 || n > 8) {
         e = "--scale attend un entier de 1 à 8, pas \"" + std::string(v) + "\"";
         return false;
       }
       o.echelle = n;
       return true;
     }},
    {"pace", "", "N", "0", "pas d'un tracé dessinés par seconde (0: au plus vite)", Solveurs,
     [](std::string_view v, OptionsPlateforme& o, std::string& e) {
       std::int64_t n = 0;
       // The upper bound is tested on 64 bits, before the cast to int below could cut the number
       // short.
       if (!lis_octets(v, n) || n > AllureMax) {
         e = "--pace attend un nombre de pas par seconde de 0 (au plus vite) à " + std::to_string(AllureMax) +
             ", pas \"" + std::string(v) + "\"";
         return false;
       }
       o.allure = static_cast<int>(n);
       return true;
     }},
    {"etendu", "", "", "", "mode étendu: \"Plan de phase...\" en fin de menu d'analyse", Solveurs,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.etendu = true; }},
    {"sans-code-natif", "", "", "", "pas d'intégration en code machine: le pas portable seul", Solveurs,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.sans_code_natif = true; }},
};

// These rows only raise a flag; parsing goes on after them, so "--help" followed by an unknown
// option still ends in an error.
constexpr Option options_generales[] = {
    {"help", "-h", "", "", "cette aide", TousProgrammes,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.aide = true; }},
    {"version", "", "", "", "nom et version du programme", TousProgrammes,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return o.version = true; }},
};

// The names of the programs in `programmes`, for a message.
std::string noms_programmes(unsigned programmes) {
  // Compares the whole mask, not single bits; anything but these two exact values gets the text
  // naming all three programs.
  if (programmes == Solveurs) return "vorn1 et vorn2";
  if (programmes == Visionneuse) return "show";
  return "vorn1, vorn2 et show";
}

// The row of --NAME among the tables of `programme`, or null.
const Option* cherche(std::string_view nom, const DescriptionProgramme& programme) {
  // The first match wins, so a program's row cannot replace a host row of the same name, but would
  // hide a general one. The returned pointer refers to the table itself, not to the temporary list
  // of spans.
  for (const std::span<const Option> table : {OptionsDeLHote(), programme.options, OptionsGenerales()}) {
    for (const Option& o : table) {
      if (o.nom == nom) return &o;
    }
  }
  return nullptr;
}

// The short form alone on the command line ("-h"), or null.
const Option* forme_courte(std::string_view argument) {
  // The program's own table is not searched, so a short form set in one of its rows has no effect.
  for (const std::span<const Option> table : {OptionsDeLHote(), OptionsGenerales()}) {
    for (const Option& o : table) {
      // Without the empty test, a single empty argument would match the first row that has no
      // short form.
      if (!o.court.empty() && o.court == argument) return &o;
    }
  }
  return nullptr;
}

}  // namespace

std::span<const Option> OptionsDeLHote() { return options_hote; }

std::span<const Option> OptionsGenerales() { return options_generales; }

// Reads from left to right and stops at the first error; options already applied and arguments
// already collected stay in place. A repeated option is applied again, so for the host's rows the
// last value wins.
bool LisOptions(int argc, const char* const* argv, const DescriptionProgramme& programme,
                OptionsPlateforme& options, std::vector<std::string>& arguments, std::string& erreur) {
  // Only the arguments are cleared; `options` keeps what the caller put there.
  arguments.clear();
  // A short form ("-h") counts only alone: otherwise it is the program's argument.
  if (argc == 2 && argv[1] != nullptr) {
    // Returns at once, without calling `verifie`. The empty value suits "-h", which takes none.
    if (const Option* o = forme_courte(argv[1])) return o->applique({}, options, erreur);
  }
  bool fin_des_options = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    // An empty argument does not start with "-", so it counts as a plain argument.
    if (fin_des_options || !argument.starts_with("-")) {
      // Tested before adding: with a maximum of 1, the second argument is refused. The default
      // maximum is the largest size_t, in effect no limit.
      if (arguments.size() == programme.arguments_max) {
        erreur = "argument de trop: \"" + std::string(argument) + "\" (" + programme.nom + " --help)";
        return false;
      }
      arguments.emplace_back(argument);
      continue;
    }
    // Catches "-x", a lone "-", and "-h" when other arguments come with it.
    if (!argument.starts_with("--")) {
      erreur = "argument inconnu: \"" + std::string(argument) + "\" (les options commencent par --; " +
               programme.nom + " --help)";
      return false;
    }
    // Must come before the lookup, where the empty name would be reported as an unknown option.
    if (argument == "--") {
      fin_des_options = true;
      continue;
    }
    const std::string_view corps = argument.substr(2);
    // Only the first "=" separates: "--lpt1=a=b" gives the name "lpt1" and the value "a=b".
    // Without one, `egal` is npos and the name is all of `corps`.
    const std::size_t egal = corps.find('=');
    const std::string_view nom = corps.substr(0, egal);
    const Option* option = cherche(nom, programme);
    if (option == nullptr) {
      erreur = "option inconnue: " + std::string(argument) + " (--help pour la liste)";
      return false;
    }
    if ((option->programmes & programme.programme) == 0) {
      erreur = "--" + std::string(nom) + " ne sert qu'à " + noms_programmes(option->programmes) + " (" +
               programme.nom + " --help)";
      return false;
    }
    // Even "--headless=" is refused: the presence of "=" counts, not the length of the value.
    if (option->argument.empty() && egal != std::string_view::npos) {
      erreur = "l'option --" + std::string(nom) + " ne prend pas de valeur";
      return false;
    }
    // "--trace" stops here, while "--trace=" goes on to its row, which refuses the empty value.
    if (!option->argument.empty() && egal == std::string_view::npos) {
      erreur = "l'option --" + std::string(nom) + " attend une valeur: --" + std::string(nom) + "=...";
      return false;
    }
    // npos has to be handled apart: npos + 1 wraps to 0 and would hand over the whole of `corps`
    // as the value.
    const std::string_view valeur = egal == std::string_view::npos ? std::string_view{} : corps.substr(egal + 1);
    if (!option->applique(valeur, options, erreur)) return false;
  }
  // Runs after the loop, so a check across several options does not depend on their order.
  return programme.verifie == nullptr || programme.verifie(erreur);
}

namespace {

// The options' column of --help: the name and value, then the text from
// this column on.
constexpr std::size_t ColonneAide = 21;

// Appends one row: the left column padded with spaces, then the text, whose later lines are
// indented to the same column.
void ajoute_option(std::string& aide, const Option& o) {
  std::string gauche = "  --" + std::string(o.nom);
  if (!o.argument.empty()) gauche += "=" + std::string(o.argument);
  if (!o.court.empty()) gauche += ", " + std::string(o.court);
  // At least one space always follows the name. "  --disk-free=OCTETS" has 20 characters and fills
  // the 21 exactly; a longer one pushes its text to the right.
  gauche.resize(std::max(gauche.size() + 1, ColonneAide), ' ');
  aide += gauche;
  std::string_view texte = o.aide;
  for (;;) {
    // On the last line `fin` is npos, so substr takes all that remains and the loop ends after its
    // line break.
    const std::size_t fin = texte.find('\n');
    aide += texte.substr(0, fin);
    aide += '\n';
    if (fin == std::string_view::npos) break;
    texte.remove_prefix(fin + 1);
    aide.append(ColonneAide, ' ');
  }
}

}  // namespace

std::string AideOptions(const DescriptionProgramme& programme) {
  // The heading is joined directly to `usage`, which must therefore end with its own line break.
  std::string aide = programme.usage + "Options de l'hôte:\n";
  for (const std::span<const Option> table : {OptionsDeLHote(), programme.options, OptionsGenerales()}) {
    for (const Option& o : table) {
      // The same bit test as in LisOptions, so the help lists the options this program accepts.
      if ((o.programmes & programme.programme) != 0) ajoute_option(aide, o);
    }
  }
  return aide +
         "Touches de la fenêtre (jamais transmises au programme):\n"
         "  Alt+Entrée         plein écran ou fenêtre\n"
         "  Ctrl+F5            copie d'écran vorn-NNN.png (et vorn-NNN-raw.png)\n"
         "  Ctrl+F11, Ctrl+F12 allure d'un tracé divisée ou multipliée par deux\n"
         "Fermer la fenêtre termine le programme aussitôt (code de sortie 0)" +
         std::string(programme.nom == "show" ? "" : ",\naprès avoir sauvé un problème modifié dans le fichier de secours") +
         ".\n"
         "Sans écran graphique: xvfb-run -a " + programme.nom + " ... (écran virtuel) ou --headless.\n";
}

// VORN_VERSION must be a string literal, since it is joined to the " " before it at compile time.
std::string VersionProgramme(const std::string& nom) { return nom + " " VORN_VERSION; }

}  // namespace vorn
