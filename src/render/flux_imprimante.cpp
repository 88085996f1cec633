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
  explicit Imprimante(std::vector<PageImprimee>& pages) : pages_(pages) {
    pages_.clear();
    pages_.emplace_back();
  }

  void reinitialise() { interligne_ = interligne_initial; }
  void interligne(double pouces) { interligne_ = pouces; }
  void retour_chariot() {
    x_ = 0;
    en_cours_ = false;
  }
  void avance(double pouces) {
    y_ += pouces;
    en_cours_ = false;
    if (y_ + 8 * espacement_pins > HauteurFeuilleImprimante - MargeBasImprimante - MargeHautImprimante) saut_page();
  }
  void saut_ligne() { avance(interligne_); }
  void saut_page() {
    pages_.emplace_back();
    y_ = 0;
    en_cours_ = false;
  }
  void recul() {
    x_ = std::max(0.0, x_ - PasCaractereImprimante);
    en_cours_ = false;
  }
  void tabulation() {
    const int colonne = static_cast<int>(x_ / PasCaractereImprimante + 1e-9);
    x_ = std::min(LargeurLigneImprimante, (colonne / 8 + 1) * 8 * PasCaractereImprimante);
    en_cours_ = false;
  }

  void caractere(unsigned char c) {
    if (x_ + PasCaractereImprimante > LargeurLigneImprimante + 1e-9) {
      retour_chariot();
      saut_ligne();
    }
    std::vector<TexteImprime>& textes = pages_.back().textes;
    if (!en_cours_) {
      textes.push_back({MargeGaucheImprimante + x_, MargeHautImprimante + y_, {}});
      en_cours_ = true;
    }
    textes.back().texte += static_cast<char>(c);
    x_ += PasCaractereImprimante;
  }

  // One bit-image line of `colonnes` bytes at `densite` dots per inch.
  void image(std::string_view colonnes, double densite) {
    en_cours_ = false;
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
        if (fin > debut) {
          pages_.back().encre.push_back({MargeGaucheImprimante + debut, MargeHautImprimante + y_ + pin * espacement_pins,
                                         fin - debut, espacement_pins});
        }
        i = j;
      }
    }
    x_ = std::min(LargeurLigneImprimante, x_ + static_cast<double>(n) * largeur_point);
  }

 private:
  std::vector<PageImprimee>& pages_;
  double x_ = 0;  // from the left margin
  double y_ = 0;  // from the top limit
  double interligne_ = interligne_initial;
  bool en_cours_ = false;  // the next character extends the page's last run
};

std::string position(std::size_t i) { return " (octet " + std::to_string(i) + ")"; }

}  // namespace

bool LisFluxImprimante(std::string_view flux, std::vector<PageImprimee>& pages, std::string& erreur) {
  Imprimante imprimante(pages);
  const std::size_t n = flux.size();
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(flux[i]); };
  const auto tronque = [&](std::size_t debut) {
    erreur = "flux d'imprimante tronqué dans une séquence ESC" + position(debut);
    return false;
  };
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = octet(i);
    if (c != ESC) {
      switch (c) {
        case '\r': imprimante.retour_chariot(); break;
        case '\n': imprimante.saut_ligne(); break;
        case '\f': imprimante.saut_page(); break;
        case '\b': imprimante.recul(); break;
        case '\t': imprimante.tabulation(); break;
        default:
          if (c >= 32 && c != 127) imprimante.caractere(c);
          break;
      }
      ++i;
      continue;
    }
    const std::size_t debut = i;
    if (i + 1 >= n) return tronque(debut);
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
        if (!parametre(v)) return tronque(debut);
        break;
      case '3':
        if (!parametre(v)) return tronque(debut);
        imprimante.interligne(v / 216.0);
        break;
      case 'A':
        if (!parametre(v)) return tronque(debut);
        imprimante.interligne(v / 72.0);
        break;
      case 'J':
        if (!parametre(v)) return tronque(debut);
        imprimante.avance(v / 216.0);
        break;
      case '*':
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': {
        std::size_t entete = 4;
        unsigned mode = 0;
        if (commande == '*') {
          if (i + 2 >= n) return tronque(debut);
          mode = octet(i + 2);
          entete = 5;
          if (mode > 7) {
            erreur = "mode d'image " + std::to_string(mode) + " inconnu" + position(debut);
            return false;
          }
        } else {
          mode = commande == 'K' ? 0 : commande == 'L' ? 1 : commande == 'Y' ? 2 : 3;
        }
        if (i + entete > n) return tronque(debut);
        const std::size_t colonnes = octet(i + entete - 2) + 256u * octet(i + entete - 1);
        if (i + entete + colonnes > n) return tronque(debut);
        imprimante.image(flux.substr(i + entete, colonnes), densites[mode]);
        i += entete + colonnes;
        break;
      }
      default: {
        static constexpr char chiffres[] = "0123456789ABCDEF";
        erreur = std::string("séquence ESC inconnue: 1B ") + chiffres[commande >> 4] + chiffres[commande & 15] +
                 position(debut);
        return false;
      }
    }
  }
  // A page left empty by a final form feed or line feed is not a page.
  while (pages.size() > 1 && pages.back().encre.empty() && pages.back().textes.empty()) pages.pop_back();
  return true;
}

}  // namespace vorn
