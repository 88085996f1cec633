// The page renderer reading streams in pieces, as vorn-page reads a file by
// chunks: a stream cut anywhere (inside an ESC sequence, a command, a
// number) gives what the whole stream gives, pages, strokes, messages and
// file bytes alike; and the plotter's bound, refused with nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/dessin.h"
#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"
#include "support/fichiers_essai.h"
#include "render/svg_traceur.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The stream handed on in pieces cut at `coupures` (increasing offsets).
LectureFlux en_morceaux(const std::string& flux, std::vector<std::size_t> coupures) {
  return [flux, coupures](const SortieOctets& morceau, std::string&) {
    std::size_t debut = 0;
    for (std::size_t fin : coupures) {
      if (!morceau(std::string_view(flux).substr(debut, fin - debut))) return false;
      debut = fin;
    }
    return morceau(std::string_view(flux).substr(debut));
  };
}

// Every byte a piece of its own.
LectureFlux octet_par_octet(const std::string& flux) {
  std::vector<std::size_t> coupures;
  for (std::size_t i = 1; i < flux.size(); ++i) coupures.push_back(i);
  return en_morceaux(flux, coupures);
}

// What a printer stream gives, in a form that compares whole.
class Releve final : public SurfaceImprimante {
 public:
  bool DebutPage() override {
    texte += "[page]";
    return true;
  }
  bool Encre(const EncreImprimee& e) override {
    texte.append("E").append(std::to_string(e.x)).append(",").append(std::to_string(e.y)).append(",");
    texte.append(std::to_string(e.largeur)).append(";");
    return true;
  }
  bool Texte(const TexteImprime& t) override {
    texte.append("T").append(std::to_string(t.x)).append(",").append(std::to_string(t.y)).append(":");
    texte.append(t.texte).append(";");
    return true;
  }
  bool FinPage() override {
    texte += "[fin]";
    return true;
  }
  std::string texte;
};

std::string releve_imprimante(const LectureFlux& flux) {
  Releve releve;
  std::string erreur;
  const bool lu = LisFluxImprimante(flux, releve, erreur);
  return releve.texte + (lu ? "|lu" : "|refusé: " + erreur);
}

class ReleveTraits final : public SurfaceTraceur {
 public:
  bool Trait(const TraitTraceur& t) override {
    texte += std::to_string(t.plume) + ":" + std::to_string(t.x0) + "," + std::to_string(t.y0) + "," +
             std::to_string(t.x1) + "," + std::to_string(t.y1) + ";";
    return true;
  }
  std::string texte;
};

std::string releve_traceur(const LectureFlux& flux) {
  ReleveTraits releve;
  std::string erreur;
  const bool lu = LisFluxTraceur(flux, releve, erreur);
  return releve.texte + (lu ? "|lu" : "|refusé: " + erreur);
}

std::string bande(std::size_t colonnes, char motif) {
  std::string s = "\x1b*\x06";
  s += static_cast<char>(colonnes % 256);
  s += static_cast<char>(colonnes / 256);
  return s + std::string(colonnes, motif);
}

// Every kind of sequence, and the ends a stream can be refused at.
const std::vector<std::string>& flux_imprimante() {
  static const std::vector<std::string> flux = {
      "\x1b@\r\n\x1bx1Titre\r\n\x1b\x33\x15\r\n"s + bande(7, '\x81') + "\r\n\x1bK\x03\x00\x01\x02\x03"s +
          "\x1b\x30\x1b\x31\x1b\x32\x1b" + "A\x0c\x1bJ\x20" + "ab\bc\td\f\fsuite\r\n\x1bL\x01\x00\xff\x1bY\x00\x00"s +
          "\x1bZ\x02\x00\x10\x20\x1b@\r\n"s,
      "ok\r\n\x1b*\x06\x05\x00\x01\x02"s,  // truncated in the columns
      "ok\x1b*\x09\x01",                                  // unknown mode
      "ok\r\n\x1bQ",                                      // unknown sequence
      std::string(3, '\f') + "x" + bande(300, '\x55'),
  };
  return flux;
}

