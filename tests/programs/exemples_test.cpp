// Whole-program tests of the example problems, through the real program of one
// variant: each example of that program, taken by its short name
// (--batch=NAME), ends where its exact or independent solution says to 12
// significant digits; the index lists them with their descriptions
// (--exemples), as the manual and the gallery do; an unknown name lists the
// close ones; a damaged copy is refused like any problem file; the generator
// writes the same bytes again; and the gallery's pictures are what --snap
// draws.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "banc_programmes.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"

namespace vorn {
namespace {

using banc::Execution;
namespace fs = std::filesystem;
using R = long double;

const std::string programme = VORN_PROGRAMME_PATH;
const std::string generateur = VORN_GENERATEUR_PATH;
const fs::path exemples = fs::path(VORN_BINARY_DIR) / "exemples";
const fs::path sources = fs::path(VORN_SOURCE_DIR) / "examples";
const fs::path galerie = fs::path(VORN_SOURCE_DIR) / "docs" / "galerie";
const std::string nom_programme = Ordre == 2 ? "vorn2" : "vorn1";

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> r;
  std::istringstream flux(texte);
  for (std::string l; std::getline(flux, l);) r.push_back(l);
  return r;
}

// The "name=value" words of an end-state line.
std::map<std::string, R> mots(const std::string& ligne) {
  std::map<std::string, R> m;
  std::istringstream flux(ligne);
  for (std::string mot; flux >> mot;) {
    const std::size_t egal = mot.find('=');
    if (egal != std::string::npos) m[mot.substr(0, egal)] = std::stold(mot.substr(egal + 1));
  }
  return m;
}

// The examples of this program in the index: file name and description.
std::vector<std::pair<std::string, std::string>> index_du_programme() {
  std::vector<std::pair<std::string, std::string>> r;
  for (const std::string& l : lignes(banc::lis_fichier(exemples / "index.txt"))) {
    const std::size_t tab = l.find('\t');
    if (tab != std::string::npos && l.substr(0, tab).ends_with(ExtensionProbleme)) {
      r.emplace_back(l.substr(0, tab), l.substr(tab + 1));
    }
  }
  return r;
}

// Exact or independent solution of an example: the expected state (name ->
// value) at time t of parameter set ip and initial-condition set ic, and the
// size of the example's values, below which differences count absolutely.
struct Solution {
  std::function<std::map<std::string, R>(R t, int ip, int ic)> etat;
  R echelle;
};

// Kepler's problem of kepler.pb2: GM = 1, periapsis r = 1 on +x, speed 1.2
// along +y. Vis-viva: 1/a = 2/r - v^2, e = r v^2 - 1; the mean anomaly n t
// gives the eccentric anomaly by Kepler's equation.
std::map<std::string, R> kepler(R t) {
  const R a = 1 / (2 - 1.44L), e = 1.44L - 1, n = std::sqrt(1 / (a * a * a));
  const R m = n * t;
  R E = m;
  for (int i = 0; i < 100; ++i) E -= (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
  const R b = a * std::sqrt(1 - e * e), d = 1 - e * std::cos(E);
  return {{"x", a * (std::cos(E) - e)}, {"y", b * std::sin(E)}, {"u", -a * n * std::sin(E) / d},
          {"v", b * n * std::cos(E) / d}, {"z", 0}, {"w", 0}};
}

// x'' + 2g x' + w0^2 x = 0 from (x0, u0), w0 = 1 > g: position and speed.
std::pair<R, R> amorti(R t, R g, R x0, R u0) {
  const R wd = std::sqrt(1 - g * g), A = x0, B = (u0 + g * x0) / wd, e = std::exp(-g * t);
  const R c = std::cos(wd * t), s = std::sin(wd * t);
  return {e * (A * c + B * s), e * ((-g * A + wd * B) * c + (-g * B - wd * A) * s)};
}

const std::map<std::string, Solution> solutions2 = {
    {"kepler", {[](R t, int, int) { return kepler(t); }, 1}},
    {"amorti",
     {[](R t, int, int) {
        const auto [x, u] = amorti(t, 0.1L, 8, 0);
        return std::map<std::string, R>{{"x", x}, {"u", u}, {"y", 0}, {"v", 0}, {"z", 0}, {"w", 0}};
      },
      8}},
    // x'' + 0.2 x' + x = cos(0.8 t) from rest: the forced oscillation plus the
    // free one that starts it from rest.
    {"force",
     {[](R t, int, int) {
        const R w = 0.8L, n = 0.2L, k = 1 - w * w, q = k * k + n * w * n * w;
        const R C = k / q, D = n * w / q;
        const auto [xh, uh] = amorti(t, n / 2, -C, -w * D);
        return std::map<std::string, R>{{"x", xh + C * std::cos(w * t) + D * std::sin(w * t)},
                                        {"u", uh - C * w * std::sin(w * t) + D * w * std::cos(w * t)},
                                        {"y", 0}, {"v", 0}, {"z", 0}, {"w", 0}};
      },
      1}},
    // E = 1 along y, B = 1 along z, started at the origin with speed u0 along x:
    // the speed turns around the drift speed (1, 0) once per unit of time 2 pi.
    {"cycloide",
     {[](R t, int, int ic) {
        const R u0[] = {0, 0, 0.5L, 1.5L, 2};
        const R U = u0[ic] - 1;
        return std::map<std::string, R>{{"x", t + U * std::sin(t)},       {"y", -U * (1 - std::cos(t))},
                                        {"u", 1 + U * std::cos(t)},       {"v", -U * std::sin(t)},
                                        {"z", 0},                         {"w", 0}};
      },
      1}},
    // The bob on its horizontal circle of radius 1/2 at depth cos 30 degrees.
    {"conique",
     {[](R t, int, int) {
        const R c = std::sqrt(R(3)) / 2, w = 1 / std::sqrt(c);
        return std::map<std::string, R>{{"x", 0.5L * std::cos(w * t)},     {"y", 0.5L * std::sin(w * t)},
                                        {"z", -c},                         {"u", -0.5L * w * std::sin(w * t)},
                                        {"v", 0.5L * w * std::cos(w * t)}, {"w", 0}};
      },
      1}},
};

const std::map<std::string, Solution> solutions1 = {
    // Bateman: A -> B -> C with constants 1 and 0.3 from one unit of A.
    {"filiation",
     {[](R t, int, int) {
        const R x = std::exp(-t), y = (std::exp(-0.3L * t) - std::exp(-t)) / 0.7L;
        return std::map<std::string, R>{{"x", x}, {"y", y}, {"z", 1 - x - y}};
      },
      1}},
    {"rc",
     {[](R t, int ip, int) {
        const R rc[] = {0, 0.5L, 1, 2, 4};
        return std::map<std::string, R>{{"x", 10 * (1 - std::exp(-t / rc[ip]))}, {"y", 0}, {"z", 0}};
      },
      10}},
    // x'' + 0.5 x' + 4 x = 40 from rest: 10 plus a free oscillation from -10.
    {"rlc",
     {[](R t, int, int) {
        const R g = 0.25L, w0 = 2, wd = std::sqrt(w0 * w0 - g * g), e = std::exp(-g * t);
        const R A = -10, B = g * A / wd, c = std::cos(wd * t), s = std::sin(wd * t);
        return std::map<std::string, R>{
            {"x", 10 + e * (A * c + B * s)}, {"y", e * ((-g * A + wd * B) * c + (-g * B - wd * A) * s)}, {"z", 0}};
      },
      10}},
    {"logistique",
     {[](R t, int ip, int) {
        const R m[] = {0, 0.5L, 1, 1.5L, 2, 3};
        return std::map<std::string, R>{{"x", 10 / (1 + (10 / 0.5L - 1) * std::exp(-m[ip] * t))}, {"y", 0}, {"z", 0}};
      },
      10}},
    {"spirale",
     {[](R t, int, int) {
        const R e = 8 * std::exp(-0.1L * t);
        return std::map<std::string, R>{{"x", e * std::cos(t)}, {"y", -e * std::sin(t)}, {"z", 0}};
      },
      8}},
};

class Exemples : public banc::BancProgramme {
 protected:
  Exemples() : BancProgramme("vorn_exemples" + std::to_string(Ordre) + "_") {}
  Execution lot(const std::vector<std::string>& options) { return lance(programme, options, {}, ""); }
};

TEST_F(Exemples, ExactSolutionsReachedToTwelveDigits) {
  const auto& solutions = Ordre == 2 ? solutions2 : solutions1;
  for (const auto& [nom, solution] : solutions) {
    SCOPED_TRACE(nom);
    const Execution e = lot({"--batch=" + nom});  // the short name: no such file here
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    const std::vector<std::string> fin = lignes(e.sortie);
    ASSERT_FALSE(fin.empty());
    for (const std::string& ligne : fin) {
      std::map<std::string, R> m = mots(ligne);
      const R t = m["t"];
      const std::map<std::string, R> attendu =
          solution.etat(t, static_cast<int>(m["parametres"]), static_cast<int>(m["conditions"]));
      for (const auto& [lettre, valeur] : attendu) {
        ASSERT_TRUE(m.count(lettre)) << ligne;
        EXPECT_LE(std::fabs(m[lettre] - valeur), 1e-12L * std::max(std::fabs(valeur), solution.echelle))
            << lettre << " at t = " << static_cast<double>(t) << ": " << static_cast<double>(m[lettre])
            << " against " << static_cast<double>(valeur) << "\n" << ligne;
      }
    }
  }
}

#if VORN_ORDRE == 2
TEST_F(Exemples, KeplerTurnsOnceInItsPeriodThroughItsApoapsis) {
  const Execution e = lot({"--batch=kepler", "--export=orbite.csv"});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // Vis-viva: a = 1/(2 - 1.44); the end time is the period 2 pi a^(3/2).
  const R a = 1 / (2 - 1.44L), periode = 2 * std::numbers::pi_v<R> * std::pow(a, 1.5L);
  std::ifstream csv(repertoire_ / "orbite.csv");
  std::string ligne;
  std::getline(csv, ligne);
  R rmax = 0, tmax = 0, t = 0;
  while (std::getline(csv, ligne)) {
    std::vector<R> v;
    std::istringstream champs(ligne);
    for (std::string c; std::getline(champs, c, ',');) v.push_back(std::stold(c));
    t = v[4];
    const R r = std::hypot(v[5], v[6]);
    if (r > rmax) rmax = r, tmax = t;
  }
  EXPECT_GE(t, periode);
  EXPECT_LT(t, periode + 0.0002L);
  // The farthest point computed, at half the period, is the apoapsis 2a - 1
  // (the step puts it at most a few 1e-9 inside).
  EXPECT_NEAR(tmax, periode / 2, 0.0002L);
  EXPECT_NEAR(rmax, 2 * a - 1, 1e-8L);
  EXPECT_LE(rmax, 2 * a - 1 + 1e-12L);
}
#endif

TEST_F(Exemples, IndexListsEveryExampleWithItsDescription) {
  const auto index = index_du_programme();
  ASSERT_GE(index.size(), 12u);
  const Execution e = lance(programme, {"--exemples"}, {}, "");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // The manual's table and the gallery name each of them; the README and
  // the manual count them.
  const std::string manuel = banc::lis_fichier(fs::path(VORN_SOURCE_DIR) / "docs" / "manuel.md");
  const std::string page = banc::lis_fichier(fs::path(VORN_SOURCE_DIR) / "docs" / "gallery.md");
  const std::string lisez_moi = banc::lis_fichier(fs::path(VORN_SOURCE_DIR) / "README.md");
  const std::size_t toutes = lignes(banc::lis_fichier(exemples / "index.txt")).size();
  EXPECT_NE(lisez_moi.find(std::to_string(toutes) + " ready problems"), std::string::npos);
  EXPECT_NE(manuel.find("come with " + std::to_string(toutes) + " example problems, " + std::to_string(index.size()) +
                        " for each"),
            std::string::npos);
  for (const auto& [fichier, description] : index) {
    SCOPED_TRACE(fichier);
    const std::string nom = fichier.substr(0, fichier.rfind('.'));
    // Lower-case names of letters and digits, a file of one record each.
    for (const char c : nom) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << nom;
    EXPECT_EQ(fs::file_size(exemples / fichier), TailleEnregistrement);
    EXPECT_TRUE(fs::exists(sources / (nom + ".txt")));
    EXPECT_FALSE(description.empty());
    EXPECT_NE(e.sortie.find("  " + nom + " "), std::string::npos) << e.sortie;
    EXPECT_NE(e.sortie.find(description + "\n"), std::string::npos) << e.sortie;
    EXPECT_NE(manuel.find("| `" + nom + "` |"), std::string::npos) << "docs/manuel.md";
    EXPECT_NE(page.find("### " + nom + "\n\n" + description + " (`" + nom_programme + " --batch=" + nom + "`)"),
              std::string::npos)
        << "docs/gallery.md: ./dev gallery";
  }
}

TEST_F(Exemples, UnknownShortNameListsTheCloseOnes) {
  const std::string proche = Ordre == 2 ? "keplr" : "lorenzz";
  const Execution e = lot({"--batch=" + proche});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.sortie, "");
  EXPECT_NE(e.erreurs.find(Ordre == 2 ? "exemples proches : kepler" : "exemples proches : lorenz"),
            std::string::npos)
      << e.erreurs;
  EXPECT_NE(e.erreurs.find(nom_programme + " --exemples"), std::string::npos) << e.erreurs;
  // The other program's example is named as such; a name close to nothing is
  // told so.
  const Execution autre = lot({"--batch=" + std::string(Ordre == 2 ? "lorenz" : "kepler")});
  EXPECT_EQ(autre.code, 1);
  EXPECT_NE(autre.erreurs.find(Ordre == 2 ? "exemple de vorn1" : "exemple de vorn2"), std::string::npos)
      << autre.erreurs;
  const Execution aucun = lot({"--batch=zzzzzzzzzz"});
  EXPECT_EQ(aucun.code, 1);
  EXPECT_EQ(aucun.erreurs.find("proches"), std::string::npos) << aucun.erreurs;
}

TEST_F(Exemples, FileOfTheCurrentDirectoryComesFirst) {
  // A file called like an example is the user's: here a damaged one, which is
  // refused like any other problem file.
  const std::string nom = Ordre == 2 ? "kepler" : "lorenz";
  std::string octets = banc::lis_fichier(exemples / (nom + ExtensionProbleme));
  octets.resize(octets.size() - 1);
  std::ofstream(repertoire_ / nom, std::ios::binary) << octets;
  const Execution e = lot({"--batch=" + nom});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.sortie, "");
  EXPECT_NE(e.erreurs.find("--batch : " + nom + " : "), std::string::npos) << e.erreurs;
}

