// Drawing with cairo into streams.
#include "render/dessin.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "base/cp437.h"
#include "render/png.h"

namespace vorn {

namespace {

// Cairo's PDF surface measures in points, while pages are drawn in inches: this factor converts
// the sheet size and scales the page context.
constexpr double points_par_pouce = 72.0;
// DejaVu Sans Mono advances 0.602 em per character, so 0.1 / 0.602 * 72 gives about 11.96 points,
// whose advance is 7.2 points, or 1/10 inch.
constexpr double taille_police = 0.1 / 0.602 * points_par_pouce;  // a 1/10 inch advance
constexpr double ligne_de_base = 7.5 / 72.0;                       // inch under the top pin
// Rectangles of ink gathered into one fill (one fill draws their union
// without seams; a bound keeps cairo's path small).
constexpr int rectangles_par_remplissage = 1 << 16;

struct Liberation {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, Liberation>;
using Contexte = std::unique_ptr<cairo_t, Liberation>;

// Cairo write callback: cible is the address of a SortieOctets, which must outlive the surface. A
// refusal by the sink becomes a write error that cairo keeps in the surface status, where termine
// finds it.
cairo_status_t ecrit_flux(void* cible, const unsigned char* donnees, unsigned int longueur) {
  const SortieOctets& sortie = *static_cast<const SortieOctets*>(cible);
  return sortie(std::string_view(reinterpret_cast<const char*>(donnees), longueur)) ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t ajoute_chaine(void* cible, const unsigned char* donnees, unsigned int longueur) {
  static_cast<std::string*>(cible)->append(reinterpret_cast<const char*>(donnees), longueur);
  return CAIRO_STATUS_SUCCESS;
}

// Leaves erreur untouched on success, so callers can chain checks on the same string.
bool verifie(cairo_status_t statut, std::string& erreur) {
  if (statut == CAIRO_STATUS_SUCCESS) return true;
  erreur = std::string("cairo: ") + cairo_status_to_string(statut);
  return false;
}

// Ink and text of one page onto a cairo context in inches, the sheet's top
// left corner at the origin.
class PageCairo {
 public:
  // Expects cr already scaled to inches, hence a font size divided by 72. The context is borrowed
  // and must stay alive until termine; the settings are made again for each page because
  // SurfacePng creates a new context each time.
  void commence(cairo_t* cr) {
    cr_ = cr;
    rectangles_ = 0;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, taille_police / points_par_pouce);
  }
  void encre(const EncreImprimee& e) {
    cairo_rectangle(cr_, e.x, e.y, e.largeur, e.hauteur);
    // The path grows across calls and is filled once it holds 65536 rectangles, or earlier when
    // text or the end of the page comes.
    if (++rectangles_ >= rectangles_par_remplissage) remplis();
  }
  void texte(const TexteImprime& t) {
    // Pending rectangles must be filled first, since the cairo_new_path that ends this method
    // would discard them.
    remplis();
    for (std::size_t i = 0; i < t.texte.size(); ++i) {
      const std::string lettre = Cp437VersUtf8(t.texte.substr(i, 1), false);
      if (lettre == " ") continue;
      // Each character is placed from its own index rather than from cairo's advance, so columns
      // stay on the printer's pitch and skipped blanks still take up their width.
      cairo_move_to(cr_, t.x + static_cast<double>(i) * PasCaractereImprimante, t.y + ligne_de_base);
      cairo_show_text(cr_, lettre.c_str());
    }
    // cairo_show_text leaves a current point behind; clearing it lets the next rectangles start
    // from an empty path.
    cairo_new_path(cr_);
  }
  void termine() { remplis(); }

 private:
  void remplis() {
    if (rectangles_ > 0) cairo_fill(cr_);
    rectangles_ = 0;
  }
  cairo_t* cr_ = nullptr;
  int rectangles_ = 0;
};

// PDF: one page of the document per page, each written out when finished.
// A printer surface drawn by cairo: ink and text go to the page being drawn.
class SurfaceCairo : public SurfaceImprimante {
 public:
  // Drawing errors stay in the cairo context's status, so true here does not prove success;
  // FinPage checks that status.
  bool Encre(const EncreImprimee& e) override {
    page_.encre(e);
    return true;
  }
  bool Texte(const TexteImprime& t) override {
    page_.texte(t);
    return true;
  }

