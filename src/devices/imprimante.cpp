// Printer bytes. The text blocks follow the problem's own numbering (sets,
// curves and masses from 1); numbers are written in the exponent form of the
// panels, at the width of the settings unless a width of 12 is fixed.
#include "devices/imprimante.h"

#include <algorithm>
#include <string>

#include "problem/ecriture.h"

namespace vorn {

namespace {

// Builds print jobs in two stages: one group of functions turns a title or a problem into lines of
// text, the other turns lines or a screen view into bytes cut into writes. The bytes of a job go
// through EnvoisImprimante::Ajoute, which appends them and records where the write ends. Order
// matters inside a job, because the printer keeps a setting until a later command or a reset
// changes it.
constexpr std::string_view fin_ligne = "\r\n";
constexpr std::string_view remise_a_zero = "\x1b@";
constexpr std::string_view qualite_courrier = "\x1bx1";
// The digit 3 is spelled \x33 because a hex escape takes in every hex digit after it: "\x1b3"
// would be read as one character.
constexpr std::string_view interligne_copie = "\x1b\x33\x15";  // 21/216 inch
constexpr int rangees_par_bande = 8;

Chaine reel(const Probleme& p, Extended x) { return TexteReel(x, p.ChiffresAffichage); }

// "Puis..." when another set follows, else an empty line.
Chaine suite(int j, int nombre) { return j < nombre ? "Puis..." : ""; }

// Joins the text and its CR LF before the single Ajoute, so that the printer is not tested between
// a line and its end.
void ajoute_ligne(EnvoisImprimante& envois, std::string_view texte) {
  std::string morceau(texte);
  morceau += fin_ligne;
  envois.Ajoute(morceau);
}

// One band of `rangees` rows from row `haut`: the bit-image header, then the
// byte of every column, bit 7 the top row.
void ajoute_bande(EnvoisImprimante& envois, const VueEcran& ecran, int haut, int rangees) {
  const int colonnes = ecran.largeur;
  // Low byte first: 640 columns give 128 and 2, since 2 * 256 + 128 = 640.
  const char entete[] = {'\x1b', '*', '\x06', static_cast<char>(colonnes % 256), static_cast<char>(colonnes / 256)};
  // The length is explicit because the array has no terminator and a width byte can be 0, as for
  // 512 columns.
  envois.Ajoute(std::string_view(entete, sizeof entete));
  for (int x = 0; x < colonnes; ++x) {
    unsigned octet = 0;
    for (int r = 0; r < rangees; ++r) {
      // Row r sets bit 7 - r: the first row gives 0x80, the eighth 0x01. In a shorter band the low
      // bits stay 0.
      if (ecran.Couleur(x, haut + r) != 0) octet |= 0x80u >> r;
    }
    const char c = static_cast<char>(octet);
    envois.Ajoute(std::string_view(&c, 1));
  }
}

}  // namespace

// An empty piece still counts as a write, of length 0. After "ab" and then CR LF, fins holds 2 and
// 4.
void EnvoisImprimante::Ajoute(std::string_view morceau) {
  octets.insert(octets.end(), morceau.begin(), morceau.end());
  fins.push_back(octets.size());
}

// Requires i < NombreEnvois(). With fins 2 and 4, write 1 starts at byte 2 and has length 2. The
// view points into octets, so a later Ajoute can invalidate it.
std::string_view EnvoisImprimante::Envoi(std::size_t i) const {
  const std::size_t debut = i == 0 ? 0 : fins[i - 1];
  return {reinterpret_cast<const char*>(octets.data()) + debut, fins[i] - debut};
}

std::vector<Chaine> LignesTitre(const Chaine& titre, bool entete_donnees) {
  if (titre.empty()) return {};
  const Chaine etoiles(LargeurEtoiles, '*');
  std::vector<Chaine> lignes = {etoiles, etoiles, "", titre, "", etoiles, etoiles, ""};
  if (entete_donnees) {
    lignes.push_back("Donn\x82" "es du probl\x82me:");
    lignes.push_back("");
  }
  return lignes;
}

std::vector<Chaine> LignesGraphiqueCommente(const Probleme& p) {
  if (p.Vue == VuePlane) {
    std::vector<Chaine> lignes = {
        "Xmin= " + reel(p, p.Xmin) + "   " + "Xmax= " + reel(p, p.Xmax),
        "Ymin= " + reel(p, p.Ymin) + "   " + "Ymax= " + reel(p, p.Ymax),
        "Choix repres.: " + p.NomVue,
    };
    // Two curves give 3 + 2 + 2 + 3 = 10 lines; a count of 0 or below leaves only the 6 fixed
    // ones.
    const int n = std::clamp<int>(p.NbCourbes, 0, MaxCourbes);
    for (int i = 1; i <= n; ++i) lignes.push_back("Courbe " + std::to_string(i) + ": " + p.TexteOrdonnee[i]);
    for (int i = 1; i <= n; ++i) lignes.push_back("Style courbe " + std::to_string(i) + ": " + p.NomStyle[i]);
    lignes.push_back("Sur x: " + p.TexteAbscisse);
    lignes.push_back("Graduation sur x: " + reel(p, p.GraduationX));
    lignes.push_back("Graduation sur y: " + reel(p, p.GraduationY));
    return lignes;
  }
  // vorn2 fixes the width of the perspective block at 12; vorn1 takes the settings'.
  const int largeur = Ordre == 2 ? 12 : p.ChiffresAffichage;
  const auto r = [&](Extended x) { return TexteReel(x, largeur); };
  return {
      "Xmin= " + r(p.BorneInfX) + "   " + "Xmax= " + r(p.BorneSupX),
      "Ymin= " + r(p.BorneInfY) + "   " + "Ymax= " + r(p.BorneSupY),
      "Zmin= " + r(p.BorneInfZ) + "   " + "Zmax= " + r(p.BorneSupZ),
      "Pr\x82" "cession= " + r(p.Precession),
      "Nutation= " + r(p.Nutation),
      "Rotation propre= " + r(p.RotationPropre),
  };
}

std::vector<std::vector<Chaine>> BlocsDonnees(const Probleme& p) {
  std::vector<std::vector<Chaine>> blocs;

  // Initial conditions, in the order the user reads them: t, the positions,
  // then (vorn2) the velocities, whatever the order of the state vector.
  struct Composante {
    const char* nom;
    int indice;
  };
  static constexpr Composante composantes2[] = {{"t0= ", 0},      {"x0= ", 4},      {"y0= ", 5},     {"z0= ", 6},
                                                {"vx0=u0= ", 1},  {"vy0=v0= ", 2},  {"vz0=w0= ", 3}};
  static constexpr Composante composantes1[] = {{"t0= ", 0}, {"x0= ", 1}, {"y0= ", 2}, {"z0= ", 3}};
  // At least one set is listed, even when the count is 0, and the second index never passes
  // MaxReseau.
  const int nb_conditions = std::clamp<int>(p.NbConditions, 1, MaxReseau);
  for (int j = 1; j <= nb_conditions; ++j) {
    std::vector<Chaine> bloc;
    if constexpr (Ordre == 2) {
      for (const Composante& c : composantes2) bloc.push_back(c.nom + reel(p, p.ReseauConditions[c.indice][j]));
    } else {
      for (const Composante& c : composantes1) bloc.push_back(c.nom + reel(p, p.ReseauConditions[c.indice][j]));
    }
    bloc.push_back(suite(j, nb_conditions));
    blocs.push_back(std::move(bloc));
  }

  static constexpr const char* equations2[] = {"", "d2x/dt2= ", "d2y/dt2= ", "d2z/dt2= "};
  static constexpr const char* equations1[] = {"", "dx/dt= ", "dy/dt= ", "dz/dt= "};
  std::vector<Chaine> systeme;
  for (int e = 1; e <= NbEquations; ++e) {
    systeme.push_back((Ordre == 2 ? equations2[e] : equations1[e]) + p.TexteEquation[e]);
  }
  systeme.push_back("Methode: " + p.NomMethode);
  systeme.push_back("Pas d\"integration: " + reel(p, p.Pas));
  blocs.push_back(std::move(systeme));

  if constexpr (Ordre == 2) {
    // Unlike the sets of conditions, the masses may number 0, and then no block is added.
    const int nb_masses = std::clamp<int>(p.NbMasses, 0, MaxMasses);
    for (int i = 1; i <= nb_masses; ++i) {
      blocs.push_back({
          "Masse/charge n\xf8" + std::to_string(i),
          "Valeur: " + TexteReel(p.ValeurMasse[i], 12),
          "Abscisse: " + TexteReel(p.AbscisseMasse[i], 12),
          "Ordonn\x82" "e: " + TexteReel(p.OrdonneeMasse[i], 12),
          "Cote: " + TexteReel(p.CoteMasse[i], 12),
      });
    }
  }

  static constexpr const char* parametres[] = {"", "m= ", "n= ", "p= ", "q= "};
  const int nb_parametres = std::clamp<int>(p.NbParametres, 1, MaxReseau);
  for (int j = 1; j <= nb_parametres; ++j) {
    std::vector<Chaine> bloc;
    // The labels stop at index 4, so NbParametresProbleme must not exceed 4.
    for (int i = 1; i <= NbParametresProbleme; ++i) bloc.push_back(parametres[i] + reel(p, p.ReseauParametres[i][j]));
    bloc.push_back(suite(j, nb_parametres));
    blocs.push_back(std::move(bloc));
  }
  return blocs;
}

// The reset goes first because it would cancel the letter quality if sent after it. An empty list
// still yields these two writes.
EnvoisImprimante EnvoisLignes(const std::vector<Chaine>& lignes) {
  EnvoisImprimante envois;
  ajoute_ligne(envois, remise_a_zero);
  ajoute_ligne(envois, qualite_courrier);
  for (const Chaine& l : lignes) ajoute_ligne(envois, l);
  return envois;
}

EnvoisImprimante EnvoisCopieEcran(const VueEcran& ecran) {
  EnvoisImprimante envois;
  ajoute_ligne(envois, interligne_copie);
  // Integer division: 350 rows give 43 full bands, rows 0 to 343, and leave 6 rows for a last band
  // that starts at row 344.
  const int bandes = ecran.hauteur / rangees_par_bande;
  const int reste = ecran.hauteur - rangees_par_bande * bandes;
  for (int b = 0; b < bandes; ++b) {
    ajoute_bande(envois, ecran, rangees_par_bande * b, rangees_par_bande);
    envois.Ajoute(fin_ligne);
  }
  if (reste > 0) ajoute_bande(envois, ecran, rangees_par_bande * bandes, reste);
  // The reset ends the tight line spacing of the copy, which would otherwise apply to text printed
  // later.
  ajoute_ligne(envois, remise_a_zero);
  return envois;
}

EnvoisImprimante EnvoisCommentaire(const Chaine& commentaire) {
  EnvoisImprimante envois;
  ajoute_ligne(envois, commentaire);
  return envois;
}

}  // namespace vorn
