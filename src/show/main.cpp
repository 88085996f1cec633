// Program entry of the slide-show viewer: starts the platform from the host
// options (window, or headless with --headless), then plays the list. Nothing
// escapes it: whatever is thrown ends the program through the error service,
// with a message and exit status 1.
#include <string>
#include <vector>

#include "backends/backends.h"
#include "errors/erreurs.h"
#include "platform/options.h"
#include "platform/plateforme.h"
#include "show/show.h"

namespace {

const vorn::DescriptionProgramme description{
    "show", vorn::Visionneuse,
    "Usage: show [OPTIONS] NOM\n"
    "  NOM               montre la liste NOM.shw écrite par prepshow\n",
    {}, nullptr};

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> arguments;
    const vorn::FabriquePlateforme fenetre = vorn::FabriqueFenetre();
    const int fin = vorn::DemarrePlateforme(argc, argv, description, fenetre, arguments);
    if (fin >= 0) return fin;
    vorn::LanceShow(arguments);
  } catch (...) {
    vorn::ErreurExceptionEnCours();
  }
  return vorn::CodeSortieErreur;
}
