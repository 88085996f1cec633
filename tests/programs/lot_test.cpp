// Whole-program tests of the batch runs: the real program of one variant
// (compiled once per variant) on problem files written by the core's own
// encoder or saved by the program itself, checked through the exit status,
// the end-state lines and the CSV export.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "banc_programmes.h"
#include "problem/depart.h"
#include "errors/erreurs.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "simulation/integrateurs.h"

namespace vorn {
namespace {

using banc::Execution;
namespace fs = std::filesystem;

const std::string programme = VORN_PROGRAMME_PATH;

std::vector<std::string> lignes(const std::string& texte, const std::string& fin = "\n") {
  std::vector<std::string> resultat;
  std::size_t debut = 0;
  while (debut < texte.size()) {
    std::size_t f = texte.find(fin, debut);
    if (f == std::string::npos) f = texte.size();
    resultat.push_back(texte.substr(debut, f - debut));
    debut = f + fin.size();
  }
  return resultat;
}

std::vector<std::string> champs(const std::string& ligne, char separateur) {
  std::vector<std::string> resultat;
  std::istringstream flux(ligne);
  for (std::string c; std::getline(flux, c, separateur);) resultat.push_back(c);
  if (!ligne.empty() && ligne.back() == separateur) resultat.emplace_back();
  return resultat;
}

// The "name=value" words of an end-state line.
std::map<std::string, std::string> mots(const std::string& ligne) {
  std::map<std::string, std::string> m;
  for (const std::string& mot : champs(ligne, ' ')) {
    const std::size_t egal = mot.find('=');
    if (egal != std::string::npos) m[mot.substr(0, egal)] = mot.substr(egal + 1);
  }
  return m;
}

long double reel(const std::string& s) { return std::stold(s); }

class Lot : public banc::BancProgramme {
 protected:
  Lot() : BancProgramme(std::string("vorn_lot") + std::to_string(Ordre) + "_") {}

  void SetUp() override {
    BancProgramme::SetUp();
    essais::demarre_probleme();
  }

  // The harmonic oscillator: vorn2 x'' = -x with x0 = 8; vorn1 x' = y, y' = -x
  // with x0 = 8. Either way x = 8 cos t and dx/dt = -8 sin t.
  Probleme oscillateur(Extended pas, Extended fin, Integer16 methode) {
    Probleme p = LeProbleme;
    if constexpr (Ordre == 2) {
      p.TexteEquation = {"", "-x", "-y", "0"};
    } else {
      p.TexteEquation = {"", "y", "-x", "0"};
    }
    for (auto& c : p.ConditionsInitiales) c = 0;
    p.ConditionsInitiales[Ordre == 2 ? 4 : 1] = 8;
    for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][1] = p.ConditionsInitiales[k];
    p.Pas = pas;
    p.ReseauPas[1] = pas;
    p.TempsFinal = fin;
    p.Methode = methode;
    return p;
  }

  std::string ecris(const Probleme& p, const std::string& nom = "probleme") {
    const OctetsProbleme octets = EncodeProbleme(p);
    const std::string chemin = nom + ExtensionProbleme;
    std::ofstream(repertoire_ / chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    return chemin;
  }

  Execution lot(const std::vector<std::string>& options) { return lance(programme, options, {}, ""); }

  // A network of 3 parameter sets x 6 initial conditions (18 trajectories;
  // a problem file keeps no network of steps) of the oscillator, z moving at
  // the speed or acceleration m.
  Probleme reseau_3x6() {
    Probleme p = oscillateur(0.1L, 2, MethodePredicteurCorrecteur);
    p.TexteEquation[3] = "m";
    p.NbParametres = 3;
    p.NbConditions = 6;
    for (int j = 1; j <= 6; ++j) {
      p.ReseauParametres[1][j] = j;
      for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][j] = p.ConditionsInitiales[k];
      p.ReseauConditions[Ordre == 2 ? 4 : 1][j] = j;
    }
    return p;
  }

