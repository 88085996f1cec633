// The SDL2 window backend.
//
// Display. SDL's video is started when the backend is created, unless no
// display is named at all (neither DISPLAY nor WAYLAND_DISPLAY nor
// SDL_VIDEODRIVER); the libraries' own complaints during that start are kept
// off the terminal, the seam says in one line what happened. A failure (no
// X or Wayland server: SDL then falls back on its offscreen driver, which we
// refuse unless SDL_VIDEODRIVER asks for it) leaves the backend without
// display and the program in text mode.
// The window appears when graphics mode starts. Every mode is shown in a 4:3
// area: 640 x 480 for 640 x 200, 640 x 350 and 640 x 480; 720 x 540 for
// Hercules. The area is scaled to the drawable's real pixels (high-DPI aware)
// by a whole factor when one fills the drawable well enough, else to the
// largest 4:3 rectangle that fits, centred between black bars (zone.h).
// Scaling is nearest-neighbour: sharp pixels. The first window is the largest
// whole multiple that fits the desktop's usable area (--scale=N forces N).
// Each presentation converts the colour numbers to RGB in a streaming texture
// and draws our arrow cursor into that copy, never into the framebuffer. No
// vsync: presenting never blocks the program.
//
// Input. Printable characters come from SDL's text input (the host's layout,
// dead keys and compose included) converted to code page 437; keys without
// text (Enter, Esc, Backspace, Tab, arrows, the editing keys, F1..F10, the
// keypad without Num Lock) come from key presses. Pointer positions (window
// coordinates) are scaled to pixels of the mode. The host pointer is hidden
// over the window. Closing the window is reported as Fermeture.
//
// The window's own keys, never passed to the program: Alt+Enter toggles full
// screen (handled here), Ctrl+F5 (a screenshot), Ctrl+F11 and Ctrl+F12 (the
// pace) are reported to the seam.
#include "platform/sdl/plateforme_sdl.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/cp437.h"
#include "platform/fleche.h"
#include "platform/options.h"
#include "platform/zone.h"
#include "platform/touches.h"

namespace vorn {

namespace {

struct ToucheSdl {
  SDL_Keycode touche;
  bool etendue;
  int code;
};
// Keys that give no text, with the codes of platform/touches.h.
constexpr std::array<ToucheSdl, 34> touches_sans_texte = {{
    {SDLK_RETURN, false, CaractereEntree},
    {SDLK_KP_ENTER, false, CaractereEntree},
    {SDLK_ESCAPE, false, CaractereEchap},
    {SDLK_BACKSPACE, false, CaractereRetourArriere},
    {SDLK_TAB, false, CaractereTabulation},
    {SDLK_UP, true, ToucheHaut},
    {SDLK_DOWN, true, ToucheBas},
    {SDLK_LEFT, true, ToucheGauche},
    {SDLK_RIGHT, true, ToucheDroite},
    {SDLK_HOME, true, ToucheDebut},
    {SDLK_END, true, ToucheFin},
    {SDLK_PAGEUP, true, TouchePageHaut},
    {SDLK_PAGEDOWN, true, TouchePageBas},
    {SDLK_INSERT, true, ToucheInser},
    {SDLK_DELETE, true, ToucheSuppr},
    {SDLK_F1, true, ToucheF1},
    {SDLK_F2, true, ToucheF1 + 1},
    {SDLK_F3, true, ToucheF1 + 2},
    {SDLK_F4, true, ToucheF1 + 3},
    {SDLK_F5, true, ToucheF1 + 4},
    {SDLK_F6, true, ToucheF1 + 5},
    {SDLK_F7, true, ToucheF1 + 6},
    {SDLK_F8, true, ToucheF1 + 7},
    {SDLK_F9, true, ToucheF1 + 8},
    {SDLK_F10, true, ToucheF10},
    {SDLK_KP_8, true, ToucheHaut},
    {SDLK_KP_2, true, ToucheBas},
    {SDLK_KP_4, true, ToucheGauche},
    {SDLK_KP_6, true, ToucheDroite},
    {SDLK_KP_7, true, ToucheDebut},
    {SDLK_KP_1, true, ToucheFin},
    {SDLK_KP_9, true, TouchePageHaut},
    {SDLK_KP_3, true, TouchePageBas},
    {SDLK_KP_0, true, ToucheInser},
}};

// True when SDL fell back on one of its drivers that show nothing (it does so
// when no X or Wayland server answers) without the user asking for it.
bool pilote_sans_ecran() {
  const char* courant = SDL_GetCurrentVideoDriver();
  if (courant == nullptr) return true;
  const std::string_view pilote = courant;
  if (pilote != "offscreen" && pilote != "dummy") return false;
  const char* demande = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return demande == nullptr || std::string_view(demande).find(pilote) == std::string_view::npos;
}

// True when the environment names a display SDL could open.
bool affichage_nomme() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* valeur = std::getenv(variable);
    if (valeur != nullptr && *valeur != '\0') return true;
  }
  return false;
}