TEST_F(Exemples, NameWithoutExtensionNamesTheFileHereFirst) {
  // "essai" for ./essai.pbN, as the file dialogs take it, whether or not an
  // example has that name; its own file, not the example, for "kepler".
  const std::string nom = Ordre == 2 ? "kepler" : "lorenz";
  for (const std::string& court : {std::string("essai"), nom}) {
    SCOPED_TRACE(court);
    std::string octets = banc::lis_fichier(exemples / (nom + ExtensionProbleme));
    octets.resize(octets.size() - 1);
    std::ofstream(repertoire_ / (court + ExtensionProbleme), std::ios::binary) << octets;
    const Execution e = lot({"--batch=" + court});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs.find("ni fichier de ce nom"), std::string::npos) << e.erreurs;
    EXPECT_NE(e.erreurs.find("--batch : " + court + ExtensionProbleme + " : "), std::string::npos) << e.erreurs;
  }
}

TEST_F(Exemples, DirectoryShortcutOpensTheExamples) {
  // "exemples" typed as the problem directory, then the first file loaded and
  // run; a folder of that name in the current directory is the user's own.
  const std::string script = banc::titres + "type f\ntype a\nkey Esc\ntype exemples\nkey Enter\n" +
                             "type f\ntype c\nkey Enter\ntype l\ntype r\n" + banc::quitte;
  for (const bool dossier_a_soi : {false, true}) {
    SCOPED_TRACE(dossier_a_soi ? "own folder" : "installed examples");
    if (dossier_a_soi) {
      fs::create_directory(repertoire_ / "exemples");
      fs::copy_file(exemples / index_du_programme().front().first,
                    repertoire_ / "exemples" / ("a_soi" + std::string(ExtensionProbleme)));
    }
    const Execution e = lance(programme, {}, {}, script);
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(banc::compte(e, "Repertoire inexistant"), 0);
    EXPECT_EQ(banc::compte(e, "Fichier de probleme"), 1);
    for (const auto& [fichier, description] : index_du_programme()) {
      EXPECT_EQ(banc::compte(e, fichier.substr(0, fichier.rfind('.'))), dossier_a_soi ? 0 : 1) << fichier;
    }
    EXPECT_EQ(banc::compte(e, "a_soi"), dossier_a_soi ? 1 : 0);
    EXPECT_EQ(banc::compte(e, "POINT HORS ECRAN!"), 0);
    EXPECT_EQ(banc::compte(e, "Votre choix:"), 1);
  }
}

