// Entrée de la page : styles communs puis racine de l'application dans #root.
import { render } from 'preact';
import './workspace/theme/jetons.css';
import './workspace/theme/composants.css';
import './workspace/coquille/coquille.css';
import './workspace/accueil/accueil.css';
import './workspace/apropos/apropos.css';
import './workspace/journal/journal.css';
import './workspace/parametres/parametres.css';
import './access/acces.css';
import { Racine } from './app/Racine';

render(<Racine />, document.getElementById('root')!);
