// Host options: what each one sets, what stays for the program, and the
// refusals.
#include <gtest/gtest.h>

#include <vector>

#include "platform/options.h"

namespace vorn {
namespace {

// These two programs differ in the mask that decides which host options they take. Their own rows
// are empty and their final check is null, so a result here comes from the host's table alone.
const DescriptionProgramme vorn1{"vorn1", Solveurs, "Usage: vorn1\n", {}, nullptr};
const DescriptionProgramme show{"show", Visionneuse, "Usage: show NOM\n", {}, nullptr};

// Puts the program's name in front as argv[0], so that a test lists only what a user would type
// after it. The vector is taken by value because of that insertion.
bool lis(std::vector<const char*> args, OptionsPlateforme& options, std::vector<std::string>& arguments,
         std::string& erreur, const DescriptionProgramme& programme = vorn1) {
  args.insert(args.begin(), programme.nom.c_str());
  return LisOptions(static_cast<int>(args.size()), args.data(), programme, options, arguments, erreur);
}

// Plain words stand between the options on purpose: they must come out in the order typed, with
// the options removed from among them.
TEST(LisOptions, TakesHostOptionsOutAndKeepsProgramArguments) {
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  ASSERT_TRUE(lis({"--headless", "couleurs", "--script=s.txt", "--trace=t.txt", "vga", "--no-mouse",
                   "--adapter=hercules", "--memory=65536", "--disk-free=0", "--fonts=/f", "--lpt1=p.bin",
                   "--com1=c.bin", "--scale=3", "--pace=25"},
                  o, arguments, erreur))
      << erreur;
  EXPECT_EQ(arguments, (std::vector<std::string>{"couleurs", "vga"}));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.trace, "t.txt");
  EXPECT_TRUE(o.sans_souris);
  EXPECT_EQ(o.carte, CarteHote::Hercules);
  EXPECT_EQ(o.memoire_octets, 65536);
  // Zero is a size like any other here, so a full disk can be posed.
  EXPECT_EQ(o.disque_libre_octets, 0);
  EXPECT_EQ(o.fontes, "/f");
  EXPECT_EQ(o.lpt1, "p.bin");
  EXPECT_EQ(o.com1, "c.bin");
  EXPECT_EQ(o.echelle, 3);
  EXPECT_EQ(o.allure, 25);
  EXPECT_FALSE(o.aide);
  EXPECT_FALSE(o.version);
}

// Asking for help or the version is a success: the call returns true, raises one flag and leaves
// the arguments empty, and acting on the flag is the caller's work.
TEST(LisOptions, HelpVersionAndTheShortHelpAlone) {
  struct Cas {
    std::vector<const char*> args;
    bool aide;
    bool version;
    std::vector<std::string> arguments;
  };
  const Cas cas[] = {
      {{"-h"}, true, false, {}},
      {{"--help"}, true, false, {}},
      {{"--version"}, false, true, {}},
  };
  for (const Cas& c : cas) {
    OptionsPlateforme o;
    std::vector<std::string> arguments;
    std::string erreur;
    ASSERT_TRUE(lis(c.args, o, arguments, erreur)) << c.args.front();
    EXPECT_EQ(o.aide, c.aide) << c.args.front();
    EXPECT_EQ(o.version, c.version) << c.args.front();
    EXPECT_EQ(arguments, c.arguments) << c.args.front();
  }
  // The macro is a string literal, joined at compile time to the name and its space.
  EXPECT_EQ(VersionProgramme("vorn2"), "vorn2 " VORN_VERSION);
}

// The bare -- is dropped and ends the options: -x and --headless after it become plain arguments,
// so the headless flag stays down.
TEST(LisOptions, DefaultsWithoutOptionsAndEndOfOptions) {
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  ASSERT_TRUE(lis({"ega", "--", "-x", "--headless"}, o, arguments, erreur));
  EXPECT_EQ(arguments, (std::vector<std::string>{"ega", "-x", "--headless"}));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.carte, CarteHote::Vga);
  // An empty optional keeps "not given" apart from a given size of zero.
  EXPECT_FALSE(o.memoire_octets.has_value());
}

