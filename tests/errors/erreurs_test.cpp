// The error service: trail, the two regimes, the report lines and the ends.
#include "errors/erreurs.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <ostream>

#include "errors/arithmetique.h"
#include "support/capture_erreurs.h"

namespace vorn {
namespace {

using test::Capture;
using test::DerniereLigne;

class ServiceErreurs : public test::AvecErreursCapturees {};

TEST_F(ServiceErreurs, InitialState) {
  EXPECT_EQ(Erreurs.ErreurEnAttente, 0);
  EXPECT_TRUE(LisArretSurErreur());
  EXPECT_EQ(Erreurs.Profondeur, 0u);
  EXPECT_EQ(Erreurs.RoutineCourante, "le programme principal");
}

// The first routine entered gives the name and code. Nested entries only raise the depth, and the
// name goes back to the main program when the last one leaves.
TEST_F(ServiceErreurs, TrailNamesOutermostRoutine) {
  EntreRoutine(206, "Evalue11");
  EntreRoutine(15, "Puissextended");
  EXPECT_EQ(Erreurs.RoutineCourante, "Evalue11");
  EXPECT_EQ(Erreurs.CodeRoutine, 206);
  EXPECT_EQ(Erreurs.Profondeur, 2u);
  SortRoutine();
  EXPECT_EQ(Erreurs.RoutineCourante, "Evalue11");
  SortRoutine();
  EXPECT_EQ(Erreurs.RoutineCourante, "le programme principal");
  EXPECT_EQ(Erreurs.Profondeur, 0u);
}

TEST_F(ServiceErreurs, RoutineNameCutTo80) {
  EntreRoutine(1, std::string(100, 'n'));
  EXPECT_EQ(Erreurs.RoutineCourante.size(), 80u);
  SortRoutine();
}

// In the recording regime an error writes no line and ends nothing. The first code wins, and
// reading it clears it, so the second LisErreur gives 0.
TEST_F(ServiceErreurs, RecordingKeepsFirstCode) {
  PoseArretSurErreur(false);
  SignaleErreur(3, "a");
  SignaleErreur(5, "b");
  EXPECT_EQ(LisErreur(), 3);
  EXPECT_EQ(LisErreur(), 0);
  EXPECT_TRUE(Capture.Lignes.empty());
  EXPECT_TRUE(Capture.Fins.empty());
}

// Depth 0 or 1 records the reporting code; depth 2 or more the outermost one.
TEST_F(ServiceErreurs, RecordedCodeByDepth) {
  PoseArretSurErreur(false);
  // Ln registers itself, so the report is made at depth 1 and its own code, 6, is kept.
  EXPECT_EQ(Ln(0), 0);
  EXPECT_EQ(LisErreur(), 6);

  EntreRoutine(206, "Evalue11");
  // The trail is Evalue11, Puissextended, Ln, so the pending code is 206 from the outermost entry
  // and not the 6 of Ln. The calculation still returns a value.
  EXPECT_EQ(Puissextended(-2, 0.5L), 1);  // Ln at depth 3
  SortRoutine();
  EXPECT_EQ(LisErreur(), 206);

  SignaleErreur(42, "x");  // depth 0
  EXPECT_EQ(LisErreur(), 42);
  EXPECT_EQ(Erreurs.RoutineCourante, "le programme principal");
  EXPECT_EQ(Erreurs.Profondeur, 0u);
}

TEST_F(ServiceErreurs, NoteErreurKeepsPending) {
  NoteErreur(7);
  NoteErreur(9);
  EXPECT_EQ(LisErreur(), 7);
}

// One fatal report: the state set up before it and the exact console line expected after it.
struct CasRapport {
  const char* nom;
  int profondeur;        // routines registered before the report
  Integer16 en_attente;  // code pending before the report
  Integer16 code;
  std::string message;
  std::string ligne;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the structure.
void PrintTo(const CasRapport& c, std::ostream* os) { *os << c.nom; }

class RapportFatal : public test::AvecErreursCapturees,
                     public ::testing::WithParamInterface<CasRapport> {};

TEST_P(RapportFatal, Line) {
  const CasRapport& c = GetParam();
  for (int k = 0; k < c.profondeur; ++k) {
    // Only the outermost entry is called Evalue11, so the expected line shows which level of the
    // trail the report names.
    EntreRoutine(static_cast<Integer16>(200 + k), k == 0 ? "Evalue11" : "Divextended");
  }
  // A code of 0 leaves nothing pending: the cases that pass it expect no mention of an earlier
  // error.
  NoteErreur(c.en_attente);
  // The regime is still the initial one, which stops on errors, so SignaleErreur ends the program
  // here instead of recording the code.
  EXPECT_EQ(test::Sortie([&] { SignaleErreur(c.code, c.message); }), CodeSortieErreur);
  ASSERT_EQ(Capture.Lignes.size(), 2u);
  EXPECT_EQ(Capture.Lignes[0], "");
  EXPECT_EQ(Capture.Lignes[1], c.ligne);
  EXPECT_EQ(Capture.RetoursTexte, 1);
  ASSERT_EQ(Capture.Fins.size(), 1u);
  EXPECT_EQ(Capture.Fins[0], CodeSortieErreur);
  // The report leaves the trail as it was. Exits must match entries exactly, since one more at
  // depth 0 is itself fatal.
  for (int k = 0; k < c.profondeur; ++k) SortRoutine();
}

// At depth 0 the code is shown negative: 6 becomes -6, and -6 stays -6. Inside a routine it keeps
// its sign. A pending 206 adds the closing clause, and a message of 90 characters is cut to 80.
INSTANTIATE_TEST_SUITE_P(
    Cas, RapportFatal,
    ::testing::Values(
        CasRapport{"DivisionDansEvalue", 2, 0, 3, "division r\x82" "elle par z\x82ro",
                   "Erreur fatale 3: 'division réelle par zéro' détectée dans Evalue11."},
        CasRapport{"SansRoutine", 0, 0, 6, "Logarithme",
                   "Erreur fatale -6: 'Logarithme' détectée dans le programme principal."},
        CasRapport{"CodeDejaNegatif", 0, 0, -6, "m",
                   "Erreur fatale -6: 'm' détectée dans le programme principal."},
        CasRapport{"ErreurAnterieure", 1, 206, 5, "Racine",
                   "Erreur fatale 5: 'Racine' détectée dans Evalue11, une erreur 206 s'étant "
                   "produite auparavant."},
        CasRapport{"MessageCoupe", 1, 0, 1, std::string(90, 'm'),
                   "Erreur fatale 1: '" + std::string(80, 'm') + "' détectée dans Evalue11."}),
    [](const auto& info) { return std::string(info.param.nom); });

// An exit without an entry is fatal even in the recording regime. Its message is empty, hence the
// bare ": ." in the line, and the depth stays at 0 instead of wrapping below it.
TEST_F(ServiceErreurs, SortRoutineAtDepthZeroIsInternalFault) {
  PoseArretSurErreur(false);  // ignored by ErreurInterne
  EXPECT_EQ(test::Sortie(SortRoutine), CodeSortieErreur);
  ASSERT_EQ(Capture.Lignes.size(), 2u);
  EXPECT_EQ(Capture.Lignes[1], "Erreur fatale : .");
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
  EXPECT_EQ(Erreurs.Profondeur, 0u);
}

TEST_F(ServiceErreurs, TrailDepthLimit) {
  // The depth is set directly to one below the limit. The next entry fills the last level and is
  // accepted; the one after it is fatal and leaves the depth at ProfondeurMaxi.
  Erreurs.Profondeur = ProfondeurMaxi - 1;
  EntreRoutine(1, "a");
  EXPECT_TRUE(Capture.Fins.empty());
  EXPECT_EQ(test::Sortie([] { EntreRoutine(1, "b"); }), CodeSortieErreur);
  EXPECT_EQ(DerniereLigne(), "Erreur fatale : .");
  EXPECT_EQ(Erreurs.Profondeur, ProfondeurMaxi);
}

TEST_F(ServiceErreurs, InternalErrorText) {
  EXPECT_EQ(test::Sortie([] { ErreurInterne("driver non trouv\x82"); }), CodeSortieErreur);
  EXPECT_EQ(DerniereLigne(), "Erreur fatale : driver non trouvé.");
  // Unlike SignaleErreur and ArretProgramme, an internal error does not ask the host to return to
  // text mode.
  EXPECT_EQ(Capture.RetoursTexte, 0);
}

// What escapes to a program's entry ends it through the service, saying what it was.
TEST_F(ServiceErreurs, ExceptionAtTheEntryEndsThroughTheService) {
  struct Cas {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*lance)();
    const char* ligne;
  };
  const Cas cas[] = {
      {[] { throw std::bad_alloc(); }, "Erreur fatale : mémoire insuffisante."},
      {[] { throw std::runtime_error("trop loin"); }, "Erreur fatale : exception non traitée (trop loin)."},
      {[] { throw 42; }, "Erreur fatale : exception non traitée."},
  };
  for (const Cas& c : cas) {
    // Cleared for each case, so that the last line checked cannot come from the case before.
    Capture.Lignes.clear();
    const auto fin = test::Sortie([&] {
      try {
        c.lance();
      } catch (...) {
        // Must be called inside the handler: it takes no argument and works from the exception
        // being handled.
        ErreurExceptionEnCours();
      }
    });
    EXPECT_EQ(fin, CodeSortieErreur) << c.ligne;
    EXPECT_EQ(DerniereLigne(), c.ligne);
  }
}

// The host's text return and its hook before stopping each run once. A single line is written,
// without the blank line that precedes the other fatal reports.
TEST_F(ServiceErreurs, ArretProgrammeOrder) {
  EXPECT_EQ(test::Sortie(ArretProgramme), CodeSortieErreur);
  EXPECT_EQ(Capture.RetoursTexte, 1);
  EXPECT_EQ(Capture.AvantArrets, 1);
  EXPECT_EQ(Capture.Lignes, std::vector<std::string>{"Erreur fatale en cours de programme..."});
  EXPECT_EQ(Capture.Fins, std::vector<int>{CodeSortieErreur});
}

// The default host: UTF-8 on stderr and exit code 1.
TEST(ErreursDefaut, FatalReportEndsWithCodeOne) {
  // The statement runs in a child process, and the pattern is matched against its stderr.
  // Divextended reports its own code, 3, but under the name of the outermost routine, Evalue11.
  EXPECT_EXIT(
      {
        InitErreurs();
        EntreRoutine(206, "Evalue11");
        Divextended(1, 0);
      },
      ::testing::ExitedWithCode(1),
      "\nErreur fatale 3: 'division réelle par zéro' détectée dans Evalue11\\.\n");
}

TEST(ErreursDefaut, ArretProgrammeEndsWithCodeOne) {
  // The anchors at both ends require stderr to hold this line and nothing else.
  EXPECT_EXIT(
      {
        InitErreurs();
        ArretProgramme();
      },
      ::testing::ExitedWithCode(1), "^Erreur fatale en cours de programme\\.\\.\\.\n$");
}

TEST(ErreursDefaut, InternalFaultEndsWithCodeOne) {
  // The leading newline is the blank line written before the report.
  EXPECT_EXIT(
      {
        InitErreurs();
        SortRoutine();
      },
      ::testing::ExitedWithCode(1), "^\nErreur fatale : \\.\n$");
}

// A host whose end comes back is a fault of the host: nothing runs on after it.
TEST(ErreursDefaut, AHostEndThatComesBackAborts) {
  // TermineProgramme returns here instead of ending the process. The death test passes only if the
  // service then stops by itself with this message on stderr.
  EXPECT_DEATH(
      {
        InitErreurs();
        HoteErreurs hote;
        hote.EcrisLigneConsole = [](const Chaine&) {};
        hote.TermineProgramme = [](int) {};
        InstalleHoteErreurs(hote);
        ArretProgramme();
      },
      "la fin du programme est revenue");
}

}  // namespace
}  // namespace vorn
