// Opening without blocking: each kind of thing a path may name, for each kind
// of open.
#include "base/ouverture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/repertoire_sortes.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class Ouverture : public essais::RepertoireDeChaqueSorte {};

TEST_F(Ouverture, EachKindOfPathForEachKindOfOpen) {
  struct Cas {
    const char* nom;
    int drapeaux;
    SorteFichier sorte;
    bool ouvert;
  };
  // Each row asks for one kind: the same tube is refused as Ordinaire, even with O_CREAT, and
  // opens for reading as Tube.
  const Cas cas[] = {
      {"fichier", O_RDONLY, SorteFichier::Ordinaire, true},
      {"lien", O_RDONLY, SorteFichier::Ordinaire, true},
      {"absent", O_RDONLY, SorteFichier::Ordinaire, false},
      {"tube", O_RDONLY, SorteFichier::Ordinaire, false},
      {"tube", O_WRONLY, SorteFichier::Ordinaire, false},
      {"tube", O_WRONLY | O_CREAT, SorteFichier::Ordinaire, false},
      {"tube", O_RDONLY, SorteFichier::Tube, true},       // no writer: reads as empty
      {"tube", O_WRONLY, SorteFichier::Tube, false},      // no reader: refused at once
      {"tube", O_WRONLY, SorteFichier::Peripherique, false},
      {"dossier", O_RDONLY, SorteFichier::Ordinaire, false},
      {"dossier", O_RDONLY, SorteFichier::Tube, false},
      {"/dev/null", O_WRONLY, SorteFichier::Ordinaire, false},
      {"/dev/null", O_WRONLY, SorteFichier::Peripherique, true},
      {"nouveau", O_WRONLY | O_CREAT, SorteFichier::Ordinaire, true},
  };
  struct stat nul {};
  // A successful stat is not enough: with a regular file at /dev/null the two rows that name it
  // would no longer hold, so it must be a character device.
  const bool nul_peripherique = ::stat("/dev/null", &nul) == 0 && S_ISCHR(nul.st_mode);
  for (const Cas& c : cas) {
    const std::string p = c.nom[0] == '/' ? std::string(c.nom) : chemin(c.nom);
    SCOPED_TRACE(p);
    if (c.nom[0] == '/' && !nul_peripherique) continue;  // a host whose /dev/null was replaced
    const int fd = OuvreDescripteur(p, c.drapeaux, c.sorte);
    EXPECT_EQ(fd >= 0, c.ouvert);
    // The descriptor is closed before the next row because a read end of the tube left open would
    // count as a reader, and the O_WRONLY row with SorteFichier::Tube, which expects a refusal,
    // could then open.
    if (fd >= 0) {
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // handed over in blocking mode
      ::close(fd);
    }
  }
  // The O_CREAT row must not have replaced the tube with a regular file.
  EXPECT_TRUE(fs::is_fifo(repertoire_ / "tube"));
  EXPECT_TRUE(EstFichierOrdinaire(chemin("fichier")));
  EXPECT_FALSE(EstFichierOrdinaire(chemin("tube")));
  EXPECT_FALSE(EstFichierOrdinaire(chemin("dossier")));
}

TEST_F(Ouverture, StreamsReadFilesAndRefuseTheRest) {
  const Flux f(OuvreFlux(chemin("fichier"), "rb"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f.get()), 'a');
  EXPECT_EQ(Flux(OuvreFlux(chemin("tube"), "rb")), nullptr);
  EXPECT_EQ(Flux(OuvreFlux(chemin("tube"), "wb")), nullptr);
  // The path is the one that opened above, so it is the mode "x" that must cause this refusal.
  EXPECT_EQ(Flux(OuvreFlux(chemin("fichier"), "x")), nullptr);

  LectureFichier lecture(chemin("fichier"));
  ASSERT_TRUE(lecture.ouvert());
  std::string a, b, c;
  // The file holds two lines: && reads them in order, a third read must fail, and joined without
  // their newline they give abcdef.
  EXPECT_TRUE(std::getline(lecture, a) && std::getline(lecture, b));
  EXPECT_FALSE(std::getline(lecture, c));
  EXPECT_EQ(a + b, "abcdef");
  // A reader that did not open must fail at its first getline instead of waiting for a writer.
  LectureFichier tube(chemin("tube"));
  EXPECT_FALSE(tube.ouvert());
  EXPECT_FALSE(std::getline(tube, c));
}

}  // namespace
}  // namespace vorn
