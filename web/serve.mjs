// A small static server for the page: node web/serve.mjs DIR [PORT]
// (PORT 0 or absent: a free port). Prints the address on its first line.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export function sers(racine, port = 0) {
  const base = resolve(racine);
  const serveur = createServer(async (requete, reponse) => {
    const chemin = decodeURIComponent(new URL(requete.url, 'http://localhost').pathname);
    const fichier = normalize(join(base, chemin.endsWith('/') ? chemin + 'index.html' : chemin));
    if (fichier !== base && !fichier.startsWith(base + sep)) {
      reponse.writeHead(403).end();
      return;
    }
    try {
      const contenu = await readFile(fichier);
      reponse.writeHead(200, { 'Content-Type': types[extname(fichier)] || 'application/octet-stream',
                               'Cache-Control': 'no-cache' });
      reponse.end(contenu);
    } catch {
      reponse.writeHead(404, { 'Content-Type': 'text/plain' }).end('introuvable\n');
    }
  });
  return new Promise((pret, refus) => {
    serveur.once('error', refus);
    serveur.listen(port, '127.0.0.1', () => pret(serveur));
  });
}

// The one line that says why PORT cannot be served, or null when it can.
export async function raisonPort(texte) {
  const port = Number(texte);
  if (!/^[0-9]+$/.test(String(texte)) || port > 65535) return `port invalide : ${texte} (0 à 65535)`;
  try {
    const serveur = await sers('.', port);
    await new Promise((fin) => serveur.close(fin));
    return null;
  } catch (erreur) {
    if (erreur.code === 'EADDRINUSE') return `le port ${port} est déjà pris (./dev web serve PORT pour un autre)`;
    if (erreur.code === 'EACCES') return `le port ${port} est réservé (./dev web serve PORT pour un autre)`;
    return `le port ${port} ne peut pas servir : ${erreur.message}`;
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  // --verifie PORT: status 0 when PORT can be served, else one line and 1.
  const verifie = process.argv[2] === '--verifie';
  const racine = verifie ? '.' : process.argv[2] || '.';
  const port = process.argv[3] || '0';
  const raison = await raisonPort(port);
  if (raison !== null) {
    console.error(raison);
    process.exit(1);
  }
  if (!verifie) {
    try {
      const serveur = await sers(racine, Number(port));
      console.log(`http://127.0.0.1:${serveur.address().port}/`);
    } catch (erreur) {
      console.error(`le port ${port} ne peut pas servir : ${erreur.message}`);
      process.exit(1);
    }
  }
}