const std::vector<std::string>& flux_traceur() {
  static const std::vector<std::string> flux = {
      "IN;CA7;SP1;PU;PA 603 7721;PD;PA 10603 7721;SP2;PU;PA 1000,521;PD;PA 1000,521;SP3;PU;PA 2000 600;PD;PU;"
      "SP4;PU;PA 10,10;PD;PR 5,-5,+5,5.25;PU;PA -0,.5;PD1-2,003.500,4.;PUSP5PD7 7;SP0;",
      "IN;SP1;PD\r\n\t1,2 3,4;DF;VS 10;CS0;SP 6;PD 00000000000000000012.5000000000000000000001 -7;PU;",
      "IN;PA 603 77",     // unterminated
      "IN;P",             // truncated name
      "IN;XY 1;",         // unknown
      "PD;PA 1 2 3;",     // odd count
      "SP9;",             // bad pen
      "PA 1.2.3 4;",      // malformed
      "PD;PA 5 -",        // sign at the end
      "PA 99999999999 0;",  // beyond 2^30
      "PA 1 2;\x01",
  };
  return flux;
}

TEST(FluxEnMorceaux, PrinterStreamsCutAtEveryOffset) {
  for (const std::string& flux : flux_imprimante()) {
    SCOPED_TRACE(flux);
    const std::string entier = releve_imprimante(LectureMemoire(flux));
    for (std::size_t k = 0; k <= flux.size(); ++k) {
      ASSERT_EQ(releve_imprimante(en_morceaux(flux, {k})), entier) << "cut at " << k;
    }
    EXPECT_EQ(releve_imprimante(octet_par_octet(flux)), entier);
  }
}

TEST(FluxEnMorceaux, PlotterStreamsCutAtEveryOffset) {
  for (const std::string& flux : flux_traceur()) {
    SCOPED_TRACE(flux);
    const std::string entier = releve_traceur(LectureMemoire(flux));
    for (std::size_t k = 0; k <= flux.size(); ++k) {
      ASSERT_EQ(releve_traceur(en_morceaux(flux, {k})), entier) << "cut at " << k;
    }
    EXPECT_EQ(releve_traceur(octet_par_octet(flux)), entier);
  }
}

TEST(FluxEnMorceaux, SameFileBytesByteByByte) {
  const std::string imprimante = flux_imprimante()[0];
  for (FormatPage format : {FormatPage::Pdf, FormatPage::Png}) {
    std::string entier, morceaux, erreur;
    ASSERT_TRUE(RendFluxImprimante(imprimante, format, entier, erreur)) << erreur;
    const SortieOctets sortie = [&morceaux](std::string_view m) {
      morceaux += m;
      return true;
    };
    ASSERT_TRUE(RendFluxImprimante(octet_par_octet(imprimante), format, sortie, erreur)) << erreur;
    EXPECT_TRUE(morceaux == entier);
  }
  const std::string traceur = flux_traceur()[0] + flux_traceur()[1];
  std::string svg, morceaux, erreur;
  ASSERT_TRUE(RendFluxTraceur(traceur, svg, erreur)) << erreur;
  std::vector<TraitTraceur> traits;
  ASSERT_TRUE(LisFluxTraceur(traceur, traits, erreur)) << erreur;
  EXPECT_EQ(svg, SvgTraits(traits));
  ASSERT_TRUE(RendFluxTraceur(octet_par_octet(traceur), [&morceaux](std::string_view m) {
    morceaux += m;
    return true;
  }, erreur)) << erreur;
  EXPECT_TRUE(morceaux == svg);
}

