// A small client of the browser's DevTools protocol over a pipe
// (--remote-debugging-pipe: the browser reads commands on its fd 3 and writes
// replies and events on its fd 4, each a JSON text ended by a NUL byte). No
// package needed: Node's child_process is enough.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// The browser to drive: $VORN_CHROMIUM, else the first of Debian's headless
// shell and chromium found on the path.
export function trouveChromium() {
  if (process.env.VORN_CHROMIUM) return process.env.VORN_CHROMIUM;
  for (const nom of ['chromium-headless-shell', 'chromium', 'chromium-browser', 'google-chrome']) {
    for (const rep of (process.env.PATH || '').split(delimiter)) {
      if (rep && existsSync(join(rep, nom))) return join(rep, nom);
    }
  }
  return null;
}

export class Navigateur {
  constructor(processus, profil) {
    this.processus = processus;
    this.profil = profil;
    this.suivant = 1;
    this.attendus = new Map();
    this.ecouteurs = [];
    this.tampon = Buffer.alloc(0);
    processus.stdio[4].on('data', (morceau) => this.recoit(morceau));
  }

  static lance(executable) {
    const profil = mkdtempSync(join(tmpdir(), 'vorn-chromium-'));
    const options = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
      '--remote-debugging-pipe', `--user-data-dir=${profil}`, 'about:blank'];
    if (process.getuid?.() === 0) options.unshift('--no-sandbox');
    const processus = spawn(executable, options, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    processus.stderr.on('data', () => {});
    return new Navigateur(processus, profil);
  }

  recoit(morceau) {
    this.tampon = Buffer.concat([this.tampon, morceau]);
    let fin;
    while ((fin = this.tampon.indexOf(0)) >= 0) {
      const message = JSON.parse(this.tampon.subarray(0, fin).toString('utf8'));
      this.tampon = this.tampon.subarray(fin + 1);
      if (message.id !== undefined) {
        const attendu = this.attendus.get(message.id);
        this.attendus.delete(message.id);
        if (!attendu) continue;
        if (message.error) attendu.echec(new Error(`${attendu.methode}: ${message.error.message}`));
        else attendu.reussite(message.result);
      } else {
        for (const e of this.ecouteurs) e(message);
      }
    }
  }

  envoie(methode, params = {}, session = undefined) {
    const id = this.suivant++;
    const message = { id, method: methode, params };
    if (session) message.sessionId = session;
    return new Promise((reussite, echec) => {
      this.attendus.set(id, { reussite, echec, methode });
      this.processus.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  ecoute(fonction) {
    this.ecouteurs.push(fonction);
  }

  // A new tab attached in flat mode: commands for it carry its session.
  async ongletNeuf() {
    const { targetId } = await this.envoie('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.envoie('Target.attachToTarget', { targetId, flatten: true });
    return new Onglet(this, sessionId);
  }

  async ferme() {
    const parti = new Promise((r) => {
      if (this.processus.exitCode !== null) r();
      else this.processus.once('exit', r);
    });
    this.envoie('Browser.close').catch(() => {});
    await Promise.race([parti, new Promise((r) => setTimeout(r, 3000))]);
    this.processus.kill('SIGKILL');
    await Promise.race([parti, new Promise((r) => setTimeout(r, 1000))]);
    rmSync(this.profil, { recursive: true, force: true, maxRetries: 3 });
  }
}

export class Onglet {
  constructor(navigateur, session) {
    this.navigateur = navigateur;
    this.session = session;
    this.journal = [];
    navigateur.ecoute((m) => {
      if (m.sessionId !== session) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.journal.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.journal.push('exception: ' + (m.params.exceptionDetails.exception?.description ??
                                           m.params.exceptionDetails.text));
      }
    });
  }

  envoie(methode, params = {}) {
    return this.navigateur.envoie(methode, params, this.session);
  }

  async prepare(largeur, hauteur) {
    await this.envoie('Runtime.enable');
    await this.envoie('Page.enable');
    await this.envoie('Emulation.setDeviceMetricsOverride',
      { width: largeur, height: hauteur, deviceScaleFactor: 1, mobile: false });
  }

  async va(url) {
    await this.envoie('Page.navigate', { url });
  }

  // The value of a page expression (promises awaited).
  async evalue(expression) {
    const r = await this.envoie('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      throw new Error('évaluation: ' + (r.exceptionDetails.exception?.description ?? r.exceptionDetails.text));
    }
    return r.result.value;
  }

  // Waits until the page expression is true; fails after `delai_ms`.
  async attends(expression, delai_ms, quoi) {
    const fin = Date.now() + delai_ms;
    for (;;) {
      let vrai = false;
      try {
        vrai = await this.evalue(expression);
      } catch {
        vrai = false;
      }
      if (vrai) return;
      if (Date.now() > fin) throw new Error(`attente trop longue: ${quoi}\n${this.journal.join('\n')}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // The page's CPU profile (DevTools' format, .cpuprofile) over what `fait`
  // does, sampled every `intervalle_us`.
  async profile(fait, intervalle_us = 100) {
    await this.envoie('Profiler.enable');
    await this.envoie('Profiler.setSamplingInterval', { interval: intervalle_us });
    await this.envoie('Profiler.start');
    await fait();
    const { profile } = await this.envoie('Profiler.stop');
    await this.envoie('Profiler.disable');
    return profile;
  }

  async capture(fichier) {
    const { data } = await this.envoie('Page.captureScreenshot', { format: 'png' });
    const { writeFileSync } = await import('node:fs');
    writeFileSync(fichier, Buffer.from(data, 'base64'));
  }

  // The pointer to pixel (x, y) of the canvas's mode, the left button held or
  // not (a press or release when that changes).
  async souris(x, y, gauche) {
    const { px, py } = await this.evalue(`(() => {
      const e = document.getElementById('ecran');
      const r = e.getBoundingClientRect();
      return { px: r.left + (${x} + 0.5) * r.width / e.width, py: r.top + (${y} + 0.5) * r.height / e.height };
    })()`);
    const commun = { x: px, y: py };
    await this.envoie('Input.dispatchMouseEvent', { type: 'mouseMoved', ...commun, buttons: this.gauche ? 1 : 0 });
    if (gauche !== !!this.gauche) {
      await this.envoie('Input.dispatchMouseEvent', { type: gauche ? 'mousePressed' : 'mouseReleased', ...commun,
                                                      button: 'left', buttons: gauche ? 1 : 0, clickCount: 1 });
      this.gauche = gauche;
    }
  }

  async touche(description) {
    const { key, code, text, keyCode } = description;
    const commun = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.envoie('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...commun });
    await this.envoie('Input.dispatchKeyEvent', { type: 'keyUp', ...commun });
  }
}
