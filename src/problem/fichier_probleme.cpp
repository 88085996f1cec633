// One walk over the record layout serves every use: parcours() visits every
// stored field with its offset, and the visitor writes it (ecrivain), reads
// and checks it (lecteur) or copies it from a loaded record into the problem
// (copieur). Encoding, decoding and loading therefore cannot drift apart. The only count the walk itself depends on is NbCourbes
// (which Y texts and styles are significant), and the decoder checks it before
// the walk; every other count and code is checked after the walk and before the
// record is handed out.
#include "problem/fichier_probleme.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "errors/erreurs.h"
#include "base/ouverture.h"
#include "base/temporaire.h"
#include "problem/codage.h"

namespace vorn {

namespace {

constexpr std::size_t taille_chaine = 256;
constexpr std::size_t taille_ligne_reseau = 100;  // 10 sets of 10 bytes

// Offsets of the fields in the record of each program.
struct disposition {
  std::size_t equations, conditions, nb_conditions, reseau_conditions, temps_final, abscisse,
      ordonnees, pas, styles, mode_trace, vue, methode, fenetre, parametres, reseau_parametres,
      nb_parametres, commentaire, nb_courbes, bornes, angles, booleens_3d, booleens_2d,
      nb_masses, masses;
};

constexpr disposition disposition_vorn2{256,  1024, 1094, 1096, 1796, 1806, 2062, 3342,
                                        3352, 3362, 3364, 3366, 3368, 3408, 3448, 3848,
                                        3850, 4106, 4108, 4168, 4198, 4202, 4206, 4208};
constexpr disposition disposition_vorn1{256,  1024, 1064, 1066, 1466, 1476, 1732, 3012,
                                        3022, 3032, 3034, 3036, 3038, 3078, 3108, 3408,
                                        3410, 3666, 3668, 3728, 3758, 3762, 0,    0};
constexpr disposition d = Ordre == 2 ? disposition_vorn2 : disposition_vorn1;
static_assert(Ordre == 1 || d.masses + 4 * 15 * TailleExtended == TailleEnregistrement);
static_assert(Ordre == 2 || d.booleens_2d + 4 == TailleEnregistrement);

// The current initial values are stored t, x, y, z, u, v, w: the state index of
// each stored slot (the network rows follow the state order t, u, v, w, x, y, z).
constexpr std::array<int, 7> stockage_vorn2{0, 4, 5, 6, 1, 2, 3};
constexpr std::array<int, 4> stockage_vorn1{0, 1, 2, 3};
constexpr int composante_stockee(int i) { return Ordre == 2 ? stockage_vorn2[i] : stockage_vorn1[i]; }

// Every stored field, in record order: the visitor gets each field's offset
// and that field of every record p (Probleme or const Probleme), so encoding
// (one record), decoding (one) and applying a loaded record (two, field by
// field) all take the layout from here. Only the Y texts and styles of curves
// 1..nb_courbes and the sources 1..nb_sources are visited.
template <class Visiteur, class... P>
void parcours(Visiteur& v, int nb_courbes, int nb_sources, P&... p) {
  for (int i = 1; i <= NbEquations; ++i)
    v.chaine(d.equations + taille_chaine * (i - 1), p.TexteEquation[i]...);
  for (int i = 0; i < NbComposantes; ++i)
    v.reel(d.conditions + TailleExtended * i, p.ConditionsInitiales[composante_stockee(i)]...);
  v.entier(d.nb_conditions, p.NbConditions...);
  for (int k = 0; k < NbComposantes; ++k)
    for (int j = 1; j <= MaxReseau; ++j)
      v.reel(d.reseau_conditions + taille_ligne_reseau * k + TailleExtended * (j - 1),
             p.ReseauConditions[k][j]...);
  v.reel(d.temps_final, p.TempsFinal...);
  v.chaine(d.abscisse, p.TexteAbscisse...);
  for (int i = 1; i <= nb_courbes; ++i) v.chaine(d.ordonnees + taille_chaine * (i - 1), p.TexteOrdonnee[i]...);
  v.reel(d.pas, p.Pas...);
  for (int i = 1; i <= nb_courbes; ++i) v.entier(d.styles + 2 * (i - 1), p.StyleCourbe[i]...);
  v.entier(d.mode_trace, p.ModeTrace...);
  v.entier(d.vue, p.Vue...);
  v.entier(d.methode, p.Methode...);
  v.reel(d.fenetre, p.Xmin...);
  v.reel(d.fenetre + 10, p.Xmax...);
  v.reel(d.fenetre + 20, p.Ymin...);
  v.reel(d.fenetre + 30, p.Ymax...);
  for (int i = 1; i <= NbParametresProbleme; ++i) v.reel(d.parametres + TailleExtended * (i - 1), p.Parametres[i]...);
  for (int i = 1; i <= NbParametresProbleme; ++i)
    for (int j = 1; j <= MaxReseau; ++j)
      v.reel(d.reseau_parametres + taille_ligne_reseau * (i - 1) + TailleExtended * (j - 1),
             p.ReseauParametres[i][j]...);
  v.entier(d.nb_parametres, p.NbParametres...);
  v.chaine(d.commentaire, p.Commentaire...);
  v.entier(d.nb_courbes, p.NbCourbes...);
  v.reel(d.bornes, p.BorneInfX...);
  v.reel(d.bornes + 10, p.BorneSupX...);
  v.reel(d.bornes + 20, p.BorneInfY...);
  v.reel(d.bornes + 30, p.BorneSupY...);
  v.reel(d.bornes + 40, p.BorneInfZ...);
  v.reel(d.bornes + 50, p.BorneSupZ...);
  v.reel(d.angles, p.Precession...);
  v.reel(d.angles + 10, p.Nutation...);
  v.reel(d.angles + 20, p.RotationPropre...);
  v.booleen(d.booleens_3d, p.Graduation3D...);
  v.booleen(d.booleens_3d + 1, p.GrilleXoy...);
  v.booleen(d.booleens_3d + 2, p.GrilleXoz...);
  v.booleen(d.booleens_3d + 3, p.GrilleYoz...);
  v.booleen(d.booleens_2d, p.TraceCadre...);
  v.booleen(d.booleens_2d + 1, p.TraceAxes...);
  v.booleen(d.booleens_2d + 2, p.Graduations...);
  v.booleen(d.booleens_2d + 3, p.GrilleReperage...);
  if constexpr (Ordre == 2) {
    // vorn2 only: the Newtonian sources; the record holds 15 entries of each array.
    v.entier(d.nb_masses, p.NbMasses...);
    constexpr std::size_t bloc = MaxMasses * TailleExtended;
    for (int i = 1; i <= nb_sources; ++i) {
      const std::size_t decalage = TailleExtended * (i - 1);
      v.reel(d.masses + decalage, p.ValeurMasse[i]...);
      v.reel(d.masses + bloc + decalage, p.AbscisseMasse[i]...);
      v.reel(d.masses + 2 * bloc + decalage, p.OrdonneeMasse[i]...);
      v.reel(d.masses + 3 * bloc + decalage, p.CoteMasse[i]...);
    }
  }
}

struct ecrivain {
  OctetsProbleme& octets;
  void reel(std::size_t position, Extended x) { EncodeExtended(x, &octets[position]); }
  void entier(std::size_t position, Integer16 n) { EncodeEntier16(n, &octets[position]); }
  void booleen(std::size_t position, bool b) { octets[position] = b ? 1 : 0; }
  void chaine(std::size_t position, const Chaine& texte) {
    const std::size_t n = texte.size() < taille_chaine ? texte.size() : taille_chaine - 1;
    octets[position] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) octets[position + 1 + i] = static_cast<std::uint8_t>(texte[i]);
  }
};

// Reads into a scratch record; the first fault found is kept.
struct lecteur {
  std::span<const std::uint8_t> octets;
  StatutProbleme statut = StatutProbleme::Correct;

