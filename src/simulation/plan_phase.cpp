// The phase plane: which components the plane's letters are, the safe
// right-hand side, Newton's method, the eigenvalues and the nature.
//
// Components and letters: vorn1 1..3 are x, y, z; vorn2 1..3 are u, v, w
// (their right-hand side the equations plus the field) and 4..6 are x, y, z
// (their right-hand side the velocities u, v, w).
#include "simulation/plan_phase.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "errors/erreurs.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"

namespace vorn {

namespace {

constexpr int N = DerniereComposante;
constexpr int iterations_max = 50;

char lettre_de(int c) {
  if constexpr (Ordre == 2) {
    return "TUVWXYZ"[c];
  } else {
    return "TXYZ"[c];
  }
}

int composante_de(int lettre) {
  for (int c = 0; c <= N; ++c) {
    if (lettre_de(c) == static_cast<char>('A' + lettre)) return c;
  }
  return -1;
}

// The values of the formula variables at state s, in the list's order.
template <std::size_t M>
std::array<Extended, M> valeurs_de(const Vecteur& s) {
  const Probleme& p = LeProbleme;
  if constexpr (M == 11) {
    return {s[4], s[5], s[6], s[1], s[2], s[3], s[0], p.Parametres[1], p.Parametres[2], p.Parametres[3],
            p.Parametres[4]};
  } else {
    return {s[1], s[2], s[3], s[0], p.Parametres[1], p.Parametres[2], p.Parametres[3]};
  }
}
using Valeurs = std::array<Extended, Ordre == 2 ? 11 : 7>;

// The equation whose value is the derivative of component c (0 for the
// positions of vorn2).
int equation_de(int c) { return Ordre == 2 ? (c <= 3 ? c : 0) : c; }

// The recording regime for its lifetime; the caller's regime and pending
// code come back at its end.
class Enregistrement {
 public:
  Enregistrement() : regime_(LisArretSurErreur()), en_attente_(LisErreur()) { PoseArretSurErreur(false); }
  ~Enregistrement() {
    LisErreur();
    NoteErreur(en_attente_);
    PoseArretSurErreur(regime_);
  }
  Enregistrement(const Enregistrement&) = delete;
  Enregistrement& operator=(const Enregistrement&) = delete;

 private:
  bool regime_;
  Integer16 en_attente_;
};

[[maybe_unused]] Extended evalue(const Formule& f, const std::array<Extended, 11>& v) { return Evalue11(f, v); }
[[maybe_unused]] Extended evalue(const Formule& f, const std::array<Extended, 7>& v) { return Evalue7(f, v); }
[[maybe_unused]] IssueDerivee evalue_derivee(const Derivee& d, const std::array<Extended, 11>& v, Extended& r) {
  return EvalueDerivee11(d, v, r);
}
[[maybe_unused]] IssueDerivee evalue_derivee(const Derivee& d, const std::array<Extended, 7>& v, Extended& r) {
  return EvalueDerivee7(d, v, r);
}

bool nulle(const Derivee& d) { return d.Valeur.Racine && d.Valeur.TexteSource == "0"; }

// d(field component a)/d(coordinate b) at (x, y, z), a and b 0..2.
long double derivee_champ(int a, int b, const Vecteur& s) {
  const Probleme& p = LeProbleme;
  long double somme = 0;
  for (int i = 1; i <= p.NbMasses && i <= MaxMasses; ++i) {
    const long double d[3] = {static_cast<long double>(s[N - 2] - p.AbscisseMasse[i]),
                              static_cast<long double>(s[N - 1] - p.OrdonneeMasse[i]),
                              static_cast<long double>(s[N] - p.CoteMasse[i])};
    const long double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (r2 == 0) continue;  // the field takes no term there
    const long double r3 = r2 * std::sqrt(r2);
    // term -d_a V / r^3
    somme -= static_cast<long double>(p.ValeurMasse[i]) * ((a == b ? 1 : 0) / r3 - 3 * d[a] * d[b] / (r3 * r2));
  }
  return somme;
}

// Field component a depends on coordinate b (0..2) somewhere in the plane:
// d(a)/d(b) is V (3 d_a d_b / r^2 - [a = b]) / r^3, so for a != b it is 0
// only where every source has d_a = 0 or d_b = 0, a coordinate of the plane
// never counting as 0.
bool champ_lie(const PlanPhase& plan, int a, int b) {
  if (a == b) return true;
  const Probleme& p = LeProbleme;
  auto ecart = [&](int q, int i) {
    if (plan.X == N - 2 + q || plan.Y == N - 2 + q) return true;
    const Reels<MaxMasses + 1>& source = q == 0 ? p.AbscisseMasse : q == 1 ? p.OrdonneeMasse : p.CoteMasse;
    return plan.Base[static_cast<std::size_t>(N - 2 + q)] != source[static_cast<std::size_t>(i)];
  };
  for (int i = 1; i <= p.NbMasses && i <= MaxMasses; ++i) {
    if (p.ValeurMasse[static_cast<std::size_t>(i)] != 0 && ecart(a, i) && ecart(b, i)) return true;
  }
  return false;
}

// Gaussian elimination with partial pivoting: a x = b in place; false when a
// pivot is negligible against the matrix.
bool resous(int n, std::array<std::array<long double, 3>, 3> a, std::array<long double, 3>& b) {
  long double norme = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) norme = std::fmax(norme, std::fabs(a[i][j]));
  }
  if (!(norme > 0) || !std::isfinite(norme)) return false;
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
    }
    if (std::fabs(a[pivot][k]) <= 1e-13L * norme) return false;
    std::swap(a[k], a[pivot]);
    std::swap(b[k], b[pivot]);
    for (int i = k + 1; i < n; ++i) {
      const long double f = a[i][k] / a[k][k];
      for (int j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    long double s = b[k];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * b[j];
    b[k] = s / a[k][k];
  }
  return true;
}

