// The printer's interpreter: the head position (x across the line, y down
// the page), the line spacing, and the page being filled.
#include "render/flux_imprimante.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

constexpr double espacement_pins = 1.0 / 72.0;
constexpr double interligne_initial = 1.0 / 6.0;
constexpr std::uint8_t ESC = 0x1b;

// Dots per inch across of the bit-image modes 0 to 7.
constexpr double densites[] = {60, 120, 120, 240, 80, 72, 90, 144};

class Imprimante {
 public:
  explicit Imprimante(SurfaceImprimante& surface) : surface_(surface) {}

  // A page starts when something is printed on it: the blank pages a form
  // feed leaves are drawn only when something is printed after them.
  bool debute_page() {
    if (commencee_) return true;
    while (blanches_ > 0) {
      --blanches_;
      if (!nouvelle_page() || !surface_.FinPage()) return false;
    }
    commencee_ = true;
    colonnes_ = 0;
    return nouvelle_page();
  }
  // Ends the page being printed (a form feed on a page with nothing printed
  // leaves a blank page pending).
  bool termine_page() {
    if (!termine_texte()) return false;
    if (commencee_) {
      commencee_ = false;
      return surface_.FinPage();
    }
    ++blanches_;
    return true;
  }
  // At the end of the stream: the page being printed, or the one blank page
  // of a stream that printed nothing.
  bool termine() {
    if (!termine_texte()) return false;
    if (!commencee_ && pages_ == 0) commencee_ = nouvelle_page();
    if (!commencee_) return pages_ > 0;
    commencee_ = false;
    return surface_.FinPage();
  }
  const std::string& erreur() const { return erreur_; }

  void reinitialise() { interligne_ = interligne_initial; }
  void interligne(double pouces) { interligne_ = pouces; }
  bool retour_chariot() {
    x_ = 0;
    return termine_texte();
  }
  bool avance(double pouces) {
    y_ += pouces;
    if (!termine_texte()) return false;
    if (y_ + 8 * espacement_pins > HauteurFeuilleImprimante - MargeBasImprimante - MargeHautImprimante) return saut_page();
    return true;
  }
  bool saut_ligne() { return avance(interligne_); }
  bool saut_page() {
    y_ = 0;
    return termine_page();
  }
  bool recul() {
    x_ = std::max(0.0, x_ - PasCaractereImprimante);
    return termine_texte();
  }
  bool tabulation() {
    const int colonne = static_cast<int>(x_ / PasCaractereImprimante + 1e-9);
    x_ = std::min(LargeurLigneImprimante, (colonne / 8 + 1) * 8 * PasCaractereImprimante);
    return termine_texte();
  }

  bool caractere(unsigned char c) {
    if (x_ + PasCaractereImprimante > LargeurLigneImprimante + 1e-9) {
      if (!retour_chariot() || !saut_ligne()) return false;
    }
    if (!debute_page()) return false;
    if (!en_cours_) {
      texte_ = {MargeGaucheImprimante + x_, MargeHautImprimante + y_, {}};
      en_cours_ = true;
    }
    texte_.texte += static_cast<char>(c);
    x_ += PasCaractereImprimante;
    return true;
  }

  // One bit-image line of `colonnes` bytes at `densite` dots per inch.
  bool image(std::string_view colonnes, double densite) {
    if (!termine_texte() || !debute_page()) return false;
    colonnes_ += colonnes.size();
    if (colonnes_ > ColonnesMaxPageImprimante) {
      erreur_ = "plus de " + std::to_string(ColonnesMaxPageImprimante) + " colonnes d'image sur une page";
      return false;
    }
    const double largeur_point = 1.0 / densite;
    const std::size_t n = colonnes.size();
    for (int pin = 0; pin < 8; ++pin) {
      const unsigned masque = 0x80u >> pin;
      std::size_t i = 0;
      while (i < n) {
        if ((static_cast<unsigned char>(colonnes[i]) & masque) == 0) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < n && (static_cast<unsigned char>(colonnes[j]) & masque) != 0) ++j;
        const double debut = x_ + static_cast<double>(i) * largeur_point;
        const double fin = std::min(x_ + static_cast<double>(j) * largeur_point, LargeurLigneImprimante);
        if (fin > debut && !surface_.Encre({MargeGaucheImprimante + debut, MargeHautImprimante + y_ + pin * espacement_pins,
                                            fin - debut, espacement_pins})) {
          erreur_ = surface_.Erreur();
          return false;
        }
        i = j;
      }
    }
    x_ = std::min(LargeurLigneImprimante, x_ + static_cast<double>(n) * largeur_point);
    return true;
  }

 private:
  bool nouvelle_page() {
    if (++pages_ > PagesMaxImprimante) return trop_de_pages();
    if (surface_.DebutPage()) return true;
    erreur_ = surface_.Erreur();
    return false;
  }
  bool trop_de_pages() {
    erreur_ = "plus de " + std::to_string(PagesMaxImprimante) + " pages";
    return false;
  }
  // The run of characters being printed goes to the surface when it ends.
  bool termine_texte() {
    if (!en_cours_) return true;
    en_cours_ = false;
    if (surface_.Texte(texte_)) return true;
    erreur_ = surface_.Erreur();
    return false;
  }

  SurfaceImprimante& surface_;
  TexteImprime texte_;
  bool commencee_ = false;     // a page is being printed
  std::size_t blanches_ = 0;   // blank pages pending
  std::size_t pages_ = 0;      // pages begun (blank ones included)
  std::size_t colonnes_ = 0;   // bit-image columns of the page being printed
  std::string erreur_;
  double x_ = 0;  // from the left margin
  double y_ = 0;  // from the top limit
  double interligne_ = interligne_initial;
  bool en_cours_ = false;  // the next character extends the page's last run
};