// Standard error sent to /dev/null while it lives (the X11 and Wayland client
// libraries write their own lines when no server answers).
class SilenceErreurs {
 public:
  SilenceErreurs() {
    std::fflush(stderr);
    sauvegarde_ = dup(STDERR_FILENO);
    const int nul = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sauvegarde_ >= 0 && nul >= 0) dup2(nul, STDERR_FILENO);
    if (nul >= 0) close(nul);
  }
  ~SilenceErreurs() {
    std::fflush(stderr);
    if (sauvegarde_ >= 0) {
      dup2(sauvegarde_, STDERR_FILENO);
      close(sauvegarde_);
    }
  }
  SilenceErreurs(const SilenceErreurs&) = delete;
  SilenceErreurs& operator=(const SilenceErreurs&) = delete;

 private:
  int sauvegarde_ = -1;
};

// Room left for the window's title bar and borders when the first scale is
// chosen from the desktop's usable area.
constexpr int marge_decorations = 48;
constexpr int echelle_max = 8;

class PlateformeSdl final : public Plateforme {
 public:
  explicit PlateformeSdl(const std::string& titre) : titre_(titre), debut_(std::chrono::steady_clock::now()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!affichage_nomme()) return;
    const SilenceErreurs silence;
    video_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (video_ && pilote_sans_ecran()) {
      SDL_Quit();
      video_ = false;
    }
  }

  ~PlateformeSdl() override { Arrete(); }

  bool EcranDisponible() override { return video_; }

  bool OuvreEcran(int largeur, int hauteur) override {
    if (!video_) return false;
    if (fenetre_ == nullptr && !cree_fenetre(largeur)) return false;
    if (largeur != largeur_ || hauteur != hauteur_ || texture_ == nullptr) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(rendu_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, largeur, hauteur);
      if (texture_ == nullptr) return false;
      largeur_ = largeur;
      hauteur_ = hauteur;
      image_.assign(static_cast<std::size_t>(largeur) * hauteur, 0xFF000000u);
      SDL_UpdateTexture(texture_, nullptr, image_.data(), largeur * 4);
    }
    SDL_ShowWindow(fenetre_);
    SDL_RaiseWindow(fenetre_);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    visible_ = true;
    rafraichis();
    return true;
  }

  void FermeEcran() override {
    if (fenetre_ != nullptr) SDL_HideWindow(fenetre_);
    SDL_ShowCursor(SDL_ENABLE);
    visible_ = false;
  }

  void Presente(const VueEcran& ecran, const CurseurSouris& curseur) override {
    if (!visible_ || texture_ == nullptr || ecran.largeur != largeur_ || ecran.hauteur != hauteur_ ||
        ecran.pixels == nullptr)
      return;
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000u | ecran.palette[i];
    const std::size_t n = image_.size();
    for (std::size_t i = 0; i < n; ++i) image_[i] = palette[ecran.pixels[i] & 0x0F];
    if (curseur.visible) DessineFleche(image_.data(), largeur_, hauteur_, curseur.x, curseur.y, 0xFF000000u, 0xFFFFFFFFu);
    SDL_UpdateTexture(texture_, nullptr, image_.data(), largeur_ * 4);
    rafraichis();
  }

  void Pompe(std::vector<EvenementHote>& recus) override {
    if (!video_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) traite(e, recus);
  }

  void AttendsHote(int delai_max_ms) override {
    if (!video_) {
      SDL_Delay(static_cast<Uint32>(std::max(delai_max_ms, 0)));
      return;
    }
    SDL_WaitEventTimeout(nullptr, std::max(delai_max_ms, 0));
  }

  void Dors(int delai_ms) override { SDL_Delay(static_cast<Uint32>(std::max(delai_ms, 0))); }

  std::int64_t Millisecondes() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut_).count();
  }

  bool EntreeReelle() override { return video_; }

  void PlacePointeur(int x, int y) override {
    if (!visible_ || fenetre_ == nullptr || largeur_ <= 0 || hauteur_ <= 0) return;
    if ((SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
    const SDL_Rect zone = zone_image();
    double fx = 1.0;
    double fy = 1.0;
    rapport_pixels(fx, fy);
    const double px = zone.x + (x + 0.5) * zone.w / largeur_;
    const double py = zone.y + (y + 0.5) * zone.h / hauteur_;
    SDL_WarpMouseInWindow(fenetre_, static_cast<int>(px / fx), static_cast<int>(py / fy));
  }

  void PoseTitre(const std::string& titre) override {
    titre_ = titre;
    if (fenetre_ != nullptr) SDL_SetWindowTitle(fenetre_, titre_.c_str());
  }

  void Arrete() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (rendu_ != nullptr) SDL_DestroyRenderer(rendu_);
    if (fenetre_ != nullptr) SDL_DestroyWindow(fenetre_);
    texture_ = nullptr;
    rendu_ = nullptr;
    fenetre_ = nullptr;
    visible_ = false;
    if (video_) SDL_Quit();
    video_ = false;
  }

 private:
  bool cree_fenetre(int largeur) {
    const int hauteur_affichee = largeur * 3 / 4;
    int echelle = OptionsHote.echelle;
    if (echelle <= 0) {
      echelle = 1;
      SDL_Rect bureau;
      if (SDL_GetDisplayUsableBounds(0, &bureau) == 0) {
        while (echelle < echelle_max && (echelle + 1) * largeur <= bureau.w &&
               (echelle + 1) * hauteur_affichee <= bureau.h - marge_decorations)
          ++echelle;
      }
    }
    fenetre_ = SDL_CreateWindow(titre_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, largeur * echelle,
                                hauteur_affichee * echelle,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (fenetre_ == nullptr) return false;
    rendu_ = SDL_CreateRenderer(fenetre_, -1, 0);
    if (rendu_ == nullptr) rendu_ = SDL_CreateRenderer(fenetre_, -1, SDL_RENDERER_SOFTWARE);
    if (rendu_ == nullptr) {
      SDL_DestroyWindow(fenetre_);
      fenetre_ = nullptr;
      return false;
    }
    return true;
  }

  // Drawable pixels per window coordinate, across and down (2 on a
  // high-DPI screen that doubles, else 1).
  void rapport_pixels(double& fx, double& fy) const {
    int fenetre_l = 0;
    int fenetre_h = 0;
    int sortie_l = 0;
    int sortie_h = 0;
    SDL_GetWindowSize(fenetre_, &fenetre_l, &fenetre_h);
    SDL_GetRendererOutputSize(rendu_, &sortie_l, &sortie_h);
    fx = fenetre_l > 0 && sortie_l > 0 ? static_cast<double>(sortie_l) / fenetre_l : 1.0;
    fy = fenetre_h > 0 && sortie_h > 0 ? static_cast<double>(sortie_h) / fenetre_h : 1.0;
  }

  // Where the mode's 4:3 area goes in the drawable, in real pixels (zone.h).
  SDL_Rect zone_image() const {
    int sortie_l = 0;
    int sortie_h = 0;
    SDL_GetRendererOutputSize(rendu_, &sortie_l, &sortie_h);
    const Zone z = ZoneImage(sortie_l, sortie_h, largeur_, largeur_ * 3 / 4);
    return SDL_Rect{z.x, z.y, z.largeur, z.hauteur};
  }

  void rafraichis() {
    if (!visible_ || rendu_ == nullptr || texture_ == nullptr) return;
    SDL_RenderSetViewport(rendu_, nullptr);
    SDL_SetRenderDrawColor(rendu_, 0, 0, 0, 255);
    SDL_RenderClear(rendu_);
    const SDL_Rect zone = zone_image();
    SDL_RenderCopy(rendu_, texture_, nullptr, &zone);
    SDL_RenderPresent(rendu_);
  }

  void bascule_plein_ecran() {
    if (fenetre_ == nullptr) return;
    const bool plein = (SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(fenetre_, plein ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    rafraichis();
  }

  // Window coordinates (as SDL reports them) to pixels of the mode, clamped
  // to the mode by the seam.
  void position_mode(int wx, int wy, int& x, int& y) const {
    if (rendu_ == nullptr || largeur_ <= 0 || hauteur_ <= 0) {
      x = wx;
      y = wy;
      return;
    }
    double fx = 1.0;
    double fy = 1.0;
    rapport_pixels(fx, fy);
    const SDL_Rect zone = zone_image();
    const double px = wx * fx - zone.x;
    const double py = wy * fy - zone.y;
    x = zone.w > 0 ? static_cast<int>(std::floor(px * largeur_ / zone.w)) : 0;
    y = zone.h > 0 ? static_cast<int>(std::floor(py * hauteur_ / zone.h)) : 0;
  }

  void hote(std::vector<EvenementHote>& recus, EvenementHote::Sorte sorte, int code) {
    EvenementHote e;
    e.sorte = sorte;
    e.code = code;
    recus.push_back(e);
  }

  // The window's own keys; true when `k` with `mod` was one of them. A held
  // key repeats only the pace.
  bool touche_hote(SDL_Keycode k, Uint16 mod, bool repetition, std::vector<EvenementHote>& recus) {
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
      if (!repetition) bascule_plein_ecran();
      return true;
    }
    if (!ctrl) return false;
    if (k == SDLK_F5) {
      if (!repetition) hote(recus, EvenementHote::Sorte::Instantane, 0);
      return true;
    }
    if (k == SDLK_F11 || k == SDLK_F12) {
      hote(recus, EvenementHote::Sorte::Allure, k == SDLK_F11 ? -1 : 1);
      return true;
    }
    return false;
  }

  void touche(std::vector<EvenementHote>& recus, int code) {
    EvenementHote e;
    e.sorte = EvenementHote::Sorte::Touche;
    e.code = code;
    recus.push_back(e);
  }

  void souris(std::vector<EvenementHote>& recus, int lx, int ly, int boutons) {
    EvenementHote e;
    e.sorte = EvenementHote::Sorte::Souris;
    position_mode(lx, ly, e.x, e.y);
    e.boutons = boutons;
    recus.push_back(e);
  }

  void traite(const SDL_Event& e, std::vector<EvenementHote>& recus) {
    switch (e.type) {
      case SDL_QUIT: {
        EvenementHote f;
        f.sorte = EvenementHote::Sorte::Fermeture;
        recus.push_back(f);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          EvenementHote f;
          f.sorte = EvenementHote::Sorte::Fermeture;
          recus.push_back(f);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          rafraichis();
        }
        break;
      case SDL_TEXTINPUT: {
        const std::string_view texte = e.text.text;
        std::size_t position = 0;
        while (position < texte.size()) {
          char32_t c = 0;
          if (!DecodeUtf8(texte, position, c)) break;
          const int code = UnicodeVersCp437(c);
          if (code >= 32 || (code > 0 && c >= 0x80)) touche(recus, code);
        }
        break;
      }
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const Uint16 mod = e.key.keysym.mod;
        if (touche_hote(k, mod, e.key.repeat != 0, recus)) break;
        if (k == SDLK_TAB && (mod & KMOD_SHIFT)) {
          touche(recus, 0);
          touche(recus, ToucheMajTabulation);
          break;
        }
        if (k == SDLK_KP_PERIOD && !(mod & KMOD_NUM)) {
          touche(recus, 0);
          touche(recus, ToucheSuppr);
          break;
        }
        const bool pave = k >= SDLK_KP_1 && k <= SDLK_KP_0;
        if (pave && (mod & KMOD_NUM)) break;  // digits come as text
        for (const ToucheSdl& t : touches_sans_texte) {
          if (t.touche != k) continue;
          if (t.etendue) touche(recus, 0);
          touche(recus, t.code);
          break;
        }
        break;
      }
      case SDL_MOUSEMOTION:
        souris(recus, e.motion.x, e.motion.y, boutons_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT     ? BoutonGauche
                        : e.button.button == SDL_BUTTON_RIGHT  ? BoutonDroit
                        : e.button.button == SDL_BUTTON_MIDDLE ? BoutonMilieu
                                                               : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          boutons_ |= bit;
        } else {
          boutons_ &= ~bit;
        }
        souris(recus, e.button.x, e.button.y, boutons_);
        break;
      }
      default:
        break;
    }
  }

  std::string titre_;
  std::chrono::steady_clock::time_point debut_;
  bool video_ = false;
  bool visible_ = false;
  SDL_Window* fenetre_ = nullptr;
  SDL_Renderer* rendu_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int largeur_ = 0;
  int hauteur_ = 0;
  int boutons_ = 0;  // buttons held, from the press and release events
  std::vector<std::uint32_t> image_;
};

}  // namespace

std::unique_ptr<Plateforme> CreePlateformeSdl(const std::string& titre) { return std::make_unique<PlateformeSdl>(titre); }

}  // namespace vorn
