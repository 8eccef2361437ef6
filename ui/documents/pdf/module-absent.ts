// Remplace les dépendances facultatives de l'écrivain PDF (rendu HTML, SVG) que les documents
// n'utilisent pas : elles ne sont ni construites ni empaquetées dans l'hôte.
throw new Error('Module facultatif absent de cette construction.');
