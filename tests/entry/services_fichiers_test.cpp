// Problem file services and the directory dialog, on a private directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "banc_saisie.h"
#include "entry/repertoire.h"
#include "entry/services_fichiers.h"
#include "problem/fichier_probleme.h"

namespace vorn {
namespace {

// Checks saving, loading, listing, choosing and deleting problem files, and the entry of their
// directory, against real files in a directory of the test's own. The scripted keys answer the
// dialogs, and the results are read from LeProbleme, the disk and the displayed texts. Whole
// problems are compared through EncodeProbleme, whose bytes cover the stored fields; what a file
// does not hold is checked field by field. File names are built with ExtensionProbleme, so the
// tests follow the program they are built for.
class Fichiers : public essais::BancSaisie {
 protected:
  // Writes taille zero bytes. The stream closes when the method returns, so the file has its full
  // size before a dialog looks at the directory.
  void cree(const std::string& nom, std::size_t taille) {
    std::ofstream f(dossier / nom, std::ios::binary);
    f << std::string(taille, '\0');
  }
  // A problem that differs from the start-up one in every stored field kind.
  static void remplis(Probleme& p) {
    essais::pose_equation(1, "-x");
    essais::pose_equation(3, "sin(t)*m");
    for (int k = 0; k < NbComposantes; ++k) {
      p.ConditionsInitiales[k] = k + 1.25L;
      // Each cell shows its indices: component 2 of set 3 holds 23, so swapped or shifted indices
      // change the encoded bytes.
      for (int j = 1; j <= MaxReseau; ++j) p.ReseauConditions[k][j] = k * 10 + j;
    }
    p.NbConditions = 3;
    p.NbParametres = 2;
    for (int i = 1; i <= NbParametresProbleme; ++i) p.ReseauParametres[i][2] = -i;
    p.TempsFinal = 12.5L;
    p.Pas = 0.01L;
    p.Methode = MethodeRungeKutta;
    p.Xmin = -3;
    p.Ymax = 4;
    p.Precession = 0.5L;
    p.GrilleXoz = false;
    p.TraceCadre = true;
    if constexpr (Ordre == 2) {
      p.NbMasses = 2;
      p.ValeurMasse[2] = 9;
    }
  }
};

TEST_F(Fichiers, SaveThenLoadGivesBackEveryStoredField) {
  Probleme& p = LeProbleme;
  remplis(p);
  // The name is typed without its extension, which the save adds. The keys from Esc on answer the
  // question about the comment.
  script({"type essai", "key Enter", "key Esc", "type un oscillateur", "key Enter"});
  SauveProbleme();
  termine();
  EXPECT_EQ(p.Commentaire, "un oscillateur");
  // Taken before InitProbleme wipes the problem; it is the reference for the loaded one.
  const OctetsProbleme sauve = EncodeProbleme(p);
  ASSERT_TRUE(std::filesystem::exists(dossier / (std::string("essai") + ExtensionProbleme)));

  // Another problem, with the fields a file does not hold changed as well.
  InitProbleme();
  Chaine repertoire;
  ASSERT_TRUE(DepuisUtf8(dossier.chemin.string() + "/", repertoire));
  // Set again after InitProbleme, so that the load looks in the test's directory. The text ends
  // with a slash, as SaisieRepertoire leaves it.
  p.RepertoireProblemes = repertoire;
  p.NbIterations = 7;
  p.ReseauPas[2] = 0.3L;
  p.NbPas = 2;
  p.CouleurCourbe[1] = 12;
  p.Commentaire = "autre";
  script({"key Enter"});
  EXPECT_TRUE(ChargeProbleme());
  termine();
  EXPECT_EQ(EncodeProbleme(p), sauve);
  EXPECT_EQ(p.NbIterations, 7);
  EXPECT_EQ(p.ReseauPas[2], 0.3L);
  EXPECT_EQ(p.NbPas, 1);  // loading keeps the step alone
  EXPECT_EQ(p.CouleurCourbe[1], 12);
  EXPECT_EQ(p.NomMethode, "Runge-Kutta");
  EXPECT_EQ(p.TexteEquation[3], "sin(t)*m");
  // Loading must also compile the equations: the text alone would leave nothing to evaluate.
  EXPECT_NE(p.FormuleEquation[3].Racine, nullptr);
}

TEST_F(Fichiers, RefusedFileLeavesTheProblemUnchanged) {
  Probleme& p = LeProbleme;
  remplis(p);
  const OctetsProbleme avant = EncodeProbleme(p);
  // 100 bytes is not the size of a record, which is enough for the file to be refused. Enter
  // chooses it and Esc closes the box.
  cree(std::string("court") + ExtensionProbleme, 100);
  script({"key Enter", "key Esc"});
  EXPECT_FALSE(ChargeProbleme());
  termine();
  EXPECT_EQ(EncodeProbleme(p), avant);
  EXPECT_TRUE(contient("Helas..."));
  EXPECT_TRUE(contient("Ce fichier n\"est pas un fichier de probleme."));
  EXPECT_TRUE(contient("Esc ou clic pour revenir au menu precedent"));
}

TEST_F(Fichiers, ExtensionIsComparedWithoutCase) {
  cree("A.PB2", 1);
  cree("b.pb2", 1);
  cree("c.Pb1", 1);
  cree("d.pb1", 1);
  // Without a dot this name has no extension, so it is not listed. The directory rep.pb2 below has
  // the right ending but is not a file.
  cree("pb2", 1);
  std::filesystem::create_directory(dossier.chemin / "rep.pb2");
  std::vector<std::string> trouves = FichiersProbleme(dossier.chemin.string());
  // A directory is read in no particular order, so the names are sorted before the comparison.
  std::sort(trouves.begin(), trouves.end());
  if constexpr (Ordre == 2) {
    EXPECT_EQ(trouves, (std::vector<std::string>{"A.PB2", "b.pb2"}));
  } else {
    EXPECT_EQ(trouves, (std::vector<std::string>{"c.Pb1", "d.pb1"}));
  }
  EXPECT_EQ(NomAffiche("A.PB2"), "A");
  // Names come from the disk in UTF-8 and are displayed in a one-byte character set, where é is
  // 0x82.
  EXPECT_EQ(NomAffiche("\xc3\xa9t\xc3\xa9.pb2"), "\x82t\x82");
}

TEST_F(Fichiers, PagesOfNineteenNamesAndSuite) {
  for (int i = 0; i < 45; ++i) cree("f" + std::to_string(i) + ExtensionProbleme, 1);
  // The menu follows the order of this list, which need not be that of the numbers in the names.
  const std::vector<std::string> ordre = FichiersProbleme(dossier.chemin.string());
  ASSERT_EQ(ordre.size(), 45u);
  // Up from item 1 reaches the last item: "Suite" twice, then the last name.
  script({"key Up", "key Enter", "key Up", "key Enter", "key Up", "key Enter"});
  const std::optional<std::string> choisi = ChoixFichierProbleme(true);
  termine();
  ASSERT_TRUE(choisi.has_value());
  // 45 names make pages of 19, 19 and 7. The last page has no "Suite", so Up lands on the name at
  // index 44.
  EXPECT_EQ(*choisi, ordre[44]);
  EXPECT_EQ(compte("Suite"), 2);
  // Esc chooses nothing.
  script({"key Esc"});
  EXPECT_FALSE(ChoixFichierProbleme(false).has_value());
}

TEST_F(Fichiers, EmptyDirectoryGivesItsBox) {
  script({"key Esc", "key Esc"});
  EXPECT_FALSE(ChoixFichierProbleme(true).has_value());
  EXPECT_FALSE(ChoixFichierProbleme(false).has_value());
  termine();
  EXPECT_EQ(compte("Pas de fichier de probleme"), 2);
  // In vorn2 the two calls announce different menus, so both lines must appear; in vorn1 they
  // share the second text.
  EXPECT_TRUE(contient(Ordre == 2 ? "Esc ou clic pour revenir au menu..." : "Esc ou clic pour revenir au menu principal..."));
  EXPECT_TRUE(contient("Esc ou clic pour revenir au menu principal..."));
}

TEST_F(Fichiers, EmptyOrUncreatableNameIsRefused) {
  // The second name points into a subdirectory that does not exist, and saving does not create it.
  // Neither script answers the comment question, as the refusal comes first.
  for (const char* nom : {"", "absent/essai"}) {
    script_de({std::string("type ") + nom, "key Enter", "key Esc"});
    SauveProbleme();
    termine();
  }
  EXPECT_EQ(compte("Catastrophe"), 2);
  EXPECT_EQ(compte("Nom de fichier illegal."), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin));
}

TEST_F(Fichiers, SavingOverAFileReplacesItSilently) {
  cree(std::string("essai") + ExtensionProbleme, 10);
  // The second Enter accepts the comment as offered; no key answers a request to confirm the
  // replacement.
  script({"type essai", "key Enter", "key Enter"});
  SauveProbleme();
  termine();
  EXPECT_EQ(std::filesystem::file_size(dossier / (std::string("essai") + ExtensionProbleme)), TailleEnregistrement);
}

TEST_F(Fichiers, DeleteRemovesTheChosenFile) {
  // Ten bytes would not load as a problem, but deleting does not look at the content.
  cree(std::string("essai") + ExtensionProbleme, 10);
  script({"key Enter"});
  DetruitProbleme();
  termine();
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin));
}