// The Jacobian of the actives at s; the issue of the first derivative that
// has no value.
IssueDerivee jacobien(const PlanPhase& plan, const Vecteur& s, std::array<std::array<long double, 3>, 3>& j) {
  const Valeurs v = valeurs_de<std::tuple_size_v<Valeurs>>(s);
  for (int a = 0; a < plan.NbActives; ++a) {
    const int i = plan.Actives[static_cast<std::size_t>(a)];
    for (int b = 0; b < plan.NbActives; ++b) {
      const int k = plan.Actives[static_cast<std::size_t>(b)];
      long double valeur = 0;
      if (Ordre == 2 && i >= 4) {
        valeur = k == i - 3 ? 1 : 0;
      } else {
        Extended r = 0;
        const IssueDerivee issue = evalue_derivee(plan.DeriveeDe(i, k), v, r);
        if (issue != IssueDerivee::Valeur) return issue;
        valeur = static_cast<long double>(r);
        if (Ordre == 2 && k >= 4 && LeProbleme.NbMasses > 0) valeur += derivee_champ(i - 1, k - 4, s);
      }
      j[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = valeur;
    }
  }
  return IssueDerivee::Valeur;
}

}  // namespace

bool Vitesse(const Vecteur& s, Vecteur& d) {
  const Probleme& p = LeProbleme;
  Enregistrement enregistrement;
  const Valeurs v = valeurs_de<std::tuple_size_v<Valeurs>>(s);
  d[0] = 1;
  for (int e = 1; e <= NbEquations; ++e) {
    const Extended r = evalue(p.FormuleEquation[static_cast<std::size_t>(e)], v);
    if (LisErreur() != 0 || !reels::isfinite(r)) return false;
    d[static_cast<std::size_t>(e)] = r;
  }
  if constexpr (Ordre == 2) {
    if (p.NbMasses > 0) {
      Extended champ[3];
      ChampsXYZ(s[4], s[5], s[6], champ);
      for (int k = 0; k < 3; ++k) d[static_cast<std::size_t>(k + 1)] += champ[k];
    }
    for (int k = 1; k <= 3; ++k) d[static_cast<std::size_t>(k + 3)] = s[static_cast<std::size_t>(k)];
  }
  return true;
}

