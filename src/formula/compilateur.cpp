// The formula compiler farceur: a recursive-descent parser over the prepared
// text (upper case, blanks removed) that pushes nodes on a stack of at most 50
// pending links, as the grammar below recognises them. The first fault clears
// the success flag, sets CodeSyntaxe and every rule returns at once; the
// result is then one report "Erreur de syntaxe" (299) and a null tree.
//
// The end of the text is a position, not a character: a "$" typed by the user
// is an ordinary (and wrong) character.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "errors/arithmetique.h"
#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"

namespace vorn {

std::uint8_t CodeSyntaxe = 0;

namespace {

constexpr std::size_t longueur_max_texte = 119;  // 120 with the end marker
constexpr std::size_t taille_pile_liens = 50;
constexpr int fin_texte = -1;
constexpr int chiffres_max = 36;  // a run of this many digits is refused

struct Constante {
  std::string_view nom;
  Extended valeur;
};

// Searched before the function table. "E" is filled at each compilation.
constexpr std::array<Constante, 6> constantes_nommees = {{
    {"E", 0},
    {"PI", std::numbers::pi_v<Extended>},
    {"C", 299792458.0L},
    {"G", 6.672E-11L},
    {"H", 6.62617E-34L},
    {"R", 8.3144L},
}};

bool est_lettre(int c) { return c >= 'A' && c <= 'Z'; }
bool est_chiffre(int c) { return c >= '0' && c <= '9'; }

class Compilation {
 public:
  explicit Compilation(Chaine texte) : texte_(std::move(texte)) {}

  // formula: expression, then the end of the text (else 5).
  std::shared_ptr<Arbre> formule() {
    arbre_ = std::make_shared<Arbre>();
    arbre_->Noeuds.reserve(texte_.size());
    valeur_e_ = ValeurE();
    expression();
    if (succes_ && suivant() != fin_texte) echec(5);
    if (!succes_) return nullptr;
    arbre_->Racine = liens_[0];
    return arbre_;
  }

 private:
  int suivant() const {
    return position_ < texte_.size() ? static_cast<unsigned char>(texte_[position_]) : fin_texte;
  }
  int apres_suivant() const {
    return position_ + 1 < texte_.size() ? static_cast<unsigned char>(texte_[position_ + 1])
                                         : fin_texte;
  }
  int avance() {
    const int c = suivant();
    if (c != fin_texte) ++position_;
    return c;
  }

  void echec(std::uint8_t code) {
    succes_ = false;
    CodeSyntaxe = code;
  }

  void empile(const Noeud& noeud) {
    if (hauteur_ == taille_pile_liens) {
      echec(9);
      return;
    }
    arbre_->Noeuds.push_back(noeud);
    liens_[hauteur_++] = static_cast<std::int16_t>(arbre_->Noeuds.size() - 1);
  }

  std::int16_t depile() { return hauteur_ > 0 ? liens_[--hauteur_] : std::int16_t{-1}; }

  // Replaces the two top links by an operation node over them.
  void combine(char operateur) {
    const std::int16_t droite = depile();
    const std::int16_t gauche = depile();
    Noeud n;
    n.Genre = GenreNoeud::NoeudOperation;
    n.Symbole = operateur;
    n.Gauche = gauche;
    n.Droite = droite;
    empile(n);
  }

  // expression: [ "+" | "-" ] term { ( "+" | "-" ) term }
  void expression() {
    const int c = suivant();
    if (c == '+' || c == '-') {
      avance();
      terme();
      if (!succes_) return;
      Noeud n;
      n.Genre = GenreNoeud::NoeudSigne;
      n.Symbole = static_cast<char>(c);
      n.Gauche = depile();
      empile(n);
    } else {
      terme();
    }
    while (succes_ && (suivant() == '+' || suivant() == '-')) {
      const char op = static_cast<char>(avance());
      terme();
      if (!succes_) return;
      combine(op);
    }
  }

  // term: power { ( "*" | "/" ) power }
  void terme() {
    puissance();
    while (succes_ && (suivant() == '*' || suivant() == '/')) {
      const char op = static_cast<char>(avance());
      puissance();
      if (!succes_) return;
      combine(op);
    }
  }

  // power: primary { "^" primary }   (grouped from the left)
  void puissance() {
    primaire();
    while (succes_ && suivant() == '^') {
      avance();
      primaire();
      if (!succes_) return;
      combine('^');
    }
  }

  // primary: constant | function "(" expression ")" | letter | number
  //        | "(" expression ")"
  void primaire() {
    const int c = avance();
    if (est_lettre(c)) {
      nom(c);
    } else if (est_chiffre(c)) {
      nombre(c);
    } else if (c != '(') {
      echec(4);
    } else {
      expression();
      if (!succes_) return;
      if (suivant() != ')') {
        echec(2);
        return;
      }
      avance();
    }
  }