std::string position(std::size_t i) { return " (octet " + std::to_string(i) + ")"; }

enum class Suite {
  Lu,       // every byte read
  Attend,   // a sequence cut at the end of the bytes: it waits for the next ones
  Refuse,   // the stream is refused (message given)
};

// Reads `octets` from `i` on, `base` being the offset of octets[0] in the
// stream. A sequence cut at the end stops the reading with `i` at its ESC
// (Attend), unless the stream ends there (`fin`): it is then truncated.
Suite lis_octets(Imprimante& imprimante, std::string_view octets, std::size_t base, bool fin, std::size_t& i,
                 std::string& erreur) {
  // A failure of the head (a bound, the surface) names the byte read.
  const auto echec = [&](std::size_t k) {
    erreur = imprimante.erreur() + position(base + k);
    imprimante.termine();
    return Suite::Refuse;
  };
  const std::size_t n = octets.size();
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(octets[k]); };
  const auto coupee = [&](std::size_t debut) {
    if (!fin) {
      i = debut;
      return Suite::Attend;
    }
    erreur = "flux d'imprimante tronqué dans une séquence ESC" + position(base + debut);
    imprimante.termine();
    return Suite::Refuse;
  };
  while (i < n) {
    const unsigned char c = octet(i);
    if (c != ESC) {
      bool fait = true;
      switch (c) {
        case '\r': fait = imprimante.retour_chariot(); break;
        case '\n': fait = imprimante.saut_ligne(); break;
        case '\f': fait = imprimante.saut_page(); break;
        case '\b': fait = imprimante.recul(); break;
        case '\t': fait = imprimante.tabulation(); break;
        default:
          if (c >= 32 && c != 127) fait = imprimante.caractere(c);
          break;
      }
      if (!fait) return echec(i);
      ++i;
      continue;
    }
    const std::size_t debut = i;
    if (i + 1 >= n) return coupee(debut);
    const unsigned char commande = octet(i + 1);
    // Sequences with one parameter byte.
    const auto parametre = [&](unsigned& valeur) {
      if (i + 2 >= n) return false;
      valeur = octet(i + 2);
      i += 3;
      return true;
    };
    unsigned v = 0;
    switch (commande) {
      case '@':
        imprimante.reinitialise();
        i += 2;
        break;
      case '0': imprimante.interligne(1.0 / 8.0); i += 2; break;
      case '1': imprimante.interligne(7.0 / 72.0); i += 2; break;
      case '2': imprimante.interligne(1.0 / 6.0); i += 2; break;
      case 'x':
        if (!parametre(v)) return coupee(debut);
        break;
      case '3':
        if (!parametre(v)) return coupee(debut);
        imprimante.interligne(v / 216.0);
        break;
      case 'A':
        if (!parametre(v)) return coupee(debut);
        imprimante.interligne(v / 72.0);
        break;
      case 'J':
        if (!parametre(v)) return coupee(debut);
        if (!imprimante.avance(v / 216.0)) return echec(debut);
        break;
      case '*':
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': {
        std::size_t entete = 4;
        unsigned mode = 0;
        if (commande == '*') {
          if (i + 2 >= n) return coupee(debut);
          mode = octet(i + 2);
          entete = 5;
          if (mode > 7) {
            erreur = "mode d'image " + std::to_string(mode) + " inconnu" + position(base + debut);
            imprimante.termine();
            return Suite::Refuse;
          }
        } else {
          mode = commande == 'K' ? 0 : commande == 'L' ? 1 : commande == 'Y' ? 2 : 3;
        }
        if (i + entete > n) return coupee(debut);
        const std::size_t colonnes = octet(i + entete - 2) + 256u * octet(i + entete - 1);
        if (i + entete + colonnes > n) return coupee(debut);
        if (!imprimante.image(octets.substr(i + entete, colonnes), densites[mode])) return echec(debut);
        i += entete + colonnes;
        break;
      }
      default: {
        static constexpr char chiffres[] = "0123456789ABCDEF";
        erreur = std::string("séquence ESC inconnue: 1B ") + chiffres[commande >> 4] + chiffres[commande & 15] +
                 position(base + debut);
        imprimante.termine();
        return Suite::Refuse;
      }
    }
  }
  return Suite::Lu;
}

}  // namespace

