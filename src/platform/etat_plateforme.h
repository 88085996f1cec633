// Private to the platform's own files: the one record the seam keeps and the
// helpers its files share. Nothing outside src/platform/ includes this.
//
// State. Everything the seam keeps is one record, `etat`, reset by
// InitPlateforme: the backend, the keyboard buffer, the mouse driver, the mode
// size, the script and its position, the pace, the device sinks and the
// presentation and pumping times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/plateforme.h"
#include "platform/script.h"

namespace vorn::plateforme_interne {

constexpr std::size_t taille_tampon_clavier = 32;
constexpr int periode_presentation_ms = 16;
constexpr int periode_pompage_ms = 4;
// Bounds of the key tests between two readings of the clock (ToucheEnAttente).
constexpr unsigned tests_par_lecture_min = 8;
constexpr unsigned tests_par_lecture_max = 1024;
constexpr int attente_max_ms = 10;
constexpr int statut_script_epuise = 3;
constexpr int largeur_texte = 640;  // the mouse driver's range in text mode
constexpr int hauteur_texte = 200;

struct EtatPlateforme {
  std::unique_ptr<Plateforme> plateforme;
  std::string titre = "vorn";
  bool fenetre = false;  // the backend has real input (window)

  std::deque<int> clavier;

  int compteur_souris = -1;
  int souris_x = largeur_texte / 2;
  int souris_y = hauteur_texte / 2;
  int boutons = 0;

  bool graphique = false;
  int largeur = largeur_texte;
  int hauteur = hauteur_texte;

  std::vector<EvenementScript> script;
  std::size_t position_script = 0;
  long deja_livres = 0;     // presses of the entry at position_script already handed over
  long apres_restant = -1;  // -1: no `after` armed
  bool calcul_fini = false;  // the computation under way ends by itself (AnnonceCalcul)
  std::uint64_t livres = 0;          // key and mouse events of the script handed over
  std::uint64_t livres_au_test = 0;  // livres at the last key test of a computation

  // The pace of a run (AllureTrace): 0 as fast as the machine, else steps
  // drawn per second; the time the next step is due; the measured rate.
  int allure = 0;
  std::int64_t prochain_pas_us = 0;
  std::int64_t debut_mesure_ms = 0;
  std::int64_t dernier_pas_ms = 0;
  long pas_mesures = 0;
  int mesure = 0;  // steps per second of the last whole second of a run

  // Buttons pressed and released between two polls, not yet read: the next
  // SourisLit sees them held once.
  int boutons_tapes = 0;

  bool fenetre_demandee = false;  // a window backend was asked for
  bool absence_ecran_signalee = false;
  std::vector<std::string> repertoires_fontes;

  std::int64_t prochain_pompage_ms = 0;
  unsigned tests_sans_horloge = 0;
  unsigned tests_par_lecture = tests_par_lecture_min;  // key tests per reading of the clock
  unsigned tests_par_lecture_plafond = tests_par_lecture_min;  // tests_par_lecture_max where the clock is costly
  std::int64_t derniere_lecture_ms = 0;
  std::int64_t derniere_presentation_ms = std::numeric_limits<std::int64_t>::min() / 2;
  std::vector<EvenementHote> recus;
  bool presente_une_fois = false;  // since the window was opened for this mode
  std::uint64_t generation_presentee = 0;
  CurseurSouris curseur_presente;

  // Ends (fin.cpp): the routine run before an imposed end; the rows of the
  // console lines written since text mode began (the last 25: what the end
  // screen shows); the end under way and its status; the end screen's
  // pixels while it is shown.
  AvantFinImposee avant_fin_imposee = nullptr;
  std::deque<Chaine> lignes_texte;
  bool fin_en_cours = false;
  int code_fin = 0;
  std::vector<std::uint8_t> ecran_fin;
};

extern EtatPlateforme etat;

// The active backend; a headless one is installed on first use.
Plateforme& plateforme();
// One line "TITLE: texte" on standard error.
void message_erreur(const std::string& texte);
int borne(int valeur, int minimum, int maximum);
void place_souris(int x, int y);

// Input and presentation (plateforme.cpp).
void traite_evenements_hote();
void presente(bool si_delai_ecoule);
// How long a wait may sleep: until the frame may be presented again when it
// changed since it was last presented, else Plateforme::AttenteIllimitee.
int attente_avant_image();

// Ends (fin.cpp). What the window shows: the end screen while it is up, else
// the graphics library's framebuffer.
VueEcran ecran_montre();
// A console line written in text mode, kept for the end screen.
void note_ligne_texte(const Chaine& ligne);
// SIGTERM and SIGHUP watched (a window): they end the program through the
// imposed end at the next key test or wait.
void arme_signaux();
// Ends the program now if a watched signal came.
void verifie_signal();

// Pace (allure.cpp): the window title with the pace, Ctrl+F11/Ctrl+F12.
std::string titre_fenetre();
void change_allure(int sens);

// Ctrl+F5 (copie_ecran.cpp).
void prends_copie_ecran();

// Data directories (donnees.cpp) and what the graphics library is told of
// this host (carte.cpp).
const std::vector<std::filesystem::path>& repertoires_donnees();
std::filesystem::path repertoire_executable();  // empty when the host does not say
bool est_dans(const std::filesystem::path& chemin, const std::filesystem::path& repertoire);
void relie_bibliotheque_graphique();

}  // namespace vorn::plateforme_interne
