// The question-and-answer run of prepshow.
//
// The run follows the old console dialogue line for line: title, number of images N,
// name of the list, then for each image its name, for every image after the first
// whether it erases or overlays the one before, and whether it appears on a key press
// or after a delay. Each record is written as soon as its last answer is in, so the
// list on disk always ends on a whole record. N = 0 only creates the empty list and
// ends quietly; a negative N does the same but still prints the closing lines.
//
// Every prompt is flushed before its answer is read. Any answer that cannot be used
// (not an integer, out of the 16-bit range, a name the list cannot hold) or the end of
// the input stops the run with a message naming the question, and a non-zero status.

#include "prepshow/prepshow.h"

#include <cstdio>
#include <string_view>

#include "base/cp437.h"
#include "prepshow/fichier_show.h"
#include "prepshow/reponses.h"

namespace vorn {

namespace {

constexpr std::string_view extension_liste = ".shw";
constexpr std::string_view extension_image = ".pic";

// The characters a typed image name may have, leaving room for ".pic".
constexpr std::size_t longueur_max_nom_tape = LongueurMaxNomImage - extension_image.size();

constexpr std::string_view texte_aide =
    "Usage : prepshow [--help | -h | --version]\n"
    "\n"
    "Prépare la liste d'un show d'images enregistrées par vorn1 et vorn2 :\n"
    "le fichier NOM.shw que lit le programme SHOW. prepshow demande le nombre\n"
    "d'images, le nom de la liste, puis pour chaque image son nom (sans \".pic\"),\n"
    "si elle efface la précédente ou s'y superpose, et si elle apparaît à l'appui\n"
    "d'une touche ou après un délai en millisecondes (32767 au plus).\n"
    "\n"
    "Les questions s'écrivent sur la sortie standard ; chaque réponse est une ligne\n"
    "de l'entrée standard. Une réponse inutilisable ou la fin de l'entrée arrête le\n"
    "programme avec un statut non nul ; la liste garde alors les images déjà décrites.\n";

// What the program writes and reads through one run.
struct Console {
  std::istream& entree;
  std::ostream& sortie;
  std::ostream& erreurs;
};

void ecris_ligne(Console& console, std::string_view texte) {
  console.sortie << texte << '\n';
}

void signale(Console& console, std::string_view message) {
  console.erreurs << "prepshow: " << message << '\n';
  console.erreurs.flush();
}

std::string entre_guillemets(std::string_view texte) {
  return "« " + std::string(texte) + " »";
}

// Reads the answer to the question just printed; false (reported) at end of input.
bool lis_reponse(Console& console, std::string_view question, std::string& ligne) {
  console.sortie.flush();
  if (LisLigne(console.entree, ligne)) return true;
  signale(console, "fin de l'entrée avant la réponse attendue (" + std::string(question) + ").");
  return false;
}

bool lis_entier(Console& console, std::string_view question, int& valeur) {
  std::string ligne;
  if (!lis_reponse(console, question, ligne)) return false;
  switch (DecodeEntier(ligne, valeur)) {
    case EtatEntier::Ok:
      return true;
    case EtatEntier::PasEntier:
      if (ligne.find_first_not_of(" \t") == std::string::npos) {
        signale(console, std::string(question) + " : réponse vide, un nombre entier est attendu.");
      } else {
        signale(console, std::string(question) + " : " + entre_guillemets(ligne) +
                             " n'est pas un nombre entier.");
      }
      return false;
    case EtatEntier::HorsBornes:
      signale(console, std::string(question) + " : " + entre_guillemets(ligne) +
                           " sort des bornes d'un entier 16 bits (-32768 à 32767).");
      return false;
  }
  return false;
}

// Reads an image name and turns it into the stored "name.pic" in code page 437.
bool lis_nom_image(Console& console, std::string_view question, Chaine& nom_image) {
  std::string ligne;
  if (!lis_reponse(console, question, ligne)) return false;
  const ConversionCp437 conversion = ConvertitVersCp437(ligne, nom_image, true);
  switch (conversion.etat) {
    case EtatConversion::Ok:
      break;
    case EtatConversion::Utf8Invalide: {
      char octet[8];
      std::snprintf(octet, sizeof octet, "0x%02X",
                    static_cast<unsigned char>(ligne[conversion.position]));
      signale(console, std::string(question) + " : ce n'est pas du texte UTF-8 valide (octet " +
                           octet + " en position " + std::to_string(conversion.position + 1) +
                           ").");
      return false;
    }
    case EtatConversion::HorsCp437:
      signale(console,
              std::string(question) + " : le caractère " +
                  entre_guillemets(std::string_view(ligne).substr(conversion.position,
                                                                  conversion.longueur)) +
                  " n'existe pas dans la page de code 437 des noms d'images.");
      return false;
  }
  if (nom_image.size() > longueur_max_nom_tape) {
    signale(console, std::string(question) + " : " + std::to_string(nom_image.size()) +
                         " caractères, " + std::to_string(longueur_max_nom_tape) +
                         " au plus (" + std::to_string(LongueurMaxNomImage) +
                         " avec \".pic\").");
    nom_image.clear();
    return false;
  }
  nom_image += extension_image;
  return true;
}

// Tells what a stopped run leaves in the list.
void signale_contenu(Console& console, const std::string& chemin, int nombre_images) {
  std::string message = chemin;
  if (nombre_images == 0) {
    message += " n'est pas écrite.";
  } else if (nombre_images == 1) {
    message += " garde la première image.";
  } else {
    message += " garde les " + std::to_string(nombre_images) + " premières images.";
  }
  signale(console, message);
}

// Asks for image `numero` and fills `image`; false (reported) on an unusable answer.
bool demande_image(Console& console, int numero, ImageShow& image) {
  const std::string rang = std::to_string(numero);
  ecris_ligne(console, "Nom (sans extension) de l'image n°" + rang + " ?");
  if (!lis_nom_image(console, "nom de l'image " + rang, image.NomImage)) return false;

  image.Superpose = false;
  if (numero > 1) {
    ecris_ligne(console, "Cette image devra:");
    ecris_ligne(console, "                    1) effacer la précédente");
    ecris_ligne(console, "                    2) s'y superposer");
    ecris_ligne(console, "(taper 1 ou 2)");
    int choix = 0;
    if (!lis_entier(console, "effacer ou superposer, image " + rang, choix)) return false;
    image.Superpose = choix != 1;
  }

  ecris_ligne(console, "Cette image apparaitra:");
  ecris_ligne(console, "                       1) lors de l'appui d'une touche");
  ecris_ligne(console, "                       2) aprés un délai réglable");
  ecris_ligne(console, "(taper 1 ou 2)");
  int choix = 0;
  if (!lis_entier(console, "touche ou délai, image " + rang, choix)) return false;
  image.SurTouche = choix == 1;
  image.DelaiMs = 0;
  if (!image.SurTouche) {
    ecris_ligne(console, "Delai d'attente en ms (valeur entiére SVP!) ?");
    int delai_ms = 0;
    if (!lis_entier(console, "délai de l'image " + rang, delai_ms)) return false;
    image.DelaiMs = static_cast<std::int16_t>(delai_ms);
  }
  return true;
}

int dialogue(Console& console) {
  ecris_ligne(console, "Préparation d'un show d'images crées avec vorn1 et 2");
  ecris_ligne(console, "Combien d'images voulez vous présenter ? (0 pour sortir)");
  int nombre_images = 0;
  if (!lis_entier(console, "nombre d'images", nombre_images)) return SortieEchec;

  ecris_ligne(console, "Nom du fichier sur lequel sauver l'ordre de présentation");
  ecris_ligne(console, "(sans extension) ?");
  std::string nom;
  if (!lis_reponse(console, "nom du fichier", nom)) return SortieEchec;
  if (nom.find('\0') != std::string::npos) {
    signale(console, "nom du fichier : un nom de fichier ne peut pas contenir d'octet nul.");
    return SortieEchec;
  }
  const std::string chemin = nom + std::string(extension_liste);

  FichierShow fichier;
  std::string erreur;
  if (!fichier.Cree(chemin, erreur)) {
    signale(console, "impossible de créer " + entre_guillemets(chemin) + " : " + erreur + ".");
    return SortieEchec;
  }

  for (int numero = 1; numero <= nombre_images; ++numero) {
    ImageShow image;
    if (!demande_image(console, numero, image)) {
      signale_contenu(console, chemin, fichier.NombreEcrits());
      return SortieEchec;
    }
    if (!fichier.Ecris(image, erreur)) {
      signale(console, "erreur d'écriture dans " + entre_guillemets(chemin) + " : " + erreur + ".");
      signale_contenu(console, chemin, fichier.NombreEcrits());
      return SortieEchec;
    }
  }

  if (!fichier.Ferme(erreur)) {
    signale(console, "erreur à la fermeture de " + entre_guillemets(chemin) + " : " + erreur + ".");
    return SortieEchec;
  }
  if (nombre_images == 0) return SortieOk;

  ecris_ligne(console, "Serie de présentations stockée sur " + chemin);
  ecris_ligne(console, "Pour lancer la représentation, tapez SHOW " + nom);
  return SortieOk;
}

}  // namespace

int PrepareShow(const std::vector<std::string>& arguments, std::istream& entree,
                std::ostream& sortie, std::ostream& erreurs) {
  Console console{entree, sortie, erreurs};
  // "-h" alone is the usual short form of --help.
  const bool court = arguments.size() == 1 && arguments.front() == "-h";
  bool version = false;
  for (const std::string& argument : arguments) {
    if (argument == "--version") {
      version = true;
    } else if (argument != "--help" && !court) {
      signale(console, "argument inconnu " + entre_guillemets(argument) +
                           " (prepshow --help pour l'aide).");
      return SortieArguments;
    }
  }
  int statut = SortieOk;
  if (version) {
    sortie << "prepshow " << VORN_VERSION << '\n';
  } else if (!arguments.empty()) {
    sortie << texte_aide;
  } else {
    statut = dialogue(console);
  }
  sortie.flush();
  if (!sortie && statut == SortieOk) {
    signale(console, "écriture impossible sur la sortie standard.");
    return SortieEchec;
  }
  return statut;
}

}  // namespace vorn
