// Résolution d'un conflit sur cet appareil (paquet, ou Wi-Fi sans session) : la version choisie
// est réécrite au-dessus des deux côtés, si bien qu'elle l'emporte au prochain échange.
import { horodatageIso } from '../core/horodatage';
import type { Resultat } from '../core/resultat';
import { nouvelUuid } from '../core/uuid';
import { ecrireFicheResolue } from '../store/resolution-conflit';
import { versionResolue, type ChoixConflit, type EntreeConflit } from './conflits';

export async function resoudreConflitLocal(
  entree: EntreeConflit,
  choix: ChoixConflit,
  auteur: string,
): Promise<Resultat<{ message: string }>> {
  const choisie = choix === 'local' ? entree.local : entree.distant;
  const fiche = {
    ...choisie,
    id: entree.id,
    version_enregistrement: versionResolue(entree),
    op_uuid: nouvelUuid(),
    modifie_le: horodatageIso(),
  };
  const action = choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT';
  const r = await ecrireFicheResolue(entree.table, fiche, action, auteur);
  if (!r.ok) return r;
  const issue = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return { ok: true, message: `Conflit résolu sur ${entree.id.slice(0, 10)} (${issue}).` };
}
