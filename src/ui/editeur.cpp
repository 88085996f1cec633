// Line editor logic: see editeur.h. Keep the accepted characters in step with
// the list of the editor's documentation (the circumflex appears twice there).
#include "ui/editeur.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

// The accepted characters, in code page 437: the letters of an AZERTY
// keyboard, digits, punctuation and é à ç è ² ê µ.
constexpr std::array<unsigned char, 128> caracteres_acceptes = [] {
  // Value-initialised, so the slots left over after the last character hold 0.
  std::array<unsigned char, 128> t{};
  const char* ascii =
      "azertyuiopqsdfghjklmwxcvbnAZERTYUIOPQSDFGHJKLMWXCVBN1234567890()'+-*/.^ \\_,;:!?[]";
  std::size_t n = 0;
  for (const char* p = ascii; *p; ++p) t[n++] = static_cast<unsigned char>(*p);
  t[n++] = 0x82;  // é
  t[n++] = 0x85;  // à
  t[n++] = 0x87;  // ç
  t[n++] = 0x8A;  // è
  t[n++] = '$';
  t[n++] = 0xFD;  // ²
  t[n++] = '&';
  t[n++] = '~';
  t[n++] = '#';
  t[n++] = '{';
  t[n++] = '}';
  t[n++] = 0x88;  // ê
  t[n++] = 0xE6;  // µ
  t[n++] = '=';
  t[n++] = '%';
  t[n++] = '<';
  t[n++] = '>';
  return t;
}();

}  // namespace

bool CaractereAccepte(unsigned char c) {
  // The table's unused slots are 0 and would otherwise make the search accept this code.
  if (c == 0) return false;
  return std::find(caracteres_acceptes.begin(), caracteres_acceptes.end(), c) !=
         caracteres_acceptes.end();
}

EditeurLigne OuvreEditeur(const Chaine& prefixe, const Chaine& initial) {
  EditeurLigne e;
  e.Tampon = (prefixe + initial).substr(0, LongueurMaxTampon);
  // The cut above may reach into the prefix itself, so its length is limited to what was kept.
  e.LongueurPrefixe = static_cast<int>(std::min(prefixe.size(), e.Tampon.size()));
  e.Curseur = static_cast<int>(e.Tampon.size());
  return e;
}

Chaine TexteEdite(const EditeurLigne& e) { return e.Tampon.substr(e.LongueurPrefixe); }

// Every branch keeps LongueurPrefixe <= Curseur <= Tampon.size(), so the prefix is never edited
// and TexteEdite can cut at it. The returned effect tells the caller what to redraw; an empty
// result goes with an unchanged line.
ResultatTouche AppliqueTouche(EditeurLigne& e, bool etendue, unsigned char code) {
  const int longueur = static_cast<int>(e.Tampon.size());
  if (etendue) {
    switch (code) {
      case ToucheGauche:
        if (e.Curseur <= e.LongueurPrefixe) return {};
        --e.Curseur;
        return {EffetTouche::DeplaceCurseur};
      case ToucheDroite:
        if (e.Curseur >= longueur) return {};
        ++e.Curseur;
        return {EffetTouche::DeplaceCurseur};
      case ToucheSuppr:
        if (e.Curseur >= longueur) return {};
        e.Tampon.erase(static_cast<std::size_t>(e.Curseur), 1);
        return {EffetTouche::Redessine};
      default:
        return {};
    }
  }
  switch (code) {
    case CaractereEntree:
      return {EffetTouche::Valide};
    case CaractereRetourArriere: {
      if (e.Curseur <= e.LongueurPrefixe) return {};
      // Noted before the cursor moves: only a deletion at the end can be shown by wiping one
      // character, and the erased code is returned for that. Elsewhere the tail shifts left and
      // the line is redrawn.
      const bool dernier = e.Curseur == longueur;
      --e.Curseur;
      const unsigned char efface = static_cast<unsigned char>(e.Tampon[e.Curseur]);
      e.Tampon.erase(static_cast<std::size_t>(e.Curseur), 1);
      if (dernier) return {EffetTouche::EffaceFin, efface};
      return {EffetTouche::Redessine};
    }
    case CaractereEchap:
      // Escape drops the typed text but keeps the prefix, and editing goes on.
      e.Tampon.resize(static_cast<std::size_t>(e.LongueurPrefixe));
      e.Curseur = e.LongueurPrefixe;
      return {EffetTouche::Redessine};
    default:
      break;
  }
  if (!CaractereAccepte(code)) return {};
  if (e.Curseur == longueur) {
    // Typing at the end stops at LongueurMaxFrappe, whereas an insertion is held to
    // LongueurMaxTampon.
    if (longueur >= LongueurMaxFrappe) return {};
    e.Tampon.push_back(static_cast<char>(code));
    ++e.Curseur;
    return {EffetTouche::AjouteFin};
  }
  e.Tampon.insert(static_cast<std::size_t>(e.Curseur), 1, static_cast<char>(code));
  ++e.Curseur;
  // A full buffer still takes an insertion, at the cost of its last character.
  if (static_cast<int>(e.Tampon.size()) > LongueurMaxTampon) e.Tampon.pop_back();
  return {EffetTouche::Redessine};
}

// With max_y = 479, rows 0, 1 and 2 are centred at 440, 454 and 468.
int CentreRangee(int r, int max_y) { return max_y - 39 + 14 * r; }

PointEcran PositionCaractere(int b, int max_y) {
  // Indexes past the third row stay on it and run on to the right.
  const int r = std::min(b / CaracteresParRangee, 2);
  return {8 * (b - CaracteresParRangee * r) + 1, CentreRangee(r, max_y)};
}

// A caret at a row's end stays there instead of jumping to the next row: p = 79 gives x = 630 on
// the first row, p = 80 gives x = 6 on the second, and likewise 158 and 159 for the second and
// third.
PointEcran PositionCaret(int p, int max_y) {
  if (p < 80) return {8 * p - 2, max_y - 32};
  if (p <= 158) return {8 * (p - 79) - 2, max_y - 18};
  return {8 * (p - 158) - 2, max_y - 4};
}

}  // namespace vorn
