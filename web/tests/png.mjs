// Reads the PNG snapshots of headless runs (8-bit palette, or 8-bit RGB/RGBA)
// into 0xRRGGBB per pixel. Only what those files use: no interlace.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function lisPng(chemin) {
  return lisPngOctets(readFileSync(chemin), chemin);
}

// The same from the file's bytes; `chemin` names it in the errors.
export function lisPngOctets(octets, chemin = 'PNG') {
  if (octets.readUInt32BE(0) !== 0x89504e47) throw new Error(`${chemin}: pas un PNG`);
  let position = 8;
  let largeur = 0;
  let hauteur = 0;
  let type = 0;
  let palette = [];
  const donnees = [];
  while (position < octets.length) {
    const longueur = octets.readUInt32BE(position);
    const nom = octets.toString('latin1', position + 4, position + 8);
    const corps = octets.subarray(position + 8, position + 8 + longueur);
    if (nom === 'IHDR') {
      largeur = corps.readUInt32BE(0);
      hauteur = corps.readUInt32BE(4);
      if (corps[8] !== 8 || corps[12] !== 0) throw new Error(`${chemin}: profondeur ou entrelacement non lus`);
      type = corps[9];
    } else if (nom === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < corps.length; i += 3) palette.push((corps[i] << 16) | (corps[i + 1] << 8) | corps[i + 2]);
    } else if (nom === 'IDAT') {
      donnees.push(corps);
    }
    position += 12 + longueur;
  }
  const par_pixel = { 3: 1, 2: 3, 6: 4 }[type];
  if (!par_pixel) throw new Error(`${chemin}: type de couleur ${type} non lu`);
  const brut = inflateSync(Buffer.concat(donnees));
  const ligne = largeur * par_pixel;
  const image = Buffer.alloc(ligne * hauteur);
  for (let y = 0; y < hauteur; ++y) {
    const filtre = brut[y * (ligne + 1)];
    const source = brut.subarray(y * (ligne + 1) + 1, (y + 1) * (ligne + 1));
    const cible = image.subarray(y * ligne, (y + 1) * ligne);
    const dessus = y > 0 ? image.subarray((y - 1) * ligne, y * ligne) : Buffer.alloc(ligne);
    for (let i = 0; i < ligne; ++i) {
      const a = i >= par_pixel ? cible[i - par_pixel] : 0;
      const b = dessus[i];
      const c = i >= par_pixel ? dessus[i - par_pixel] : 0;
      let v = source[i];
      if (filtre === 1) v += a;
      else if (filtre === 2) v += b;
      else if (filtre === 3) v += (a + b) >> 1;
      else if (filtre === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cible[i] = v & 0xff;
    }
  }
  const rgb = new Uint32Array(largeur * hauteur);
  for (let i = 0; i < rgb.length; ++i) {
    const o = i * par_pixel;
    rgb[i] = par_pixel === 1 ? palette[image[o]] : (image[o] << 16) | (image[o + 1] << 8) | image[o + 2];
  }
  return { largeur, hauteur, rgb };
}
