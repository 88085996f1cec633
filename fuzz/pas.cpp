// Both methods' steps made by machine code against the portable steps: three typed
// equations (any function of the language, ^ and the constants: the machine
// code calls the evaluator's own routines and tests), a state, a step size and
// (vorn2) sources chosen by the input,
// then a few steps in each mode from the same start. After every step both
// must hold the same bytes in the state, the accumulators, ValeursVariables
// and the distances of the sources, the same counters and pending code, the
// same report lines, and end the program (or not) at the same step with the
// same code.
//
// Input: one byte for the step size and the method (and its corrector
// passes), one for the number of steps, one per
// component of the state, one per parameter, (vorn2) one for the number of
// sources and three per
// source for its place, then the three texts separated by '\n'. A value's
// byte from 0xF0 up picks one beside the edge of a function's domain (1 and
// -1 to one unit in the last place, the overflow of the exponential, the
// tangent's poles, the arcs' change of formula); below, a special value.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "errors/arithmetique_directe.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "hote.h"
#include "problem/probleme.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace {

using namespace vorn;

struct Releve {
  Vecteur etat{}, y{}, q{};
  std::array<Extended, 26> valeurs{};
  Reels<MaxMasses + 1> distances{};
  Colonnes derivees{};
  Vecteur prediction{}, brute{}, precedente{};
  std::uint64_t appels = 0;
  Integer16 attente = 0;
  unsigned profondeur = 0;
  std::optional<int> fin;
  std::vector<Chaine> lignes;

  bool operator==(const Releve& r) const {
    const auto memes = [](const auto& a, const auto& b) {
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], OctetsValeurExtended) != 0) return false;
      }
      return true;
    };
    bool colonnes = true;
    for (std::size_t k = 0; k < derivees.size(); ++k) colonnes = colonnes && memes(derivees[k], r.derivees[k]);
    return colonnes && memes(prediction, r.prediction) && memes(brute, r.brute) && memes(precedente, r.precedente) &&
           memes(etat, r.etat) && memes(y, r.y) && memes(q, r.q) && memes(valeurs, r.valeurs) &&
           memes(distances, r.distances) && appels == r.appels && attente == r.attente &&
           profondeur == r.profondeur && fin == r.fin && lignes == r.lignes;
  }
};

Extended valeur(std::uint8_t k) {
  constexpr Extended inf = INFINITY;
  constexpr Extended demi_pi = 1.5707963267948966192L;
  static const Extended bords[] = {
      std::nextafter(1.0L, 0.0L),   std::nextafter(1.0L, 2.0L), -std::nextafter(1.0L, 0.0L),
      -std::nextafter(1.0L, 2.0L),  LnBorneMaxi,                std::nextafter(LnBorneMaxi, 0.0L),
      -LnBorneMaxi,                 std::nextafter(-LnBorneMaxi, 0.0L), std::nextafter(230.25L, inf),
      demi_pi,                      std::nextafter(demi_pi, 0.0L), -demi_pi,
      4.7123889803846898577L,       std::nextafter(0.7L, inf),  std::nextafter(1.5L, inf),
      1E-19L};
  static_assert(std::size(bords) == 16);
  return k >= 0xF0 ? bords[k - 0xF0] : fuzz::ValeurParticuliere(k);
}

struct Cas {
  std::array<Chaine, 3> equations;
  Extended pas = 0;
  Integer16 methode = MethodeRungeKutta;
  Integer16 iterations = 0;
  int nb_pas = 0;
  Vecteur depart{};
  Reels<NbParametresProbleme + 1> parametres{};
  int sources = 0;
  std::array<std::array<Extended, 3>, 3> places{};
};