  std::string fichier(const std::string& nom) { return banc::lis_fichier(repertoire_ / nom); }
};

TEST_F(Lot, OscillatorEndsOnTheExactSolutionAndItsCsvAgrees) {
  for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
    SCOPED_TRACE(methode);
    const std::string fichier = ecris(oscillateur(0.01L, 6.3L, methode));
    const Execution e = lot({"--batch=" + fichier, "--export=points.csv"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
    const std::vector<std::string> fin = lignes(e.sortie);
    ASSERT_EQ(fin.size(), 1u) << e.sortie;
    auto m = mots(fin[0]);
    EXPECT_EQ(m["trajectoire"], "1");
    EXPECT_EQ(m["parametres"], "1");
    EXPECT_EQ(m["conditions"], "1");
    EXPECT_EQ(m["pas"], "1");
    const long double t = reel(m["t"]);
    EXPECT_GT(t, 6.3L);
    EXPECT_LT(t, 6.32L);
    EXPECT_NEAR(reel(m["x"]), 8 * std::cos(t), 1e-6L);
    EXPECT_NEAR(reel(m[Ordre == 2 ? "u" : "y"]), -8 * std::sin(t), 1e-6L);

    const std::vector<std::string> csv = lignes(banc::lis_fichier(repertoire_ / "points.csv"), "\r\n");
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(csv[0], Ordre == 2 ? "trajectoire,parametres,conditions,pas,t,x,y,z,u,v,w,X=x,Y1=y"
                                 : "trajectoire,parametres,conditions,pas,t,x,y,z,X=x,Y1=y");
    // The start point and one row per step of 0.01 to just beyond 6.3.
    EXPECT_EQ(csv.size(), 1u + 1u + 630u);
    const std::size_t colonnes = Ordre == 2 ? 13 : 10;
    for (const std::string& l : csv) ASSERT_EQ(champs(l, ',').size(), colonnes) << l;
    const std::vector<std::string> premiere = champs(csv[1], ',');
    EXPECT_EQ(premiere[4], "0");
    EXPECT_EQ(premiere[5], "8");
    const std::vector<std::string> derniere = champs(csv.back(), ',');
    // 19 significant digits: the last row is the printed end state to 1e-18.
    EXPECT_NEAR(reel(derniere[4]), t, 1e-17L);
    EXPECT_NEAR(reel(derniere[5]), reel(m["x"]), 1e-17L);
    EXPECT_EQ(derniere[5], derniere[Ordre == 2 ? 11 : 8]);  // X is x
    // t never repeats: the predictor-corrector's start is exported once.
    for (std::size_t i = 2; i < csv.size(); ++i) {
      ASSERT_LT(reel(champs(csv[i - 1], ',')[4]), reel(champs(csv[i], ',')[4])) << i;
    }
  }
}

// The portable step alone gives the same bytes as the machine code (which
// makes these steps where the host allows it), and says nothing of it.
TEST_F(Lot, PortableStepsGiveTheSameBytes) {
  for (const Integer16 methode : {MethodeRungeKutta, MethodePredicteurCorrecteur}) {
    SCOPED_TRACE(methode);
    Probleme p = oscillateur(0.01L, 3, methode);
    p.TexteEquation[3] = "sin(t)*exp(-t)+abs(x)^1.5*0.001";
    const std::string probleme = ecris(p);
    const Execution natif = lot({"--batch=" + probleme, "--export=natif.csv", "--trace=natif.trace"});
    const Execution portable = lot({"--batch=" + probleme, "--export=portable.csv", "--sans-code-natif"});
    ASSERT_EQ(natif.code, 0) << natif.erreurs;
    ASSERT_EQ(portable.code, 0) << portable.erreurs;
    EXPECT_EQ(natif.sortie, portable.sortie);
    EXPECT_EQ(fichier("natif.csv"), fichier("portable.csv"));
    EXPECT_EQ(fichier("natif.trace").find("native-code refused"), std::string::npos);
  }
}

TEST_F(Lot, NetworksRunInTheOrderOfTheRunLoop) {
  Probleme p = oscillateur(0.1L, 1, MethodeRungeKutta);
  p.NbParametres = 2;
  p.ReseauParametres[1][2] = 5;  // m of set 2
  p.Parametres[1] = 0;
  p.NbConditions = 2;
  const int x = Ordre == 2 ? 4 : 1;
  p.ReseauConditions[x][1] = 8;
  p.ReseauConditions[x][2] = 3;
  p.TexteEquation[3] = "m";  // z moves at the speed (vorn1) or acceleration m
  const Execution e = lot({"--batch=" + ecris(p), "--export=-"});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // With --export=- the CSV has standard output and the end states go to standard error.
  const std::vector<std::string> fin = lignes(e.erreurs);
  ASSERT_EQ(fin.size(), 4u) << e.erreurs;
  const std::vector<std::pair<std::string, std::string>> jeux = {{"1", "1"}, {"1", "2"}, {"2", "1"}, {"2", "2"}};
  for (std::size_t i = 0; i < 4; ++i) {
    auto m = mots(fin[i]);
    EXPECT_EQ(m["trajectoire"], std::to_string(i + 1));
    EXPECT_EQ(m["parametres"], jeux[i].first) << fin[i];
    EXPECT_EQ(m["conditions"], jeux[i].second) << fin[i];
    const long double t = reel(m["t"]);
    const long double x0 = jeux[i].second == "1" ? 8 : 3;
    EXPECT_NEAR(reel(m["x"]), x0 * std::cos(t), 1e-5L) << fin[i];
    const long double mm = jeux[i].first == "1" ? 0 : 5;
    EXPECT_NEAR(reel(m["z"]), Ordre == 2 ? mm * t * t / 2 : mm * t, 1e-9L) << fin[i];
  }
  const std::vector<std::string> csv = lignes(e.sortie, "\r\n");
  ASSERT_EQ(csv.size(), 1u + 4u * 12u);  // the start point and 11 steps of 0.1 past 1
  EXPECT_EQ(champs(csv[1], ',')[0], "1");
  EXPECT_EQ(champs(csv.back(), ',')[0], "4");
  EXPECT_EQ(champs(csv.back(), ',')[1], "2");
  EXPECT_EQ(champs(csv.back(), ',')[2], "2");
}

TEST_F(Lot, StepsBoundAnEndlessRun) {
  Probleme p = oscillateur(0.5L, 1e99L, MethodeRungeKutta);
  const std::string fichier = ecris(p);
  const Execution sans = lot({"--batch=" + fichier});
  EXPECT_EQ(sans.code, 1);
  EXPECT_EQ(sans.sortie, "");
  EXPECT_NE(sans.erreurs.find("--steps=N"), std::string::npos) << sans.erreurs;

  const Execution avec = lot({"--batch=" + fichier, "--steps=4"});
  ASSERT_EQ(avec.code, 0) << avec.erreurs;
  EXPECT_EQ(mots(avec.sortie)["t"], "2");

  // N steps in all for the predictor-corrector too, its three starting
  // steps included: fewer than its start are Gill steps.
  for (const auto& [pas, t] : {std::pair{"2", "1"}, std::pair{"3", "1.5"}, std::pair{"4", "2"}, std::pair{"7", "3.5"}}) {
    const std::string pc = ecris(oscillateur(0.5L, 1e99L, MethodePredicteurCorrecteur), "pc");
    const Execution e = lot({"--batch=" + pc, std::string("--steps=") + pas, "--export=pc.csv"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(mots(e.sortie)["t"], t) << pas;
    // The start point and one row per step.
    EXPECT_EQ(lignes(banc::lis_fichier(repertoire_ / "pc.csv")).size(), 2u + std::stoul(pas)) << pas;
  }
}

TEST_F(Lot, RefusedInputEndsWithAReason) {
  std::ofstream(repertoire_ / ("court" + std::string(ExtensionProbleme))) << "0123456789";
  Probleme inverse = oscillateur(-0.1L, 5, MethodeRungeKutta);
  const std::string arriere = ecris(inverse, "arriere");
  const std::string correct = ecris(oscillateur(0.1L, 1, MethodeRungeKutta));
  // At t = 1e20 a step of 1 is lost when added to t: time stands still.
  Probleme immobile = oscillateur(1, 1e20L + 1048576, MethodeRungeKutta);
  immobile.ConditionsInitiales[0] = 1e20L;
  immobile.ReseauConditions[0][1] = 1e20L;
  const std::string temps_immobile = ecris(immobile, "immobile");
  struct Cas {
    std::vector<std::string> options;
    int code;
    std::string message;
  };
  const std::vector<Cas> cas = {
      {{"--batch=absent.pb"}, 1, "absent.pb"},
      {{"--batch=court" + std::string(ExtensionProbleme)}, 1, "court"},
      {{"--batch=" + arriere}, 1, "--steps=N"},
      {{"--batch=" + temps_immobile}, 1, "trop petit devant t"},
      {{"--batch=" + correct, "--export=nulle/part.csv"}, 1, "nulle/part.csv"},
      {{"--batch=" + correct, "--steps=0"}, 2, "--steps"},
      {{"--batch=" + correct, "--steps=x"}, 2, "--steps"},
      {{"--batch="}, 2, "--batch"},
      // An output over the problem file, or over the other output.
      {{"--batch=" + correct, "--export=" + correct}, 2, "--export et --snap"},
      {{"--batch=" + correct, "--snap=./" + correct}, 2, "--export et --snap"},
      {{"--batch=" + correct, "--export=lot.out", "--snap=lot.out"}, 2, "--export et --snap"},
      {{"--steps=10"}, 2, "--batch"},
      {{"--snap=image.png"}, 2, "--batch"},
      // The picture is a PNG, whatever the name says otherwise.
      {{"--batch=" + correct, "--snap=image.jpg"}, 2, "--snap écrit une image .png, pas \"image.jpg\""},
      {{"--batch=" + correct, "--steps=1000000000000001"}, 2, "--steps attend un nombre de pas entier de 1 à 10^15"},
      {{"--batch=" + correct, "--steps=9223372036854775807"}, 2, "--steps"},
      {{"--batch=" + correct, "bleu", "vga", "ega"}, 2, "argument de trop: \"ega\""},
      {{"--batch=" + correct, "-x"}, 2, "argument inconnu: \"-x\""},
      // Sharing the trajectories.
      {{"--batch=" + correct, "--part=0/4"}, 2, "--part"},
      {{"--batch=" + correct, "--part=5/4"}, 2, "--part"},
      {{"--batch=" + correct, "--part=2"}, 2, "--part"},
      {{"--batch=" + correct, "--part=a/4"}, 2, "--part"},
      {{"--batch=" + correct, "--jobs=0"}, 2, "--jobs"},
      {{"--batch=" + correct, "--jobs=deux"}, 2, "--jobs"},
      {{"--batch=" + correct, "--jobs=-1"}, 2, "--jobs"},
      {{"--batch=" + correct, "--trajectoires=3-1"}, 2, "--trajectoires"},
      {{"--batch=" + correct, "--trajectoires=1-"}, 2, "--trajectoires"},
      {{"--batch=" + correct, "--trajectoires=1,,2"}, 2, "--trajectoires"},
      {{"--batch=" + correct, "--trajectoires=1-2"}, 2, "n'a que 1 trajectoire, pas de trajectoire 2"},
      {{"--part=1/4"}, 2, "--part ne sert qu'avec --batch"},
      {{"--jobs=4"}, 2, "--jobs ne sert qu'avec --batch"},
      {{"--trajectoires=1"}, 2, "--trajectoires ne sert qu'avec --batch"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.options.back());
    const Execution e = lot(c.options);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.sortie, "");
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
    if (c.code == 2) {
      EXPECT_EQ(std::count(e.erreurs.begin(), e.erreurs.end(), '\n'), 1) << e.erreurs;
    }
  }
  EXPECT_FALSE(fs::exists(repertoire_ / "nulle"));
  EXPECT_FALSE(fs::exists(repertoire_ / "lot.out"));
  EXPECT_FALSE(fs::exists(repertoire_ / "image.jpg"));
  EXPECT_EQ(banc::lis_fichier(repertoire_ / correct).size(), TailleEnregistrement);
}

// The same numbers come out of a run drawn in the window, from the problem the
// user typed and saved; a batch run of the saved file writes the same rows.
TEST_F(Lot, InteractiveRunExportsTheSameRowsAsTheBatchRun) {
  const std::string script = banc::titres + banc::oscillateur(Ordre) + "type l\nsnap fenetre.png\ntype r\n" +
                             "type f\ntype s\ntype osc\nkey Enter\nkey Enter\n" + banc::quitte;
  const Execution e = lance(programme, {"--export=fenetre.csv"}, {}, script);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const std::string dessine = banc::lis_fichier(repertoire_ / "fenetre.csv");
  EXPECT_EQ(lignes(dessine, "\r\n").size(), 1u + 1u + 630u);

  const Execution l = lot({"--batch=osc" + std::string(ExtensionProbleme), "--export=lot.csv", "--snap=lot.png"});
  ASSERT_EQ(l.code, 0) << l.erreurs;
  // The batch picture is the window's drawing, but for the analysis menu the
  // window shows over it in the top-left corner.
  const ImageLue fenetre = image("fenetre.png");
  const ImageLue calcul = image("lot.png");
  ASSERT_EQ(calcul.largeur, fenetre.largeur);
  ASSERT_EQ(calcul.hauteur, fenetre.hauteur);
  int differents = 0;
  int courbe = 0;
  for (int y = 0; y < calcul.hauteur; ++y) {
    for (int x = 0; x < calcul.largeur; ++x) {
      if (banc::pixel(calcul, x, y) == 3) ++courbe;
      if (x < 240 && y < 120) continue;
      if (banc::pixel(calcul, x, y) != banc::pixel(fenetre, x, y)) ++differents;
    }
  }
  EXPECT_EQ(differents, 0);
  EXPECT_GT(courbe, 500);  // the circle, in curve colour 3
  const std::string calcule = banc::lis_fichier(repertoire_ / "lot.csv");
  EXPECT_TRUE(calcule == dessine) << "rows " << lignes(calcule, "\r\n").size() << " and "
                                  << lignes(dessine, "\r\n").size() << "; headers "
                                  << lignes(calcule, "\r\n")[0] << " and " << lignes(dessine, "\r\n")[0];
}

// The header names the quantities of the first run; a second run that plots t
// on X instead of x still fills the column "X=x" with x.
TEST_F(Lot, ColumnsKeepTheQuantitiesTheHeaderNames) {
  const std::string script = banc::titres + banc::oscillateur(Ordre) + "type l\ntype r\n" +
                             "type r\ntype g\nkey Enter\n" + banc::valeur("t") + "key Esc\nkey Esc\n" +
                             "type l\ntype r\n" + banc::quitte;
  const Execution e = lance(programme, {"--export=deux.csv"}, {}, script);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const std::vector<std::string> csv = lignes(banc::lis_fichier(repertoire_ / "deux.csv"), "\r\n");
  ASSERT_EQ(csv.size(), 1u + 2u * (1u + 630u));
  EXPECT_EQ(champs(csv[0], ',')[Ordre == 2 ? 11 : 8], "X=x");
  const std::vector<std::string> derniere = champs(csv.back(), ',');
  EXPECT_EQ(derniere[Ordre == 2 ? 11 : 8], derniere[5]);  // x, not t
  EXPECT_NE(derniere[4], derniere[5]);
}

// With --export=- standard output is the CSV alone: the messages of the
// session (here the virtual printer's) go to standard error.
TEST_F(Lot, InteractiveExportToStandardOutputHoldsOnlyRows) {
  const std::string script = banc::titres + banc::oscillateur(Ordre) + "type l\n" +
                             "type i\ntype i\ntype g\nkey Enter\n" + "type r\n" + banc::quitte;
  const Execution e = lance(programme, {"--export=-"}, {}, script);
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const std::vector<std::string> csv = lignes(e.sortie, "\r\n");
  ASSERT_EQ(csv.size(), 1u + 1u + 630u) << e.sortie.substr(0, 200);
  EXPECT_EQ(csv[0].substr(0, 12), "trajectoire,");
  for (std::size_t i = 1; i < csv.size(); ++i) ASSERT_EQ(csv[i].substr(0, 8), "1,1,1,1,") << i;
  EXPECT_NE(e.erreurs.find("Impression écrite dans "), std::string::npos) << e.erreurs;
  EXPECT_TRUE(fs::exists(repertoire_ / "impression-001.pdf"));
}

TEST_F(Lot, SnapOfAnUndrawableWindowIsRefused) {
  Probleme p = oscillateur(0.1L, 1, MethodeRungeKutta);
  p.Xmin = p.Xmax = 3;
  const Execution e = lot({"--batch=" + ecris(p), "--snap=vide.png"});
  EXPECT_EQ(e.code, 1);
  EXPECT_NE(e.erreurs.find("--snap"), std::string::npos) << e.erreurs;
  EXPECT_FALSE(fs::exists(repertoire_ / "vide.png"));
}

TEST_F(Lot, EvaluationErrorEndsWithTheErrorService) {
  Probleme p = oscillateur(0.1L, 2, MethodeRungeKutta);
  p.TexteEquation[3] = "ln(1-t)";  // undefined from t = 1 on
  const Execution e = lot({"--batch=" + ecris(p), "--export=points.csv"});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.sortie, "");
  EXPECT_NE(e.erreurs.find("Erreur fatale"), std::string::npos) << e.erreurs;
  // The points computed before the error are kept.
  const std::vector<std::string> csv = lignes(banc::lis_fichier(repertoire_ / "points.csv"), "\r\n");
  EXPECT_GE(csv.size(), 10u);
}

// Several worker processes write, in the same order, the bytes of one: end
// states, messages, CSV rows, exit status, with the export in a file or on
// standard output, and for a run that an evaluation error ends midway.
TEST_F(Lot, JobsWriteTheBytesOfOneJob) {
  Probleme echoue = reseau_3x6();
  echoue.TexteEquation[3] = "ln(m-1.5)";  // undefined in parameter set 1 only: trajectories 1 to 6
  Probleme tardif = reseau_3x6();
  tardif.TexteEquation[3] = "ln(2.5-m)";  // the same from parameter set 3 on: trajectories 13 to 18
  const std::vector<std::string> fichiers = {ecris(reseau_3x6()), ecris(echoue, "echoue"), ecris(tardif, "tardif")};
  for (const std::string& f : fichiers) {
    for (const std::string& csv : {std::string("points.csv"), std::string("-")}) {
      SCOPED_TRACE(f + " " + csv);
      const Execution un = lot({"--batch=" + f, "--export=" + csv, "--jobs=1"});
      const std::string lignes_un = csv == "-" ? "" : fichier(csv);
      for (const std::string& travaux : {std::string("--jobs=4"), std::string("--jobs=18"), std::string("--jobs=7")}) {
        SCOPED_TRACE(travaux);
        const Execution plusieurs = lot({"--batch=" + f, "--export=" + csv, travaux});
        EXPECT_EQ(plusieurs.code, un.code);
        EXPECT_TRUE(plusieurs.sortie == un.sortie) << plusieurs.sortie.substr(0, 300) << "\n--\n" << un.sortie.substr(0, 300);
        EXPECT_EQ(plusieurs.erreurs, un.erreurs);
        EXPECT_EQ(plusieurs.trace, un.trace);
        if (csv != "-") {
          EXPECT_TRUE(fichier(csv) == lignes_un);
        }
      }
      if (f == fichiers[0]) {
        EXPECT_EQ(un.code, 0);
        EXPECT_EQ(lignes(csv == "-" ? un.erreurs : un.sortie).size(), 18u);
      } else {
        EXPECT_EQ(un.code, 1);
        EXPECT_NE(un.erreurs.find("Erreur fatale"), std::string::npos) << un.erreurs;
        // The trace holds the worker's console lines, then the one end.
        EXPECT_TRUE(std::any_of(un.trace.begin(), un.trace.end(),
                                [](const std::string& l) { return l.starts_with("console \"Erreur fatale"); }));
        EXPECT_EQ(std::count_if(un.trace.begin(), un.trace.end(), [](const std::string& l) { return l.starts_with("exit "); }), 1);
      }
    }
  }
  // Without --jobs, one process per core: the same end states.
  const Execution un = lot({"--batch=" + fichiers[0], "--jobs=1"});
  EXPECT_EQ(lot({"--batch=" + fichiers[0]}).sortie, un.sortie);
}

// The parts of --part=K/N, and the ranges of --trajectoires, put end to end
// are the whole run: end states and CSV rows, the header in part 1 only.
TEST_F(Lot, PartsPutEndToEndAreTheWholeRun) {
  const std::string f = ecris(reseau_3x6());
  const Execution entier = lot({"--batch=" + f, "--export=entier.csv"});
  ASSERT_EQ(entier.code, 0) << entier.erreurs;
  const std::string lignes_entier = fichier("entier.csv");
  for (const int n : {4, 18, 25}) {
    SCOPED_TRACE(n);
    std::string sortie;
    std::string csv;
    for (int k = 1; k <= n; ++k) {
      const Execution e = lot({"--batch=" + f, "--part=" + std::to_string(k) + "/" + std::to_string(n),
                               "--export=part.csv", k % 2 == 0 ? "--jobs=3" : "--jobs=1"});
      ASSERT_EQ(e.code, 0) << e.erreurs;
      EXPECT_EQ(e.erreurs, "");
      sortie += e.sortie;
      const std::string part = fichier("part.csv");
      if (k > 1) {
        EXPECT_NE(part.substr(0, 12), "trajectoire,") << k;
      }
      csv += part;
    }
    EXPECT_EQ(sortie, entier.sortie);
    EXPECT_TRUE(csv == lignes_entier);
  }
  // Part 2 of 4 of 18 trajectories: numbers 5 to 9, numbered as in the whole run.
  const std::vector<std::string> deux = lignes(lot({"--batch=" + f, "--part=2/4"}).sortie);
  ASSERT_EQ(deux.size(), 5u);
  EXPECT_EQ(mots(deux.front())["trajectoire"], "5");
  EXPECT_EQ(mots(deux.back())["trajectoire"], "9");
  const std::vector<std::string> toutes = lignes(entier.sortie);
  const Execution tranches = lot({"--batch=" + f, "--trajectoires=12-13,2,4-5,5"});
  EXPECT_EQ(tranches.sortie, toutes[1] + "\n" + toutes[3] + "\n" + toutes[4] + "\n" + toutes[11] + "\n" + toutes[12] + "\n");
  // A part of the chosen trajectories: the second half of 12-18.
  EXPECT_EQ(lignes(lot({"--batch=" + f, "--trajectoires=12-18", "--part=2/2"}).sortie).front(), toutes[14]);
}

// GNU parallel runs the parts side by side, as a user would on a machine or
// over ssh, and keeps their outputs in order (-k).
TEST_F(Lot, GnuParallelRunsTheParts) {
  if (std::system("command -v parallel > /dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is missing";
  const std::string f = ecris(reseau_3x6());
  const Execution entier = lot({"--batch=" + f, "--export=entier.csv"});
  ASSERT_EQ(entier.code, 0) << entier.erreurs;
  const std::string commande = "cd " + banc::entre_apostrophes(repertoire_.string()) + " && parallel -k " +
                               banc::entre_apostrophes(programme) + " --batch=" + f +
                               " --jobs=1 --part={}/4 --export=part-{}.csv ::: 1 2 3 4 > sortie.txt 2> erreurs.txt" +
                               " && cat part-1.csv part-2.csv part-3.csv part-4.csv > parts.csv";
  ASSERT_EQ(std::system(commande.c_str()), 0) << fichier("erreurs.txt");
  EXPECT_EQ(fichier("sortie.txt"), entier.sortie);
  EXPECT_TRUE(fichier("parts.csv") == fichier("entier.csv"));
}

// A worker killed in the middle of its trajectories ends the run with a
// message and status 1, never with a short output taken for a whole one.
TEST_F(Lot, KilledWorkerEndsTheRunWithAMessage) {
  Probleme p = reseau_3x6();
  p.TempsFinal = 1e99L;
  const std::string f = ecris(p);
  // The first worker the program starts is killed as soon as the four run.
  const std::string commande =
      "cd " + banc::entre_apostrophes(repertoire_.string()) + " && { " + banc::entre_apostrophes(programme) +
      " --headless --batch=" + f + " --steps=100000000 --jobs=4 --export=points.csv > sortie.txt 2> erreurs.txt & p=$!; " +
      "for i in $(seq 1 1200); do set -- $(cat /proc/$p/task/$p/children 2>/dev/null); [ $# -ge 4 ] && break; sleep 0.05; done; " +
      "kill -KILL $1; wait $p; echo $? > code.txt; }";
  ASSERT_EQ(std::system(commande.c_str()), 0);
  EXPECT_EQ(fichier("code.txt"), "1\n");
  EXPECT_EQ(fichier("sortie.txt"), "");
  const std::string erreurs = fichier("erreurs.txt");
  EXPECT_NE(erreurs.find("--jobs : le processus qui calculait les trajectoires 1 à 4 a été arrêté par le signal 9"),
            std::string::npos) << erreurs;
  EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1);
}

// An export ended by a signal while it writes: SIGTERM, SIGINT and SIGHUP
// leave neither the CSV file nor its temporary; SIGKILL leaves the temporary,
// which the next export to that file removes.
TEST_F(Lot, SignalDuringAnExportLeavesNoTemporaryBehind) {
  const std::string sans_fin = ecris(oscillateur(0.001L, 1e99L, MethodeRungeKutta), "sans_fin");
  const std::string court = ecris(oscillateur(0.1L, 1, MethodeRungeKutta), "court");
  const auto temporaires = [this] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(repertoire_)) {
      const std::string nom = e.path().filename().string();
      if (nom.rfind("points.csv.", 0) == 0) ++n;
    }
    return n;
  };
  for (const auto& [signal, numero] : {std::pair{"TERM", SIGTERM}, std::pair{"INT", SIGINT}, std::pair{"HUP", SIGHUP},
                                       std::pair{"KILL", SIGKILL}}) {
    SCOPED_TRACE(signal);
    // Killed once its temporary holds rows (the shell's background jobs
    // would ignore SIGINT: the signals are given back their default). A
    // program the signal did not end is killed after 10 s.
    const std::string commande =
        "cd " + banc::entre_apostrophes(repertoire_.string()) + " && { env --default-signal=INT,TERM,HUP " +
        banc::entre_apostrophes(programme) +
        " --batch=" + sans_fin + " --steps=1000000000 --jobs=1 --export=points.csv > /dev/null 2>&1 & p=$!; " +
        "for i in $(seq 1 1200); do [ -n \"$(find . -name 'points.csv.*' -size +1k)\" ] && break; sleep 0.05; done; " +
        "kill -" + signal + " $p; for i in $(seq 1 200); do kill -0 $p 2>/dev/null || break; sleep 0.05; done; " +
        "kill -KILL $p 2>/dev/null; wait $p; echo $? > code.txt; }";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    EXPECT_EQ(fichier("code.txt"), std::to_string(128 + numero) + "\n");
    EXPECT_FALSE(fs::exists(repertoire_ / "points.csv"));
    EXPECT_EQ(temporaires(), numero == SIGKILL ? 1 : 0);
    const Execution e = lot({"--batch=" + court, "--export=points.csv"});
    ASSERT_EQ(e.code, 0) << e.erreurs;
    EXPECT_TRUE(fs::exists(repertoire_ / "points.csv"));
    EXPECT_EQ(temporaires(), 0);
    fs::remove(repertoire_ / "points.csv");
  }
}

}  // namespace
}  // namespace vorn
