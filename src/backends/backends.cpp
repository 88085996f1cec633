// The one place where the build's choice of backends becomes a table: the
// libraries linked in say which factories exist (VORN_AVEC_SDL, VORN_AVEC_WEB
// are set by the build for this library alone).
#include "backends/backends.h"

#include <array>

#include "platform/plateforme_headless.h"
#if VORN_AVEC_SDL
#include "platform/sdl/plateforme_sdl.h"
#endif
#if VORN_AVEC_WEB
#include "platform/web/plateforme_web.h"
#endif

namespace vorn {

namespace {

#if VORN_AVEC_SDL
constexpr FabriquePlateforme fabrique_sdl = &CreePlateformeSdl;
#else
constexpr FabriquePlateforme fabrique_sdl = nullptr;
#endif
#if VORN_AVEC_WEB
constexpr FabriquePlateforme fabrique_web = &CreePlateformeWeb;
#else
constexpr FabriquePlateforme fabrique_web = nullptr;
#endif

constexpr std::array<Backend, 3> table{{
    {"web", VORN_AVEC_WEB != 0, true, fabrique_web},
    {"sdl", VORN_AVEC_SDL != 0, true, fabrique_sdl},
    {"headless", true, false, &CreePlateformeHeadless},
}};

}  // namespace

std::span<const Backend> Backends() { return table; }

FabriquePlateforme FabriqueFenetre() {
  for (const Backend& b : table)
    if (b.disponible && b.fenetre) return b.fabrique;
  return nullptr;
}

}  // namespace vorn
