// Problem files: record size and layout offset by offset, round trips, the
// field assignments of a load, refusal of damaged files with the problem left
// unchanged, and saving through a temporary file.
#include "problem/fichier_probleme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "problem/codage.h"
#include "problem/depart.h"

namespace vorn {
namespace {

// Chooses between the two record layouts at compile time; the same tests are built for each value
// of Ordre. A field's offsets differ because the Ordre 2 record holds seven initial values instead
// of four, one more parameter and the masses: the count after the initial values sits at 1024 + 7
// * 10 = 1094 there, and at 1024 + 4 * 10 = 1064 otherwise.
constexpr bool vorn2 = Ordre == 2;
// The largest std::size_t, so it can never be mistaken for a real offset; the loop over the
// alterations skips a row whose offset resolves to it.
constexpr std::size_t sans = static_cast<std::size_t>(-1);  // no such field in this program

// The offset of a field in this program's record.
constexpr std::size_t ici(std::size_t en_vorn2, std::size_t en_vorn1) { return vorn2 ? en_vorn2 : en_vorn1; }

// A problem with a distinct value in every stored field.
Probleme exemple() {
  // Starts from a copy of the global problem, so fields the file does not hold, such as
  // NbIterations, follow whatever the calling test has put there. Only the texts are set below;
  // the compiled formulas are still those of the copy.
  Probleme p = LeProbleme;
  // Equations are numbered from 1, hence the empty text in slot 0; TexteOrdonnee and StyleCourbe
  // are filled in the same way.
  p.TexteEquation = {"", "-x", "y*m", "sin(t)"};
  for (int k = 0; k < NbComposantes; ++k) {
    p.ConditionsInitiales[k] = 0.5L + k;
    // Row and column can both be read off the value: row 2, column 3 holds 203.25. The fractions
    // are exact in binary, so a transposed or shifted table shows up in a plain equality test.
    for (int j = 1; j <= MaxReseau; ++j) p.ReseauConditions[k][j] = k * 100 + j + 0.25L;
  }
  p.NbConditions = 3;
  p.TempsFinal = 42.5L;
  p.TexteAbscisse = "t";
  p.TexteOrdonnee = {"", "x", "y+z", "0", "0", "0"};
  // Curves 3 to 5 are therefore beyond the count: their "0" texts and style 1 above and below are
  // not written, and the record has zero bytes in their place.
  p.NbCourbes = 2;
  p.StyleCourbe = {0, 2, 4, 1, 1, 1};
  p.Pas = 0.1L;
  p.ModeTrace = 2;
  p.Vue = 2;
  p.Methode = 2;
  p.Xmin = -1;
  p.Xmax = 2;
  p.Ymin = -3;
  p.Ymax = 4;
  for (int i = 1; i <= NbParametresProbleme; ++i) {
    p.Parametres[i] = i * 1.5L;
    for (int j = 1; j <= MaxReseau; ++j) p.ReseauParametres[i][j] = i * 10 + j / 10.0L;
  }
  p.NbParametres = 4;
  // The hex escape takes as many hex digits as follow it; it stops here because 't' is not one.
  // The byte 0x82 is above 0x7F, so the comment also checks that such characters pass unchanged.
  p.Commentaire = "Oscillateur \x82tudi\x82";
  p.BorneInfX = -6;
  p.BorneSupX = 1;
  p.BorneInfY = -5;
  p.BorneSupY = 2;
  p.BorneInfZ = -4;
  p.BorneSupZ = 3;
  p.Precession = 0.25L;
  p.Nutation = 0.5L;
  p.RotationPropre = 0.75L;
  p.Graduation3D = false;
  p.GrilleXoy = true;
  p.GrilleXoz = false;
  p.GrilleYoz = true;
  p.TraceCadre = true;
  p.TraceAxes = false;
  p.Graduations = true;
  p.GrilleReperage = false;
  if constexpr (vorn2) {
    p.NbMasses = 2;
    for (int i = 1; i <= MaxMasses; ++i) {
      // Each of the four arrays has its own range, 1, 101, 201 and 301 onwards, so two arrays
      // stored in each other's place cannot compare equal. All fifteen slots are filled although
      // NbMasses is 2, since the record stores them all.
      p.ValeurMasse[i] = i;
      p.AbscisseMasse[i] = 100 + i;
      p.OrdonneeMasse[i] = 200 + i;
      p.CoteMasse[i] = 300 + i;
    }
  }
  return p;
}

// Uses the program's own encoder, so a comparison against it proves where a real is stored, not
// how; the hand-written bytes of 0.1 and the decoding test cover the format itself.
std::vector<std::uint8_t> octets_de(Extended x) {
  std::vector<std::uint8_t> o(TailleExtended);
  EncodeExtended(x, o.data());
  return o;
}

// No bounds check: position + taille must not go past the end of the record.
std::vector<std::uint8_t> extrait(const OctetsProbleme& octets, std::size_t position, std::size_t taille) {
  return {octets.begin() + static_cast<std::ptrdiff_t>(position),
          octets.begin() + static_cast<std::ptrdiff_t>(position + taille)};
}

void ecris_octets(const std::string& chemin, const std::uint8_t* octets, std::size_t taille) {
  // Opening truncates an existing file, so a shorter content leaves no tail of the previous one.
  // The stream is closed on return, before the caller reads the file back.
  std::ofstream f(chemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(octets), static_cast<std::streamsize>(taille));
}

std::vector<std::uint8_t> lis_octets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  // Stream buffer iterators hand over each byte raw, where formatted reading would skip those that
  // look like white space. A file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class FichierProbleme : public essais::AvecProbleme {};

TEST_F(FichierProbleme, RecordSize) {
  // The difference of 1042 bytes adds up from the fields: 30 for three more initial values, 300
  // for their network rows, 110 for one more parameter with its row, and 602 for NbMasses and four
  // arrays of fifteen reals.
  EXPECT_EQ(TailleEnregistrement, vorn2 ? 4808U : 3766U);
  EXPECT_STREQ(ExtensionProbleme, vorn2 ? ".pb2" : ".pb1");
}

TEST_F(FichierProbleme, RealsAtTheirOffsets) {
  const Probleme p = exemple();
  const OctetsProbleme octets = EncodeProbleme(p);
  struct Cas {
    const char* champ;
    std::size_t decalage;
    Extended valeur;
  };
  // The current initial values are stored t, x, y, z, u, v, w; the network rows
  // in state order.
  const int x = vorn2 ? 4 : 1;
  // Reals take 10 bytes and tables are stored row after row. With Ordre 2, ReseauConditions starts
  // at 1096 with row 0, so [1][1] is at 1096 + 100 = 1196; ReseauParametres starts at 3448 with
  // row 1, so [2][4] is at 3448 + 100 + 30 = 3578.
  const std::vector<Cas> cas = {
      {"t0", 1024, p.ConditionsInitiales[0]},
      {"x0", 1034, p.ConditionsInitiales[x]},
      {"z0", 1054, p.ConditionsInitiales[x + 2]},
      {"ReseauConditions[1][1]", ici(1196, 1166), p.ReseauConditions[1][1]},
      {"ReseauConditions[N][10]", ici(1786, 1456), p.ReseauConditions[DerniereComposante][10]},
      {"TempsFinal", ici(1796, 1466), p.TempsFinal},
      {"Xmin", ici(3368, 3038), p.Xmin},
      {"Ymax", ici(3398, 3068), p.Ymax},
      {"Parametres[1]", ici(3408, 3078), p.Parametres[1]},
      {"Parametres[3]", ici(3428, 3098), p.Parametres[3]},
      {"ReseauParametres[2][4]", ici(3578, 3238), p.ReseauParametres[2][4]},
      {"ReseauParametres[P][10]", ici(3838, 3398), p.ReseauParametres[NbParametresProbleme][10]},
      {"BorneInfX", ici(4108, 3668), p.BorneInfX},
      {"BorneSupZ", ici(4158, 3718), p.BorneSupZ},
      {"Precession", ici(4168, 3728), p.Precession},
      {"RotationPropre", ici(4188, 3748), p.RotationPropre},
  };
  for (const Cas& c : cas) EXPECT_EQ(extrait(octets, c.decalage, 10), octets_de(c.valeur)) << c.champ;
  if constexpr (vorn2) {
    // In memory components 1 to 3 are u, v, w and 4 to 6 are x, y, z, while the record puts x, y,
    // z first. Component 1 thus lands in the fifth slot, 1024 + 4 * 10 = 1064. The network rows
    // are not permuted this way.
    EXPECT_EQ(extrait(octets, 1064, 10), octets_de(p.ConditionsInitiales[1])) << "u0";
    EXPECT_EQ(extrait(octets, 1084, 10), octets_de(p.ConditionsInitiales[3])) << "w0";
    EXPECT_EQ(extrait(octets, 4208, 10), octets_de(p.ValeurMasse[1]));
    // Mass arrays start with index 1, so element 15 lies 14 * 10 = 140 bytes after the start of
    // its array.
    EXPECT_EQ(extrait(octets, 4358 + 140, 10), octets_de(p.AbscisseMasse[15]));
    EXPECT_EQ(extrait(octets, 4508 + 10, 10), octets_de(p.OrdonneeMasse[2]));
    EXPECT_EQ(extrait(octets, 4798, 10), octets_de(p.CoteMasse[15]));
  }
  // The step 0.1, written out by hand.
  EXPECT_EQ(extrait(octets, ici(3342, 3012), 10),
            (std::vector<std::uint8_t>{0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}));
}

TEST_F(FichierProbleme, IntegersBooleansAndTextsAtTheirOffsets) {
  const OctetsProbleme octets = EncodeProbleme(exemple());
  using V = std::vector<std::uint8_t>;
  struct Cas {
    const char* champ;
    std::size_t decalage;
    V attendu;
  };
  // Integers are two bytes, low byte first. A text takes 256 bytes: its length, then its
  // characters, then zeros. V(256, 0) is written with parentheses to mean 256 zero bytes; it shows
  // that slot 0 and the texts beyond NbCourbes are blanked instead of holding stray memory.
  const std::vector<Cas> cas = {
      {"non significatif", 0, V(256, 0)},
      {"TexteEquation[1]", 256, {2, '-', 'x', 0}},
      {"TexteEquation[3]", 768, {6, 's', 'i', 'n', '(', 't', ')', 0}},
      {"NbConditions", ici(1094, 1064), {3, 0}},
      {"TexteAbscisse", ici(1806, 1476), {1, 't', 0}},
      {"TexteOrdonnee[2]", ici(2318, 1988), {3, 'y', '+', 'z', 0}},
      {"TexteOrdonnee[3] hors NbCourbes", ici(2574, 2244), V(256, 0)},
      {"StyleCourbe[1..3]", ici(3352, 3022), {2, 0, 4, 0, 0, 0}},
      {"ModeTrace, Vue, Methode", ici(3362, 3032), {2, 0, 2, 0, 2, 0}},
      {"NbParametres", ici(3848, 3408), {4, 0}},
      {"Commentaire", ici(3850, 3410), {18, 'O', 's', 'c', 'i', 'l', 'l', 'a', 't', 'e', 'u', 'r', ' ',
                                        0x82, 't', 'u', 'd', 'i', 0x82, 0}},
      {"NbCourbes", ici(4106, 3666), {2, 0}},
      {"Graduation3D, GrilleXoy, GrilleXoz, GrilleYoz", ici(4198, 3758), {0, 1, 0, 1}},
      {"TraceCadre, TraceAxes, Graduations, GrilleReperage", ici(4202, 3762), {1, 0, 1, 0}},
  };
  // Only as many bytes as the row expects are compared. The 0 that closes each text row therefore
  // checks that the byte after the last character is cleared.
  for (const Cas& c : cas) EXPECT_EQ(extrait(octets, c.decalage, c.attendu.size()), c.attendu) << c.champ;
  if constexpr (vorn2) {
    // The extra parentheses keep the comma inside the braces from being taken as a macro argument
    // separator.
    EXPECT_EQ(extrait(octets, 4206, 2), (V{2, 0})) << "NbMasses";
  }
}

TEST_F(FichierProbleme, ByteForByteRoundTrip) {
  const Probleme p = exemple();
  const OctetsProbleme octets = EncodeProbleme(p);
  // Default-constructed and not a copy of p, so a field the decoder forgets cannot already hold
  // the right value.
  Probleme lu;
  ASSERT_EQ(DecodeProbleme(octets, lu), StatutProbleme::Correct);
  // Equal bytes are not enough alone: a field left out by encoder and decoder alike would still
  // match, so the main fields are compared one by one as well.
  EXPECT_EQ(EncodeProbleme(lu), octets);
  EXPECT_EQ(lu.TexteEquation, p.TexteEquation);
  EXPECT_EQ(lu.ConditionsInitiales, p.ConditionsInitiales);
  EXPECT_EQ(lu.ReseauConditions, p.ReseauConditions);
  EXPECT_EQ(lu.ReseauParametres, p.ReseauParametres);
  EXPECT_EQ(lu.Commentaire, p.Commentaire);
  // One element stands for the array: styles beyond NbCourbes are not written, so the whole arrays
  // need not agree.
  EXPECT_EQ(lu.StyleCourbe[2], 4);
  EXPECT_EQ(lu.Pas, p.Pas);
  if constexpr (vorn2) {
    EXPECT_EQ(lu.CoteMasse, p.CoteMasse);
  }
}

TEST_F(FichierProbleme, DecodingAHandWrittenRecord) {
  // Bytes are laid down without the encoder, so an error shared by both directions cannot cancel
  // out. All zeros already means empty texts, zero reals, false booleans and no masses; the counts
  // and codes posed below must be at least 1 for the record to be accepted.
  std::vector<std::uint8_t> octets(TailleEnregistrement, 0);
  const auto pose = [&octets](std::size_t position, std::initializer_list<std::uint8_t> valeurs) {
    std::copy(valeurs.begin(), valeurs.end(), octets.begin() + static_cast<std::ptrdiff_t>(position));
  };
  pose(256, {3, '2', '*', 'x'});
  // Low byte first: the mantissa has only its top bit set, which stands for 1, and the exponent
  // 0x3FFF is the bias itself, hence 1 * 2^0.
  pose(1024, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});           // t0 = 1
  // The last two bytes give 0xC000, the sign bit with exponent 0x4000, one above the bias: -(1 *
  // 2^1) = -2. Both offsets lead to ConditionsInitiales[1], through the reordering of the Ordre 2
  // record.
  pose(vorn2 ? 1064 : 1034, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0});  // u0 (x0 in vorn1) = -2
  pose(ici(1094, 1064), {1, 0});
  // Exponent 0x3FFB is 4 below the bias and the mantissa is 1.6 rounded in its last bit, so the
  // value is 1.6 / 16 = 0.1. The comparison with 0.1L is exact, which a value rounded to double
  // would fail.
  pose(ici(3342, 3012), {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F});
  pose(ici(3352, 3022), {3, 0});
  pose(ici(3362, 3032), {1, 0, 2, 0, 2, 0});
  pose(ici(3848, 3408), {1, 0});
  pose(ici(4106, 3666), {1, 0});
  // The second of the four one-byte booleans starting at 4202 or 3762; TraceCadre just before
  // stays 0, so a shift by one byte would swap the two results.
  pose(ici(4203, 3763), {1});
  Probleme lu;
  ASSERT_EQ(DecodeProbleme(octets, lu), StatutProbleme::Correct);
  EXPECT_EQ(lu.TexteEquation[1], "2*x");
  EXPECT_EQ(lu.TexteEquation[2], "");
  EXPECT_EQ(lu.ConditionsInitiales[0], 1.0L);
  EXPECT_EQ(lu.ConditionsInitiales[1], -2.0L);
  EXPECT_EQ(lu.Pas, 0.1L);
  EXPECT_EQ(lu.StyleCourbe[1], 3);
  EXPECT_EQ(lu.ModeTrace, 1);
  EXPECT_EQ(lu.Vue, 2);
  EXPECT_EQ(lu.Methode, 2);
  EXPECT_TRUE(lu.TraceAxes);
  EXPECT_FALSE(lu.TraceCadre);
}

