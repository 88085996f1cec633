// The page around vorn1 and vorn2 in the browser: chooses the program and its
// arguments from the address, keeps the problem directory (/vorn) in the
// browser's storage (IndexedDB), brings files in from this computer (chosen or
// dropped on the page), lets any file of the directory be downloaded or
// deleted, and has the window's own commands in a toolbar: screenshot, pace,
// full screen. No framework.
'use strict';

(function () {
  const REPERTOIRE = '/vorn';
  const EXEMPLES = '/donnees/exemples';
  const EXTENSIONS = ['.pb1', '.pb2', '.pic', '.asc', '.sav'];
  const debut = performance.now();

  const parametres = new URLSearchParams(window.location.search);
  const programme = parametres.get('programme') === 'vorn1' ? 'vorn1' : 'vorn2';

  // Host options that make sense on a page, then the program's own two
  // arguments (colour file, display), as on the command line.
  const argumentsProgramme = [];
  if (parametres.has('adapter')) argumentsProgramme.push('--adapter=' + parametres.get('adapter'));
  if (parametres.has('no-mouse')) argumentsProgramme.push('--no-mouse');
  if (parametres.has('etendu')) argumentsProgramme.push('--etendu');
  if (parametres.has('sans-code-natif')) argumentsProgramme.push('--sans-code-natif');
  if (parametres.has('couleurs')) argumentsProgramme.push(parametres.get('couleurs'));
  if (parametres.has('ecran')) argumentsProgramme.push(parametres.get('ecran'));

  const ecran = document.getElementById('ecran');
  const terminal = document.getElementById('terminal');
  const etat = document.getElementById('etat');
  const liste = document.getElementById('liste');
  const ouvrir = document.getElementById('ouvrir');
  const cadre = document.getElementById('cadre');
  const allure = document.getElementById('allure');

  document.title = programme;
  const lien = document.getElementById('choix-' + programme);
  if (lien) lien.classList.add('courant');
  ecran.addEventListener('contextmenu', (e) => e.preventDefault());
  // The program draws its own arrow over the canvas when it has a mouse.
  if (parametres.has('no-mouse')) ecran.style.cursor = 'default';

  function ecrisTerminal(texte) {
    terminal.textContent += texte + '\n';
  }

  function signale(texte) {
    etat.textContent = texte;
  }

  // ---- Persistent storage -------------------------------------------------

  let synchronisation = null;  // the write-back in progress, if any
  let encore = false;          // another write-back asked for meanwhile

  // A write-back refused: the storage is full (its quota), or unavailable.
  // IndexedDB stores the whole write-back or nothing of it, so no file is
  // ever kept half written; the files stay in this page until the next
  // write-back succeeds.
  let stockagePlein = false;
  function signaleStockage(erreur) {
    const nom = (erreur && erreur.name) || '';
    if (nom === 'QuotaExceededError' || /quota/i.test(String(erreur && (erreur.message || erreur)))) {
      stockagePlein = true;
      signale('Stockage du navigateur plein : les derniers fichiers ne sont pas enregistrés (ils restent ' +
              'dans cette page jusqu\'à sa fermeture) ; supprimez des fichiers ou téléchargez-les.');
    } else {
      signale('Enregistrement dans le navigateur impossible : ' + (erreur && (erreur.message || erreur)));
    }
  }
  window.vornStockagePlein = () => stockagePlein;

  // Writes the directory back to IndexedDB; resolves when it is stored.
  let pret = false;  // the directory has been read back from storage
  function synchronise() {
    if (!pret) return Promise.resolve();
    if (synchronisation) {
      encore = true;
      return synchronisation;
    }
    synchronisation = new Promise((fini) => {
      Module.FS.syncfs(false, (erreur) => {
        if (erreur) signaleStockage(erreur);
        else if (stockagePlein) {
          stockagePlein = false;
          signale('Fichiers de nouveau enregistrés dans le navigateur.');
        }
        fini();
      });
    }).then(() => {
      synchronisation = null;
      if (encore) {
        encore = false;
        return synchronise();
      }
      return undefined;
    });
    return synchronisation;
  }
  window.vornSynchronise = synchronise;

  function fichiersDuRepertoire() {
    if (!pret) return [];
    const FS = Module.FS;
    let noms = [];
    try {
      noms = FS.readdir(REPERTOIRE);
    } catch (e) {
      return [];
    }
    return noms
      .filter((nom) => nom !== '.' && nom !== '..')
      .filter((nom) => FS.isFile(FS.stat(REPERTOIRE + '/' + nom).mode))
      .sort()
      .map((nom) => ({ nom, taille: FS.stat(REPERTOIRE + '/' + nom).size }));
  }

  let listeAffichee = '';
  function rafraichisListe() {
    const fichiers = fichiersDuRepertoire();
    const signature = JSON.stringify(fichiers);
    if (signature === listeAffichee) return;
    listeAffichee = signature;
    liste.replaceChildren();
    for (const f of fichiers) {
      const article = document.createElement('li');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = f.nom;
      a.title = 'Télécharger ' + f.nom;
      a.addEventListener('click', (e) => {
        e.preventDefault();
        telecharge(f.nom);
      });
      const supprimer = document.createElement('button');
      supprimer.type = 'button';
      supprimer.className = 'supprime';
      supprimer.textContent = 'Supprimer';
      supprimer.title = 'Supprimer ' + f.nom + ' de ce navigateur';
      supprimer.addEventListener('click', () => {
        supprimer.blur();
        supprime(f.nom);
      });
      article.append(a, ' (' + f.taille + ' octets) ', supprimer);
      liste.append(article);
    }
  }

  // Deletes a file of the directory once the user confirmed it.
  function supprime(nom) {
    if (!window.confirm('Supprimer ' + nom + ' du répertoire des problèmes de ce navigateur ?')) return;
    try {
      Module.FS.unlink(REPERTOIRE + '/' + nom);
    } catch (e) {
      signale(nom + ' : suppression impossible.');
      return;
    }
    synchronise().then(rafraichisListe);
    rafraichisListe();
    signale(nom + ' supprimé.');
  }
  window.vornSupprime = supprime;

  // The examples of this program, from their index (name, tab, description),
  // each downloadable; the directory dialog opens them as "exemples/".
  function montreExemples() {
    const liste = document.getElementById('exemples');
    const extension = programme === 'vorn1' ? '.pb1' : '.pb2';
    let index = '';
    try {
      index = new TextDecoder().decode(Module.FS.readFile(EXEMPLES + '/index.txt'));
    } catch (e) {
      return;
    }
    for (const ligne of index.split('\n')) {
      const [nom, description] = ligne.split('\t');
      if (!nom || !description || !nom.endsWith(extension)) continue;
      const article = document.createElement('li');
      const a = document.createElement('a');
      a.href = '#';
      a.textContent = nom;
      a.title = 'Télécharger ' + nom;
      a.addEventListener('click', (e) => {
        e.preventDefault();
        telechargeOctets(nom, Module.FS.readFile(EXEMPLES + '/' + nom));
      });
      article.append(a, ' — ' + description);
      liste.append(article);
    }
    document.getElementById('section-exemples').hidden = liste.children.length === 0;
  }

  function telecharge(nom, type = 'application/octet-stream') {
    telechargeOctets(nom, Module.FS.readFile(REPERTOIRE + '/' + nom), type);
  }

  function telechargeOctets(nom, octets, type = 'application/octet-stream') {
    const url = URL.createObjectURL(octets instanceof Blob ? octets : new Blob([octets], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = nom;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // A file from this computer goes into the directory under its own name,
  // when it is one of the kinds the programs read.
  function nomAccepte(nom) {
    const base = nom.replace(/^.*[\\/]/, '');
    const point = base.lastIndexOf('.');
    if (point <= 0 || /[^A-Za-z0-9._-]/.test(base)) return null;
    return EXTENSIONS.includes(base.slice(point).toLowerCase()) ? base : null;
  }

  async function importe(fichiers) {
    const refuses = [];
    for (const fichier of fichiers) {
      const nom = nomAccepte(fichier.name);
      if (!nom) {
        refuses.push(fichier.name);
        continue;
      }
      // A file of the same name is replaced only when the user says so.
      if (fichiersDuRepertoire().some((f) => f.nom === nom) &&
          !window.confirm(nom + ' existe déjà dans le répertoire des problèmes : le remplacer ?')) {
        refuses.push(nom + ' (gardé tel quel)');
        continue;
      }
      const octets = new Uint8Array(await fichier.arrayBuffer());
      Module.FS.writeFile(REPERTOIRE + '/' + nom, octets);
    }
    await synchronise();
    rafraichisListe();
    signale(refuses.length
      ? 'Non rangé (un nom de lettres, chiffres, . _ - et d\'extension ' + EXTENSIONS.join(' ') + ') : ' +
        refuses.join(', ')
      : 'Fichier(s) rangé(s) dans le répertoire des problèmes.');
  }
  window.vornImporte = (nom, octets) => importe([new File([octets], nom)]);

  ouvrir.addEventListener('change', () => {
    importe(Array.from(ouvrir.files)).finally(() => { ouvrir.value = ''; });
  });

  // Files dropped anywhere on the page.
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', (e) => {
    if (!e.dataTransfer || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    importe(Array.from(e.dataTransfer.files));
  });

  // ---- The window's own commands ------------------------------------------

  const COPIE = 1;
  const ALLURE = 2;
  function commande(sorte, code) {
    if (Module.vornFin !== undefined || typeof Module._vorn_commande_hote !== 'function') return false;
    Module._vorn_commande_hote(sorte, code);
    return true;
  }

  // A screenshot: the program's own two pictures when it shows graphics;
  // otherwise a picture of the text shown on the page.
  function copieEcran() {
    if (!ecran.hidden && commande(COPIE, 0)) return;
    telechargeOctets('vorn-texte.png', imageDuTexte(), 'image/png');
  }

  function imageDuTexte() {
    const lignes = (terminal.textContent || etat.textContent || '').replace(/\n$/, '').split('\n');
    const toile = document.createElement('canvas');
    toile.width = 640;
    toile.height = Math.max(400, 16 * lignes.length + 16);
    const c = toile.getContext('2d');
    c.fillStyle = '#000';
    c.fillRect(0, 0, toile.width, toile.height);
    c.fillStyle = '#aaa';
    c.font = '14px monospace';
    c.textBaseline = 'top';
    lignes.forEach((l, i) => c.fillText(l, 8, 8 + 16 * i));
    const binaire = atob(toile.toDataURL('image/png').split(',')[1]);
    return Uint8Array.from(binaire, (x) => x.charCodeAt(0));
  }

  function pleinEcran() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (cadre.requestFullscreen) {
      cadre.requestFullscreen().catch(() => signale('Plein écran refusé par le navigateur.'));
    }
  }

  const boutons = {
    'b-copie': copieEcran,
    'b-lent': () => commande(ALLURE, -1),
    'b-vite': () => commande(ALLURE, 1),
    'b-pleine': () => commande(ALLURE, 0),
    'b-plein-ecran': pleinEcran,
  };
  for (const [id, action] of Object.entries(boutons)) {
    const b = document.getElementById(id);
    b.addEventListener('click', () => {
      b.blur();  // the keys go on to the program
      action();
    });
  }

  // The window's keys, before the program sees them, where the browser lets
  // them through: Ctrl+F5, Ctrl+F11, Ctrl+F12 and Alt+Enter.
  window.addEventListener('keydown', (e) => {
    let action = null;
    if (e.ctrlKey && !e.altKey && !e.metaKey) {
      if (e.key === 'F5') action = copieEcran;
      else if (e.key === 'F11') action = () => commande(ALLURE, -1);
      else if (e.key === 'F12') action = () => commande(ALLURE, 1);
    } else if (e.altKey && !e.ctrlKey && !e.metaKey && e.key === 'Enter') {
      action = pleinEcran;
    }
    if (!action) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat || e.key === 'F11' || e.key === 'F12') action();
  }, true);

  // ---- Printer pages and plotter sheets -----------------------------------

  // A printer page is drawn at 180 dots per inch on an A4 sheet, as the
  // desktop's PNG pages.
  const POINTS_PAGE = 180;
  const LARGEUR_FEUILLE = 8.27;
  const HAUTEUR_FEUILLE = 11.69;
  const sorties = document.getElementById('sorties');
  const listeSorties = document.getElementById('liste-sorties');
  let pageEnCours = null;
  let numeroImpression = 0;

  // A page or a sheet shown with its download and print buttons.
  function ajouteSortie(element, nom, telechargement) {
    const article = document.createElement('figure');
    article.className = 'sortie';
    const legende = document.createElement('figcaption');
    const bouton = (texte, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = texte;
      b.addEventListener('click', () => {
        b.blur();
        action();
      });
      return b;
    };
    legende.append(nom + ' ', bouton('Télécharger', telechargement), ' ', bouton('Imprimer', () => imprime(element)));
    article.append(element, legende);
    listeSorties.prepend(article);
    sorties.hidden = false;
  }

  function montrePage(toile) {
    numeroImpression += 1;
    const nom = 'impression-' + String(numeroImpression).padStart(3, '0') + '.png';
    toile.dataset.nom = nom;
    ajouteSortie(toile, nom, () => {
      toile.toBlob((blob) => telechargeOctets(nom, blob, 'image/png'), 'image/png');
    });
  }
  window.vornPagesImprimees = () => Array.from(listeSorties.querySelectorAll('canvas')).reverse();

  // The browser's print dialog with this page or sheet alone on the paper.
  function imprime(element) {
    const zone = document.getElementById('a-imprimer');
    const image = document.createElement('img');
    image.src = element instanceof HTMLCanvasElement ? element.toDataURL('image/png') : element.src;
    zone.replaceChildren(image);
    image.decode().catch(() => {}).then(() => {
      window.print();
      zone.replaceChildren();
    });
  }

  // ---- The program ----------------------------------------------------------

  window.Module = {
    arguments: argumentsProgramme,
    print: (texte) => ecrisTerminal(texte),
    printErr: (texte) => {
      ecrisTerminal(texte);
      console.warn(texte);
    },
    preRun: [function () {
      const FS = Module.FS;
      // The examples are read only, as in an installed tree.
      try {
        for (const nom of FS.readdir(EXEMPLES)) {
          if (nom !== '.' && nom !== '..') FS.chmod(EXEMPLES + '/' + nom, 0o444);
        }
        FS.chmod(EXEMPLES, 0o555);
      } catch (e) {
        // no examples in this build
      }
      FS.mkdir(REPERTOIRE);
      FS.mount(FS.filesystems.IDBFS, {}, REPERTOIRE);
      FS.chdir(REPERTOIRE);
      Module.addRunDependency('repertoire');
      FS.syncfs(true, (erreur) => {
        if (erreur) signale('Stockage du navigateur indisponible : ' + erreur);
        pret = true;
        Module.removeRunDependency('repertoire');
      });
    }],
    onRuntimeInitialized: () => {
      signale('');
      rafraichisListe();
      montreExemples();
    },
    vornModeGraphique: () => {
      if (!Module.vornPremierEcran) {
        Module.vornPremierEcran = performance.now() - debut;
      }
    },
    vornModeTexte: () => {},
    vornPageDebut: () => {
      const toile = document.createElement('canvas');
      toile.width = Math.round(LARGEUR_FEUILLE * POINTS_PAGE);
      toile.height = Math.round(HAUTEUR_FEUILLE * POINTS_PAGE);
      const c = toile.getContext('2d');
      c.fillStyle = '#fff';
      c.fillRect(0, 0, toile.width, toile.height);
      c.fillStyle = '#000';
      c.font = (0.1 / 0.602 * POINTS_PAGE) + 'px "DejaVu Sans Mono", monospace';
      c.textBaseline = 'alphabetic';
      pageEnCours = { toile, c, encre: new Path2D(), vide: true };
    },
    vornPageEncre: (x, y, l, h) => {
      pageEnCours.encre.rect(x * POINTS_PAGE, y * POINTS_PAGE, l * POINTS_PAGE, h * POINTS_PAGE);
      pageEnCours.vide = false;
    },
    vornPageLettre: (x, y, lettre) => {
      // At whole pixels, as cairo places the glyphs of the desktop's pages.
      pageEnCours.c.fillText(lettre, Math.round(x * POINTS_PAGE), Math.round(y * POINTS_PAGE));
    },
    vornPageFin: () => {
      // The ink in one fill: its union, without seams between the pins.
      if (!pageEnCours.vide) pageEnCours.c.fill(pageEnCours.encre);
      montrePage(pageEnCours.toile);
      pageEnCours = null;
    },
    vornTrace: (chemin) => {
      const nom = chemin.replace(/^.*\//, '');
      let octets;
      try {
        octets = Module.FS.readFile(chemin.startsWith('/') ? chemin : REPERTOIRE + '/' + chemin);
      } catch (e) {
        return;
      }
      const image = document.createElement('img');
      image.src = URL.createObjectURL(new Blob([octets], { type: 'image/svg+xml' }));
      image.alt = 'Tracé ' + nom;
      ajouteSortie(image, nom, () => telecharge(nom, 'image/svg+xml'));
      synchronise().then(rafraichisListe);
    },
    vornAllure: (pas) => {
      allure.textContent = pas > 0 ? pas + ' pas/s' : 'au plus vite';
    },
    vornCopieEcran: (image, brute) => {
      telecharge(image, 'image/png');
      telecharge(brute, 'image/png');
      synchronise().then(rafraichisListe);
      signale('Copie d\'écran : ' + image + ' et ' + brute + ' (téléchargées, et gardées dans les fichiers).');
    },
    vornArrete: () => {},
    onAbort: (raison) => {
      Module.vornFin = -1;
      synchronise();
      signale('Erreur interne du programme (' + raison + ').');
    },
    onExit: (code) => {
      Module.vornFin = code;
      ecran.hidden = true;
      synchronise().then(rafraichisListe);
      signale('Programme terminé (code ' + code + '). ');
      const encore = document.createElement('a');
      encore.href = window.location.href;
      encore.textContent = 'Relancer ' + programme;
      etat.append(encore);
    },
  };

  setInterval(() => {
    if (!pret || Module.vornFin !== undefined) return;
    synchronise().then(rafraichisListe);
  }, 1000);
  window.addEventListener('pagehide', () => { synchronise(); });

  const script = document.createElement('script');
  script.src = programme + '.js';
  script.onerror = () => signale('Impossible de charger ' + programme + '.js');
  document.body.append(script);
})();
