// The print menu and its jobs. Every block goes through ImprimeLignes, so
// each one starts with the printer reset; the first write that finds the
// printer not ready, or fails, ends the job.
#include "analysis/impression.h"

#include "bgi/bgi.h"
#include "devices/imprimante.h"
#include "base/cp437.h"
#include "platform/plateforme.h"
#include "problem/probleme.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

constexpr int attentes_imprimante_ms[] = {10, 100, 1000};

enum Travail { GraphiqueSeul = 1, GraphiqueCommente = 2, DonneesProbleme = 3, Tout = 4 };

// True when the job failed.
bool envoie(const EnvoisImprimante& envois) {
  for (std::size_t i = 0; i < envois.NombreEnvois(); ++i) {
    ToucheEnAttente();  // the window keeps being answered while a slow printer takes the bytes
    if (!ImprimantePrete()) return true;
    if (!EcritImprimante(envois.Envoi(i))) return true;
  }
  return false;
}

bool donnees() {
  for (const std::vector<Chaine>& bloc : BlocsDonnees(LeProbleme)) {
    if (ImprimeLignes(bloc)) return true;
  }
  return false;
}

bool commentaire() { return envoie(EnvoisCommentaire(LeProbleme.Commentaire)); }

bool graphique_commente() { return CopieEcranImprimante() || ImprimeLignes(LignesGraphiqueCommente(LeProbleme)); }

// The job after its title; true when it failed.
bool imprime(int travail, const Chaine& titre) {
  const bool avec_donnees = travail == DonneesProbleme || travail == Tout;
  const std::vector<Chaine> lignes_titre = LignesTitre(titre, avec_donnees);
  if (!lignes_titre.empty() && ImprimeLignes(lignes_titre)) return true;
  switch (travail) {
    case GraphiqueSeul: return CopieEcranImprimante();
    case GraphiqueCommente: return graphique_commente();
    case DonneesProbleme: return donnees() || commentaire();
    default: return donnees() || graphique_commente() || commentaire();
  }
}

}  // namespace

bool ImprimantePrete() {
  if (EtatImprimante() == ImprimanteEnLigne) return true;
  for (const int attente_ms : attentes_imprimante_ms) {
    Delai(attente_ms);
    if (EtatImprimante() == ImprimanteEnLigne) return true;
  }
  return false;
}

bool ImprimeLignes(const std::vector<Chaine>& lignes) { return envoie(EnvoisLignes(lignes)); }

bool CopieEcranImprimante() {
  return envoie(EnvoisCopieEcran(EcranCourant()));
}

void ErreurImprimante() {
  AfficheMessage(50, 50, "ALERTE!",
                 {"Erreur imprimante:", "pas de papier ou connection", "non etablie.",
                  "Esc ou clic pour revenir au menu"});
}

Chaine DemandeTitre() { return SaisieLigne("Titre du probleme ?", "Titre:", ""); }

void MenuImpression(Menu& analyse) {
  Menu menu;
  InitMenu(160, 50, "Imprimer:", {"Graphique seul", "graphique Commente", "Donnees probleme", "Tout"}, Tout, "gcdt",
           menu);
  menu.NumeroAide = 10;
  AfficheMenu(menu);
  const int choix = ChoixMenu(menu);
  RetireMenu(menu);
  RetireMenu(analyse);
  if (choix != 0) {
    const Chaine titre = DemandeTitre();
    const bool echec = imprime(choix, titre);
    // The virtual printer draws its page now; a page it could not write is
    // a failed job too.
    const bool page = FinImpression(VersUtf8(LeProbleme.RepertoireProblemes));
    if (echec || !page) ErreurImprimante();
  }
  analyse.SurbrillanceAffichee = false;
  AfficheMenu(analyse);
}

}  // namespace vorn
