// The derivative tree. A Constructeur copies parts of the source tree and
// makes new nodes in a fresh tree; every node is made through the simplifying
// constructors (somme, difference, produit, quotient, puissance, oppose), so
// the result never holds 0 + a, 1 * a, a ^ 1, two signs in a row, or an
// operation of two constants that the guarded arithmetic can fold. Subtrees
// are copied, never shared: the evaluator walks a tree, not a graph.
//
// Rules, with u the argument and u' its derivative:
//   ABS  u' ABS(u)/u     ACH  u'/SQRT(u^2-1)   ACOS -u'/SQRT(1-u^2)
//   ASH  u'/SQRT(u^2+1)  ASIN u'/SQRT(1-u^2)   ATAN u'/(1+u^2)
//   ATH  u'/(1-u^2)      CH   SH(u) u'         COS  -SIN(u) u'
//   EXP  EXP(u) u'       FRAC u'               INT  0
//   LN   u'/u            SH   CH(u) u'         SIN  COS(u) u'
//   SQR  2 u u'          SQRT u'/(2 SQRT(u))   TG   (1+SQR(TG(u))) u'
//   TH   (1-SQR(TH(u))) u'                     MAR, CR  0
//   u^v  with v' = 0: v u^(v-1) u' (v u^v / u when v is a whole constant
//        whose v-1 the power would take through LN); with u' = 0:
//        u^v LN(u) v'; otherwise u^v (v' LN(u) + v u'/u).
#include "formula/derivee.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "errors/arithmetique.h"
#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "formula/arbre.h"

namespace vorn {

namespace {

// Beyond this many nodes the derivative is refused (the flat program's
// operand indices and slots would not take it anyway).
constexpr std::size_t noeuds_max = 4000;

using Lien = std::int16_t;

struct TropGrand {};

class Constructeur {
 public:
  Constructeur(const Arbre& source, char lettre, Arbre& cible, std::vector<Singularite>& singularites)
      : source_(source), lettre_(lettre), cible_(cible), singularites_(singularites) {}

  Lien derive(Lien n) {
    const Noeud& s = source_.Noeuds[static_cast<std::size_t>(n)];
    switch (s.Genre) {
      case GenreNoeud::NoeudConstante:
        return constante(0);
      case GenreNoeud::NoeudVariable:
        return constante(s.Symbole == lettre_ ? 1 : 0);
      case GenreNoeud::NoeudSigne:
        return s.Symbole == '-' ? oppose(derive(s.Gauche)) : derive(s.Gauche);
      case GenreNoeud::NoeudFonction:
        return derive_fonction(s.Fonction, s.Gauche);
      case GenreNoeud::NoeudOperation:
        break;
    }
    const Lien a = s.Gauche, b = s.Droite;
    switch (s.Symbole) {
      case '+':
        return somme(derive(a), derive(b));
      case '-':
        return difference(derive(a), derive(b));
      case '*':
        return somme(produit(derive(a), copie(b)), produit(copie(a), derive(b)));
      case '/': {
        // (a'b - ab') / b^2
        const Lien haut = difference(produit(derive(a), copie(b)), produit(copie(a), derive(b)));
        return quotient(haut, puissance(copie(b), constante(2)));
      }
      default:
        return derive_puissance(a, b);
    }
  }

  // A copy of the source subtree at n (constant subtrees folded).
  Lien copie(Lien n) {
    const Noeud s = source_.Noeuds[static_cast<std::size_t>(n)];
    switch (s.Genre) {
      case GenreNoeud::NoeudConstante:
        return constante(s.Valeur);
      case GenreNoeud::NoeudVariable:
        return variable(s.Symbole);
      case GenreNoeud::NoeudSigne:
        return s.Symbole == '-' ? oppose(copie(s.Gauche)) : copie(s.Gauche);
      case GenreNoeud::NoeudFonction:
        return fonction(s.Fonction, copie(s.Gauche));
      case GenreNoeud::NoeudOperation:
        break;
    }
    return operation(s.Symbole, copie(s.Gauche), copie(s.Droite));
  }

  const Noeud& noeud(Lien n) const { return cible_.Noeuds[static_cast<std::size_t>(n)]; }

