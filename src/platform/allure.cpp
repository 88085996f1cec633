// The pace of a run: AllureTrace holds each drawn step to --pace steps a
// second (as fast as the machine by default), measures the rate, and Ctrl+F11
// and Ctrl+F12 halve and double it; the window title shows it.
#include "platform/etat_plateforme.h"

#include <algorithm>
#include <string>

#include "platform/options.h"
#include "platform/trace.h"

namespace vorn {

using namespace plateforme_interne;

namespace plateforme_interne {

// The window title: the program name and, when set, the pace.
std::string titre_fenetre() {
  if (etat.allure == 0) return etat.titre + " - allure: au plus vite";
  return etat.titre + " - allure: " + std::to_string(etat.allure) + " pas/s";
}

// Ctrl+F11 (sens -1) halves the pace, Ctrl+F12 (sens +1) doubles it. From the
// default (as fast as the machine) halving starts from the rate measured on
// the run, as a power of two; doubling past 65536 steps per second gives the
// default back. Never below 1 step per second. Sens 0 gives the default.
void change_allure(int sens) {
  constexpr int plafond_doublement = 65536;
  int nouvelle = etat.allure;
  if (sens == 0) {
    nouvelle = 0;
  } else if (sens < 0) {
    if (etat.allure == 0) {
      const int base = etat.mesure > 1 ? etat.mesure / 2 : 1024;
      nouvelle = 1;
      while (nouvelle * 2 <= base && nouvelle < plafond_doublement) nouvelle *= 2;
    } else {
      nouvelle = std::max(1, etat.allure / 2);
    }
  } else if (sens > 0 && etat.allure != 0) {
    nouvelle = etat.allure >= plafond_doublement ? 0 : etat.allure * 2;
  }
  if (nouvelle == etat.allure) return;
  TraceAllure(nouvelle, etat.mesure);
  PoseAllure(nouvelle);
}

}  // namespace plateforme_interne

void AllureTrace() {
  // At full speed the clock is read on one step in 64 only: a step may cost
  // well under a microsecond.
  ++etat.pas_mesures;
  if (etat.allure == 0 && (etat.pas_mesures & 63) != 0) return;
  Plateforme& p = plateforme();
  std::int64_t maintenant = p.Millisecondes();
  // A pause (a menu, a message) starts a new measure and a new schedule.
  constexpr std::int64_t pause_ms = 250;
  if (maintenant - etat.dernier_pas_ms > pause_ms) {
    etat.debut_mesure_ms = maintenant;
    etat.pas_mesures = 1;
    etat.prochain_pas_us = maintenant * 1000;
  }
  etat.dernier_pas_ms = maintenant;
  if (maintenant - etat.debut_mesure_ms >= 1000) {
    etat.mesure = static_cast<int>(etat.pas_mesures * 1000 / (maintenant - etat.debut_mesure_ms));
    etat.debut_mesure_ms = maintenant;
    etat.pas_mesures = 0;
  }
  if (etat.allure == 0) return;
  const std::int64_t periode_us = 1000000 / etat.allure;
  if (etat.prochain_pas_us < maintenant * 1000 - 1000 * pause_ms) etat.prochain_pas_us = maintenant * 1000;
  while (maintenant * 1000 < etat.prochain_pas_us) {
    const std::int64_t reste_ms = (etat.prochain_pas_us - maintenant * 1000 + 999) / 1000;
    if (!etat.fenetre) {
      p.Dors(static_cast<int>(reste_ms));
    } else {
      const int image = attente_avant_image();
      p.AttendsHote(static_cast<int>(image < 0 ? reste_ms : std::min<std::int64_t>(reste_ms, image)));
      traite_evenements_hote();
      presente(true);
      etat.prochain_pompage_ms = p.Millisecondes() + periode_pompage_ms;
    }
    maintenant = p.Millisecondes();
    if (etat.allure == 0) break;  // Ctrl+F12 back to full speed while waiting
  }
  etat.dernier_pas_ms = maintenant;
  etat.prochain_pas_us += periode_us;
}

int AllureCourante() { return etat.allure; }

void PoseAllure(int pas_par_seconde) {
  etat.allure = std::clamp(pas_par_seconde, 0, AllureMax);
  etat.prochain_pas_us = plateforme().Millisecondes() * 1000;
  plateforme().PoseTitre(titre_fenetre());
}

}  // namespace vorn
