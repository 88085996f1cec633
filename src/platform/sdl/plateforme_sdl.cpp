// The SDL2 window backend.
//
// Display. SDL's video is started when the backend is created; a failure (no
// X or Wayland server: SDL then falls back on its offscreen driver, which we
// refuse unless SDL_VIDEODRIVER asks for it) leaves the backend without
// display and the program in text mode.
// The window appears when graphics mode starts. The renderer's logical size is
// the mode's width by three quarters of it (640 x 480 for 640 x 200, 640 x 350
// and 640 x 480; 720 x 540 for Hercules), so every mode fills a 4:3 area,
// letterboxed in a resizable window, with nearest-neighbour scaling. Each
// presentation converts the colour numbers to RGB in a streaming texture and
// draws our arrow cursor into that copy, never into the framebuffer. No vsync:
// presenting never blocks the program.
//
// Input. Printable characters come from SDL's text input (the host's layout,
// dead keys and compose included) converted to code page 437; keys without
// text (Enter, Esc, Backspace, Tab, arrows, the editing keys, F1..F10, the
// keypad without Num Lock) come from key presses. Pointer positions arrive in
// logical coordinates and are scaled to pixels of the mode. The host pointer
// is hidden over the window. Closing the window is reported as Fermeture.
#include "platform/sdl/plateforme_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "errors/cp437.h"
#include "platform/fleche.h"
#include "platform/options.h"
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

class PlateformeSdl final : public Plateforme {
 public:
  explicit PlateformeSdl(const std::string& titre) : titre_(titre), debut_(std::chrono::steady_clock::now()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
      SDL_RenderSetLogicalSize(rendu_, largeur, largeur * 3 / 4);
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
    const float lx = static_cast<float>(x) + 0.5f;
    const float ly = (static_cast<float>(y) + 0.5f) * static_cast<float>(largeur_ * 3 / 4) / static_cast<float>(hauteur_);
    int wx = 0;
    int wy = 0;
    SDL_RenderLogicalToWindow(rendu_, lx, ly, &wx, &wy);
    SDL_WarpMouseInWindow(fenetre_, wx, wy);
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
        while (echelle < 3 && (echelle + 1) * largeur <= bureau.w * 9 / 10 &&
               (echelle + 1) * hauteur_affichee <= bureau.h * 9 / 10)
          ++echelle;
      }
    }
    fenetre_ = SDL_CreateWindow(titre_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, largeur * echelle,
                                hauteur_affichee * echelle, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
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

  void rafraichis() {
    if (!visible_ || rendu_ == nullptr || texture_ == nullptr) return;
    SDL_SetRenderDrawColor(rendu_, 0, 0, 0, 255);
    SDL_RenderClear(rendu_);
    SDL_RenderCopy(rendu_, texture_, nullptr, nullptr);
    SDL_RenderPresent(rendu_);
  }

  // Logical coordinates (as SDL reports them) to pixels of the mode.
  void position_mode(int lx, int ly, int& x, int& y) const {
    const int hauteur_logique = std::max(1, largeur_ * 3 / 4);
    x = lx;
    y = static_cast<int>(static_cast<long>(ly) * hauteur_ / hauteur_logique);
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
