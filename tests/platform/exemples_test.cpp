// The names of the examples close to an unknown one, as --batch lists them.
#include "platform/exemples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

TEST(Exemples, CloseNamesFewLettersApartOrBeginningTheName) {
  const std::vector<Exemple> exemples = {{"lorenz.pb1", ""}, {"lorenz3d.pb1", ""}, {"rc.pb1", ""},
                                         {"rlc.pb1", ""},    {"kepler.pb2", ""},   {"logistique.pb1", ""}};
  struct Cas {
    const char* nom;
    std::vector<std::string> proches;
  };
  const Cas cas[] = {
      {"lorenzz", {"lorenz", "lorenz3d"}},  // one letter too many; two from lorenz3d
      {"lorentz", {"lorenz", "lorenz3d"}},  // one letter from lorenz; begins like lorenz3d
      {"lor", {"lorenz", "lorenz3d"}},      // the beginning of both
      {"keppler", {"kepler"}},
      {"rcl", {"rc", "rlc"}},               // a letter too many; two letters swapped
      {"logistic", {"logistique"}},         // three letters apart, but begins alike
      {"zzzzzzzz", {}},
      {"rx", {"rc"}},                       // short names: a letter apart
      {"lo", {}},
      {"KEPLER", {"kepler"}},               // names are lower case, typed ones may not be
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(NomsProches(c.nom, exemples), c.proches) << c.nom;
  }
  EXPECT_EQ(NomCourt(exemples[1]), "lorenz3d");
}

}  // namespace
}  // namespace vorn
