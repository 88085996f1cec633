// The expression language: a text compiled over the program's variables, then
// evaluated by the flat program (Evalue11 in vorn2, Evalue7 in vorn1) and by
// the reference walk of the tree, in the regime the input chooses. Both must
// give the same value, the same pending error code, the same report lines and
// the same end, and leave the trail as they found it. A text that does not
// compile must leave the formula as it was.
//
// Input: one byte of regime, one byte per variable choosing its value, then
// the text.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"
#include "hote.h"

namespace {

using namespace vorn;

constexpr int NbVariables = VORN_ORDRE == 2 ? 11 : 7;
const char* const ListeVariables = VORN_ORDRE == 2 ? "xyzuvwtmnpq" : "xyztmnp";

bool memes(Extended a, Extended b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, 10) == 0; }

template <class F>
std::optional<int> sortie(F&& f) {
  const EtatErreurs avant = Erreurs;
  try {
    f();
  } catch (const fuzz::Fin& fin) {
    Erreurs.Profondeur = avant.Profondeur;
    Erreurs.RoutineCourante = avant.RoutineCourante;
    Erreurs.CodeRoutine = avant.CodeRoutine;
    return fin.code;
  }
  return std::nullopt;
}

Extended evalue(const Formule& f, const std::array<Extended, 11>& v) {
  if constexpr (VORN_ORDRE == 2) {
    return Evalue11(f, v);
  } else {
    return Evalue7(f, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::InstalleHote();
  InitFormules();
  fuzz::Lecteur lecteur(donnees, taille);
  const bool fatal = (lecteur.octet() & 1) != 0;
  std::array<Extended, 11> valeurs{};
  for (int i = 0; i < NbVariables; ++i) valeurs[static_cast<std::size_t>(i)] = fuzz::ValeurParticuliere(lecteur.octet());
  const Chaine texte = lecteur.reste();

  // Compiling: recording regime, as the dialogs do.
  PoseArretSurErreur(false);
  Formule f;
  Definis_Fonction(ListeVariables, "x", f);
  fuzz::Verifie(f.Racine != nullptr && LisErreur() == 0, "the formula x does not compile");
  const Formule avant = f;
  Definis_Fonction(ListeVariables, texte, f);
  const Integer16 code_compilation = LisErreur();
  fuzz::Verifie(Erreurs.Profondeur == 0, "compiling left the trail deeper");
  if (code_compilation != 0) {
    fuzz::Verifie(f.Racine == avant.Racine && f.TexteSource == avant.TexteSource &&
                      f.ParamFormels == avant.ParamFormels,
                  "a refused text changed the formula");
    return 0;
  }
  fuzz::Verifie(f.Racine != nullptr, "a compiled text without a tree");

  PoseArretSurErreur(fatal);
  fuzz::lignes().clear();
  Extended plate = 0;
  const std::optional<int> fin_plate = sortie([&] { plate = evalue(f, valeurs); });
  const std::vector<Chaine> lignes_plate = fuzz::lignes();
  const Integer16 code_plate = LisErreur();
  fuzz::Verifie(Erreurs.Profondeur == 0, "the evaluator left the trail deeper");

  PoseArretSurErreur(fatal);
  fuzz::lignes().clear();
  Extended reference = 0;
  const std::optional<int> fin_reference = sortie([&] {
    Routine routine(206, VORN_ORDRE == 2 ? "Evalue11" : "Evalue7");
    reference = ValeurArbre(*f.Racine);  // over the letters the evaluator bound
  });
  const Integer16 code_reference = LisErreur();
  if (fin_plate || fin_reference) plate = reference = 0;
  fuzz::Verifie(fin_plate == fin_reference, "the program and the tree walk end differently: " + texte);
  fuzz::Verifie(code_plate == code_reference,
                "error codes differ: " + std::to_string(code_plate) + " / " + std::to_string(code_reference) + " for " +
                    texte);
  fuzz::Verifie(lignes_plate == fuzz::lignes(), "reports differ for " + texte);
  fuzz::Verifie(memes(plate, reference), "values differ for " + texte);
  return 0;
}
