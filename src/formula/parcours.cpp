// The reference walk of a formula's tree, node by node with the guarded
// operations, and the tree's letters and prefix form.
#include <array>
#include <cstdio>
#include <limits>

#include "errors/arithmetique.h"
#include "formula/arbre.h"

namespace vorn {

namespace {

// Evaluates a tree by recursion, operands before their operator, reading letters from
// ValeursVariables, which must be bound beforehand. The prefix text is built by a second recursion
// over the same links, while the letters come from a plain scan of the node array. Both recursions
// need links that are valid indexes into Noeuds.
Extended valeur_noeud(const Arbre& arbre, std::int16_t lien) {
  const Noeud& n = arbre.Noeuds[static_cast<std::size_t>(lien)];
  switch (n.Genre) {
    case GenreNoeud::NoeudConstante:
      return n.Valeur;
    case GenreNoeud::NoeudVariable:
      return ValeursVariables[static_cast<std::size_t>(n.Symbole - 'A')];
    case GenreNoeud::NoeudSigne: {
      const Extended a = valeur_noeud(arbre, n.Gauche);
      return n.Symbole == '-' ? -a : a;
    }
    case GenreNoeud::NoeudOperation: {
      // Two locals fix the order, left then right; as call arguments it would be unspecified, and
      // so would the order of reports from the operands.
      const Extended a = valeur_noeud(arbre, n.Gauche);
      const Extended b = valeur_noeud(arbre, n.Droite);
      switch (n.Symbole) {
        case '+': return Addextended(a, b);
        case '-': return Subextended(a, b);
        case '*': return Multextended(a, b);
        case '/': return Divextended(a, b);
        default: return Puissextended(a, b);
      }
    }
    case GenreNoeud::NoeudFonction:
      return Fonction(n.Fonction).Routine(valeur_noeud(arbre, n.Gauche));
  }
  return 0;
}

// Appends the prefix form to sortie: A+B*2 gives (+ A (* B 2)). A sign has no space after it, so
// (-A) differs from a subtraction.
void decris(const Arbre& arbre, std::int16_t lien, Chaine& sortie) {
  const Noeud& n = arbre.Noeuds[static_cast<std::size_t>(lien)];
  switch (n.Genre) {
    case GenreNoeud::NoeudConstante: {
      // As many digits as give the value back (21 for 64 bits, 36 for 113).
      std::array<char, 64> tampon{};
      // The L modifier requires a long double, hence the cast.
      std::snprintf(tampon.data(), tampon.size(), "%.*Lg", std::numeric_limits<Extended>::max_digits10,
                    static_cast<long double>(n.Valeur));
      sortie += tampon.data();
      return;
    }
    case GenreNoeud::NoeudVariable:
      sortie += n.Symbole;
      return;
    case GenreNoeud::NoeudSigne:
      sortie += '(';
      sortie += n.Symbole;
      decris(arbre, n.Gauche, sortie);
      sortie += ')';
      return;
    case GenreNoeud::NoeudFonction:
      sortie += Fonction(n.Fonction).Nom;
      sortie += '(';
      decris(arbre, n.Gauche, sortie);
      sortie += ')';
      return;
    case GenreNoeud::NoeudOperation:
      sortie += '(';
      sortie += n.Symbole;
      sortie += ' ';
      decris(arbre, n.Gauche, sortie);
      sortie += ' ';
      decris(arbre, n.Droite, sortie);
      sortie += ')';
      return;
  }
}

}  // namespace

Extended ValeurArbre(const Arbre& arbre) { return valeur_noeud(arbre, arbre.Racine); }

// Sets entries to true and never clears one, so the caller starts from a cleared array or gathers
// several trees.
void LettresArbre(const Arbre& arbre, std::array<bool, 26>& lettres) {
  for (const Noeud& n : arbre.Noeuds) {
    if (n.Genre == GenreNoeud::NoeudVariable) lettres[static_cast<std::size_t>(n.Symbole - 'A')] = true;
  }
}

// A negative root gives an empty string.
Chaine DecritArbre(const Arbre& arbre) {
  Chaine sortie;
  if (arbre.Racine >= 0) decris(arbre, arbre.Racine, sortie);
  return sortie;
}


}  // namespace vorn
