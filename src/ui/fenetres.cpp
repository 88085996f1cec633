// Pop-up menus and windows: drawing, running, removing (see fenetres.h).
//
// A pop-up saves its three rectangles before drawing anything, so the saved
// pixels are always those of the screen beneath. The highlight of an item is
// the complement of every colour bit of its strip, done through a temporary
// block; inverting twice gives the strip back, which is why a sub-menu's saved
// blocks carry the parent's highlight and removing the sub-menu leaves it.
//
// Every drawing routine works in whole-screen coordinates with the default
// settings and puts the caller's settings back afterwards, so a pop-up looks
// the same whatever the caller was drawing, and a caller's viewport never
// shifts where the blocks are saved or put back.
#include "ui/fenetres.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "bgi/bgi.h"
#include "platform/plateforme.h"
#include "platform/touches.h"
#include "ui/aide.h"
#include "ui/reglages.h"
#include "ui/souris.h"

namespace vorn {

int CouleurFond = 1;
int CouleurTexte = 14;
int CouleurCadre = 14;
int CouleurOmbre = 8;

void InitCouleursFenetres() {
  CouleurFond = 1;
  CouleurTexte = 14;
  CouleurCadre = 14;
  CouleurOmbre = 8;
}

bool ModeAvecCouleurs() {
  const int mode = bgi::ModeGraphiqueCourant();
  return mode == 1 || mode == 2;
}

namespace {

constexpr int pause_apres_choix_ms = 100;

void prend_couleurs(int& fond, int& cadre, int& texte, int& ombre) {
  if (ModeAvecCouleurs()) {
    fond = CouleurFond;
    cadre = CouleurCadre;
    texte = CouleurTexte;
    ombre = CouleurOmbre;
  } else {
    fond = 0;
    cadre = 15;
    texte = 15;
    ombre = 0;
  }
}

bool est_desactive(const Menu& m, const Chaine& article) {
  return !m.SansDesactives && !article.empty() && article.front() == '!';
}

// Item i of the menu, empty outside 1..20 (a caller's current item may be
// anything).
const Chaine& article(const Menu& m, int i) {
  static const Chaine aucun;
  if (i < 1 || i > ArticlesMaxMenu) return aucun;
  return m.Articles[static_cast<std::size_t>(i - 1)];
}

Chaine texte_affiche(const Menu& m, const Chaine& article) {
  return est_desactive(m, article) ? article.substr(1) : article;
}

void sauve_blocs(std::array<BlocEcran, 3>& blocs, const Geometrie& g) {
  blocs[0].Sauve(g.Boite);
  blocs[1].Sauve(g.FaceHaut);
  blocs[2].Sauve(g.FaceDroite);
}

void restaure_blocs(std::array<BlocEcran, 3>& blocs) {
  assert(blocs[0].Present() && "pop-up removed twice or never drawn");
  for (auto it = blocs.rbegin(); it != blocs.rend(); ++it) {
    if (it->Present()) it->Restaure();
  }
}

void barre(const RectangleEcran& r) { bgi::Barre(r.x1, r.y1, r.x2, r.y2); }

// Steps common to menus and windows: the shadow faces, then the box as a
// filled polygon with its outline.
void dessine_relief(const Geometrie& g, int fond, int cadre, int ombre) {
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, ombre);
  barre(g.Boite);
  barre(g.FaceHaut);
  barre(g.FaceDroite);
  const RectangleEcran& b = g.Boite;
  const std::array<bgi::Sommet, 4> coins = {{{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}}};
  bgi::PoseStyleRemplissage(bgi::RemplissagePlein, fond);
  bgi::PoseCouleur(cadre);
  bgi::PolygoneRempli(coins);
}

void double_trait(const RectangleEcran& b, int cadre) {
  bgi::PoseCouleur(cadre);
  bgi::Ligne(b.x1, b.y1 + 11, b.x2, b.y1 + 11);
  bgi::Ligne(b.x1, b.y1 + 13, b.x2, b.y1 + 13);
}

// Complements every colour bit of the strip of item i.
void inverse_article(const Menu& m, int i) {
  if (i < 1 || i > m.Nombre || est_desactive(m, article(m, i))) return;
  const RectangleEcran r = BandeArticle(m.Boite, i);
  if (AvecSouris) CacheSouris();
  BlocEcran temporaire;
  temporaire.Sauve(r);
  temporaire.RestaureInverse();
  if (AvecSouris) MontreSouris();
}

void deplace_surbrillance(Menu& m, int nouveau) {
  if (nouveau == m.Courant) return;
  inverse_article(m, m.Courant);
  m.Courant = nouveau;
  inverse_article(m, m.Courant);
}

// The item whose hot letter is c (the last match among items 1..Nombre), or 0.
int article_de_lettre(const Menu& m, int c) {
  int trouve = 0;
  const int n = std::min<int>(static_cast<int>(m.Lettres.size()), m.Nombre);
  for (int j = 1; j <= n; ++j) {
    if (static_cast<unsigned char>(m.Lettres[static_cast<std::size_t>(j - 1)]) == c) trouve = j;
  }
  return trouve;
}

}  // namespace

