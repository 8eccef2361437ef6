import { describe, expect, it } from 'vitest';
import {
  ajouterInvitation,
  codeInvitation,
  creerInvitation,
  messageInvitation,
  validerInvitation,
  type Invitation,
} from './invitations';

const DIX_HEURES = Date.parse('2026-03-02T10:00:00.000Z');
const COMPTE = { id: 'c-1', identifiant: 'grace', nom_complet: 'Grâce Mbemba' };

function invitation(changements: Partial<Invitation> = {}): Invitation {
  return {
    ...creerInvitation(
      COMPTE,
      '+242 06 111',
      'http://192.168.1.20:47820/',
      DIX_HEURES,
      () => 74215,
    ),
    ...changements,
  };
}

describe('code et lien', () => {
  it.each([
    [0, '000000'],
    [74215, '074215'],
    [999_999, '999999'],
    [1_000_000, '000000'],
    [4_294_967_295, '967295'],
  ])('valeur %d → code %s', (valeur, code) => {
    expect(codeInvitation(() => valeur)).toBe(code);
  });

  it('lien sans barre en trop, échéance à +900 000 ms', () => {
    const i = invitation();
    expect(i.lien_local).toBe('http://192.168.1.20:47820/rejoindre-equipe?invite=074215');
    expect(i.expire_le).toBe('2026-03-02T10:15:00.000Z');
    expect(i.expire_le_ms).toBe(DIX_HEURES + 900_000);
    expect(i.statut).toBe('active');
  });
});

describe('validation', () => {
  it.each<[string, Partial<Invitation>, string, number, string | null]>([
    ['valide à la dernière milliseconde', {}, '074215', 900_000, null],
    ['code entouré de blancs', {}, ' 074215 ', 0, null],
    [
      'expirée une milliseconde après',
      {},
      '074215',
      900_001,
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    ],
    ['code faux', {}, '074216', 0, "Code d'invitation incorrect."],
    [
      'utilisée et code faux : utilisée d’abord',
      { statut: 'consommee' },
      '000000',
      0,
      'Cette invitation a déjà été utilisée.',
    ],
    [
      'annulée, expirée et code faux : annulée d’abord',
      { statut: 'annulee' },
      '1',
      10_000_000,
      'Cette invitation a été annulée.',
    ],
    [
      'utilisée et expirée : utilisée d’abord',
      { statut: 'consommee' },
      '074215',
      10_000_000,
      'Cette invitation a déjà été utilisée.',
    ],
    [
      'sans expire_le_ms : lue dans expire_le',
      { expire_le_ms: undefined as unknown as number },
      '074215',
      900_001,
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    ],
  ])('%s', (_, changements, code, apres, raison) => {
    const r = validerInvitation(invitation(changements), code, DIX_HEURES + apres);
    expect(r).toEqual(raison === null ? { valide: true } : { valide: false, raison });
  });
});

describe('liste gardée', () => {
  it('la 31e invitation fait tomber la plus ancienne', () => {
    let liste: Invitation[] = [];
    for (let n = 1; n <= 31; n += 1)
      liste = ajouterInvitation(liste, invitation({ code: String(n).padStart(6, '0') }));
    expect(liste).toHaveLength(30);
    expect(liste[0]!.code).toBe('000031');
    expect(liste[29]!.code).toBe('000002');
  });
});

describe('message', () => {
  it.each([
    [
      'Wi-Fi Équipe',
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
    ],
    [
      '  ',
      "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être allumé et le partage local actif.",
    ],
  ])('nom Wi-Fi « %s »', (wifi, ligneWifi) => {
    const heure = new Date(DIX_HEURES + 900_000).toLocaleTimeString('fr-FR', {
      hour: '2-digit',
      minute: '2-digit',
    });
    expect(messageInvitation(invitation(), wifi, 'Amina Okemba').split('\n')).toEqual([
      "*TOLVEX | Invitation à rejoindre l'équipe*",
      '',
      'Bonjour *Grâce Mbemba*,',
      '',
      'Votre accès collaborateur à *TOLVEX Orsenne* est prêt.',
      '',
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      ligneWifi,
      '',
      '*2. Ouvrez votre invitation*',
      'http://192.168.1.20:47820/rejoindre-equipe?invite=074215',
      "Code d'invitation : *074215*",
      `Valable jusqu'à *${heure}*, soit 15 minutes après sa génération.`,
      '',
      '*3. Connectez-vous à votre compte*',
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *grace*, votre mot de passe et votre PIN personnel à six chiffres.",
      '',
      'Si votre invitation a expiré, demandez-en une nouvelle à Amina Okemba.',
    ]);
    expect(heure).toMatch(/^\d{2}:\d{2}$/);
  });
});
