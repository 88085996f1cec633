// Start-up of the solvers, the title screens and the farewell screen.
//
// The screens are drawn with the graphics library directly, at positions
// computed from the screen size as the original layout did (truncated
// quotients of GetMaxX and GetMaxY), so they fit every mode: the first
// title screen with the sans-serif font at size 8, the second at size 3, the
// prompts with the 8 x 8 font.
#include "shell/demarrage.h"


#include "bgi/bgi.h"
#include "devices/traceur.h"
#include "errors/erreurs.h"
#include "formula/code_natif.h"
#include "formula/formule.h"
#include "graphics/graphique.h"
#include "platform/plateforme.h"
#include "run/secours.h"
#include "shell/boucle.h"
#include "shell/ligne_commande.h"
#include "shell/lot.h"
#include "platform/options.h"
#include "platform/trace.h"
#include "simulation/champs.h"
#include "simulation/integrateurs.h"
#include "ui/fenetres.h"
#include "ui/souris.h"

namespace vorn {

namespace {

constexpr int taille_titre = 8;
constexpr int taille_presentation = 3;
constexpr int delai_au_revoir_ms = 1500;
constexpr int bouton_gauche_seul = 1;

const Chaine invite = "Appuyer sur une touche pour continuer";

// The colours of the three screens: the box colours in graphics modes 1 and 2,
// white on black elsewhere.
struct CouleursEcran {
  int fond = 0;
  int texte = 15;
  int cadre = 15;
};

CouleursEcran couleurs_ecran() {
  if (ModeAvecCouleurs()) return {CouleurFond, CouleurTexte, CouleurCadre};
  return {};
}

int milieu_x() { return static_cast<int>(bgi::MaxX() / 2.0); }
int hauteur_divisee(double diviseur) { return static_cast<int>(bgi::MaxY() / diviseur); }

void remplit_ecran(const CouleursEcran& c) {
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, c.fond);
  bgi::Barre(0, 0, bgi::MaxX(), bgi::MaxY());
}

void cadre_triple(const CouleursEcran& c) {
  const int x = bgi::MaxX();
  const int y = bgi::MaxY();
  bgi::PoseCouleur(c.cadre);
  bgi::Rectangle(0, 0, x, y);
  bgi::Rectangle(5, 5, x - 5, y - 5);
  bgi::Rectangle(10, 10, x - 10, y - 10);
}

// The sans-serif font at `taille`; a missing font file ends the program.
void fonte_sans_serif(int taille) {
  bgi::ResultatGraphique();
  bgi::PoseStyleTexte(bgi::FonteSansSerif, bgi::TexteHorizontal, taille);
  if (bgi::ResultatGraphique() != bgi::GrOk) {
    bgi::FermeGraphique();
    ModeTexte();
    EcritConsoleErreur("Fichiers de fonte non trouv\x82s...");
    ExpliqueFontesManquantes();
    TermineProgramme(CodeSortieErreur);
  }
}

void invite_en_bas(const CouleursEcran& c, int marge_bas) {
  bgi::PoseStyleTexte(bgi::FonteDefaut, bgi::TexteHorizontal, 1);
  bgi::PoseCouleur(c.texte);
  bgi::EcritTexteEn(milieu_x(), bgi::MaxY() - marge_bas, invite);
}

void installe_hote_erreurs() {
  HoteErreurs hote;
  hote.RetourModeTexte = &ModeTexte;
  hote.EcrisLigneConsole = &EcritConsoleErreur;
  hote.TermineProgramme = &TermineProgramme;
  InstalleHoteErreurs(hote);
  PoseAvantFinImposee(&SauveSecoursSiModifie);
}

}  // namespace

void InitUnites() {
  InitErreurs();
  installe_hote_erreurs();
  InitCoucheGraphique();
  InitFormules();
  InitTraceur();
  // Only vorn2 has Newtonian fields.
  if constexpr (VORN_ORDRE == 2) InitChamps();
}

// Where no machine code can be made, the steps do not look for it.
void ChoisitCodeNatif() {
  PasNatifPermis = !OptionsHote.sans_code_natif && natif::CodeNatifDisponible();
  if (PasNatifPermis && natif::CodeNatifRefuse()) TraceCodeNatifRefuse();
}

void AttendsToucheOuClic() {
  if (AvecSouris) MontreSouris();
  for (;;) {
    if (ToucheEnAttente()) break;
    if (AvecSouris) {
      int x = 0;
      int y = 0;
      int boutons = 0;
      EtatSouris(x, y, boutons);
      if (boutons == bouton_gauche_seul) break;
    }
    AttendsEntree();
  }
  // An extended key is two codes: both are dropped, so that the second does
  // not pass the next screen.
  if (ToucheEnAttente() && LisTouche() == 0) LisTouche();
  if (AvecSouris) CacheSouris();
}

void PremierEcranTitre() {
  const CouleursEcran c = couleurs_ecran();
  remplit_ecran(c);
  bgi::PoseCouleur(c.texte);
  fonte_sans_serif(taille_titre);
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(6.7), "Systemes");
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(2.0), "Differentiels");
  cadre_triple(c);
  invite_en_bas(c, 17);
  AttendsToucheOuClic();
  Efface();
}

void SecondEcranTitre() {
  const CouleursEcran c = couleurs_ecran();
  remplit_ecran(c);
  const int x = bgi::MaxX();
  const int y = bgi::MaxY();
  bgi::PoseCouleur(c.cadre);
  bgi::Rectangle(0, 0, x, y);
  bgi::Rectangle(10, 10, x - 10, y - 10);
  fonte_sans_serif(taille_presentation);
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  bgi::PoseCouleur(c.texte);
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(7.0), "Logiciel de resolution");
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(3.0), "numerique d\"un systeme");
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(2.0), "differentiel et de trace");
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(1.5), "des solutions.");
  invite_en_bas(c, 20);
  AttendsToucheOuClic();
  Efface();
}

void EcranAuRevoir() {
  Efface();
  const CouleursEcran c = couleurs_ecran();
  bgi::PoseCouleur(c.cadre);
  remplit_ecran(c);
  fonte_sans_serif(taille_titre);
  bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieCentre);
  bgi::PoseCouleur(c.texte);
  bgi::EcritTexteEn(milieu_x(), hauteur_divisee(2.0), "A bient\x93t...");
  cadre_triple(c);
}

void LanceProgramme(const std::vector<std::string>& arguments) {
  InitUnites();
  if (!OuvreExportInteractif()) TermineProgramme(CodeSortieErreur);
  LisLigneCommande(arguments);
  AvecSouris = SourisPresente();
  PoseArretSurErreur(false);
  if (ForcerPilote) {
    ForceGraphique(PiloteForce, ModeForce);
  } else {
    InitGraphique();
  }
  if (LisErreur() != 0) {
    ModeTexte();
    EcritConsoleErreur("Initialisation graphique impossible:");
    EcritConsoleErreur("fichier .BGI non trouve ou defectueux,");
    EcritConsoleErreur("ou carte non support\x82" "e.");
    if (AvecSouris) CacheSouris();
    TermineProgramme(CodeSortieErreur);
  }
  PremierEcranTitre();
  SecondEcranTitre();
  BouclePrincipale();
  EcranAuRevoir();
  Delai(delai_au_revoir_ms);
  bgi::FermeGraphique();
  ModeTexte();
  TermineProgramme(CodeSortieNormale);
}

}  // namespace vorn