  void echec(StatutProbleme s) {
    if (statut == StatutProbleme::Correct) statut = s;
  }
  void reel(std::size_t position, Extended& x) {
    if (!ExtendedFini(&octets[position])) return echec(StatutProbleme::ReelNonFini);
    x = DecodeExtended(&octets[position]);
  }
  void entier(std::size_t position, Integer16& n) { n = DecodeEntier16(&octets[position]); }
  void booleen(std::size_t position, bool& b) {
    const std::uint8_t o = octets[position];
    if (o > 1) return echec(StatutProbleme::BooleenIncorrect);
    b = o == 1;
  }
  void chaine(std::size_t position, Chaine& texte) {
    const std::size_t n = octets[position];
    if (n > taille_chaine - 1) return echec(StatutProbleme::ChaineTropLongue);
    texte.assign(reinterpret_cast<const char*>(&octets[position + 1]), n);
  }
};

// Copies each stored field of the second record into the first.
struct copieur {
  template <class T>
  static void champ(T& vers, const T& depuis) { vers = depuis; }
  void reel(std::size_t, Extended& vers, const Extended& depuis) { champ(vers, depuis); }
  void entier(std::size_t, Integer16& vers, const Integer16& depuis) { champ(vers, depuis); }
  void booleen(std::size_t, bool& vers, const bool& depuis) { champ(vers, depuis); }
  void chaine(std::size_t, Chaine& vers, const Chaine& depuis) { champ(vers, depuis); }
};

bool dans(Integer16 n, int min, int max) { return n >= min && n <= max; }

// Counts and codes of a decoded record.
StatutProbleme verifie_codes(const Probleme& lu) {
  if (!dans(lu.NbConditions, 1, MaxReseau) || !dans(lu.NbParametres, 1, MaxReseau) ||
      !dans(lu.NbCourbes, 1, MaxCourbes) || !dans(lu.NbMasses, 0, MaxMasses))
    return StatutProbleme::CompteHorsLimites;
  if (MethodeDeNumero(lu.Methode) == nullptr ||
      !dans(lu.Vue, VuePlane, VuePerspective) || !dans(lu.ModeTrace, ModeEffacer, ModeSuperposer))
    return StatutProbleme::CodeHorsLimites;
  for (int i = 1; i <= lu.NbCourbes; ++i)
    if (!dans(lu.StyleCourbe[i], StyleTraitContinu, StyleRonds)) return StatutProbleme::CodeHorsLimites;
  return StatutProbleme::Correct;
}

void en_ordre(Extended& min, Extended& max) {
  if (min > max) std::swap(min, max);
}

// The perspective box as its menu leaves it: in order, and equal bounds
// widened by 10, so that the view always has a size.
void en_ordre_elargi(Extended& min, Extended& max) {
  en_ordre(min, max);
  if (min == max) max = min + 10;
}

// The record last loaded, saved or noted; none before the first note.
std::optional<OctetsProbleme> dernier_enregistrement;

}  // namespace

