// The page around vorn1 and vorn2 in the browser: chooses the program and its
// arguments from the address, keeps the problem directory (/vorn) in the
// browser's storage (IndexedDB), brings files in from this computer and lets
// any file of the directory be downloaded. No framework.
'use strict';

(function () {
  const REPERTOIRE = '/vorn';
  const EXTENSIONS = ['.pb1', '.pb2', '.pic', '.asc', '.sav'];
  const debut = performance.now();

  const parametres = new URLSearchParams(window.location.search);
  const programme = parametres.get('programme') === 'vorn1' ? 'vorn1' : 'vorn2';

  // Host options that make sense on a page, then the program's own two
  // arguments (colour file, display), as on the command line.
  const argumentsProgramme = [];
  if (parametres.has('adapter')) argumentsProgramme.push('--adapter=' + parametres.get('adapter'));
  if (parametres.has('no-mouse')) argumentsProgramme.push('--no-mouse');
  if (parametres.has('couleurs')) argumentsProgramme.push(parametres.get('couleurs'));
  if (parametres.has('ecran')) argumentsProgramme.push(parametres.get('ecran'));

  const ecran = document.getElementById('ecran');
  const terminal = document.getElementById('terminal');
  const etat = document.getElementById('etat');
  const liste = document.getElementById('liste');
  const ouvrir = document.getElementById('ouvrir');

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
        if (erreur) signale('Enregistrement dans le navigateur impossible : ' + erreur);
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
      article.append(a, ' (' + f.taille + ' octets)');
      liste.append(article);
    }
  }

  function telecharge(nom) {
    const octets = Module.FS.readFile(REPERTOIRE + '/' + nom);
    const url = URL.createObjectURL(new Blob([octets], { type: 'application/octet-stream' }));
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
    },
    vornModeGraphique: () => {
      if (!Module.vornPremierEcran) {
        Module.vornPremierEcran = performance.now() - debut;
      }
    },
    vornModeTexte: () => {},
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
