// What both browser tests do to the page: script lines sent as key presses
// (and clicks), the page opened to its first title screen, a file of the
// page's storage read back, and the count of failed checks.

const NOMMEES = {
  Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Esc: { key: 'Escape', code: 'Escape', keyCode: 27 },
};

// Characters a French keyboard composes after a dead key, and that key's place.
const MORTES = { 'ê': 'BracketLeft', 'â': 'BracketLeft', 'ë': 'BracketLeft' };

function toucheDe(caractere) {
  const majuscule = caractere.toUpperCase();
  const lettre = /[a-z]/i.test(caractere);
  const chiffre = /[0-9]/.test(caractere);
  return {
    key: caractere,
    code: lettre ? 'Key' + majuscule : chiffre ? 'Digit' + caractere : '',
    keyCode: lettre || chiffre ? majuscule.charCodeAt(0) : 0,
    text: caractere,
  };
}

// Sends one script line as key presses and waits until the program has taken
// them and waits for input again (its screen then settled and presented): the
// program tells each round of its wait for input; the round during which the
// keys arrive and the one after their effect has been drawn have passed once
// the count went up by four (a frame is presented at most every 16 ms).
export async function joue(onglet, ligne) {
  const avant = await onglet.evalue('Module.vornAttentes || 0');
  const [verbe, ...reste] = ligne.split(' ');
  if (verbe === 'mouse') {
    await onglet.souris(Number(reste[0]), Number(reste[1]), reste[2] === 'left');
  } else if (verbe === 'key') {
    await onglet.touche(NOMMEES[reste[0]]);
  } else {
    for (const c of reste.join(' ')) {
      if (MORTES[c]) await onglet.touche({ key: 'Dead', code: MORTES[c], keyCode: 0 });
      await onglet.touche(toucheDe(c));
    }
  }
  await onglet.attends(`Module.vornAttentes >= ${avant} + 4`, 120000, ligne);
}

export async function joueTout(onglet, lignes) {
  for (const l of lignes) await joue(onglet, l);
}

// Opens the page at url and waits for its first title screen; gives the time
// the page took to its first wait for input.
export async function ouvre(onglet, url) {
  await onglet.va(url);
  await onglet.attends('window.Module && Module.vornAttentes >= 3', 30000, 'premier écran titre');
  return onglet.evalue('Module.vornPremiereAttente');
}

export async function lisFichierPage(onglet, nom) {
  const b64 = await onglet.evalue(`(() => {
    const d = Module.FS.readFile('/vorn/${nom}');
    let s = '';
    for (const o of d) s += String.fromCharCode(o);
    return btoa(s);
  })()`);
  return Buffer.from(b64, 'base64');
}

let echecs = 0;
export function verifie(condition, quoi, detail = '') {
  console.log(`${condition ? 'ok  ' : 'ÉCHEC'} ${quoi}${detail ? ': ' + detail : ''}`);
  if (!condition) echecs += 1;
}

// The last line of a test and its exit status.
export function termine(nom) {
  console.log(echecs === 0 ? `${nom}: tout est bon` : `${nom}: ${echecs} échec(s)`);
  process.exit(echecs === 0 ? 0 : 1);
}
