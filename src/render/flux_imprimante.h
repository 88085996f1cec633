// What an 8-pin dot-matrix printer puts on paper from its byte stream: the
// virtual printer and the page converter read a stream into A4 pages of dots
// and text, which dessin.h then draws.
//
// The printer understood here: ESC "@" reset (line spacing 1/6 inch, draft),
// ESC "x" n quality, ESC "0" / "1" / "2" line spacing 1/8, 7/72, 1/6 inch,
// ESC "3" n spacing n/216, ESC "A" n spacing n/72, ESC "J" n advance n/216,
// ESC "*" m nL nH and ESC "K" / "L" / "Y" / "Z" nL nH bit image (m 0 to 7:
// 60, 120, 120, 240, 80, 72, 90, 144 dots per inch across; pins 1/72 inch
// apart, bit 7 on top), CR, LF, FF, BS, HT; other control bytes are ignored,
// and every byte from 32 up (but 127) is a code page 437 character printed in
// a monospaced font at 10 characters per inch. A line is 8 inches wide (80
// characters): text beyond it goes on to the next line, dots beyond it are
// lost. Any other ESC sequence is an error, and so is a stream that ends in
// the middle of one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "render/flux.h"

namespace vorn {

// The sheet, in inches: A4, with the printer's left margin and its top and
// bottom limits. A line feed that would leave no room for one more line of 8
// pins above the bottom limit starts a new page.
constexpr double LargeurFeuilleImprimante = 8.27;
constexpr double HauteurFeuilleImprimante = 11.69;
constexpr double MargeGaucheImprimante = 0.135;
constexpr double MargeHautImprimante = 0.25;
constexpr double MargeBasImprimante = 0.25;
constexpr double LargeurLigneImprimante = 8.0;
constexpr double PasCaractereImprimante = 0.1;

// A rectangle of ink (a run of dots of one pin row), in inches from the top
// left corner of the sheet.
struct EncreImprimee {
  double x = 0, y = 0, largeur = 0, hauteur = 0;
};

// A run of characters on one line: character i has its cell's left edge at
// x + i * PasCaractereImprimante; y is the top of the line (the top pin).
struct TexteImprime {
  double x = 0, y = 0;
  Chaine texte;  // code page 437
};

struct PageImprimee {
  std::vector<EncreImprimee> encre;
  std::vector<TexteImprime> textes;
};

// The bounds of one stream: beyond them a stream is refused, whatever it
// holds (a stream of form feeds alone would be pages without end, bit images
// with no line feed pile up on one page).
constexpr std::size_t PagesMaxImprimante = 1000;
constexpr std::size_t ColonnesMaxPageImprimante = 10000000;  // bit-image columns

// Where the printer's output goes, page by page as the stream is read: what
// draws it (a PDF or PNG file, the browser page's canvases) or collects it.
// Each page is DebutPage, its ink and text in the order printed, then
// FinPage; a false answer stops the reading with Erreur() as its message.
class SurfaceImprimante {
 public:
  virtual ~SurfaceImprimante() = default;
  virtual bool DebutPage() = 0;
  virtual bool Encre(const EncreImprimee& encre) = 0;
  virtual bool Texte(const TexteImprime& texte) = 0;
  virtual bool FinPage() = 0;
  virtual std::string Erreur() const { return "dessin de la page impossible"; }
};

// A stream read piece by piece as it comes (a file read in chunks): the
// pieces may be cut anywhere, inside an ESC sequence too, and give the
// surface what the whole stream gives it, with the same messages. Only a
// sequence cut at the end of a piece is held, a bit image at most (65,539
// bytes).
class LecteurImprimante {
 public:
  explicit LecteurImprimante(SurfaceImprimante& surface);
  ~LecteurImprimante();
  LecteurImprimante(const LecteurImprimante&) = delete;
  LecteurImprimante& operator=(const LecteurImprimante&) = delete;

  // The next bytes of the stream; false when the stream is refused, with
  // the message of LisFluxImprimante in `erreur` (every later call false).
  bool Lis(std::string_view morceau, std::string& erreur);
  // The end of the stream, after its last piece: the last page ended.
  bool Termine(std::string& erreur);

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// Reads `flux` onto `surface`: at least one page (an empty stream is one
// blank page), no blank page after the last printed one. Returns false with a
// French message naming the byte offset in `erreur` for an unknown ESC
// sequence or a truncated one, or a stream beyond the bounds above; the
// surface then has what was printed before it, its last page ended.
bool LisFluxImprimante(std::string_view flux, SurfaceImprimante& surface, std::string& erreur);
bool LisFluxImprimante(const LectureFlux& flux, SurfaceImprimante& surface, std::string& erreur);

// The same into `pages`.
bool LisFluxImprimante(std::string_view flux, std::vector<PageImprimee>& pages, std::string& erreur);

// The same with nothing drawn: whether the stream can be drawn, and the
// number of its pages.
bool VerifieFluxImprimante(std::string_view flux, std::size_t& pages, std::string& erreur);
bool VerifieFluxImprimante(const LectureFlux& flux, std::size_t& pages, std::string& erreur);

}  // namespace vorn