TEST_F(Fichiers, DirectoryGetsItsSlashAndMustExist) {
  std::filesystem::create_directory(dossier.chemin / "sous");
  const std::string sous = dossier.chemin.string() + "/sous";
  Chaine repertoire = LeProbleme.RepertoireProblemes;
  // A missing directory is refused, then the entry's directory is offered again.
  script({"key Esc", "type " + sous + "x", "key Enter", "key Esc", "key Enter"});
  SaisieRepertoire(repertoire);
  EXPECT_EQ(repertoire, LeProbleme.RepertoireProblemes);
  EXPECT_TRUE(contient("Repertoire inexistant"));
  // Two entries, without and with the final slash, for the two calls below: both must end with
  // exactly one.
  script({"key Esc", "type " + sous, "key Enter", "key Esc", "type " + sous + "/", "key Enter"});
  SaisieRepertoire(repertoire);
  EXPECT_EQ(repertoire, sous + "/");
  SaisieRepertoire(repertoire);
  EXPECT_EQ(repertoire, sous + "/");
  // An empty text is the current directory.
  script({"key Esc", "key Enter"});
  SaisieRepertoire(repertoire);
  // No slash is added to an empty text, since "/" would name the root instead of the current
  // directory.
  EXPECT_EQ(repertoire, "");
  termine();
}

}  // namespace
}  // namespace vorn
