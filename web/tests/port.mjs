// The port of `./dev web serve`, checked before the build: a port taken by
// another server, a port that is no number, and a free one.
// node web/tests/port.mjs (status 0 when every case holds).
import assert from 'node:assert/strict';
import { raisonPort, sers } from '../serve.mjs';

const autre = await sers('.', 0);
const pris = autre.address().port;
assert.equal(await raisonPort(String(pris)), `le port ${pris} est déjà pris (./dev web serve PORT pour un autre)`);
await new Promise((fin) => autre.close(fin));
assert.equal(await raisonPort(String(pris)), null);
assert.equal(await raisonPort('huit'), 'port invalide : huit (0 à 65535)');
assert.equal(await raisonPort('70000'), 'port invalide : 70000 (0 à 65535)');
console.log('port: ok');
