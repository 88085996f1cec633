// Reading printed pages back: a PDF page rendered to grey pixels by poppler,
// and its text.
#pragma once

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {

struct PagePdf {
  int largeur = 0;
  int hauteur = 0;
  std::vector<std::uint8_t> gris;  // 0 black .. 255 white, row after row
  std::string texte;               // UTF-8
  int Gris(int x, int y) const {
    return gris[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) + static_cast<std::size_t>(x)];
  }
};

// How many pages the PDF file has; -1 when it cannot be read.
inline int NombrePagesPdf(const std::string& chemin) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(chemin));
  return doc ? doc->pages() : -1;
}

// Page `numero` (from 0) of the PDF file at `resolution` dots per inch,
// without anti-aliasing. False when the file or the page cannot be read.
inline bool LisPagePdf(const std::string& chemin, int numero, double resolution, PagePdf& page) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(chemin));
  if (!doc || numero >= doc->pages()) return false;
  std::unique_ptr<poppler::page> p(doc->create_page(numero));
  if (!p) return false;
  poppler::page_renderer rendu;
  rendu.set_render_hint(poppler::page_renderer::antialiasing, false);
  rendu.set_render_hint(poppler::page_renderer::text_antialiasing, false);
  rendu.set_image_format(poppler::image::format_argb32);
  const poppler::image image = rendu.render_page(p.get(), resolution, resolution);
  if (!image.is_valid()) return false;
  page.largeur = image.width();
  page.hauteur = image.height();
  page.gris.resize(static_cast<std::size_t>(page.largeur) * static_cast<std::size_t>(page.hauteur));
  const char* donnees = image.const_data();
  for (int y = 0; y < page.hauteur; ++y) {
    const auto* ligne = reinterpret_cast<const std::uint8_t*>(donnees + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row());
    for (int x = 0; x < page.largeur; ++x) {
      // argb32: one native 32-bit word 0xAARRGGBB a pixel.
      const std::uint8_t* px = ligne + 4 * x;
      page.gris[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.largeur) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>((px[0] + px[1] + px[2]) / 3);
    }
  }
  const poppler::byte_array texte = p->text().to_utf8();
  page.texte.assign(texte.begin(), texte.end());
  return true;
}

}  // namespace vorn::test
