// Page du principal dans Chromium avec un pont d'hôte qui transmet chaque commande au banc du
// serveur local (mêmes commandes, mêmes documents texte) : la page ne voit pas la différence.
import type { Browser, BrowserContext, Page } from '@playwright/test';
import { randomBytes, randomUUID } from 'node:crypto';
import { demarrerBanc, type BancLan } from './banc-lan';
import { configurerProprietaire, FORMATS } from './parcours-acces';

/** Le banc démarre avec un snapshot vide ; la page publie le sien en activant le partage. */
export async function bancVide(): Promise<BancLan> {
  return demarrerBanc({
    app_nom: 'TOLVEX Orsenne',
    app_version: '1.0.1',
    identifiant_paquet: 'com.tolvex.orsenne',
    structure: {},
    comptes: [],
    invitations: [],
    tables: {},
    tombstones: [],
  });
}

export async function brancherPont(contexte: BrowserContext, banc: BancLan): Promise<void> {
  await contexte.exposeFunction('__tolvexBanc', (nom: string, args: Record<string, unknown>) =>
    banc.commande(nom, args),
  );
  await contexte.addInitScript(() => {
    type Reponse = { ok: true; valeur: unknown } | { ok: false; erreur: string };
    const w = window as unknown as {
      __tolvexBanc: (nom: string, args: Record<string, unknown>) => Promise<Reponse>;
      __TOLVEX__: unknown;
    };
    w.__TOLVEX__ = {
      invoke: async (nom: string, args?: Record<string, unknown>) => {
        const r = await w.__tolvexBanc(nom, args ?? {});
        if (r.ok) return r.valeur;
        throw new Error(r.erreur);
      },
    };
  });
}

/** Principal au format bureau, branché au banc, propriétaire configuré (tableau de bord affiché). */
export async function ouvrirPrincipalBranche(
  browser: Browser,
  banc: BancLan,
): Promise<{ contexte: BrowserContext; principal: Page }> {
  const contexte = await browser.newContext({ viewport: FORMATS.bureau });
  await brancherPont(contexte, banc);
  const principal = await contexte.newPage();
  await principal.goto('/');
  await configurerProprietaire(principal);
  return { contexte, principal };
}

/**
 * Compte d'opérateur aux empreintes tirées au hasard : le serveur ne compare que des empreintes,
 * et l'essai s'y connecte par l'API, sans saisie de PIN.
 */
export function compteAuHasard(identifiant: string, nomComplet: string) {
  const hex = () => randomBytes(32).toString('hex');
  return {
    id: randomUUID(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: nomComplet,
    role: 'operateur',
    sel_hex: randomBytes(16).toString('hex'),
    pin_hash_hex: hex(),
    mot_de_passe_hash_hex: hex(),
    actif: true,
    premier_acces: false,
    telephone_whatsapp: '',
    cree_le: new Date().toISOString(),
  };
}
