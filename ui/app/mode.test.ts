import { describe, expect, it } from 'vitest';
import { detecterMode, type EnvironnementMode } from './mode';

function env(
  adresse: string,
  options: Partial<EnvironnementMode> & { reponse?: () => Promise<Response> } = {},
): EnvironnementMode {
  return {
    adresse: new URL(adresse),
    pontDisponible: false,
    marqueurWifi: true,
    interroger: options.reponse ?? (() => Promise.reject(new TypeError('réseau'))),
    ...options,
  };
}

const json = (corps: unknown, status = 200) =>
  Promise.resolve(
    new Response(JSON.stringify(corps), {
      status,
      headers: { 'content-type': 'application/json; charset=utf-8' },
    }),
  );

describe('détection du mode', () => {
  it.each([
    [
      'fenêtre de l’hôte',
      env('http://h/', { pontDisponible: true }),
      { estSecondaire: false, inviteParam: '' },
    ],
    [
      'navigateur sans marqueur',
      env('http://h/', { marqueurWifi: false }),
      { estSecondaire: false, inviteParam: '' },
    ],
    [
      'invitation, serveur muet',
      env('http://h/?invite=%20482913%20'),
      { estSecondaire: true, inviteParam: '482913' },
    ],
    [
      'chemin de jonction dans l’hôte, échec',
      env('http://h/rejoindre-equipe', { pontDisponible: true, reponse: () => json({}, 503) }),
      { estSecondaire: true, inviteParam: '' },
    ],
    [
      'marqueur, serveur muet, sans invitation',
      env('http://h/'),
      { estSecondaire: false, inviteParam: '' },
    ],
    [
      'réponse HTML',
      env('http://h/?invite=1', {
        reponse: () =>
          Promise.resolve(new Response('<html>', { headers: { 'content-type': 'text/html' } })),
      }),
      { estSecondaire: false, inviteParam: '1' },
    ],
    [
      'JSON sans mode_principal',
      env('http://h/?invite=2', { reponse: () => json({ ok: true }) }),
      { estSecondaire: true, inviteParam: '2' },
    ],
  ])('%s', async (_cas, e, attendu) => {
    expect(await detecterMode(e)).toEqual(attendu);
  });

  it('retient les informations du principal', async () => {
    const info = {
      mode_principal: true,
      app_nom: 'TOLVEX Orsenne',
      app_version: '1.0.1',
      structure_nom: 'Visa Plus',
      revision: 7,
    };
    expect(await detecterMode(env('http://h/', { reponse: () => json(info) }))).toEqual({
      estSecondaire: true,
      inviteParam: '',
      app_nom: 'TOLVEX Orsenne',
      app_version: '1.0.1',
      structure_nom: 'Visa Plus',
      revision: 7,
    });
  });
});
