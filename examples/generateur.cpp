// Build-time generator of the example problems: reads the small text
// description of an example and writes its problem file with the programs' own
// encoder, so that the files are reproducible and never edited by hand. Built
// once per order (vorn_exemples1 writes .pb1 files, vorn_exemples2 .pb2 files).
//
// Usage: vorn_exemplesN DESCRIPTION.txt OUTPUT_DIRECTORY
//        vorn_exemplesN --index INDEX.txt DESCRIPTION.txt...
//
// The first form writes OUTPUT_DIRECTORY/NAME.pbN, NAME being the description's
// base name, then reads it back as the program loads a file (every formula
// compiled); the second writes the index of the examples, one line each:
// "NAME.pbN", a tab, the one-line description (UTF-8), in the order given.
//
// A description is a text of "key: value" lines (UTF-8); blank lines and lines
// starting with "#" are skipped. Numbers may be constant formulas ("8/3",
// "PI/2", "SQRT(2)"). Keys:
//   programme: vorn1 | vorn2            description: one line for the index
//   commentaire: the problem's comment  x'' y'' z'' (vorn2), x' y' z' (vorn1): equations
//   depart: t=.. x=.. u=..              one initial-condition set (up to 10 lines;
//                                       letters left out are 0)
//   parametres: m=.. n=..               one parameter set (up to 10 lines)
//   pas: h                              fin: end time
//   methode: runge-kutta | predicteur-correcteur
//   abscisse: formula                   courbe: formula [| trait|points|croix|ronds] (up to 5)
//   fenetre: xmin xmax ymin ymax        superposer: oui | non
//   axes, cadre, graduations, grille: oui | non
//   vue: plane | perspective            boite: xi xs yi ys zi zs
//   angles: precession nutation rotation
//   grilles3d: xoy xoz yoz (oui | non each)   graduation3d: oui | non
//   masse: value x y z                  (vorn2: one Newtonian source, up to 15 lines)
// Any other key, a bad value, a formula that does not compile or an end time
// before a start is reported with the line number, and nothing is written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "errors/erreurs.h"
#include "formula/formule.h"
#include "problem/fichier_probleme.h"
#include "problem/probleme.h"

