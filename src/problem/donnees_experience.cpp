// The data file reader: lines, words, numbers. Every scan is bounded by the
// view it works on.
#include "problem/donnees_experience.h"

#include <cmath>
#include <limits>

#include "errors/texte_reel.h"

namespace vorn {

namespace {

// Longer lines are cut here before their words are sought, so a number straddling the limit is
// read from its remaining characters.
constexpr std::size_t LongueurLigneLue = 255;
constexpr char FinTexteDos = 26;

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// digit* from i; returns how many.
std::size_t chiffres(std::string_view t, std::size_t& i) {
  const std::size_t debut = i;
  while (i < t.size() && chiffre(t[i])) ++i;
  return i - debut;
}

// sign? (digit+ ("." digit*)? | "." digit+) (("E" | "e") sign? digit+)?
bool forme_nombre(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t avant = chiffres(t, i);
  std::size_t apres = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    apres = chiffres(t, i);
  }
  // A digit is needed on at least one side of the point: "5." and ".5" pass, "." and "+" do not.
  if (avant == 0 && apres == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (chiffres(t, i) == 0) return false;
  }
  // Anything left over, such as a tab or a second point, refuses the whole word.
  return i == t.size();
}

}  // namespace

MotsLigne ChercheMots(std::string_view ligne) {
  MotsLigne m;
  std::size_t i = 0;
  while (i < ligne.size() && ligne[i] == ' ') ++i;
  if (i == ligne.size()) return m;
  m.DebutMot1 = i + 1;
  while (i < ligne.size() && ligne[i] != ' ') ++i;
  // i is the 0-based index just past the word, which equals the 1-based position of its last
  // character: "  12 7" gives 3 and 4 for the first word, 6 and 6 for the second.
  m.FinMot1 = i;
  while (i < ligne.size() && ligne[i] == ' ') ++i;
  if (i == ligne.size()) return m;
  m.DebutMot2 = i + 1;
  while (i < ligne.size() && ligne[i] != ' ') ++i;
  m.FinMot2 = i;
  return m;
}

bool LisNombreMot(std::string_view mot, Extended& valeur) {
  if (!forme_nombre(mot)) return false;
  // from_chars takes no plus sign; the grammar has been checked already.
  const bool negatif = mot.front() == '-';
  if (mot.front() == '+' || negatif) mot.remove_prefix(1);
  Extended v = 0;
  // Working on v keeps valeur untouched on failure.
  if (!LisReelTexte(mot, v) || !reels::isfinite(v)) return false;
  valeur = negatif ? -v : v;
  return true;
}

PointsExperience LisPointsExperience(std::string_view texte) {
  if (const std::size_t fin = texte.find(FinTexteDos); fin != std::string_view::npos) texte = texte.substr(0, fin);
  PointsExperience points;
  constexpr Extended rien = std::numeric_limits<Extended>::quiet_NaN();
  while (!texte.empty()) {
    const std::size_t fin = texte.find('\n');
    std::string_view ligne = texte.substr(0, fin);
    // A final LF leaves nothing to read and adds no point: "1 2\n" gives one point, "1 2\n\n" two.
    texte = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    ligne = ligne.substr(0, LongueurLigneLue);
    const MotsLigne m = ChercheMots(ligne);
    Extended x = rien, y = rien;
    // Testing DebutMot2 first matters: on a blank line DebutMot1 is 0 and DebutMot1 - 1 would wrap
    // around.
    if (m.DebutMot2 == 0 || !LisNombreMot(ligne.substr(m.DebutMot1 - 1, m.FinMot1 - m.DebutMot1 + 1), x) ||
        !LisNombreMot(ligne.substr(m.DebutMot2 - 1, m.FinMot2 - m.DebutMot2 + 1), y)) {
      // With "1 abc", x already holds 1, so both are reset.
      x = y = rien;
    }
    points.Abscisses.push_back(x);
    points.Ordonnees.push_back(y);
  }
  points.NbPointsExperience = points.Abscisses.size();
  return points;
}

}  // namespace vorn
