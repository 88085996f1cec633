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
struct ListeUsuelle {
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
  using Usuelle = ListeUsuelle<N>;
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

// Three evaluations at the same values. When the three formulas use the usual
// list, binding once is binding three times: nothing between the evaluations
// writes ValeursVariables, and the values are read before any result is
// written. Otherwise the values are first copied, as Evalue11 / Evalue7 take
// them, and each formula goes through evalue.
template <std::size_t N>
void evalue_systeme(std::span<const Formule, 3> f, const std::array<const Extended*, N>& adresses,
                    const std::array<Extended*, 3>& resultats, void (*sur_erreur)(),
                    std::string_view nom) {
  using Usuelle = ListeUsuelle<N>;
  if (Usuelle::de(f[0]) && Usuelle::de(f[1]) && Usuelle::de(f[2])) {
    for (std::size_t k = 0; k < N; ++k) lie(static_cast<std::size_t>(Usuelle::lettres[k] - 'A'), adresses[k]);
    for (std::size_t i = 0; i < 3; ++i) {
      const Extended r = ExecuteProgramme(*f[i].Racine, nom);
      if (Erreurs.ErreurEnAttente != 0) {  // LisErreur() != 0, without a call in the common case
        LisErreur();
        sur_erreur();
      }
      *resultats[i] = r;
    }
    return;
  }
  std::array<Extended, N> valeurs;
  for (std::size_t k = 0; k < N; ++k) std::memcpy(&valeurs[k], adresses[k], sizeof(Extended));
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

void EvalueSysteme11(std::span<const Formule, 3> f, const std::array<const Extended*, 11>& valeurs,
                     const std::array<Extended*, 3>& resultats, void (*sur_erreur)()) {
  evalue_systeme(f, valeurs, resultats, sur_erreur, "Evalue11");
}

void EvalueSysteme7(std::span<const Formule, 3> f, const std::array<const Extended*, 7>& valeurs,
                    const std::array<Extended*, 3>& resultats, void (*sur_erreur)()) {
  evalue_systeme(f, valeurs, resultats, sur_erreur, "Evalue7");
}

}  // namespace vorn
