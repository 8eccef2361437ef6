// Écran « Équipe & Wi-Fi » du principal : partage Wi-Fi local, création d'un collaborateur et de
// son invitation, invitation affichée, vérification d'un code et table des comptes.
import type { ComponentChildren, JSX } from 'preact';
import { useState } from 'preact/hooks';
import type { EtatServeurWifi } from '../../core/hote';
import type { SessionWifi } from '../../lan/usePartageWifi';
import type { MessageInformation } from '../../composants/BarreInformation';
import { Icone } from '../../composants/Icone';
import { chiffresPin } from '../ChampPin';
import { compteParIdentifiant, type Compte } from '../compte';
import { libelleRole } from '../roles';
import { BlocInvitation } from './BlocInvitation';
import { CartePartage } from './CartePartage';
import type { Invitation } from './invitations';
import type { RoleCollaborateur, SaisieCollaborateur } from './operations-equipe';
import './equipe.css';

export interface ProprietesEcranEquipe {
  comptes: readonly Compte[];
  etatWifi: EtatServeurWifi;
  invitationAffichee: Invitation | null;
  message: MessageInformation | null;
  /** Préfixe proposé pour le numéro WhatsApp (indicatif du pays et un espace). */
  prefixeTelephone: string;
  proprietaire: string;
  surBasculerPartage: () => Promise<void>;
  surRevoquerAppareil: (session: SessionWifi) => void;
  /** Rend true quand le collaborateur est créé (les champs personnels se vident alors). */
  surCreer: (saisie: SaisieCollaborateur) => Promise<boolean>;
  surInviter: (compte: Compte) => void;
  surBasculerActif: (compte: Compte) => void;
  /** Rend true quand le code est validé (le champ se vide alors). */
  surVerifier: (code: string) => Promise<boolean>;
  surMessage: (texte: string) => void;
  /** Contrôles des paquets de synchronisation, en bas de l'écran. */
  children?: ComponentChildren;
}

const ROLES: readonly [RoleCollaborateur, string][] = [
  ['gestionnaire', libelleRole('gestionnaire')],
  ['operateur', libelleRole('operateur')],
  ['lecteur', libelleRole('lecteur')],
];

