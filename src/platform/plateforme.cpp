// The seam functions, written once over the active backend. The pace of a run
// is in allure.cpp, Ctrl+F5 in copie_ecran.cpp, the data directories in
// donnees.cpp, what the graphics library is told of the host in carte.cpp;
// the record they share in etat_plateforme.h.
//
// State. Everything the seam keeps is one record, `etat`, reset by
// InitPlateforme: the backend, the keyboard buffer (codes as LisTouche returns
// them, at most 32, like the BIOS buffer of 16 keys), the mouse driver
// (counter, position, buttons), the mode size, the script and its position,
// the device sinks and the presentation and pumping times.
//
// Input. Host events (window only) are pumped at most every few milliseconds
// by ToucheEnAttente, and at every AttendsEntree and Delai. While a script
// still has events, host keys and mouse are ignored (only closing the window
// counts), so that a scripted run under a real window behaves as headless.
//
// Script. AttendsEntree hands over the script: the snaps that come next, then
// one key (both codes of an extended key) or mouse line. An `after N` reached after an event is armed at
// once: the N key tests that follow return what the buffer holds, and the next
// one hands the script over by itself. Waiting does not shorten an `after`.
// When AttendsEntree finds the script used up: headless, the program ends
// with status 3; window, real input takes over.
//
// Presentation. The window shows the framebuffer when it changed (the graphics
// library counts its changes) or the cursor moved, at most every 16 ms: key
// tests present when that time has passed, waits present at once if it has,
// else within the next 16 ms of waiting, delays present at once.
#include "platform/plateforme.h"
#include "platform/etat_plateforme.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <system_error>

#include "bgi/bgi.h"
#include "base/cp437.h"
#include "base/ouverture.h"
#include "platform/plateforme_headless.h"
#include "platform/instantane.h"
#include "platform/options.h"
#include "platform/peripheriques.h"
#include "platform/script.h"
#include "platform/trace.h"

