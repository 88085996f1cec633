// The options of vorn2 and vorn1 as the command line reads them, and the
// table of every option held against the manual pages and the user
// documentation.
#include "shell/options_programme.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

// Parses as main would: the program name goes in first because argument zero is not an option.
// Positional arguments land in a local vector and are dropped. Neither options nor erreur is
// cleared here, so a caller that needs a fresh OptionsPlateforme must declare one.
bool lis(std::vector<const char*> args, OptionsPlateforme& options, std::string& erreur) {
  args.insert(args.begin(), "vorn2");
  std::vector<std::string> arguments;
  InitOptionsProgramme();
  return LisOptions(static_cast<int>(args.size()), args.data(), DescriptionSolveur(), options, arguments, erreur);
}

TEST(OptionsProgramme, BatchExportAndTheirChecks) {
  OptionsPlateforme o;
  std::string erreur;
  ASSERT_TRUE(lis({"--batch=a.pb2", "--steps=12", "--export=-", "--snap=a.png"}, o, erreur)) << erreur;
  EXPECT_EQ(OptionsDuProgramme.lot, "a.pb2");
  EXPECT_EQ(OptionsDuProgramme.pas_max, 12);
  EXPECT_EQ(OptionsDuProgramme.export_csv, "-");
  EXPECT_EQ(OptionsDuProgramme.image_lot, "a.png");
  EXPECT_TRUE(o.headless);            // a batch run has no window
  EXPECT_TRUE(o.console_sur_erreur);  // standard output carries the rows

  struct Cas {
    std::vector<const char*> args;
    const char* message;
  };
  // Each message is a fragment searched for in the error, so the full text may say more. "./a.pb2"
  // and "a.pb2" name the same file in two spellings, so comparing the arguments as plain text
  // would let the third case through. The last two cases tell an empty value from an absent one.
  const Cas refus[] = {
      {{"--steps=3"}, "--steps ne sert qu'avec --batch=FICHIER"},
      {{"--snap=a.png"}, "--snap ne sert qu'avec --batch=FICHIER"},
      {{"--batch=a.pb2", "--export=./a.pb2"}, "--export et --snap ne peuvent remplacer"},
      {{"--batch=a.pb2", "--steps=0"}, "--steps attend un nombre de pas"},
      {{"--batch="}, "l'option --batch attend une valeur non vide"},
      {{"--export"}, "l'option --export attend une valeur"},
  };
  for (const Cas& c : refus) {
    OptionsPlateforme r;
    EXPECT_FALSE(lis(c.args, r, erreur)) << c.args.front();
    EXPECT_NE(erreur.find(c.message), std::string::npos) << c.args.front() << ": " << erreur;
  }
  // OptionsDuProgramme outlives this test, so the values of the last parse must not stay in it.
  InitOptionsProgramme();
}

TEST(OptionsProgramme, TheUsageComesFirstAndTheBatchRowsAfterTheHosts) {
  const std::string aide = AideOptions(DescriptionSolveur());
  const std::string nom = DescriptionSolveur().nom;
  EXPECT_TRUE(aide.starts_with("Usage: " + nom + " [OPTIONS] [FICHIER_COULEURS] [ECRAN]\n")) << aide;
  EXPECT_NE(aide.find("\n  --snap=FICHIER.png image finale d'un calcul sans fenêtre\n"), std::string::npos);
  // Positions in the help text stand for the order of the rows. The words after each option name
  // tie the search to its own row rather than to a mention elsewhere.
  EXPECT_LT(aide.find("--pace=N"), aide.find("--batch=FICHIER    calcule"));
  EXPECT_LT(aide.find("--snap=FICHIER.png image"), aide.find("--help, -h"));
}

// ---------------------------------------------------------------------------
// The documentation against the table

