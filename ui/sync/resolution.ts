// Résolution d'un conflit sur cet appareil (paquet, ou Wi-Fi sans session) : la version choisie
// est réécrite au-dessus des deux côtés, si bien qu'elle l'emporte au prochain échange ; une
// suppression confirmée laisse une pierre qui couvre la plus haute version vue.
import { horodatageIso } from '../core/horodatage';
import type { Resultat } from '../core/resultat';
import { nouvelUuid } from '../core/uuid';
import { ecrireFicheResolue, ecrireSuppressionResolue } from '../store/resolution-conflit';
import { versionResolue, type ChoixConflit, type EntreeConflit } from './conflits';

export async function resoudreConflitLocal(
  entree: EntreeConflit,
  choix: ChoixConflit,
  auteur: string,
): Promise<Resultat<{ message: string }>> {
  const action = choix === 'local' ? 'CONFLIT_RESOLU_LOCAL' : 'CONFLIT_RESOLU_DISTANT';
  const debut = `Conflit résolu sur ${entree.id.slice(0, 10)}`;
  if (entree.suppression?.cote === choix) {
    const r = await ecrireSuppressionResolue(
      entree.table,
      entree.id,
      versionResolue(entree) - 1,
      action,
      auteur,
    );
    return r.ok ? { ok: true, message: `${debut} (suppression confirmée).` } : r;
  }
  const choisie = choix === 'local' ? entree.local : entree.distant;
  const fiche = {
    ...choisie,
    id: entree.id,
    version_enregistrement: versionResolue(entree),
    op_uuid: nouvelUuid(),
    modifie_le: horodatageIso(),
  };
  const r = await ecrireFicheResolue(entree.table, fiche, action, auteur);
  if (!r.ok) return r;
  const issue = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return { ok: true, message: `${debut} (${issue}).` };
}
