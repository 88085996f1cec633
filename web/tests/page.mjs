// The browser test of the page's own commands and devices: vorn2 in headless
// Chromium against the same program run headless on this machine.
//
//   node web/tests/page.mjs PAGE_DIR NATIVE_VORN2 EXAMPLES_DIR
//
// 1. vorn2's title, then a problem typed through the dialogs, saved (the
//    desktop's bytes) and loaded back.
// 2. The toolbar's pace: "slower" from full speed down to 64 steps a second,
//    which the run's measured steps per second follow; full speed again runs
//    it at once.
// 3. A file deleted from the list (after the confirmation) is gone, also
//    from the browser's storage.
//    Then it runs: the toolbar's screenshot downloads the two pictures the
//    desktop's screenshot gives for the same keys, byte for byte; the
//    plotter's sheet written in the page is the desktop's SVG file (byte for
//    byte, cairo's surface number aside); the printer's page drawn in the
//    page is the desktop's PNG page within anti-aliasing.
// 4. The examples are in the page, read only, under the desktop's names and
//    with its bytes; the Kepler example loads and runs (its picture against
//    the desktop's is a measure: the page computes in other reals).
// Full screen by Alt+Enter and by the toolbar's button.
// 5. Bad input: a screenshot with no graphics shown gives a picture of the
//    text shown; a dropped file of another kind is refused with a line on
//    the page; a full storage (its quota) is reported and leaves no file
//    half written (the file is absent after a reload, the others intact).
// Exit status 0 when every check passed.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Navigateur, trouveChromium } from './cdp.mjs';
import { joue, joueTout, lisFichierPage, ouvre, termine, verifie } from './clavier.mjs';
import { CHARGE, DEMARRAGE, probleme, sauve } from './sequences.mjs';
import { lisPng as lisPngFichier, lisPngOctets } from './png.mjs';
import { sers } from '../serve.mjs';

const [repertoirePage, natif, exemples] = process.argv.slice(2).map((a) => resolve(a));
if (!repertoirePage || !natif || !exemples) {
  console.error('usage: node web/tests/page.mjs PAGE_DIR NATIVE_VORN2 EXAMPLES_DIR');
  process.exit(2);
}
const chromium = trouveChromium();
if (!chromium) {
  console.error('page: aucun chromium trouvé (chromium-headless-shell, chromium, ou $VORN_CHROMIUM)');
  process.exit(2);
}

// ---- Key sequences, as script lines ------------------------------------------

// A spring: d2x/dt2 = -x from x0 = 5, over one period and a half.
const RESSORT = probleme({ x: '-x', y: '0', z: '0', x0: '5', pas: '0.05', duree: '9.4' });
const PAS_RESSORT = Math.round(9.4 / 0.05);
const TRACE = ['type i', 'type t', 'type t'];                          // Imprimer, Traceur, monochrome
const IMPRIME = ['type i', 'type i', 'type g', 'type Essai', 'key Enter'];  // Imprimante, Graphique seul, title

// ---- The native program ----------------------------------------------------------

const travail = mkdtempSync(join(tmpdir(), 'vorn-page-'));

function natifJoue(rep, lignes, options = []) {
  mkdirSync(rep, { recursive: true });
  writeFileSync(join(rep, 'script.txt'), lignes.join('\n') + '\n');
  const r = spawnSync(natif, ['--headless', '--no-mouse', ...options, '--script=script.txt'],
                      { cwd: rep, encoding: 'utf8' });
  if (r.status !== 3) throw new Error(`vorn2 natif: statut ${r.status} (attendu 3: script épuisé)\n${r.stderr}`);
}

// ---- The page ------------------------------------------------------------------

const telechargements = join(travail, 'telechargements');
mkdirSync(telechargements, { recursive: true });

