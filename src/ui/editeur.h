// The key logic and the screen positions of the line editor, as pure
// functions; SaisieLigne (ui/saisie.h) draws what they decide.
//
// The editor works on one buffer: a fixed prefix followed by the user's text,
// at most 237 characters (three rows of 79). The cursor counts the characters
// before the insertion point and never enters the prefix. Typing at the end
// stops at 236 characters; inserting inside the text may reach 237, beyond
// which the last character is dropped.
#pragma once

#include "base/types.h"
#include "platform/touches.h"

namespace vorn {

constexpr int CaracteresParRangee = 79;
constexpr int LongueurMaxTampon = 3 * CaracteresParRangee;  // 237
constexpr int LongueurMaxFrappe = LongueurMaxTampon - 1;     // 236, typing at the end

// The editor answers Left, Right and Del (extended), Enter, Backspace and Esc
// (platform/touches.h).

// True for exactly the characters the user may type (code page 437).
bool CaractereAccepte(unsigned char c);

struct EditeurLigne {
  Chaine Tampon;            // prefix then text, at most LongueurMaxTampon
  int LongueurPrefixe = 0;  // characters of the prefix kept in Tampon
  int Curseur = 0;          // LongueurPrefixe .. Tampon.size()
};

// Buffer prefix + initial, cut to LongueurMaxTampon (a long prefix is cut as
// well); the cursor at the end.
EditeurLigne OuvreEditeur(const Chaine& prefixe, const Chaine& initial);

// The text after the prefix.
Chaine TexteEdite(const EditeurLigne& e);

enum class EffetTouche {
  Aucun,           // nothing changed
  AjouteFin,       // one character appended: draw it at index Curseur - 1
  EffaceFin,       // the last character removed: erase Efface at index Curseur
  DeplaceCurseur,  // only the cursor moved
  Redessine,       // rows and caret to be drawn again
  Valide,          // Enter: editing is over
};

struct ResultatTouche {
  EffetTouche Effet = EffetTouche::Aucun;
  unsigned char Efface = 0;  // the removed character, for EffaceFin
};

// Apply one key: a character (etendue false) or the scan code of an extended
// key (etendue true).
ResultatTouche AppliqueTouche(EditeurLigne& e, bool etendue, unsigned char code);

// Screen positions in the band; max_y is the largest y of the screen. Text is
// drawn left-justified and vertically centred at these points.
struct PointEcran {
  int x = 0;
  int y = 0;
};
// The character of 0-based index b of the buffer.
PointEcran PositionCaractere(int b, int max_y);
// The caret "^" under the insertion point p (a character count).
PointEcran PositionCaret(int p, int max_y);
// The vertical centre of row r (0, 1, 2) of the edit rows.
int CentreRangee(int r, int max_y);

}  // namespace vorn
