// The integrators work on global fixed arrays, component by component, in the
// order of operations of the method's formulas (plain Extended arithmetic: only
// the typed equations go through the guarded operations and the error service).
//
// Gill's step, with h = Pas, for j = 1..4 and every component c:
//   K[c][j] = f(Y[.][j-1])
//   Q[c][j] = Q[c][j-1] + 3 A[j] (K[c][j] - B[j] Q[c][j-1]) - C[j] K[c][j]
//   Y[c][j] = Y[c][j-1] + h A[j] (K[c][j] - B[j] Q[c][j-1])
// then the new state is Y[.][4], which becomes column 0, and Q[.][4] carries
// over as Q[.][0]. Component t has a right-hand side of 1 and advances by h.
//
// The predictor-corrector keeps the right-hand side at the last four points in
// Derivees columns 0..3 (oldest first), predicts with Adams-Bashforth, applies
// the modifier 251/270 (previous corrected minus previous predicted value), and
// corrects with Adams-Moulton, the predicted point's right-hand side in column 4.
#include "simulation/integrateurs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>


#include "errors/arithmetique.h"
#include "errors/erreurs.h"
#include "simulation/champs.h"
#include "formula/code_natif.h"

namespace vorn {

TravailIntegrateurs LesIntegrateurs{};
bool PasNatifPermis = true;

namespace {

constexpr int N = DerniereComposante;
constexpr Extended modificateur = 251.0L / 270.0L;
constexpr const char* nom_evaluation = Ordre == 2 ? "Evalue11" : "Evalue7";

// The values the equations read, in one frame: the state (t first), then the
// parameters m, n, p (and q).
constexpr int TailleCadre = NbComposantes + NbParametresProbleme;
using Cadre = std::array<Extended, TailleCadre>;

// Frame slot of each value of the list "xyzuvwtmnpq" (vorn2) or "xyztmnp".
constexpr auto places_liste = [] {
  if constexpr (Ordre == 2) {
    return std::array<std::uint8_t, 11>{4, 5, 6, 1, 2, 3, 0, 7, 8, 9, 10};
  } else {
    return std::array<std::uint8_t, 7>{1, 2, 3, 0, 4, 5, 6};
  }
}();

// The equations compiled as one program, for the trees now in LeProbleme
// (null: they cannot be, and each goes through EvalueSysteme11 / 7). A tree
// changes only with Definis_Fonction, which replaces it whole.
struct EquationsCompilees {
  std::array<std::shared_ptr<const Arbre>, 3> arbres;
  std::shared_ptr<const Systeme> systeme;
  // Gill's step and the predictor-corrector's regular step as machine code
  // for these equations (null: it cannot be made).
  struct CodeEnCache {
    std::unique_ptr<natif::CodeNatif> code;
    bool essaye = false;
    int sources = 0;
    int passes = 0;
    // h, the parameters and the sources, constants of the code: it is made
    // again when one changes.
    std::array<Extended, 1 + NbParametresProbleme + 4 * MaxMasses> constantes{};
    // The parameters' letters the step's last evaluation binds: ValeursVariables
    // slot and parameter number, taken from the system once.
    struct LettreParametre {
      Extended* lettre;          // in ValeursVariables
      const Extended* valeur;    // in LeProbleme.Parametres
    };
    std::array<LettreParametre, 26> lettres_parametres{};
    std::size_t nb_lettres_parametres = 0;
  };
  CodeEnCache gill;
  CodeEnCache predicteur_correcteur;
};
EquationsCompilees equations_compilees;

const Systeme* systeme_equations() {
  const std::span<const Formule, 3> f(&LeProbleme.FormuleEquation[1], 3);
  EquationsCompilees& e = equations_compilees;
  if (e.arbres[0] != f[0].Racine || e.arbres[1] != f[1].Racine || e.arbres[2] != f[2].Racine) {
    for (std::size_t i = 0; i < 3; ++i) e.arbres[i] = f[i].Racine;
    e.systeme = CompileSysteme(f, places_liste, nom_evaluation);
    e.gill = {};
    e.predicteur_correcteur = {};
  }
  return e.systeme.get();
}

void pose_parametres(Cadre& v) {
  for (int i = 1; i <= NbParametresProbleme; ++i) CopieExtended(v[NbComposantes + i - 1], LeProbleme.Parametres[i]);
}

constexpr Extended un = 1;

// The right-hand side at the frame v into k: component 0 gets 1, the three
// equations (evaluated one after the other at the same values, each followed
// by the error check that ends the program), in vorn2 the field and the
// velocities. lier: ValeursVariables is also written as the evaluations
// leave it (the program reads the frame in place; writing ValeursVariables
// once, where it may be read, is enough).
template <class Sortie>
void second_membre_cadre(const Systeme* s, const Cadre& v, Sortie k, bool lier) {
  const Probleme& p = LeProbleme;
  ++LesIntegrateurs.NbAppelsSecondMembre;
  CopieExtended(k(0), un);
  PoseArretSurErreur(false);
  const std::array<Extended*, 3> resultats{&k(1), &k(2), &k(3)};
  if (s != nullptr) {
    ExecuteSysteme(*s, v.data(), resultats, ArretProgramme);
    if (lier) LieSysteme(*s, v.data());
  } else {
    const std::span<const Formule, 3> equations(&p.FormuleEquation[1], 3);
    if constexpr (Ordre == 2) {
      EvalueSysteme11(equations,
                      {&v[4], &v[5], &v[6], &v[1], &v[2], &v[3], &v[0], &v[7], &v[8], &v[9], &v[10]},
                      resultats, ArretProgramme);
    } else {
      EvalueSysteme7(equations, {&v[1], &v[2], &v[3], &v[0], &v[4], &v[5], &v[6]}, resultats,
                     ArretProgramme);
    }
  }
  if constexpr (Ordre == 2) {
    // vorn2: v = (t, u, v, w, x, y, z); accelerations, then the velocities.
    if (p.NbMasses > 0) {
      // The field depends on x, y, z only: adding it after the three
      // evaluations gives each component the same sum.
      Extended champ[3];
      ChampsXYZ(v[4], v[5], v[6], champ);
      k(1) = k(1) + champ[0];
      k(2) = k(2) + champ[1];
      k(3) = k(3) + champ[2];
    }
    CopieExtended(k(4), v[1]);
    CopieExtended(k(5), v[2]);
    CopieExtended(k(6), v[3]);
  }
}

// The same into a vector.
void second_membre_cadre(const Systeme* s, const Cadre& v, Vecteur& k, bool lier) {
  second_membre_cadre(s, v, [&k](int c) -> Extended& { return k[c]; }, lier);
}

// The right-hand side at the state s(c) into column k of cible, through a frame.
template <class Etat_>
void second_membre(const Etat_& s, Colonnes& cible, int k) {
  Cadre v;
  for (int c = 0; c <= N; ++c) CopieExtended(v[c], s(c));
  pose_parametres(v);
  second_membre_cadre(
      systeme_equations(), v, [&cible, k](int c) -> Extended& { return cible[c][k]; }, true);
}

// The two forms of state the right-hand side reads.
void second_membre(const Vecteur& v, Colonnes& cible, int k) {
  second_membre([&v](int c) -> const Extended& { return v[c]; }, cible, k);
}
void second_membre(const Colonnes& source, int colonne, Colonnes& cible, int k) {
  second_membre([&source, colonne](int c) -> const Extended& { return source[c][colonne]; }, cible, k);
}

void trace_demarrage() {
  if (!LeProbleme.EchellesAuto && LesIntegrateurs.TracePointDemarrage != nullptr) LesIntegrateurs.TracePointDemarrage(Etat);
}

// Adams-Bashforth from Etat and Derivees columns 0..3 into destination (c >= 1).
// h / 24 is the same quotient for every component: divided once (with the
// software reals a division costs as much as several other operations).
void predicteur(Vecteur& destination) {
  const Extended h = LeProbleme.Pas;
  const Extended h_24 = h / 24;
  for (int c = 1; c <= N; ++c) {
    const Reels<5>& d = LesIntegrateurs.Derivees[c];
    destination[c] = Etat[c] + h_24 * (55 * d[3] - 59 * d[2] + 37 * d[1] - 9 * d[0]);
  }
  LesIntegrateurs.Prediction[0] = Etat[0] + h;
}

// Adams-Moulton passes on Prediction, held in the frame p; Derivees column 4
// gets the last pass's right-hand side. lier: ValeursVariables follows every
// evaluation.
void correcteur(const Systeme* s, Cadre& p, int passes, bool lier) {
  const Extended h_24 = LeProbleme.Pas / 24;
  Vecteur d4;
  for (int passe = 0; passe < passes; ++passe) {
    second_membre_cadre(s, p, d4, lier);
    for (int c = 1; c <= N; ++c) {
      const Reels<5>& d = LesIntegrateurs.Derivees[c];
      p[c] = Etat[c] + h_24 * (9 * d4[c] + 19 * d[3] - 5 * d[2] + d[1]);
    }
  }
  if (passes > 0) {
    for (int c = 0; c <= N; ++c) CopieExtended(LesIntegrateurs.Derivees[c][4], d4[c]);
  }
}

// Columns 0..2 := columns 1..3, bytes and all.
void decale_historique() {
  for (int c = 0; c <= N; ++c) std::memmove(&LesIntegrateurs.Derivees[c][0], &LesIntegrateurs.Derivees[c][1], 3 * sizeof(Extended));
}

// The corrector on Prediction, then Etat := Prediction, the history shifted
// and the new point's right-hand side in column 3. The start step writes
// ValeursVariables at every evaluation, a regular step only at its last.
void corrige_et_avance(int passes, bool demarrage) {
  const Systeme* s = systeme_equations();
  Cadre p;
  for (int c = 0; c <= N; ++c) CopieExtended(p[c], LesIntegrateurs.Prediction[c]);
  pose_parametres(p);
  correcteur(s, p, passes, demarrage);
  for (int c = 0; c <= N; ++c) CopieExtended(LesIntegrateurs.Prediction[c], p[c]);
  if (!demarrage) Etat = LesIntegrateurs.Prediction;
  decale_historique();
  Vecteur d3;
  second_membre_cadre(s, p, d3, true);
  for (int c = 0; c <= N; ++c) CopieExtended(LesIntegrateurs.Derivees[c][3], d3[c]);
  if (demarrage) Etat = LesIntegrateurs.Prediction;
}

// Stage J of Gill's step on the stage values y (a frame) and accumulators q,
// in place: the right-hand side at y, then q and y of stage J, components 1..N
// (t is done beforehand, its right-hand side being 1).
template <int J>
void etage_gill(const Systeme* s, Extended h, Cadre& y, Vecteur& q) {
  Vecteur k;
  second_membre_cadre(s, y, k, J == 4);
  const TravailIntegrateurs& w = LesIntegrateurs;
  // 3 A[j] and h A[j] are the left products of the two formulas.
  const Extended trois_a = 3 * w.GillA[J], h_a = h * w.GillA[J], b = w.GillB[J], cc = w.GillC[J];
  for (int c = 1; c <= N; ++c) {
    const Extended ecart = k[c] - b * q[c];
    const Extended nq = q[c] + trois_a * ecart - cc * k[c];
    const Extended ny = y[c] + h_a * ecart;
    q[c] = nq;
    y[c] = ny;
  }
}

// Component t through the four stages (right-hand side 1), the same formulas
// as the other components, without any evaluation: t_etages[j] := t after
// stage j (t_etages[0] given), q := its accumulator after stage 4.
void temps_gill(Extended h, std::array<Extended, 5>& t_etages, Extended& q) {
  const TravailIntegrateurs& w = LesIntegrateurs;
  Extended t = t_etages[0];
  for (int j = 1; j <= 4; ++j) {
    const Extended trois_a = 3 * w.GillA[j], h_a = h * w.GillA[j];
    const Extended ecart = un - w.GillB[j] * q;
    const Extended nq = q + trois_a * ecart - w.GillC[j] * un;
    t = t + h_a * ecart;
    q = nq;
    t_etages[j] = t;
  }
}

// ---- Gill's step as machine code ----
//
// When the three equations are plain arithmetic that the bounds analysis
// proves free of any report (see TraduisSysteme), a whole step is one
// straight-line program: the four stages of every component, t included,
// with the same operations in the same order as etage_gill and temps_gill
// (and ChampsXYZ for the sources), the values kept in registers. It reads
// GillY and GillQ column 0 in place (h, the parameters and the sources are
// constants of it), tests the entry bounds of the equations at each stage,
// and writes its results to
// BlocPasNatif only (and, after its last test, ValeursVariables), so that a
// run that stops at a test has changed nothing:
// the portable step then does the step, giving the same values and the
// reports of whatever fired.

// What the program reads besides the two records, and where it writes.
struct BlocPasNatif {
  Vecteur y{};                                            // the new state
  Vecteur q{};                                            // the new accumulators
  Reels<MaxMasses + 1> distances{};                       // DistanceCube of the last evaluation
  // The predictor-corrector's step: the corrected point, the prediction
  // before the modifier, the right-hand sides there and at the last pass.
  Vecteur prediction{}, brute{}, d3{}, d4{};
};
BlocPasNatif bloc_pas_natif;

template <class T, class Base>
std::int32_t decalage(const T& champ, const Base& base) {
  return static_cast<std::int32_t>(reinterpret_cast<const char*>(&champ) - reinterpret_cast<const char*>(&base));
}

constexpr int base_integrateurs = 0;
constexpr int base_bloc = 2;  // base 1 is not used

int nb_sources_pas() {
  if constexpr (Ordre == 2) {
    return LeProbleme.NbMasses <= 0 ? 0 : std::min<int>(LeProbleme.NbMasses, MaxMasses);
  } else {
    return 0;
  }
}

// The right-hand side at the frame's values as nodes of p, as
// second_membre_cadre computes it (k[0] is 1), after the tests of the
// equations' bounds on every value they read (a parameter, a constant of the
// code, needs none when it is within them). dernier: this is the step's last
// evaluation, whose distances and bound letters are kept.
bool second_membre_natif(natif::Programme& p, const Systeme& s, const std::array<natif::Valeur, TailleCadre>& cadre,
                         int sources, bool dernier, std::array<natif::Valeur, NbComposantes>& k) {
  using natif::Valeur;
  const Probleme& pb = LeProbleme;
  const BlocPasNatif& bloc = bloc_pas_natif;
  std::array<Valeur, 3> f{};
  if (!TraduisSysteme(s, p, cadre, f)) return false;
  k[0] = p.constante(un);
  for (int c = 1; c <= 3; ++c) k[static_cast<std::size_t>(c)] = f[static_cast<std::size_t>(c - 1)];
  if constexpr (Ordre == 2) {
    if (sources > 0) {
      const Valeur x = cadre[4];
      const Valeur yy = cadre[5];
      const Valeur z = cadre[6];
      Valeur sx = p.constante(0);
      Valeur sy = sx;
      Valeur sz = sx;
      for (int i = 1; i <= sources; ++i) {
        const Valeur dx = p.operation('-', x, p.constante(pb.AbscisseMasse[i]));
        const Valeur dy = p.operation('-', yy, p.constante(pb.OrdonneeMasse[i]));
        const Valeur dz = p.operation('-', z, p.constante(pb.CoteMasse[i]));
        const Valeur r2 = p.operation('+', p.operation('+', p.operation('*', dx, dx), p.operation('*', dy, dy)),
                                      p.operation('*', dz, dz));
        p.non_nul(r2);  // a source itself (r2 taken as 1) or a NaN: the portable step
        const Valeur r3 = p.operation('*', r2, p.racine(r2));
        if (dernier) p.range(r3, base_bloc, decalage(bloc.distances[i], bloc));
        const Valeur v = p.constante(pb.ValeurMasse[i]);
        sx = p.operation('-', sx, p.operation('/', p.operation('*', dx, v), r3));
        sy = p.operation('-', sy, p.operation('/', p.operation('*', dy, v), r3));
        sz = p.operation('-', sz, p.operation('/', p.operation('*', dz, v), r3));
      }
      k[1] = p.operation('+', k[1], sx);
      k[2] = p.operation('+', k[2], sy);
      k[3] = p.operation('+', k[3], sz);
    }
    for (int c = 4; c <= 6; ++c) k[static_cast<std::size_t>(c)] = cadre[static_cast<std::size_t>(c - 3)];
  }
  if (dernier) {
    // The letters the last evaluation binds to the state, after the last
    // test (ValeursVariables is not scratch); the parameters' are copied
    // after a run.
    for (const auto& [lettre, place] : LiaisonsFinales(s)) {
      if (place > N) continue;
      const std::int64_t d = reinterpret_cast<const char*>(&ValeursVariables[lettre]) - reinterpret_cast<const char*>(&bloc);
      if (d != static_cast<std::int32_t>(d)) return false;
      p.range(cadre[place], base_bloc, static_cast<std::int32_t>(d));
    }
  }
  return true;
}

std::unique_ptr<natif::CodeNatif> fais_pas_natif(const Systeme& s, int sources, Extended h) {
  using natif::Valeur;
  natif::Programme p;
  const TravailIntegrateurs& w = LesIntegrateurs;
  const Probleme& pb = LeProbleme;
  const BlocPasNatif& bloc = bloc_pas_natif;
  // Per stage: 3 A, h A, B and C, as etage_gill computes them.
  std::array<std::array<Valeur, 4>, 5> coef{};
  for (int j = 1; j <= 4; ++j) {
    coef[static_cast<std::size_t>(j)] = {p.constante(3 * w.GillA[j]), p.constante(h * w.GillA[j]),
                                         p.constante(w.GillB[j]), p.constante(w.GillC[j])};
  }
  // One component's stage: its accumulator and value from k.
  const auto etage = [&p, &coef](int j, Valeur k, Valeur& y, Valeur& q) {
    const auto& c = coef[static_cast<std::size_t>(j)];
    const Valeur ecart = p.operation('-', k, p.operation('*', c[2], q));
    const Valeur nq = p.operation('-', p.operation('+', q, p.operation('*', c[0], ecart)), p.operation('*', c[3], k));
    y = p.operation('+', y, p.operation('*', c[1], ecart));
    q = nq;
  };
  std::array<Valeur, NbComposantes> y{};
  std::array<Valeur, NbComposantes> q{};
  for (int c = 0; c <= N; ++c) {
    y[static_cast<std::size_t>(c)] = p.charge(base_integrateurs, decalage(w.GillY[c][0], w));
    q[static_cast<std::size_t>(c)] = p.charge(base_integrateurs, decalage(w.GillQ[c][0], w));
  }
  // Component t first, through its four stages (its right-hand side is 1):
  // its results are then stored and leave the registers early.
  const Valeur un_ = p.constante(un);
  std::array<Valeur, 5> t_etages{};
  t_etages[0] = y[0];
  for (int j = 1; j <= 4; ++j) {
    etage(j, un_, y[0], q[0]);
    t_etages[static_cast<std::size_t>(j)] = y[0];
  }
  p.range(y[0], base_bloc, decalage(bloc.y[0], bloc));
  p.range(q[0], base_bloc, decalage(bloc.q[0], bloc));
  std::array<Valeur, TailleCadre> cadre{};
  for (int i = 1; i <= NbParametresProbleme; ++i) {
    cadre[static_cast<std::size_t>(NbComposantes + i - 1)] = p.constante(pb.Parametres[i]);
  }
  for (int j = 1; j <= 4; ++j) {
    cadre[0] = t_etages[static_cast<std::size_t>(j - 1)];
    for (int c = 1; c <= N; ++c) cadre[static_cast<std::size_t>(c)] = y[static_cast<std::size_t>(c)];
    std::array<Valeur, NbComposantes> k{};
    if (!second_membre_natif(p, s, cadre, sources, j == 4, k)) return nullptr;
    for (int c = 1; c <= N; ++c) {
      const auto cc = static_cast<std::size_t>(c);
      etage(j, k[cc], y[cc], q[cc]);
    }
  }
  for (int c = 1; c <= N; ++c) {
    p.range(y[static_cast<std::size_t>(c)], base_bloc, decalage(bloc.y[c], bloc));
    p.range(q[static_cast<std::size_t>(c)], base_bloc, decalage(bloc.q[c], bloc));
  }
  return natif::CodeNatif::Compile(p);
}

// Applies f to each value the code holds as a constant (h, the parameters,
// the sources in use), with its rank.
template <class F>
void pour_chaque_constante(int sources, F f) {
  const Probleme& p = LeProbleme;
  std::size_t k = 0;
  f(k++, p.Pas);
  for (int i = 1; i <= NbParametresProbleme; ++i) f(k++, p.Parametres[i]);
  for (int i = 1; i <= sources; ++i) {
    f(k++, p.ValeurMasse[i]);
    f(k++, p.AbscisseMasse[i]);
    f(k++, p.OrdonneeMasse[i]);
    f(k++, p.CoteMasse[i]);
  }
}

// The machine code in c for the equations now in LeProbleme, made by
// fais(s, sources) when something it holds has changed; null when it cannot
// be made.
template <class Fais>
const natif::CodeNatif* code_en_cache(EquationsCompilees::CodeEnCache& c, const Systeme* s, int passes, Fais fais) {
  if (s == nullptr || !PasNatifPermis) return nullptr;
  const int sources = nb_sources_pas();
  bool memes = c.essaye && c.sources == sources && c.passes == passes;
  if (memes) {
    pour_chaque_constante(sources, [&memes, &c](std::size_t k, const Extended& v) {
      memes = memes && MemesOctetsExtended(c.constantes[k], v);
    });
  }
  if (!memes) {
    c.essaye = true;
    c.sources = sources;
    c.passes = passes;
    pour_chaque_constante(sources, [&c](std::size_t k, const Extended& v) { CopieExtended(c.constantes[k], v); });
    c.nb_lettres_parametres = 0;
    for (const auto& liaison : LiaisonsFinales(*s)) {
      if (liaison.second > N && c.nb_lettres_parametres < c.lettres_parametres.size()) {
        c.lettres_parametres[c.nb_lettres_parametres++] = {&ValeursVariables[liaison.first],
                                                           &LeProbleme.Parametres[liaison.second - N]};
      }
    }
    c.code = fais(*s, sources);
  }
  return c.code.get();
}

// What the right-hand sides of a step leave besides their values (after n
// evaluations): the counter, the regime, the parameters' letters, the
// distances of the last (c: the step's code, which knows the letters).
void apres_second_membres_natifs(const EquationsCompilees::CodeEnCache& c, int n) {
  LesIntegrateurs.NbAppelsSecondMembre += static_cast<std::uint64_t>(n);
  ++LesIntegrateurs.NbPasNatifs;
  PoseArretSurErreur(false);
  for (std::size_t i = 0; i < c.nb_lettres_parametres; ++i) {
    CopieExtended(*c.lettres_parametres[i].lettre, *c.lettres_parametres[i].valeur);
  }
  if constexpr (Ordre == 2) {
    for (int i = 1; i <= c.sources; ++i) CopieExtended(DistanceCube[i], bloc_pas_natif.distances[i]);
  }
}

// A value of the block to its place: all its bytes, the block's padding
// being zero (one 16-byte move costs less than the value's 10 bytes).
void copie_du_bloc(Extended& destination, const Extended& source) { std::memcpy(&destination, &source, sizeof(Extended)); }

// A pending code, or a trail too deep for a registration, takes the portable
// step's own paths.
bool natif_possible() { return Erreurs.ErreurEnAttente == 0 && Erreurs.Profondeur < ProfondeurMaxi; }

// The predictor-corrector's regular step (PasPredicteurCorrecteur) with
// `passes` corrector passes, in the order of operations of predicteur,
// correcteur and corrige_et_avance. It reads Etat, Derivees columns 0..3 and
// PredictionPrecedente in place and writes the block.
std::unique_ptr<natif::CodeNatif> fais_pc_natif(const Systeme& s, int sources, int passes) {
  using natif::Valeur;
  natif::Programme p;
  const TravailIntegrateurs& w = LesIntegrateurs;
  const BlocPasNatif& bloc = bloc_pas_natif;
  const Extended h = LeProbleme.Pas;
  const std::int64_t vers_etat = reinterpret_cast<const char*>(&Etat) - reinterpret_cast<const char*>(&w);
  if (vers_etat != static_cast<std::int32_t>(vers_etat)) return nullptr;
  const auto etat = [&](int c) {
    return p.charge(base_integrateurs, static_cast<std::int32_t>(vers_etat + c * static_cast<std::int64_t>(sizeof(Extended))));
  };
  const auto derivee = [&](int c, int k) { return p.charge(base_integrateurs, decalage(w.Derivees[c][k], w)); };
  const Valeur h24 = p.constante(h / 24);
  std::array<Valeur, TailleCadre> cadre{};
  for (int i = 1; i <= NbParametresProbleme; ++i) {
    cadre[static_cast<std::size_t>(NbComposantes + i - 1)] = p.constante(LeProbleme.Parametres[i]);
  }
  const auto nombre = [&p](Extended v) { return p.constante(v); };
  // Prediction, then the modifier.
  cadre[0] = p.operation('+', etat(0), p.constante(h));
  for (int c = 1; c <= N; ++c) {
    const Valeur somme = p.operation(
        '-',
        p.operation('+',
                    p.operation('-', p.operation('*', nombre(55), derivee(c, 3)), p.operation('*', nombre(59), derivee(c, 2))),
                    p.operation('*', nombre(37), derivee(c, 1))),
        p.operation('*', nombre(9), derivee(c, 0)));
    const Valeur brute = p.operation('+', etat(c), p.operation('*', h24, somme));
    p.range(brute, base_bloc, decalage(bloc.brute[c], bloc));
    const Valeur precedente = p.charge(base_integrateurs, decalage(w.PredictionPrecedente[c], w));
    cadre[static_cast<std::size_t>(c)] =
        p.operation('+', brute, p.operation('*', p.constante(modificateur), p.operation('-', etat(c), precedente)));
  }
  // The corrector's passes.
  std::array<Valeur, NbComposantes> k{};
  for (int passe = 0; passe < passes; ++passe) {
    if (!second_membre_natif(p, s, cadre, sources, false, k)) return nullptr;
    for (int c = 1; c <= N; ++c) {
      const Valeur somme = p.operation(
          '+',
          p.operation('-',
                      p.operation('+', p.operation('*', nombre(9), k[static_cast<std::size_t>(c)]),
                                  p.operation('*', nombre(19), derivee(c, 3))),
                      p.operation('*', nombre(5), derivee(c, 2))),
          derivee(c, 1));
      cadre[static_cast<std::size_t>(c)] = p.operation('+', etat(c), p.operation('*', h24, somme));
    }
  }
  if (passes > 0) {
    for (int c = 0; c <= N; ++c) p.range(k[static_cast<std::size_t>(c)], base_bloc, decalage(bloc.d4[c], bloc));
  }
  // The right-hand side at the corrected point, which binds the letters.
  for (int c = 0; c <= N; ++c) p.range(cadre[static_cast<std::size_t>(c)], base_bloc, decalage(bloc.prediction[c], bloc));
  if (!second_membre_natif(p, s, cadre, sources, true, k)) return nullptr;
  for (int c = 0; c <= N; ++c) p.range(k[static_cast<std::size_t>(c)], base_bloc, decalage(bloc.d3[c], bloc));
  return natif::CodeNatif::Compile(p);
}

// One regular predictor-corrector step by machine code; false when it was
// not made (nothing changed).
bool pas_predicteur_correcteur_natif(const Systeme* s) {
  const int passes = LeProbleme.NbIterations;
  if (passes < 0 || passes > 16) return false;  // a long program for a rare case
  const natif::CodeNatif* code = code_en_cache(equations_compilees.predicteur_correcteur, s, passes,
                                               [passes](const Systeme& sy, int sources) { return fais_pc_natif(sy, sources, passes); });
  if (code == nullptr || !natif_possible()) return false;
  BlocPasNatif& bloc = bloc_pas_natif;
  TravailIntegrateurs& w = LesIntegrateurs;
  if (!code->execute(&w, nullptr, &bloc)) return false;
  apres_second_membres_natifs(equations_compilees.predicteur_correcteur, passes + 1);
  for (int c = 1; c <= N; ++c) {
    copie_du_bloc(w.PredictionBrute[c], bloc.brute[c]);
    copie_du_bloc(w.PredictionPrecedente[c], bloc.brute[c]);
  }
  for (int c = 0; c <= N; ++c) {
    copie_du_bloc(w.Prediction[c], bloc.prediction[c]);
    copie_du_bloc(Etat[c], bloc.prediction[c]);
  }
  decale_historique();
  for (int c = 0; c <= N; ++c) {
    if (passes > 0) copie_du_bloc(w.Derivees[c][4], bloc.d4[c]);
    copie_du_bloc(w.Derivees[c][3], bloc.d3[c]);
  }
  return true;
}

// One Gill step by machine code; false when it was not made (nothing changed).
bool pas_runge_kutta_natif(const Systeme* s) {
  const natif::CodeNatif* code = code_en_cache(equations_compilees.gill, s, 0, [](const Systeme& sy, int sources) {
    return fais_pas_natif(sy, sources, LeProbleme.Pas);
  });
  if (code == nullptr || !natif_possible()) return false;
  BlocPasNatif& bloc = bloc_pas_natif;
  TravailIntegrateurs& w = LesIntegrateurs;
  if (!code->execute(&w, nullptr, &bloc)) return false;
  apres_second_membres_natifs(equations_compilees.gill, 4);
  [&]<std::size_t... c>(std::index_sequence<c...>) {
    ((copie_du_bloc(Etat[c], bloc.y[c]), copie_du_bloc(w.GillY[c][0], bloc.y[c]), copie_du_bloc(w.GillQ[c][0], bloc.q[c])), ...);
  }(std::make_index_sequence<NbComposantes>{});
  return true;
}

}  // namespace

void InitCoefficientsGill() {
  const Extended inverse_racine = 1 / Sqrt(2);
  LesIntegrateurs.GillA = {0, 0.5L, 1 - inverse_racine, 1 + inverse_racine, 1.0L / 6};
  LesIntegrateurs.GillB = {0, 2, 1, 1, 2};
  LesIntegrateurs.GillC = {0, 0.5L, 1 - inverse_racine, 1 + inverse_racine, 0.5L};
  equations_compilees.gill = {};  // its code holds the coefficients
}

void InitIntegrateurs() {
  Etat = {};
  TravailIntegrateurs& w = LesIntegrateurs;
  w = {};
  equations_compilees = {};
  InitCoefficientsGill();
}

void InitTrajectoire() {
  Etat = LeProbleme.ConditionsInitiales;
  for (int c = 0; c <= N; ++c) {
    LesIntegrateurs.GillQ[c][0] = 0;
    LesIntegrateurs.GillY[c][0] = Etat[c];
  }
  LesIntegrateurs.Demarrage = true;
}

void SecondMembre(const Vecteur& s, Colonnes& cible, int k) { second_membre(s, cible, k); }

void SecondMembre(const Colonnes& source, int colonne, Colonnes& cible, int k) {
  second_membre(source, colonne, cible, k);
}

namespace {

// Gill's step by the portable code.
void pas_runge_kutta_portable() {
  const Systeme* s = systeme_equations();
  const Extended h = LeProbleme.Pas;
  TravailIntegrateurs& w = LesIntegrateurs;
  Cadre y;
  Vecteur q;
  for (int c = 0; c <= N; ++c) {
    CopieExtended(y[c], w.GillY[c][0]);
    CopieExtended(q[c], w.GillQ[c][0]);
  }
  pose_parametres(y);
  std::array<Extended, 5> t_etages;
  CopieExtended(t_etages[0], y[0]);
  temps_gill(h, t_etages, q[0]);
  etage_gill<1>(s, h, y, q);
  CopieExtended(y[0], t_etages[1]);
  etage_gill<2>(s, h, y, q);
  CopieExtended(y[0], t_etages[2]);
  etage_gill<3>(s, h, y, q);
  CopieExtended(y[0], t_etages[3]);
  etage_gill<4>(s, h, y, q);
  CopieExtended(y[0], t_etages[4]);
  for (int c = 0; c <= N; ++c) {
    CopieExtended(Etat[c], y[c]);
    CopieExtended(w.GillY[c][0], y[c]);
    CopieExtended(w.GillQ[c][0], q[c]);
  }
}

// The predictor-corrector's regular step by the portable code.
void pas_predicteur_correcteur_portable() {
  predicteur(LesIntegrateurs.PredictionBrute);
  for (int c = 1; c <= N; ++c) {
    LesIntegrateurs.Prediction[c] = LesIntegrateurs.PredictionBrute[c] + modificateur * (Etat[c] - LesIntegrateurs.PredictionPrecedente[c]);
    LesIntegrateurs.PredictionPrecedente[c] = LesIntegrateurs.PredictionBrute[c];
  }
  corrige_et_avance(LeProbleme.NbIterations, false);
}

// The steps of each method, in the rows of MethodesIntegration: the portable
// step, the machine-code step (false when it was not made, nothing changed)
// and, for a method that needs a history, its starting step (null exactly
// where the row's pas_demarrage is 0: the tests of the start-up hold it; a
// function's address is not a constant expression under the sanitizers).
struct PasMethode {
  void (*portable)();
  bool (*natif)(const Systeme* s);
  void (*demarrage)();
};
constexpr std::array<PasMethode, MethodesIntegration.size()> pas_des_methodes{{
    {pas_predicteur_correcteur_portable, pas_predicteur_correcteur_natif, DemarragePC},
    {pas_runge_kutta_portable, pas_runge_kutta_natif, nullptr},
}};

}  // namespace

void PasRungeKutta() {
  if (!pas_runge_kutta_natif(systeme_equations())) pas_runge_kutta_portable();
}

namespace {

// The predictor-corrector's start, cut after `pas` steps when that is fewer
// than its starting Gill steps and first corrector step (the history then
// stays unfinished).
void demarrage_pc(int pas) {
  if (LesIntegrateurs.Demarrage) {
    for (int c = 0; c <= N; ++c) {
      LesIntegrateurs.GillY[c][0] = Etat[c];
      LesIntegrateurs.GillQ[c][0] = 0;
    }
  }
  const int pas_demarrage = MethodesIntegration[MethodePredicteurCorrecteur - 1].pas_demarrage;
  for (int s = 0; s < std::min(pas, pas_demarrage); ++s) {
    second_membre(Etat, LesIntegrateurs.Derivees, s);
    PasRungeKutta();
    trace_demarrage();
  }
  if (pas <= pas_demarrage) return;
  second_membre(Etat, LesIntegrateurs.Derivees, 3);
  predicteur(LesIntegrateurs.Prediction);
  for (int c = 1; c <= N; ++c) LesIntegrateurs.PredictionPrecedente[c] = LesIntegrateurs.Prediction[c];
  corrige_et_avance(LeProbleme.NbIterations + 1, true);
  trace_demarrage();
  LesIntegrateurs.Demarrage = false;
}

}  // namespace

void DemarragePC() { demarrage_pc(MethodesIntegration[MethodePredicteurCorrecteur - 1].pas_demarrage + 1); }

void PasPredicteurCorrecteur() {
  if (!pas_predicteur_correcteur_natif(systeme_equations())) pas_predicteur_correcteur_portable();
}

void UnPas() {
  if (MethodeDeNumero(LeProbleme.Methode) == nullptr) return;
  const PasMethode& pas = pas_des_methodes[static_cast<std::size_t>(LeProbleme.Methode - 1)];
  if (pas.demarrage != nullptr && LesIntegrateurs.Demarrage) {
    pas.demarrage();
  } else if (!pas.natif(systeme_equations())) {
    pas.portable();
  }
}

int PasDuProchainUnPas() {
  const MethodeIntegration* methode = MethodeDeNumero(LeProbleme.Methode);
  if (methode == nullptr) return 0;
  return methode->pas_demarrage > 0 && LesIntegrateurs.Demarrage ? methode->pas_demarrage + 1 : 1;
}

std::int64_t UnPasAuPlus(std::int64_t restants) {
  const int prochain = PasDuProchainUnPas();
  if (prochain <= restants) {
    UnPas();
    return prochain;
  }
  // Only the start of the predictor-corrector makes more than one step.
  if (restants >= 1) demarrage_pc(static_cast<int>(restants));
  return std::max<std::int64_t>(restants, 0);
}

}  // namespace vorn
