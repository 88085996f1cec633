// The virtual devices' pages: the printer and plotter streams read as the
// devices did, the pages drawn (PDF read back with poppler, PNG size, SVG
// strokes), page files written whole, and the converter program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "render/dessin.h"
#include "render/fichier_page.h"
#include "render/flux_imprimante.h"
#include "render/flux_traceur.h"
#include "support/fichiers_essai.h"
#include "support/page_pdf.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using essais::ecris;
using essais::lis;
fs::path dossier_essai() { return essais::dossier_essai("vorn_rendu_"); }

// A bit-image band of 8-pin columns at 90 dots per inch.
std::string bande(const std::vector<unsigned char>& colonnes) {
  std::string s = "\x1b*\x06";
  s += static_cast<char>(colonnes.size() % 256);
  s += static_cast<char>(colonnes.size() / 256);
  for (unsigned char c : colonnes) s += static_cast<char>(c);
  return s;
}

constexpr double epsilon = 1e-9;

TEST(FluxImprimante, TextLinesAndLineFeeds) {
  std::vector<PageImprimee> pages;
  std::string erreur;
  const std::string longue(85, 'a');
  ASSERT_TRUE(LisFluxImprimante("\x1b@\r\n\x1bx1\r\nAb\x82\r\n" + longue + "\r\n", pages, erreur)) << erreur;
  ASSERT_EQ(pages.size(), 1u);
  const auto& t = pages[0].textes;
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].texte, "Ab\x82");
  EXPECT_NEAR(t[0].x, MargeGaucheImprimante, epsilon);
  EXPECT_NEAR(t[0].y, MargeHautImprimante + 2.0 / 6.0, epsilon);  // after two line feeds of 1/6 inch
  EXPECT_EQ(t[1].texte, std::string(80, 'a'));                    // 80 columns, then on to the next line
  EXPECT_EQ(t[2].texte, "aaaaa");
  EXPECT_NEAR(t[2].y - t[1].y, 1.0 / 6.0, epsilon);
}

TEST(FluxImprimante, BitImageStripsAndLineSpacing) {
  std::vector<PageImprimee> pages;
  std::string erreur;
  // Spacing 21/216, then a band: columns 0-2 with pin 1 (bit 7), column 5 with pin 8 (bit 0).
  const std::string flux = std::string("\x1b\x33\x15\r\n") + bande({0x80, 0x80, 0x80, 0, 0, 0x01}) + "\r\n" +
                           bande({0x40}) + "\x1b@\r\n";
  ASSERT_TRUE(LisFluxImprimante(flux, pages, erreur)) << erreur;
  const auto& e = pages.at(0).encre;
  ASSERT_EQ(e.size(), 3u);
  const double haut = MargeHautImprimante + 21.0 / 216.0;
  EXPECT_NEAR(e[0].x, MargeGaucheImprimante, epsilon);
  EXPECT_NEAR(e[0].y, haut, epsilon);
  EXPECT_NEAR(e[0].largeur, 3.0 / 90.0, epsilon);  // one run of three dots
  EXPECT_NEAR(e[0].hauteur, 1.0 / 72.0, epsilon);
  EXPECT_NEAR(e[1].x, MargeGaucheImprimante + 5.0 / 90.0, epsilon);
  EXPECT_NEAR(e[1].y, haut + 7.0 / 72.0, epsilon);
  EXPECT_NEAR(e[2].y, haut + 21.0 / 216.0 + 1.0 / 72.0, epsilon);  // the next band, second pin
}

TEST(FluxImprimante, FullPagesAndFormFeed) {
  std::vector<PageImprimee> pages;
  std::string erreur;
  std::string flux;
  for (int i = 0; i < 80; ++i) flux += "ligne\r\n";  // 66 lines of 1/6 inch fit on the page
  ASSERT_TRUE(LisFluxImprimante(flux, pages, erreur)) << erreur;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].textes.size() + pages[1].textes.size(), 80u);
  EXPECT_NEAR(pages[1].textes[0].y, MargeHautImprimante, epsilon);
  ASSERT_TRUE(LisFluxImprimante("un\fdeux\f", pages, erreur)) << erreur;
  ASSERT_EQ(pages.size(), 2u);  // no empty page after the last form feed
  EXPECT_EQ(pages[1].textes.at(0).texte, "deux");
}

