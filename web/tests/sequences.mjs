// Key sequences of the browser tests, as script lines: the title screens, and
// a problem typed through the "Simulation" menu (equations, initial x, step,
// end time).
export const DEMARRAGE = ['key Enter', 'key Enter', 'key Esc'];
export const equation = (lettre, texte) => [`type ${lettre}`, 'key Esc', `type ${texte}`, 'key Enter'];
export const probleme = ({ x, y, z, x0, pas, duree }) => [
  'type s', 'type m', ...equation('x', x), ...equation('y', y), ...equation('z', z), 'key Esc',
  'type c', 'type c', 'type x', 'key Esc', `type ${x0}`, 'key Enter', 'key Esc',
  'type p', 'type p', 'key Esc', `type ${pas}`, 'key Enter',
  'type d', 'key Esc', `type ${duree}`, 'key Enter', 'key Esc'];
// "Fichiers", "Sauver" under nom with its comment; "Fichiers", "Charger" the
// first file offered.
export const sauve = (nom, commentaire) => ['type f', 'type s', `type ${nom}`, 'key Enter', `type ${commentaire}`,
                                            'key Enter', 'key Esc'];
export const CHARGE = ['type f', 'type c', 'key Enter', 'key Esc'];
