// Drawing with cairo into memory streams.
#include "render/dessin.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "base/cp437.h"

namespace vorn {

namespace {

constexpr double points_par_pouce = 72.0;
constexpr double points_par_unite_traceur = 72.0 / 25.4 / 40.0;
constexpr double largeur_plume = 0.35 * 40;  // plotter units
constexpr double ecart_pages_png = 0.2;       // inch, grey between the pages of a PNG
constexpr double taille_police = 0.1 / 0.602 * points_par_pouce;  // a 1/10 inch advance
constexpr double ligne_de_base = 7.5 / 72.0;                       // inch under the top pin

struct Liberation {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, Liberation>;
using Contexte = std::unique_ptr<cairo_t, Liberation>;

cairo_status_t ecrit_flux(void* cible, const unsigned char* donnees, unsigned int longueur) {
  static_cast<std::string*>(cible)->append(reinterpret_cast<const char*>(donnees), longueur);
  return CAIRO_STATUS_SUCCESS;
}

bool verifie(cairo_status_t statut, std::string& erreur) {
  if (statut == CAIRO_STATUS_SUCCESS) return true;
  erreur = std::string("cairo: ") + cairo_status_to_string(statut);
  return false;
}

// One page in inches, the sheet's top left corner at the origin.
void dessine_page(cairo_t* cr, const PageImprimee& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const EncreImprimee& e : page.encre) cairo_rectangle(cr, e.x, e.y, e.largeur, e.hauteur);
  cairo_fill(cr);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, taille_police / points_par_pouce);
  for (const TexteImprime& t : page.textes) {
    for (std::size_t i = 0; i < t.texte.size(); ++i) {
      const std::string lettre = Cp437VersUtf8(t.texte.substr(i, 1), false);
      if (lettre == " ") continue;
      cairo_move_to(cr, t.x + static_cast<double>(i) * PasCaractereImprimante, t.y + ligne_de_base);
      cairo_show_text(cr, lettre.c_str());
    }
  }
}

bool dessine_pdf(const std::vector<PageImprimee>& pages, std::string& octets, std::string& erreur) {
  Surface surface(cairo_pdf_surface_create_for_stream(ecrit_flux, &octets, LargeurFeuilleImprimante * points_par_pouce,
                                                      HauteurFeuilleImprimante * points_par_pouce));
  Contexte cr(cairo_create(surface.get()));
  for (const PageImprimee& page : pages) {
    cairo_save(cr.get());
    cairo_scale(cr.get(), points_par_pouce, points_par_pouce);
    dessine_page(cr.get(), page);
    cairo_restore(cr.get());
    cairo_show_page(cr.get());
  }
  if (!verifie(cairo_status(cr.get()), erreur)) return false;
  cr.reset();
  cairo_surface_finish(surface.get());
  return verifie(cairo_surface_status(surface.get()), erreur);
}

bool dessine_png(const std::vector<PageImprimee>& pages, std::string& octets, std::string& erreur) {
  const double r = ResolutionPngImprimante;
  const int largeur = static_cast<int>(std::lround(LargeurFeuilleImprimante * r));
  const int hauteur_page = static_cast<int>(std::lround(HauteurFeuilleImprimante * r));
  const int ecart = static_cast<int>(std::lround(ecart_pages_png * r));
  const int n = static_cast<int>(pages.size());
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, largeur, n * hauteur_page + (n - 1) * ecart));
  Contexte cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 0.6, 0.6, 0.6);
  cairo_paint(cr.get());
  for (int p = 0; p < n; ++p) {
    cairo_save(cr.get());
    cairo_translate(cr.get(), 0, p * (hauteur_page + ecart));
    cairo_rectangle(cr.get(), 0, 0, largeur, hauteur_page);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_fill(cr.get());
    cairo_scale(cr.get(), r, r);
    dessine_page(cr.get(), pages[static_cast<std::size_t>(p)]);
    cairo_restore(cr.get());
  }
  if (!verifie(cairo_status(cr.get()), erreur)) return false;
  cr.reset();
  return verifie(cairo_surface_write_to_png_stream(surface.get(), ecrit_flux, &octets), erreur);
}

}  // namespace

bool DessinePages(const std::vector<PageImprimee>& pages, FormatPage format, std::string& octets,
                  std::string& erreur) {
  octets.clear();
  std::vector<PageImprimee> une_page;
  const std::vector<PageImprimee>& a_dessiner = pages.empty() ? (une_page.emplace_back(), une_page) : pages;
  return format == FormatPage::Pdf ? dessine_pdf(a_dessiner, octets, erreur) : dessine_png(a_dessiner, octets, erreur);
}

std::uint32_t CouleurPlume(int plume) {
  static constexpr std::uint32_t couleurs[NombrePlumesTraceur + 1] = {
      0xFFFFFF, 0x000000, 0x00A000, 0x00A0A0, 0xC00000, 0xA000A0, 0x965000, 0x0000C0, 0x808080};
  return plume >= 1 && plume <= NombrePlumesTraceur ? couleurs[plume] : 0x000000;
}

bool DessineTraits(const std::vector<TraitTraceur>& traits, std::string& octets, std::string& erreur) {
  octets.clear();
  Surface surface(cairo_svg_surface_create_for_stream(ecrit_flux, &octets,
                                                      LargeurFeuilleTraceur * points_par_unite_traceur,
                                                      HauteurFeuilleTraceur * points_par_unite_traceur));
  cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
  Contexte cr(cairo_create(surface.get()));
  cairo_t* c = cr.get();
  // Plotter units, y upward from the lower left corner.
  cairo_scale(c, points_par_unite_traceur, -points_par_unite_traceur);
  cairo_translate(c, 0, -HauteurFeuilleTraceur);
  cairo_set_line_width(c, largeur_plume);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  // One path per pen for the strokes, then the dots as discs.
  for (int plume = 1; plume <= NombrePlumesTraceur; ++plume) {
    const std::uint32_t rgb = CouleurPlume(plume);
    cairo_set_source_rgb(c, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    bool traits_plume = false;
    for (const TraitTraceur& t : traits) {
      if (t.plume != plume || t.EstPoint()) continue;
      cairo_move_to(c, t.x0, t.y0);
      cairo_line_to(c, t.x1, t.y1);
      traits_plume = true;
    }
    if (traits_plume) cairo_stroke(c);
    bool points_plume = false;
    for (const TraitTraceur& t : traits) {
      if (t.plume != plume || !t.EstPoint()) continue;
      cairo_new_sub_path(c);
      cairo_arc(c, t.x0, t.y0, largeur_plume / 2, 0, 2 * M_PI);
      points_plume = true;
    }
    if (points_plume) cairo_fill(c);
  }
  if (!verifie(cairo_status(c), erreur)) return false;
  cr.reset();
  cairo_surface_finish(surface.get());
  return verifie(cairo_surface_status(surface.get()), erreur);
}

bool RendFluxImprimante(std::string_view flux, FormatPage format, std::string& octets, std::string& erreur) {
  std::vector<PageImprimee> pages;
  return LisFluxImprimante(flux, pages, erreur) && DessinePages(pages, format, octets, erreur);
}

bool RendFluxTraceur(std::string_view flux, std::string& octets, std::string& erreur) {
  std::vector<TraitTraceur> traits;
  return LisFluxTraceur(flux, traits, erreur) && DessineTraits(traits, octets, erreur);
}

}  // namespace vorn
