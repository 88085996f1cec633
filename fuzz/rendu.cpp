// The printer and plotter interpreters on any bytes: a stream is read or
// refused with a message, never beyond its end; the check of a printer
// stream agrees with its reading (the same answer, the same page count, at
// most the bound of pages); a plotter stream read gives our SVG writer's
// bytes equal to cairo's (its surface number put back to 1); a stream read in
// pieces gives what the whole stream gives (pages or strokes, and message).
// Input: one byte choosing the device (bit 0: 0 printer, 1 plotter) and the
// length of the pieces (the other bits, plus one), then the stream.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hote.h"
#include "render/dessin.h"
#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"
#include "render/svg_traceur.h"

namespace {

using namespace vorn;

// The stream in pieces of `taille` bytes.
LectureFlux en_morceaux(std::string_view flux, std::size_t taille) {
  return [flux, taille](const SortieOctets& morceau, std::string&) {
    for (std::size_t i = 0; i < flux.size(); i += taille) {
      if (!morceau(flux.substr(i, taille))) return false;
    }
    return true;
  };
}

bool memes_pages(const std::vector<PageImprimee>& a, const std::vector<PageImprimee>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t p = 0; p < a.size(); ++p) {
    if (a[p].encre.size() != b[p].encre.size() || a[p].textes.size() != b[p].textes.size()) return false;
    for (std::size_t k = 0; k < a[p].encre.size(); ++k) {
      const EncreImprimee& x = a[p].encre[k];
      const EncreImprimee& y = b[p].encre[k];
      if (x.x != y.x || x.y != y.y || x.largeur != y.largeur || x.hauteur != y.hauteur) return false;
    }
    for (std::size_t k = 0; k < a[p].textes.size(); ++k) {
      const TexteImprime& x = a[p].textes[k];
      const TexteImprime& y = b[p].textes[k];
      if (x.x != y.x || x.y != y.y || x.texte != y.texte) return false;
    }
  }
  return true;
}

class CollectePages final : public SurfaceImprimante {
 public:
  bool DebutPage() override {
    pages.emplace_back();
    return true;
  }
  bool Encre(const EncreImprimee& e) override {
    pages.back().encre.push_back(e);
    return true;
  }
  bool Texte(const TexteImprime& t) override {
    pages.back().textes.push_back(t);
    return true;
  }
  bool FinPage() override { return true; }
  std::vector<PageImprimee> pages;
};

class CollecteTraits final : public SurfaceTraceur {
 public:
  bool Trait(const TraitTraceur& t) override {
    traits.push_back(t);
    return true;
  }
  std::vector<TraitTraceur> traits;
};

bool memes_traits(const std::vector<TraitTraceur>& a, const std::vector<TraitTraceur>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const TraitTraceur& x = a[k];
    const TraitTraceur& y = b[k];
    // Bit for bit: a negative zero is not a zero.
    if (x.plume != y.plume || std::memcmp(&x.x0, &y.x0, sizeof x.x0) != 0 || std::memcmp(&x.y0, &y.y0, sizeof x.y0) != 0 ||
        std::memcmp(&x.x1, &y.x1, sizeof x.x1) != 0 || std::memcmp(&x.y1, &y.y1, sizeof x.y1) != 0) {
      return false;
    }
  }
  return true;
}

void imprimante(std::string_view flux, std::size_t taille) {
  std::size_t pages = 0;
  std::string erreur_verifiee;
  const bool verifie = VerifieFluxImprimante(flux, pages, erreur_verifiee);
  std::vector<PageImprimee> lues;
  std::string erreur;
  const bool lu = LisFluxImprimante(flux, lues, erreur);
  fuzz::Verifie(verifie == lu, "check and reading disagree");
  fuzz::Verifie(lu || !erreur.empty(), "a refused stream without a message");
  fuzz::Verifie(erreur == erreur_verifiee, "check and reading give different messages");
  CollectePages morceaux;
  std::string erreur_morceaux;
  const bool lu_morceaux = LisFluxImprimante(en_morceaux(flux, taille), morceaux, erreur_morceaux);
  fuzz::Verifie(lu_morceaux == lu && erreur_morceaux == erreur, "the stream in pieces gives another answer");
  fuzz::Verifie(memes_pages(morceaux.pages, lues), "the stream in pieces gives other pages");
  if (!lu) return;
  fuzz::Verifie(pages == lues.size() && pages >= 1 && pages <= PagesMaxImprimante, "page count");
  for (const PageImprimee& p : lues) {
    for (const EncreImprimee& e : p.encre) {
      fuzz::Verifie(e.largeur > 0 && e.x + e.largeur <= MargeGaucheImprimante + LargeurLigneImprimante + 1e-9,
                    "ink beyond the line");
    }
  }
}

void traceur(std::string_view flux, std::size_t taille) {
  std::vector<TraitTraceur> traits;
  std::string erreur;
  const bool lu = LisFluxTraceur(flux, traits, erreur);
  CollecteTraits morceaux;
  std::string erreur_morceaux;
  const bool lu_morceaux = LisFluxTraceur(en_morceaux(flux, taille), morceaux, erreur_morceaux);
  fuzz::Verifie(lu_morceaux == lu && erreur_morceaux == erreur, "the stream in pieces gives another answer");
  fuzz::Verifie(memes_traits(morceaux.traits, traits), "the stream in pieces gives other strokes");
  if (!lu) {
    fuzz::Verifie(!erreur.empty(), "a refused stream without a message");
    return;
  }
  std::string cairo;
  fuzz::Verifie(DessineTraits(traits, cairo, erreur), "cairo failed: " + erreur);
  const std::string debut = "<g id=\"surface";
  const std::size_t i = cairo.find(debut);
  fuzz::Verifie(i != std::string::npos, "no surface group in cairo's SVG");
  const std::size_t fin = cairo.find('"', i + debut.size());
  cairo.replace(i + debut.size(), fin - i - debut.size(), "1");
  fuzz::Verifie(SvgTraits(traits) == cairo, "our SVG differs from cairo's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::string_view flux(reinterpret_cast<const char*>(donnees + 1), taille - 1);
  const std::size_t morceau = (donnees[0] >> 1) + 1u;
  if ((donnees[0] & 1) == 0) {
    imprimante(flux, morceau);
  } else {
    traceur(flux, morceau);
  }
  return 0;
}
