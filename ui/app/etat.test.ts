import { describe, expect, it } from 'vitest';
import {
  appliquerCollaborateur,
  appliquerCommun,
  appliquerPrincipal,
  devenirCollaborateur,
  etatInitial,
} from './etat';

const mode = { estSecondaire: true, inviteParam: 'abc' };

describe("état de l'application par rôle", () => {
  it('démarre en principal, sans champ du collaborateur', () => {
    const e = etatInitial();
    expect(e.collaborateur).toBe(false);
    expect('jeton' in e).toBe(false);
    expect('tablesPrincipal' in e).toBe(false);
  });

  it('devient collaborateur en gardant les champs communs et sans champ du principal', () => {
    const e = appliquerCommun(etatInitial(), { messageAccueil: { texte: 'x', ton: 'info' } });
    const c = devenirCollaborateur(e, mode);
    expect(c).toMatchObject({ collaborateur: true, mode, jeton: '', enLigne: true, enAttente: 0 });
    expect(c.messageAccueil).toEqual({ texte: 'x', ton: 'info' });
    for (const champ of ['comptes', 'verrouille', 'invitations', 'etatWifi', 'recuperation'])
      expect(champ in c).toBe(false);
  });

  it("ignore un changement destiné à l'autre rôle", () => {
    const p = etatInitial();
    expect(appliquerCollaborateur(p, { jeton: 't' })).toBe(p);
    const c = devenirCollaborateur(p, mode);
    expect(appliquerPrincipal(c, { verrouille: true })).toBe(c);
  });

  it('applique un changement du bon rôle, donné ou calculé', () => {
    const p = appliquerPrincipal(etatInitial(), { verrouille: true, raisonVerrou: 'r' });
    expect(p).toMatchObject({ collaborateur: false, verrouille: true, raisonVerrou: 'r' });
    const c = appliquerCollaborateur(devenirCollaborateur(p, mode), (e) => ({
      enAttente: e.enAttente + 2,
    }));
    expect(c).toMatchObject({ collaborateur: true, enAttente: 2 });
    const n = appliquerCommun(c, (e) => ({ conflits: [...e.conflits] }));
    expect(n.collaborateur).toBe(true);
  });
});
