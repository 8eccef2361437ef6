// Textes WhatsApp du suivi : rappel au demandeur d'un rendez-vous ou d'un départ, résumé du dossier.
import { type BilanDossier, type Dossier, MODULES_LIES } from '../../core/dossiers';
import { jourDepuisDateFr } from '../../core/jours';
import { formaterMontant } from '../../core/nombres';
import type { Constat } from '../../core/regles-dossiers';
import type { ValeursFiche } from '../../core/types';

const t = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());

const indexModule = (table: string) => MODULES_LIES.findIndex((m) => m.table === table);

/** Ce qu'on apporte : passeport, convocation, puis les pièces du dossier. */
function aApporter(dossier: Dossier, rdv?: ValeursFiche): string[] {
  const liste = ['passeport original'];
  if (rdv && t(rdv.ref_convocation)) liste.push(`convocation n° ${t(rdv.ref_convocation)}`);
  for (const p of dossier.lies[indexModule('pieces_antirefus')] ?? []) {
    const intitule = t(p.intitule_piece) || t(p.bloc_consulaire);
    if (intitule) liste.push(intitule);
  }
  return liste;
}

/** Rappel au demandeur : date, heure et centre, et ce qu'il doit apporter. */
export function messageRappel(
  dossier: Dossier,
  table: string,
  fiche: ValeursFiche,
  nomOrganisme: string,
): string {
  const nom = t(dossier.demande?.nom_demandeur);
  const bonjour = nom ? `Bonjour ${nom},` : 'Bonjour,';
  const lignes = [bonjour];
  if (table === 'rdv_biometrie') {
    lignes.push(
      `rappel de votre rendez-vous « ${t(fiche.type_rdv)} » le ${t(fiche.date_rdv)} : ${t(fiche.centre_heure)} (dossier ${dossier.code}).`,
      `À apporter : ${aApporter(dossier, fiche).join(' ; ')}.`,
    );
  } else {
    const date = table === 'depart_logistique' ? t(fiche.date_prestation) : t(fiche.date_depart);
    const detail =
      table === 'depart_logistique'
        ? ` (${[t(fiche.volet_depart), t(fiche.prestataire_nom), t(fiche.reference_contrat)].filter(Boolean).join(' — ')})`
        : ` vers ${t(fiche.destination_consulat)}`;
    lignes.push(
      `rappel de votre départ le ${date}${detail} (dossier ${dossier.code}).`,
      'À emporter : passeport avec visa, billet, attestation d’assurance, réservation d’hébergement et justificatifs financiers.',
    );
  }
  lignes.push(`— ${nomOrganisme}`);
  return lignes.join('\n');
}

/** Résumé du dossier : prochain rendez-vous, pièces manquantes, reste à payer. */
export function resumeDossierWhatsApp(
  dossier: Dossier,
  constats: readonly Constat[],
  bilan: BilanDossier,
  aujourdhui: number,
  devise: string,
  nomOrganisme: string,
): string {
  const d = dossier.demande;
  const lignes = [`*${nomOrganisme} — Dossier ${dossier.code}*`];
  if (d)
    lignes.push(
      `${t(d.nom_demandeur) || 'Demandeur non renseigné'} · ${t(d.destination_consulat)} · ${t(d.statut)}`,
    );
  const prochains = (dossier.lies[indexModule('rdv_biometrie')] ?? [])
    .map((r) => ({ r, jour: jourDepuisDateFr(r.date_rdv) }))
    .filter(
      (x): x is { r: ValeursFiche; jour: number } => x.jour !== undefined && x.jour >= aujourdhui,
    )
    .sort((a, b) => a.jour - b.jour);
  const prochain = prochains[0]?.r;
  lignes.push(
    prochain
      ? `- Prochain rendez-vous : ${t(prochain.date_rdv)}, ${t(prochain.type_rdv)} — ${t(prochain.centre_heure)}`
      : '- Prochain rendez-vous : aucun',
  );
  const manquantes = constats
    .filter((c) => c.regle === 'piece-critique' || c.regle === 'bloc-sans-piece')
    .map((c) => c.message);
  lignes.push(
    manquantes.length > 0
      ? `- Pièces manquantes : ${manquantes.join(' ')}`
      : '- Pièces manquantes : aucune',
  );
  lignes.push(`- Reste à payer : ${formaterMontant(bilan.reste, devise)}`);
  return lignes.join('\n');
}