TEST(FluxImprimante, UnknownOrTruncatedSequences) {
  const struct {
    std::string flux;
    std::string message;
  } cas[] = {
      {"ab\x1b", "tronqué dans une séquence ESC (octet 2)"},
      {"\x1b\x33", "tronqué dans une séquence ESC (octet 0)"},
      {"x\x1b*\x06\x05", "tronqué dans une séquence ESC (octet 1)"},
      {std::string("\x1b*\x06\x05\x00\x01\x02", 7), "tronqué dans une séquence ESC (octet 0)"},
      {"\x1b*\x09\x01", "mode d'image 9 inconnu (octet 0)"},
      {"ok\r\n\x1bQ", "séquence ESC inconnue: 1B 51 (octet 4)"},
  };
  for (const auto& c : cas) {
    std::vector<PageImprimee> pages;
    std::string erreur;
    EXPECT_FALSE(LisFluxImprimante(c.flux, pages, erreur)) << c.message;
    EXPECT_NE(erreur.find(c.message), std::string::npos) << erreur;
  }
}

TEST(FluxTraceur, StrokesPointsAndPens) {
  std::vector<TraitTraceur> traits;
  std::string erreur;
  const std::string flux =
      "IN;CA7;SP1;PU;PA 603 7721;PD;PA 10603 7721;"  // a stroke
      "SP2;PU;PA 1000 521;PD;PA 1000 521;"           // a zero-length stroke: a dot
      "SP3;PU;PA 2000 600;PD;PU;"                    // MarquePoint: a dot
      "SP0;PU;PA 0 0;PD;PA 100 100;PU;"              // pen 0 draws nothing
      "SP4;PU;PA 10,10;PD;PR 5,-5,5,5;PU;PA 0,0;SP0;"  // relative moves
      "SP2;PU;PA 1000 521;PD;PA 1000 521;PU;PD;PU;";   // the same dot again: drawn once
  ASSERT_TRUE(LisFluxTraceur(flux, traits, erreur)) << erreur;
  ASSERT_EQ(traits.size(), 6u);
  EXPECT_EQ(traits[0].plume, 1);
  EXPECT_EQ(traits[0].x0, 603);
  EXPECT_EQ(traits[0].x1, 10603);
  EXPECT_EQ(traits[0].y1, 7721);
  EXPECT_FALSE(traits[0].EstPoint());
  EXPECT_TRUE(traits[1].EstPoint());
  EXPECT_EQ(traits[1].plume, 2);
  EXPECT_TRUE(traits[2].EstPoint());
  EXPECT_EQ(traits[2].x0, 2000);
  EXPECT_EQ(traits[3].plume, 4);
  EXPECT_EQ(traits[3].x1, 15);
  EXPECT_EQ(traits[3].y1, 5);
  EXPECT_EQ(traits[4].x1, 20);
  EXPECT_EQ(traits[4].y1, 10);
}

TEST(FluxTraceur, CommandesMalFormees) {
  const struct {
    std::string flux;
    std::string message;
  } cas[] = {
      {"IN;PA 603 77", "PA n'est pas terminée par ; (octet 3)"},
      {"IN;P", "tronqué dans une commande (octet 3)"},
      {"IN;XY 1;", "commande HP-GL inconnue: XY (octet 3)"},
      {"PA 1 2 3;", "nombre impair de coordonnées dans PA"},
      {"SP9;", "plume invalide dans SP"},
      {"PA 1.2.3 4;", "nombre mal formé dans PA"},
      {"PA -;", "nombre mal formé dans PA"},
      {"PU;PA 0 0;PD;PA " + std::string(400, '9') + " 5;", "nombre hors bornes dans PA (octet 16)"},
      {"PA 2000000000 0;", "nombre hors bornes dans PA"},
      {"\x01", "commande HP-GL attendue (octet 0)"},
  };
  for (const auto& c : cas) {
    std::vector<TraitTraceur> traits;
    std::string erreur;
    EXPECT_FALSE(LisFluxTraceur(c.flux, traits, erreur)) << c.message;
    EXPECT_NE(erreur.find(c.message), std::string::npos) << erreur;
  }
}