// Numbers are read character by character: leading zeros and decimals far
// beyond a double's give the value strtod gives for the whole text.
TEST(FluxEnMorceaux, LongNumbersKeepTheirValue) {
  const struct {
    std::string texte;
    bool bon;
  } cas[] = {
      {std::string(5000, '0') + "603.25", true},
      {"0." + std::string(2000, '0') + "1", true},
      // Half-way between two doubles, then a 1 beyond 1,100 decimals.
      {"9007199.254740993" + std::string(1200, '0') + "1", true},
      {"1." + std::string(1500, '9'), true},
      {std::string(12, '1'), false},
      {"-" + std::string(3000, '0') + "1073741824", true},
      {"1073741824." + std::string(1200, '0') + "1", true},  // 2^30 once rounded
      {"1073741824.001", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 40));
    std::vector<TraitTraceur> traits;
    std::string erreur;
    const bool lu = LisFluxTraceur("SP1;PD;PA " + c.texte + " 0;PU;", traits, erreur);
    ASSERT_EQ(lu, c.bon) << erreur;
    if (!lu) {
      EXPECT_NE(erreur.find("nombre hors bornes dans PA"), std::string::npos) << erreur;
      continue;
    }
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_EQ(traits[0].x1, std::strtod(c.texte.c_str(), nullptr));
  }
}

