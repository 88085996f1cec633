// Reading a settings record: the file is read in one go (at most the first
// record), then the nine words are decoded and checked to be colour numbers
// before anything takes them. A short or out-of-range record is refused as a
// whole, so a caller always holds either the file's colours or its defaults.
#include "entry/reglages.h"

#include <cstdio>
#include <memory>

namespace vorn {

namespace {

Integer16 mot_lu(std::span<const std::uint8_t> octets, std::size_t position) {
  return static_cast<Integer16>(static_cast<std::uint16_t>(octets[position]) |
                                static_cast<std::uint16_t>(octets[position + 1] << 8));
}

struct fermeture_fichier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

StatutReglages DecodeReglages(std::span<const std::uint8_t> octets, Reglages& r) {
  if (octets.size() < TailleReglages) return StatutReglages::TropCourt;
  std::array<Integer16, 9> mots{};
  for (std::size_t i = 0; i < mots.size(); ++i) {
    mots[i] = mot_lu(octets, 2 * i);
    if (mots[i] < 0 || mots[i] > 15) return StatutReglages::HorsLimites;
  }
  r.CouleurFond = mots[0];
  r.CouleurTexte = mots[1];
  r.CouleurCadre = mots[2];
  r.CouleurOmbre = mots[3];
  for (std::size_t i = 0; i < r.CouleurCourbe.size(); ++i) r.CouleurCourbe[i] = mots[4 + i];
  return StatutReglages::Lu;
}

StatutReglages LitReglages(const std::string& chemin, Reglages& r) {
  std::unique_ptr<std::FILE, fermeture_fichier> f(std::fopen(chemin.c_str(), "rb"));
  if (!f) return StatutReglages::Absent;
  std::array<std::uint8_t, TailleReglages> octets{};
  const std::size_t lus = std::fread(octets.data(), 1, octets.size(), f.get());
  return DecodeReglages(std::span<const std::uint8_t>(octets.data(), lus), r);
}

}  // namespace vorn
