// Additionne les rapports JUnit de toutes les suites et affiche « N passed, N failed ».
import { readdirSync, readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';

const dossier = process.argv[2];
let reussis = 0;
let echoues = 0;
const rapports = new Set();

for (const nom of readdirSync(dossier).filter((n) => n.endsWith('.xml'))) {
  rapports.add(nom.replace(/\.xml$/, ''));
  const xml = readFileSync(join(dossier, nom), 'utf8');
  for (const morceau of xml.split('<testcase').slice(1)) {
    const finBalise = morceau.indexOf('>');
    const autoFermee = morceau[finBalise - 1] === '/';
    const cas = autoFermee ? '' : morceau.slice(finBalise, morceau.indexOf('</testcase>'));
    if (/<skipped/.test(cas)) continue;
    if (/<failure|<error/.test(cas)) echoues += 1;
    else reussis += 1;
  }
}

// Une suite qui a échoué sans rapport (plantage, construction) compte pour un échec.
const enEchec = join(dossier, 'suites-en-echec');
if (existsSync(enEchec)) {
  for (const suite of readFileSync(enEchec, 'utf8').split('\n').filter(Boolean)) {
    if (!rapports.has(suite)) {
      console.log(`suite sans rapport : ${suite}`);
      echoues += 1;
    } else if (echoues === 0) {
      console.log(`suite en échec sans cas en échec : ${suite}`);
      echoues += 1;
    }
  }
}

console.log(`${reussis} passed, ${echoues} failed`);
process.exit(echoues === 0 ? 0 : 1);