namespace {

using namespace vorn;

struct Ligne {
  int numero;
  std::string cle, valeur;
};

std::string fichier_courant;

[[noreturn]] void echec(int numero, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", fichier_courant.c_str(), numero, message.c_str());
  std::exit(1);
}

std::string sans_blancs(const std::string& s) {
  const auto debut = s.find_first_not_of(" \t\r");
  if (debut == std::string::npos) return {};
  return s.substr(debut, s.find_last_not_of(" \t\r") - debut + 1);
}

std::vector<Ligne> lis_description(const std::string& chemin) {
  std::ifstream flux(chemin);
  if (!flux) echec(0, "description illisible");
  std::vector<Ligne> lignes;
  std::string texte;
  for (int numero = 1; std::getline(flux, texte); ++numero) {
    texte = sans_blancs(texte);
    if (texte.empty() || texte[0] == '#') continue;
    const auto deux_points = texte.find(": ");
    if (deux_points == std::string::npos) echec(numero, "ligne sans \"clé: valeur\"");
    lignes.push_back({numero, texte.substr(0, deux_points), sans_blancs(texte.substr(deux_points + 2))});
  }
  return lignes;
}

std::vector<std::string> mots(const std::string& s) {
  std::istringstream flux(s);
  std::vector<std::string> m;
  for (std::string mot; flux >> mot;) m.push_back(mot);
  return m;
}

Chaine cp437(const Ligne& l, const std::string& texte) {
  Chaine c;
  if (!DepuisUtf8(texte, c) || c.size() > LongueurMaxChaine) echec(l.numero, "texte hors du code 437 ou trop long");
  return c;
}

// A formula over the program's variables, checked by compiling it.
Chaine formule(const Ligne& l, const std::string& texte) {
  const Chaine c = cp437(l, texte);
  Formule f;
  PoseArretSurErreur(false);
  Definis_Fonction(VariablesFormules, c, f);
  if (LisErreur() != 0) echec(l.numero, "formule refusée : " + texte);
  return c;
}

// A number: a constant formula, evaluated.
Extended nombre(const Ligne& l, const std::string& texte) {
  const Chaine c = formule(l, texte);
  Formule f;
  Definis_Fonction(VariablesFormules, c, f);
  PoseArretSurErreur(false);
  Extended v;
  if constexpr (Ordre == 2) {
    v = Evalue11(f, {});
  } else {
    v = Evalue7(f, {});
  }
  if (LisErreur() != 0) echec(l.numero, "valeur incalculable : " + texte);
  return v;
}

bool oui_non(const Ligne& l, const std::string& texte) {
  if (texte == "oui") return true;
  if (texte == "non") return false;
  echec(l.numero, "oui ou non attendu");
}

std::vector<Extended> nombres(const Ligne& l, std::size_t compte) {
  const std::vector<std::string> m = mots(l.valeur);
  if (m.size() != compte) echec(l.numero, std::to_string(compte) + " valeurs attendues");
  std::vector<Extended> v;
  for (const std::string& s : m) v.push_back(nombre(l, s));
  return v;
}

// Index in the state vector of a letter of "depart".
int composante(const Ligne& l, char lettre) {
  const std::string ordre = Ordre == 2 ? "tuvwxyz" : "txyz";
  const auto k = ordre.find(lettre);
  if (k == std::string::npos) echec(l.numero, std::string("composante inconnue : ") + lettre);
  return static_cast<int>(k);
}

// "a=1 b=2": each letter with its value.
std::vector<std::pair<char, Extended>> affectations(const Ligne& l) {
  std::vector<std::pair<char, Extended>> r;
  for (const std::string& mot : mots(l.valeur)) {
    if (mot.size() < 3 || mot[1] != '=') echec(l.numero, "lettre=valeur attendu : " + mot);
    r.emplace_back(mot[0], nombre(l, mot.substr(2)));
  }
  return r;
}

Integer16 style(const Ligne& l, const std::string& nom) {
  static const std::map<std::string, Integer16> styles = {
      {"trait", StyleTraitContinu}, {"points", StylePoints}, {"croix", StyleCroix}, {"ronds", StyleRonds}};
  const auto s = styles.find(nom);
  if (s == styles.end()) echec(l.numero, "style inconnu : " + nom);
  return s->second;
}

void genere(const std::string& description, const std::filesystem::path& sortie) {
  InitErreurs();
  InitFormules();
  LeProbleme = Probleme{};  // no source, the perspective view's defaults
  InitProbleme();
  Probleme p = LeProbleme;
  p.RepertoireProblemes.clear();
  p.RepertoireAscii.clear();
  const std::string equations[3] = {Ordre == 2 ? "x''" : "x'", Ordre == 2 ? "y''" : "y'", Ordre == 2 ? "z''" : "z'"};
  int conditions = 0, parametres = 0, courbes = 0, masses = 0;
  bool programme = false;
  for (const Ligne& l : lis_description(description)) {
    const std::string& v = l.valeur;
    if (l.cle == "programme") {
      if (v != (Ordre == 2 ? "vorn2" : "vorn1")) echec(l.numero, "exemple d'un autre programme");
      programme = true;
    } else if (l.cle == "description") {
    } else if (l.cle == "commentaire") {
      p.Commentaire = cp437(l, v);
    } else if (l.cle == equations[0] || l.cle == equations[1] || l.cle == equations[2]) {
      const int i = l.cle == equations[0] ? 1 : l.cle == equations[1] ? 2 : 3;
      p.TexteEquation[i] = formule(l, v);
    } else if (l.cle == "depart") {
      if (++conditions > MaxReseau) echec(l.numero, "plus de 10 conditions initiales");
      for (int k = 0; k < NbComposantes; ++k) p.ReseauConditions[k][conditions] = 0;
      for (const auto& [lettre, valeur] : affectations(l)) {
        p.ReseauConditions[composante(l, lettre)][conditions] = valeur;
      }
    } else if (l.cle == "parametres") {
      if (++parametres > MaxReseau) echec(l.numero, "plus de 10 jeux de paramètres");
      const std::string lettres = Ordre == 2 ? "mnpq" : "mnp";
      for (int i = 1; i <= NbParametresProbleme; ++i) p.ReseauParametres[i][parametres] = 0;
      for (const auto& [lettre, valeur] : affectations(l)) {
        const auto i = lettres.find(lettre);
        if (i == std::string::npos) echec(l.numero, std::string("paramètre inconnu : ") + lettre);
        p.ReseauParametres[i + 1][parametres] = valeur;
      }
    } else if (l.cle == "pas") {
      p.Pas = p.ReseauPas[1] = nombre(l, v);
      if (!(p.Pas > 0)) echec(l.numero, "pas positif attendu");
    } else if (l.cle == "fin") {
      p.TempsFinal = nombre(l, v);
    } else if (l.cle == "methode") {
      if (v == "runge-kutta") {
        p.Methode = MethodeRungeKutta;
      } else if (v == "predicteur-correcteur") {
        p.Methode = MethodePredicteurCorrecteur;
      } else {
        echec(l.numero, "méthode inconnue");
      }
    } else if (l.cle == "abscisse") {
      p.TexteAbscisse = formule(l, v);
    } else if (l.cle == "courbe") {
      if (++courbes > MaxCourbes) echec(l.numero, "plus de 5 courbes");
      const auto barre = v.find('|');
      p.TexteOrdonnee[courbes] = formule(l, sans_blancs(v.substr(0, barre)));
      p.StyleCourbe[courbes] =
          barre == std::string::npos ? StyleTraitContinu : style(l, sans_blancs(v.substr(barre + 1)));
    } else if (l.cle == "fenetre") {
      const auto f = nombres(l, 4);
      if (!(f[0] < f[1] && f[2] < f[3])) echec(l.numero, "fenêtre vide");
      p.Xmin = f[0], p.Xmax = f[1], p.Ymin = f[2], p.Ymax = f[3];
    } else if (l.cle == "superposer") {
      p.ModeTrace = oui_non(l, v) ? ModeSuperposer : ModeEffacer;
    } else if (l.cle == "axes") {
      p.TraceAxes = oui_non(l, v);
    } else if (l.cle == "cadre") {
      p.TraceCadre = oui_non(l, v);
    } else if (l.cle == "graduations") {
      p.Graduations = oui_non(l, v);
    } else if (l.cle == "grille") {
      p.GrilleReperage = oui_non(l, v);
    } else if (l.cle == "vue") {
      if (v != "plane" && v != "perspective") echec(l.numero, "vue plane ou perspective attendue");
      p.Vue = v == "plane" ? VuePlane : VuePerspective;
    } else if (l.cle == "boite") {
      const auto b = nombres(l, 6);
      if (!(b[0] < b[1] && b[2] < b[3] && b[4] < b[5])) echec(l.numero, "boîte vide");
      p.BorneInfX = b[0], p.BorneSupX = b[1], p.BorneInfY = b[2], p.BorneSupY = b[3], p.BorneInfZ = b[4],
      p.BorneSupZ = b[5];
    } else if (l.cle == "angles") {
      const auto a = nombres(l, 3);
      p.Precession = a[0], p.Nutation = a[1], p.RotationPropre = a[2];
    } else if (l.cle == "grilles3d") {
      const auto m = mots(v);
      if (m.size() != 3) echec(l.numero, "trois oui ou non attendus");
      p.GrilleXoy = oui_non(l, m[0]), p.GrilleXoz = oui_non(l, m[1]), p.GrilleYoz = oui_non(l, m[2]);
    } else if (l.cle == "graduation3d") {
      p.Graduation3D = oui_non(l, v);
    } else if (l.cle == "masse" && Ordre == 2) {
      if (++masses > MaxMasses) echec(l.numero, "plus de 15 sources");
      const auto m = nombres(l, 4);
      p.ValeurMasse[masses] = m[0], p.AbscisseMasse[masses] = m[1], p.OrdonneeMasse[masses] = m[2],
      p.CoteMasse[masses] = m[3];
    } else {
      echec(l.numero, "clé inconnue : " + l.cle);
    }
  }
  if (!programme) echec(0, "programme non dit");
  p.NbConditions = static_cast<Integer16>(conditions == 0 ? 1 : conditions);
  p.NbParametres = static_cast<Integer16>(parametres == 0 ? 1 : parametres);
  if (courbes > 0) p.NbCourbes = static_cast<Integer16>(courbes);
  p.NbMasses = static_cast<Integer16>(masses);
  for (int k = 0; k < NbComposantes; ++k) p.ConditionsInitiales[k] = p.ReseauConditions[k][1];
  for (int i = 1; i <= NbParametresProbleme; ++i) p.Parametres[i] = p.ReseauParametres[i][1];
  for (int j = 1; j <= p.NbConditions; ++j) {
    if (p.TempsFinal < p.ReseauConditions[0][j]) echec(0, "temps final avant un départ");
  }

  const std::string nom = std::filesystem::path(description).stem().string();
  const std::filesystem::path chemin = sortie / (nom + ExtensionProbleme);
  if (EcritFichierProbleme(chemin.string(), p) != StatutProbleme::Correct) {
    echec(0, "écriture impossible : " + chemin.string());
  }
  // Read back as the program loads it.
  if (LitFichierProbleme(chemin.string()) != StatutProbleme::Correct) {
    std::filesystem::remove(chemin);
    echec(0, "le fichier écrit ne se relit pas");
  }
}

void ecris_index(const std::string& index, const std::vector<std::string>& descriptions) {
  std::string texte;
  for (const std::string& d : descriptions) {
    fichier_courant = d;
    std::string programme, description;
    int numero = 0;
    for (const Ligne& l : lis_description(d)) {
      if (l.cle == "programme") programme = l.valeur;
      if (l.cle == "description") description = l.valeur, numero = l.numero;
    }
    if (programme != "vorn1" && programme != "vorn2") echec(0, "programme non dit");
    if (description.empty() || description.find('\t') != std::string::npos) echec(numero, "description attendue");
    texte += std::filesystem::path(d).stem().string() + (programme == "vorn2" ? ".pb2" : ".pb1") + "\t" +
             description + "\n";
  }
  const std::string temporaire = index + ".tmp";
  std::ofstream flux(temporaire, std::ios::binary);
  flux << texte;
  flux.close();
  if (!flux) echec(0, "écriture impossible : " + index);
  std::filesystem::rename(temporaire, index);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--index") {
    ecris_index(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DESCRIPTION.txt REPERTOIRE | --index INDEX.txt DESCRIPTION.txt...\n", argv[0]);
    return 2;
  }
  fichier_courant = argv[1];
  genere(argv[1], argv[2]);
  return 0;
}
