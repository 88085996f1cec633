// The plotter's interpreter: pen, pen state and position, and a dot pending
// from a pen put down that has not moved yet.
#include "render/flux_traceur.h"

#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

// Pen, pen state and position, and the strokes and dots drawn.
struct Traceur {
  SurfaceTraceur& traits;
  int plume = 0;
  bool baissee = false;
  bool relatif = false;
  double x = 0, y = 0;
  bool point_en_attente = false;
  std::size_t dessines = 0;
  TraitTraceur dernier{0, 0, 0, 0, 0};  // pen 0: none yet
  enum class Arret { Non, Surface, Borne } arret = Arret::Non;

  bool trace(const TraitTraceur& trait) {
    // The stroke or dot just drawn, drawn again at once (a pen put down
    // again where it stands, a move to where it is): no more ink.
    if (trait.plume == dernier.plume && trait.x0 == dernier.x0 && trait.y0 == dernier.y0 && trait.x1 == dernier.x1 &&
        trait.y1 == dernier.y1) {
      return true;
    }
    if (++dessines > TraitsMaxTraceur) {
      arret = Arret::Borne;
      return false;
    }
    dernier = trait;
    if (traits.Trait(trait)) return true;
    arret = Arret::Surface;
    return false;
  }
  bool leve() {
    const bool point = point_en_attente && plume != 0;
    point_en_attente = false;
    baissee = false;
    return !point || trace({plume, x, y, x, y});
  }
  void baisse() {
    if (!baissee) point_en_attente = true;
    baissee = true;
  }
  bool va(double nx, double ny) {
    if (relatif) {
      nx += x;
      ny += y;
    }
    bool fait = true;
    if (baissee) {
      if (plume != 0) fait = trace({plume, x, y, nx, ny});
      point_en_attente = false;
    }
    x = nx;
    y = ny;
    return fait;
  }
};

constexpr double NombreMaxTraceur = 1073741824.0;  // 2^30

std::string position(std::size_t i) { return " (octet " + std::to_string(i) + ")"; }

bool separateur(unsigned char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; }
bool lettre(unsigned char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }
bool chiffre(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

enum class Commande { Initialise, SansDessin, Plume, Leve, Baisse, Absolu, Relatif, Inconnue };

Commande commande_de(const char nom[2]) {
  const auto est = [&](const char* n) { return nom[0] == n[0] && nom[1] == n[1]; };
  if (est("IN")) return Commande::Initialise;
  // Defaults, character sets, speed: nothing drawn.
  if (est("DF") || est("CA") || est("CS") || est("VS")) return Commande::SansDessin;
  if (est("SP")) return Commande::Plume;
  if (est("PU")) return Commande::Leve;
  if (est("PD")) return Commande::Baisse;
  if (est("PA")) return Commande::Absolu;
  if (est("PR")) return Commande::Relatif;
  return Commande::Inconnue;
}

// A number read character by character: what strtod needs of it to give the
// value of the whole text. An integer part of more than 11 digits (leading
// zeros aside) is beyond 2^30 anyway; digits of the fraction beyond the
// 1,100th only tell whether the rest is zero (every double and every point
// half-way between two below 2^31 has at most 1,075 decimals), so that the
// rounding is that of the whole text.
struct Nombre {
  static constexpr std::size_t chiffres_entiers = 12;
  static constexpr std::size_t decimales = 1100;

  std::size_t debut = 0;
  bool negatif = false;
  std::size_t caracteres = 0;  // digits and points after the sign
  int points = 0;
  bool un_chiffre = false;
  std::string entier;    // without its leading zeros, at most chiffres_entiers
  std::string fraction;  // at most decimales
  bool reste_non_nul = false;

  void commence(std::size_t position) {
    debut = position;
    negatif = false;
    caracteres = 0;
    points = 0;
    un_chiffre = false;
    entier.clear();
    fraction.clear();
    reste_non_nul = false;
  }
  void ajoute(unsigned char c) {
    ++caracteres;
    if (c == '.') {
      ++points;
      return;
    }
    un_chiffre = true;
    if (points == 0) {
      if ((c != '0' || !entier.empty()) && entier.size() < chiffres_entiers) entier += static_cast<char>(c);
    } else if (points == 1) {
      if (fraction.size() < decimales) {
        fraction += static_cast<char>(c);
      } else if (c != '0') {
        reste_non_nul = true;
      }
    }
  }
  // The text as strtod reads it whole: one point at most and a digit.
  bool bien_forme() const { return caracteres > 0 && points <= 1 && un_chiffre; }
  double valeur() const {
    if (entier.size() >= chiffres_entiers) return negatif ? -HUGE_VAL : HUGE_VAL;
    std::string texte = negatif ? "-" : "";
    texte += entier.empty() ? "0" : entier;
    texte += '.';
    texte += fraction;
    if (reste_non_nul) texte += '1';
    return std::strtod(texte.c_str(), nullptr);
  }
};

enum class Phase {
  Entre,      // between commands
  Nom,        // the first letter of a name read
  Arguments,  // in a command, between its numbers
  Nombre,     // in a number
};

}  // namespace

