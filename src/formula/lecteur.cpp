// Folding of constant operations, with the evaluator's own tests.
#include "formula/lecteur.h"

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"

namespace vorn::plat {

// Computes a op b into r and returns whether the evaluator would report nothing, trying the quick
// test before the exact one. For a refused sum, difference or product, r is still written.
bool sans_faute(int op, Extended a, Extended b, Extended& r) {
  switch (op) {
    case op_plus:
      r = a + b;
      return AdditionSure(a, b) || AdditionPermise(a, b);
    case op_moins:
      r = a - b;
      return AdditionSure(a, b) || AdditionPermise(a, -b);
    case op_fois:
      r = a * b;
      return MultiplicationSure(a, b) || MultiplicationPermise(a, b);
    case op_divise:
      // Tested before dividing, so a refused division leaves r untouched.
      if (!DivisionSure(a, b) && !DivisionPermise(a, b)) return false;
      r = a / b;
      return true;
    default:
      if (b == 2 && CarreSur(a)) {
        r = a * a;
        return true;
      }
      return EssaiePuissance(a, b, r);
  }
}

}  // namespace vorn::plat