TEST(DessinPages, PdfRelu) {
  const fs::path d = dossier_essai();
  // A band with a dot every 10th column on pin 1, and a text line.
  std::vector<unsigned char> colonnes(100, 0);
  for (std::size_t x = 0; x < colonnes.size(); x += 10) colonnes[x] = 0x80;
  const std::string flux = std::string("\x1b@\r\nBonjour\r\n\x1b\x33\x15\r\n") + bande(colonnes) + "\r\n\x1b@\r\n";
  std::string pdf, erreur;
  ASSERT_TRUE(RendFluxImprimante(flux, FormatPage::Pdf, pdf, erreur)) << erreur;
  ecris(d / "page.pdf", pdf);
  test::PagePdf page;
  const double dpi = 360;
  ASSERT_TRUE(test::LisPagePdf((d / "page.pdf").string(), 0, dpi, page));
  EXPECT_EQ(page.largeur, static_cast<int>(std::lround(LargeurFeuilleImprimante * dpi)));
  EXPECT_NE(page.texte.find("Bonjour"), std::string::npos) << page.texte;
  // The band's top: two line feeds of 1/6 inch, then one of 21/216.
  const double haut = MargeHautImprimante + 2.0 / 6.0 + 21.0 / 216.0;
  const int y = static_cast<int>((haut + 0.5 / 72.0) * dpi);
  for (int x = 0; x < 100; ++x) {
    const int px = static_cast<int>((MargeGaucheImprimante + (x + 0.5) / 90.0) * dpi);
    EXPECT_EQ(page.Gris(px, y) < 128, x % 10 == 0) << x;
  }
  EXPECT_GT(page.Gris(static_cast<int>(MargeGaucheImprimante * dpi) + 1, static_cast<int>((haut + 1.5 / 72.0) * dpi)), 128);
}

TEST(DessinPages, PngOfEveryPage) {
  std::string png, erreur;
  ASSERT_TRUE(RendFluxImprimante("un\fdeux\r\n", FormatPage::Png, png, erreur)) << erreur;
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto mot = [&](std::size_t i) {
    return (static_cast<unsigned char>(png[i]) << 24) | (static_cast<unsigned char>(png[i + 1]) << 16) |
           (static_cast<unsigned char>(png[i + 2]) << 8) | static_cast<unsigned char>(png[i + 3]);
  };
  const int r = static_cast<int>(ResolutionPngImprimante);
  EXPECT_EQ(mot(16), static_cast<unsigned>(std::lround(LargeurFeuilleImprimante * r)));
  EXPECT_EQ(mot(20), static_cast<unsigned>(2 * std::lround(HauteurFeuilleImprimante * r) + std::lround(0.2 * r)));
}

// The strokes of an SVG drawn by cairo, in plotter units: each "M x y L x y"
// of a stroked path (drawn in plotter units under the sheet's transform).
std::vector<std::array<double, 4>> traits_svg(const std::string& svg) {
  std::vector<std::array<double, 4>> traits;
  const std::regex trait(R"(M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+))");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), trait); it != std::sregex_iterator(); ++it) {
    traits.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return traits;
}

TEST(DessinTraits, SvgOfTheStrokes) {
  std::string svg, erreur;
  ASSERT_TRUE(RendFluxTraceur("IN;CA7;SP1;PU;PA 603 7721;PD;PA 10603 7721;SP4;PU;PA 603 521;PD;PA 700 521;"
                              "SP2;PU;PA 1000 1000;PD;PU;SP0;",
                              svg, erreur))
      << erreur;
  EXPECT_NE(svg.find("width=\"841.889764pt\" height=\"595.275591pt\""), std::string::npos);
  const auto traits = traits_svg(svg);
  ASSERT_EQ(traits.size(), 2u) << svg;
  const std::array<double, 4> attendus[] = {{603, 7721, 10603, 7721}, {603, 521, 700, 521}};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(traits[i][k], attendus[i][k], 0.1) << i << " " << k;
  }
  EXPECT_NE(svg.find("stroke:rgb(0%,0%,0%)"), std::string::npos);       // pen 1 black
  EXPECT_NE(svg.find("stroke:rgb(75.294118%,0%,0%)"), std::string::npos);  // pen 4 red
  EXPECT_NE(svg.find("fill:rgb(0%,62.745098%,0%)"), std::string::npos);   // the dot of pen 2
}

