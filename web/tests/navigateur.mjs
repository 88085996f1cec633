// The browser test of the page: vorn1 in headless Chromium against the same
// program run headless on this machine.
//
//   node web/tests/navigateur.mjs PAGE_DIR NATIVE_VORN1 [NATIVE_VORN1_FOR_SPEED]
//
// 1. A harmonic oscillator typed through the dialogs and run: the canvas,
//    pixel for pixel, is the native snapshot of the same keys.
// 2. The problem saved in the page is, byte for byte, the file the native
//    program saves for the same keys; the native program loads it.
// 3. The page is reloaded: the saved problem is still there and loads (screen
//    as the native load of the same file).
// 4. A problem saved by the native program, brought in through the page, loads
//    there as it does natively; then it runs (Lorenz): after 200,000 steps the
//    canvas is, pixel for pixel, the native drawing, and the steps per second
//    are printed next to the native (release) figure.
// 5. vorn2 (the native one beside NATIVE_VORN1), with the adapter named in
//    the page's address (a Hercules card), shows its first title screen in the
//    page as natively.
// 6. With the mouse: a click on a menu item opens it as natively (the arrow,
//    which native snapshots leave out, is left out of the comparison, with a
//    pixel around it: the page's event coordinates are whole CSS pixels).
// Prints the page load time to the first title screen and the steps per
// second. Exit status 0 when every check passed. With VORN_CAPTURE=FILE.png
// the page is also saved as a picture after the oscillator's run (FILE.png)
// and after Lorenz's (FILE.png.lorenz.png). With VORN_PROFIL=FILE.cpuprofile
// the Lorenz run is profiled (DevTools' format) and its heaviest functions
// printed.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { Navigateur, trouveChromium } from './cdp.mjs';
import { joue, joueTout, lisFichierPage, ouvre, termine, verifie } from './clavier.mjs';
import { CHARGE, DEMARRAGE, probleme, sauve } from './sequences.mjs';
import { lisPng } from './png.mjs';
import { lignes } from './profil.mjs';
import { sers } from '../serve.mjs';

const [repertoirePage, natif, natifVitesse = natif] = process.argv.slice(2).map((a) => resolve(a));
if (!repertoirePage || !natif) {
  console.error('usage: node web/tests/navigateur.mjs PAGE_DIR NATIVE_VORN1');
  process.exit(2);
}
const chromium = trouveChromium();
if (!chromium) {
  console.error('navigateur: aucun chromium trouvé (chromium-headless-shell, chromium, ou $VORN_CHROMIUM)');
  process.exit(2);
}

// ---- Key sequences, as script lines ------------------------------------------

const OSCILLATEUR = probleme({ x: 'y', y: '-x', z: '0', x0: '5', pas: '0.05', duree: '6.3' });
// Lorenz's system with x, y, z divided by 4, so that the curve stays in the window.
const LORENZ_PAS = 0.001;
const LORENZ_DUREE = 200;
const LORENZ = probleme({ x: '10*(y-x)', y: 'x*(28-4*z)-y', z: '4*x*y-8/3*z', x0: '1', pas: `${LORENZ_PAS}`,
                          duree: `${LORENZ_DUREE}` });
// Typed with accents: the keys' own characters, in code page 437 in the file;
// the page gets the "ê" as a French keyboard gives it, a dead key first.
const COMMENTAIRE = 'même ressort, période 6.3';

// ---- The native program ----------------------------------------------------------

const travail = mkdtempSync(join(tmpdir(), 'vorn-navigateur-'));

// Runs the native vorn1 headless on `lignes` in directory `rep`; the
// snapshot `image` is taken when the last line has been handed over and the
// program waits again. Returns the run's wall time in ms.
function natifJoue(rep, lignes, image, programme = natif, options = ['--no-mouse']) {
  mkdirSync(rep, { recursive: true });
  const script = [...lignes, ...(image ? [`snap ${image}`] : [])].join('\n') + '\n';
  writeFileSync(join(rep, 'script.txt'), script);
  const debut = process.hrtime.bigint();
  const r = spawnSync(programme, ['--headless', ...options, '--script=script.txt'], { cwd: rep, encoding: 'utf8' });
  const duree = Number(process.hrtime.bigint() - debut) / 1e6;
  if (r.status !== 3) throw new Error(`vorn1 natif: statut ${r.status} (attendu 3: script épuisé)\n${r.stderr}`);
  return duree;
}

