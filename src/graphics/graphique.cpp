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

int EtatEcran = EcranJamaisGraphique;
int PiloteGraphique = 0;
int ModeGraphique = 0;
std::array<int, 16> TableCouleurs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
int CouleurDefaut = 15;
int NbPlans = 4;
int TaillePlan = 0;
int SegmentVideo = 0;
int CouleurCourante = 15;
bool ModeXor = false;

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
  NbPlans = seize_couleurs ? 4 : 1;
  for (int i = 0; i < 16; ++i) TableCouleurs[static_cast<std::size_t>(i)] = seize_couleurs ? i : (i == 0 ? 0 : 1);
  CouleurDefaut = seize_couleurs ? 15 : 1;
}

// The problem's seam to the screen (its default curve colours): the colour
// table and the mode in use.
int couleur_de_table(int logique) { return TableCouleurs[static_cast<std::size_t>(logique & 15)]; }
int mode_en_cours() { return ModeGraphique; }

}  // namespace

void InitCoucheGraphique() {
  EtatEcran = EcranJamaisGraphique;
  TableCouleurs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  CouleurDefaut = 15;
  NbPlans = 4;
  TaillePlan = 0;
  SegmentVideo = 0;
  CouleurCourante = 15;
  ModeXor = false;
  InitMonde();
  bgi::DetecteGraphique(PiloteGraphique, ModeGraphique);
  VerifieCarte();
  CouleurLogique = &couleur_de_table;
  NumeroModeGraphique = &mode_en_cours;
}

bool VerifieCarte() {
  const CarteAcceptee* carte = cherche_carte(PiloteGraphique, ModeGraphique);
  if (carte == nullptr) return false;
  PiloteGraphique = carte->pilote_retenu;
  if (carte->mode_retenu != mode_inchange) ModeGraphique = carte->mode_retenu;
  TaillePlan = carte->taille_plan;
  SegmentVideo = carte->segment;
  return true;
}

void VerifieModeGraphique() {
  if (EtatEcran != EcranGraphique) {
    SignaleErreur(code_init_graphique, "Appel de proc\x82" "dure graphique en mode texte.");
  }
}

void ForceGraphique(int pilote, int mode) {
  Routine routine(code_init_graphique, "ForceGraphique");
  PiloteGraphique = pilote;
  ModeGraphique = mode;
  if (!VerifieCarte()) {
    SignaleErreur(code_init_graphique, "Carte graphique non reconnue ou mode non support\x82");
  }
  int pilote_demarre = PiloteGraphique;
  int mode_demarre = ModeGraphique;
  bgi::InitialiseGraphique(pilote_demarre, mode_demarre, "");
  if (pilote_demarre < 0) ErreurInterne("driver non trouv\x82");
  if (!OuvreEcranGraphique(bgi::MaxX() + 1, bgi::MaxY() + 1)) {
    bgi::FermeGraphique();
    ErreurInterne("driver non trouv\x82");
  }
  EtatEcran = EcranGraphique;
  pose_couleurs(PiloteGraphique);
  Couleur(CouleurDefaut);
  Monde.MarqueLargeurPixels = bgi::LargeurTexte("M");
  Monde.MarqueHauteurPixels = bgi::HauteurTexte("M");
  Fenetre(-1, 1, -1, 1);
}

void InitGraphique() {
  Routine routine(code_init_graphique, "InitGraphique");
  if (PiloteGraphique == bgi::PiloteVGA) {
    PiloteGraphique = bgi::PiloteEGA;
    ModeGraphique = 1;
  }
  ForceGraphique(PiloteGraphique, ModeGraphique);
}

void ModeTexte() {
  Routine routine(code_mode_texte, "ModeTexte");
  if (EtatEcran != EcranGraphique) return;
  bgi::RetourModeTexte();
  FermeEcranGraphique();
  EtatEcran = EcranTexteApresGraphique;
}

void Efface() {
  Routine routine(code_efface, "Efface");
  if (EtatEcran == EcranGraphique) bgi::EffaceEcran();
}

void Couleur(int c) {
  Routine routine(code_couleur, "Couleur");
  VerifieModeGraphique();
  CouleurCourante = std::abs(c);
  ModeXor = c < 0;
  bgi::PoseModeEcriture(ModeXor ? bgi::OuExclusif : bgi::Copie);
  bgi::PoseCouleur(CouleurCourante);
}

}  // namespace vorn
