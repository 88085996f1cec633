// User functions: Definis_Fonction checks a parameter list and a body and
// fills a Formule; Evalue11 / Evalue7 bind actual values to the parameter
// letters in ValeursVariables and run the compiled body.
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
  static constexpr RangsLettres rangs = [] {
    RangsLettres r = AucunRang;
    for (std::size_t k = 0; k < N; ++k) r[static_cast<std::size_t>(lettres[k] - 'A')] = static_cast<std::int8_t>(k);
    return r;
  }();
};

template <std::size_t N>
Extended evalue(const Formule& f, const std::array<Extended, N>& valeurs, std::string_view nom) {
  if (f.ParamFormels.size() < N || !f.Racine) {
    Routine routine(code_evaluation, nom);
    SignaleErreur(code_evaluation, f.Racine ? msg_effectifs : msg_corps);
    return 0;
  }
  using Usuelle = ListeUsuelle<N>;
  Liaison liaison;
  liaison.Valeurs = valeurs.data();
  if (std::string_view(f.ParamFormels).substr(0, N) == Usuelle::lettres) {
    for (std::size_t k = 0; k < N; ++k) {
      std::memcpy(&ValeursVariables[static_cast<std::size_t>(Usuelle::lettres[k] - 'A')],
                  &valeurs[k], sizeof(Extended));
    }
    liaison.Rang = &Usuelle::rangs;
    return ExecuteProgramme(*f.Racine, nom, liaison);
  }
  RangsLettres rangs = AucunRang;
  const char* const lettres = f.ParamFormels.data();
  for (std::size_t k = 0; k < N; ++k) {
    const auto lettre = static_cast<unsigned>(lettres[k] - 'A');
    if (lettre < ValeursVariables.size()) {
      std::memcpy(&ValeursVariables[lettre], &valeurs[k], sizeof(Extended));
      rangs[lettre] = static_cast<std::int8_t>(k);
    }
  }
  liaison.Rang = &rangs;
  return ExecuteProgramme(*f.Racine, nom, liaison);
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

}  // namespace vorn