Chaine MessageProbleme(StatutProbleme statut) {
  switch (statut) {
    case StatutProbleme::Correct: return "";
    case StatutProbleme::FichierAbsent: return "Fichier non trouve.";
    case StatutProbleme::TailleIncorrecte: return "Ce fichier n\"est pas un fichier de probleme.";
    case StatutProbleme::CompteHorsLimites: return "Fichier de probleme endommage (nombre hors limites).";
    case StatutProbleme::CodeHorsLimites: return "Fichier de probleme endommage (code inconnu).";
    case StatutProbleme::BooleenIncorrect: return "Fichier de probleme endommage (indicateur invalide).";
    case StatutProbleme::ChaineTropLongue: return "Fichier de probleme endommage (texte trop long).";
    case StatutProbleme::ReelNonFini: return "Fichier de probleme endommage (nombre invalide).";
    case StatutProbleme::FormuleIncorrecte: return "Formule incorrecte dans le fichier de probleme.";
    case StatutProbleme::NomIllegal: return "Nom de fichier illegal.";
    case StatutProbleme::EcritureEchouee: return "Ecriture du fichier impossible.";
  }
  return "";
}

OctetsProbleme EncodeProbleme(const Probleme& p) {
  OctetsProbleme octets{};
  ecrivain e{octets};
  const int nb_courbes = dans(p.NbCourbes, 1, MaxCourbes) ? p.NbCourbes : (p.NbCourbes < 1 ? 0 : MaxCourbes);
  parcours(e, nb_courbes, MaxMasses, p);
  return octets;
}

StatutProbleme DecodeProbleme(std::span<const std::uint8_t> octets, Probleme& lu) {
  if (octets.size() != TailleEnregistrement) return StatutProbleme::TailleIncorrecte;
  const Integer16 nb_courbes = DecodeEntier16(&octets[d.nb_courbes]);
  if (!dans(nb_courbes, 1, MaxCourbes)) return StatutProbleme::CompteHorsLimites;
  Probleme brouillon = lu;
  lecteur l{octets};
  parcours(l, nb_courbes, MaxMasses, brouillon);
  if (l.statut != StatutProbleme::Correct) return l.statut;
  const StatutProbleme statut = verifie_codes(brouillon);
  if (statut != StatutProbleme::Correct) return statut;
  lu = std::move(brouillon);
  return StatutProbleme::Correct;
}

