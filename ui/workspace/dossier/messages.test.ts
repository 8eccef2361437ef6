import { describe, expect, it } from 'vitest';
import { indexerDossiers } from '../../core/dossiers';
import { normaliserTelephone } from '../../core/telephone';
import { messageRappel } from './messages';

describe('rappel WhatsApp au demandeur', () => {
  const index = indexerDossiers({
    demandes_visa: [
      {
        id: 'a',
        code_dossier: 'K-1',
        nom_demandeur: 'Awa Diallo',
        destination_consulat: 'France',
        date_depart: '10/03/2027',
      },
    ],
    pieces_antirefus: [{ id: 'p', code_dossier: 'K-1', intitule_piece: 'Relevés bancaires' }],
    rdv_biometrie: [
      {
        id: 'r',
        code_dossier: 'K-1',
        type_rdv: 'Biométrie & dépôt TLScontact / VFS',
        date_rdv: '02/03/2027',
        centre_heure: 'TLScontact · 09h15',
        ref_convocation: 'TLS-7',
      },
    ],
  });
  const dossier = index.dossiers.get('K-1')!;

  it('nomme la date, l’heure, le centre et ce qu’il faut apporter', () => {
    expect(messageRappel(dossier, 'rdv_biometrie', dossier.lies[1]![0]!, 'Visa Conseil')).toBe(
      [
        'Bonjour Awa Diallo,',
        'rappel de votre rendez-vous « Biométrie & dépôt TLScontact / VFS » le 02/03/2027 : TLScontact · 09h15 (dossier K-1).',
        'À apporter : passeport original ; convocation n° TLS-7 ; Relevés bancaires.',
        '— Visa Conseil',
      ].join('\n'),
    );
    expect(messageRappel(dossier, 'demandes_visa', dossier.demande!, 'Visa Conseil')).toContain(
      'rappel de votre départ le 10/03/2027 vers France (dossier K-1).',
    );
  });

  it.each([
    ['+242 06 123 45 67', '+242061234567'],
    ['06-12.34', '061234'],
    [' 0+5 ', '05'],
    ['', ''],
  ])('téléphone « %s » gardé en « %s »', (saisi, garde) => {
    expect(normaliserTelephone(saisi)).toBe(garde);
  });
});
