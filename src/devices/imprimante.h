// The bytes of the dot-matrix printer: the blocks of text lines (title,
// commentary of the plot, data listing, comment line) made from the problem,
// and the 8-pin bit-image copy of the screen. Nothing here talks to a host:
// the print menu sends the writes below one by one, testing the printer
// before each of them.
//
// The printer speaks the usual ESC sequences: ESC "@" reset, ESC "x1"
// near-letter quality, ESC "3" n line spacing n/216 inch, ESC "*" 6 nL nH
// followed by nL + 256 nH column bytes for 8-pin bit image at 90 dots per
// inch (bit 7 the top pin). Lines end in CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/vue_ecran.h"
#include "base/types.h"
#include "problem/probleme.h"

namespace vorn {

// A job's bytes cut into writes: write i is octets[fins[i-1] .. fins[i]) (the
// first from 0). The printer is tested before every write.
struct EnvoisImprimante {
  std::vector<std::uint8_t> octets;
  std::vector<std::size_t> fins;

  // Appends one write.
  void Ajoute(std::string_view morceau);
  std::size_t NombreEnvois() const { return fins.size(); }
  // The bytes of write i (0-based).
  std::string_view Envoi(std::size_t i) const;
};

constexpr int LargeurEtoiles = 79;  // the rows of stars of the title block

// The title block: empty for an empty title, else 8 lines (two rows of stars,
// an empty line, the title, an empty line, two rows of stars, an empty line),
// followed with `entete_donnees` by "Données du probléme:" and an empty line.
std::vector<Chaine> LignesTitre(const Chaine& titre, bool entete_donnees);

// The commentary printed after the copy: the window, the view, the curves and
// their styles, the X quantity and the graduations (plane view, 2n + 6
// lines), or the bounds and Euler angles (perspective view, 6 lines).
std::vector<Chaine> LignesGraphiqueCommente(const Probleme& p);

// The data listing, one entry per block (each printed by its own
// ImprimeLignes): one block per initial-condition set, the equations with the
// method and step, one block per point mass (vorn2), one per parameter set.
std::vector<std::vector<Chaine>> BlocsDonnees(const Probleme& p);

// ImprimeLignes' bytes: reset + CR LF, near-letter quality + CR LF, then each
// line + CR LF; one write each.
EnvoisImprimante EnvoisLignes(const std::vector<Chaine>& lignes);

// CopieEcranImprimante's bytes: line spacing 21/216 + CR LF, one band of 8
// rows at a time (the header ESC * 6 nL nH as one write, then one write per
// column byte, CR LF after the last column of every full band but not after a
// partial last band), and the reset + CR LF.
EnvoisImprimante EnvoisCopieEcran(const VueEcran& ecran);

// The comment line: `commentaire` + CR LF as one write, without reset.
EnvoisImprimante EnvoisCommentaire(const Chaine& commentaire);

}  // namespace vorn