StatutProbleme AppliqueEnregistrement(const Probleme& lu) {
  if (verifie_codes(lu) != StatutProbleme::Correct) return verifie_codes(lu);

  // Compile every stored text first, in the recording regime.
  const bool arret = LisArretSurErreur();
  const Integer16 en_attente = LisErreur();
  PoseArretSurErreur(false);
  bool compile = true;
  const auto compile_texte = [&compile](const Chaine& texte, Formule& f) {
    Definis_Fonction(VariablesFormules, texte, f);
    if (LisErreur() != 0 || f.Racine == nullptr) compile = false;
  };
  std::array<Formule, NbEquations + 1> equations{};
  std::array<Formule, MaxCourbes + 1> ordonnees{};
  Formule abscisse;
  for (int i = 1; i <= NbEquations && compile; ++i) compile_texte(lu.TexteEquation[i], equations[i]);
  if (compile) compile_texte(lu.TexteAbscisse, abscisse);
  for (int i = 1; i <= lu.NbCourbes && compile; ++i) compile_texte(lu.TexteOrdonnee[i], ordonnees[i]);
  PoseArretSurErreur(arret);
  if (en_attente != 0) NoteErreur(en_attente);
  if (!compile) return StatutProbleme::FormuleIncorrecte;

  // Every stored field, then what loading derives from them.
  Probleme& p = LeProbleme;
  copieur c;
  parcours(c, lu.NbCourbes, lu.NbMasses, p, lu);
  for (int i = 1; i <= NbEquations; ++i) p.FormuleEquation[i] = equations[i];
  p.FormuleAbscisse = abscisse;
  for (int i = 1; i <= p.NbCourbes; ++i) {
    p.FormuleOrdonnee[i] = ordonnees[i];
    p.NomStyle[i] = NomDeStyleCharge(p.StyleCourbe[i]);
  }
  Etat = p.ConditionsInitiales;
  p.ReseauPas[1] = p.Pas;
  p.NbPas = 1;
  p.NomMethode = NomDeMethode(p.Methode);
  p.NomVue = NomDeVue(p.Vue);
  p.NomModeTrace = NomDeModeTrace(p.ModeTrace);
  p.EchellesAuto = false;
  // As the entry dialogs would: every min not above its max, and the
  // perspective box never flat.
  en_ordre(p.Ymin, p.Ymax);
  en_ordre(p.Xmin, p.Xmax);
  en_ordre_elargi(p.BorneInfX, p.BorneSupX);
  en_ordre_elargi(p.BorneInfY, p.BorneSupY);
  en_ordre_elargi(p.BorneInfZ, p.BorneSupZ);
  return StatutProbleme::Correct;
}

StatutProbleme LitFichierProbleme(const std::string& chemin) {
  // Never blocks: a named pipe, a device or a directory is a file that cannot be opened.
  const Flux f(OuvreFlux(chemin, "rb"));
  if (!f) return StatutProbleme::FichierAbsent;
  // One byte more than a record, to tell a long file from an exact one.
  std::array<std::uint8_t, TailleEnregistrement + 1> octets{};
  const std::size_t lus = std::fread(octets.data(), 1, octets.size(), f.get());
  if (std::ferror(f.get())) return StatutProbleme::FichierAbsent;
  Probleme lu = LeProbleme;
  const StatutProbleme statut = DecodeProbleme(std::span<const std::uint8_t>(octets.data(), lus), lu);
  if (statut != StatutProbleme::Correct) return statut;
  const StatutProbleme applique = AppliqueEnregistrement(lu);
  if (applique == StatutProbleme::Correct) NoteProblemeEnregistre();
  return applique;
}

StatutProbleme EcritFichierProbleme(const std::string& chemin, const Probleme& p) {
  const OctetsProbleme octets = EncodeProbleme(p);
  // What an earlier save of this file left when it was killed goes first.
  FichierTemporaire temporaire(chemin, TailleEnregistrement);
  if (temporaire.descripteur() < 0) return StatutProbleme::NomIllegal;
  if (!temporaire.Ecris(octets.data(), octets.size()) || !temporaire.Remplace()) return StatutProbleme::EcritureEchouee;
  dernier_enregistrement = octets;
  return StatutProbleme::Correct;
}

void NoteProblemeEnregistre() { dernier_enregistrement = EncodeProbleme(LeProbleme); }

bool ProblemeModifie() { return dernier_enregistrement && *dernier_enregistrement != EncodeProbleme(LeProbleme); }

}  // namespace vorn
