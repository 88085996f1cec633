// Bounds analysis of formulas: interval arithmetic over the tree, every
// value slot taken in [-L, L] and the bounds widened at each step, shows which
// guards cannot fire (with thresholds well inside the guards' own). Of a few
// candidate L, the largest that proves the most operations is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/intervalle.h"
#include "formula/lecteur.h"

namespace vorn::plat {

// Which operation nodes of a tree cannot fire their guard while every
// variable lies within +-borne.
class Analyse {
 public:
  Analyse(const Arbre& arbre, Extended borne)
      : prouve(arbre.Noeuds.size(), 0),
        intervalles(arbre.Noeuds.size(), intervalle::tout),
        lecteur_(arbre),
        borne_(borne) {}

  void analyse() {
    if (lecteur_.racine() >= 0) de(lecteur_.racine());
  }

  std::vector<std::uint8_t> prouve;
  std::vector<Intervalle> intervalles;  // of each node's value (tout where not reached)
  int prouvees = 0;
  int non_prouvees = 0;

 private:
  void note(std::int16_t lien, bool sur) {
    if (sur) {
      prouve[static_cast<std::size_t>(lien)] = 1;
      ++prouvees;
    } else {
      ++non_prouvees;
    }
  }

  Intervalle de(std::int16_t lien);
  Intervalle de_noeud(std::int16_t lien);
  Intervalle operation(std::int16_t lien, const Noeud& n);
  Intervalle fonction(std::int16_t lien, CodeFonction f, Intervalle a);

  Lecteur lecteur_;
  Extended borne_;
};

// The bound that proves the most operations of the formulas, with what it
// proves (per formula, per node); prouvees 0: nothing at any bound.
struct Preuve {
  Extended borne = 0;
  int prouvees = 0;
  std::vector<std::vector<std::uint8_t>> prouve;
};
Preuve MeilleurePreuve(const std::vector<Membre>& membres);

}  // namespace vorn::plat
