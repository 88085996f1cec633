// Program entry of vorn2 and vorn1 (the variant comes from VORN_ORDRE): starts
// the platform from the host options (window, or headless with --headless),
// then runs the program on its own arguments. Nothing escapes it: whatever
// is thrown ends the program through the error service, with a message and
// exit status 1, never with an abort.
#include <string>
#include <vector>

#include "backends/backends.h"
#include "errors/erreurs.h"
#include "platform/plateforme.h"
#include "shell/demarrage.h"
#include "shell/lot.h"
#include "shell/options_programme.h"

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments;
    const vorn::FabriquePlateforme fenetre = vorn::FabriqueFenetre();
    const int fin = vorn::DemarrePlateforme(argc, argv, vorn::DescriptionSolveur(), fenetre, arguments);
    if (fin >= 0) return fin;
    vorn::ChoisitCodeNatif();
    if (vorn::OptionsDuProgramme.exemples) vorn::ListeLesExemples();
    if (!vorn::OptionsDuProgramme.lot.empty()) vorn::LanceLot(arguments);
    vorn::LanceProgramme(arguments);
  } catch (...) {
    vorn::ErreurExceptionEnCours();
  }
  return vorn::CodeSortieErreur;
}
