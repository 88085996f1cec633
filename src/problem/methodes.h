// The integration methods: one row per method, read by the method menu, the
// check of a problem file, the names shown and the step of a run (the portable
// and machine-code steps of each row sit beside the integrators, in the same
// order: simulation/integrateurs.cpp).
#pragma once

#include <array>

#include "base/types.h"

namespace vorn {

struct MethodeIntegration {
  // The value of Methode: the method's rank in the menu "Methode d"integr."
  // and the value a problem file stores.
  Integer16 numero;
  const char* nom;      // NomMethode: the method panel and the printouts
  const char* article;  // the method's item in the menu
  char touche;          // the item's key
  int pas_demarrage;    // Gill steps that start a trajectory (0: none, no history)
  bool iterations;      // the corrector's passes (NbIterations) are asked when it is chosen
};

inline constexpr std::array<MethodeIntegration, 2> MethodesIntegration{{
    {1, "Predicteur-Correcteur", "Predicteur-Correcteur ordre 4", 'p', 3, true},
    {2, "Runge-Kutta", "Runge-Kutta ordre 4", 'r', 0, false},
}};

static_assert([] {
  for (std::size_t i = 0; i < MethodesIntegration.size(); ++i) {
    if (MethodesIntegration[i].numero != static_cast<Integer16>(i + 1)) return false;
  }
  return true;
}(), "the methods are numbered 1, 2, ... in their menu order");

constexpr Integer16 MethodePredicteurCorrecteur = MethodesIntegration[0].numero;
constexpr Integer16 MethodeRungeKutta = MethodesIntegration[1].numero;

// The row of the method numbered n; null when no method has that number.
constexpr const MethodeIntegration* MethodeDeNumero(Integer16 n) {
  for (const MethodeIntegration& m : MethodesIntegration) {
    if (m.numero == n) return &m;
  }
  return nullptr;
}

}  // namespace vorn