RefusPlan PreparePlan(PlanPhase& plan) {
  const Probleme& p = LeProbleme;
  plan = PlanPhase{};
  if (p.Vue == VuePerspective) return RefusPlan::Perspective;
  const int lx = LettreSeule(p.FormuleAbscisse);
  const int ly = LettreSeule(p.FormuleOrdonnee[1]);
  plan.X = lx < 0 ? -1 : composante_de(lx);
  plan.Y = ly < 0 ? -1 : composante_de(ly);
  if (plan.X < 1 || plan.Y < 1 || plan.X == plan.Y) return RefusPlan::PasDeuxLettres;
  plan.Base = p.ConditionsInitiales;
  plan.Derivees.resize(static_cast<std::size_t>(NbComposantes * NbComposantes));

  // The derivatives of every equation with respect to every state letter and t.
  for (int i = 1; i <= N; ++i) {
    const int e = equation_de(i);
    if (e == 0) continue;
    for (int k = 0; k <= N; ++k) {
      if (!Derive(p.FormuleEquation[static_cast<std::size_t>(e)], lettre_de(k),
                  plan.Derivees[static_cast<std::size_t>(i * NbComposantes + k)])) {
        return RefusPlan::DeriveeImpossible;
      }
    }
  }
  // Component c depends on k: its equation reads k's letter (the field by
  // its derivative at the held point).
  auto depend = [&](int c, int k) {
    if (Ordre == 2 && c >= 4) return k == c - 3;
    if (Ordre == 2 && k >= 4 && p.NbMasses > 0 && champ_lie(plan, c - 1, k - 4)) return true;
    return !nulle(plan.DeriveeDe(c, k));
  };
  // The components that move from the held point: the plane's two, those
  // whose right-hand side is not 0 there, and those that depend on a moving
  // one. The others stay at their initial values whatever the plane does.
  Vecteur d0{};
  const bool calcule = Vitesse(plan.Base, d0);
  std::array<bool, NbComposantes> bouge{};
  for (int c = 1; c <= N; ++c) {
    bouge[static_cast<std::size_t>(c)] = c == plan.X || c == plan.Y || !calcule || d0[static_cast<std::size_t>(c)] != 0;
  }
  for (bool encore = true; encore;) {
    encore = false;
    for (int c = 1; c <= N; ++c) {
      if (bouge[static_cast<std::size_t>(c)]) continue;
      for (int k = 1; k <= N; ++k) {
        if (bouge[static_cast<std::size_t>(k)] && depend(c, k)) {
          bouge[static_cast<std::size_t>(c)] = encore = true;
          break;
        }
      }
    }
  }
  plan.Actives = {plan.X, plan.Y, 0};
  plan.NbActives = 2;
  for (int a = 0; a < plan.NbActives && !plan.TropDeVariables; ++a) {
    const int c = plan.Actives[static_cast<std::size_t>(a)];
    for (int k = 1; k <= N; ++k) {
      bool deja = false;
      for (int b = 0; b < plan.NbActives; ++b) deja = deja || plan.Actives[static_cast<std::size_t>(b)] == k;
      if (deja || !bouge[static_cast<std::size_t>(k)] || !depend(c, k)) continue;
      if (plan.NbActives == 3) {
        plan.TropDeVariables = true;
        break;
      }
      plan.Actives[static_cast<std::size_t>(plan.NbActives++)] = k;
    }
  }
  for (int a = 0; a < plan.NbActives; ++a) {
    const int c = plan.Actives[static_cast<std::size_t>(a)];
    if (!(Ordre == 2 && c >= 4) && !nulle(plan.DeriveeDe(c, 0))) plan.Autonome = false;
  }
  return RefusPlan::Aucun;
}

Chaine NomNature(Nature n) {
  switch (n) {
    case Nature::Col:
      return "col";
    case Nature::NoeudStable:
      return "noeud stable";
    case Nature::NoeudInstable:
      return "noeud instable";
    case Nature::FoyerStable:
      return "foyer stable";
    case Nature::FoyerInstable:
      return "foyer instable";
    case Nature::Centre:
      return "centre (lin\x82" "aris\x82)";
    case Nature::Degenere:
      break;
  }
  return "d\x82g\x82n\x82r\x82";
}