namespace vorn {

using namespace plateforme_interne;

namespace plateforme_interne {

EtatPlateforme etat;

Plateforme& plateforme() {
  if (!etat.plateforme) {
    etat.plateforme = CreePlateformeHeadless(etat.titre);
    etat.fenetre = false;
  }
  return *etat.plateforme;
}

void message_erreur(const std::string& texte) {
  std::fprintf(stderr, "%s: %s\n", etat.titre.c_str(), texte.c_str());
  std::fflush(stderr);
  if (!etat.graphique) {
    Chaine ligne;
    ConvertitVersCp437(etat.titre + ": " + texte, ligne, false);
    note_ligne_texte(ligne);
  }
}

int borne(int valeur, int minimum, int maximum) { return std::clamp(valeur, minimum, std::max(minimum, maximum)); }

void place_souris(int x, int y) {
  etat.souris_x = borne(x, 0, etat.largeur - 1);
  etat.souris_y = borne(y, 0, etat.hauteur - 1);
}


// Appends the host's key codes to the keyboard buffer; an extended key (0
// then its scan code) goes in whole or not at all, as a full BIOS buffer
// drops a key. Mouse moves and buttons replace the driver's state; a button
// pressed and released within the batch is kept for the next SourisLit. The
// window's own keys act even while a script runs.
void traite_evenements_hote() {
  verifie_signal();
  etat.recus.clear();
  plateforme().Pompe(etat.recus);
  const bool script_actif = ScriptEnCours();
  const std::vector<EvenementHote>& recus = etat.recus;
  int appuyes = 0;
  bool souris_vue = false;
  for (std::size_t i = 0; i < recus.size(); ++i) {
    const EvenementHote& e = recus[i];
    switch (e.sorte) {
      case EvenementHote::Sorte::Instantane:
        prends_copie_ecran();
        break;
      case EvenementHote::Sorte::Allure:
        change_allure(e.code);
        break;
      case EvenementHote::Sorte::Fermeture:
        FinImposee(0);
      case EvenementHote::Sorte::Touche: {
        const bool etendue = e.code == 0 && i + 1 < recus.size() && recus[i + 1].sorte == EvenementHote::Sorte::Touche;
        const std::size_t place = etendue ? 2 : 1;
        if (!script_actif && etat.clavier.size() + place <= taille_tampon_clavier) {
          etat.clavier.push_back(e.code);
          if (etendue) etat.clavier.push_back(recus[i + 1].code);
        }
        if (etendue) ++i;
        break;
      }
      case EvenementHote::Sorte::Souris:
        if (!script_actif) {
          place_souris(e.x, e.y);
          appuyes |= e.boutons & ~etat.boutons;
          etat.boutons = e.boutons;
          souris_vue = true;
        }
        break;
    }
  }
  if (souris_vue) etat.boutons_tapes |= appuyes & ~etat.boutons;
}

namespace {

CurseurSouris curseur_courant() {
  CurseurSouris curseur;
  curseur.visible = etat.compteur_souris >= 0;
  curseur.x = etat.souris_x;
  curseur.y = etat.souris_y;
  return curseur;
}

// True when the window shows `ecran` and `curseur` already.
bool deja_presente(const VueEcran& ecran, const CurseurSouris& curseur) {
  return etat.presente_une_fois && ecran.generation == etat.generation_presentee &&
         curseur.visible == etat.curseur_presente.visible &&
         (!curseur.visible || (curseur.x == etat.curseur_presente.x && curseur.y == etat.curseur_presente.y));
}

}  // namespace

// Shows the frame when it or the cursor changed since the last presentation
// (or the mode's size changed under us), at most every 16 ms when
// `si_delai_ecoule`.
void presente(bool si_delai_ecoule) {
  if (!etat.graphique) return;
  Plateforme& p = plateforme();
  const std::int64_t maintenant = p.Millisecondes();
  if (si_delai_ecoule && maintenant - etat.derniere_presentation_ms < periode_presentation_ms) return;
  const VueEcran ecran = ecran_montre();
  if (ecran.pixels == nullptr || ecran.largeur <= 0 || ecran.hauteur <= 0) return;
  if (ecran.largeur != etat.largeur || ecran.hauteur != etat.hauteur) {
    if (!OuvreEcranGraphique(ecran.largeur, ecran.hauteur)) return;
  }
  const CurseurSouris curseur = curseur_courant();
  if (deja_presente(ecran, curseur)) return;
  etat.derniere_presentation_ms = maintenant;
  etat.presente_une_fois = true;
  etat.generation_presentee = ecran.generation;
  etat.curseur_presente = curseur;
  p.Presente(ecran, curseur);
}

int attente_avant_image() {
  if (!etat.graphique) return Plateforme::AttenteIllimitee;
  const VueEcran ecran = ecran_montre();
  if (ecran.pixels == nullptr || deja_presente(ecran, curseur_courant())) return Plateforme::AttenteIllimitee;
  const std::int64_t depuis = plateforme().Millisecondes() - etat.derniere_presentation_ms;
  return static_cast<int>(std::clamp<std::int64_t>(periode_presentation_ms - depuis, 1, periode_presentation_ms));
}

void prends_instantane(const EvenementScript& e) {
  if (e.fichier.empty()) {
    prends_copie_ecran();
    return;
  }
  std::string erreur;
  if (!EcritInstantane(ecran_montre(), e.fichier, erreur)) {
    message_erreur("script, ligne " + std::to_string(e.ligne) + ": " + erreur);
  }
}

// Hands the script over from its position: snaps, then one key or mouse
// event, then arms an `after` that follows. Stops at an `after` it meets
// first. Returns true when a key or mouse event was handed over.
// A repeated key or a typed text is one entry handed over one press at a
// time: the position moves on after its last press.
bool livre_script() {
  while (etat.position_script < etat.script.size()) {
    const EvenementScript& e = etat.script[etat.position_script];
    const long poids = PoidsEvenement(e);
    const long rang = etat.deja_livres;
    if (++etat.deja_livres >= poids) {
      ++etat.position_script;
      etat.deja_livres = 0;
    }
    switch (e.sorte) {
      case EvenementScript::Sorte::Instantane:
        prends_instantane(e);
        continue;
      case EvenementScript::Sorte::Apres:
        etat.apres_restant = e.nombre;
        return false;
      case EvenementScript::Sorte::Touche:
        // An extended key's two codes arrive together: after reading the 0,
        // a key test sees the scan code at once.
        if (e.etendue) etat.clavier.push_back(0);
        etat.clavier.push_back(e.code);
        break;
      case EvenementScript::Sorte::Texte:
        if (poids == 0) continue;
        etat.clavier.push_back(static_cast<unsigned char>(e.texte[static_cast<std::size_t>(rang)]));
        break;
      case EvenementScript::Sorte::Souris:
        place_souris(e.x, e.y);
        etat.boutons = e.boutons;
        break;
    }
    ++etat.livres;
    if (etat.deja_livres != 0) return true;
    if (etat.position_script < etat.script.size() &&
        etat.script[etat.position_script].sorte == EvenementScript::Sorte::Apres) {
      etat.apres_restant = etat.script[etat.position_script++].nombre;
    }
    return true;
  }
  return false;
}

// Arms an `after` that opens the script, so that it counts from the start.
void arme_debut_script() {
  if (!etat.script.empty() && etat.script.front().sorte == EvenementScript::Sorte::Apres) {
    etat.apres_restant = etat.script.front().nombre;
    etat.position_script = 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up and end

void InstallePlateforme(std::unique_ptr<Plateforme> nouvelle) {
  if (!nouvelle) return;
  etat.plateforme = std::move(nouvelle);
  etat.fenetre = etat.plateforme->EntreeReelle();
  etat.prochain_pompage_ms = 0;
  etat.tests_par_lecture_plafond = etat.plateforme->HorlogeCouteuse() ? tests_par_lecture_max : tests_par_lecture_min;
  etat.plateforme->PoseTitre(titre_fenetre());
}

Plateforme& PlateformeActive() { return plateforme(); }

void InitPlateforme() {
  FermeTrace();
  FermePeripheriques();
  etat = EtatPlateforme{};
  InitOptionsHote();
}

int DemarrePlateforme(int argc, char** argv, const DescriptionProgramme& programme, FabriquePlateforme fenetre,
                      std::vector<std::string>& arguments) {
  const std::string& titre = programme.nom;
  etat.titre = titre;
  std::string erreur;
  OptionsPlateforme options;
  if (!LisOptions(argc, argv, programme, options, arguments, erreur)) {
    message_erreur(erreur);
    return 2;
  }
  if (options.aide || options.version) {
    std::fputs(options.aide ? AideOptions(programme).c_str() : (VersionProgramme(titre) + "\n").c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  std::vector<EvenementScript> script;
  if (!options.script.empty()) {
    LectureFichier entree(options.script, SorteFichier::Tube);
    if (!entree.ouvert()) {
      message_erreur("script introuvable: " + options.script);
      return 2;
    }
    if (!AnalyseScript(entree, script, erreur)) {
      message_erreur("script " + options.script + ", " + erreur);
      return 2;
    }
  }
  if (!options.trace.empty() && !OuvreTrace(options.trace)) {
    message_erreur("impossible de créer la trace " + options.trace);
    return 2;
  }
  OptionsHote = options;
  if (options.headless || fenetre == nullptr) {
    InstallePlateforme(CreePlateformeHeadless(titre));
  } else {
    InstallePlateforme(fenetre(titre));
    etat.fenetre_demandee = true;
    // Only a window waits for its user (a batch run is headless): a signal
    // ends anything else as it always did.
    if (etat.fenetre) arme_signaux();
  }
  PoseAllure(options.allure);
  PoseScript(std::move(script));
  relie_bibliotheque_graphique();
  return -1;
}

// ---------------------------------------------------------------------------
// Script

void PoseScript(std::vector<EvenementScript> evenements) {
  etat.script = std::move(evenements);
  etat.position_script = 0;
  etat.deja_livres = 0;
  etat.apres_restant = -1;
  arme_debut_script();
}

bool ScriptEnCours() { return etat.position_script < etat.script.size(); }

// ---------------------------------------------------------------------------
// Keyboard

bool ToucheEnAttente() {
  if (etat.apres_restant >= 0) {
    if (etat.apres_restant == 0) {
      etat.apres_restant = -1;
      livre_script();
    } else {
      --etat.apres_restant;
    }
  }
  // The clock is read on one key test in tests_par_lecture: a test costs a
  // few ns. Where a reading costs a few hundred (the browser), the stride
  // doubles while two readings fall within the same millisecond and is
  // divided by the milliseconds between them when they are further apart (a
  // computation grown slower is followed at once), so that a fast computation
  // reads the clock about once a millisecond; elsewhere it stays at one test
  // in eight.
  if (etat.fenetre && ++etat.tests_sans_horloge >= etat.tests_par_lecture) {
    etat.tests_sans_horloge = 0;
    const std::int64_t maintenant = etat.plateforme->Millisecondes();
    const std::int64_t ecart = maintenant - etat.derniere_lecture_ms;
    etat.derniere_lecture_ms = maintenant;
    if (ecart == 0) {
      etat.tests_par_lecture = std::min(2 * etat.tests_par_lecture, etat.tests_par_lecture_plafond);
    } else if (ecart > 1) {
      const auto diviseur = static_cast<unsigned>(std::min<std::int64_t>(ecart, tests_par_lecture_max));
      etat.tests_par_lecture = std::max(etat.tests_par_lecture / diviseur, tests_par_lecture_min);
    }
    if (maintenant >= etat.prochain_pompage_ms) {
      etat.prochain_pompage_ms = maintenant + periode_pompage_ms;
      traite_evenements_hote();
      presente(true);
    }
  }
  return !etat.clavier.empty();
}

bool ToucheEnCalcul() {
  if (ToucheEnAttente()) return true;
  // An endless computation goes on while the waits within it (its menus and
  // alerts) take the script's events.
  const bool servi = etat.livres != etat.livres_au_test;
  etat.livres_au_test = etat.livres;
  if (etat.fenetre || etat.apres_restant >= 0 || etat.calcul_fini || servi) return false;
  // The screen as the next wait would have shown it.
  while (etat.position_script < etat.script.size() &&
         etat.script[etat.position_script].sorte == EvenementScript::Sorte::Instantane) {
    prends_instantane(etat.script[etat.position_script++]);
  }
  message_erreur(etat.script.empty() ? "aucune entrée: un calcul sans fin teste le clavier sans script"
                 : !ScriptEnCours()  ? "script épuisé pendant un calcul sans fin"
                                     : "calcul sans fin: le script ne lui donne rien avant sa fin (un after avant "
                                       "la touche qui l'arrête, ou une durée plus courte)");
  TermineProgramme(statut_script_epuise);
}

void AnnonceCalcul(bool fin_atteignable) {
  etat.calcul_fini = fin_atteignable;
  etat.livres_au_test = etat.livres;
}

int LisTouche() {
  while (!ToucheEnAttente()) AttendsEntree();
  const int code = etat.clavier.front();
  etat.clavier.pop_front();
  return code;
}

void AttendsEntree() {
  Plateforme& p = plateforme();
  presente(true);
  if (ScriptEnCours()) {
    if (etat.fenetre && p.Millisecondes() >= etat.prochain_pompage_ms) {
      etat.prochain_pompage_ms = p.Millisecondes() + periode_pompage_ms;
      traite_evenements_hote();  // closing the window still counts
    }
    if (!etat.fenetre) p.AttendsHote(attente_max_ms);
    if (etat.apres_restant >= 0) return;
    if (livre_script()) return;
  }
  if (ScriptEnCours() || etat.apres_restant >= 0) return;
  if (!etat.fenetre) {
    message_erreur(etat.script.empty() ? "aucune entrée: le programme attend une touche sans script"
                                       : "script épuisé: le programme attend encore une entrée");
    TermineProgramme(statut_script_epuise);
  }
  // Real input: sleep until the next host event (or the frame is due).
  etat.tests_par_lecture = tests_par_lecture_min;
  p.EntreeAttendue();
  p.AttendsHote(attente_avant_image());
  traite_evenements_hote();
  etat.prochain_pompage_ms = p.Millisecondes() + periode_pompage_ms;
  presente(true);
}

// ---------------------------------------------------------------------------
// Time

void Delai(int delai_ms) {
  Plateforme& p = plateforme();
  presente(false);
  if (delai_ms <= 0) return;
  if (!etat.fenetre) {
    p.Dors(delai_ms);
    return;
  }
  const std::int64_t fin = p.Millisecondes() + delai_ms;
  for (;;) {
    const std::int64_t reste = fin - p.Millisecondes();
    if (reste <= 0) break;
    const int image = attente_avant_image();
    p.AttendsHote(static_cast<int>(image < 0 ? reste : std::min<std::int64_t>(reste, image)));
    traite_evenements_hote();
    presente(true);
  }
  etat.prochain_pompage_ms = p.Millisecondes() + periode_pompage_ms;
}

std::int64_t Millisecondes() { return plateforme().Millisecondes(); }

// ---------------------------------------------------------------------------
// Mouse driver

bool SourisInitialise() {
  if (OptionsHote.sans_souris) return false;
  etat.compteur_souris = -1;
  place_souris(etat.largeur / 2, etat.hauteur / 2);
  return true;
}

void SourisAffiche() {
  if (etat.compteur_souris < 0) ++etat.compteur_souris;
}

void SourisMasque() { --etat.compteur_souris; }

void SourisLit(int& x, int& y, int& boutons) {
  x = etat.souris_x;
  y = etat.souris_y;
  boutons = etat.boutons | etat.boutons_tapes;
  etat.boutons_tapes = 0;
}

void SourisPositionne(int x, int y) {
  place_souris(x, y);
  if (etat.fenetre && !ScriptEnCours()) plateforme().PlacePointeur(etat.souris_x, etat.souris_y);
}

int SourisCompteur() { return etat.compteur_souris; }

// ---------------------------------------------------------------------------
// Screen

namespace {

// A window was asked for and there is no display: said once, in one line.
void signale_absence_ecran() {
  if (!etat.fenetre_demandee || etat.absence_ecran_signalee || plateforme().EcranDisponible()) return;
  etat.absence_ecran_signalee = true;
  message_erreur("aucun affichage graphique trouvé (ni X11 ni Wayland); pour un écran virtuel: xvfb-run -a " +
                 etat.titre + " ..., ou --headless avec un script");
}

}  // namespace

bool EcranDisponible() {
  signale_absence_ecran();
  return plateforme().EcranDisponible();
}

bool OuvreEcranGraphique(int largeur, int hauteur) {
  if (largeur <= 0 || hauteur <= 0) return false;
  if (!plateforme().OuvreEcran(largeur, hauteur)) {
    signale_absence_ecran();
    return false;
  }
  etat.graphique = true;
  etat.largeur = largeur;
  etat.hauteur = hauteur;
  etat.lignes_texte.clear();
  place_souris(etat.souris_x, etat.souris_y);
  etat.derniere_presentation_ms = std::numeric_limits<std::int64_t>::min() / 2;
  etat.presente_une_fois = false;
  return true;
}

void FermeEcranGraphique() {
  if (!etat.graphique) return;
  plateforme().FermeEcran();
  etat.graphique = false;
  etat.largeur = largeur_texte;
  etat.hauteur = hauteur_texte;
  place_souris(etat.souris_x, etat.souris_y);
}

bool EnModeGraphique() { return etat.graphique; }

VueEcran EcranCourant() {
  const VueEcran vue = bgi::LisVueEcran();
  if (vue.pixels == nullptr || vue.largeur <= 0 || vue.hauteur <= 0) return VueEcran{};
  return vue;
}

void PresenteEcran() { presente(false); }

// ---------------------------------------------------------------------------
// Console

void EcritConsole(const Chaine& ligne) {
  // With --export=- standard output carries the CSV rows alone.
  std::FILE* const sortie = OptionsHote.console_sur_erreur ? stderr : stdout;
  std::fputs(Cp437VersUtf8(ligne, false).c_str(), sortie);
  std::fputc('\n', sortie);
  std::fflush(sortie);
  TraceConsole(ligne);
  if (!etat.graphique) note_ligne_texte(ligne);
}

void EcritConsoleErreur(const Chaine& ligne) {
  std::fflush(stdout);
  std::fputs(Cp437VersUtf8(ligne, false).c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  TraceConsole(ligne);
  if (!etat.graphique) note_ligne_texte(ligne);
}

// ---------------------------------------------------------------------------
// Memory and disk

std::int64_t PlusGrandBlocLibre() {
  if (OptionsHote.memoire_octets) return *OptionsHote.memoire_octets;
  constexpr std::int64_t plafond = std::numeric_limits<std::int32_t>::max();
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long taille_page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || taille_page <= 0) return plafond;
  const std::int64_t octets = static_cast<std::int64_t>(pages) * taille_page;
  return std::min(octets, plafond);
}

std::int64_t EspaceDisqueLibre(const std::string& repertoire) {
  std::error_code ec;
  const std::filesystem::path chemin = repertoire.empty() ? std::filesystem::path(".") : std::filesystem::path(repertoire);
  if (!std::filesystem::is_directory(chemin, ec)) return -1;
  if (OptionsHote.disque_libre_octets) return *OptionsHote.disque_libre_octets;
  const std::filesystem::space_info info = std::filesystem::space(chemin, ec);
  if (ec) return -1;
  constexpr std::uintmax_t plafond = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(std::min(info.available, plafond));
}

}  // namespace vorn