// stream := { separator | ";" | command }
// command := letter letter { separator } [ number { separator number } ] ( ";" | before the next letter )
// number := [ "+" | "-" ] digits [ "." digits ]
struct LecteurTraceur::Etat {
  explicit Etat(SurfaceTraceur& surface) : t{surface} {}

  Traceur t;
  Phase phase = Phase::Entre;
  std::size_t lus = 0;     // offset of the next byte
  std::size_t debut = 0;   // of the command being read
  char nom[2] = {0, 0};
  Commande commande = Commande::Inconnue;
  std::size_t nombres = 0;  // numbers of the command read
  double premier = 0;       // its first one
  double abscisse = 0;      // the first coordinate of a pair
  Nombre nombre;
  bool refuse = false;
  std::string erreur;

  std::string nom_texte() const { return std::string(nom, 2); }
  bool refus(std::string message) {
    refuse = true;
    erreur = std::move(message);
    return false;
  }
  // A move or a pen lifted that the bound or the surface stopped.
  bool arrete(std::size_t ou) {
    if (t.arret == Traceur::Arret::Surface) return refus("dessin du tracé impossible");
    return refus("plus de " + std::to_string(TraitsMaxTraceur) + " traits de plume" + position(ou));
  }
  bool commence_commande() {
    commande = commande_de(nom);
    nombres = 0;
    switch (commande) {
      case Commande::Leve: return t.leve() || arrete(debut);
      case Commande::Baisse: t.baisse(); break;
      case Commande::Absolu: t.relatif = false; break;
      case Commande::Relatif: t.relatif = true; break;
      default: break;
    }
    return true;
  }
  bool termine_nombre(bool deplace) {
    if (!nombre.bien_forme()) return refus("nombre mal formé dans " + nom_texte() + position(nombre.debut));
    // HP-GL's numbers stay within +-2^30; a longer run of digits is no
    // point of any sheet (and no stroke cairo can draw).
    const double v = nombre.valeur();
    if (!(std::fabs(v) <= NombreMaxTraceur)) return refus("nombre hors bornes dans " + nom_texte() + position(nombre.debut));
    if (++nombres == 1) premier = v;
    const bool paires = commande == Commande::Leve || commande == Commande::Baisse || commande == Commande::Absolu ||
                        commande == Commande::Relatif;
    if (!paires || !deplace) return true;
    if (nombres % 2 == 1) {
      abscisse = v;
      return true;
    }
    return t.va(abscisse, v) || arrete(debut);
  }
  bool termine_commande() {
    switch (commande) {
      case Commande::Initialise:
        if (!t.leve()) return arrete(debut);
        t.relatif = false;
        return true;
      case Commande::SansDessin: return true;
      case Commande::Plume: {
        const double plume = nombres == 0 ? 0 : premier;
        if (nombres > 1 || plume < 0 || plume > NombrePlumesTraceur || plume != static_cast<int>(plume)) {
          return refus("plume invalide dans SP" + position(debut));
        }
        if (!t.leve()) return arrete(debut);
        t.plume = static_cast<int>(plume);
        return true;
      }
      case Commande::Leve:
      case Commande::Baisse:
      case Commande::Absolu:
      case Commande::Relatif:
        if (nombres % 2 != 0) return refus("nombre impair de coordonnées dans " + nom_texte() + position(debut));
        return true;
      case Commande::Inconnue: break;
    }
    return refus("commande HP-GL inconnue: " + nom_texte() + position(debut));
  }