 protected:
  PageCairo page_;
};

class SurfacePdf final : public SurfaceCairo {
 public:
  explicit SurfacePdf(const SortieOctets& sortie)
      : sortie_(sortie),
        surface_(cairo_pdf_surface_create_for_stream(ecrit_flux, const_cast<SortieOctets*>(&sortie_),
                                                     LargeurFeuilleImprimante * points_par_pouce,
                                                     HauteurFeuilleImprimante * points_par_pouce)),
        cr_(cairo_create(surface_.get())) {}
  bool DebutPage() override {
    // Paired with the restore in FinPage: without it the factor of 72 would multiply again on the
    // second page.
    cairo_save(cr_.get());
    cairo_scale(cr_.get(), points_par_pouce, points_par_pouce);
    page_.commence(cr_.get());
    return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
  }
  bool FinPage() override {
    // The last batch of rectangles must be inked before cairo_show_page emits the page.
    page_.termine();
    cairo_restore(cr_.get());
    cairo_show_page(cr_.get());
    return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
  }
  std::string Erreur() const override { return std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_.get())); }
  // Finishing the surface writes the end of the document through ecrit_flux, so a late write
  // failure shows only in the surface status, read last. The context is released first, and Erreur
  // must not be called afterwards because it reads that context.
  bool termine(std::string& erreur) {
    if (!verifie(cairo_status(cr_.get()), erreur)) return false;
    cr_.reset();
    cairo_surface_finish(surface_.get());
    return verifie(cairo_surface_status(surface_.get()), erreur);
  }

 private:
  const SortieOctets& sortie_;
  // Declared before cr_ so that it is destroyed after it: the context goes first, then its
  // surface.
  Surface surface_;
  Contexte cr_;
};

// PNG: each page drawn on an image of one page, whose rows go to the PNG
// writer when it is finished, with the grey rows between pages.
class SurfacePng final : public SurfaceCairo {
 public:
  SurfacePng(const SortieOctets& sortie, std::size_t pages)
      : largeur_(static_cast<int>(std::lround(LargeurFeuilleImprimante * ResolutionPngImprimante))),
        hauteur_page_(static_cast<int>(std::lround(HauteurFeuilleImprimante * ResolutionPngImprimante))),
        ecart_(static_cast<int>(std::lround(EcartPagesPngImprimante * ResolutionPngImprimante))),
        png_(sortie),
        ligne_(static_cast<std::size_t>(largeur_) * 3) {
    const int n = static_cast<int>(pages);
    // The total height is declared before any row, which is why the page count is needed up front:
    // 3 pages take 3 page heights and 2 gaps.
    ok_ = png_.Debut(largeur_, n * hauteur_page_ + (n - 1) * ecart_, {});
  }
  bool DebutPage() override {
    if (!ok_) return false;
    // The gap comes before every page but the first, giving the n - 1 gaps counted in the
    // constructor.
    if (pages_ > 0) {
      std::fill(ligne_.begin(), ligne_.end(), GrisEcartPng);
      for (int y = 0; y < ecart_; ++y) ok_ = ok_ && png_.Ligne(ligne_.data());
    }
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, largeur_, hauteur_page_));
    cr_.reset(cairo_create(surface_.get()));
    // A new image surface starts with all bits zero, which is black in RGB24, so the sheet is
    // painted white before the ink.
    cairo_set_source_rgb(cr_.get(), 1, 1, 1);
    cairo_paint(cr_.get());
    cairo_scale(cr_.get(), ResolutionPngImprimante, ResolutionPngImprimante);
    page_.commence(cr_.get());
    return ok_ && cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS;
  }
  bool FinPage() override {
    page_.termine();
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) return false;
    cr_.reset();
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface_.get());
    const unsigned char* donnees = cairo_image_surface_get_data(surface_.get());
    // The stride is in bytes and may exceed the pixels of a row, so rows are located by it and not
    // by largeur_.
    const int pas = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < hauteur_page_ && ok_; ++y) {
      const auto* pixels = reinterpret_cast<const std::uint32_t*>(donnees + static_cast<std::ptrdiff_t>(y) * pas);
      for (int x = 0; x < largeur_; ++x) {
        // An RGB24 pixel is a native 32-bit word with red in bits 16 to 23: 0x00112233 gives the
        // bytes 0x11, 0x22, 0x33 on any byte order.
        ligne_[3 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
        ligne_[3 * x + 1] = static_cast<std::uint8_t>(pixels[x] >> 8);
        ligne_[3 * x + 2] = static_cast<std::uint8_t>(pixels[x]);
      }
      ok_ = png_.Ligne(ligne_.data());
    }
    surface_.reset();
    ++pages_;
    return ok_;
  }
  std::string Erreur() const override { return "écriture de l'image impossible"; }
  bool termine(std::string& erreur) {
    // A row refused earlier leaves ok_ false, and the image is then not closed with Fin.
    if (ok_ && png_.Fin()) return true;
    erreur = Erreur();
    return false;
  }

 private:
  int largeur_;
  int hauteur_page_;
  int ecart_;
  EcrivainPng png_;
  std::vector<std::uint8_t> ligne_;
  bool ok_ = true;
  int pages_ = 0;
  Surface surface_;
  Contexte cr_;
};

}  // namespace

