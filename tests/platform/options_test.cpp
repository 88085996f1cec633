// Host options: what each one sets, what stays for the program, and the
// refusals.
#include <gtest/gtest.h>

#include <vector>

#include "platform/options.h"

namespace vorn {
namespace {

// Calls the parser as main would, with a program name in front because argv[0] is not an option.
// The vector is taken by value, so the caller's list stays as it was.
bool lis(std::vector<const char*> args, OptionsPlateforme& options, std::vector<std::string>& arguments,
         std::string& erreur) {
  args.insert(args.begin(), "vorn2");
  return LisOptionsHote(static_cast<int>(args.size()), args.data(), options, arguments, erreur);
}

TEST(LisOptionsHote, TakesHostOptionsOutAndKeepsProgramArguments) {
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  // Program words stand between host options on purpose: they must come out alone and in their
  // order.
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
  // Zero is an accepted figure here, while --scale=0 is refused.
  EXPECT_EQ(o.disque_libre_octets, 0);
  EXPECT_EQ(o.fontes, "/f");
  EXPECT_EQ(o.lpt1, "p.bin");
  EXPECT_EQ(o.com1, "c.bin");
  EXPECT_EQ(o.echelle, 3);
  EXPECT_EQ(o.allure, 25);
  EXPECT_FALSE(o.aide);
  EXPECT_FALSE(o.version);
}

TEST(LisOptionsHote, HelpVersionAndTheShortHelpAlone) {
  struct Cas {
    std::vector<const char*> args;
    bool aide;
    bool version;
    std::vector<std::string> arguments;
  };
  // Both help forms set the same flag, but the short one counts only when it is the sole argument.
  // With a second word it is passed through and sets nothing.
  const Cas cas[] = {
      {{"-h"}, true, false, {}},
      {{"--help"}, true, false, {}},
      {{"--version"}, false, true, {}},
      {{"-h", "vga"}, false, false, {"-h", "vga"}},  // not alone: the program's own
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
  // Two adjacent literals joined at compile time, so the expected text follows the version given
  // by the build.
  EXPECT_EQ(VersionProgramme("vorn2"), "vorn2 " VORN_VERSION);
}

TEST(LisOptionsHote, DefaultsWithoutOptionsAndEndOfOptions) {
  OptionsPlateforme o;
  std::vector<std::string> arguments;
  std::string erreur;
  // The bare double dash ends the host options and is itself dropped, so the --headless after it
  // goes to the program. An unknown word with a single dash passes through too, unlike --unknown,
  // which is refused.
  ASSERT_TRUE(lis({"-x", "--", "--headless"}, o, arguments, erreur));
  EXPECT_EQ(arguments, (std::vector<std::string>{"-x", "--headless"}));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.carte, CarteHote::Vga);
  // An empty value records that no figure was given, which is different from a figure of 0.
  EXPECT_FALSE(o.memoire_octets.has_value());
}

TEST(LisOptionsHote, EveryAdapterName) {
  // The names are matched in lower case: --adapter=VGA is among the refusals below.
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

TEST(LisOptionsHote, RefusesBadOptionsWithAMessage) {
  // The refusals cover a value given to a plain switch, a missing or empty value, wrong case, a
  // sign, trailing letters, an exponent, a number too long for 64 bits, and figures just outside
  // the range, such as --scale=0.
  const char* const cas[] = {
      "--unknown",     "--headless=yes", "--script",       "--script=",      "--adapter=VGA",
      "--adapter=mda", "--memory=-1",    "--memory=12k",   "--memory=",      "--disk-free=1e6",
      "--scale=0",     "--scale=9",      "--scale=2x",     "--help=me",      "--lpt1",
      "--memory=99999999999999999999999", "--pace=-1", "--pace=", "--pace=fast", "--pace=1000001",
      "--version=2",
  };
  for (const char* option : cas) {
    // Fresh objects for each option, so a message left by one refusal cannot satisfy the check for
    // the next.
    OptionsPlateforme o;
    std::vector<std::string> arguments;
    std::string erreur;
    // A valid program word comes first: a good start must not hide the bad option behind it.
    EXPECT_FALSE(lis({"ega", option}, o, arguments, erreur)) << option;
    EXPECT_FALSE(erreur.empty()) << option;
  }
}

TEST(AideOptionsHote, NamesEveryOption) {
  const std::string aide = AideOptionsHote("vorn1");
  // The help must also name the window's keys and the program itself, beside the options.
  for (const char* nom : {"--headless", "--script=", "--trace=", "--no-mouse", "--adapter=", "--memory=",
                          "--disk-free=", "--fonts=", "--lpt1=", "--com1=", "--scale=", "--pace=", "--help", "-h",
                          "--version", "Alt+Entrée", "Ctrl+F5", "Ctrl+F11", "Ctrl+F12", "xvfb-run", "vorn1"}) {
    EXPECT_NE(aide.find(nom), std::string::npos) << nom;
  }
}

TEST(AideOptionsHote, TheViewerListsOnlyItsOwnOptions) {
  // The name passed in selects the text: "show" leaves out the solver options that the other
  // programs list.
  const std::string aide = AideOptionsHote("show");
  for (const char* nom : {"--headless", "--script=", "--trace=", "--scale=", "--help", "--version", "show"}) {
    EXPECT_NE(aide.find(nom), std::string::npos) << nom;
  }
  // Names without their equals sign, so a mention in any form fails the test.
  for (const char* nom : {"--lpt1", "--com1", "--batch", "--steps", "--export", "--snap", "--pace"}) {
    EXPECT_EQ(aide.find(nom), std::string::npos) << nom;
  }
  OptionsPlateforme o;
  // Default options must count as free of solver options, or every plain start of the viewer would
  // look wrong.
  EXPECT_FALSE(OptionsDeSolveur(o));
  for (const char* option : {"--lpt1=x.pdf", "--com1=x.svg", "--batch=x.pb2", "--export=-", "--pace=5"}) {
    OptionsPlateforme avec;
    std::vector<std::string> arguments;
    std::string erreur;
    // The parser accepts these options for every program. OptionsDeSolveur then tells whether one
    // was given, and any single one is enough.
    ASSERT_TRUE(lis({option}, avec, arguments, erreur)) << option;
    EXPECT_TRUE(OptionsDeSolveur(avec)) << option;
  }
}

}  // namespace
}  // namespace vorn
