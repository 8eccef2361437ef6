// Requêtes du collaborateur à l'API Wi-Fi du principal : JSON, jamais mises en cache par le
// navigateur. Une panne réseau est une réponse à part (`reseau` false), distincte d'un refus du
// serveur. Le snapshot est conditionnel : l'étiquette reçue revient en If-None-Match et un 304
// (corps vide) dit que rien n'a changé.
export type ReponseApi =
  | { reseau: false }
  | { reseau: true; statut: number; corps: Record<string, unknown>; etiquette?: string };

/** Une écriture sans réponse passé ce délai est traitée comme une panne du réseau (gardée en file). */
export const DELAI_ECRITURE_MS = 20_000;

async function requete(
  chemin: string,
  methode: 'GET' | 'POST',
  corps?: unknown,
  jeton?: string,
  etiquette?: string,
  delaiMs?: number,
): Promise<ReponseApi> {
  const entetes: Record<string, string> = { Accept: 'application/json' };
  if (jeton) entetes.Authorization = `Bearer ${jeton}`;
  if (etiquette) entetes['If-None-Match'] = etiquette;
  if (corps !== undefined) entetes['Content-Type'] = 'application/json';
  const abandon = new AbortController();
  const minuterie = delaiMs === undefined ? undefined : setTimeout(() => abandon.abort(), delaiMs);
  let reponse: Response;
  let lu: unknown = {};
  try {
    try {
      reponse = await fetch(chemin, {
        method: methode,
        headers: entetes,
        body: corps === undefined ? undefined : JSON.stringify(corps),
        cache: 'no-store',
        signal: abandon.signal,
      });
    } catch {
      return { reseau: false };
    }
    try {
      lu = await reponse.json();
    } catch {
      // corps illisible : traité comme vide
    }
  } finally {
    clearTimeout(minuterie);
  }
  const objet = typeof lu === 'object' && lu !== null && !Array.isArray(lu) ? lu : {};
  const recue = reponse.headers.get('ETag');
  return {
    reseau: true,
    statut: reponse.status,
    corps: objet as Record<string, unknown>,
    ...(recue ? { etiquette: recue } : {}),
  };
}

export interface ApiCollaborateur {
  rejoindre: (code: string, deviceLabel: string) => Promise<ReponseApi>;
  sel: (identifiant: string) => Promise<ReponseApi>;
  connexion: (corps: Record<string, string>) => Promise<ReponseApi>;
  /** Avec `etiquette` (celle du dernier snapshot reçu), 304 quand rien n'a changé. */
  snapshot: (jeton: string, etiquette?: string) => Promise<ReponseApi>;
  ecrire: (jeton: string, mutation: Record<string, unknown>) => Promise<ReponseApi>;
  deconnexion: (jeton: string) => Promise<void>;
}

export const API_COLLABORATEUR: ApiCollaborateur = {
  rejoindre: (code, device_label) =>
    requete('/api/wifi/rejoindre', 'POST', { code: code.trim(), device_label }),
  sel: (identifiant) =>
    requete(
      `/api/wifi/salt?identifiant=${encodeURIComponent(identifiant.trim().toLowerCase())}`,
      'GET',
    ),
  connexion: (corps) => requete('/api/wifi/login', 'POST', corps),
  snapshot: (jeton, etiquette) => requete('/api/wifi/snapshot', 'GET', undefined, jeton, etiquette),
  ecrire: (jeton, mutation) =>
    requete('/api/wifi/mutate', 'POST', mutation, jeton, undefined, DELAI_ECRITURE_MS),
  deconnexion: async (jeton) => {
    await requete('/api/wifi/logout', 'POST', {}, jeton);
  },
};

/** Texte d'erreur du serveur, ou ce repli. */
export function erreurServeur(r: ReponseApi, repli: string): string {
  if (!r.reseau) return repli;
  const e = r.corps.erreur;
  return typeof e === 'string' && e !== '' ? e : repli;
}

/** Libellé de l'appareil d'après l'identification du navigateur, première règle qui s'applique. */
export function libelleAppareil(agent: string = navigator.userAgent): string {
  if (/android/i.test(agent)) return 'Téléphone / Tablette Android';
  if (/iphone|ipad|ios/i.test(agent)) return 'iPhone / iPad';
  if (agent.includes('Windows')) return 'Ordinateur Windows';
  if (agent.includes('Mac')) return 'Ordinateur Mac';
  return 'Navigateur collaborateur';
}