 private:
  const Arbre& source_;
  char lettre_;
  Arbre& cible_;
  std::vector<Singularite>& singularites_;

  Lien ajoute(const Noeud& n) {
    if (cible_.Noeuds.size() >= noeuds_max) throw TropGrand{};
    cible_.Noeuds.push_back(n);
    return static_cast<Lien>(cible_.Noeuds.size() - 1);
  }

  bool est_constante(Lien n) const { return noeud(n).Genre == GenreNoeud::NoeudConstante; }
  bool vaut(Lien n, Extended v) const { return est_constante(n) && noeud(n).Valeur == v; }

  Lien constante(Extended v) {
    Noeud n;
    n.Genre = GenreNoeud::NoeudConstante;
    n.Valeur = v;
    return ajoute(n);
  }
  Lien variable(char lettre) {
    Noeud n;
    n.Genre = GenreNoeud::NoeudVariable;
    n.Symbole = lettre;
    return ajoute(n);
  }
  Lien fonction(CodeFonction code, Lien argument) {
    Noeud n;
    n.Genre = GenreNoeud::NoeudFonction;
    n.Fonction = code;
    n.Gauche = argument;
    return ajoute(n);
  }
  Lien brute(char symbole, Lien a, Lien b) {
    Noeud n;
    n.Genre = GenreNoeud::NoeudOperation;
    n.Symbole = symbole;
    n.Gauche = a;
    n.Droite = b;
    return ajoute(n);
  }

  // The value of a op b when the guarded operation would give it without a
  // report.
  static bool plie(char op, Extended a, Extended b, Extended& r) {
    switch (op) {
      case '+':
        return EssaieAddition(a, b, r);
      case '-':
        return EssaieSoustraction(a, b, r);
      case '*':
        return EssaieMultiplication(a, b, r);
      case '/':
        return EssaieDivision(a, b, r);
      default:
        return EssaiePuissance(a, b, r);
    }
  }

  Lien operation(char op, Lien a, Lien b) {
    switch (op) {
      case '+':
        return somme(a, b);
      case '-':
        return difference(a, b);
      case '*':
        return produit(a, b);
      case '/':
        return quotient(a, b);
      default:
        return puissance(a, b);
    }
  }

  // Both constants: their folded value if it can be had.
  bool plie_constantes(char op, Lien a, Lien b, Lien& r) {
    Extended v = 0;
    if (!est_constante(a) || !est_constante(b) || !plie(op, noeud(a).Valeur, noeud(b).Valeur, v)) return false;
    r = constante(v);
    return true;
  }

  Lien oppose(Lien a) {
    const Noeud n = noeud(a);
    if (n.Genre == GenreNoeud::NoeudConstante) return constante(n.Valeur == 0 ? 0 : -n.Valeur);
    if (n.Genre == GenreNoeud::NoeudSigne && n.Symbole == '-') return n.Gauche;
    Noeud s;
    s.Genre = GenreNoeud::NoeudSigne;
    s.Symbole = '-';
    s.Gauche = a;
    return ajoute(s);
  }

  Lien somme(Lien a, Lien b) {
    if (vaut(a, 0)) return b;
    if (vaut(b, 0)) return a;
    Lien r = 0;
    if (plie_constantes('+', a, b, r)) return r;
    // a + (-b) is a - b
    if (noeud(b).Genre == GenreNoeud::NoeudSigne && noeud(b).Symbole == '-') return difference(a, noeud(b).Gauche);
    return brute('+', a, b);
  }

  Lien difference(Lien a, Lien b) {
    if (vaut(b, 0)) return a;
    if (vaut(a, 0)) return oppose(b);
    Lien r = 0;
    if (plie_constantes('-', a, b, r)) return r;
    if (noeud(b).Genre == GenreNoeud::NoeudSigne && noeud(b).Symbole == '-') return somme(a, noeud(b).Gauche);
    return brute('-', a, b);
  }

