// Bench of the whole-program tests (see banc_programmes.h): the command line
// of a run is built for the shell, so every path and argument is quoted.
#include "banc_programmes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorn::banc {

const std::string xvfb_run = VORN_XVFB_RUN;

int compte(const Execution& e, const std::string& texte) {
  const std::string fin = " \"" + texte + "\"";
  int n = 0;
  for (const std::string& l : e.trace) {
    n += l.size() > fin.size() && l.compare(0, 5, "text ") == 0 && l.compare(l.size() - fin.size(), fin.size(), fin) == 0;
  }
  return n;
}

std::string lis_fichier(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

std::string entre_apostrophes(const std::string& s) {
  std::string r = "'";
  for (const char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

int pixel(const ImageLue& i, int x, int y) {
  if (x < 0 || y < 0 || x >= i.largeur || y >= i.hauteur) return -1;
  return i.couleurs[static_cast<std::size_t>(y) * static_cast<std::size_t>(i.largeur) + static_cast<std::size_t>(x)];
}

void BancProgramme::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps apart runs of several builds at the same time.
  std::string nom = prefixe_ + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(getpid());
  for (char& c : nom) {
    if (c == '/') c = '_';
  }
  repertoire_ = fs::temp_directory_path() / nom;
  fs::remove_all(repertoire_);
  fs::create_directories(repertoire_);
}

void BancProgramme::TearDown() { fs::remove_all(repertoire_); }

Execution BancProgramme::lance(const std::string& programme, const std::vector<std::string>& options,
                               const std::vector<std::string>& arguments, const std::string& script, bool fenetre) {
  std::ofstream(repertoire_ / "script.txt") << script;
  std::string commande = "cd " + entre_apostrophes(repertoire_.string()) + " && timeout 120 ";
  // The X client and D-Bus libraries that SDL loads keep some memory to the
  // end of the process: leak checking is for the headless runs.
  if (fenetre) commande += "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + entre_apostrophes(xvfb_run) + " -a ";
  commande += entre_apostrophes(programme);
  if (!fenetre) commande += " --headless";
  commande += " --script=script.txt --trace=trace.txt";
  for (const std::string& o : options) commande += " " + entre_apostrophes(o);
  for (const std::string& a : arguments) commande += " " + entre_apostrophes(a);
  commande += " > sortie.txt 2> erreurs.txt";
  const int statut = std::system(commande.c_str());
  Execution e;
  e.code = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  std::istringstream lignes(lis_fichier(repertoire_ / "trace.txt"));
  for (std::string l; std::getline(lignes, l);) e.trace.push_back(l);
  e.sortie = lis_fichier(repertoire_ / "sortie.txt");
  e.erreurs = lis_fichier(repertoire_ / "erreurs.txt");
  return e;
}

ImageLue BancProgramme::image(const std::string& nom) {
  ImageLue i;
  std::string erreur;
  EXPECT_TRUE(LisInstantane((repertoire_ / nom).string(), i, erreur)) << nom << ": " << erreur;
  return i;
}

}  // namespace vorn::banc
