// Problem files (".pb2" in vorn2, ".pb1" in vorn1: this target is built for
// both): a record decoded, then applied to the problem as loading does.
//   - a record refused by the decoder leaves the scratch record as it was;
//   - a record refused when applied (a text that does not compile) leaves the
//     problem as it was, with the error regime and pending code unchanged;
//   - an accepted record re-encodes to a record that decodes to the same
//     fields, and the problem it gave re-encodes to a record that decodes.
// Input: the bytes of the record (any length).
#include <cstdint>
#include <span>

#include "errors/erreurs.h"
#include "formula/formule.h"
#include "hote.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"
#include "simulation/integrateurs.h"

namespace {

using namespace vorn;

struct Depart {
  Probleme probleme;
  Vecteur etat;
};

const Depart& depart() {
  static const Depart d = [] {
    fuzz::InstalleHote();
    InitFormules();
    PoseArretSurErreur(false);
    InitProbleme();
    fuzz::Verifie(LisErreur() == 0, "the initial problem does not compile");
    return Depart{LeProbleme, Etat};
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const Depart& d = depart();
  fuzz::InstalleHote();
  PoseArretSurErreur(false);
  LeProbleme = d.probleme;
  Etat = d.etat;
  const OctetsProbleme image_depart = EncodeProbleme(LeProbleme);

  Probleme lu = LeProbleme;
  const StatutProbleme statut = DecodeProbleme(std::span<const std::uint8_t>(donnees, taille), lu);
  if (statut != StatutProbleme::Correct) {
    fuzz::Verifie(EncodeProbleme(lu) == image_depart, "a refused record changed the scratch record");
    fuzz::Verifie(taille != TailleEnregistrement || statut != StatutProbleme::TailleIncorrecte,
                  "a record of the right size refused for its size");
    return 0;
  }
  fuzz::Verifie(taille == TailleEnregistrement, "a record of the wrong size accepted");

  // Re-encoding the accepted fields gives a record that decodes to them.
  const OctetsProbleme image_lu = EncodeProbleme(lu);
  Probleme relu = d.probleme;
  fuzz::Verifie(DecodeProbleme(image_lu, relu) == StatutProbleme::Correct, "the re-encoded record is refused");
  fuzz::Verifie(EncodeProbleme(relu) == image_lu, "the re-encoded record decodes to other fields");

  // Applying: all or nothing.
  NoteErreur(7);  // a pending code the application must leave alone
  const StatutProbleme applique = AppliqueEnregistrement(lu);
  fuzz::Verifie(!LisArretSurErreur(), "applying changed the error regime");
  fuzz::Verifie(LisErreur() == 7, "applying changed the pending error code");
  fuzz::Verifie(Erreurs.Profondeur == 0, "applying left the trail deeper");
  if (applique != StatutProbleme::Correct) {
    fuzz::Verifie(applique == StatutProbleme::FormuleIncorrecte, "applying refused for another reason");
    fuzz::Verifie(EncodeProbleme(LeProbleme) == image_depart, "a refused record changed the problem");
    return 0;
  }
  Probleme charge = d.probleme;
  fuzz::Verifie(DecodeProbleme(EncodeProbleme(LeProbleme), charge) == StatutProbleme::Correct,
                "the loaded problem does not encode to a valid record");
  return 0;
}
