// Additionne les rapports JUnit de toutes les suites et affiche « N passed, N failed ».
// Chaque suite donne aussi ses cas sautés ; une suite sautée en entier, ou en échec sans cas en
// échec, compte pour un échec et est nommée.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dossier = process.argv[2];
let reussis = 0;
let echoues = 0;
const echecsParRapport = new Map();

function compterCas(xml) {
  const compte = { reussis: 0, echoues: 0, sautes: 0 };
  for (const morceau of xml.split('<testcase').slice(1)) {
    const finBalise = morceau.indexOf('>');
    const autoFermee = morceau[finBalise - 1] === '/';
    const cas = autoFermee ? '' : morceau.slice(finBalise, morceau.indexOf('</testcase>'));
    if (/<skipped/.test(cas)) compte.sautes += 1;
    else if (/<failure|<error/.test(cas)) compte.echoues += 1;
    else compte.reussis += 1;
  }
  return compte;
}

for (const nom of readdirSync(dossier)
  .filter((n) => n.endsWith('.xml'))
  .sort()) {
  const rapport = nom.replace(/\.xml$/, '');
  const xml = readFileSync(join(dossier, nom), 'utf8');
  const total = compterCas(xml);
  reussis += total.reussis;
  echoues += total.echoues;
  echecsParRapport.set(rapport, total.echoues);
  console.log(
    `${rapport} : ${total.reussis} réussi(s), ${total.echoues} en échec, ${total.sautes} sauté(s)`,
  );
  // Un groupe de cas (fichier d'essais, suite GoogleTest, rapport entier) dont tout est sauté
  // n'a rien vérifié : il ne doit pas passer pour réussi.
  const groupes = xml.split(/<testsuite[\s>]/).slice(1);
  for (const groupe of groupes.length ? groupes : [xml]) {
    const c = compterCas(groupe);
    if (c.sautes > 0 && c.reussis === 0 && c.echoues === 0) {
      const nomGroupe = /^[^>]*?name="([^"]*)"/.exec(groupe)?.[1] ?? rapport;
      console.log(`suite sautée en entier : ${rapport} › ${nomGroupe}`);
      echoues += 1;
    }
  }
}

// Une suite qui a échoué sans rapport (plantage, construction) ou sans cas en échec compte pour
// un échec, qu'il y en ait d'autres ou non.
const enEchec = join(dossier, 'suites-en-echec');
if (existsSync(enEchec)) {
  for (const suite of readFileSync(enEchec, 'utf8').split('\n').filter(Boolean)) {
    if (!echecsParRapport.has(suite)) {
      console.log(`suite sans rapport : ${suite}`);
      echoues += 1;
    } else if (echecsParRapport.get(suite) === 0) {
      console.log(`suite en échec sans cas en échec : ${suite}`);
      echoues += 1;
    }
  }
}

console.log(`${reussis} passed, ${echoues} failed`);
process.exit(echoues === 0 ? 0 : 1);