export function EcranEquipe(p: ProprietesEcranEquipe): JSX.Element {
  const [saisie, setSaisie] = useState<SaisieCollaborateur>({
    nomComplet: '',
    identifiant: '',
    motDePasse: '',
    pin: '',
    role: 'operateur',
    telephone: p.prefixeTelephone,
  });
  const [nomWifi, setNomWifi] = useState('Wi-Fi Équipe');
  const [code, setCode] = useState('');
  const [creation, setCreation] = useState(false);
  const [bascule, setBascule] = useState(false);

  const champ = (cle: keyof SaisieCollaborateur, filtre: (v: string) => string = (v) => v) => ({
    value: saisie[cle],
    onInput: (e: Event) => {
      const valeur = filtre((e.currentTarget as HTMLInputElement).value);
      (e.currentTarget as HTMLInputElement).value = valeur;
      setSaisie((s) => ({ ...s, [cle]: valeur }));
    },
  });

  const creer = async (e: Event) => {
    e.preventDefault();
    // Deux empreintes à calculer : un second appui ne crée pas un doublon.
    if (creation) return;
    setCreation(true);
    try {
      if (await p.surCreer(saisie))
        setSaisie((s) => ({ ...s, nomComplet: '', identifiant: '', motDePasse: '', pin: '' }));
    } finally {
      setCreation(false);
    }
  };

  const verifier = async (e: Event) => {
    e.preventDefault();
    if (await p.surVerifier(code)) setCode('');
  };

  return (
    <section class="tx-equipe" aria-label="Équipe & Wi-Fi">
      <CartePartage
        etatWifi={p.etatWifi}
        message={p.message}
        enCours={bascule}
        surBasculer={() => {
          setBascule(true);
          void p.surBasculerPartage().finally(() => setBascule(false));
        }}
        surRevoquer={p.surRevoquerAppareil}
        surRevoquerCompte={(session) => {
          const compte = compteParIdentifiant(p.comptes, session.identifiant);
          if (compte?.actif) p.surBasculerActif(compte);
        }}
      />

      <form class="tx-carte" onSubmit={(e) => void creer(e)}>
        <h2 class="tx-carte__titre">
          <Icone nom="equipe" />
          Créer un collaborateur & générer son invitation (15 min)
        </h2>
        <div class="tx-grille-champs">
          <label class="tx-champ">
            <span class="tx-libelle">Nom complet *</span>
            <input class="tx-saisie" type="text" {...champ('nomComplet')} />
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">Identifiant *</span>
            <input class="tx-saisie" type="text" autoComplete="off" {...champ('identifiant')} />
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">Mot de passe *</span>
            <input
              class="tx-saisie"
              type="password"
              autoComplete="new-password"
              placeholder="6 caractères min."
              {...champ('motDePasse')}
            />
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">PIN (6 chiffres) *</span>
            <input
              class="tx-saisie tx-saisie--pin"
              type="password"
              inputMode="numeric"
              autoComplete="new-password"
              {...champ('pin', chiffresPin)}
            />
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">Rôle</span>
            <select
              class="tx-saisie"
              value={saisie.role}
              onChange={(e) =>
                setSaisie((s) => ({
                  ...s,
                  role: (e.currentTarget as HTMLSelectElement).value as RoleCollaborateur,
                }))
              }
            >
              {ROLES.map(([role, libelle]) => (
                <option key={role} value={role}>
                  {libelle}
                </option>
              ))}
            </select>
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">N° WhatsApp</span>
            <input class="tx-saisie" type="tel" {...champ('telephone')} />
          </label>
          <label class="tx-champ">
            <span class="tx-libelle">Nom Wi-Fi</span>
            <input
              class="tx-saisie"
              type="text"
              value={nomWifi}
              onInput={(e) => setNomWifi((e.currentTarget as HTMLInputElement).value)}
            />
          </label>
        </div>
        <button type="submit" class="tx-bouton tx-bouton--primaire" disabled={creation}>
          Créer collaborateur & invitation 15 min
        </button>
      </form>

      {p.invitationAffichee && (
        <BlocInvitation
          invitation={p.invitationAffichee}
          nomWifi={nomWifi}
          proprietaire={p.proprietaire}
          surMessage={p.surMessage}
        />
      )}

      <form class="tx-carte" onSubmit={(e) => void verifier(e)}>
        <h2 class="tx-carte__titre">
          <Icone nom="cadenas" />
          Vérifier un code d'invitation (15 minutes)
        </h2>
        <div class="tx-equipe__ligne">
          <input
            class="tx-saisie"
            type="text"
            inputMode="numeric"
            aria-label="Code à 6 chiffres"
            placeholder="Code à 6 chiffres"
            value={code}
            onInput={(e) => setCode((e.currentTarget as HTMLInputElement).value)}
          />
          <button type="submit" class="tx-bouton">
            Valider l'invitation
          </button>
        </div>
      </form>

      <section class="tx-carte">
        <h2 class="tx-carte__titre">
          <Icone nom="equipe" />
          Comptes de l'équipe
        </h2>
        <div class="tx-tableau-cadre">
          <table class="tx-tableau tx-equipe__comptes">
            <thead>
              <tr>
                <th>Identifiant</th>
                <th>Nom</th>
                <th>Rôle</th>
                <th>Premier accès</th>
                <th>Statut</th>
                <th>Actions</th>
              </tr>
            </thead>
            <tbody>
              {p.comptes.map((c) => {
                const maitre = c.role === 'proprietaire';
                return (
                  <tr key={c.id}>
                    <td data-libelle="Identifiant">{c.identifiant}</td>
                    <td data-libelle="Nom">{c.nom_complet}</td>
                    <td data-libelle="Rôle">{libelleRole(c.role)}</td>
                    <td data-libelle="Premier accès">
                      {maitre ? (
                        '—'
                      ) : c.premier_acces ? (
                        <span class="tx-badge tx-badge--orange">À personnaliser</span>
                      ) : (
                        <span class="tx-badge tx-badge--vert">Personnalisé</span>
                      )}
                    </td>
                    <td data-libelle="Statut">
                      <span class={`tx-badge ${c.actif ? 'tx-badge--vert' : 'tx-badge--rouge'}`}>
                        {c.actif ? 'Actif' : 'Révoqué'}
                      </span>
                    </td>
                    <td data-libelle="Actions">
                      {maitre ? (
                        <span class="tx-equipe__maitre">Maître</span>
                      ) : (
                        <span class="tx-equipe__ligne">
                          {c.actif && (
                            <button
                              type="button"
                              class="tx-bouton tx-bouton--petit"
                              onClick={() => p.surInviter(c)}
                            >
                              Inviter (15 min)
                            </button>
                          )}
                          <button
                            type="button"
                            class={`tx-bouton tx-bouton--petit${c.actif ? ' tx-bouton--danger' : ''}`}
                            onClick={() => p.surBasculerActif(c)}
                          >
                            {c.actif ? 'Révoquer' : 'Réactiver'}
                          </button>
                        </span>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      </section>
      {p.children}
    </section>
  );
}
