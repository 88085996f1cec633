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
  return new Promise((pret) => {
    serveur.listen(port, '127.0.0.1', () => pret(serveur));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const racine = process.argv[2] || '.';
  const serveur = await sers(racine, Number(process.argv[3] || 0));
  console.log(`http://127.0.0.1:${serveur.address().port}/`);
}
