// The trace file: one FILE handle, each line flushed as soon as it is written so
// that the trace is complete even when the program ends abruptly.
#include "platform/trace.h"

#include <cstdio>

#include <unistd.h>

#include "base/cp437.h"
#include "base/ouverture.h"

namespace vorn {

namespace {

std::FILE* fichier_trace = nullptr;

void ecris_ligne(const std::string& ligne) {
  if (fichier_trace == nullptr) return;
  std::fputs(ligne.c_str(), fichier_trace);
  std::fputc('\n', fichier_trace);
  std::fflush(fichier_trace);
}

}  // namespace

bool OuvreTrace(const std::string& chemin) {
  FermeTrace();
  // A pipe with a reader is a fine trace; without one it is refused at once.
  fichier_trace = OuvreFlux(chemin, "w", SorteFichier::Tube);
  return fichier_trace != nullptr;
}

void FermeTrace() {
  if (fichier_trace != nullptr) std::fclose(fichier_trace);
  fichier_trace = nullptr;
}

bool TraceOuverte() { return fichier_trace != nullptr; }

bool TraceVers(int descripteur) {
  FermeTrace();
  const int copie = ::dup(descripteur);
  if (copie < 0) return false;
  fichier_trace = ::fdopen(copie, "w");
  if (fichier_trace == nullptr) ::close(copie);
  return fichier_trace != nullptr;
}

void TraceLignes(const std::string& lignes) {
  if (fichier_trace == nullptr || lignes.empty()) return;
  std::fwrite(lignes.data(), 1, lignes.size(), fichier_trace);
  std::fflush(fichier_trace);
}

std::string ChaineTrace(const Chaine& texte, bool glyphes) {
  const std::string utf8 = Cp437VersUtf8(texte, glyphes);
  std::string resultat = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') resultat += '\\';
    resultat += c;
  }
  resultat += '"';
  return resultat;
}

void TraceTexte(int x, int y, const Chaine& texte) {
  if (fichier_trace == nullptr) return;
  ecris_ligne("text " + std::to_string(x) + " " + std::to_string(y) + " " + ChaineTrace(texte, true));
}

void TraceConsole(const Chaine& ligne) {
  if (fichier_trace == nullptr) return;
  ecris_ligne("console " + ChaineTrace(ligne, false));
}

void TraceSortie(int code) { ecris_ligne("exit " + std::to_string(code)); }

void TraceAllure(int allure, int mesure) {
  ecris_ligne("pace " + std::to_string(allure) + " " + std::to_string(mesure));
}

void TraceCodeNatifRefuse() { ecris_ligne("native-code refused"); }

}  // namespace vorn
