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
#include <SDL_syswm.h>

#include <fcntl.h>
#include <poll.h>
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

// Longest slice of a wait that cannot watch the display's connection itself
// (not X11): a signal is seen within it.
constexpr int tranche_attente_ms = 100;

class PlateformeSdl;

// Xlib's two handlers, process-wide, while a window backend lives on X11.
// The connection lost (the X server ended): Xlib would print a line and exit
// with the process still holding a dead display; the seam's imposed end runs
// instead (the recovery save, its console line, status 1) and nothing touches
// the display again. Protocol errors: once another client destroyed our
// window, every error is about what hung from it and is ignored (its
// DestroyNotify is reported as a close); any other error goes to the handler
// that was there before (SDL's, which prints and ends).
class GardeX11 {
 public:
  static void Installe(PlateformeSdl* plateforme) {
    active_ = plateforme;
    if (installee_) return;
    installee_ = true;
    XSetIOErrorHandler(&connexion_perdue);
    precedent_ = XSetErrorHandler(&erreur_protocole);
  }
  static void Retire(const PlateformeSdl* plateforme) {
    if (active_ == plateforme) active_ = nullptr;
  }

 private:
  static int connexion_perdue(Display* affichage);
  static int erreur_protocole(Display* affichage, XErrorEvent* erreur);

  static inline PlateformeSdl* active_ = nullptr;
  static inline bool installee_ = false;
  static inline XErrorHandler precedent_ = nullptr;
};

class PlateformeSdl final : public Plateforme {
 public:
  explicit PlateformeSdl(const std::string& titre) : titre_(titre), nom_(titre), debut_(std::chrono::steady_clock::now()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Without this SDL opens a hidden OpenGL window at the first window
    // surface to decide how to present, which loads the whole GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!affichage_nomme()) return;
    const SilenceErreurs silence;
    video_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (video_ && pilote_sans_ecran()) {
      SDL_Quit();
      video_ = false;
    }
    if (!video_) return;
    const char* pilote = SDL_GetCurrentVideoDriver();
    x11_ = pilote != nullptr && std::string_view(pilote) == "x11";
    if (x11_) GardeX11::Installe(this);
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
    if (detruite_ && !fermeture_dite_) hote(recus, EvenementHote::Sorte::Fermeture, 0);
    for (const EvenementHote& r : recus) fermeture_dite_ = fermeture_dite_ || r.sorte == EvenementHote::Sorte::Fermeture;
  }

  // Blocks until the display sends something, the seam's wake-up descriptor
  // becomes readable (a signal) or the time is up; SDL's queue is filled
  // first, so that what already came is never waited for.
  void AttendsHote(int delai_max_ms) override {
    if (!video_) {
      SDL_Delay(static_cast<Uint32>(std::max(delai_max_ms, 0)));
      return;
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || detruite_) return;
    if (descripteur_x_ < 0) {
      SDL_WaitEventTimeout(nullptr, delai_max_ms < 0 ? tranche_attente_ms : std::min(delai_max_ms, tranche_attente_ms));
      return;
    }
    std::array<pollfd, 2> attente = {{{descripteur_x_, POLLIN, 0}, {DescripteurReveil(), POLLIN, 0}}};
    const nfds_t nombre = attente[1].fd >= 0 ? 2 : 1;
    ::poll(attente.data(), nombre, delai_max_ms < 0 ? -1 : delai_max_ms);
  }

  void Dors(int delai_ms) override { SDL_Delay(static_cast<Uint32>(std::max(delai_ms, 0))); }

  std::int64_t Millisecondes() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut_).count();
  }

  bool EntreeReelle() override { return video_; }

  bool MontreFinEnTexte() override { return video_; }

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
    // The connection dead, or the window closed by its manager or another
    // client: nothing is freed or closed (the process ends, the server frees
    // what it held). Hiding a window the manager is closing can wait forever
    // for an unmap that never comes.
    if (perdu_ || fermeture_dite_) {
      texture_ = nullptr;
      rendu_ = nullptr;
      fenetre_ = nullptr;
      visible_ = false;
      video_ = false;
      return;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (rendu_ != nullptr) SDL_DestroyRenderer(rendu_);
    if (fenetre_ != nullptr) SDL_DestroyWindow(fenetre_);
    texture_ = nullptr;
    rendu_ = nullptr;
    fenetre_ = nullptr;
    visible_ = false;
    if (video_) SDL_Quit();
    video_ = false;
    GardeX11::Retire(this);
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
    // X11: SDL's software renderer, which writes into the window's shared
    // memory image (no GL driver loaded: a faster start, a smaller process;
    // X11 windows count in real pixels, so high-DPI screens get a larger
    // whole factor). Elsewhere (Wayland) the accelerated renderer gives the
    // drawable its real pixels.
    rendu_ = SDL_CreateRenderer(fenetre_, -1, x11_ ? SDL_RENDERER_SOFTWARE : 0);
    if (rendu_ == nullptr) rendu_ = SDL_CreateRenderer(fenetre_, -1, SDL_RENDERER_SOFTWARE);
    if (rendu_ == nullptr) {
      SDL_DestroyWindow(fenetre_);
      fenetre_ = nullptr;
      return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (x11_ && SDL_GetWindowWMInfo(fenetre_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      fenetre_x_ = info.info.x11.window;
      descripteur_x_ = ConnectionNumber(info.info.x11.display);
      // Raw X events, for the DestroyNotify of a window destroyed by
      // another client (SDL has no event for it).
      SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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
      case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
            e.syswm.msg->msg.x11.event.type == DestroyNotify &&
            e.syswm.msg->msg.x11.event.xdestroywindow.window == fenetre_x_ && fenetre_x_ != 0) {
          detruite_ = true;
        }
        break;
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
  std::string nom_;  // the program's name, for the line of a lost display
  std::chrono::steady_clock::time_point debut_;
  bool video_ = false;
  bool visible_ = false;
  SDL_Window* fenetre_ = nullptr;
  SDL_Renderer* rendu_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int largeur_ = 0;
  int hauteur_ = 0;
  int boutons_ = 0;  // buttons held, from the press and release events
  bool x11_ = false;
  Window fenetre_x_ = 0;
  int descripteur_x_ = -1;  // the X connection, watched by waits
  bool detruite_ = false;   // another client destroyed the window
  bool fermeture_dite_ = false;
  bool perdu_ = false;      // the X connection is lost

  friend class GardeX11;
  std::vector<std::uint32_t> image_;
};

int GardeX11::connexion_perdue(Display*) {
  if (active_ != nullptr) {
    active_->perdu_ = true;
    std::fprintf(stderr, "%s: affichage perdu (le serveur X ne répond plus)\n", active_->nom_.c_str());
    std::fflush(stderr);
  }
  FinImposee(CodeSortieEcranPerdu);
}

int GardeX11::erreur_protocole(Display* affichage, XErrorEvent* erreur) {
  PlateformeSdl* p = active_;
  if (p != nullptr && p->fenetre_x_ != 0 &&
      (p->detruite_ || (erreur->resourceid == p->fenetre_x_ &&
                        (erreur->error_code == BadWindow || erreur->error_code == BadDrawable)))) {
    p->detruite_ = true;
    return 0;
  }
  return precedent_ != nullptr ? precedent_(affichage, erreur) : 0;
}

}  // namespace

std::unique_ptr<Plateforme> CreePlateformeSdl(const std::string& titre) { return std::make_unique<PlateformeSdl>(titre); }

}  // namespace vorn
