// Reading a settings record: the file is read in one go (at most the first
// record), then each of the nine words is decoded and taken when it is a
// colour number; a word outside 0..15 leaves the caller's default of that
// field. A file too short for a record is refused as a whole.
#include "problem/reglages.h"

#include <cstdio>

#include "base/ouverture.h"

namespace vorn {

namespace {

Integer16 mot_lu(std::span<const std::uint8_t> octets, std::size_t position) {
  return static_cast<Integer16>(static_cast<std::uint16_t>(octets[position]) |
                                static_cast<std::uint16_t>(octets[position + 1] << 8));
}

}  // namespace

StatutReglages DecodeReglages(std::span<const std::uint8_t> octets, Reglages& r) {
  if (octets.size() < TailleReglages) return StatutReglages::TropCourt;
  // The fields of r in word order (keep in step with the record layout).
  const std::array<Integer16*, 9> champs{&r.CouleurFond,      &r.CouleurTexte,     &r.CouleurCadre,
                                         &r.CouleurOmbre,     &r.CouleurCourbe[0], &r.CouleurCourbe[1],
                                         &r.CouleurCourbe[2], &r.CouleurCourbe[3], &r.CouleurCourbe[4]};
  StatutReglages statut = StatutReglages::Lu;
  for (std::size_t i = 0; i < champs.size(); ++i) {
    const Integer16 mot = mot_lu(octets, 2 * i);
    if (mot < 0 || mot > 15) {
      statut = StatutReglages::HorsLimites;
      continue;
    }
    *champs[i] = mot;
  }
  return statut;
}

StatutReglages LitReglages(const std::string& chemin, Reglages& r) {
  const Flux f(OuvreFlux(chemin, "rb"));  // a named pipe or a directory counts as absent
  if (!f) return StatutReglages::Absent;
  std::array<std::uint8_t, TailleReglages> octets{};
  const std::size_t lus = std::fread(octets.data(), 1, octets.size(), f.get());
  return DecodeReglages(std::span<const std::uint8_t>(octets.data(), lus), r);
}

}  // namespace vorn