TEST_F(FichierProbleme, LoadingReplacesTheStoredFields) {
  Probleme& p = LeProbleme;
  // Marks the global problem before the load, both in fields the file does not hold and in slots
  // beyond the counts of the example, to tell apart what the load sets, resets or leaves.
  p.NbIterations = 7;
  p.ReseauPas[2] = 0.5L;
  p.NbPas = 2;
  p.CouleurCourbe[1] = 12;
  p.EchellesAuto = true;
  p.TexteOrdonnee[4] = "x*x";
  p.StyleCourbe[4] = 3;
  p.GraduationX = 2.5L;
  if constexpr (vorn2) p.ValeurMasse[5] = -9;
  Probleme fichier = exemple();
  fichier.Xmin = 5;  // stored out of order
  fichier.Xmax = -5;
  fichier.BorneInfZ = 8;
  fichier.BorneSupZ = 7;
  Probleme lu;
  ASSERT_EQ(DecodeProbleme(EncodeProbleme(fichier), lu), StatutProbleme::Correct);
  // Decoding only fills lu; this second step writes into LeProbleme, compiles the texts and
  // derives the names.
  ASSERT_EQ(AppliqueEnregistrement(lu), StatutProbleme::Correct);

  EXPECT_EQ(p.TexteEquation[3], "sin(t)");
  // The record has only the text of an equation; the tree has to be rebuilt from it, or the old
  // equation would go on being computed.
  EXPECT_NE(p.FormuleEquation[3].Racine, nullptr);
  EXPECT_EQ(p.FormuleEquation[3].TexteSource, "sin(t)");
  EXPECT_EQ(p.ConditionsInitiales, fichier.ConditionsInitiales);
  // The current state restarts from the loaded initial values along with the problem.
  EXPECT_EQ(Etat, fichier.ConditionsInitiales);
  EXPECT_EQ(p.TexteAbscisse, "t");
  EXPECT_EQ(p.FormuleOrdonnee[2].TexteSource, "y+z");
  EXPECT_EQ(p.Pas, 0.1L);
  // The file has a single step: it becomes the first entry of the step network and the count drops
  // from 2 to 1, while the second entry keeps its old value, now out of use.
  EXPECT_EQ(p.ReseauPas[1], 0.1L);
  EXPECT_EQ(p.ReseauPas[2], 0.5L);
  EXPECT_EQ(p.NbPas, 1);
  // Names follow from the stored codes: style 2 gives "points" and style 4 "ronds".
  EXPECT_EQ(p.NomStyle[1], "points");
  EXPECT_EQ(p.NomStyle[2], "ronds");
  EXPECT_EQ(p.NomMethode, "Runge-Kutta");
  EXPECT_EQ(p.NomVue, "perspective");
  EXPECT_EQ(p.NomModeTrace, "Superposer");
  // Not stored, yet reset: it was true before the load.
  EXPECT_FALSE(p.EchellesAuto);
  // The file had 5 and -5; reversed bounds are exchanged, not refused.
  EXPECT_EQ(p.Xmin, -5);
  EXPECT_EQ(p.Xmax, 5);
  EXPECT_EQ(p.BorneInfZ, 7);
  EXPECT_EQ(p.BorneSupZ, 8);
  EXPECT_EQ(p.NbConditions, 3);
  EXPECT_EQ(p.NbParametres, 4);
  EXPECT_EQ(p.Commentaire, fichier.Commentaire);
  EXPECT_FALSE(p.TraceAxes);
  EXPECT_FALSE(p.Graduation3D);
  // Not held by the file, or beyond the counts: as before.
  EXPECT_EQ(p.NbIterations, 7);
  EXPECT_EQ(p.CouleurCourbe[1], 12);
  EXPECT_EQ(p.GraduationX, 2.5L);
  EXPECT_EQ(p.TexteOrdonnee[4], "x*x");
  EXPECT_EQ(p.StyleCourbe[4], 3);
  if constexpr (vorn2) {
    EXPECT_EQ(p.NbMasses, 2);
    EXPECT_EQ(p.ValeurMasse[2], 2);
    // Masses are treated differently from curve texts: the record contains all fifteen, here 5 for
    // this one, but the load takes only the first NbMasses = 2, so -9 stays.
    EXPECT_EQ(p.ValeurMasse[5], -9);
  }
}