// ---- The page ------------------------------------------------------------------

// The canvas as 0xRRGGBB per pixel.
async function canevas(onglet) {
  const { largeur, hauteur, octets } = await onglet.evalue(`(() => {
    const e = document.getElementById('ecran');
    const d = e.getContext('2d').getImageData(0, 0, e.width, e.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { largeur: e.width, hauteur: e.height, octets: btoa(s) };
  })()`);
  const brut = Buffer.from(octets, 'base64');
  const rgb = new Uint32Array(largeur * hauteur);
  for (let i = 0; i < rgb.length; ++i) rgb[i] = (brut[3 * i] << 16) | (brut[3 * i + 1] << 8) | brut[3 * i + 2];
  return { largeur, hauteur, rgb };
}

function compareImages(quoi, vue, reference, masque = null) {
  if (vue.largeur !== reference.largeur || vue.hauteur !== reference.hauteur) {
    verifie(false, quoi, `taille ${vue.largeur}x${vue.hauteur} au lieu de ${reference.largeur}x${reference.hauteur}`);
    return;
  }
  let differents = 0;
  let premier = -1;
  for (let i = 0; i < vue.rgb.length; ++i) {
    const x = i % vue.largeur;
    const y = Math.floor(i / vue.largeur);
    if (masque && x >= masque.x && x < masque.x + masque.l && y >= masque.y && y < masque.y + masque.h) continue;
    if (vue.rgb[i] !== reference.rgb[i]) {
      differents += 1;
      if (premier < 0) premier = i;
    }
  }
  const ou = premier < 0 ? '' : ` (premier en ${premier % vue.largeur},${Math.floor(premier / vue.largeur)})`;
  verifie(differents === 0, quoi, `${differents} pixels différents sur ${vue.rgb.length}${ou}`);
}

// ---- The checks --------------------------------------------------------------------

const natifA = join(travail, 'natif-oscillateur');
natifJoue(natifA, [...DEMARRAGE, ...OSCILLATEUR, 'type l', 'snap trace.png', 'type r', ...sauve('osc', COMMENTAIRE)]);
const oscBureau = readFileSync(join(natifA, 'osc.pb1'));
const natifB = join(travail, 'natif-charge-osc');
mkdirSync(natifB, { recursive: true });
copyFileSync(join(natifA, 'osc.pb1'), join(natifB, 'osc.pb1'));
natifJoue(natifB, [...DEMARRAGE, ...CHARGE], 'charge.png');
const natifC = join(travail, 'natif-lorenz');
natifJoue(natifC, [...DEMARRAGE, ...LORENZ, ...sauve('lorenz', 'attracteur')]);
const lorenzBureau = readFileSync(join(natifC, 'lorenz.pb1'));
const natifD = join(travail, 'natif-charge-lorenz');
mkdirSync(natifD, { recursive: true });
copyFileSync(join(natifC, 'lorenz.pb1'), join(natifD, 'lorenz.pb1'));
natifJoue(natifD, [...DEMARRAGE, ...CHARGE], 'charge.png');
const sansCalcul = natifJoue(natifD, [...DEMARRAGE, ...CHARGE], null, natifVitesse);
// (a script used up during a computation ends it: one more key after the run)
const natif2 = join(dirname(natif), 'vorn2');
const natifF = join(travail, 'natif-vorn2');
natifJoue(natifF, ['snap titre.png', 'key Enter'], null, natif2, ['--no-mouse', '--adapter=hercules']);
// The main menu's "Simulation" item, pointed at and clicked.
const SOURIS = [20, 37];
const CLIC = [`mouse ${SOURIS[0]} ${SOURIS[1]}`, `mouse ${SOURIS[0]} ${SOURIS[1]} left`, `mouse ${SOURIS[0]} ${SOURIS[1]}`];
const natifG = join(travail, 'natif-souris');
natifJoue(natifG, [...DEMARRAGE, ...CLIC], 'clic.png', natif, []);
// Extended mode: the phase plane's nullclines over the oscillator's circle.
const PLAN_DE_PHASE = [...DEMARRAGE, ...OSCILLATEUR, 'type l', 'type p', 'type i'];
const natifH = join(travail, 'natif-etendu');
natifJoue(natifH, PLAN_DE_PHASE, 'phase.png', natif, ['--no-mouse', '--etendu']);
const avecCalcul = natifJoue(natifD, [...DEMARRAGE, ...CHARGE, 'type l', 'snap lorenz.png', 'key Esc'], null,
                             natifVitesse);

