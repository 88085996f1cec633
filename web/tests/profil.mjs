// A CPU profile (DevTools' .cpuprofile) summed by function: the share of
// the samples spent in each function itself and with what it calls.
//
//   node web/tests/profil.mjs FILE.cpuprofile [LINES]
//
// The page's WebAssembly functions carry their names when the page is built
// with them (cmake -DVORN_WEB_NOMS=ON).
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

// Rows { nom, propre, total } (shares of the samples, 0..1), largest own share first.
export function resume(profil) {
  const noeuds = new Map(profil.nodes.map((n) => [n.id, n]));
  const parents = new Map();
  for (const n of profil.nodes) for (const e of n.children ?? []) parents.set(e, n.id);
  const nom = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonyme'})`;
  const propre = new Map();
  const total = new Map();
  for (const id of profil.samples) {
    const n = noeuds.get(id);
    propre.set(nom(n), (propre.get(nom(n)) ?? 0) + 1);
    // Each function once per sample, however deep it recurses.
    const vus = new Set();
    for (let k = id; k !== undefined; k = parents.get(k)) {
      const f = nom(noeuds.get(k));
      if (vus.has(f)) continue;
      vus.add(f);
      total.set(f, (total.get(f) ?? 0) + 1);
    }
  }
  const n = profil.samples.length || 1;
  return [...total.keys()]
    .map((f) => ({ nom: f, propre: (propre.get(f) ?? 0) / n, total: total.get(f) / n }))
    .sort((a, b) => b.propre - a.propre || b.total - a.total);
}

export function lignes(profil, combien = 25) {
  const pc = (x) => `${(100 * x).toFixed(1).padStart(5)} %`;
  return [`${'propre'.padStart(7)} ${'total'.padStart(7)}  fonction (${profil.samples.length} échantillons)`,
          ...resume(profil).slice(0, combien).map((r) => `${pc(r.propre)} ${pc(r.total)}  ${r.nom}`)];
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [fichier, combien = '25'] = process.argv.slice(2);
  if (!fichier) {
    console.error('usage: node web/tests/profil.mjs FILE.cpuprofile [LINES]');
    process.exit(2);
  }
  for (const l of lignes(JSON.parse(readFileSync(fichier, 'utf8')), Number(combien))) console.log(l);
}
