// Titres de la formation (certificat de module, diplôme) : données et textes. Ils portent
// l'identité du fabricant, jamais les paramètres de l'organisation.
import { FABRICANT } from '../core/plateforme/fabricant';
import { IDENTITE } from '../core/identite';

export type TypeTitre = 'certificat' | 'diplome';

export interface DonneesTitre {
  typeTitre: TypeTitre;
  apprenant: string;
  moduleNom?: string;
  note?: number;
  dateReussite: string;
  dateDelivrance: string;
  reference: string;
}

/** Images du fabricant déjà prêtes pour le PDF (PNG en adresse de données). */
export interface ImagesTitre {
  logo?: string;
  signature?: string;
  cachet?: string;
}

export function ligneTitre(t: DonneesTitre): string {
  return t.typeTitre === 'certificat'
    ? 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE'
    : 'DIPLÔME OFFICIEL TOLVEX DE FIN DE FORMATION';
}

export function enTeteDialogue(t: DonneesTitre): string {
  return t.typeTitre === 'certificat' ? 'Certificat de réussite TOLVEX' : 'Diplôme officiel TOLVEX';
}

export function declarationPdf(t: DonneesTitre): string {
  // Espaces insécables dans les guillemets : le « » » fermant ne part jamais seul à la ligne.
  if (t.typeTitre === 'certificat')
    return `TOLVEX certifie que ${t.apprenant} a réussi avec succès le module «\u00a0${t.moduleNom ?? ''}\u00a0» de la formation officielle à l'utilisation de ${IDENTITE.nom}, avec la note vérifiée de ${t.note ?? 0}/20 (seuil requis : 14/20).`;
  return `TOLVEX certifie que ${t.apprenant} a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${IDENTITE.nom} (v${IDENTITE.version}).`;
}

export function declarationEcran(t: DonneesTitre): string {
  if (t.typeTitre === 'certificat')
    return `TOLVEX certifie que ${t.apprenant} a réussi le module « ${t.moduleNom ?? ''} » de ${IDENTITE.nom} avec la note vérifiée de ${t.note ?? 0}/20.`;
  return `TOLVEX certifie que ${t.apprenant} a réussi l'intégralité des 5 modules de formation à l'utilisation de ${IDENTITE.nom}.`;
}

/** Lignes du tableau récapitulatif du PDF. */
export function lignesTableauTitre(t: DonneesTitre): [string, string][] {
  return [
    ['Application métier', `${IDENTITE.nom} (v${IDENTITE.version})`],
    t.typeTitre === 'certificat'
      ? ['Module validé', `${t.moduleNom ?? ''} — Note ${t.note ?? 0}/20`]
      : ['Parcours validé', 'Intégralité des 5 modules métier'],
    ['Date de réussite / Date de délivrance', `${t.dateReussite} / ${t.dateDelivrance}`],
  ];
}

export function nomFichierTitre(t: DonneesTitre): string {
  return `${t.typeTitre === 'certificat' ? 'Certificat' : 'Diplome'}-TOLVEX-${t.reference}.pdf`;
}

export function lieuTitre(t: DonneesTitre): string {
  return `Fait à ${FABRICANT.ville}, le ${t.dateDelivrance}`;
}

/** Nouvelle référence de diplôme : « DIPL-KRN- » et les 4 derniers chiffres de l'heure. */
export function referenceDiplome(maintenant: number = Date.now()): string {
  return `DIPL-${IDENTITE.prefixeHwid}-${String(maintenant).slice(-4)}`;
}
