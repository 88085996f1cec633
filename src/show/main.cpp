// Program entry of the slide-show viewer: starts the platform from the host
// options (window, or headless with --headless), then plays the list.
#include <string>
#include <vector>

#include "platform/plateforme.h"
#include "show/show.h"
#if VORN_AVEC_SDL
#include "platform/sdl/plateforme_sdl.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
#if VORN_AVEC_SDL
  const vorn::FabriquePlateforme fenetre = &vorn::CreePlateformeSdl;
#else
  const vorn::FabriquePlateforme fenetre = nullptr;
#endif
  const int fin = vorn::DemarrePlateforme(argc, argv, "show", fenetre, arguments);
  if (fin >= 0) return fin;
  vorn::LanceShow(arguments);
}
