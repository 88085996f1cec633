// The headless backend: every host service answers at once. The clock only
// moves when the program waits or pauses, so runs are fast and repeatable.
#include "platform/plateforme_headless.h"

#include <algorithm>

namespace vorn {

namespace {

class PlateformeHeadless final : public Plateforme {
 public:
  bool EcranDisponible() override { return true; }
  bool OuvreEcran(int, int) override { return true; }
  void FermeEcran() override {}
  void Presente(const VueEcran&, const CurseurSouris&) override {}
  void Pompe(std::vector<EvenementHote>&) override {}
  void AttendsHote(int delai_max_ms) override { horloge_ms_ += std::max(delai_max_ms, 0); }
  void Dors(int delai_ms) override { horloge_ms_ += std::max(delai_ms, 0); }
  std::int64_t Millisecondes() override { return horloge_ms_; }
  bool EntreeReelle() override { return false; }
  void Arrete() override {}

 private:
  std::int64_t horloge_ms_ = 0;
};

}  // namespace

std::unique_ptr<Plateforme> CreePlateformeHeadless(const std::string&) { return std::make_unique<PlateformeHeadless>(); }

}  // namespace vorn