bool RendFluxImprimante(const LectureFlux& flux, FormatPage format, const SortieOctets& sortie, std::string& erreur) {
  std::size_t pages = 0;
  // The whole stream is checked before a surface exists, so a rejected stream sends nothing to
  // sortie. A failure in the second pass may come after some bytes have gone out.
  if (!VerifieFluxImprimante(flux, pages, erreur)) return false;
  if (format == FormatPage::Pdf) {
    SurfacePdf pdf(sortie);
    return LisFluxImprimante(flux, pdf, erreur) && pdf.termine(erreur);
  }
  SurfacePng png(sortie, pages);
  return LisFluxImprimante(flux, png, erreur) && png.termine(erreur);
}

bool RendFluxImprimante(std::string_view flux, FormatPage format, const SortieOctets& sortie, std::string& erreur) {
  // The temporary reader lives until the end of this full expression, hence for the whole
  // rendering.
  return RendFluxImprimante(LectureMemoire(flux), format, sortie, erreur);
}

// The previous contents of octets are dropped even when rendering fails, and a failure may leave
// partial output there.
bool RendFluxImprimante(std::string_view flux, FormatPage format, std::string& octets, std::string& erreur) {
  octets.clear();
  const SortieOctets sortie = [&octets](std::string_view morceau) {
    octets.append(morceau);
    return true;
  };
  return RendFluxImprimante(flux, format, sortie, erreur);
}

bool DessineTraits(const std::vector<TraitTraceur>& traits, std::string& octets, std::string& erreur) {
  octets.clear();
  Surface surface(cairo_svg_surface_create_for_stream(ajoute_chaine, &octets,
                                                      LargeurFeuilleTraceur * PointsParUniteTraceur,
                                                      HauteurFeuilleTraceur * PointsParUniteTraceur));
  cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
  Contexte cr(cairo_create(surface.get()));
  cairo_t* c = cr.get();
  // Plotter units, y upward from the lower left corner.
  cairo_scale(c, PointsParUniteTraceur, -PointsParUniteTraceur);
  // With y negated by the scale, this shift maps y = HauteurFeuilleTraceur to the top edge and y =
  // 0 to the bottom edge.
  cairo_translate(c, 0, -HauteurFeuilleTraceur);
  cairo_set_line_width(c, LargeurPlumeTraceur);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  // One path per pen for the strokes, then the dots as discs.
  for (int plume = 1; plume <= NombrePlumesTraceur; ++plume) {
    const std::uint32_t rgb = CouleurPlume(plume);
    // Components are packed as 0xRRGGBB: 0xFF8000 would give 1, about 0.502, and 0. Red is not
    // masked, so the top byte must be zero.
    cairo_set_source_rgb(c, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    bool traits_plume = false;
    for (const TraitTraceur& t : traits) {
      // The list is scanned again for each pen, so higher-numbered pens are drawn over lower ones,
      // and a stroke whose pen is outside 1..NombrePlumesTraceur is not drawn.
      if (t.plume != plume || t.EstPoint()) continue;
      cairo_move_to(c, t.x0, t.y0);
      cairo_line_to(c, t.x1, t.y1);
      traits_plume = true;
    }
    if (traits_plume) cairo_stroke(c);
    bool points_plume = false;
    for (const TraitTraceur& t : traits) {
      if (t.plume != plume || !t.EstPoint()) continue;
      // Without a new sub-path, cairo_arc would join this disc to the end of the previous one by a
      // line.
      cairo_new_sub_path(c);
      // The radius is half the pen width, so a dot is as wide as a stroke.
      cairo_arc(c, t.x0, t.y0, LargeurPlumeTraceur / 2, 0, 2 * M_PI);
      points_plume = true;
    }
    if (points_plume) cairo_fill(c);
  }
  if (!verifie(cairo_status(c), erreur)) return false;
  cr.reset();
  // Finishing writes out the rest of the SVG through ajoute_chaine, so octets is complete only
  // after this call.
  cairo_surface_finish(surface.get());
  return verifie(cairo_surface_status(surface.get()), erreur);
}

}  // namespace vorn