const serveur = await sers(repertoirePage, 0);
const serveur2 = await sers(repertoirePage, 0);  // another origin: another, empty, storage
// VORN_OPTIONS_PAGE: more of the page's address options for every opening
// (&sans-code-natif: the portable steps, to check and measure them).
const enPlus = process.env.VORN_OPTIONS_PAGE || '';
const adresse = `http://127.0.0.1:${serveur.address().port}/?programme=vorn1&no-mouse${enPlus}`;
const adresse2 = `http://127.0.0.1:${serveur2.address().port}/?programme=vorn1&no-mouse${enPlus}`;
const navigateur = Navigateur.lance(chromium);
let onglet;
try {
  onglet = await navigateur.ongletNeuf();
  await onglet.prepare(1280, 900);

  // 1. Oscillator typed and run.
  const chargement = await ouvre(onglet, adresse);
  console.log(`mesure: premier écran titre ${chargement.toFixed(0)} ms après le début du chargement de la page`);
  await joueTout(onglet, [...DEMARRAGE, ...OSCILLATEUR, 'type l']);
  if (process.env.VORN_CAPTURE) await onglet.capture(process.env.VORN_CAPTURE);
  compareImages('tracé de l\'oscillateur identique au natif', await canevas(onglet), lisPng(join(natifA, 'trace.png')));

  // 2. Saved in the page: the desktop's bytes; and the desktop loads it.
  await joueTout(onglet, ['type r', ...sauve('osc', COMMENTAIRE)]);
  await onglet.evalue('window.vornSynchronise()');
  const oscPage = await lisFichierPage(onglet, 'osc.pb1');
  verifie(oscPage.equals(oscBureau), 'osc.pb1 enregistré dans la page identique octet pour octet à celui du bureau',
          `${oscPage.length} octets contre ${oscBureau.length}`);
  const natifE = join(travail, 'natif-charge-osc-page');
  mkdirSync(natifE, { recursive: true });
  writeFileSync(join(natifE, 'osc.pb1'), oscPage);
  natifJoue(natifE, [...DEMARRAGE, ...CHARGE], 'charge.png');
  compareImages('le bureau charge le fichier de la page comme le sien',
                lisPng(join(natifE, 'charge.png')), lisPng(join(natifB, 'charge.png')));

  // 3. Reloaded: the problem is still there and loads.
  await ouvre(onglet, adresse);
  await joueTout(onglet, [...DEMARRAGE, ...CHARGE]);
  compareImages('après rechargement, osc.pb1 se charge comme sur le bureau', await canevas(onglet),
                lisPng(join(natifB, 'charge.png')));

  // 4. A desktop file brought in (fresh storage), loaded, then run.
  await ouvre(onglet, adresse2);
  const liste = await onglet.evalue(`window.vornImporte('lorenz.pb1',
      Uint8Array.from(atob('${lorenzBureau.toString('base64')}'), (c) => c.charCodeAt(0)))
      .then(() => Module.FS.readdir('/vorn').filter((n) => n.endsWith('.pb1')).join(','))`);
  verifie(liste === 'lorenz.pb1', 'fichier du bureau rangé dans le répertoire de la page', liste);
  // The same name again, the user declining to replace it; then a name of another kind.
  navigateur.ecoute((m) => {
    if (m.sessionId === onglet.session && m.method === 'Page.javascriptDialogOpening') {
      onglet.envoie('Page.handleJavaScriptDialog', { accept: false }).catch(() => {});
    }
  });
  await onglet.evalue(`window.vornImporte('lorenz.pb1', new Uint8Array(10))`);
  await onglet.evalue(`window.vornImporte('notes.txt', new Uint8Array(10))`);
  const garde = await lisFichierPage(onglet, 'lorenz.pb1');
  const present = await onglet.evalue(`Module.FS.readdir('/vorn').includes('notes.txt')`);
  verifie(garde.equals(lorenzBureau) && !present, 'fichier gardé quand l\'utilisateur refuse de le remplacer, ' +
          'autre extension refusée', await onglet.evalue(`document.getElementById('etat').textContent`));
  await joueTout(onglet, [...DEMARRAGE, ...CHARGE]);
  compareImages('lorenz.pb1 du bureau se charge dans la page comme sur le bureau', await canevas(onglet),
                lisPng(join(natifD, 'charge.png')));
  const debut = await onglet.evalue('performance.now()');
  const attentesAvant = await onglet.evalue('Module.vornAttentes');
  if (process.env.VORN_PROFIL) {
    const profil = await onglet.profile(() => joue(onglet, 'type l'));
    writeFileSync(process.env.VORN_PROFIL, JSON.stringify(profil));
    for (const l of lignes(profil)) console.log(`profil: ${l}`);
  } else {
    await joue(onglet, 'type l');
  }
  const fin = await onglet.evalue('performance.now()');
  // The run alone: from the end of the last sleep (the menu's pause) to the
  // first wait for input after the run (the native figure has neither): the
  // longest such span of the rounds since the key (a round may pass before
  // the key reaches the program).
  const calcul = await onglet.evalue(`(() => {
    let plus = 0;
    for (let n = ${attentesAvant} + 1; n <= Math.min(Module.vornAttentes, ${attentesAvant} + 15); ++n) {
      plus = Math.max(plus, Module.vornDebutsAttentes[n % 16] - Module.vornFinsSommeils[n % 16]);
    }
    return plus;
  })()`);
  if (process.env.VORN_CAPTURE) await onglet.capture(process.env.VORN_CAPTURE + '.lorenz.png');
  // The page computes with the desktop's 80-bit reals, bit for bit: a chaotic
  // system shows any difference in the last bits long before 200,000 steps.
  compareImages('Lorenz après 200000 pas identique au bureau', await canevas(onglet),
                lisPng(join(natifD, 'lorenz.png')));
  const pas = Math.round(LORENZ_DUREE / LORENZ_PAS);
  const parSecondePage = pas / (calcul / 1000);
  const parSecondeNatif = pas / ((avecCalcul - sansCalcul) / 1000);
  console.log(`mesure: Lorenz, ${pas} pas: page ${Math.round(parSecondePage)} pas/s (${calcul.toFixed(0)} ms de calcul, ` +
              `${(fin - debut).toFixed(0)} ms de la touche à l'écran posé), ` +
              `natif sans fenêtre ${Math.round(parSecondeNatif)} pas/s (${(avecCalcul - sansCalcul).toFixed(0)} ms), ` +
              `rapport ${(parSecondeNatif / parSecondePage).toFixed(1)}`);

  // 5. vorn2's first title screen.
  await ouvre(onglet, adresse.replace('programme=vorn1', 'programme=vorn2') + '&adapter=hercules');
  compareImages('premier écran titre de vorn2 sur carte Hercules identique au natif', await canevas(onglet),
                lisPng(join(natifF, 'titre.png')));

  // 6. A click with the mouse.
  await ouvre(onglet, adresse2.replace('&no-mouse', ''));
  await joueTout(onglet, [...DEMARRAGE, ...CLIC]);
  compareImages('un clic de souris ouvre le menu comme sur le bureau', await canevas(onglet),
                lisPng(join(natifG, 'clic.png')), { x: SOURIS[0] - 1, y: SOURIS[1] - 1, l: 13, h: 19 });

  // 7. ?etendu: the analysis menu's phase plane, as on the desktop with --etendu.
  await ouvre(onglet, adresse + '&etendu');
  await joueTout(onglet, PLAN_DE_PHASE);
  compareImages('?etendu: isoclines du plan de phase comme sur le bureau avec --etendu', await canevas(onglet),
                lisPng(join(natifH, 'phase.png')));

  const journal = onglet.journal.filter((l) => !/syncfs operations in flight/.test(l));
  verifie(journal.length === 0, 'console de la page sans erreur', journal.join(' | '));
} catch (e) {
  verifie(false, 'déroulement', e.message + (onglet ? '\n' + onglet.journal.join('\n') : ''));
} finally {
  await navigateur.ferme();
  serveur.close();
  serveur2.close();
  rmSync(travail, { recursive: true, force: true });
}
termine('navigateur');