// One damage to a valid record: the bytes to lay over it, where they go in each layout, and the
// status the load must return. An offset of sans means the field does not exist in that layout.
struct Alteration {
  const char* nom;
  std::size_t en_vorn2, en_vorn1;
  std::vector<std::uint8_t> octets;
  StatutProbleme attendu;
};

std::vector<std::uint8_t> texte(const std::string& t) {
  std::vector<std::uint8_t> o(t.size() + 1);
  // The length must fit in one byte, so t may have at most 255 characters. No closing zero is
  // added: what remains of the overwritten text is ignored because the length ends before it.
  o[0] = static_cast<std::uint8_t>(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) o[i + 1] = static_cast<std::uint8_t>(t[i]);
  return o;
}

TEST_F(FichierProbleme, EqualOrSwappedBoundsOrderedOnLoading) {
  // The plane window keeps equal bounds (the run refuses them); the
  // perspective box gets a size, as its menu gives it.
  Probleme fichier = exemple();
  fichier.Ymin = 3;
  fichier.Ymax = 3;
  fichier.BorneInfX = 2;
  fichier.BorneSupX = 2;
  fichier.BorneInfY = 9;
  fichier.BorneSupY = -1;
  fichier.BorneInfZ = -4;
  fichier.BorneSupZ = -4;
  Probleme lu;
  ASSERT_EQ(DecodeProbleme(EncodeProbleme(fichier), lu), StatutProbleme::Correct);
  ASSERT_EQ(AppliqueEnregistrement(lu), StatutProbleme::Correct);
  const Probleme& p = LeProbleme;
  EXPECT_EQ(p.Ymin, 3);
  EXPECT_EQ(p.Ymax, 3);
  EXPECT_EQ(p.BorneInfX, 2);
  // Equal bounds give a box of 10 units upwards from the lower one: 2 becomes 2 to 12, and -4
  // below becomes -4 to 6. Bounds that merely are reversed, 9 and -1, are exchanged without being
  // widened.
  EXPECT_EQ(p.BorneSupX, 12);
  EXPECT_EQ(p.BorneInfY, -1);
  EXPECT_EQ(p.BorneSupY, 9);
  EXPECT_EQ(p.BorneInfZ, -4);
  EXPECT_EQ(p.BorneSupZ, 6);
}

