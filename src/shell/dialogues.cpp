// Method and end-time dialogs.
#include "shell/dialogues.h"

#include <string>
#include <vector>

#include "problem/probleme.h"
#include "ui/choix_impose.h"
#include "ui/fenetres.h"
#include "ui/saisie.h"

namespace vorn {

namespace {

// Row 0 of ReseauConditions holds the start times, in slots 1 to NbConditions, capped at
// MaxReseau. With no set, any end time passes.
bool duree_acceptable(const Probleme& p) {
  for (int j = 1; j <= p.NbConditions && j <= MaxReseau; ++j) {
    if (p.TempsFinal < p.ReseauConditions[0][j]) return false;
  }
  return true;
}

}  // namespace

void DialogueMethode() {
  Probleme& p = LeProbleme;
  Menu methode;
  std::vector<Chaine> methodes;
  Chaine touches;
  for (const MethodeIntegration& m : MethodesIntegration) {
    methodes.emplace_back(m.article);
    touches += m.touche;
  }
  // The method's number serves as the starting row, while the answer is used as a 1-based table
  // position, so numbers must follow table order. An unknown number starts on the first entry.
  const int courant = MethodeDeNumero(p.Methode) != nullptr ? p.Methode : MethodesIntegration[0].numero;
  // vorn1 sits the menu a little higher.
  InitMenu(25, Ordre == 2 ? 95 : 85, "Methode d\"integr.", methodes, courant, touches, methode);
  AfficheMenu(methode);
  const MethodeIntegration& choisie = MethodesIntegration[static_cast<std::size_t>(ChoixMenuImpose(methode) - 1)];
  p.Methode = choisie.numero;
  p.NomMethode = choisie.nom;
  if (choisie.iterations) {
    std::vector<Chaine> articles;
    for (int n = MinIterations; n <= MaxIterations; ++n) articles.push_back(std::to_string(n));
    Menu iterations;
    // Row 1 stands for 2 iterations, so 5 starts on row 4; a count out of range starts on row 1.
    const int actuel = p.NbIterations >= MinIterations && p.NbIterations <= MaxIterations ? p.NbIterations - 1 : 1;
    InitMenu(60, 150, "Nombre d\"iteration:", articles, actuel, "23456789", iterations);
    AfficheMenu(iterations);
    // Inverse of the row computed above: row 4 gives 5. Both offsets hold only while MinIterations
    // is 2.
    p.NbIterations = static_cast<Integer16>(ChoixMenuImpose(iterations) + 1);
    RetireMenu(iterations);
  }
  RetireMenu(methode);
}

void DialogueDuree() {
  Probleme& p = LeProbleme;
  do {
    // Writes straight into the problem, where the test reads it: with start times 0 and 5, 3 is
    // asked again and 5 passes.
    SaisieValeur("Le calcul s'arretera lorsque t vaut:", "", p.TempsFinal);
  } while (!duree_acceptable(p));
}

}  // namespace vorn
