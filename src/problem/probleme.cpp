// The problem record and its reset. InitProbleme follows the program's reset
// order; the fields it does not name (perspective view, Newtonian sources,
// origins of the axes) keep their values, as they get theirs at unit start-up.
#include "problem/probleme.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "problem/reglages.h"
#include "base/cp437.h"

namespace vorn {

Probleme LeProbleme{};
Vecteur Etat{};

namespace {

int couleur_identique(int logique) { return logique; }
int mode_vga() { return 2; }

// The current directory as a Chaine ending in "/"; empty (the current
// directory) when it cannot be read or shown in code page 437.
Chaine repertoire_courant() {
  std::vector<char> tampon(4096);
  if (getcwd(tampon.data(), tampon.size()) == nullptr) return {};
  Chaine repertoire;
  if (!DepuisUtf8(tampon.data(), repertoire)) return {};
  if (repertoire.empty() || repertoire.back() != '/') repertoire += '/';
  return repertoire;
}

void compile(const Chaine& texte, Formule& f) { Definis_Fonction(VariablesFormules, texte, f); }

// Default curve colours, or those of "config.sav" when it can be read.
void couleurs_courbes(Probleme& p) {
  if constexpr (Ordre == 1) {
    // vorn1 reads "config.sav" only in graphics modes 1 and 2.
    const int mode = NumeroModeGraphique();
    if (mode != 1 && mode != 2) {
      for (int i = 1; i <= MaxCourbes; ++i) p.CouleurCourbe[i] = static_cast<Integer16>(CouleurLogique(7));
      return;
    }
  }
  Reglages r;
  r.CouleurCourbe = {3, static_cast<Integer16>(CouleurLogique(9)),
                     static_cast<Integer16>(CouleurLogique(10)),
                     static_cast<Integer16>(CouleurLogique(7)),
                     static_cast<Integer16>(CouleurLogique(6))};
  LitReglages("config.sav", r);  // missing or short file, or a word out of 0..15: its default above stays
  for (int i = 1; i <= MaxCourbes; ++i) p.CouleurCourbe[i] = r.CouleurCourbe[i - 1];
}

}  // namespace

int (*CouleurLogique)(int logique) = couleur_identique;
int (*NumeroModeGraphique)() = mode_vga;

Integer16 StyleValide(Integer16 style) {
  return style >= StyleTraitContinu && style <= StyleRonds ? style : StyleTraitContinu;
}

Integer16 CouleurValide(Integer16 couleur) { return static_cast<Integer16>(((couleur % 16) + 16) % 16); }

Chaine NomDeMethode(Integer16 methode) {
  const MethodeIntegration* m = MethodeDeNumero(methode);
  return (m != nullptr ? *m : MethodesIntegration[0]).nom;
}
Chaine NomDeVue(Integer16 vue) { return vue == VuePerspective ? "perspective" : "plane"; }
Chaine NomDeModeTrace(Integer16 mode) {
  return mode == ModeSuperposer ? "Superposer" : "Effacer ecran";
}
Chaine NomDeStyle(Integer16 style) {
  switch (style) {
    case StylePoints: return "Points";
    case StyleCroix: return "Croix";
    case StyleRonds: return "Ronds";
    default: return "Trait continu";
  }
}
Chaine NomDeStyleCharge(Integer16 style) {
  Chaine nom = NomDeStyle(style);
  nom[0] = static_cast<char>(nom[0] - 'A' + 'a');
  return nom;
}

void InitProbleme() {
  Probleme& p = LeProbleme;
  // Frame.
  p.GraduationX = p.GraduationY = Ordre == 2 ? 0.0L : 0.1L;
  p.EchellesAuto = false;
  p.Graduations = true;
  p.TraceCadre = false;
  p.TraceAxes = true;
  // Networks.
  for (auto& ligne : p.ReseauParametres) ligne.fill(0);
  for (auto& ligne : p.ReseauConditions) ligne.fill(0);
  p.NbConditions = 1;
  p.NbParametres = 1;
  p.NbPas = 1;
  p.ReseauPas.fill(0);
  p.ReseauPas[1] = 0.1L;
  p.TempsFinal = 1e99L;
  p.Parametres.fill(0);
  // Annotation settings and method.
  p.TailleEnrichissement = 1;
  p.GrilleReperage = true;
  p.CouleurEnrichissement = 15;
  p.FonteEnrichissement = 0;
  p.NbIterations = 2;
  p.NbCourbes = 1;
  p.ChiffresAffichage = 12;
  // Directories.
  p.RepertoireProblemes = repertoire_courant();
  p.RepertoireAscii = p.RepertoireProblemes;
  // Equations, window, curves.
  p.ConditionsInitiales.fill(0);
  for (int i = 1; i <= NbEquations; ++i) p.TexteEquation[i] = Chaine("0");
  p.Xmin = -10;
  p.Xmax = 10;
  p.Ymin = -10;
  p.Ymax = 10;
  p.PositionSauvee.fill(0);
  for (int i = 1; i <= NbEquations; ++i) compile(p.TexteEquation[i], p.FormuleEquation[i]);
  p.TexteAbscisse = Chaine("x");
  p.TexteOrdonnee[1] = Chaine("y");
  for (int i = 2; i <= MaxCourbes; ++i) p.TexteOrdonnee[i] = Chaine("0");
  compile(p.TexteAbscisse, p.FormuleAbscisse);
  compile(p.TexteOrdonnee[1], p.FormuleOrdonnee[1]);
  p.Pas = 0.1L;
  p.ModeTrace = ModeEffacer;
  p.NomModeTrace = NomDeModeTrace(ModeEffacer);
  p.Methode = MethodePredicteurCorrecteur;
  p.NomMethode = NomDeMethode(MethodePredicteurCorrecteur);
  for (int i = 1; i <= MaxCourbes; ++i) {
    p.StyleCourbe[i] = StyleTraitContinu;
    p.NomStyle[i] = NomDeStyle(StyleTraitContinu);
  }
  p.Commentaire.clear();
  p.Vue = VuePlane;
  p.NomVue = NomDeVue(VuePlane);
  couleurs_courbes(p);
}

}  // namespace vorn
