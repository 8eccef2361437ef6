// Détection du mode, une fois avant tout : principal (fenêtre de l'hôte, ou page ouverte sans
// le marqueur du serveur Wi-Fi) ou collaborateur (page servie par le serveur Wi-Fi du principal).
// Elle n'échoue jamais : toute erreur en interrogeant /api/wifi/info retombe sur une règle.

export interface DescripteurMode {
  estSecondaire: boolean;
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

export interface EnvironnementMode {
  /** Adresse de la page. */
  adresse: URL;
  pontDisponible: boolean;
  /** La page porte `<meta name="tolvex-wifi-host">`. */
  marqueurWifi: boolean;
  interroger: (chemin: string, init: RequestInit) => Promise<Response>;
}

export async function detecterMode(env: EnvironnementMode): Promise<DescripteurMode> {
  const inviteParam = (env.adresse.searchParams.get('invite') ?? '').trim();
  const cheminRejoindre = env.adresse.pathname.includes('/rejoindre-equipe');
  const demandeExplicite = cheminRejoindre || inviteParam !== '';
  const principal: DescripteurMode = { estSecondaire: false, inviteParam };
  if (!demandeExplicite && (env.pontDisponible || !env.marqueurWifi)) return principal;

  const replis: DescripteurMode = { estSecondaire: demandeExplicite, inviteParam };
  try {
    const reponse = await env.interroger('/api/wifi/info', {
      headers: { Accept: 'application/json' },
      cache: 'no-store',
    });
    if (!reponse.ok) return replis;
    if (!(reponse.headers.get('content-type') ?? '').includes('application/json')) return principal;
    const info = (await reponse.json()) as Record<string, unknown>;
    if (info?.mode_principal !== true) return replis;
    return {
      estSecondaire: true,
      inviteParam,
      app_nom: String(info.app_nom ?? ''),
      app_version: String(info.app_version ?? ''),
      structure_nom: String(info.structure_nom ?? ''),
      revision: Number.isFinite(Number(info.revision)) ? Number(info.revision) : 0,
    };
  } catch {
    return replis;
  }
}

/** Environnement réel de la page. */
export function environnementPage(pontDisponible: boolean): EnvironnementMode {
  return {
    adresse: new URL(window.location.href),
    pontDisponible,
    marqueurWifi: document.querySelector('meta[name="tolvex-wifi-host"]') !== null,
    interroger: (chemin, init) => fetch(chemin, init),
  };
}