  Lien produit(Lien a, Lien b) {
    if (vaut(a, 0) || vaut(b, 0)) return constante(0);
    if (vaut(a, 1)) return b;
    if (vaut(b, 1)) return a;
    if (vaut(a, -1)) return oppose(b);
    if (vaut(b, -1)) return oppose(a);
    Lien r = 0;
    if (plie_constantes('*', a, b, r)) return r;
    // The constant first, and two constants of a product together:
    // c1 * (c2 * x) is (c1 c2) * x.
    if (est_constante(b)) std::swap(a, b);
    if (est_constante(a)) {
      const Noeud nb = noeud(b);
      Extended v = 0;
      if (nb.Genre == GenreNoeud::NoeudOperation && nb.Symbole == '*' && est_constante(nb.Gauche) &&
          EssaieMultiplication(noeud(a).Valeur, noeud(nb.Gauche).Valeur, v)) {
        return produit(constante(v), nb.Droite);
      }
      if (nb.Genre == GenreNoeud::NoeudSigne && nb.Symbole == '-') return produit(oppose(a), nb.Gauche);
    }
    // (-a) * b is -(a * b)
    if (noeud(a).Genre == GenreNoeud::NoeudSigne && noeud(a).Symbole == '-') return oppose(produit(noeud(a).Gauche, b));
    if (noeud(b).Genre == GenreNoeud::NoeudSigne && noeud(b).Symbole == '-') return oppose(produit(a, noeud(b).Gauche));
    return brute('*', a, b);
  }

  Lien quotient(Lien a, Lien b) {
    if (vaut(b, 1)) return a;
    if (vaut(a, 0) && !vaut(b, 0)) return constante(0);
    Lien r = 0;
    if (plie_constantes('/', a, b, r)) return r;
    if (noeud(a).Genre == GenreNoeud::NoeudSigne && noeud(a).Symbole == '-') return oppose(quotient(noeud(a).Gauche, b));
    return brute('/', a, b);
  }

  Lien puissance(Lien a, Lien b) {
    if (vaut(b, 1)) return a;
    if (vaut(b, 0)) return constante(1);
    Lien r = 0;
    if (plie_constantes('^', a, b, r)) return r;
    return brute('^', a, b);
  }

  void condition(Lien argument_source, GenreSingularite genre) {
    // The argument as a tree of its own, over the same letters.
    auto arbre = std::make_shared<Arbre>();
    std::vector<Singularite> aucune;
    Constructeur c(source_, lettre_, *arbre, aucune);
    arbre->Racine = c.copie(argument_source);
    if (c.est_constante(arbre->Racine)) {
      // A constant argument: the function is a constant, its derivative 0.
      return;
    }
    if (!CompileProgramme(*arbre)) throw TropGrand{};
    singularites_.push_back({std::move(arbre), genre});
  }

  Lien carre(Lien a) { return puissance(a, constante(2)); }

  Lien derive_fonction(CodeFonction code, Lien u_source) {
    const Lien du = derive(u_source);
    if (vaut(du, 0)) return du;  // the argument does not depend on the letter
    auto u = [&] { return copie(u_source); };
    using C = CodeFonction;
    switch (code) {
      case C::Abs:
        condition(u_source, GenreSingularite::Nul);
        return produit(quotient(fonction(C::Abs, u()), u()), du);
      case C::ACh:
        condition(u_source, GenreSingularite::PlusMoinsUn);
        return quotient(du, fonction(C::Sqrt, difference(carre(u()), constante(1))));
      case C::ACos:
        condition(u_source, GenreSingularite::PlusMoinsUn);
        return oppose(quotient(du, fonction(C::Sqrt, difference(constante(1), carre(u())))));
      case C::ASh:
        return quotient(du, fonction(C::Sqrt, somme(carre(u()), constante(1))));
      case C::ASin:
        condition(u_source, GenreSingularite::PlusMoinsUn);
        return quotient(du, fonction(C::Sqrt, difference(constante(1), carre(u()))));
      case C::ATan:
        return quotient(du, somme(constante(1), carre(u())));
      case C::ATh:
        return quotient(du, difference(constante(1), carre(u())));
      case C::Ch:
        return produit(fonction(C::Sh, u()), du);
      case C::Cos:
        return oppose(produit(fonction(C::Sin, u()), du));
      case C::Exp:
        return produit(fonction(C::Exp, u()), du);
      case C::Frac:
        condition(u_source, GenreSingularite::Entier);
        return du;
      case C::Int:
        condition(u_source, GenreSingularite::Entier);
        return constante(0);
      case C::Ln:
        return quotient(du, u());
      case C::Sh:
        return produit(fonction(C::Ch, u()), du);
      case C::Sin:
        return produit(fonction(C::Cos, u()), du);
      case C::Sqr:
        return produit(produit(constante(2), u()), du);
      case C::Sqrt:
        condition(u_source, GenreSingularite::Nul);
        return quotient(du, produit(constante(2), fonction(C::Sqrt, u())));
      case C::Tg:
        return produit(somme(constante(1), fonction(C::Sqr, fonction(C::Tg, u()))), du);
      case C::Th:
        return produit(difference(constante(1), fonction(C::Sqr, fonction(C::Th, u()))), du);
      case C::Mar:
        condition(u_source, GenreSingularite::Nul);
        return constante(0);
      case C::Cr:
        condition(u_source, GenreSingularite::Entier);
        return constante(0);
    }
    return constante(0);
  }