// The run in one mode: the problem posed afresh, then the steps.
std::vector<Releve> parcours(const Cas& c, bool natif) {
  fuzz::InstalleHote();
  InitFormules();
  LeProbleme = Probleme{};
  InitChamps();
  InitIntegrateurs();
  InitProbleme();
  PasNatifPermis = natif;
  Probleme& p = LeProbleme;
  PoseArretSurErreur(false);
  for (int i = 1; i <= 3; ++i) {
    Definis_Fonction(VariablesFormules, c.equations[static_cast<std::size_t>(i - 1)], p.FormuleEquation[i]);
  }
  std::vector<Releve> releves;
  if (LisErreur() != 0) return releves;
  p.Methode = c.methode;
  p.NbIterations = c.iterations;
  p.Pas = c.pas;
  p.ConditionsInitiales = c.depart;
  p.Parametres = c.parametres;
  if constexpr (Ordre == 2) {
    p.NbMasses = static_cast<Integer16>(c.sources);
    for (int i = 1; i <= c.sources; ++i) {
      const auto& l = c.places[static_cast<std::size_t>(i - 1)];
      p.ValeurMasse[i] = 1.0L / i;
      p.AbscisseMasse[i] = l[0];
      p.OrdonneeMasse[i] = l[1];
      p.CoteMasse[i] = l[2];
    }
  }
  InitTrajectoire();
  PoseArretSurErreur(true);  // an error ends the program, as in a run
  for (int n = 0; n < c.nb_pas; ++n) {
    Releve r;
    fuzz::lignes().clear();
    const EtatErreurs avant = Erreurs;
    try {
      UnPas();
    } catch (const fuzz::Fin& fin) {
      Erreurs.Profondeur = avant.Profondeur;
      Erreurs.RoutineCourante = avant.RoutineCourante;
      Erreurs.CodeRoutine = avant.CodeRoutine;
      r.fin = fin.code;
    }
    r.etat = Etat;
    for (int k = 0; k < NbComposantes; ++k) {
      r.y[static_cast<std::size_t>(k)] = LesIntegrateurs.GillY[k][0];
      r.q[static_cast<std::size_t>(k)] = LesIntegrateurs.GillQ[k][0];
    }
    r.valeurs = ValeursVariables;
    r.distances = DistanceCube;
    r.derivees = LesIntegrateurs.Derivees;
    r.prediction = LesIntegrateurs.Prediction;
    r.brute = LesIntegrateurs.PredictionBrute;
    r.precedente = LesIntegrateurs.PredictionPrecedente;
    r.appels = LesIntegrateurs.NbAppelsSecondMembre;
    r.attente = Erreurs.ErreurEnAttente;
    r.profondeur = Erreurs.Profondeur;
    r.lignes = fuzz::lignes();
    releves.push_back(r);
    if (r.fin) break;
  }
  PasNatifPermis = true;
  return releves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  fuzz::Lecteur lecteur(donnees, taille);
  Cas c;
  static const Extended pas[] = {0.001L, 0.01L, 0.1L, 1, 10, -0.5L, 1E-30L, 1E30L};
  const std::uint8_t choix = lecteur.octet();
  c.pas = pas[choix % 8];
  c.methode = (choix & 8) != 0 ? MethodePredicteurCorrecteur : MethodeRungeKutta;
  c.iterations = static_cast<Integer16>((choix >> 4) % 4);
  c.nb_pas = 1 + lecteur.octet() % 8;
  for (int k = 0; k < NbComposantes; ++k) c.depart[static_cast<std::size_t>(k)] = valeur(lecteur.octet());
  for (int i = 1; i <= NbParametresProbleme; ++i) c.parametres[static_cast<std::size_t>(i)] = valeur(lecteur.octet());
  if constexpr (Ordre == 2) {
    c.sources = lecteur.octet() % 4;
    for (int i = 0; i < c.sources; ++i) {
      for (auto& x : c.places[static_cast<std::size_t>(i)]) x = valeur(lecteur.octet());
    }
  }
  const std::string reste = lecteur.reste();
  std::size_t debut = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t fin = i < 2 ? reste.find('\n', debut) : std::string::npos;
    if (i < 2 && fin == std::string::npos) return 0;
    c.equations[i] = reste.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    debut = fin + 1;
  }
  const std::vector<Releve> portable = parcours(c, false);
  const std::vector<Releve> natif = parcours(c, true);
  fuzz::Verifie(portable.size() == natif.size(), "the two steps end at different steps");
  for (std::size_t n = 0; n < portable.size(); ++n) {
    fuzz::Verifie(portable[n] == natif[n], "the native step differs at step " + std::to_string(n) + " for " +
                                               c.equations[0] + " | " + c.equations[1] + " | " + c.equations[2]);
  }
  return 0;
}