TEST_F(Exemples, GeneratorWritesTheSameBytesAgain) {
  for (const auto& [fichier, description] : index_du_programme()) {
    SCOPED_TRACE(fichier);
    const std::string nom = fichier.substr(0, fichier.rfind('.'));
    const std::string commande = banc::entre_apostrophes(generateur) + " " +
                                 banc::entre_apostrophes((sources / (nom + ".txt")).string()) + " " +
                                 banc::entre_apostrophes(repertoire_.string());
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    EXPECT_EQ(banc::lis_fichier(repertoire_ / fichier), banc::lis_fichier(exemples / fichier));
  }
}

TEST_F(Exemples, GalleryPicturesAreWhatTheProgramDraws) {
  for (const auto& [fichier, description] : index_du_programme()) {
    const std::string nom = fichier.substr(0, fichier.rfind('.'));
    SCOPED_TRACE(nom);
    const Execution e = lance(programme, {"--batch=" + nom, "--snap=" + nom + ".png"}, {"vga"}, "");
    ASSERT_EQ(e.code, 0) << e.erreurs;
    const ImageLue dessinee = image(nom + ".png");
    ImageLue attendue;
    std::string erreur;
    ASSERT_TRUE(LisInstantane((galerie / (nom + ".png")).string(), attendue, erreur))
        << erreur << " (./dev gallery draws the pictures)";
    EXPECT_EQ(dessinee.largeur, 640);
    EXPECT_EQ(dessinee.hauteur, 480);
    EXPECT_EQ(dessinee.largeur, attendue.largeur);
    EXPECT_EQ(dessinee.hauteur, attendue.hauteur);
    EXPECT_TRUE(dessinee.couleurs == attendue.couleurs && dessinee.rgb == attendue.rgb)
        << "docs/galerie/" << nom << ".png differs: ./dev gallery";
  }
}

}  // namespace
}  // namespace vorn