void ValeursPropres(int n, const std::array<std::array<long double, 3>, 3>& a, std::array<Complexe, 3>& l) {
  l = {};
  if (n == 2) {
    const long double tr = a[0][0] + a[1][1];
    const long double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const long double disc = tr * tr / 4 - det;
    if (disc >= 0) {
      const long double r = std::sqrt(disc);
      // The root of the larger magnitude first, the other by the product.
      const long double grande = tr / 2 + (tr >= 0 ? r : -r);
      const long double petite = grande != 0 ? det / grande : 0;
      l[0] = grande > petite ? grande : petite;
      l[1] = grande > petite ? petite : grande;
    } else {
      const long double im = std::sqrt(-disc);
      l[0] = Complexe(tr / 2, im);
      l[1] = Complexe(tr / 2, -im);
    }
    return;
  }
  // Characteristic polynomial x^3 + c2 x^2 + c1 x + c0.
  const long double c2 = -(a[0][0] + a[1][1] + a[2][2]);
  const long double c1 = a[0][0] * a[1][1] - a[0][1] * a[1][0] + a[0][0] * a[2][2] - a[0][2] * a[2][0] +
                         a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const long double c0 = -(a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]));
  auto p = [&](long double x) { return ((x + c2) * x + c1) * x + c0; };
  // A real root: bisection between bounds of every root, then Newton.
  const long double borne = 1 + std::fmax(std::fabs(c2), std::fmax(std::fabs(c1), std::fabs(c0)));
  long double bas = -borne, haut = borne;
  for (int k = 0; k < 200 && haut - bas > 0; ++k) {
    const long double m = (bas + haut) / 2;
    if (m == bas || m == haut) break;
    (p(m) < 0 ? bas : haut) = m;
  }
  long double r = (bas + haut) / 2;
  for (int k = 0; k < 5; ++k) {
    const long double d = (3 * r + 2 * c2) * r + c1;
    if (d == 0) break;
    r -= p(r) / d;
  }
  // Deflation: x^2 + b x + c.
  const long double b = c2 + r;
  const long double c = c1 + r * b;
  const long double disc = b * b / 4 - c;
  std::array<Complexe, 2> q;
  if (disc >= 0) {
    const long double s = std::sqrt(disc);
    const long double grande = -b / 2 + (b <= 0 ? s : -s);
    const long double petite = grande != 0 ? c / grande : 0;
    q = {Complexe(std::fmax(grande, petite)), Complexe(std::fmin(grande, petite))};
  } else {
    q = {Complexe(-b / 2, std::sqrt(-disc)), Complexe(-b / 2, -std::sqrt(-disc))};
  }
  // Real roots in decreasing order, then a complex pair.
  if (q[0].imag() != 0) {
    l = {Complexe(r), q[0], q[1]};
  } else {
    long double v[3] = {r, q[0].real(), q[1].real()};
    std::sort(v, v + 3, [](long double x, long double y) { return x > y; });
    l = {Complexe(v[0]), Complexe(v[1]), Complexe(v[2])};
  }
}

void Classe(Equilibre& e) {
  long double echelle = 0;
  for (int k = 0; k < e.N; ++k) echelle = std::fmax(echelle, std::abs(e.ValeursPropres[static_cast<std::size_t>(k)]));
  const long double zero = 1e-9L * echelle;
  int stables = 0, instables = 0, complexes = 0, centres = 0;
  for (int k = 0; k < e.N; ++k) {
    const Complexe l = e.ValeursPropres[static_cast<std::size_t>(k)];
    if (std::fabs(l.imag()) > zero) ++complexes;
    if (l.real() < -zero) {
      ++stables;
    } else if (l.real() > zero) {
      ++instables;
    } else if (std::fabs(l.imag()) > zero) {
      ++centres;
    }
  }
  e.DimensionStable = stables;
  e.DimensionInstable = instables;
  if (!(echelle > 0)) {
    e.Genre = Nature::Degenere;
  } else if (stables + instables + centres < e.N) {
    e.Genre = Nature::Degenere;  // a zero eigenvalue
  } else if (centres > 0) {
    e.Genre = stables + instables == 0 ? Nature::Centre : Nature::Degenere;
  } else if (stables > 0 && instables > 0) {
    e.Genre = Nature::Col;
  } else if (stables > 0) {
    e.Genre = complexes > 0 ? Nature::FoyerStable : Nature::NoeudStable;
  } else {
    e.Genre = complexes > 0 ? Nature::FoyerInstable : Nature::NoeudInstable;
  }
}

