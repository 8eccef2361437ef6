// Règles des écritures d'équipe : droits des rôles et contrôle de chaque champ d'après le
// catalogue. Une seule source : le serveur Wi-Fi de l'hôte reçoit ces données, extraites à la
// construction (catalogueEcriture), et applique les mêmes contrôles avec les mêmes messages.
import { MODULES, moduleParTable } from './catalogue';
import { validerDateFr } from './dates';
import { NOMBRE_MAX } from './nombres';
import { DRAPEAUX_ROLES, LIBELLES_ROLES, roleConnu } from './roles';
import type { TypeChamp } from './types';

/** Clés posées par qui stocke la fiche : jamais contrôlées comme des champs. */
export const CLES_METADONNEES = [
  'id',
  'op_uuid',
  'cree_le',
  'modifie_le',
  'version_enregistrement',
  'est_exemple',
  'est_formation',
] as const;

export interface ChampEcriture {
  cle: string;
  libelle: string;
  type: TypeChamp;
  options?: readonly string[];
}

export interface CatalogueEcriture {
  roles: Record<string, { libelle: string; ecrire: boolean; supprimer: boolean }>;
  modules: { table: string; champs: ChampEcriture[] }[];
}

/** Données extraites pour l'hôte : rôles et, par table de module, ses champs. */
export function catalogueEcriture(): CatalogueEcriture {
  const roles: CatalogueEcriture['roles'] = {};
  for (const [role, d] of Object.entries(DRAPEAUX_ROLES)) {
    roles[role] = {
      libelle: LIBELLES_ROLES[roleConnu(role)],
      ecrire: d.peutEcrire,
      supprimer: d.peutSupprimer,
    };
  }
  return {
    roles,
    modules: MODULES.map((m) => ({
      table: m.table,
      champs: m.champs.map((c) => ({
        cle: c.cle,
        libelle: c.libelle,
        type: c.type,
        ...(c.type === 'select' || c.type === 'statut' ? { options: c.options } : {}),
      })),
    })),
  };
}

/** Refus d'un rôle pour ce type d'écriture ; undefined quand il est permis. Inconnu : refusé. */
export function refusRole(role: unknown, type: 'upsert' | 'delete'): string | undefined {
  const connu = roleConnu(role);
  const droits = DRAPEAUX_ROLES[connu];
  if (!droits.peutEcrire) return 'Rôle Lecteur : accès strictement en lecture seule.';
  if (type === 'delete' && !droits.peutSupprimer)
    return `Rôle ${LIBELLES_ROLES[connu]} : suppression réservée au Gestionnaire ou au Propriétaire.`;
  return undefined;
}

// Identifiant sûr partout où il sert de clé : ni « __proto__ » ni nom d'un membre d'objet.
const FORME_ID = /^[A-Za-z0-9][A-Za-z0-9_.:-]{0,127}$/;
const IDS_RESERVES = new Set(['constructor', 'prototype']);
export const MESSAGE_ID_INVALIDE = "Identifiant d'enregistrement invalide.";

export function idSur(id: string): boolean {
  return FORME_ID.test(id) && !IDS_RESERVES.has(id);
}

const MOTIF_DATE = /^\d{2}\/\d{2}\/\d{4}$/;

function nombreFini(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v) && Math.abs(v) <= NOMBRE_MAX;
}

/** Ce qu'il manque à une valeur non vide pour ce genre de champ ; undefined quand elle convient. */
function defautValeur(champ: ChampEcriture, v: unknown): string | undefined {
  switch (champ.type) {
    case 'texte':
    case 'textarea':
    case 'reference':
      return typeof v === 'string' ? undefined : 'texte attendu.';
    case 'date':
      return typeof v === 'string' && MOTIF_DATE.test(v) && validerDateFr(v).valide
        ? undefined
        : 'date réelle au format JJ/MM/AAAA attendue.';
    case 'entier':
      return nombreFini(v) && Number.isInteger(v) && v >= 0
        ? undefined
        : 'nombre entier positif ou nul attendu.';
    case 'montant':
      return nombreFini(v) && v >= 0 ? undefined : 'montant positif ou nul attendu.';
    case 'decimal':
    case 'calcule':
      return nombreFini(v) ? undefined : 'nombre attendu.';
    case 'select':
    case 'statut':
      return typeof v === 'string' && (champ.options ?? []).includes(v)
        ? undefined
        : 'valeur hors de la liste proposée.';
    case 'booleen':
      return typeof v === 'boolean' ? undefined : 'oui ou non attendu.';
  }
}

function memeValeur(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

export interface RefusChamp {
  message: string;
  /** Clé du champ fautif (absente pour l'identifiant). */
  champ?: string;
}

const METADONNEES = new Set<string>(CLES_METADONNEES);

/**
 * Contrôle d'une fiche écrite par l'équipe : identifiant sûr, aucun champ hors du module, chaque
 * valeur non vide de la forme de son champ. Une valeur identique à celle de la fiche stockée passe
 * (donnée ancienne que cette écriture ne change pas). undefined quand tout convient.
 */
export function controlerFicheEquipe(
  table: string,
  fiche: Record<string, unknown>,
  stockee?: Record<string, unknown>,
): RefusChamp | undefined {
  if (typeof fiche.id !== 'string' || !idSur(fiche.id)) return { message: MESSAGE_ID_INVALIDE };
  const champs = new Map((moduleParTable(table)?.champs ?? []).map((c) => [c.cle, c]));
  // Ordre des clés du serveur (tri par octets) : le même champ fautif est nommé des deux côtés.
  const cles = Object.keys(fiche).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  for (const cle of cles) {
    const v = fiche[cle];
    if (METADONNEES.has(cle)) continue;
    const champ = champs.get(cle);
    if (!champ) return { message: `Champ inconnu pour ce module : « ${cle} ».`, champ: cle };
    if (v === '' || v === null) continue;
    if (stockee && Object.hasOwn(stockee, cle) && memeValeur(stockee[cle], v)) continue;
    const defaut = defautValeur(champ, v);
    if (defaut) return { message: `Champ « ${champ.libelle} » : ${defaut}`, champ: cle };
  }
  return undefined;
}
