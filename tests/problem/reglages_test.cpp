// The 18-byte settings record: decoding, defaults kept, and reading from a file.
#include "problem/reglages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vorn {
namespace {

// Lays out 16-bit words, low byte first, as in the record: 0x100 gives 00 01 and -32768 gives 00
// 80.
std::vector<std::uint8_t> mots(std::initializer_list<int> valeurs) {
  std::vector<std::uint8_t> octets;
  for (const int v : valeurs) {
    octets.push_back(static_cast<std::uint8_t>(v & 0xFF));
    octets.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return octets;
}

TEST(Reglages, OnlyTheFirstRecordRead) {
  // A full record followed by a second one, 36 bytes in all. Extra bytes are no error, and the
  // ones after byte 18 must not replace what was read.
  std::vector<std::uint8_t> octets = mots({0, 15, 15, 7, 4, 4, 4, 4, 4});
  const std::vector<std::uint8_t> suite = mots({1, 1, 1, 1, 1, 1, 1, 1, 1});
  octets.insert(octets.end(), suite.begin(), suite.end());
  Reglages r;
  ASSERT_EQ(DecodeReglages(octets, r), StatutReglages::Lu);
  EXPECT_EQ(r.CouleurFond, 0);
  EXPECT_EQ(r.CouleurTexte, 15);
  EXPECT_EQ(r.CouleurCadre, 15);
  EXPECT_EQ(r.CouleurOmbre, 7);
  EXPECT_EQ(r.CouleurCourbe, (std::array<Integer16, 5>{4, 4, 4, 4, 4}));
}

// The caller's defaults in r: a short record leaves them all, a word outside
// 0..15 leaves its own and the others are taken.
TEST(Reglages, OutOfRangeWordKeepsItsDefault) {
  struct Cas {
    std::vector<std::uint8_t> octets;
    StatutReglages attendu;
    std::array<Integer16, 4> boites;
    std::array<Integer16, 5> courbes;
  };
  // Eight words are too short by one and nothing is taken, not even the valid ones. From nine on
  // each word is judged alone: HorsLimites reports that at least one was left out, as with 0x100
  // or -32768, and the rest still count. The box defaults 1, 14, 14, 8 come from Reglages itself.
  const Cas cas[] = {
      {{}, StatutReglages::TropCourt, {1, 14, 14, 8}, {3, 9, 10, 7, 6}},
      {mots({0, 15, 15, 7, 4, 4, 4, 4}), StatutReglages::TropCourt, {1, 14, 14, 8}, {3, 9, 10, 7, 6}},
      {mots({0, 15, 15, 7, 4, 4, 4, 4, 16}), StatutReglages::HorsLimites, {0, 15, 15, 7}, {4, 4, 4, 4, 6}},
      {mots({-1, 15, 15, 7, 4, 4, 4, 4, 4}), StatutReglages::HorsLimites, {1, 15, 15, 7}, {4, 4, 4, 4, 4}},
      {mots({0, 16, 15, 0x100, 4, -32768, 4, 4, 4}), StatutReglages::HorsLimites, {0, 14, 15, 8},
       {4, 9, 4, 4, 4}},
      {mots({16, 16, 16, 16, 16, 16, 16, 16, 16}), StatutReglages::HorsLimites, {1, 14, 14, 8}, {3, 9, 10, 7, 6}},
      {mots({0, 0, 0, 0, 15, 15, 15, 15, 15}), StatutReglages::Lu, {0, 0, 0, 0}, {15, 15, 15, 15, 15}},
  };
  for (const Cas& c : cas) {
    Reglages r;
    // Set again for each row, because the expected values rest on these defaults and not on what
    // the previous row left.
    r.CouleurCourbe = {3, 9, 10, 7, 6};
    EXPECT_EQ(DecodeReglages(c.octets, r), c.attendu) << c.octets.size();
    EXPECT_EQ((std::array<Integer16, 4>{r.CouleurFond, r.CouleurTexte, r.CouleurCadre, r.CouleurOmbre}), c.boites)
        << c.octets.size();
    EXPECT_EQ(r.CouleurCourbe, c.courbes) << c.octets.size();
  }
}

TEST(Reglages, FileReading) {
  // The process number in the name keeps test processes running at the same time out of each
  // other's directory.
  const auto dossier = std::filesystem::temp_directory_path() / ("vorn-reglages-" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  const auto chemin = dossier / "couleurs.sav";
  {
    // The inner block closes the stream, which puts the bytes on disk before LitReglages opens the
    // file.
    std::ofstream f(chemin, std::ios::binary);
    // All nine values differ and are in range, so a word read from the wrong place shows: the
    // fourth is 5 and the ninth, CouleurCourbe[4] counted from 0, is 10.
    const std::vector<std::uint8_t> octets = mots({2, 3, 4, 5, 6, 7, 8, 9, 10});
    f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  }
  Reglages r;
  EXPECT_EQ(LitReglages(chemin.string(), r), StatutReglages::Lu);
  EXPECT_EQ(r.CouleurOmbre, 5);
  EXPECT_EQ(r.CouleurCourbe[4], 10);
  EXPECT_EQ(LitReglages((dossier / "absent.sav").string(), r), StatutReglages::Absent);
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace vorn