int lance_convertisseur(const std::string& arguments, std::string* message = nullptr) {
  const std::string erreurs = fs::temp_directory_path() / ("vorn_morceaux_" + std::to_string(::getpid()) + ".err");
  const int statut = std::system((std::string(VORN_PAGE_PATH) + " " + arguments + " 2>" + erreurs).c_str());
  if (message != nullptr) {
    std::ifstream f(erreurs);
    *message = {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  fs::remove(erreurs);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

using essais::ecris;
using essais::lis;
fs::path dossier_essai() { return essais::dossier_essai("vorn_morceaux_"); }

// A PDF's creation date (to the second) put aside.
std::string sans_date(std::string octets) {
  const std::size_t i = octets.find("/CreationDate (D:");
  if (i != std::string::npos) octets.erase(i, octets.find(')', i) - i);
  return octets;
}

// Streams longer than vorn-page's chunks (64 KiB), with bit images across
// their edges, from a file and from a named pipe: the bytes drawn from the
// whole stream in memory. (No text: glyphs are drawn with the fonts the
// process found, which may differ between this test and vorn-page.)
TEST(FluxEnMorceaux, ConverterReadsFilesAndPipesByChunks) {
  const fs::path d = dossier_essai();
  std::string imprimante;
  for (int i = 0; i < 44; ++i) imprimante += "\r\n" + bande(3000 + 7 * i, static_cast<char>(0x5a + i)) + "\r\n";
  std::string traceur = "IN;SP1;";
  for (int i = 0; i < 6000; ++i) traceur += "PU;PA " + std::to_string(603 + i) + " 521;PD;PA " + std::to_string(603 + i) + " 7721;";
  traceur += "SP0;";
  ASSERT_GT(imprimante.size(), 2u << 16);
  ASSERT_GT(traceur.size(), 2u << 16);
  std::string pdf, png, svg, erreur;
  ASSERT_TRUE(RendFluxImprimante(imprimante, FormatPage::Pdf, pdf, erreur)) << erreur;
  ASSERT_TRUE(RendFluxImprimante(imprimante, FormatPage::Png, png, erreur)) << erreur;
  ASSERT_TRUE(RendFluxTraceur(traceur, svg, erreur)) << erreur;
  const struct {
    const char* flux;
    const std::string& octets;
    const char* page;
    const std::string& attendu;
  } cas[] = {
      {"a.prn", imprimante, "a.pdf", pdf},
      {"a.prn", imprimante, "a.png", png},
      {"a.plt", traceur, "a.svg", svg},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.page);
    ecris(d / c.flux, c.octets);
    ASSERT_EQ(lance_convertisseur((d / c.flux).string() + " " + (d / c.page).string()), 0);
    EXPECT_TRUE(sans_date(lis(d / c.page)) == sans_date(c.attendu));
    fs::remove(d / c.flux);
    fs::remove(d / c.page);
    // The same stream through a named pipe, written while it is read.
    ASSERT_EQ(::mkfifo((d / c.flux).c_str(), 0600), 0);
    ecris(d / "source", c.octets);
    const std::string commande = "cat '" + (d / "source").string() + "' > '" + (d / c.flux).string() + "' & " +
                                 VORN_PAGE_PATH + " '" + (d / c.flux).string() + "' '" + (d / c.page).string() +
                                 "'; s=$?; wait; exit $s";
    const int statut = std::system(commande.c_str());
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_TRUE(sans_date(lis(d / c.page)) == sans_date(c.attendu)) << "through a named pipe";
    fs::remove(d / c.flux);
    fs::remove(d / c.page);
    fs::remove(d / "source");
  }
  EXPECT_TRUE(fs::is_empty(d)) << "no temporary left";
}

// The plotter's bound, just under and just over: strokes and dots drawn
// count, pen-up moves and a stroke or dot repeated at once do not. The strokes lie off the sheet (their paths are
// left out of the file), so that a stream at the bound stays quick to draw.
TEST(FluxTraceur, StreamsBeyondTheBoundAreRefusedAndNothingIsWritten) {
  const fs::path d = dossier_essai();
  const std::size_t n = TraitsMaxTraceur;
  const auto traits = [](std::size_t k) {
    std::string s = "IN;SP1;PU;PA -100000,-100000;PD;PR";
    for (std::size_t i = 0; i < k; ++i) s += i % 2 == 0 ? "1,0," : "-1,0,";
    s.back() = ';';
    return s + "PU;SP0;";
  };
  const auto points = [](std::size_t k) {
    std::string s = "IN;SP2;PU;PA -100000,-100000;PR;";
    for (std::size_t i = 0; i < k; ++i) s += "PD;PU1,0;";
    return s;
  };
  // The same dot again and again, put down or moved to: one each.
  std::string repetes = traits(n - 2) + "SP3;PU;PA 100,100;";
  for (std::size_t i = 0; i < 2 * n; ++i) repetes += "PD;PU;";
  repetes += "PU;PA 200,200;PD;PA 200,200;PA 200,200;PU;";
  std::string leves = "IN;SP1;";
  for (std::size_t i = 0; i < 3 * n; ++i) leves += "PU;";
  leves += traits(n);
  const struct {
    const char* nom;
    std::string flux;
    int statut;
  } cas[] = {
      {"traits", traits(n), 0},
      {"traits-plus-un", traits(n + 1), 1},
      {"points-plus-un", points(n + 1), 1},
      {"leves-et-traits", leves, 0},
      {"repetes", repetes, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<TraitTraceur> lus;
    std::string erreur;
    EXPECT_EQ(LisFluxTraceur(c.flux, lus, erreur), c.statut == 0) << erreur;
    if (c.statut == 0) {
      EXPECT_EQ(lus.size(), n);
    } else {
      EXPECT_EQ(lus.size(), n) << "the surface stops at the bound";
      EXPECT_NE(erreur.find("plus de 1000000 traits de plume (octet "), std::string::npos) << erreur;
    }
    const fs::path flux = d / (std::string(c.nom) + ".plt");
    const fs::path page = d / (std::string(c.nom) + ".svg");
    ecris(flux, c.flux);
    std::string message;
    EXPECT_EQ(lance_convertisseur(flux.string(), &message), c.statut) << message;
    EXPECT_EQ(fs::exists(page), c.statut == 0);
    if (c.statut != 0) {
      EXPECT_NE(message.find("plus de 1000000 traits de plume"), std::string::npos) << message;
    }
    fs::remove(flux);
    fs::remove(page);
  }
  EXPECT_TRUE(fs::is_empty(d)) << "no page, no temporary file left";
}

}  // namespace
}  // namespace vorn
