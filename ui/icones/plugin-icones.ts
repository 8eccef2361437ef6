// Icônes de l'interface : chaque nom du produit (`icone` du catalogue, icônes de la coquille)
// est un fichier SVG monochrome de lucide-static, copié et renommé dans dist/icones/ à la
// construction, et servi sous le même chemin par le serveur de développement.
import type { Plugin } from 'vite';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';

const dossierLucide = resolve(import.meta.dirname, '../../node_modules/lucide-static/icons');

/** Nom du produit → nom du fichier Lucide, sans la clé de commentaire. */
export function correspondanceIcones(): Map<string, string> {
  const brut = JSON.parse(readFileSync(resolve(import.meta.dirname, 'correspondance.json'), 'utf8')) as Record<
    string,
    string
  >;
  return new Map(Object.entries(brut).filter(([nom]) => !nom.startsWith('_')));
}

function lireIcone(fichierLucide: string): string {
  return readFileSync(resolve(dossierLucide, `${fichierLucide}.svg`), 'utf8');
}

export function pluginIcones(dossierSortie: string): Plugin {
  let construction = false;
  return {
    name: 'tolvex-icones',
    configResolved(config) {
      construction = config.command === 'build';
    },
    configureServer(serveur) {
      const table = correspondanceIcones();
      serveur.middlewares.use('/icones', (requete, reponse, suite) => {
        const nom = decodeURIComponent((requete.url ?? '').replace(/^\//, '').replace(/\.svg(\?.*)?$/, ''));
        const fichier = table.get(nom);
        if (!fichier) return suite();
        reponse.setHeader('Content-Type', 'image/svg+xml');
        reponse.end(lireIcone(fichier));
      });
    },
    closeBundle() {
      if (!construction) return;
      const cible = resolve(dossierSortie, 'icones');
      mkdirSync(cible, { recursive: true });
      for (const [nom, fichier] of correspondanceIcones()) writeFileSync(resolve(cible, `${nom}.svg`), lireIcone(fichier));
    },
  };
}