TEST(FichierPage, WholeFileNeverOverwritten) {
  const fs::path d = dossier_essai();
  std::string erreur;
  const std::string chemin = (d / "page.pdf").string();
  EXPECT_EQ(EcritPage(chemin, "premier", false, erreur), EcriturePage::Faite);
  EXPECT_EQ(EcritPage(chemin, "second", false, erreur), EcriturePage::Existe);
  EXPECT_EQ(lis(chemin), "premier");
  EXPECT_EQ(EcritPage(chemin, "second", true, erreur), EcriturePage::Faite);
  EXPECT_EQ(lis(chemin), "second");
  EXPECT_EQ(EcritPage((d / "absent" / "p.pdf").string(), "x", false, erreur), EcriturePage::Echec);
  EXPECT_FALSE(erreur.empty());
  int fichiers = 0;
  for ([[maybe_unused]] const auto& f : fs::directory_iterator(d)) ++fichiers;
  EXPECT_EQ(fichiers, 1);  // no temporary file left
}

int lance_convertisseur(const std::string& arguments) {
  const int statut = std::system((std::string(VORN_PAGE_PATH) + " " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// A signal while the converter writes a long PDF: the page's temporary file
// goes with the program, which ends as the signal would have; the stream
// stays, nothing else is left.
TEST(Convertisseur, ASignalWhileAPageIsWrittenLeavesNothing) {
  const fs::path d = dossier_essai();
  std::string page;
  for (int i = 0; i < 60; ++i) page += "Ligne de texte numero " + std::to_string(i) + " de la page\r\n";
  std::string flux;
  for (int i = 0; i < 400; ++i) flux += page + "\f";
  ecris(d / "long.prn", flux);
  for (const auto& [nom, numero] : {std::pair{"TERM", SIGTERM}, std::pair{"INT", SIGINT}, std::pair{"HUP", SIGHUP}}) {
    SCOPED_TRACE(nom);
    // The shell's background jobs would ignore SIGINT: the signals get their
    // default back. Signalled once the temporary holds pages; killed after
    // 10 s if the signal did not end it.
    const std::string commande =
        "cd '" + d.string() + "' && { env --default-signal=INT,TERM,HUP '" + VORN_PAGE_PATH +
        "' long.prn long.pdf 2>/dev/null & p=$!; " +
        "for i in $(seq 1 1200); do [ -n \"$(find . -name 'long.pdf.*' -size +1k)\" ] && break; sleep 0.01; done; " +
        "kill -" + nom + " $p; for i in $(seq 1 200); do kill -0 $p 2>/dev/null || break; sleep 0.05; done; " +
        "kill -KILL $p 2>/dev/null; wait $p; echo $? > code.txt; }";
    ASSERT_EQ(std::system(commande.c_str()), 0);
    EXPECT_EQ(lis(d / "code.txt"), std::to_string(128 + numero) + "\n");
    fs::remove(d / "code.txt");
    std::vector<std::string> restes;
    for (const auto& f : fs::directory_iterator(d)) restes.push_back(f.path().filename().string());
    EXPECT_EQ(restes, std::vector<std::string>{"long.prn"});
  }
}

TEST(Convertisseur, PagesAndErrors) {
  const fs::path d = dossier_essai();
  ecris(d / "flux.prn", "\x1b@\r\nBonjour\r\n");
  ecris(d / "trace.plt", "IN;SP1;PU;PA 603 7721;PD;PA 10603 7721;SP0;");
  ecris(d / "tronque.prn", "\x1b@\r\n\x1b*\x06\x80\x02\x01");
  ecris(d / "tronque.hpgl", "IN;SP1;PA 603");
  ecris(d / "vide.prn", "");
  EXPECT_EQ(lance_convertisseur((d / "flux.prn").string()), 0);
  test::PagePdf page;
  ASSERT_TRUE(test::LisPagePdf((d / "flux.pdf").string(), 0, 72, page));
  EXPECT_NE(page.texte.find("Bonjour"), std::string::npos);
  EXPECT_EQ(lance_convertisseur((d / "flux.prn").string() + " " + (d / "flux.png").string()), 0);
  EXPECT_EQ(lis(d / "flux.png").substr(1, 3), "PNG");
  EXPECT_EQ(lance_convertisseur((d / "trace.plt").string()), 0);
  EXPECT_EQ(traits_svg(lis(d / "trace.svg")).size(), 1u);
  for (const char* mauvais : {"tronque.prn", "tronque.hpgl", "vide.prn", "absent.prn"}) {
    EXPECT_EQ(lance_convertisseur((d / mauvais).string()), 1) << mauvais;
  }
  EXPECT_FALSE(fs::exists(d / "tronque.pdf"));
  EXPECT_FALSE(fs::exists(d / "tronque.svg"));
  EXPECT_EQ(lance_convertisseur((d / "flux.txt").string()), 2);
  EXPECT_EQ(lance_convertisseur((d / "flux.prn").string() + " " + (d / "flux.svg").string()), 2);
  EXPECT_EQ(lance_convertisseur(""), 2);
  EXPECT_EQ(lance_convertisseur("--help"), 0);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(FluxImprimante, StreamsBeyondTheBoundsAreRefusedAndNothingIsWritten) {
  const fs::path d = dossier_essai();
  // 2,000,000 form feeds alone leave one blank page; followed by a letter
  // they would make 2,000,001 pages.
  std::string sauts(2000000, '\f');
  std::size_t pages = 0;
  std::string erreur;
  ASSERT_TRUE(VerifieFluxImprimante(sauts, pages, erreur)) << erreur;
  EXPECT_EQ(pages, 1u);
  std::string mille(PagesMaxImprimante - 1, '\f');
  ASSERT_TRUE(VerifieFluxImprimante(mille + "A", pages, erreur)) << erreur;
  EXPECT_EQ(pages, PagesMaxImprimante);
  // Bit images with no line feed pile up on one page.
  std::string images;
  const std::string colonnes(65535, '\x55');
  while (images.size() < (ColonnesMaxPageImprimante / 65535 + 1) * 65540) images += bande(std::vector<unsigned char>(colonnes.begin(), colonnes.end()));
  const struct {
    std::string nom;
    std::string flux;
    std::string message;
  } cas[] = {
      {"pages.prn", sauts + "A", "plus de 1000 pages"},
      {"colonnes.prn", images, "plus de 10000000 colonnes d'image sur une page"},
  };
  for (const auto& c : cas) {
    EXPECT_FALSE(VerifieFluxImprimante(c.flux, pages, erreur)) << c.nom;
    EXPECT_NE(erreur.find(c.message), std::string::npos) << erreur;
    ecris(d / c.nom, c.flux);
    EXPECT_EQ(lance_convertisseur((d / c.nom).string()), 1) << c.nom;
  }
  int fichiers = 0;
  for ([[maybe_unused]] const auto& f : fs::directory_iterator(d)) ++fichiers;
  EXPECT_EQ(fichiers, 2) << "only the two streams: no page, no temporary file";
}

TEST(DessinPages, PdfPagesHandedOnAsTheyAreFinished) {
  // The first page's bytes reach the output before the stream's last page
  // is drawn: the output sees more than the header once page 1 is done.
  std::string flux;
  for (int p = 0; p < 30; ++p) flux += "page " + std::to_string(p) + "\f";
  std::vector<std::size_t> morceaux;
  const SortieOctets sortie = [&](std::string_view m) {
    morceaux.push_back(m.size());
    return true;
  };
  std::string erreur;
  ASSERT_TRUE(RendFluxImprimante(flux, FormatPage::Pdf, sortie, erreur)) << erreur;
  EXPECT_GT(morceaux.size(), 30u);
  // A refused write stops the drawing with a message.
  int appels = 0;
  const SortieOctets refus = [&](std::string_view) { return ++appels < 3; };
  EXPECT_FALSE(RendFluxImprimante(flux, FormatPage::Pdf, refus, erreur));
  EXPECT_FALSE(erreur.empty());
}

}  // namespace
}  // namespace vorn
