// The script parser: one line at a time into a flat list of events.
#include "platform/script.h"

#include <array>
#include <charconv>
#include <cctype>
#include <limits>
#include <streambuf>
#include <optional>

#include "base/cp437.h"
#include "platform/touches.h"
#include "render/format_fichier.h"

namespace vorn {

namespace {

// Turns the text of a test script into the events a run replays. AnalyseScript cuts the stream
// into numbered lines and hands each to AnalyseLigneScript, which isolates the command word,
// checks its arguments and appends one event, or none for a blank or comment line. A branch
// appends only once its checks have passed, so a refused line adds nothing, while events of
// earlier lines stay in the vector. Failure is a false result with a French message, which
// AnalyseScript prefixes with the line number. No state survives between calls.
struct BoutonsNommes {
  std::string_view nom;
  int boutons;
};
// The values are the button bits of plateforme.h added up: "both" is left 1 + right 2 = 3,
// "left+middle" is 1 + 4 = 5.
constexpr std::array<BoutonsNommes, 6> boutons_nommes = {{
    {"none", 0}, {"left", 1}, {"right", 2}, {"middle", 4}, {"both", 3}, {"left+middle", 5},
}};

constexpr long repetitions_max = 100000;
constexpr long apres_max = 1000000000;
constexpr int coordonnee_max = 32767;

// Used for key and button names; command words are compared exactly, so "Type" is an unknown
// command. The casts matter because tolower is undefined for a negative char.
bool egal_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool espace(char c) { return c == ' ' || c == '\t'; }

// Splits on blanks.
std::vector<std::string_view> mots(std::string_view ligne) {
  // The words are views into `ligne`, valid only as long as its characters are; error messages
  // therefore copy them into strings.
  std::vector<std::string_view> resultat;
  std::size_t i = 0;
  while (i < ligne.size()) {
    while (i < ligne.size() && espace(ligne[i])) ++i;
    const std::size_t debut = i;
    while (i < ligne.size() && !espace(ligne[i])) ++i;
    if (i > debut) resultat.push_back(ligne.substr(debut, i - debut));
  }
  return resultat;
}

// entier := digit { digit }
std::optional<long> entier(std::string_view texte, long maximum) {
  long valeur = 0;
  // from_chars would accept a minus sign, and "-0" would then pass the range test as 0.
  if (texte.empty() || texte[0] == '+' || texte[0] == '-') return std::nullopt;
  const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  // The whole word must be digits: "12x" stops before the x and is refused, as is a number too big
  // for long.
  if (ec != std::errc{} || fin != texte.data() + texte.size() || valeur < 0 || valeur > maximum) return std::nullopt;
  return valeur;
}

// The flag is needed beside the code because scan codes overlap characters: 72 is Up when
// extended, "H" otherwise.
EvenementScript touche(int code, int numero, bool etendue = false) {
  EvenementScript e;
  e.sorte = EvenementScript::Sorte::Touche;
  e.code = code;
  e.etendue = etendue;
  e.ligne = numero;
  return e;
}

}  // namespace

// line := blank | "#" anything
//       | "type" " " TEXT
//       | "key" NAME [ COUNT ]
//       | "mouse" X Y [ BUTTONS ]
//       | "after" COUNT
//       | "snap" " " FILE
//       | "screenshot"
bool AnalyseLigneScript(std::string_view ligne, int numero, std::vector<EvenementScript>& evenements,
                        std::string& erreur) {
  // Trailing blanks are kept: they may be typed spaces. Only a CR goes.
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  std::size_t debut = 0;
  while (debut < ligne.size() && espace(ligne[debut])) ++debut;
  // A # opens a comment only as the first non-blank character; "type # a" types "# a".
  if (debut == ligne.size() || ligne[debut] == '#') return true;
  ligne.remove_prefix(debut);

  std::size_t fin_commande = 0;
  while (fin_commande < ligne.size() && !espace(ligne[fin_commande])) ++fin_commande;
  const std::string_view commande = ligne.substr(0, fin_commande);
  // The rest after exactly one blank: the text of "type" and the file of "snap".
  const std::string_view reste = fin_commande < ligne.size() ? ligne.substr(fin_commande + 1) : std::string_view{};
  // champs[0] is the command itself, so the counts tested below are one more than the number of
  // arguments.
  const std::vector<std::string_view> champs = mots(ligne);

  if (commande == "type") {
    if (reste.empty()) {
      erreur = "\"type\" sans texte";
      return false;
    }
    // AnalyseScript has already bounded the line; this protects direct callers.
    if (reste.size() > LongueurMaxLigneScript) {
      erreur = "ligne trop longue";
      return false;
    }
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Texte;
    e.ligne = numero;
    e.texte.reserve(reste.size());
    std::size_t position = 0;
    // DecodeUtf8 moves `position` past each character, which is what ends the loop.
    while (position < reste.size()) {
      char32_t c = 0;
      if (!DecodeUtf8(reste, position, c)) {
        erreur = "texte UTF-8 invalide après \"type\"";
        return false;
      }
      const int code = UnicodeVersCp437(c);
      // Zero is refused too, since in the keyboard buffer a 0 announces an extended key.
      if (code <= 0) {
        erreur = "caractère absent du clavier (page de code 437) après \"type\"";
        return false;
      }
      e.texte.push_back(static_cast<char>(code));
    }
    evenements.push_back(std::move(e));
    return true;
  }

  if (commande == "key") {
    if (champs.size() < 2 || champs.size() > 3) {
      erreur = "\"key\" attend un nom de touche et un nombre facultatif";
      return false;
    }
    const ToucheNommee* trouvee = nullptr;
    for (const ToucheNommee& t : TouchesNommees) {
      if (egal_sans_casse(t.nom, champs[1])) trouvee = &t;
    }
    if (trouvee == nullptr) {
      erreur = "touche inconnue \"" + std::string(champs[1]) + "\"";
      return false;
    }
    long fois = 1;
    if (champs.size() == 3) {
      const std::optional<long> n = entier(champs[2], repetitions_max);
      if (!n || *n < 1) {
        erreur = "nombre de répétitions invalide \"" + std::string(champs[2]) + "\"";
        return false;
      }
      fois = *n;
    }
    // Repetition stays a count in a single entry: "key Down 3" appends one event with fois = 3.
    EvenementScript e = touche(trouvee->code, numero, trouvee->etendue);
    e.fois = fois;
    evenements.push_back(e);
    return true;
  }

  if (commande == "mouse") {
    if (champs.size() < 3 || champs.size() > 4) {
      erreur = "\"mouse\" attend X Y et des boutons facultatifs";
      return false;
    }
    const std::optional<long> x = entier(champs[1], coordonnee_max);
    const std::optional<long> y = entier(champs[2], coordonnee_max);
    if (!x || !y) {
      erreur = "position de souris invalide";
      return false;
    }
    // Without a fourth word no button is held, whatever an earlier mouse line said.
    int boutons = 0;
    if (champs.size() == 4) {
      const BoutonsNommes* trouves = nullptr;
      for (const BoutonsNommes& b : boutons_nommes) {
        if (egal_sans_casse(b.nom, champs[3])) trouves = &b;
      }
      if (trouves == nullptr) {
        erreur = "boutons inconnus \"" + std::string(champs[3]) +
                 "\" (none, left, right, middle, both, left+middle)";
        return false;
      }
      boutons = trouves->boutons;
    }
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Souris;
    e.x = static_cast<int>(*x);
    e.y = static_cast<int>(*y);
    e.boutons = boutons;
    e.ligne = numero;
    evenements.push_back(e);
    return true;
  }

  if (commande == "after") {
    // Zero is accepted here, unlike the count of "key".
    const std::optional<long> n = champs.size() == 2 ? entier(champs[1], apres_max) : std::nullopt;
    if (!n) {
      erreur = "\"after\" attend un nombre de tests du clavier";
      return false;
    }
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Apres;
    e.nombre = *n;
    e.ligne = numero;
    evenements.push_back(e);
    return true;
  }

  if (commande == "snap") {
    // Taken from the raw rest, not from the split words, so a file name may contain blanks; only
    // those around it are dropped.
    std::string_view fichier = reste;
    while (!fichier.empty() && espace(fichier.back())) fichier.remove_suffix(1);
    while (!fichier.empty() && espace(fichier.front())) fichier.remove_prefix(1);
    // An empty name must not get through: an Instantane event without a file is what "screenshot"
    // produces.
    if (fichier.empty()) {
      erreur = "\"snap\" sans nom de fichier";
      return false;
    }
    if (FormatDuNom(fichier) != FormatFichier::Png) {
      erreur = "\"snap\" écrit une image .png, pas \"" + std::string(fichier) + "\"";
      return false;
    }
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Instantane;
    e.fichier = fichier;
    e.ligne = numero;
    evenements.push_back(e);
    return true;
  }

  if (commande == "screenshot") {
    std::string_view apres = reste;
    while (!apres.empty() && espace(apres.back())) apres.remove_suffix(1);
    if (!apres.empty()) {
      erreur = "\"screenshot\" ne prend pas d'argument";
      return false;
    }
    EvenementScript e;
    e.sorte = EvenementScript::Sorte::Instantane;  // no file: the window's screenshot
    e.ligne = numero;
    evenements.push_back(e);
    return true;
  }

  erreur = "commande inconnue \"" + std::string(commande) + "\" (type, key, mouse, after, snap ou screenshot)";
  return false;
}

// The cost of an event towards EvenementsMaxScript: "key Down 3" and "type abc" weigh 3 each,
// while an "after" weighs 1 whatever its number.
long PoidsEvenement(const EvenementScript& e) {
  switch (e.sorte) {
    case EvenementScript::Sorte::Touche:
      return e.fois;
    case EvenementScript::Sorte::Texte:
      return static_cast<long>(e.texte.size());
    default:
      return 1;
  }
}

// script := { line "\n" }
bool AnalyseScript(std::istream& entree, std::vector<EvenementScript>& evenements, std::string& erreur) {
  const auto refuse = [&](long numero, const std::string& message) {
    erreur = "ligne " + std::to_string(numero) + ": " + message;
    return false;
  };
  std::streambuf* tampon = entree.rdbuf();
  // A stream without a buffer counts as an empty script.
  if (tampon == nullptr) return true;
  std::string ligne;
  long numero = 0;
  long total = 0;
  // sgetc only looks at the next byte, so a final newline opens no extra line, and a last line
  // without one is still parsed.
  for (auto c = tampon->sgetc(); c != std::char_traits<char>::eof(); c = tampon->sgetc()) {
    ++numero;
    // One line, read no further than the bound.
    ligne.clear();
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = tampon->snextc()) {
      // Tested before adding the byte, so a line of exactly the maximum passes; a carriage return
      // counts.
      if (ligne.size() == LongueurMaxLigneScript) {
        return refuse(numero, "ligne trop longue (plus de " + std::to_string(LongueurMaxLigneScript) + " octets)");
      }
      ligne.push_back(static_cast<char>(c));
    }
    // The inner loop leaves the newline unread; unless it is consumed here, the outer loop would
    // see empty lines without end.
    if (c == '\n') tampon->sbumpc();
    if (numero > std::numeric_limits<int>::max()) return refuse(numero, "script trop long");
    const std::size_t avant = evenements.size();
    std::string message;
    if (!AnalyseLigneScript(ligne, static_cast<int>(numero), evenements, message)) return refuse(numero, message);
    for (std::size_t i = avant; i < evenements.size(); ++i) total += PoidsEvenement(evenements[i]);
    // Two separate bounds: `total` weighs the keystrokes read by this call, the size counts
    // entries, including those the caller's vector already held. Checking after each line keeps
    // `total` from growing far past its bound.
    if (total > EvenementsMaxScript || static_cast<long>(evenements.size()) > EntreesMaxScript) {
      // This line was already appended, so it is taken back to leave only the earlier lines'
      // events.
      evenements.resize(avant);
      return refuse(numero, "script trop long (plus de " + std::to_string(EvenementsMaxScript) +
                                " événements ou " + std::to_string(EntreesMaxScript) + " lignes d'événements)");
    }
  }
  return true;
}

}  // namespace vorn