void InitMenu(int x, int y, const Chaine& titre, const std::vector<Chaine>& articles, int courant,
              const Chaine& lettres, Menu& menu) {
  assert(!articles.empty() && articles.size() <= ArticlesMaxMenu);
  menu.X = x;
  menu.Y = y;
  menu.Nombre = static_cast<int>(std::min<std::size_t>(articles.size(), ArticlesMaxMenu));
  menu.Titre = titre.substr(0, LongueurMaxArticle);
  for (std::size_t j = 0; j < ArticlesMaxMenu; ++j) {
    menu.Articles[j] = j < articles.size() ? articles[j].substr(0, LongueurMaxArticle) : Chaine{};
  }
  menu.Courant = courant;
  menu.Lettres = lettres.substr(0, LongueurMaxChaine);
  menu.SurbrillanceAffichee = false;
  menu.NumeroAide = 0;
  menu.SansDesactives = false;
  prend_couleurs(menu.Fond, menu.Cadre, menu.Texte, menu.Ombre);
}

void AfficheMenu(Menu& menu) {
  assert(!menu.Blocs[0].Present() && "menu drawn twice");
  if (AvecSouris) CacheSouris();
  {
    ReglagesGraphiques reglages;
    int largeur = static_cast<int>(menu.Titre.size());
    for (int i = 0; i < menu.Nombre; ++i) {
      largeur = std::max(largeur, LargeurArticle(menu.Articles[static_cast<std::size_t>(i)]));
    }
    const Geometrie g = CalculeGeometrie(menu.X, menu.Y, largeur, menu.Nombre);
    menu.Boite = g.Boite;
    menu.FaceHaut = g.FaceHaut;
    menu.FaceDroite = g.FaceDroite;
    for (auto& b : menu.Blocs) b.Libere();
    sauve_blocs(menu.Blocs, g);
    dessine_relief(g, menu.Fond, menu.Cadre, menu.Ombre);
    const RectangleEcran& b = g.Boite;
    const int colonne = 8 * (b.x1 / 8 + 2);
    bgi::PoseJustification(bgi::JustifieGauche, bgi::JustifieBas);
    bgi::PoseCouleur(menu.Texte);
    bgi::EcritTexteEn(colonne, BaseTitre(b), menu.Titre);
    double_trait(b, menu.Cadre);
    for (int i = 1; i <= menu.Nombre; ++i) {
      const Chaine& texte = article(menu, i);
      if (est_desactive(menu, texte)) {
        bgi::PoseStyleRemplissage(bgi::RemplissagePointsSerres, 1);
        barre(BandeArticle(b, i));
      }
      bgi::PoseCouleur(menu.Texte);
      bgi::EcritTexteEn(colonne, BaseArticle(b, i), texte_affiche(menu, texte));
    }
  }
  if (AvecSouris) MontreSouris();
}

int ChoixMenu(Menu& menu) {
  assert(menu.Blocs[0].Present() && "menu run before it is drawn");
  ReglagesGraphiques reglages;
  if (menu.Courant <= 0 || menu.Courant > menu.Nombre) {
    // Nothing is highlighted on the screen (an Enter refused a disabled item,
    // or the caller's current item is not one of the items, as a value read
    // from a damaged file could be): the first item gets its highlight, and
    // the result stays within 0..Nombre.
    menu.Courant = 1;
    menu.SurbrillanceAffichee = false;
  }
  if (AvecSouris) {
    MontreSouris();
    MontreSouris();
    MontreSouris();
  }
  if (!menu.SurbrillanceAffichee) inverse_article(menu, menu.Courant);

  std::optional<int> resultat;
  while (!resultat) {
    if (ToucheEnAttente()) {
      const int c = LisTouche();
      if (c == CaractereEntree) {
        if (est_desactive(menu, article(menu, menu.Courant))) {
          resultat = 0;
          menu.Courant = 0;
        } else {
          resultat = menu.Courant;
        }
      }
      if (c == 0) {
        const int code = LisTouche();
        if (code == ToucheBas) {
          deplace_surbrillance(menu, menu.Courant >= menu.Nombre ? 1 : menu.Courant + 1);
        } else if (code == ToucheHaut) {
          deplace_surbrillance(menu, menu.Courant <= 1 ? menu.Nombre : menu.Courant - 1);
        } else if (code == ToucheF1) {
          AfficheAide(menu.NumeroAide, menu.Courant);
          if (AvecSouris) MontreSouris();
        }
      }
      if (const int j = article_de_lettre(menu, c); j != 0) {
        deplace_surbrillance(menu, j);
        resultat = j;
      }
      if (c == CaractereEchap) resultat = 0;
      continue;
    }
    bool change = false;
    if (AvecSouris) {
      int mx = 0;
      int my = 0;
      int boutons = 0;
      EtatSouris(mx, my, boutons);
      const std::optional<int> sous = ArticleSousSouris(menu.Boite, menu.Nombre, mx, my);
      if (sous && *sous != menu.Courant) {
        deplace_surbrillance(menu, *sous);
        change = true;
      }
      if (sous && boutons == BoutonGauche) resultat = menu.Courant;
      if (boutons == BoutonDroit) resultat = 0;
    }
    if (!resultat && !change) AttendsEntree();
  }
  menu.SurbrillanceAffichee = true;
  Delai(pause_apres_choix_ms);
  return *resultat;
}

