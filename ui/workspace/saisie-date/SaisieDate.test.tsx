// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { SaisieDate } from './SaisieDate';

function Essai({ initiale = '' }: { initiale?: string }) {
  const [valeur, setValeur] = useState(initiale);
  return (
    <>
      <SaisieDate
        id="date_depart"
        libelle="Date départ prévue"
        valeur={valeur}
        obligatoire
        surChangement={setValeur}
      />
      <button type="button">Ailleurs</button>
    </>
  );
}

const zone = () => screen.getByLabelText(/^Date départ prévue/) as HTMLInputElement;
const taper = (texte: string) => fireEvent.input(zone(), { target: { value: texte } });

afterEach(cleanup);

describe('saisie double de date', () => {
  it('masque la frappe et signale jour, mois puis date inexistante', () => {
    render(<Essai />);
    taper('2011');
    expect(zone().value).toBe('20/11');
    taper('2026-11-20');
    expect(zone().value).toBe('20/11/2026');
    taper('32');
    expect(screen.getByText('Le jour doit être compris entre 01 et 31.')).toBeTruthy();
    taper('1513');
    expect(screen.getByText('Le mois doit être compris entre 01 et 12.')).toBeTruthy();
    taper('0005');
    expect(screen.queryByText(/Le jour|Le mois/)).toBeNull();
    taper('00052026');
    fireEvent.blur(zone());
    expect(screen.getByText("La date 00/05/2026 n'existe pas dans le calendrier.")).toBeTruthy();
    taper('');
    fireEvent.blur(zone());
    expect(screen.getByText('La date est obligatoire (format JJ/MM/AAAA).')).toBeTruthy();
  });

  it('calendrier : mois de la valeur, ±10 ans bornés, choix d’un jour, fermetures', () => {
    render(<Essai initiale="15/03/2045" />);
    const ouvrir = () =>
      fireEvent.click(
        screen.getByRole('button', { name: 'Ouvrir le calendrier pour Date départ prévue' }),
      );
    ouvrir();
    const panneau = () => screen.queryByRole('dialog', { name: 'Calendrier Date départ prévue' });
    expect((screen.getByLabelText('Mois') as HTMLSelectElement).value).toBe('2');
    expect(screen.getByRole('button', { name: '15', pressed: true })).toBeTruthy();
    fireEvent.click(screen.getByTitle('Avancer de 10 ans'));
    expect((screen.getByLabelText('Année') as HTMLSelectElement).value).toBe('2050');
    fireEvent.click(screen.getByTitle('Reculer de 10 ans'));
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    expect(zone().value).toBe('02/03/2040');
    expect(panneau()).toBeNull();

    ouvrir();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(panneau()).toBeNull();
    ouvrir();
    fireEvent.mouseDown(screen.getByRole('button', { name: 'Ailleurs' }));
    expect(panneau()).toBeNull();
    ouvrir();
    act(() => {
      window.dispatchEvent(new Event('tolvex-back-cal'));
    });
    expect(panneau()).toBeNull();
  });
});