IssueEquilibre ChercheEquilibre(const PlanPhase& plan, const Vecteur& depart, Equilibre& e) {
  if (plan.TropDeVariables) return IssueEquilibre::TropDeVariables;
  Enregistrement enregistrement;
  Vecteur s = depart;
  const int n = plan.NbActives;
  for (int iteration = 0; iteration <= iterations_max; ++iteration) {
    Vecteur d{};
    if (!Vitesse(s, d)) return IssueEquilibre::Echec;
    std::array<std::array<long double, 3>, 3> j{};
    const IssueDerivee issue = jacobien(plan, s, j);
    if (issue == IssueDerivee::NonDerivable) return IssueEquilibre::NonDerivable;
    if (issue == IssueDerivee::Erreur) return IssueEquilibre::Echec;
    std::array<long double, 3> pas{};
    long double residu = 0, taille = 0;
    for (int a = 0; a < n; ++a) {
      const int c = plan.Actives[static_cast<std::size_t>(a)];
      pas[static_cast<std::size_t>(a)] = static_cast<long double>(d[static_cast<std::size_t>(c)]);
      residu = std::fmax(residu, static_cast<long double>(reels::fabs(d[static_cast<std::size_t>(c)])));
      taille = std::fmax(taille, static_cast<long double>(reels::fabs(s[static_cast<std::size_t>(c)])));
    }
    // Converged: the residual at rounding level, or the last step was.
    if (residu == 0 || (iteration > 0 && residu <= 1e-15L * (1 + taille))) {
      e.Point = s;
      e.N = n;
      ValeursPropres(n, j, e.ValeursPropres);
      Classe(e);
      return IssueEquilibre::Trouve;
    }
    if (iteration == iterations_max) break;
    if (!resous(n, j, pas)) return IssueEquilibre::Singulier;
    long double correction = 0;
    for (int a = 0; a < n; ++a) {
      const std::size_t c = static_cast<std::size_t>(plan.Actives[static_cast<std::size_t>(a)]);
      s[c] -= pas[static_cast<std::size_t>(a)];
      correction = std::fmax(correction, std::fabs(pas[static_cast<std::size_t>(a)]));
      if (!reels::isfinite(s[c]) || reels::fabs(s[c]) > 1e99L) return IssueEquilibre::NonConvergent;
    }
    if (correction <= 1e-17L * (1 + taille)) {
      // The step is below rounding: the point is where it stays.
      Vecteur d2{};
      if (!Vitesse(s, d2)) return IssueEquilibre::Echec;
      const IssueDerivee fin = jacobien(plan, s, j);
      if (fin != IssueDerivee::Valeur) return fin == IssueDerivee::NonDerivable ? IssueEquilibre::NonDerivable : IssueEquilibre::Echec;
      e.Point = s;
      e.N = n;
      ValeursPropres(n, j, e.ValeursPropres);
      Classe(e);
      return IssueEquilibre::Trouve;
    }
  }
  return IssueEquilibre::NonConvergent;
}

bool PasGill(Vecteur& s, Vecteur& q, Extended h) {
  if (LesIntegrateurs.GillA[1] == 0) InitCoefficientsGill();  // no run has filled them yet
  const TravailIntegrateurs& w = LesIntegrateurs;
  Vecteur y = s, r = q;
  for (int j = 1; j <= 4; ++j) {
    Vecteur k{};
    if (!Vitesse(y, k)) return false;
    for (int c = 0; c <= N; ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      const Extended terme = w.GillA[static_cast<std::size_t>(j)] * (k[i] - w.GillB[static_cast<std::size_t>(j)] * r[i]);
      y[i] = y[i] + h * terme;
      r[i] = r[i] + 3 * terme - w.GillC[static_cast<std::size_t>(j)] * k[i];
    }
  }
  for (int c = 0; c <= N; ++c) {
    if (!reels::isfinite(y[static_cast<std::size_t>(c)])) return false;
  }
  s = y;
  q = r;
  return true;
}

Vecteur Trajectoire(const Vecteur& depart, int sens, int pas_max, const std::function<bool(const Vecteur&)>& point) {
  const Probleme& p = LeProbleme;
  const Extended t0 = depart[0];
  const Extended fin = sens > 0 ? p.TempsFinal : t0 - (p.TempsFinal - t0);
  Vecteur s = depart, q{};
  for (int n = 0; n < pas_max && (sens > 0 ? !(s[0] > fin) : !(s[0] < fin)); ++n) {
    if (!PasGill(s, q, sens * p.Pas) || !point(s)) break;
  }
  return s;
}

}  // namespace vorn