std::string lis_fichier(const std::string& relatif) {
  // A file that cannot be opened gives an empty string, not an error here; the callers then report
  // the options as missing. Binary mode keeps any carriage return, which would defeat the exact
  // heading comparisons below.
  std::ifstream f(std::string(VORN_SOURCE_DIR) + "/" + relatif, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> l;
  std::istringstream s(texte);
  for (std::string ligne; std::getline(s, ligne);) l.push_back(ligne);
  return l;
}

// What a document says of one option.
struct Entree {
  bool valeur = false;  // written --NAME=VALUE
  std::string court;    // the short form beside it
  std::string texte;    // the text that describes it
};

// Every option the solvers take, with the defaults of the rows.
std::vector<const Option*> options_des_solveurs() {
  // The result points into the option tables themselves, so it is valid only as long as they are.
  // A row is kept when its programmes mask shares at least one bit with Solveurs.
  std::vector<const Option*> toutes;
  for (const std::span<const Option> table : {OptionsDeLHote(), DescriptionSolveur().options, OptionsGenerales()}) {
    for (const Option& o : table) {
      if ((o.programmes & Solveurs) != 0) toutes.push_back(&o);
    }
  }
  return toutes;
}

// Checks both directions: each row of the table must be in the document, then each entry of the
// document must be in the table. The failures are not fatal, so one run reports all the
// differences.
void compare(const std::map<std::string, Entree>& document, const std::string& nom_document) {
  std::set<std::string> attendues;
  for (const Option* o : options_des_solveurs()) {
    const std::string nom(o->nom);
    attendues.insert(nom);
    const auto e = document.find(nom);
    if (e == document.end()) {
      ADD_FAILURE() << nom_document << " does not list --" << nom;
      continue;
    }
    EXPECT_EQ(e->second.valeur, !o->argument.empty()) << nom_document << ": --" << nom;
    EXPECT_EQ(e->second.court, o->court) << nom_document << ": --" << nom;
    // The value and the word "default" are looked for separately, so the document may put them in
    // either order.
    if (!o->defaut.empty()) {
      EXPECT_NE(e->second.texte.find(o->defaut), std::string::npos) << nom_document << ": --" << nom;
      EXPECT_NE(e->second.texte.find("default"), std::string::npos) << nom_document << ": --" << nom;
    }
  }
  for (const auto& [nom, entree] : document) {
    EXPECT_TRUE(attendues.contains(nom)) << nom_document << " lists --" << nom << ", which no program takes";
  }
}

// The items of the HOST OPTIONS section of a manual page: ".TP", then the tag
// (".BI \-\-script= FILE", ".BR \-\-help \", \" \-h"), then the text.
std::map<std::string, Entree> options_de_la_page(const std::string& page) {
  std::map<std::string, Entree> entrees;
  bool dans_la_section = false;
  // Points into entrees, which is sound because std::map never moves its elements on insertion.
  // Null means that no item is open, and text lines are then ignored.
  Entree* courante = nullptr;
  const std::vector<std::string> l = lignes(lis_fichier(page));
  const std::regex option(R"(--([a-z0-9-]+)(=?))");
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].starts_with(".SH")) {
      dans_la_section = l[i] == ".SH HOST OPTIONS";
      courante = nullptr;
      continue;
    }
    if (!dans_la_section) continue;
    if (l[i] == ".TP" && i + 1 < l.size()) {
      // The increment consumes the tag line, so it is not added to the description. ".BI
      // \-\-script= FILE" becomes ".BI --script= FILE", which gives the name "script" and the sign
      // "=".
      const std::string etiquette = std::regex_replace(l[++i], std::regex(R"(\\-)"), "-");
      std::smatch m;
      if (!std::regex_search(etiquette, m, option)) {
        ADD_FAILURE() << page << ": an item without an option: " << etiquette;
        continue;
      }
      courante = &entrees[m[1]];
      courante->valeur = m[2] == "=";
      std::smatch court;
      // A named string is needed because the match keeps iterators into it. Searching only what
      // follows the long name, ' ", " -h' yields "-h"; the word boundary refuses anything longer
      // than one letter.
      const std::string reste = m.suffix();
      if (std::regex_search(reste, court, std::regex(R"((^|[ "])(-[a-z])\b)"))) courante->court = court[2];
      continue;
    }
    if (courante != nullptr) courante->texte += l[i] + "\n";
  }
  return entrees;
}

// The rows "| `--NAME=VALUE` | text |" of the options table of the user
// documentation, wherever it stands.
std::map<std::string, Entree> options_du_tableau(int& tableaux) {
  std::map<std::string, Entree> entrees;
  tableaux = 0;
  // The groups are name, equals sign, optional short form with its comma, short form alone, and
  // text. "| `--help`, `-h` | shows this |" gives "help", "", ", `-h`", "-h" and " shows this ".
  const std::regex rangee(R"(^\| `--([a-z0-9-]+)(=?)[^`]*`(, `(-[a-z])`)? \|(.*)\|$)");
  for (const char* document : {"README.md", "docs/manuel.md"}) {
    bool dans_le_tableau = false;
    for (const std::string& ligne : lignes(lis_fichier(document))) {
      if (ligne == "| Option | Effect |") {
        ++tableaux;
        dans_le_tableau = true;
        continue;
      }
      // The first line without a leading bar closes the table. The separator row under the heading
      // keeps it open but fails the pattern, so it adds no entry.
      if (!ligne.starts_with("|")) dans_le_tableau = false;
      std::smatch m;
      if (!dans_le_tableau || !std::regex_match(ligne, m, rangee)) continue;
      // The map is shared by both documents, so an option repeated from one to the other is caught
      // too.
      EXPECT_FALSE(entrees.contains(m[1])) << document << ": --" << m[1] << " twice";
      // A short form that did not take part in the match converts to an empty string, which is
      // what compare expects of an option without one.
      entrees[m[1]] = Entree{m[2] == "=", m[4], m[5]};
    }
  }
  return entrees;
}

TEST(OptionsProgramme, TheManualPagesListEveryOptionOfTheTable) {
  for (const char* page : {"man/vorn1.1", "man/vorn2.1"}) compare(options_de_la_page(page), page);
}

TEST(OptionsProgramme, TheUserDocumentationListsEveryOptionOfTheTable) {
  int tableaux = 0;
  const std::map<std::string, Entree> tableau = options_du_tableau(tableaux);
  EXPECT_EQ(tableaux, 1) << "one table of options, in README.md or docs/manuel.md";
  compare(tableau, "the options table");
}

TEST(OptionsProgramme, TheViewersPageNamesTheOptionsItRefuses) {
  std::string section;
  bool dans_la_section = false;
  for (const std::string& ligne : lignes(lis_fichier("man/show.1"))) {
    if (ligne.starts_with(".SH")) dans_la_section = ligne == ".SH HOST OPTIONS";
    if (dans_la_section) section += std::regex_replace(ligne, std::regex(R"(\\-)"), "-") + "\n";
  }
  for (const Option* o : options_des_solveurs()) {
    // An option that the viewer also takes is not one it refuses, so only the options of the
    // solvers alone are required here.
    if ((o->programmes & Visionneuse) != 0) continue;
    EXPECT_NE(section.find("--" + std::string(o->nom)), std::string::npos) << "show.1: --" << o->nom;
  }
}

}  // namespace
}  // namespace vorn
