// The browser backend.
//
// Display. The page holds one <canvas id="ecran">. Entering graphics mode gives
// it the mode's size in pixels; the page's style shows it at 4:3 with sharp
// pixels (640 x 200 and 640 x 350 stretched as on their monitors). Each
// presentation converts the colour numbers to RGBA with the palette of the mode
// into our own buffer, draws the arrow cursor into that copy (never into the
// framebuffer) and puts it into the canvas. Text mode hides the canvas: the
// console lines go to the page's terminal area (standard output and error).
//
// Input. Key presses come from the page's keydown events. Keys that give no
// text are read from `key` (Enter, Esc, arrows, F1..F10...); a key whose `key`
// is one character gives that character in code page 437, so the user's own
// layout, AltGr and dead keys (the composed character arrives with the key
// that completes it) work as in the window. Keys held with Ctrl alone or the
// system key are left to the browser. Mouse moves and presses over the canvas
// are scaled from its shown size to pixels of the mode (a release counts
// anywhere in the page); the right button's context menu is refused.
//
// The page's own commands. The toolbar beside the canvas (web/page.js), and
// the keys of the window where the browser lets them through (Ctrl+F5,
// Ctrl+F11, Ctrl+F12), call vorn_commande_hote: a screenshot or a change of
// pace, handed to the seam as the window's own keys are. A screenshot's two
// files, once written, are handed to the page (Module.vornCopieEcran), which
// downloads them; the pace is shown on the page (Module.vornAllure) as in the
// window's title.
//
// Printer and plotter. A finished job of the virtual printer is drawn by the
// page: each page into a canvas at 180 dots per inch, as the desktop's PNG
// pages (render/dessin.cpp), which the page offers to download or print. The
// plotter's sheet is the desktop's SVG file (our own writer), written in the
// directory and shown by the page.
//
// Files. The page mounts the browser's storage at the current directory
// before the program starts (web/page.js); the help file and fonts are in the
// packaged /donnees.
//
// Time. The program runs on the browser's own thread: waits and delays sleep
// through emscripten_sleep (the stack is unwound and rewound by asyncify), and
// a computation that only tests the keyboard yields for a moment every few
// hundredths of a second, so that the page shows the drawing, takes keys and
// never freezes.
//
// Machine code. The integrators' straight-line steps become WebAssembly
// modules that the page instantiates (code_web.cpp): its maker is posed as
// the program starts, whichever backend it then chooses.
#include "platform/web/plateforme_web.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "platform/fleche.h"
#include "platform/web/code_web.h"
#include "render/dessin.h"
#include "render/flux_imprimante.h"
#include "platform/touches.h"

