// The plotter's interpreter: pen, pen state and position, and a dot pending
// from a pen put down that has not moved yet.
#include "render/flux_traceur.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

struct Traceur {
  SurfaceTraceur& traits;
  int plume = 0;
  bool baissee = false;
  bool relatif = false;
  double x = 0, y = 0;
  bool point_en_attente = false;
  bool arrete = false;  // the surface refused a stroke

  void leve() {
    if (point_en_attente && plume != 0) arrete = arrete || !traits.Trait({plume, x, y, x, y});
    point_en_attente = false;
    baissee = false;
  }
  void baisse() {
    if (!baissee) point_en_attente = true;
    baissee = true;
  }
  void va(double nx, double ny) {
    if (relatif) {
      nx += x;
      ny += y;
    }
    if (baissee) {
      if (plume != 0) arrete = arrete || !traits.Trait({plume, x, y, nx, ny});
      point_en_attente = false;
    }
    x = nx;
    y = ny;
  }
};

constexpr double NombreMaxTraceur = 1073741824.0;  // 2^30

std::string position(std::size_t i) { return " (octet " + std::to_string(i) + ")"; }

bool separateur(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

// stream := { separator | ";" | command }
// command := letter letter { separator } [ number { separator number } ] ( ";" | before the next letter )
// number := [ "+" | "-" ] digits [ "." digits ]
bool LisFluxTraceur(std::string_view flux, SurfaceTraceur& surface, std::string& erreur) {
  Traceur t{surface};
  const std::size_t n = flux.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = flux[i];
    if (separateur(c) || c == ';') {
      ++i;
      continue;
    }
    const std::size_t debut = i;
    if (!std::isalpha(static_cast<unsigned char>(c)) || i + 1 >= n ||
        !std::isalpha(static_cast<unsigned char>(flux[i + 1]))) {
      if (i + 1 >= n && std::isalpha(static_cast<unsigned char>(c))) {
        erreur = "flux de traceur tronqué dans une commande" + position(debut);
      } else {
        erreur = "commande HP-GL attendue" + position(debut);
      }
      return false;
    }
    std::string nom{static_cast<char>(std::toupper(static_cast<unsigned char>(c))),
                    static_cast<char>(std::toupper(static_cast<unsigned char>(flux[i + 1])))};
    i += 2;
    std::vector<double> nombres;
    bool termine = false;
    while (i < n) {
      const char d = flux[i];
      if (separateur(d)) {
        ++i;
      } else if (d == ';') {
        ++i;
        termine = true;
        break;
      } else if (std::isalpha(static_cast<unsigned char>(d))) {
        termine = true;
        break;
      } else {
        const std::size_t debut_nombre = i;
        if (d == '+' || d == '-') ++i;
        std::size_t chiffres = 0;
        while (i < n && (std::isdigit(static_cast<unsigned char>(flux[i])) || flux[i] == '.')) {
          ++i;
          ++chiffres;
        }
        if (chiffres == 0) {
          erreur = "nombre mal formé dans " + nom + position(debut_nombre);
          return false;
        }
        const std::string texte(flux.substr(debut_nombre, i - debut_nombre));
        char* fin = nullptr;
        const double valeur = std::strtod(texte.c_str(), &fin);
        if (fin != texte.c_str() + texte.size()) {
          erreur = "nombre mal formé dans " + nom + position(debut_nombre);
          return false;
        }
        // HP-GL's numbers stay within +-2^30; a longer run of digits is no
        // point of any sheet (and no stroke cairo can draw).
        if (!(std::fabs(valeur) <= NombreMaxTraceur)) {
          erreur = "nombre hors bornes dans " + nom + position(debut_nombre);
          return false;
        }
        nombres.push_back(valeur);
      }
    }
    if (!termine) {
      erreur = "flux de traceur tronqué: " + nom + " n'est pas terminée par ;" + position(debut);
      return false;
    }
    const auto paires = [&]() {
      if (nombres.size() % 2 != 0) {
        erreur = "nombre impair de coordonnées dans " + nom + position(debut);
        return false;
      }
      for (std::size_t k = 0; k < nombres.size(); k += 2) t.va(nombres[k], nombres[k + 1]);
      return true;
    };
    if (nom == "IN") {
      t.leve();
      t.relatif = false;
    } else if (nom == "DF" || nom == "CA" || nom == "CS" || nom == "VS") {
      // Nothing drawn: defaults, character sets, speed.
    } else if (nom == "SP") {
      const double plume = nombres.empty() ? 0 : nombres[0];
      if (nombres.size() > 1 || plume < 0 || plume > NombrePlumesTraceur || plume != static_cast<int>(plume)) {
        erreur = "plume invalide dans SP" + position(debut);
        return false;
      }
      t.leve();
      t.plume = static_cast<int>(plume);
    } else if (nom == "PU") {
      t.leve();
      if (!paires()) return false;
    } else if (nom == "PD") {
      t.baisse();
      if (!paires()) return false;
    } else if (nom == "PA" || nom == "PR") {
      t.relatif = nom == "PR";
      if (!paires()) return false;
    } else {
      erreur = "commande HP-GL inconnue: " + nom + position(debut);
      return false;
    }
  }
  t.leve();
  if (t.arrete) erreur = "dessin du tracé impossible";
  return !t.arrete;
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