  // The longest run of letters from the one just read.
  void nom(int premiere) {
    Chaine lu(1, static_cast<char>(premiere));
    while (est_lettre(suivant())) lu += static_cast<char>(avance());

    for (const Constante& k : constantes_nommees) {
      if (lu == k.nom) {
        Noeud n;
        n.Valeur = k.nom == "E" ? valeur_e_ : k.valeur;
        empile(n);
        return;
      }
    }
    for (const DescripteurFonction& f : Fonctions) {
      if (f.Nom.empty() || lu != f.Nom) continue;
      if (suivant() != '(') {
        echec(1);
        return;
      }
      avance();
      expression();
      if (!succes_) return;
      Noeud n;
      n.Genre = GenreNoeud::NoeudFonction;
      n.Fonction = f.Code;
      n.Gauche = depile();
      empile(n);
      if (!succes_) return;
      if (suivant() != ')') {
        echec(2);
        return;
      }
      avance();
      return;
    }
    if (lu.size() >= 2) {
      echec(3);
      return;
    }
    Noeud n;
    n.Genre = GenreNoeud::NoeudVariable;
    n.Symbole = lu[0];
    empile(n);
  }

  // A run of digits, accumulated as value * 10 + digit; at the 36th digit the
  // number is refused (7) and the accumulation restarts, to the end of the run.
  void chiffres(Extended& valeur, int& compte) {
    while (est_chiffre(suivant())) {
      const int d = avance() - '0';
      ++compte;
      if (compte >= chiffres_max) {
        echec(7);
        valeur = 0;
      } else {
        valeur = valeur * 10 + d;
      }
    }
  }

  // number: digits [ "." digits ] [ "E" [ "-" ] digits ]
  // value (I + F / 10^n) * 10^x, refused (7) when |x| >= 100 or when
  // I >= 10^(100 - x).
  void nombre(int premier) {
    Extended entier = premier - '0';
    int compte_entier = 1;
    chiffres(entier, compte_entier);

    Extended fraction = 0;
    int compte_fraction = 0;
    if (suivant() == '.' && est_chiffre(apres_suivant())) {
      avance();
      chiffres(fraction, compte_fraction);
    }

    Extended exposant = 0;
    int compte_exposant = 0;
    if (suivant() == 'E') {
      if (apres_suivant() == '-' && position_ + 2 < texte_.size() &&
          est_chiffre(static_cast<unsigned char>(texte_[position_ + 2]))) {
        avance();
        avance();
        chiffres(exposant, compte_exposant);
        exposant = -exposant;
      } else if (est_chiffre(apres_suivant())) {
        avance();
        chiffres(exposant, compte_exposant);
      }
    }
    if (!succes_) return;

    Extended valeur = 0;
    if (reels::fabs(exposant) >= 100) {
      echec(7);
      return;
    }
    // |exposant| < 100 and at most 35 fraction digits: both fit Integer16.
    const auto x = static_cast<Integer16>(exposant);
    if (x > 0 && entier >= PuissEntiere(10, static_cast<Integer16>(100 - x))) {
      echec(7);
      return;
    }
    const Extended partie_fraction =
        Divextended(fraction, PuissEntiere(10, static_cast<Integer16>(compte_fraction)));
    valeur = Multextended(Addextended(entier, partie_fraction), PuissEntiere(10, x));
    Noeud n;
    n.Valeur = valeur;
    empile(n);
  }

  Chaine texte_;
  std::size_t position_ = 0;
  std::array<std::int16_t, taille_pile_liens> liens_{};
  std::size_t hauteur_ = 0;
  bool succes_ = true;
  Extended valeur_e_ = 0;
  std::shared_ptr<Arbre> arbre_;
};

}  // namespace

std::shared_ptr<const Arbre> farceur(const Chaine& texte) {
  Routine routine(299, "farceur");
  std::shared_ptr<Arbre> arbre;
  if (texte.size() > longueur_max_texte) {
    CodeSyntaxe = 8;  // would not fit the copy with its end marker
  } else {
    Chaine prepare;
    for (char c : texte) {
      if (c == ' ') continue;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      prepare += c;
    }
    if (prepare.empty()) {
      CodeSyntaxe = 6;
    } else {
      CodeSyntaxe = 0;
      arbre = Compilation(std::move(prepare)).formule();
      if (arbre && !CompileProgramme(*arbre)) {
        CodeSyntaxe = 9;
        arbre.reset();
      }
    }
  }
  if (CodeSyntaxe != 0) {
    SignaleErreur(299, "Erreur de syntaxe");
    return nullptr;
  }
  return arbre;
}

}  // namespace vorn