// The names ega and ega64 share a beginning, so a match on the first letters alone would confuse
// two adapters.
TEST(LisOptions, EveryAdapterName) {
  const std::pair<const char*, CarteHote> cas[] = {
      {"--adapter=cga", CarteHote::Cga},         {"--adapter=ega", CarteHote::Ega},
      {"--adapter=ega64", CarteHote::Ega64},     {"--adapter=vga", CarteHote::Vga},
      {"--adapter=hercules", CarteHote::Hercules}, {"--adapter=att", CarteHote::Att},
      {"--adapter=none", CarteHote::Aucune},
  };
  for (const auto& [option, carte] : cas) {
    OptionsPlateforme o;
    std::vector<std::string> arguments;
    std::string erreur;
    ASSERT_TRUE(lis({option}, o, arguments, erreur)) << option;
    EXPECT_EQ(o.carte, carte) << option;
  }
}

// The rows cover an unknown name, a flag given a value, a missing or empty value, a name in the
// wrong case, signs, suffixes and exponents in numbers, figures out of range and one too long for
// 64 bits. The word ega before each is valid, so the refusal comes from the option.
TEST(LisOptions, RefusesBadOptionsWithAMessage) {
  const char* const cas[] = {
      "--unknown",     "--headless=yes", "--script",       "--script=",      "--adapter=VGA",
      "--adapter=mda", "--memory=-1",    "--memory=12k",   "--memory=",      "--disk-free=1e6",
      "--scale=0",     "--scale=9",      "--scale=2x",     "--help=me",      "--lpt1",
      "--memory=99999999999999999999999", "--pace=-1", "--pace=", "--pace=fast", "--pace=1000001",
      "--version=2",
  };
  for (const char* option : cas) {
    OptionsPlateforme o;
    std::vector<std::string> arguments;
    std::string erreur;
    EXPECT_FALSE(lis({"ega", option}, o, arguments, erreur)) << option;
    EXPECT_FALSE(erreur.empty()) << option;
  }
}

TEST(LisOptions, RefusesArgumentsThatLookLikeOptionsAndOneTooMany) {
  // The sixth member is the number of plain arguments the program takes, here two.
  const DescriptionProgramme deux{"vorn1", Solveurs, "", {}, nullptr, 2};
  struct Cas {
    std::vector<const char*> args;
    const char* message;
  };
  // In the last row -- lifts the rule on leading dashes but not the count: bleu and vga fill the
  // two places, so -ega is refused as one too many and not as unknown.
  const Cas cas[] = {
      {{"-x"}, "argument inconnu: \"-x\" (les options commencent par --; vorn1 --help)"},
      {{"-h", "vga"}, "argument inconnu: \"-h\""},  // the short form counts alone only
      {{"bleu", "-"}, "argument inconnu: \"-\""},
      {{"bleu", "vga", "ega"}, "argument de trop: \"ega\" (vorn1 --help)"},
      {{"bleu", "--", "vga", "-ega"}, "argument de trop: \"-ega\""},
  };
  for (const Cas& c : cas) {
    OptionsPlateforme o;
    std::vector<std::string> arguments;
    std::string erreur;
    EXPECT_FALSE(lis(c.args, o, arguments, erreur, deux)) << c.args.back();
    EXPECT_NE(erreur.find(c.message), std::string::npos) << erreur;
  }
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  // An option between two words does not use up a place: bleu and vga still fit the limit of two.
  ASSERT_TRUE(lis({"bleu", "--headless", "vga"}, o, arguments, erreur, deux)) << erreur;
  EXPECT_EQ(arguments, (std::vector<std::string>{"bleu", "vga"}));
}

