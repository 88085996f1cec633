// User functions: Definis_Fonction checks a parameter list and a body and
// fills a Formule; Evalue11 / Evalue7 bind actual values to the parameter
// letters in ValeursVariables and run the compiled body, which reads its
// letters there. EvalueSysteme11 / EvalueSysteme7 do the three evaluations of
// a right-hand side with one binding.
//
// Definis_Fonction works in the recording regime around the compiler and puts
// back the caller's regime and pending code before it reports anything itself.
#include <cstring>

#include "errors/erreurs.h"
#include "formula/arbre.h"
#include "formula/formule.h"

namespace vorn {

std::array<Extended, 26> ValeursVariables{};

namespace {

constexpr Integer16 code_definition = 201;
constexpr Integer16 code_evaluation = 206;
constexpr std::size_t parametres_max = 11;
constexpr std::string_view lettres_permises = "AZRTYUIOPQSDFGHJKLMWXCVBN";  // all but E

constexpr const char* msg_formels = "liste de param\x8Atres formels incorrecte";
constexpr const char* msg_effectifs = "liste de param\x8Atres effectifs incorrecte";
constexpr const char* msg_corps = "corps de fonction incorrect";

// Repeated characters removed (the last occurrence of each kept), then a-z
// raised to A-Z.
Chaine normalise_parametres(const Chaine& params) {
  Chaine sortie;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params.find(params[i], i + 1) != Chaine::npos) continue;
    char c = params[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    sortie += c;
  }
  return sortie;
}

bool parametres_valides(const Chaine& params) {
  if (params.size() > parametres_max) return false;
  for (const char c : params) {
    if (lettres_permises.find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool lettres_incluses(const Arbre& arbre, const Chaine& params) {
  std::array<bool, 26> lues{};
  LettresArbre(arbre, lues);
  for (std::size_t k = 0; k < lues.size(); ++k) {
    if (lues[k] && params.find(static_cast<char>('A' + k)) == Chaine::npos) return false;
  }
  return true;
}

// The parameter lists the application uses ("xyzuvwtmnpq", "xyztmnp"): their
// letters are bound at fixed places, without looking at each letter.
template <std::size_t N>
struct liste_usuelle {
  static constexpr std::string_view lettres = N == 11 ? "XYZUVWTMNPQ" : "XYZTMNP";
  static bool de(const Formule& f) {
    return f.Racine && f.ParamFormels.size() >= N &&
           std::string_view(f.ParamFormels).substr(0, N) == lettres;
  }
};

// ValeursVariables at letter := *valeur, bytes and all.
inline void lie(std::size_t lettre, const Extended* valeur) {
  std::memcpy(&ValeursVariables[lettre], valeur, sizeof(Extended));
}

template <std::size_t N>
Extended evalue(const Formule& f, const std::array<Extended, N>& valeurs, std::string_view nom) {
  if (f.ParamFormels.size() < N || !f.Racine) {
    Routine routine(code_evaluation, nom);
    SignaleErreur(code_evaluation, f.Racine ? msg_effectifs : msg_corps);
    return 0;
  }
  using Usuelle = liste_usuelle<N>;
  if (Usuelle::de(f)) {
    for (std::size_t k = 0; k < N; ++k) lie(static_cast<std::size_t>(Usuelle::lettres[k] - 'A'), &valeurs[k]);
  } else {
    const char* const lettres = f.ParamFormels.data();
    for (std::size_t k = 0; k < N; ++k) {
      const auto lettre = static_cast<unsigned>(lettres[k] - 'A');
      if (lettre < ValeursVariables.size()) lie(lettre, &valeurs[k]);
    }
  }
  return ExecuteProgramme(*f.Racine, nom);
}

// The places of a frame that holds the values in the order of the list.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> places_en_ordre = [] {
  std::array<std::uint8_t, N> p{};
  for (std::size_t k = 0; k < N; ++k) p[k] = static_cast<std::uint8_t>(k);
  return p;
}();

// The last system compiled for these trees and lists (or that none could be).
struct SystemeEnCache {
  std::array<std::shared_ptr<const Arbre>, 3> arbres;  // kept alive, so never reused
  std::array<Chaine, 3> parametres;
  std::shared_ptr<const Systeme> systeme;

  bool de(std::span<const Formule, 3> f) const {
    for (std::size_t i = 0; i < 3; ++i) {
      if (arbres[i] != f[i].Racine || parametres[i] != f[i].ParamFormels) return false;
    }
    return true;
  }
};

// Three evaluations at the same values: the values are first copied, as
// Evalue11 / Evalue7 take them, into a frame that the three formulas,
// compiled as one program, read in place; ValeursVariables is then written as
// the three bindings would have left it. Where no such program can be made,
// each formula goes through evalue.
template <std::size_t N>
void evalue_systeme(std::span<const Formule, 3> f, const std::array<const Extended*, N>& adresses,
                    const std::array<Extended*, 3>& resultats, void (*sur_erreur)(),
                    std::string_view nom) {
  static SystemeEnCache cache;
  if (!cache.de(f)) {
    for (std::size_t i = 0; i < 3; ++i) {
      cache.arbres[i] = f[i].Racine;
      cache.parametres[i] = f[i].ParamFormels;
    }
    cache.systeme = CompileSysteme(f, places_en_ordre<N>, nom);
  }
  std::array<Extended, N> valeurs;
  for (std::size_t k = 0; k < N; ++k) std::memcpy(&valeurs[k], adresses[k], sizeof(Extended));
  if (cache.systeme) {
    ExecuteSysteme(*cache.systeme, valeurs.data(), resultats, sur_erreur);
    LieSysteme(*cache.systeme, valeurs.data());
    return;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const Extended r = evalue(f[i], valeurs, nom);
    if (LisErreur() != 0) sur_erreur();
    *resultats[i] = r;
  }
}

}  // namespace

void InitFormules() {
  ValeursVariables.fill(0);
  CodeSyntaxe = 0;
}

void Definis_Fonction(const Chaine& params, const Chaine& corps, Formule& f) {
  Routine routine(code_definition, "Definis_Fonction");
  const Chaine formels = normalise_parametres(params);
  if (!parametres_valides(formels)) {
    SignaleErreur(code_definition, msg_formels);
    return;
  }
  const bool regime = LisArretSurErreur();
  const Integer16 en_attente = LisErreur();
  PoseArretSurErreur(false);
  std::shared_ptr<const Arbre> arbre = farceur(corps);
  const bool compile = LisErreur() == 0;
  NoteErreur(en_attente);
  PoseArretSurErreur(regime);
  if (compile && arbre && lettres_incluses(*arbre, formels)) {
    f.Racine = std::move(arbre);
    f.ParamFormels = formels;
    f.TexteSource = corps;
    return;
  }
  SignaleErreur(code_definition, msg_corps);
}

Extended Evalue11(const Formule& f, const std::array<Extended, 11>& valeurs) {
  return evalue(f, valeurs, "Evalue11");
}

Extended Evalue7(const Formule& f, const std::array<Extended, 7>& valeurs) {
  return evalue(f, valeurs, "Evalue7");
}

bool ListeUsuelle(const Formule& f, std::size_t n) {
  return n == 11 ? liste_usuelle<11>::de(f) : n == 7 && liste_usuelle<7>::de(f);
}

void LieUsuelle(const std::array<Extended, 11>& valeurs) {
  for (std::size_t k = 0; k < 11; ++k) lie(static_cast<std::size_t>(liste_usuelle<11>::lettres[k] - 'A'), &valeurs[k]);
}

void LieUsuelle(const std::array<Extended, 7>& valeurs) {
  for (std::size_t k = 0; k < 7; ++k) lie(static_cast<std::size_t>(liste_usuelle<7>::lettres[k] - 'A'), &valeurs[k]);
}

int LettreSeule(const Formule& f) {
  if (!f.Racine) return -1;
  const Arbre& a = *f.Racine;
  if (a.Racine < 0 || static_cast<std::size_t>(a.Racine) >= a.Noeuds.size()) return -1;
  const Noeud& n = a.Noeuds[static_cast<std::size_t>(a.Racine)];
  return n.Genre == GenreNoeud::NoeudVariable ? n.Symbole - 'A' : -1;
}

Extended EvalueLiee(const Formule& f, std::string_view nom) { return ExecuteProgramme(*f.Racine, nom); }

void EvalueSysteme11(std::span<const Formule, 3> f, const std::array<const Extended*, 11>& valeurs,
                     const std::array<Extended*, 3>& resultats, void (*sur_erreur)()) {
  evalue_systeme(f, valeurs, resultats, sur_erreur, "Evalue11");
}

void EvalueSysteme7(std::span<const Formule, 3> f, const std::array<const Extended*, 7>& valeurs,
                    const std::array<Extended*, 3>& resultats, void (*sur_erreur)()) {
  evalue_systeme(f, valeurs, resultats, sur_erreur, "Evalue7");
}

}  // namespace vorn
