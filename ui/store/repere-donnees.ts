// Repère des données, tenu à jour par le principal dans l'hôte : l'organisation, la mise en
// service et le compte des fiches suivent le magasin, pour qu'un magasin disparu se remarque.
import { ecrireRepereDonnees, lireRepereDonnees, type RepereDonnees } from '../core/hote';
import type { CompteursModules } from './compter-fiches';

// Dernier repère écrit (ou lu) par cette fenêtre : un repère inchangé n'est pas réécrit.
let connu: string | undefined;

export async function tenirRepereDonnees(
  organisation: string,
  misEnService: string,
  compteurs: CompteursModules,
): Promise<void> {
  const repere: RepereDonnees = {
    organisation,
    mis_en_service_le: misEnService,
    compteurs: { ...compteurs },
  };
  const texte = JSON.stringify(repere);
  if (connu === undefined) {
    const lu = (await lireRepereDonnees())?.repere;
    connu = lu
      ? JSON.stringify({
          organisation: lu.organisation,
          mis_en_service_le: lu.mis_en_service_le,
          compteurs: lu.compteurs,
        })
      : '';
  }
  if (texte === connu) return;
  connu = texte;
  await ecrireRepereDonnees(repere);
}