TEST(AideOptions, NamesEveryOptionInTheColumnsOfTheUsage) {
  const std::string aide = AideOptions(vorn1);
  EXPECT_TRUE(aide.starts_with("Usage: vorn1\nOptions de l'hôte:\n")) << aide;
  // The terms include keys and a tool's name that are not options, so the text after the table is
  // checked too.
  for (const char* nom : {"--headless", "--script=", "--trace=", "--no-mouse", "--adapter=", "--memory=",
                          "--disk-free=", "--fonts=", "--lpt1=", "--com1=", "--scale=", "--pace=", "--help", "-h",
                          "--version", "Alt+Entrée", "Ctrl+F5", "Ctrl+F11", "Ctrl+F12", "xvfb-run", "vorn1"}) {
    EXPECT_NE(aide.find(nom), std::string::npos) << nom;
  }
  // Each text starts in one column, its continued lines under it.
  for (const char* ligne : {"\n  --headless         sans fenêtre (écran en mémoire, délais instantanés)\n",
                            "\n  --disk-free=OCTETS espace disque libre vu par le programme\n",
                            "\n  --help, -h         cette aide\n",
                            "\n                     (/dev/ttyS0, /dev/ttyUSB0) est réglé par termios; autre chemin,\n"}) {
    EXPECT_NE(aide.find(ligne), std::string::npos) << ligne;
  }
}

TEST(AideOptions, TheViewerTakesAndListsOnlyItsOwnOptions) {
  const std::string aide = AideOptions(show);
  for (const char* nom : {"--headless", "--script=", "--trace=", "--scale=", "--help", "--version", "show"}) {
    EXPECT_NE(aide.find(nom), std::string::npos) << nom;
  }
  // Goes through the host's table itself, so a row added later is checked without a change here.
  // The row's mask must agree with both the parser and the help.
  for (const Option& o : OptionsDeLHote()) {
    // A value each option takes: its default, or 1.
    const std::string valeur = o.defaut.empty() ? "1" : std::string(o.defaut);
    // A flag is built without an equals sign, since a flag given a value is refused whatever the
    // program.
    const std::string option = "--" + std::string(o.nom) + (o.argument.empty() ? "" : "=" + valeur);
    OptionsPlateforme valeurs;
    std::vector<std::string> arguments;
    std::string erreur;
    const bool prise = lis({option.c_str()}, valeurs, arguments, erreur, show);
    EXPECT_EQ(prise, (o.programmes & Visionneuse) != 0) << option << ": " << erreur;
    EXPECT_EQ(aide.find("--" + std::string(o.nom)) != std::string::npos, (o.programmes & Visionneuse) != 0) << option;
    // The wording is compared only where the mask is the reason for the refusal; an option the
    // viewer should take has already failed above.
    if (!prise && (o.programmes & Visionneuse) == 0) {
      EXPECT_EQ(erreur, "--" + std::string(o.nom) + " ne sert qu'à vorn1 et vorn2 (show --help)");
    }
  }
}

// A program's own rows: parsed after the host's, checked together, printed
// between the host's and --help.
bool propre_vu = false;
// The function has no capture, so it reports through the global propre_vu. The chained assignment
// also raises headless and returns true, which accepts the option.
constexpr Option propres[] = {
    {"propre", "", "", "", "l'option du programme", Solveurs,
     [](std::string_view, OptionsPlateforme& o, std::string&) { return propre_vu = o.headless = true; }},
};

TEST(LisOptions, TheProgramsOwnRowsAndChecks) {
  // The final check fills in its message every time, but the returned value decides: without
  // --propre it returns true and the start goes on.
  const DescriptionProgramme programme{"vorn2", Solveurs, "", propres, [](std::string& e) {
                                         e = "refusée";
                                         return !propre_vu;
                                       }};
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  // The flag is global and would keep its value if the test were repeated in one process.
  propre_vu = false;
  ASSERT_TRUE(lis({"--no-mouse", "vga"}, o, arguments, erreur, programme)) << erreur;
  EXPECT_FALSE(lis({"--propre"}, o, arguments, erreur, programme));
  // The options are applied before the final check runs, so a refused command line can still have
  // changed them.
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(erreur, "refusée");
  // The same option is unknown to a program that does not bring the row.
  EXPECT_FALSE(lis({"--propre"}, o, arguments, erreur, vorn1));
  EXPECT_EQ(erreur, "option inconnue: --propre (--help pour la liste)");
  const std::string aide = AideOptions(programme);
  const std::size_t propre = aide.find("  --propre           l'option du programme\n");
  ASSERT_NE(propre, std::string::npos) << aide;
  EXPECT_LT(aide.find("--pace="), propre);
  EXPECT_GT(aide.find("--help"), propre);
}

}  // namespace
}  // namespace vorn