struct LecteurImprimante::Etat {
  explicit Etat(SurfaceImprimante& surface) : imprimante(surface) {}
  Imprimante imprimante;
  std::string reste;     // the sequence cut at the end of the last piece
  std::size_t lus = 0;   // offset of reste (of the next piece when reste is empty)
  bool refuse = false;
  std::string erreur;    // why, once refused
};

LecteurImprimante::LecteurImprimante(SurfaceImprimante& surface) : etat_(std::make_unique<Etat>(surface)) {}

LecteurImprimante::~LecteurImprimante() = default;

bool LecteurImprimante::Lis(std::string_view morceau, std::string& erreur) {
  Etat& e = *etat_;
  if (!e.refuse) {
    std::size_t i = 0;
    Suite suite = Suite::Lu;
    if (e.reste.empty()) {
      suite = lis_octets(e.imprimante, morceau, e.lus, false, i, e.erreur);
      if (suite == Suite::Attend) e.reste.assign(morceau.substr(i));
    } else {
      // The cut sequence and what follows it, read from its ESC again.
      e.reste.append(morceau);
      suite = lis_octets(e.imprimante, e.reste, e.lus, false, i, e.erreur);
      e.reste.erase(0, i);
    }
    e.lus += i;
    e.refuse = suite == Suite::Refuse;
    if (!e.refuse) return true;
  }
  erreur = e.erreur;
  return false;
}

bool LecteurImprimante::Termine(std::string& erreur) {
  Etat& e = *etat_;
  if (!e.refuse) {
    std::size_t i = 0;
    if (lis_octets(e.imprimante, e.reste, e.lus, true, i, e.erreur) == Suite::Lu) {
      if (e.imprimante.termine()) return true;
      e.erreur = e.imprimante.erreur() + position(e.lus + e.reste.size());
    }
    e.refuse = true;
  }
  erreur = e.erreur;
  return false;
}

bool LisFluxImprimante(std::string_view flux, SurfaceImprimante& surface, std::string& erreur) {
  return LisFluxImprimante(LectureMemoire(flux), surface, erreur);
}

bool LisFluxImprimante(const LectureFlux& flux, SurfaceImprimante& surface, std::string& erreur) {
  LecteurImprimante lecteur(surface);
  return flux([&](std::string_view morceau) { return lecteur.Lis(morceau, erreur); }, erreur) &&
         lecteur.Termine(erreur);
}

namespace {

// Collects the pages.
class Collecte final : public SurfaceImprimante {
 public:
  explicit Collecte(std::vector<PageImprimee>& pages) : pages_(pages) { pages_.clear(); }
  bool DebutPage() override {
    pages_.emplace_back();
    return true;
  }
  bool Encre(const EncreImprimee& encre) override {
    pages_.back().encre.push_back(encre);
    return true;
  }
  bool Texte(const TexteImprime& texte) override {
    pages_.back().textes.push_back(texte);
    return true;
  }
  bool FinPage() override { return true; }

 private:
  std::vector<PageImprimee>& pages_;
};

// Counts the pages, draws nothing.
class Compte final : public SurfaceImprimante {
 public:
  bool DebutPage() override {
    ++pages;
    return true;
  }
  bool Encre(const EncreImprimee&) override { return true; }
  bool Texte(const TexteImprime&) override { return true; }
  bool FinPage() override { return true; }
  std::size_t pages = 0;
};

}  // namespace

bool LisFluxImprimante(std::string_view flux, std::vector<PageImprimee>& pages, std::string& erreur) {
  Collecte collecte(pages);
  return LisFluxImprimante(flux, static_cast<SurfaceImprimante&>(collecte), erreur);
}

bool VerifieFluxImprimante(std::string_view flux, std::size_t& pages, std::string& erreur) {
  return VerifieFluxImprimante(LectureMemoire(flux), pages, erreur);
}

bool VerifieFluxImprimante(const LectureFlux& flux, std::size_t& pages, std::string& erreur) {
  Compte compte;
  const bool lu = LisFluxImprimante(flux, static_cast<SurfaceImprimante&>(compte), erreur);
  pages = compte.pages;
  return lu;
}

}  // namespace vorn