  Lien derive_puissance(Lien u_source, Lien v_source) {
    const Lien du = derive(u_source);
    const Lien dv = derive(v_source);
    auto u = [&] { return copie(u_source); };
    auto v = [&] { return copie(v_source); };
    if (vaut(dv, 0)) {
      if (vaut(du, 0)) return constante(0);
      const Lien exposant = v();
      if (est_constante(exposant)) {
        const Extended c = noeud(exposant).Valeur;
        const bool entier = reels::trunc(c) == c && reels::fabs(c) <= 15;
        if (entier && reels::fabs(c - 1) > 15) {
          // c u^c / u: u^(c-1) would go through LN for a negative u.
          return produit(quotient(produit(constante(c), puissance(u(), constante(c))), u()), du);
        }
        if (!entier && c > 0 && c < 1) condition(u_source, GenreSingularite::Nul);
        return produit(produit(constante(c), puissance(u(), constante(c - 1))), du);
      }
      return produit(produit(exposant, puissance(u(), difference(v(), constante(1)))), du);
    }
    if (vaut(du, 0)) return produit(produit(puissance(u(), v()), fonction(CodeFonction::Ln, u())), dv);
    const Lien facteur = somme(produit(dv, fonction(CodeFonction::Ln, u())), quotient(produit(v(), du), u()));
    return produit(puissance(u(), v()), facteur);
  }
};

// The text of a tree in the language, parenthesised so that farceur reads it
// back as the same tree. Levels: 1 expression, 2 term, 3 power, 4 primary.
class Ecrivain {
 public:
  explicit Ecrivain(const Arbre& a) : a_(a) {}

  std::string texte(Lien n, int niveau) const {
    const Noeud& s = a_.Noeuds[static_cast<std::size_t>(n)];
    switch (s.Genre) {
      case GenreNoeud::NoeudConstante: {
        const std::string t = nombre(reels::fabs(s.Valeur));
        return s.Valeur < 0 ? entoure("-" + t, niveau > 0) : t;
      }
      case GenreNoeud::NoeudVariable:
        return std::string(1, s.Symbole);
      case GenreNoeud::NoeudSigne:
        return entoure(std::string(1, s.Symbole) + texte(s.Gauche, 2), niveau > 0);
      case GenreNoeud::NoeudFonction:
        return std::string(Fonction(s.Fonction).Nom) + "(" + texte(s.Gauche, 0) + ")";
      case GenreNoeud::NoeudOperation:
        break;
    }
    const int propre = s.Symbole == '+' || s.Symbole == '-' ? 1 : s.Symbole == '^' ? 3 : 2;
    const std::string t = texte(s.Gauche, propre) + s.Symbole + texte(s.Droite, propre + 1);
    return entoure(t, niveau > propre);
  }

 private:
  const Arbre& a_;

  static std::string entoure(const std::string& t, bool oui) { return oui ? "(" + t + ")" : t; }

