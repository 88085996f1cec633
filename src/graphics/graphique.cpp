// Graphics start and end, the adapter table and the drawing colour.
//
// The adapter table says which driver and mode pairs the system handles, what
// each one's video memory looks like for the screen dump, and how the
// adapters the system runs in another mode are adjusted. Start-up order of
// ForceGraphique: check the pair, start the library, open the window, set the
// colours, measure the marker letter, map the default window.
#include "graphics/graphique.h"

#include <cstdlib>

#include "bgi/bgi.h"
#include "errors/erreurs.h"
#include "graphics/monde.h"
#include "platform/plateforme.h"
#include "problem/probleme.h"

namespace vorn {

EtatGraphique Graphique;

namespace {

constexpr int code_init_graphique = 21;
constexpr int code_mode_texte = 23;
constexpr int code_efface = 27;
constexpr int code_couleur = 28;

constexpr int segment_cga = 0xB800;
constexpr int segment_ega = 0xA000;
constexpr int segment_hercule = 0xB000;

constexpr int tous_les_modes = -1;
constexpr int mode_inchange = -1;

// One accepted driver and mode (tous_les_modes: any mode of the driver), with
// the adjustment made and the dump figures. Keep in step with the modes of
// bgi.h and with the sizes of vidage.h.
struct CarteAcceptee {
  int pilote;
  int mode;
  int pilote_retenu;
  int mode_retenu;  // mode_inchange: the mode as given
  int taille_plan;
  int segment;
};

constexpr std::array<CarteAcceptee, 13> cartes_acceptees = {{
    {bgi::PiloteCGA, 0, bgi::PiloteCGA, mode_inchange, 16384, segment_cga},
    {bgi::PiloteCGA, 1, bgi::PiloteCGA, mode_inchange, 16384, segment_cga},
    {bgi::PiloteCGA, 2, bgi::PiloteCGA, mode_inchange, 16384, segment_cga},
    {bgi::PiloteCGA, 3, bgi::PiloteCGA, mode_inchange, 16384, segment_cga},
    {bgi::PiloteCGA, 4, bgi::PiloteCGA, mode_inchange, 16384, segment_cga},
    {bgi::PiloteEGA, 0, bgi::PiloteEGA, mode_inchange, 16000, segment_ega},
    {bgi::PiloteEGA, 1, bgi::PiloteEGA, mode_inchange, 28000, segment_ega},
    {bgi::PiloteVGA, 0, bgi::PiloteVGA, mode_inchange, 16000, segment_ega},
    {bgi::PiloteVGA, 1, bgi::PiloteVGA, mode_inchange, 28000, segment_ega},
    {bgi::PiloteVGA, 2, bgi::PiloteVGA, mode_inchange, 38400, segment_ega},
    {bgi::PiloteEGA64, tous_les_modes, bgi::PiloteCGA, 4, 16384, segment_cga},
    {bgi::PiloteHercule, tous_les_modes, bgi::PiloteHercule, 0, 32768, segment_hercule},
    {bgi::PiloteATT, tous_les_modes, bgi::PiloteATT, 5, 32768, segment_cga},
}};

const CarteAcceptee* cherche_carte(int pilote, int mode) {
  for (const CarteAcceptee& c : cartes_acceptees) {
    if (c.pilote == pilote && (c.mode == tous_les_modes || c.mode == mode)) return &c;
  }
  return nullptr;
}

// Colour set-up of ForceGraphique: 16 colours on EGA and VGA, two elsewhere.
void pose_couleurs(int pilote) {
  const bool seize_couleurs = pilote == bgi::PiloteEGA || pilote == bgi::PiloteVGA;
  Graphique.NbPlans = seize_couleurs ? 4 : 1;
  for (int i = 0; i < 16; ++i) {
    Graphique.TableCouleurs[static_cast<std::size_t>(i)] = seize_couleurs ? i : (i == 0 ? 0 : 1);
  }
  Graphique.CouleurDefaut = seize_couleurs ? 15 : 1;
}

// The problem's seam to the screen (its default curve colours): the colour
// table and the mode in use.
int couleur_de_table(int logique) { return Graphique.TableCouleurs[static_cast<std::size_t>(logique & 15)]; }
int mode_en_cours() { return Graphique.ModeGraphique; }

}  // namespace

void InitCoucheGraphique() {
  Graphique = EtatGraphique{};
  InitMonde();
  bgi::DetecteGraphique(Graphique.PiloteGraphique, Graphique.ModeGraphique);
  VerifieCarte();
  CouleurLogique = &couleur_de_table;
  NumeroModeGraphique = &mode_en_cours;
}

bool VerifieCarte() {
  const CarteAcceptee* carte = cherche_carte(Graphique.PiloteGraphique, Graphique.ModeGraphique);
  if (carte == nullptr) return false;
  Graphique.PiloteGraphique = carte->pilote_retenu;
  if (carte->mode_retenu != mode_inchange) Graphique.ModeGraphique = carte->mode_retenu;
  Graphique.TaillePlan = carte->taille_plan;
  Graphique.SegmentVideo = carte->segment;
  return true;
}

void VerifieModeGraphique() {
  if (Graphique.EtatEcran != EcranGraphique) {
    SignaleErreur(code_init_graphique, "Appel de proc\x82" "dure graphique en mode texte.");
  }
}

void ForceGraphique(int pilote, int mode) {
  Routine routine(code_init_graphique, "ForceGraphique");
  Graphique.PiloteGraphique = pilote;
  Graphique.ModeGraphique = mode;
  if (!VerifieCarte()) {
    SignaleErreur(code_init_graphique, "Carte graphique non reconnue ou mode non support\x82");
  }
  int pilote_demarre = Graphique.PiloteGraphique;
  int mode_demarre = Graphique.ModeGraphique;
  bgi::InitialiseGraphique(pilote_demarre, mode_demarre, "");
  if (pilote_demarre < 0) ErreurInterne("driver non trouv\x82");
  if (!OuvreEcranGraphique(bgi::MaxX() + 1, bgi::MaxY() + 1)) {
    bgi::FermeGraphique();
    ErreurInterne("driver non trouv\x82");
  }
  Graphique.EtatEcran = EcranGraphique;
  pose_couleurs(Graphique.PiloteGraphique);
  Couleur(Graphique.CouleurDefaut);
  Monde.MarqueLargeurPixels = bgi::LargeurTexte("M");
  Monde.MarqueHauteurPixels = bgi::HauteurTexte("M");
  Fenetre(-1, 1, -1, 1);
}

void InitGraphique() {
  Routine routine(code_init_graphique, "InitGraphique");
  if (Graphique.PiloteGraphique == bgi::PiloteVGA) {
    Graphique.PiloteGraphique = bgi::PiloteEGA;
    Graphique.ModeGraphique = 1;
  }
  ForceGraphique(Graphique.PiloteGraphique, Graphique.ModeGraphique);
}

void ModeTexte() {
  Routine routine(code_mode_texte, "ModeTexte");
  if (Graphique.EtatEcran != EcranGraphique) return;
  bgi::RetourModeTexte();
  FermeEcranGraphique();
  Graphique.EtatEcran = EcranTexteApresGraphique;
}

void Efface() {
  Routine routine(code_efface, "Efface");
  if (Graphique.EtatEcran == EcranGraphique) bgi::EffaceEcran();
}

void Couleur(int c) {
  Routine routine(code_couleur, "Couleur");
  VerifieModeGraphique();
  Graphique.CouleurCourante = std::abs(c);
  Graphique.ModeXor = c < 0;
  bgi::PoseModeEcriture(Graphique.ModeXor ? bgi::OuExclusif : bgi::Copie);
  bgi::PoseCouleur(Graphique.CouleurCourante);
}

void CouleurTrace(int c) {
  const int couleur = std::abs(c);
  const bool xor_ = c < 0;
  if (Graphique.EtatEcran == EcranGraphique && Graphique.CouleurCourante == couleur && Graphique.ModeXor == xor_ &&
      bgi::LisModeEcriture() == (xor_ ? bgi::OuExclusif : bgi::Copie) &&
      bgi::LisCouleur() == (couleur & bgi::MaxCouleur())) {
    return;
  }
  Couleur(c);
}

}  // namespace vorn