// Waits for a downloaded file to be complete (Chromium writes NAME.crdownload first).
async function telecharge(nom, delai = 10000) {
  const chemin = join(telechargements, nom);
  const fin = Date.now() + delai;
  while (Date.now() < fin) {
    if (existsSync(chemin) && !readdirSync(telechargements).some((f) => f.endsWith('.crdownload'))) {
      return readFileSync(chemin);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`téléchargement absent: ${nom} (${readdirSync(telechargements).join(', ')})`);
}

// An RGB PNG (as the desktop's printer pages) to grey levels.
function grisPng(octets) {
  const { largeur, hauteur, rgb } = lisPngOctets(octets);
  const gris = new Uint8Array(largeur * hauteur);
  for (let i = 0; i < gris.length; ++i) {
    gris[i] = Math.round((((rgb[i] >> 16) & 0xff) + ((rgb[i] >> 8) & 0xff) + (rgb[i] & 0xff)) / 3);
  }
  return { largeur, hauteur, gris };
}

// ---- The checks --------------------------------------------------------------------

// The desktop: the spring typed, saved, loaded back and run, its
// screenshot, its plotter's sheet and its printer's page as PNG; the Kepler
// example (from the build's examples) loaded, run, and its screenshot.
const natifA = join(travail, 'natif');
natifJoue(natifA, [...DEMARRAGE, ...RESSORT, ...sauve('ressort', 'un ressort'), ...CHARGE, 'type l', 'screenshot',
                   ...TRACE, ...IMPRIME, 'key Esc'], ['--lpt1=page.png']);
const keplerBureau = readFileSync(join(exemples, 'kepler.pb2'));
const natifK = join(travail, 'natif-kepler');
mkdirSync(natifK, { recursive: true });
writeFileSync(join(natifK, 'kepler.pb2'), keplerBureau);
natifJoue(natifK, [...DEMARRAGE, ...CHARGE, 'type l', 'screenshot', 'key Esc']);

const serveur = await sers(repertoirePage, 0);
const origine = `http://127.0.0.1:${serveur.address().port}`;
// VORN_OPTIONS_PAGE: more of the page's address options (&sans-code-natif:
// the portable steps).
const adresse = `${origine}/?programme=vorn2&no-mouse${process.env.VORN_OPTIONS_PAGE || ''}`;
const navigateur = Navigateur.lance(chromium);
let onglet;
let confirme = true;  // the answer to the page's confirmation dialogs
try {
  onglet = await navigateur.ongletNeuf();
  await onglet.prepare(1280, 900);
  await navigateur.envoie('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: telechargements });
  navigateur.ecoute((m) => {
    if (m.sessionId === onglet.session && m.method === 'Page.javascriptDialogOpening') {
      onglet.envoie('Page.handleJavaScriptDialog', { accept: confirme }).catch(() => {});
    }
  });

  // 1. Title, a problem typed, saved and loaded back.
  await ouvre(onglet, adresse);
  verifie(await onglet.evalue(`document.title`) === 'vorn2 - allure: au plus vite', 'titre de la page', await onglet.evalue('document.title'));
  await joueTout(onglet, [...DEMARRAGE, ...RESSORT, ...sauve('ressort', 'un ressort'), ...CHARGE, 'type l']);
  const pb2Natif = readFileSync(join(natifA, 'ressort.pb2'));
  const pb2Page = await lisFichierPage(onglet, 'ressort.pb2');
  verifie(pb2Page.equals(pb2Natif), 'ressort.pb2 de la page identique à celui du bureau');
  await onglet.evalue(`document.getElementById('b-copie').click()`);
  for (const nom of ['vorn-001.png', 'vorn-001-raw.png']) {
    const page = await telecharge(nom);
    const bureau = readFileSync(join(natifA, nom));
    verifie(page.equals(bureau), `copie d'écran ${nom} téléchargée identique à celle du bureau`,
            `${page.length} octets contre ${bureau.length}`);
  }

  // Plotter and printer.
  await joueTout(onglet, TRACE);
  await onglet.evalue('window.vornSynchronise()');
  const surface = (s) => s.replace(/<g id="surface[0-9]+">/, '<g id="surface1">');
  const svgPage = (await lisFichierPage(onglet, 'trace-001.svg')).toString('utf8');
  const svgBureau = readFileSync(join(natifA, 'trace-001.svg'), 'utf8');
  verifie(surface(svgPage) === surface(svgBureau), 'tracé SVG de la page identique à celui du bureau',
          `${svgPage.length} octets contre ${svgBureau.length}`);
  verifie(await onglet.evalue(`document.querySelectorAll('#liste-sorties img').length`) === 1, 'tracé montré dans la page');
  await joueTout(onglet, IMPRIME);
  const pageImprimee = await onglet.evalue(`(() => {
    const toiles = window.vornPagesImprimees();
    if (toiles.length === 0) return null;
    const t = toiles[0];
    const d = t.getContext('2d').getImageData(0, 0, t.width, t.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(Math.round((d[i] + d[i + 1] + d[i + 2]) / 3));
    return { largeur: t.width, hauteur: t.height, gris: btoa(s), pages: toiles.length };
  })()`);
  const bureau = grisPng(readFileSync(join(natifA, 'page.png')));
  if (!pageImprimee) {
    verifie(false, 'page d\'imprimante dessinée dans la page');
  } else {
    const gris = Buffer.from(pageImprimee.gris, 'base64');
    verifie(pageImprimee.largeur === bureau.largeur && pageImprimee.hauteur === bureau.hauteur,
            'page d\'imprimante à la taille de la page PNG du bureau',
            `${pageImprimee.largeur}x${pageImprimee.hauteur} contre ${bureau.largeur}x${bureau.hauteur}`);
    // Within anti-aliasing: a pixel may differ where the other picture has an
    // edge within one pixel of it (a grey level between the two).
    let encre = 0;
    let ecarts = 0;
    const l = bureau.largeur;
    for (let y = 1; y < bureau.hauteur - 1; ++y) {
      for (let x = 1; x < l - 1; ++x) {
        const i = y * l + x;
        if (bureau.gris[i] < 128) encre += 1;
        if (Math.abs(gris[i] - bureau.gris[i]) <= 64) continue;
        let voisin = false;
        for (let dy = -1; dy <= 1 && !voisin; ++dy) {
          for (let dx = -1; dx <= 1 && !voisin; ++dx) {
            voisin = Math.abs(gris[i] - bureau.gris[i + dy * l + dx]) <= 64;
          }
        }
        if (!voisin) ecarts += 1;
      }
    }
    if (process.env.VORN_CAPTURE) {
      writeFileSync(process.env.VORN_CAPTURE + '.page.gris', gris);
      writeFileSync(process.env.VORN_CAPTURE + '.bureau.gris', bureau.gris);
    }
    console.log(`mesure: page d'imprimante, ${ecarts} pixels différents au-delà de l'anticrénelage, ${encre} pixels d'encre`);
    verifie(encre > 1000 && ecarts <= encre / 100, 'page d\'imprimante de la page égale à la page PNG du bureau à l\'anticrénelage près',
            `${ecarts} pixels sur ${encre} pixels d'encre`);
  }
  await joue(onglet, 'key Esc');  // back to the main menu

  await joue(onglet, 'key Esc');

  // 2. The pace: "slower" down to 64 steps a second, then the same run.
  // (halving from full speed starts from the rate measured so far, a power of two)
  for (let i = 0; i < 16 && await onglet.evalue(`document.getElementById('allure').textContent`) !== '64 pas/s'; ++i) {
    const avant = await onglet.evalue(`document.getElementById('allure').textContent`);
    await onglet.evalue(`document.getElementById('b-lent').click()`);
    await onglet.attends(`document.getElementById('allure').textContent !== ${JSON.stringify(avant)}`, 5000, 'allure changée');
  }
  let debut = await onglet.evalue('performance.now()');
  await joue(onglet, 'type l');
  let fin = await onglet.evalue('performance.now()');
  const lent = PAS_RESSORT / ((fin - debut) / 1000);
  await joue(onglet, 'key Esc');
  await onglet.evalue(`document.getElementById('b-pleine').click()`);
  await onglet.attends(`document.getElementById('allure').textContent === 'au plus vite'`, 5000, 'au plus vite');
  debut = await onglet.evalue('performance.now()');
  await joue(onglet, 'type l');
  fin = await onglet.evalue('performance.now()');
  const vite = PAS_RESSORT / ((fin - debut) / 1000);
  console.log(`mesure: allure 64 pas/s: ${lent.toFixed(1)} pas/s mesurés; au plus vite: ${vite.toFixed(0)} pas/s`);
  verifie(lent > 40 && lent < 70 && vite > 4 * lent, 'l\'allure de la barre règle les pas par seconde du tracé',
          `${lent.toFixed(1)} pas/s à 64, ${vite.toFixed(0)} au plus vite`);
  await joue(onglet, 'key Esc');

  // 3. A file deleted.
  confirme = false;
  await onglet.evalue(`window.vornSupprime('ressort.pb2')`);
  verifie(await onglet.evalue(`Module.FS.readdir('/vorn').includes('ressort.pb2')`), 'suppression refusée: fichier gardé');
  confirme = true;
  await onglet.evalue(`window.vornSupprime('ressort.pb2')`);
  await onglet.evalue('window.vornSynchronise()');
  const apres = await onglet.evalue(`[Module.FS.readdir('/vorn').includes('ressort.pb2'),
    Array.from(document.querySelectorAll('#liste a')).some((a) => a.textContent === 'ressort.pb2')]`);
  verifie(!apres[0] && !apres[1], 'fichier supprimé du répertoire et de la liste');

  // 4. The examples, read only; Kepler loaded and run.
  const keplerOctets = Buffer.from(await onglet.evalue(`btoa(String.fromCharCode(...Module.FS.readFile('/donnees/exemples/kepler.pb2')))`), 'base64');
  verifie(keplerOctets.equals(keplerBureau), 'exemple kepler.pb2 dans la page, identique à celui du bureau');
  const ecrit = await onglet.evalue(`(() => {
    try { Module.FS.writeFile('/donnees/exemples/kepler.pb2', 'x'); return 'écrit'; } catch (e) { return 'refusé'; }
  })()`);
  verifie(ecrit === 'refusé', 'exemples en lecture seule', ecrit);
  verifie(await onglet.evalue(`Array.from(document.querySelectorAll('#exemples a')).some((a) => a.textContent === 'kepler.pb2')`),
          'exemples listés sur la page');
  await onglet.evalue(`window.vornImporte('kepler.pb2', Module.FS.readFile('/donnees/exemples/kepler.pb2'))`);
  await joueTout(onglet, [...CHARGE, 'type l']);
  await onglet.evalue(`document.getElementById('b-copie').click()`);
  await telecharge('vorn-002-raw.png');
  const keplerPage = lisPngFichier(join(telechargements, 'vorn-002-raw.png'));
  const keplerNatif = lisPngFichier(join(natifK, 'vorn-001-raw.png'));
  // The page computes in the desktop's 80-bit reals: the same orbit, pixel for pixel.
  const ecartsKepler = keplerPage.rgb.filter((v, i) => v !== keplerNatif.rgb[i]).length;
  verifie(keplerPage.largeur === keplerNatif.largeur && keplerPage.hauteur === keplerNatif.hauteur,
          'Kepler tracé dans la page, copie d\'écran à la taille du bureau');
  verifie(ecartsKepler === 0, `Kepler tracé dans la page comme sur le bureau: ${ecartsKepler} pixels différents sur ${keplerPage.rgb.length}`);
  await joue(onglet, 'key Esc');

  // Full screen: Alt+Enter, and the toolbar's button (a real click).
  const altEntree = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, modifiers: 1 };
  await onglet.envoie('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...altEntree });
  await onglet.envoie('Input.dispatchKeyEvent', { type: 'keyUp', ...altEntree });
  await onglet.attends(`document.fullscreenElement && document.fullscreenElement.id === 'cadre'`, 5000, 'plein écran');
  const { bx, by } = await onglet.evalue(`(() => {
    const r = document.getElementById('b-plein-ecran').getBoundingClientRect();
    return { bx: r.left + r.width / 2, by: r.top + r.height / 2 };
  })()`);
  const pleinEcran = await onglet.evalue(`document.fullscreenElement.id`);
  await onglet.evalue(`document.exitFullscreen()`);
  await onglet.attends(`!document.fullscreenElement`, 5000, 'sortie du plein écran');
  for (const type of ['mousePressed', 'mouseReleased']) {
    await onglet.envoie('Input.dispatchMouseEvent', { type, x: bx, y: by, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
  await onglet.attends(`document.fullscreenElement && document.fullscreenElement.id === 'cadre'`, 5000, 'plein écran par le bouton');
  verifie(pleinEcran === 'cadre', 'plein écran par Alt+Entrée et par le bouton');
  await onglet.evalue(`document.exitFullscreen()`);
  await onglet.attends(`!document.fullscreenElement`, 5000, 'sortie du plein écran');

  // 5. Bad input. A screenshot with no graphics shown: the text shown.
  await onglet.evalue(`document.getElementById('ecran').hidden = true; document.getElementById('b-copie').click()`);
  const texte = await telecharge('vorn-texte.png');
  verifie(texte.subarray(1, 4).toString() === 'PNG', 'copie d\'écran sans graphique: image du texte montré');
  await onglet.evalue(`document.getElementById('ecran').hidden = false`);
  // A dropped file of another kind.
  await onglet.evalue(`(() => {
    const d = new DataTransfer();
    d.items.add(new File(['bonjour'], 'notes.txt'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: d, bubbles: true, cancelable: true }));
  })()`);
  await onglet.attends(`document.getElementById('etat').textContent.includes('notes.txt')`, 5000, 'refus affiché');
  verifie(!(await onglet.evalue(`Module.FS.readdir('/vorn').includes('notes.txt')`)),
          'fichier déposé d\'un autre genre refusé avec une ligne sur la page',
          await onglet.evalue(`document.getElementById('etat').textContent`));
  // Storage full. The headless browser does not hold IndexedDB to a quota
  // set through DevTools: its store is made to refuse the new file as a full
  // one does (the write-back's transaction aborted, QuotaExceededError).
  await onglet.evalue(`(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (valeur, cle) {
      if (String(cle).endsWith('/gros.pb2')) {
        try { this.transaction.abort(); } catch (e) {}
        throw new DOMException('Quota exceeded', 'QuotaExceededError');
      }
      return put.call(this, valeur, cle);
    };
  })()`);
  await onglet.evalue(`window.vornImporte('gros.pb2', new Uint8Array(4 * 1024 * 1024))`);
  await onglet.evalue('window.vornSynchronise()');
  const plein = await onglet.evalue(`document.getElementById('etat').textContent`);
  verifie(plein.includes('Stockage du navigateur plein'), 'stockage plein signalé sur la page', plein);
  await ouvre(onglet, adresse);
  const reste = await onglet.evalue(`Module.FS.readdir('/vorn').filter((n) => n !== '.' && n !== '..').sort().join(',')`);
  verifie(!reste.includes('gros.pb2') && reste.includes('trace-001.svg'),
          'après rechargement, aucun fichier à demi écrit, les autres intacts', reste);

  const journal = onglet.journal.filter((l) => !/syncfs operations in flight|QuotaExceeded|quota/i.test(l));
  verifie(journal.length === 0, 'console de la page sans erreur', journal.join(' | '));
} catch (e) {
  verifie(false, 'déroulement', e.message + (onglet ? '\n' + onglet.journal.join('\n') : ''));
} finally {
  await navigateur.ferme();
  serveur.close();
  rmSync(travail, { recursive: true, force: true });
}
termine('page');