namespace vorn {

namespace {

// Sets the canvas to largeur x hauteur pixels and shows it.
EM_JS(void, ouvre_ecran_js, (int largeur, int hauteur), {
  var ecran = document.getElementById('ecran');
  if (!ecran) return;
  ecran.width = largeur;
  ecran.height = hauteur;
  ecran.hidden = false;
  if (Module['vornModeGraphique']) Module['vornModeGraphique'](largeur, hauteur);
});

EM_JS(void, ferme_ecran_js, (), {
  var ecran = document.getElementById('ecran');
  if (ecran) ecran.hidden = true;
  if (Module['vornModeTexte']) Module['vornModeTexte']();
});

// Puts largeur x hauteur RGBA pixels at `rgba` into the canvas.
EM_JS(void, presente_js, (const void* rgba, int largeur, int hauteur), {
  var ecran = document.getElementById('ecran');
  if (!ecran || ecran.width != largeur || ecran.height != hauteur) return;
  if (!Module.vornContexte || Module.vornContexte.canvas !== ecran) Module.vornContexte = ecran.getContext('2d');
  var octets = new Uint8ClampedArray(HEAPU8.buffer, rgba, largeur * hauteur * 4);
  Module.vornContexte.putImageData(new ImageData(octets, largeur, hauteur), 0, 0);
  Module.vornImages = (Module.vornImages || 0) + 1;
});

EM_JS(void, pose_titre_js, (const char* titre, int allure), {
  document.title = UTF8ToString(titre);
  if (Module['vornAllure']) Module['vornAllure'](allure);
});

EM_JS(void, copie_ecran_js, (const char* image, const char* brute), {
  if (Module['vornCopieEcran']) Module['vornCopieEcran'](UTF8ToString(image), UTF8ToString(brute));
});

EM_JS(void, arrete_js, (), {
  if (Module['vornArrete']) Module['vornArrete']();
});

// Counts the program's waits for input and notes when the first began (the
// page's tests read them to know when a screen is settled, and the time to
// the first title screen).
EM_JS(void, entree_attendue_js, (), {
  Module.vornAttentes = (Module.vornAttentes || 0) + 1;
  if (Module.vornPremiereAttente === undefined) Module.vornPremiereAttente = performance.now();
  // When each of the last rounds began (by its number modulo 16), and when
  // the last sleep before it ended: a computation's time lies between them.
  var n = Module.vornAttentes % 16;
  (Module.vornDebutsAttentes = Module.vornDebutsAttentes || [])[n] = performance.now();
  (Module.vornFinsSommeils = Module.vornFinsSommeils || [])[n] = Module.vornFinSommeil;
});

EM_JS(void, sommeil_fini_js, (), { Module.vornFinSommeil = performance.now(); });

// Gives the browser one turn of its event loop without the 4 ms floor of
// timers: a message posted to ourselves comes back as soon as the pending
// input, timers and painting have run.
EM_ASYNC_JS(void, cede_js, (), {
  await new Promise(function(reprends) {
    if (!Module.vornCanal) {
      Module.vornCanal = new MessageChannel();
      Module.vornReveils = [];
      Module.vornCanal.port1.onmessage = function() { Module.vornReveils.shift()(); };
    }
    Module.vornReveils.push(reprends);
    Module.vornCanal.port2.postMessage(0);
  });
});

// The printer's pages into the page's canvases (web/page.js draws them).
EM_JS(void, page_debut_js, (), {
  if (Module['vornPageDebut']) Module['vornPageDebut']();
});
EM_JS(void, page_encre_js, (double x, double y, double largeur, double hauteur), {
  if (Module['vornPageEncre']) Module['vornPageEncre'](x, y, largeur, hauteur);
});
EM_JS(void, page_lettre_js, (double x, double y, const char* lettre), {
  if (Module['vornPageLettre']) Module['vornPageLettre'](x, y, UTF8ToString(lettre));
});
EM_JS(void, page_fin_js, (), {
  if (Module['vornPageFin']) Module['vornPageFin']();
});
EM_JS(void, trace_ecrit_js, (const char* chemin), {
  if (Module['vornTrace']) Module['vornTrace'](UTF8ToString(chemin));
});

// A character is drawn from the left edge of its cell, on the base line 7.5
// pins under the top of the line, as on the desktop's pages.
constexpr double ligne_de_base_imprimante = 7.5 / 72.0;

class SurfaceCanevas final : public SurfaceImprimante {
 public:
  bool DebutPage() override {
    page_debut_js();
    return true;
  }
  bool Encre(const EncreImprimee& e) override {
    page_encre_js(e.x, e.y, e.largeur, e.hauteur);
    return true;
  }
  bool Texte(const TexteImprime& t) override {
    for (std::size_t i = 0; i < t.texte.size(); ++i) {
      const std::string lettre = Cp437VersUtf8(t.texte.substr(i, 1), false);
      if (lettre == " ") continue;
      page_lettre_js(t.x + static_cast<double>(i) * PasCaractereImprimante, t.y + ligne_de_base_imprimante,
                     lettre.c_str());
    }
    return true;
  }
  bool FinPage() override {
    page_fin_js();
    return true;
  }
};

constexpr const char* cible_ecran = "#ecran";
constexpr double periode_cession_ms = 25;

// The page's names (`key`) of the keys that give no text that differ from
// the names scripts use (platform/touches.h); the others are the same.
struct NomNavigateur {
  std::string_view navigateur;
  std::string_view script;
};
constexpr std::array<NomNavigateur, 9> noms_navigateur = {{
    {"Escape", "Esc"},
    {"Delete", "Del"},
    {"Insert", "Ins"},
    {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
}};

const ToucheNommee* touche_nommee(std::string_view nom) {
  for (const NomNavigateur& n : noms_navigateur) {
    if (n.navigateur == nom) nom = n.script;
  }
  for (const ToucheNommee& t : TouchesNommees) {
    if (t.nom == nom) return &t;
  }
  return nullptr;
}

class PlateformeWeb final : public Plateforme {
 public:
  PlateformeWeb() : debut_(emscripten_get_now()), derniere_cession_(debut_) {
    // emscripten's C library starts with a umask of 0777 that its file system
    // never applies itself: files made with "0666 & ~umask" would have no
    // permission at all and could not be read back. A desktop's usual mask.
    ::umask(022);
    active = this;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &PlateformeWeb::sur_touche);
    emscripten_set_mousemove_callback(cible_ecran, this, EM_FALSE, &PlateformeWeb::sur_souris);
    emscripten_set_mousedown_callback(cible_ecran, this, EM_FALSE, &PlateformeWeb::sur_souris);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &PlateformeWeb::sur_relache);
  }