  bool lis(std::string_view morceau) {
    for (std::size_t i = 0; i < morceau.size(); ++i) {
      const auto c = static_cast<unsigned char>(morceau[i]);
      const std::size_t ici = lus + i;
      // A byte that ends what is being read is read again in the next phase.
      for (bool encore = true; encore;) {
        encore = false;
        switch (phase) {
          case Phase::Entre:
            if (separateur(c) || c == ';') break;
            if (!lettre(c)) return refus("commande HP-GL attendue" + position(ici));
            nom[0] = static_cast<char>(c & ~0x20);
            debut = ici;
            phase = Phase::Nom;
            break;
          case Phase::Nom:
            if (!lettre(c)) return refus("commande HP-GL attendue" + position(debut));
            nom[1] = static_cast<char>(c & ~0x20);
            phase = Phase::Arguments;
            if (!commence_commande()) return false;
            break;
          case Phase::Arguments:
            if (separateur(c)) break;
            if (c == ';' || lettre(c)) {
              if (!termine_commande()) return false;
              phase = Phase::Entre;
              encore = c != ';';
              break;
            }
            nombre.commence(ici);
            phase = Phase::Nombre;
            if (c == '+' || c == '-') {
              nombre.negatif = c == '-';
            } else {
              encore = true;
            }
            break;
          case Phase::Nombre:
            if (chiffre(c) || c == '.') {
              nombre.ajoute(c);
              break;
            }
            if (!termine_nombre(true)) return false;
            phase = Phase::Arguments;
            encore = true;
            break;
        }
      }
    }
    lus += morceau.size();
    return true;
  }

  bool termine() {
    switch (phase) {
      case Phase::Entre: return t.leve() || arrete(lus);
      case Phase::Nom: return refus("flux de traceur tronqué dans une commande" + position(debut));
      case Phase::Nombre:
        if (!termine_nombre(false)) return false;
        break;
      case Phase::Arguments: break;
    }
    return refus("flux de traceur tronqué: " + nom_texte() + " n'est pas terminée par ;" + position(debut));
  }
};

LecteurTraceur::LecteurTraceur(SurfaceTraceur& surface) : etat_(std::make_unique<Etat>(surface)) {}

LecteurTraceur::~LecteurTraceur() = default;

bool LecteurTraceur::Lis(std::string_view morceau, std::string& erreur) {
  if (!etat_->refuse && etat_->lis(morceau)) return true;
  erreur = etat_->erreur;
  return false;
}

bool LecteurTraceur::Termine(std::string& erreur) {
  if (!etat_->refuse && etat_->termine()) return true;
  erreur = etat_->erreur;
  return false;
}

bool LisFluxTraceur(std::string_view flux, SurfaceTraceur& surface, std::string& erreur) {
  return LisFluxTraceur(LectureMemoire(flux), surface, erreur);
}

bool LisFluxTraceur(const LectureFlux& flux, SurfaceTraceur& surface, std::string& erreur) {
  LecteurTraceur lecteur(surface);
  return flux([&](std::string_view morceau) { return lecteur.Lis(morceau, erreur); }, erreur) &&
         lecteur.Termine(erreur);
}

namespace {

class Collecte final : public SurfaceTraceur {
 public:
  explicit Collecte(std::vector<TraitTraceur>& traits) : traits_(traits) { traits_.clear(); }
  bool Trait(const TraitTraceur& trait) override {
    traits_.push_back(trait);
    return true;
  }

 private:
  std::vector<TraitTraceur>& traits_;
};

}  // namespace

bool LisFluxTraceur(std::string_view flux, std::vector<TraitTraceur>& traits, std::string& erreur) {
  Collecte collecte(traits);
  return LisFluxTraceur(flux, static_cast<SurfaceTraceur&>(collecte), erreur);
}

}  // namespace vorn
