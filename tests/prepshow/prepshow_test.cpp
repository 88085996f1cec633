// prepshow driven as a user would: answers on its standard input, then the exact
// text of its standard output, its exit status and the bytes of the list it wrote.
// Each run happens in a fresh temporary directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the program in a child process, feeds it prepared answers and compares what comes back
// with the expected text and bytes. A Bac owns the temporary tree; its lance() writes the answers
// to a file, forks, redirects the three standard streams, executes the program and returns an
// Execution with the exit status and captured text. The table Tous pairs answers with expected
// results and drives the parameterised test, while the tests after it cover old lists, write
// failures and command-line arguments. Expected strings and records are namespace-scope constants
// that Tous reads while it is initialised, so they must stay defined above it.
struct Execution {
  int statut = -1;
  std::string sortie;
  std::string erreurs;
};

// A file that cannot be opened reads as an empty string and raises no error. A test that must tell
// a missing list from an empty one therefore also has to ask fs::exists.
std::string lis_fichier(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

// Opening this way truncates, so earlier content is replaced. The length comes from the string, so
// NUL bytes in the middle are written too.
void ecris_fichier(const fs::path& chemin, const std::string& octets) {
  std::ofstream flux(chemin, std::ios::binary);
  flux << octets;
}

// A fresh directory: `travail` is the program's current directory, `echanges` holds
// its standard streams.
class Bac {
 public:
  Bac() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer rather than a
    // path's constant text.
    std::string modele = (fs::temp_directory_path() / "prepshow-XXXXXX").string();
    const char* cree = ::mkdtemp(modele.data());
    if (cree == nullptr) throw std::runtime_error("mkdtemp");
    // The returned pointer refers to the buffer of `modele`, so the path is copied into the member
    // before that string goes away.
    racine_ = cree;
    fs::create_directory(travail());
    fs::create_directory(racine_ / "echanges");
  }
  ~Bac() {
    std::error_code ignore;
    // The error_code overload keeps a failed removal from throwing out of the destructor. Symbolic
    // links are removed themselves and not followed, which matters for the test that links to
    // /dev/full.
    fs::remove_all(racine_, ignore);
  }
  // Copying is forbidden because two objects holding the same root would both delete it.
  Bac(const Bac&) = delete;
  Bac& operator=(const Bac&) = delete;

  // Kept apart from the stream files so that a test can count the entries here and see nothing but
  // what the program created.
  fs::path travail() const { return racine_ / "travail"; }

  // Runs the program on `entree`. With `limite_octets`, no file it writes may grow past
  // that size (standard output then goes to /dev/null, which has no size).
  Execution lance(const std::string& entree, const std::vector<std::string>& arguments = {},
                  std::optional<rlim_t> limite_octets = std::nullopt) {
    const fs::path echanges = racine_ / "echanges";
    // The answers go through a regular file, not a pipe: the parent needs no writing loop, and the
    // program meets end of input right after the last byte.
    ecris_fichier(echanges / "entree", entree);
    const std::string chemin_entree = (echanges / "entree").string();
    // Under a size limit the captured output would itself count as a growing file, so it is sent
    // to a device instead. Reading that device back gives an empty string, so `sortie` says
    // nothing in limited runs.
    const std::string chemin_sortie =
        limite_octets ? std::string("/dev/null") : (echanges / "sortie").string();
    const std::string chemin_erreurs = (echanges / "erreurs").string();
    const std::string dossier = travail().string();
    // The program path becomes argv[0], and it is also the path given to execv. The strings are
    // owned here for the whole call because argv only points into them.
    std::vector<std::string> mots{PREPSHOW_PATH};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Pointers are taken once `mots` has its final size; a later insertion could move the strings
    // and leave them dangling.
    for (std::string& mot : mots) argv.push_back(mot.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    // Paths and argv are built before the fork, so the child has only system calls left to make
    // before it is replaced.
    const pid_t fils = ::fork();
    if (fils == 0) {
      const int e = ::open(chemin_entree.c_str(), O_RDONLY);
      const int s = ::open(chemin_sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int r = ::open(chemin_erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Redirection and directory change must all succeed before the program starts. Status 126
      // marks a failed set-up, and _exit leaves without running the test process's exit handlers
      // or flushing its inherited buffers a second time.
      if (e < 0 || s < 0 || r < 0 || ::chdir(dossier.c_str()) != 0 || ::dup2(e, 0) < 0 ||
          ::dup2(s, 1) < 0 || ::dup2(r, 2) < 0) {
        ::_exit(126);
      }
      // Applied in the child alone, after the stream files are opened, so the test process keeps
      // its own limits. Both the ignored signal and the limit survive execv.
      if (limite_octets) {
        // Soft and hard limits are equal, so an unprivileged program cannot raise its own limit
        // again.
        const rlimit limite{*limite_octets, *limite_octets};
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        // 125 for a refused limit, 126 for failed redirection and 127 for a failed execv all
        // differ from the 0, 1 and 2 that the tests expect, so a launch problem cannot pass as a
        // program result.
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) ::_exit(125);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    // `statut` starts at -1 and keeps that value if fork or waitpid fails, which matches no
    // expected status.
    Execution execution;
    int etat = 0;
    if (fils > 0 && ::waitpid(fils, &etat, 0) == fils) {
      // A death by signal is folded into the same number as shells do: SIGSEGV, signal 11, gives
      // 139.
      execution.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
    }
    // Read after waitpid, when the child has finished writing.
    execution.sortie = lis_fichier(chemin_sortie);
    execution.erreurs = lis_fichier(chemin_erreurs);
    return execution;
  }

 private:
  fs::path racine_;
};

// --- What the program says, line by line -----------------------------------------

const std::string Titre =
    "Préparation d'un show d'images crées avec vorn1 et 2\n"
    "Combien d'images voulez vous présenter ? (0 pour sortir)\n";
// Comparison is byte for byte, so accents, spaces and line ends in these constants are part of
// what is checked.
const std::string QuestionListe =
    "Nom du fichier sur lequel sauver l'ordre de présentation\n"
    "(sans extension) ?\n";
// Expected from the second image on; the first has nothing before it to erase, and its
// superposition byte stays 0.
const std::string QuestionEffacer = "Cette image devra:\n" + std::string(20, ' ') +
                                    "1) effacer la précédente\n" + std::string(20, ' ') +
                                    "2) s'y superposer\n"
                                    "(taper 1 ou 2)\n";
// Expected for each image, after the erase question where there is one. The answer 1 ends the
// questions for that image.
const std::string QuestionApparition = "Cette image apparaitra:\n" + std::string(23, ' ') +
                                       "1) lors de l'appui d'une touche\n" +
                                       std::string(23, ' ') +
                                       "2) aprés un délai réglable\n"
                                       "(taper 1 ou 2)\n";
// Follows the appearance question when its answer is an integer other than 1.
const std::string QuestionDelai = "Delai d'attente en ms (valeur entiére SVP!) ?\n";

// Numbering starts at 1, so a run of two images shows n°1 and then n°2.
std::string QuestionImage(int numero) {
  return "Nom (sans extension) de l'image n°" + std::to_string(numero) + " ?\n";
}

// `nom` is the name as typed, in UTF-8 and without extension: the first line adds .shw, the second
// leaves it bare. A run of zero images or one that fails must not show this text.
std::string Fin(const std::string& nom) {
  return "Serie de présentations stockée sur " + nom +
         ".shw\n"
         "Pour lancer la représentation, tapez SHOW " +
         nom + "\n";
}

// One 260-byte record; `nom` is the stored name in code page 437, ".pic" included.
std::string Enregistrement(const std::string& nom, int superpose, int sur_touche, int delai_ms) {
  // Filling with zeros first means that the bytes after the name must be zero in the program's
  // file too.
  std::string octets(260, '\0');
  // The name is stored with its length in front. For "a.pic" byte 0 is 5 and bytes 1 to 5 hold the
  // text.
  octets[0] = static_cast<char>(nom.size());
  // Replaces as many bytes as it inserts, so the size stays 260. The name may have at most 255
  // bytes, or it would run into the fields from 256 on; 251 characters plus ".pic" reach that
  // bound exactly.
  octets.replace(1, nom.size(), nom);
  octets[256] = static_cast<char>(superpose);
  octets[257] = static_cast<char>(sur_touche);
  // Low byte first: 1500 is 0x05DC, stored as DC 05. A negative delay is given here as its 16-bit
  // pattern, so -32768 is written 0x8000.
  octets[258] = static_cast<char>(delai_ms & 0xFF);
  octets[259] = static_cast<char>((delai_ms >> 8) & 0xFF);
  return octets;
}

// Repeats the whole string, not one byte: "é" takes two bytes in UTF-8, so 251 repetitions make
// 502 bytes of input but 251 characters. A count of zero or less gives an empty string.
std::string Repete(const std::string& motif, int fois) {
  std::string texte;
  for (int i = 0; i < fois; ++i) texte += motif;
  return texte;
}

// --- The table of runs -----------------------------------------------------------

struct Cas {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of
  // characters GoogleTest accepts there.
  const char* nom;
  // One answer per line. A case with a NUL inside must give the length explicitly, as the 13 bytes
  // of the last case do, since a plain literal would stop at the NUL.
  std::string entree;
  std::string sortie;                      // the whole standard output
  // An empty string and nullopt differ: the first demands an existing file of zero bytes, as after
  // a count of 0.
  std::optional<std::string> contenu;      // bytes of `fichier`; nullopt: must not exist
  std::string erreur = "";                 // empty: success; else a part of the message
  // Relative to the working directory. In the NUL case it names "li.shw", to show that the name
  // was not cut at the NUL and used.
  std::string fichier = "liste.shw";
};

// Also what the list must still hold when the second image of a run is refused.
const std::string A1 = Enregistrement("a.pic", 0, 1, 0);  // "a", on a key press

// Answers come in the order count, list name, then for each image its name, the erase choice from
// the second image on, the appearance choice and perhaps a delay. In "2, liste, a, 1, b, 2, 2,
// 1500" image a waits for a key, while b is superposed and shown after 1500 ms. Only 1 means erase
// or key press; other integers, even 0 or -1, take the second option. In the failing cases the
// expected output stops right after the question whose answer was refused.
const std::vector<Cas> Tous = {
    // Counts.
    {.nom = "ZeroImageLaisseUneListeVideSansConclusion",
     .entree = "0\nliste\n",
     .sortie = Titre + QuestionListe,
     .contenu = ""},
    {.nom = "NombreNegatifLaisseUneListeVideEtConclut",
     .entree = "-3\nliste\n",
     .sortie = Titre + QuestionListe + Fin("liste"),
     .contenu = ""},
    {.nom = "UneImageSansQuestionEffacer",
     .entree = "1\nliste\nsoleil\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = Enregistrement("soleil.pic", 0, 1, 0)},
    {.nom = "PremiereImageAuDelaiGardeSuperposeNul",
     .entree = "1\nliste\na\n2\n500\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai +
               Fin("liste"),
     .contenu = Enregistrement("a.pic", 0, 0, 500)},

    // Choices.
    {.nom = "EffacerPuisTouche",
     .entree = "2\nliste\na\n1\nb\n1\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2) +
               QuestionEffacer + QuestionApparition + Fin("liste"),
     .contenu = A1 + Enregistrement("b.pic", 0, 1, 0)},
    {.nom = "SuperposerPuisDelai",
     .entree = "2\nliste\na\n1\nb\n2\n2\n1500\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2) +
               QuestionEffacer + QuestionApparition + QuestionDelai + Fin("liste"),
     .contenu = A1 + Enregistrement("b.pic", 1, 0, 1500)},
    {.nom = "AutreReponseQueUnSuperposeEtDemandeUnDelai",
     .entree = "3\nliste\na\n3\n7\nb\n3\n0\n8\nc\n-1\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai +
               QuestionImage(2) + QuestionEffacer + QuestionApparition + QuestionDelai +
               QuestionImage(3) + QuestionEffacer + QuestionApparition + Fin("liste"),
     .contenu = Enregistrement("a.pic", 0, 0, 7) + Enregistrement("b.pic", 1, 0, 8) +
                Enregistrement("c.pic", 1, 1, 0)},
    {.nom = "DelaiNulGardeNul",
     .entree = "1\nliste\na\n2\n0\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai +
               Fin("liste"),
     .contenu = Enregistrement("a.pic", 0, 0, 0)},
    {.nom = "DelaisAuxBornesDes16Bits",
     .entree = "3\nliste\na\n2\n32767\nb\n1\n2\n-32768\nc\n1\n2\n-1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai +
               QuestionImage(2) + QuestionEffacer + QuestionApparition + QuestionDelai +
               QuestionImage(3) + QuestionEffacer + QuestionApparition + QuestionDelai +
               Fin("liste"),
     .contenu = Enregistrement("a.pic", 0, 0, 0x7FFF) + Enregistrement("b.pic", 0, 0, 0x8000) +
                Enregistrement("c.pic", 0, 0, 0xFFFF)},

    // How answer lines are read.
    {.nom = "EntierSuiviDuResteDeLaLigne",
     .entree = "  1 image\nliste\na\n\t+2\tsvp\n250 ms\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai +
               Fin("liste"),
     .contenu = Enregistrement("a.pic", 0, 0, 250)},
    {.nom = "FinsDeLigneWindows",
     .entree = "1\r\nliste\r\na\r\n1\r\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = A1},
    {.nom = "DerniereLigneSansFinDeLigne",
     .entree = "1\nliste\na\n1",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = A1},
    {.nom = "NomGardeSesEspaces",
     .entree = "1\nliste\n a b \n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = Enregistrement(" a b .pic", 0, 1, 0)},

    // Names in code page 437, and their length.
    {.nom = "NomAccentueEnPage437",
     .entree = "1\nliste\nété°ÇÿΣ\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = Enregistrement("\x82t\x82\xF8\x80\x98\xE4.pic", 0, 1, 0)},
    {.nom = "NomDe251CaracteresAccentues",
     .entree = "1\nliste\n" + Repete("é", 251) + "\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + Fin("liste"),
     .contenu = Enregistrement(Repete("\x82", 251) + ".pic", 0, 1, 0)},
    {.nom = "ListeAuNomAccentue",
     .entree = "1\nprésentation\na\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition +
               Fin("présentation"),
     .contenu = A1,
     .fichier = "présentation.shw"},

    // Unusable answers: the run stops, the list keeps its whole records.
    {.nom = "NombreNonEntier",
     .entree = "abc\nliste\n",
     .sortie = Titre,
     .contenu = std::nullopt,
     .erreur = "« abc »"},
    {.nom = "NombreSuiviDeLettres",
     .entree = "12abc\nliste\n",
     .sortie = Titre,
     .contenu = std::nullopt,
     .erreur = "« 12abc »"},
    {.nom = "NombreVide",
     .entree = "\nliste\n",
     .sortie = Titre,
     .contenu = std::nullopt,
     .erreur = "réponse vide"},
    {.nom = "NombreHorsDes16Bits",
     .entree = "40000\nliste\n",
     .sortie = Titre,
     .contenu = std::nullopt,
     .erreur = "« 40000 »"},
    {.nom = "ChoixNonEntierApresUnEnregistrement",
     .entree = "2\nliste\na\n1\nb\nx\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2) +
               QuestionEffacer,
     .contenu = A1,
     .erreur = "« x »"},
    {.nom = "DelaiHorsDes16Bits",
     .entree = "2\nliste\na\n1\nb\n1\n2\n40000\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2) +
               QuestionEffacer + QuestionApparition + QuestionDelai,
     .contenu = A1,
     .erreur = "« 40000 »"},
    {.nom = "DelaiNegatifHorsDes16Bits",
     .entree = "1\nliste\na\n2\n-32769\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai,
     .contenu = std::nullopt,
     .erreur = "« -32769 »"},
    {.nom = "DelaiDecimal",
     .entree = "1\nliste\na\n2\n1.5\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionDelai,
     .contenu = std::nullopt,
     .erreur = "« 1.5 »"},
    {.nom = "FinAvantLeNomDeLaListe",
     .entree = "1\n",
     .sortie = Titre + QuestionListe,
     .contenu = std::nullopt,
     .erreur = "fin de l'entrée"},
    {.nom = "FinAvantLaDerniereReponse",
     .entree = "2\nliste\na\n1\nb\n2\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2) +
               QuestionEffacer + QuestionApparition,
     .contenu = A1,
     .erreur = "fin de l'entrée"},
    {.nom = "NomHorsDeLaPage437",
     .entree = "2\nliste\na\n1\nnuit日\n1\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1) + QuestionApparition + QuestionImage(2),
     .contenu = A1,
     .erreur = "« 日 »"},
    {.nom = "NomEnUtf8Invalide",
     .entree = "1\nliste\na\xE9t\xE9\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1),
     .contenu = std::nullopt,
     .erreur = "0xE9"},
    {.nom = "NomDe252Caracteres",
     .entree = "1\nliste\n" + Repete("é", 252) + "\n1\n",
     .sortie = Titre + QuestionListe + QuestionImage(1),
     .contenu = std::nullopt,
     .erreur = "252"},
    {.nom = "NomDeListeAvecOctetNul",
     .entree = std::string("1\nli\0ste\na\n1\n", 13),
     .sortie = Titre + QuestionListe,
     .contenu = std::nullopt,
     .erreur = "octet nul",
     .fichier = "li.shw"},
};

// GoogleTest finds this overload by argument type and prints the case name for a parameter, in
// place of a dump of the structure's bytes.
void PrintTo(const Cas& cas, std::ostream* flux) { *flux << cas.nom; }

// Needs no state: each case builds its own Bac, so no list passes from one run to the next.
class Dialogue : public testing::TestWithParam<Cas> {};

TEST_P(Dialogue, OutputStatusAndFile) {
  const Cas& cas = GetParam();
  Bac bac;
  const Execution execution = bac.lance(cas.entree);

  // Holds for failing cases too, so it also shows how far the dialogue went before stopping.
  EXPECT_EQ(execution.sortie, cas.sortie);
  if (cas.erreur.empty()) {
    EXPECT_EQ(execution.statut, 0);
    // Success must be silent on the error stream.
    EXPECT_EQ(execution.erreurs, "");
  } else {
    EXPECT_EQ(execution.statut, 1);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(execution.erreurs.rfind("prepshow: ", 0), 0u) << execution.erreurs;
    EXPECT_NE(execution.erreurs.find(cas.erreur), std::string::npos) << execution.erreurs;
  }

  const fs::path liste = bac.travail() / cas.fichier;
  if (cas.contenu) {
    // Asserted before reading, because a missing file would read as empty and satisfy the cases
    // that expect an empty list.
    ASSERT_TRUE(fs::exists(liste));
    EXPECT_EQ(lis_fichier(liste), *cas.contenu);
  } else {
    EXPECT_FALSE(fs::exists(liste));
  }
  // Nothing but the list is ever written.
  std::size_t nombre = 0;
  for ([[maybe_unused]] const auto& entree : fs::directory_iterator(bac.travail())) ++nombre;
  // Catches stray files, such as a temporary one left behind after a failure.
  EXPECT_EQ(nombre, cas.contenu ? 1u : 0u);
}

// The generator turns each case into a test of its own, named for instance
// Prepshow/Dialogue.OutputStatusAndFile/NombreVide.
INSTANTIATE_TEST_SUITE_P(Prepshow, Dialogue, testing::ValuesIn(Tous),
                         [](const testing::TestParamInfo<Cas>& info) { return info.param.nom; });

// --- The whole dialogue as it appears on the console -------------------------------

TEST(Console, TranscriptOfTwoImages) {
  Bac bac;
  // Image 1 is lune on a key press; image 2 is soleil, superposed, after 3000 ms.
  const Execution execution = bac.lance("2\ndemo\nlune\n1\nsoleil\n2\n2\n3000\n");
  EXPECT_EQ(execution.statut, 0);
  // Written out in full instead of from the shared constants, so a mistake in one of those cannot
  // hide itself here.
  EXPECT_EQ(execution.sortie,
            "Préparation d'un show d'images crées avec vorn1 et 2\n"
            "Combien d'images voulez vous présenter ? (0 pour sortir)\n"
            "Nom du fichier sur lequel sauver l'ordre de présentation\n"
            "(sans extension) ?\n"
            "Nom (sans extension) de l'image n°1 ?\n"
            "Cette image apparaitra:\n"
            "                       1) lors de l'appui d'une touche\n"
            "                       2) aprés un délai réglable\n"
            "(taper 1 ou 2)\n"
            "Nom (sans extension) de l'image n°2 ?\n"
            "Cette image devra:\n"
            "                    1) effacer la précédente\n"
            "                    2) s'y superposer\n"
            "(taper 1 ou 2)\n"
            "Cette image apparaitra:\n"
            "                       1) lors de l'appui d'une touche\n"
            "                       2) aprés un délai réglable\n"
            "(taper 1 ou 2)\n"
            "Delai d'attente en ms (valeur entiére SVP!) ?\n"
            "Serie de présentations stockée sur demo.shw\n"
            "Pour lancer la représentation, tapez SHOW demo\n");
  // 3000 is 0x0BB8, so the second record ends with B8 0B.
  EXPECT_EQ(lis_fichier(bac.travail() / "demo.shw"),
            Enregistrement("lune.pic", 0, 1, 0) + Enregistrement("soleil.pic", 1, 0, 3000));
}

// --- The list file on disk -------------------------------------------------------

TEST(FichierListe, ReplacesAnExistingList) {
  Bac bac;
  // 1000 bytes is longer than the single 260-byte record to come, so writing over the old file
  // without shortening it would leave 740 bytes of x.
  ecris_fichier(bac.travail() / "liste.shw", std::string(1000, 'x'));
  const Execution execution = bac.lance("1\nliste\na\n1\n");
  EXPECT_EQ(execution.statut, 0);
  EXPECT_EQ(lis_fichier(bac.travail() / "liste.shw"), A1);
}

TEST(FichierListe, FailureBeforeTheFirstImageKeepsTheOldList) {
  Bac bac;
  ecris_fichier(bac.travail() / "liste.shw", A1);
  // The list name is accepted and the delay 1.5 refused, before one whole image has been
  // described. The old list must therefore not be emptied as soon as its name is known.
  const Execution execution = bac.lance("1\nliste\na\n2\n1.5\n");
  EXPECT_EQ(execution.statut, 1);
  EXPECT_EQ(lis_fichier(bac.travail() / "liste.shw"), A1);
}

TEST(FichierListe, MissingFolderStopsBeforeTheImages) {
  Bac bac;
  const Execution execution = bac.lance("1\nabsent/liste\na\n1\n");
  EXPECT_EQ(execution.statut, 1);
  // The folder problem must show up before the first image is asked for, so the user does not
  // describe images that cannot be saved.
  EXPECT_EQ(execution.sortie, Titre + QuestionListe);
  EXPECT_NE(execution.erreurs.find("absent/liste.shw"), std::string::npos) << execution.erreurs;
  EXPECT_FALSE(fs::exists(bac.travail() / "absent"));
}

TEST(FichierListe, WriteErrorReportedWithoutConclusion) {
  // The device is particular to some systems, so the test is skipped where it is absent.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Bac bac;
  // Opening /dev/full succeeds and writing fails with "no space left". The link gives it the .shw
  // name that the program will open.
  fs::create_symlink("/dev/full", bac.travail() / "plein.shw");
  const Execution execution = bac.lance("2\nplein\na\n1\nb\n1\n1\n");
  EXPECT_EQ(execution.statut, 1);
  // Output ends after the questions for image 1, so the error has to surface when that record is
  // written, not when the file is closed at the end.
  EXPECT_EQ(execution.sortie, Titre + QuestionListe + QuestionImage(1) + QuestionApparition);
  EXPECT_NE(execution.erreurs.find("plein.shw"), std::string::npos) << execution.erreurs;
}

TEST(FichierListe, InterruptedWriteLeavesNoPartialRecord) {
  Bac bac;
  // Room for two records and a third of the next one.
  const Execution execution =
      bac.lance("3\nliste\na\n1\nb\n1\n1\nc\n1\n1\n", {}, 2 * 260 + 80);
  // The limit is 600 bytes: two records take 520, and the third would end at 780, so its write
  // cannot complete.
  EXPECT_EQ(execution.statut, 1);
  EXPECT_NE(execution.erreurs.find("garde les 2 premières images"), std::string::npos)
      << execution.erreurs;
  // The list must be back to 520 bytes, without the 80 that still fitted. Standard output is not
  // checked, since a limited run discards it.
  EXPECT_EQ(lis_fichier(bac.travail() / "liste.shw"), A1 + Enregistrement("b.pic", 0, 1, 0));
}

// --- Command line ----------------------------------------------------------------

TEST(LigneDeCommande, HelpWithoutAskingAnything) {
  Bac bac;
  // Valid answers are supplied on purpose: if the dialogue started anyway, it would print its
  // question and leave a list behind.
  const Execution execution = bac.lance("1\nliste\na\n1\n", {"--help"});
  EXPECT_EQ(execution.statut, 0);
  EXPECT_EQ(execution.sortie.rfind("Usage : prepshow", 0), 0u) << execution.sortie;
  EXPECT_EQ(execution.sortie.find("Combien"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(bac.travail()));
}

TEST(LigneDeCommande, ShortHelpAndVersion) {
  // Hides the outer Cas within this test; these runs vary the arguments, not the answers.
  struct Cas {
    std::vector<std::string> arguments;
    int statut;
    // Compared as a prefix. The empty one fits all output, so for that row the checks that count
    // are the status and the empty folder.
    std::string debut_sortie;
  };
  const Cas cas[] = {
      {{"-h"}, 0, "Usage : prepshow"},
      {{"--version"}, 0, "prepshow " VORN_VERSION "\n"},
      {{"-h", "--help"}, 2, ""},  // -h is the short form only when alone
  };
  for (const Cas& c : cas) {
    // A new directory for each row, so a file left by one cannot affect the emptiness check of the
    // next.
    Bac bac;
    const Execution execution = bac.lance("1\nliste\na\n1\n", c.arguments);
    EXPECT_EQ(execution.statut, c.statut) << c.arguments.front();
    EXPECT_EQ(execution.sortie.rfind(c.debut_sortie, 0), 0u) << execution.sortie;
    EXPECT_TRUE(fs::is_empty(bac.travail()));
  }
}

TEST(LigneDeCommande, UnknownArgumentRefused) {
  Bac bac;
  const Execution execution = bac.lance("1\nliste\na\n1\n", {"liste"});
  // Wrong usage gives 2, whereas an unusable answer or a failed write gives 1.
  EXPECT_EQ(execution.statut, 2);
  EXPECT_EQ(execution.sortie, "");
  EXPECT_NE(execution.erreurs.find("« liste »"), std::string::npos) << execution.erreurs;
  EXPECT_TRUE(fs::is_empty(bac.travail()));
}

}  // namespace
