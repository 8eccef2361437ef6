import { render } from 'preact';

function Chargement() {
  return <div style={{ margin: '24px' }}>Chargement de TOLVEX Orsenne...</div>;
}

render(<Chargement />, document.getElementById('root')!);
