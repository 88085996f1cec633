// The plotter menu. The trace is encoded whole (devices/traceur.h), then sent
// byte by byte; the wait for clear-to-send polls the line through the
// platform's delay, so a headless run takes no real time.
#include "analysis/menu_traceur.h"

#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "devices/traceur.h"
#include "base/cp437.h"
#include "platform/plateforme.h"
#include "problem/probleme.h"
#include "ui/editeur.h"
#include "ui/fenetres.h"

namespace vorn {

namespace {

constexpr int attente_cts_max_ms = 10000;
constexpr int pas_attente_cts_ms = 10;

void connexion_non_etablie() {
  AfficheMessage(50, 50, "ALERTE!", {"Connexion non \x82tablie", "avec le traceur.", "Esc pour retourner au menu"});
}

// Esc typed while waiting (other keys are dropped: the plot owns the keyboard).
bool echap_tape() {
  while (ToucheEnAttente()) {
    if (LisTouche() == CaractereEchap) return true;
  }
  return false;
}

void menu_vitesse() {
  std::vector<Chaine> articles;
  for (const VitesseSerie& v : VitessesSerie) articles.emplace_back(v.nom);
  Menu menu;
  InitMenu(85, 85, "Vitesse", articles, 1, "9421631", menu);
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  if (choix > 0) ParametreSerie = VitessesSerie[static_cast<std::size_t>(choix - 1)].parametre;
}

// True when the plot failed.
bool trace(bool monochrome) {
  if (OuvreTraceur()) return true;
  return EnvoieTexte(TraceEcran(EcranCourant(), monochrome, bgi::MaxCouleur()));
}

}  // namespace

bool EnvoieOctet(std::uint8_t octet) {
  // A plot takes minutes on a real line: the window keeps being answered
  // (keys typed meanwhile wait in the keyboard buffer).
  ToucheEnAttente();
  const std::int64_t limite = Millisecondes() + attente_cts_max_ms;
  for (;;) {
    if (CtsSerie()) {
      const int envoye = EcritSerie(octet);
      if (envoye > 0) return false;
      if (envoye < 0) return true;
    }
    if (Millisecondes() >= limite || echap_tape()) return true;
    Delai(pas_attente_cts_ms);
  }
}

bool EnvoieTexte(const Chaine& texte) {
  for (const char c : texte) {
    if (EnvoieOctet(static_cast<std::uint8_t>(c))) return true;
  }
  return false;
}

bool OuvreTraceur() {
  if (!CtsSerie()) return true;
  ReglageSerie reglage;
  reglage.bauds = BaudsSerie(ParametreSerie);
  reglage.bits_donnees = BitsDonneesSerie(ParametreSerie);
  reglage.bits_arret = BitsArretSerie(ParametreSerie);
  reglage.parite = PariteSerie(ParametreSerie);
  if (!InitialiseSerie(reglage)) return true;
  return EnvoieTexte(InitialisationTraceur);
}

void MenuTraceur() {
  Menu menu;
  InitMenu(85, 85, "Traceur", {"Vitesse transmission", "Trac\x82 monochrome", "trac\x82 Couleur (tr\x82s long!)"}, 2,
           "vtc", menu);
  menu.NumeroAide = 9;
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  if (choix == 1) {
    menu_vitesse();
  } else if (choix == 2 || choix == 3) {
    const bool echec = trace(choix == 2);
    // The virtual plotter draws its sheet now; one it could not write is a
    // failed plot too.
    const bool feuille = FinTrace(VersUtf8(LeProbleme.RepertoireProblemes));
    if (echec || !feuille) connexion_non_etablie();
  }
}

}  // namespace vorn