  // The shortest decimal that reads back as v, with "E" and no "+".
  static std::string nombre(Extended v) {
    char tampon[64];
    for (int chiffres = 1; chiffres <= 21; ++chiffres) {
      std::snprintf(tampon, sizeof tampon, "%.*Lg", chiffres, static_cast<long double>(v));
      if (std::strtold(tampon, nullptr) == v) break;
    }
    std::string t;
    for (const char* c = tampon; *c != '\0'; ++c) {
      if (*c == 'e') {
        t += 'E';
      } else if (*c != '+') {
        t += *c;
      }
    }
    return t;
  }
};

// The derivative at the point after the values are bound, in the recording
// regime (the caller has saved and restores the regime and pending code).
IssueDerivee evalue_liee(const Derivee& d, Extended& valeur, std::string_view nom) {
  for (const Singularite& s : d.Singularites) {
    const Extended a = ExecuteProgramme(*s.Argument, nom);
    if (LisErreur() != 0) return IssueDerivee::Erreur;
    bool singulier = false;
    switch (s.Genre) {
      case GenreSingularite::Nul:
        singulier = a == 0;
        break;
      case GenreSingularite::Entier:
        singulier = reels::isfinite(a) && reels::trunc(a) == a;
        break;
      case GenreSingularite::PlusMoinsUn:
        singulier = a == 1 || a == -1;
        break;
    }
    if (singulier) return IssueDerivee::NonDerivable;
  }
  valeur = ExecuteProgramme(*d.Valeur.Racine, nom);
  if (LisErreur() != 0 || !reels::isfinite(valeur)) return IssueDerivee::Erreur;
  return IssueDerivee::Valeur;
}

template <std::size_t N>
IssueDerivee evalue_derivee(const Derivee& d, const std::array<Extended, N>& valeurs, Extended& valeur) {
  if (!d.Valeur.Racine) return IssueDerivee::Erreur;
  const bool regime = LisArretSurErreur();
  const Integer16 en_attente = LisErreur();
  PoseArretSurErreur(false);
  // The binding of Evalue11 / Evalue7, through a formula of the same
  // parameters that computes nothing (the derivative itself may fail where
  // a condition says it does not exist).
  Formule liaison;
  Definis_Fonction(d.Valeur.ParamFormels, "0", liaison);
  if constexpr (N == 11) {
    (void)Evalue11(liaison, valeurs);
  } else {
    (void)Evalue7(liaison, valeurs);
  }
  IssueDerivee issue = LisErreur() != 0 ? IssueDerivee::Erreur : IssueDerivee::Valeur;
  if (issue == IssueDerivee::Valeur) issue = evalue_liee(d, valeur, N == 11 ? "Evalue11" : "Evalue7");
  LisErreur();
  NoteErreur(en_attente);
  PoseArretSurErreur(regime);
  return issue;
}

}  // namespace

bool Derive(const Formule& f, char lettre, Derivee& d) {
  d = Derivee{};
  if (!f.Racine || f.Racine->Racine < 0) return false;
  if (lettre >= 'a' && lettre <= 'z') lettre = static_cast<char>(lettre - 32);
  auto arbre = std::make_shared<Arbre>();
  std::vector<Singularite> singularites;
  try {
    Constructeur c(*f.Racine, lettre, *arbre, singularites);
    arbre->Racine = c.derive(f.Racine->Racine);
  } catch (const TropGrand&) {
    return false;
  }
  // Only the nodes reached from the root: simplification leaves others behind.
  auto compact = std::make_shared<Arbre>();
  {
    std::vector<Singularite> aucune;
    Constructeur copieur(*arbre, 0, *compact, aucune);
    try {
      compact->Racine = copieur.copie(arbre->Racine);
    } catch (const TropGrand&) {
      return false;
    }
  }
  if (!CompileProgramme(*compact)) return false;
  d.Valeur.ParamFormels = f.ParamFormels;
  d.Valeur.TexteSource = Ecrivain(*compact).texte(compact->Racine, 0);
  d.Valeur.Racine = std::move(compact);
  d.Lettre = lettre;
  d.Singularites = std::move(singularites);
  return true;
}

IssueDerivee EvalueDerivee11(const Derivee& d, const std::array<Extended, 11>& valeurs, Extended& valeur) {
  return evalue_derivee(d, valeurs, valeur);
}

IssueDerivee EvalueDerivee7(const Derivee& d, const std::array<Extended, 7>& valeurs, Extended& valeur) {
  return evalue_derivee(d, valeurs, valeur);
}

}  // namespace vorn