void RetireMenu(Menu& menu) {
  if (AvecSouris) CacheSouris();
  ReglagesGraphiques reglages;
  restaure_blocs(menu.Blocs);
}

void InitEncadre(int x, int y, const std::vector<Chaine>& lignes, const Chaine& titre, Encadre& encadre) {
  assert(lignes.size() <= LignesMaxEncadre);
  encadre.X = x;
  encadre.Y = y;
  encadre.Nombre = static_cast<int>(std::min<std::size_t>(lignes.size(), LignesMaxEncadre));
  for (std::size_t j = 0; j < LignesMaxEncadre; ++j) {
    encadre.Lignes[j] = j < lignes.size() ? lignes[j].substr(0, LongueurMaxLigne) : Chaine{};
  }
  encadre.Titre = titre.substr(0, LongueurMaxChaine);
  prend_couleurs(encadre.Fond, encadre.Cadre, encadre.Texte, encadre.Ombre);
}

void AfficheEncadre(Encadre& encadre) {
  assert(!encadre.Blocs[0].Present() && "window drawn twice");
  if (AvecSouris) CacheSouris();
  {
    ReglagesGraphiques reglages;
    int largeur = static_cast<int>(encadre.Titre.size());
    for (int i = 0; i < encadre.Nombre; ++i) {
      largeur = std::max(largeur, static_cast<int>(encadre.Lignes[static_cast<std::size_t>(i)].size()));
    }
    const Geometrie g = CalculeGeometrie(encadre.X, encadre.Y, largeur, encadre.Nombre);
    encadre.Boite = g.Boite;
    encadre.FaceHaut = g.FaceHaut;
    encadre.FaceDroite = g.FaceDroite;
    for (auto& b : encadre.Blocs) b.Libere();
    sauve_blocs(encadre.Blocs, g);
    dessine_relief(g, encadre.Fond, encadre.Cadre, encadre.Ombre);
    const RectangleEcran& b = g.Boite;
    const int centre = (b.x1 + b.x2) / 2;
    bgi::PoseJustification(bgi::JustifieCentre, bgi::JustifieBas);
    bgi::PoseCouleur(encadre.Texte);
    bgi::EcritTexteEn(centre, BaseTitre(b), encadre.Titre);
    double_trait(b, encadre.Cadre);
    bgi::PoseCouleur(encadre.Texte);
    for (int i = 1; i <= encadre.Nombre; ++i) {
      bgi::EcritTexteEn(centre, BaseArticle(b, i), encadre.Lignes[static_cast<std::size_t>(i - 1)]);
    }
  }
  if (AvecSouris) MontreSouris();
}

void RetireEncadre(Encadre& encadre) {
  ReglagesGraphiques reglages;
  restaure_blocs(encadre.Blocs);
}

void AttendsEscOuClic(Encadre& encadre) {
  if (AvecSouris) MontreSouris();
  for (;;) {
    int boutons = 0;
    if (AvecSouris) {
      int mx = 0;
      int my = 0;
      EtatSouris(mx, my, boutons);
    }
    if (ToucheEnAttente()) {
      const int c = LisTouche();
      if (c == CaractereEchap) break;
      if (c == 0) LisTouche();  // an extended key's scan code is not a character
      continue;
    }
    if (boutons == BoutonGauche) break;
    AttendsEntree();
  }
  if (AvecSouris) CacheSouris();
  RetireEncadre(encadre);
}

void AfficheMessage(int x, int y, const Chaine& titre, const std::vector<Chaine>& lignes) {
  Encadre boite;
  InitEncadre(x, y, lignes, titre, boite);
  AfficheEncadre(boite);
  AttendsEscOuClic(boite);
}

}  // namespace vorn