TEST_F(FichierProbleme, DamagedFilesRefusedChangingNothing) {
  // Exponent bits all ones mark a value that is not finite. A further mantissa bit below the top
  // one makes this a NaN; the next line has the top bit alone, with the sign set, which is minus
  // infinity.
  const std::vector<std::uint8_t> nan{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  const std::vector<std::uint8_t> infini{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF};
  // Limits are tried just outside: counts of 0 and 11 for networks of up to 10, 6 for five curves,
  // 16 for fifteen masses. Indexed fields lie within the counts of the example, curve 2 of 2 for
  // instance, because damage beyond them would be ignored.
  const Alteration alterations[] = {
      {"NbConditions 0", 1094, 1064, {0, 0}, StatutProbleme::CompteHorsLimites},
      {"NbConditions 11", 1094, 1064, {11, 0}, StatutProbleme::CompteHorsLimites},
      {"NbParametres 11", 3848, 3408, {11, 0}, StatutProbleme::CompteHorsLimites},
      {"NbParametres -1", 3848, 3408, {0xFF, 0xFF}, StatutProbleme::CompteHorsLimites},
      {"NbCourbes 0", 4106, 3666, {0, 0}, StatutProbleme::CompteHorsLimites},
      {"NbCourbes 6", 4106, 3666, {6, 0}, StatutProbleme::CompteHorsLimites},
      {"NbMasses 16", 4206, sans, {16, 0}, StatutProbleme::CompteHorsLimites},
      {"NbMasses -1", 4206, sans, {0xFF, 0xFF}, StatutProbleme::CompteHorsLimites},
      {"Methode 3", 3366, 3036, {3, 0}, StatutProbleme::CodeHorsLimites},
      {"Vue 0", 3364, 3034, {0, 0}, StatutProbleme::CodeHorsLimites},
      {"ModeTrace 3", 3362, 3032, {3, 0}, StatutProbleme::CodeHorsLimites},
      {"StyleCourbe[2] 5", 3354, 3024, {5, 0}, StatutProbleme::CodeHorsLimites},
      {"TraceCadre 2", 4202, 3762, {2}, StatutProbleme::BooleenIncorrect},
      {"GrilleYoz 255", 4201, 3761, {255}, StatutProbleme::BooleenIncorrect},
      {"Pas NaN", 3342, 3012, nan, StatutProbleme::ReelNonFini},
      {"ReseauConditions[0][10] infini", 1186, 1156, infini, StatutProbleme::ReelNonFini},
      {"CoteMasse[15] NaN", 4798, sans, nan, StatutProbleme::ReelNonFini},
      {"equation incorrecte", 768, 768, texte("x+"), StatutProbleme::FormuleIncorrecte},
      {"equation de 200 caracteres", 256, 256, texte(std::string(199, 'x') + "1"),
       StatutProbleme::FormuleIncorrecte},
      {"ordonnee incorrecte", 2318, 1988, texte("(y"), StatutProbleme::FormuleIncorrecte},
      {"abscisse incorrecte", 1806, 1476, texte("sin"), StatutProbleme::FormuleIncorrecte},
  };
  essais::DossierEssai dossier;
  const std::string chemin = dossier / "essai.pb";
  const Probleme avant_exemple = exemple();
  const OctetsProbleme valide = EncodeProbleme(avant_exemple);
  // NbIterations is not part of the record, so comparing encoded problems would miss a change to
  // it; it gets its own check in the loop.
  LeProbleme.NbIterations = 5;
  // The global problem differs from the example, so even a load that stopped halfway would show as
  // a difference from these bytes.
  const OctetsProbleme avant = EncodeProbleme(LeProbleme);
  for (const Alteration& a : alterations) {
    const std::size_t position = ici(a.en_vorn2, a.en_vorn1);
    if (position == sans) continue;
    // A fresh copy each time, so that a record has one damage only and the status can be traced to
    // it.
    OctetsProbleme octets = valide;
    std::copy(a.octets.begin(), a.octets.end(), octets.begin() + static_cast<std::ptrdiff_t>(position));
    ecris_octets(chemin, octets.data(), octets.size());
    // Trying out a bad formula must leave no trace in the error handling either: the stop flag set
    // here must still be true after the refusal, and the error code 0.
    PoseArretSurErreur(true);
    EXPECT_EQ(LitFichierProbleme(chemin), a.attendu) << a.nom;
    EXPECT_EQ(EncodeProbleme(LeProbleme), avant) << a.nom;
    EXPECT_EQ(LeProbleme.NbIterations, 5) << a.nom;
    EXPECT_TRUE(LisArretSurErreur()) << a.nom;
    EXPECT_EQ(LisErreur(), 0) << a.nom;
    EXPECT_FALSE(MessageProbleme(a.attendu).empty());
  }
  // Wrong sizes, among them a record of the other program.
  for (const std::size_t taille : {std::size_t{0}, TailleEnregistrement - 1, TailleEnregistrement + 1,
                                   std::size_t{vorn2 ? 3766U : 4808U}}) {
    std::vector<std::uint8_t> octets(valide.begin(), valide.end());
    // Cuts the record or pads it with zeros. The content stays plausible, so the refusal depends
    // on the size alone; no byte may be decoded from a file of another length.
    octets.resize(taille, 0);
    ecris_octets(chemin, octets.data(), octets.size());
    EXPECT_EQ(LitFichierProbleme(chemin), StatutProbleme::TailleIncorrecte) << taille;
    EXPECT_EQ(EncodeProbleme(LeProbleme), avant);
  }
  EXPECT_EQ(LitFichierProbleme(dossier / "absent.pb"), StatutProbleme::FichierAbsent);
  EXPECT_EQ(EncodeProbleme(LeProbleme), avant);
}

TEST_F(FichierProbleme, InsignificantBytesIgnored) {
  OctetsProbleme octets = EncodeProbleme(exemple());
  const auto remplit = [&octets](std::size_t position, std::size_t taille) {
    // 0xEE would be refused if it were interpreted: as a word it is no style code.
    std::memset(&octets[position], 0xEE, taille);
  };
  remplit(0, 256);
  // Curves 3, 4 and 5, since the example has NbCourbes = 2; their styles follow at 3352 + 2 * 2 =
  // 3356, two bytes each.
  remplit(ici(2574, 2244), 256 * 3);   // Y texts beyond NbCourbes
  remplit(ici(3356, 3026), 6);         // styles beyond NbCourbes
  // Equation 1 uses one length byte and two characters, leaving 256 - 3 = 253 bytes of its field
  // to fill.
  remplit(256 + 3, 253);               // after the text of equation 1
  Probleme lu;
  ASSERT_EQ(DecodeProbleme(octets, lu), StatutProbleme::Correct);
  EXPECT_EQ(lu.TexteEquation[1], "-x");
  essais::DossierEssai dossier;
  ecris_octets(dossier / "bruit.pb", octets.data(), octets.size());
  EXPECT_EQ(LitFichierProbleme(dossier / "bruit.pb"), StatutProbleme::Correct);
}

TEST_F(FichierProbleme, SaveReadBackAndReplacement) {
  essais::DossierEssai dossier;
  const std::string chemin = dossier / (std::string("essai") + ExtensionProbleme);
  const Probleme p = exemple();
  ASSERT_EQ(EcritFichierProbleme(chemin, LeProbleme), StatutProbleme::Correct);
  EXPECT_EQ(LitFichierProbleme(chemin), StatutProbleme::Correct);  // the problem at start-up
  ASSERT_EQ(EcritFichierProbleme(chemin, p), StatutProbleme::Correct);  // replaced silently
  const std::vector<std::uint8_t> sur_disque = lis_octets(chemin);
  const OctetsProbleme attendu = EncodeProbleme(p);
  EXPECT_EQ(sur_disque, std::vector<std::uint8_t>(attendu.begin(), attendu.end()));
  // A single entry in the directory: the temporary file took the place of the target and none was
  // left over. The empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin), {}), 1);
  // Sources beyond NbMasses are not loaded: give them the saved values first.
  LeProbleme.ValeurMasse = p.ValeurMasse;
  LeProbleme.AbscisseMasse = p.AbscisseMasse;
  LeProbleme.OrdonneeMasse = p.OrdonneeMasse;
  LeProbleme.CoteMasse = p.CoteMasse;
  ASSERT_EQ(LitFichierProbleme(chemin), StatutProbleme::Correct);
  EXPECT_EQ(EncodeProbleme(LeProbleme), attendu);
}

// What an imposed end would lose: the problem against the record last noted,
// loaded or saved.
TEST_F(FichierProbleme, ChangedSinceLastLoadedOrSaved) {
  essais::DossierEssai dossier;
  const std::string chemin = dossier / (std::string("essai") + ExtensionProbleme);
  // Takes the present problem as the reference that ProblemeModifie compares with. A successful
  // save or load below renews it without this call.
  NoteProblemeEnregistre();
  EXPECT_FALSE(ProblemeModifie());
  LeProbleme.Commentaire = Chaine("autre");
  EXPECT_TRUE(ProblemeModifie());
  ASSERT_EQ(EcritFichierProbleme(chemin, LeProbleme), StatutProbleme::Correct);
  EXPECT_FALSE(ProblemeModifie());
  LeProbleme.Commentaire = Chaine("encore");
  EXPECT_EQ(EcritFichierProbleme(dossier / "absent/essai.pb", LeProbleme), StatutProbleme::NomIllegal);
  EXPECT_TRUE(ProblemeModifie());  // a failed save saved nothing
  EXPECT_EQ(LitFichierProbleme(chemin), StatutProbleme::Correct);
  EXPECT_FALSE(ProblemeModifie());
  // A failed load must not renew the reference either, or this change would pass for saved.
  LeProbleme.Xmax = LeProbleme.Xmax + 1;
  EXPECT_EQ(LitFichierProbleme(dossier / "absent.pb"), StatutProbleme::FichierAbsent);
  EXPECT_TRUE(ProblemeModifie());
}

TEST_F(FichierProbleme, FailedWriteDoesNoHarm) {
  essais::DossierEssai dossier;
  // The directory "absent" does not exist, so no file can be created there; this is reported as a
  // bad name, unlike the failed replacement below.
  EXPECT_EQ(EcritFichierProbleme(dossier / "absent/essai.pb", LeProbleme), StatutProbleme::NomIllegal);
  // A target that cannot be replaced (a non-empty directory): refused, nothing left behind.
  std::filesystem::create_directory(dossier.chemin / "cible");
  // Creates an empty file; with a size of 0 the null pointer is never read.
  ecris_octets(dossier / "cible/garde", nullptr, 0);
  EXPECT_EQ(EcritFichierProbleme(dossier / "cible", LeProbleme), StatutProbleme::EcritureEchouee);
  EXPECT_TRUE(std::filesystem::exists(dossier.chemin / "cible/garde"));
  // Only "cible" itself is counted, as the iterator does not go into subdirectories; a leftover
  // temporary would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin), {}), 1);
}

// A save that was killed left its temporary file: the next save of that file
// removes it, and nothing that only looks like one.
TEST_F(FichierProbleme, SaveRemovesAbandonedTemporaries) {
  essais::DossierEssai dossier;
  const std::string nom = std::string("essai") + ExtensionProbleme;
  // A temporary has the name of its target plus a dot and six characters. Three candidates follow:
  // a half-written record under such a name, one with more bytes than a record can have, and one
  // that belongs to another target.
  const std::vector<std::uint8_t> moitie(TailleEnregistrement / 2, 7);
  const std::vector<std::uint8_t> trop(TailleEnregistrement + 1, 7);
  ecris_octets(dossier / (nom + ".k1ll3d"), moitie.data(), moitie.size());
  ecris_octets(dossier / (nom + ".grand1"), trop.data(), trop.size());
  ecris_octets(dossier / (std::string("autre") + ExtensionProbleme + ".k1ll3d"), moitie.data(), moitie.size());
  ASSERT_EQ(EcritFichierProbleme(dossier / nom, LeProbleme), StatutProbleme::Correct);
  EXPECT_FALSE(std::filesystem::exists(dossier.chemin / (nom + ".k1ll3d")));
  EXPECT_TRUE(std::filesystem::exists(dossier.chemin / (nom + ".grand1")));
  // The saved file, the oversized one and the one of "autre".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin), {}), 3);
}

}  // namespace
}  // namespace vorn