  ~PlateformeWeb() override {
    Arrete();
    if (active == this) active = nullptr;
  }

  bool EcranDisponible() override { return true; }

  bool OuvreEcran(int largeur, int hauteur) override {
    if (largeur != largeur_ || hauteur != hauteur_) {
      largeur_ = largeur;
      hauteur_ = hauteur;
      image_.assign(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), noir);
    }
    ouvre_ecran_js(largeur, hauteur);
    visible_ = true;
    presente_js(image_.data(), largeur_, hauteur_);
    return true;
  }

  void FermeEcran() override {
    if (visible_) ferme_ecran_js();
    visible_ = false;
  }

  void Presente(const VueEcran& ecran, const CurseurSouris& curseur) override {
    if (!visible_ || ecran.largeur != largeur_ || ecran.hauteur != hauteur_ || ecran.pixels == nullptr) return;
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const std::uint32_t rgb = ecran.palette[i];
      // RGBA bytes in memory order, read as a little-endian word.
      palette[i] = noir | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    }
    const std::size_t n = image_.size();
    for (std::size_t i = 0; i < n; ++i) image_[i] = palette[ecran.pixels[i] & 0x0F];
    if (curseur.visible) DessineFleche(image_.data(), largeur_, hauteur_, curseur.x, curseur.y, noir, blanc);
    presente_js(image_.data(), largeur_, hauteur_);
  }

  void Pompe(std::vector<EvenementHote>& recus) override {
    if (emscripten_get_now() - derniere_cession_ >= periode_cession_ms) cede();
    recus.insert(recus.end(), recus_.begin(), recus_.end());
    recus_.clear();
  }

  void AttendsHote(int delai_max_ms) override {
    if (!recus_.empty()) return;
    // The page's events cannot end a sleep: an unlimited wait looks again
    // every 10 ms.
    emscripten_sleep(static_cast<unsigned>(delai_max_ms == AttenteIllimitee ? 10 : std::max(delai_max_ms, 1)));
    derniere_cession_ = emscripten_get_now();
    sommeil_fini_js();
  }

  void Dors(int delai_ms) override {
    emscripten_sleep(static_cast<unsigned>(std::max(delai_ms, 0)));
    derniere_cession_ = emscripten_get_now();
    sommeil_fini_js();
  }

  std::int64_t Millisecondes() override { return static_cast<std::int64_t>(emscripten_get_now() - debut_); }

  // A call into the page: a few hundred ns, as much as a step of a small system.
  bool HorlogeCouteuse() override { return true; }

  bool EntreeReelle() override { return true; }

  void EntreeAttendue() override { entree_attendue_js(); }

  void PoseTitre(const std::string& titre) override { pose_titre_js(titre.c_str(), AllureCourante()); }

  bool MontreImpression(std::string_view flux, bool& fait, std::string& message, std::string& erreur) override {
    std::size_t pages = 0;
    fait = VerifieFluxImprimante(flux, pages, erreur);
    if (!fait) return true;
    SurfaceCanevas canevas;
    fait = LisFluxImprimante(flux, canevas, erreur);
    message = "Impression affichée dans la page: " + std::to_string(pages) + (pages > 1 ? " pages" : " page");
    return true;
  }

  void TraceEcrit(const std::string& chemin) override { trace_ecrit_js(chemin.c_str()); }

  void CopieEcranEcrite(const std::string& image, const std::string& brute) override {
    copie_ecran_js(image.c_str(), brute.c_str());
  }

  // A command of the page: 1 a screenshot, 2 the pace (code -1 slower, +1
  // faster, 0 as fast as the machine).
  void commande(int sorte, int code) {
    EvenementHote e;
    e.sorte = sorte == 1 ? EvenementHote::Sorte::Instantane : EvenementHote::Sorte::Allure;
    e.code = code;
    recus_.push_back(e);
  }

  static PlateformeWeb* active;

  void Arrete() override {
    if (arrete_) return;
    arrete_ = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(cible_ecran, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(cible_ecran, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    arrete_js();
  }

 private:
  static constexpr std::uint32_t noir = 0xFF000000u;
  static constexpr std::uint32_t blanc = 0xFFFFFFFFu;

  void cede() {
    cede_js();
    derniere_cession_ = emscripten_get_now();
  }

  void touche(int code) {
    EvenementHote e;
    e.sorte = EvenementHote::Sorte::Touche;
    e.code = code;
    recus_.push_back(e);
  }

  static EM_BOOL sur_touche(int, const EmscriptenKeyboardEvent* e, void* donnees) {
    auto* moi = static_cast<PlateformeWeb*>(donnees);
    if (e->metaKey || (e->ctrlKey && !e->altKey)) return EM_FALSE;  // the browser's own shortcuts
    const std::string_view nom = e->key;
    if (nom == "Tab" && e->shiftKey) {
      moi->touche(0);
      moi->touche(ToucheMajTabulation);
      return EM_TRUE;
    }
    if (const ToucheNommee* t = touche_nommee(nom)) {
      if (t->etendue) moi->touche(0);
      moi->touche(t->code);
      return EM_TRUE;
    }
    // One character: the text the key types in the user's layout.
    std::size_t position = 0;
    char32_t c = 0;
    if (nom.empty() || !DecodeUtf8(nom, position, c) || position != nom.size()) return EM_FALSE;
    const int code = UnicodeVersCp437(c);
    if (code >= 32 || (code > 0 && c >= 0x80)) moi->touche(code);
    return EM_TRUE;
  }

  static EM_BOOL sur_souris(int, const EmscriptenMouseEvent* e, void* donnees) {
    auto* moi = static_cast<PlateformeWeb*>(donnees);
    if (moi->largeur_ <= 0 || moi->hauteur_ <= 0) return EM_FALSE;
    double l = 0;
    double h = 0;
    if (emscripten_get_element_css_size(cible_ecran, &l, &h) != EMSCRIPTEN_RESULT_SUCCESS || l <= 0 || h <= 0)
      return EM_FALSE;
    EvenementHote s;
    s.sorte = EvenementHote::Sorte::Souris;
    s.x = std::clamp(static_cast<int>(static_cast<double>(e->targetX) * moi->largeur_ / l), 0, moi->largeur_ - 1);
    s.y = std::clamp(static_cast<int>(static_cast<double>(e->targetY) * moi->hauteur_ / h), 0, moi->hauteur_ - 1);
    // The page's buttons bits are those of the driver: 1 left, 2 right, 4 middle.
    s.boutons = e->buttons & (BoutonGauche | BoutonDroit | BoutonMilieu);
    moi->souris_x_ = s.x;
    moi->souris_y_ = s.y;
    moi->recus_.push_back(s);
    return EM_TRUE;
  }

  // A button released anywhere in the page (over the canvas or not): the
  // buttons change where the pointer last was over the canvas, so that none
  // stays held for the program.
  static EM_BOOL sur_relache(int, const EmscriptenMouseEvent* e, void* donnees) {
    auto* moi = static_cast<PlateformeWeb*>(donnees);
    if (moi->largeur_ <= 0 || moi->hauteur_ <= 0) return EM_FALSE;
    EvenementHote s;
    s.sorte = EvenementHote::Sorte::Souris;
    s.x = moi->souris_x_;
    s.y = moi->souris_y_;
    s.boutons = e->buttons & (BoutonGauche | BoutonDroit | BoutonMilieu);
    moi->recus_.push_back(s);
    return EM_FALSE;
  }

  double debut_;
  double derniere_cession_;
  bool visible_ = false;
  bool arrete_ = false;
  int largeur_ = 0;
  int hauteur_ = 0;
  int souris_x_ = 0;  // the pointer's last place over the canvas
  int souris_y_ = 0;
  std::vector<std::uint32_t> image_;
  std::vector<EvenementHote> recus_;
};

PlateformeWeb* PlateformeWeb::active = nullptr;

// Before main (this file is in every page's program: the backends' table
// names CreePlateformeWeb).
const bool code_pose = (PoseCodeWeb(), true);

}  // namespace

std::unique_ptr<Plateforme> CreePlateformeWeb(const std::string&) { return std::make_unique<PlateformeWeb>(); }

}  // namespace vorn

extern "C" EMSCRIPTEN_KEEPALIVE void vorn_commande_hote(int sorte, int code) {
  if (vorn::PlateformeWeb::active != nullptr && (sorte == 1 || sorte == 2))
    vorn::PlateformeWeb::active->commande(sorte, code);
}
