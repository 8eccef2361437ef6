// Les cinq questions d'évaluation d'un module, tirées de son entrée du catalogue ; les options
// s'affichent toujours dans cet ordre, la première a l'indice 0.
import type { DefinitionModule } from '../../core/types';

export interface QuestionEvaluation {
  id: 'q1' | 'q2' | 'q3' | 'q4' | 'q5';
  question: string;
  options: readonly [string, string, string];
  correcte: 0 | 1 | 2;
}

export function questionsEvaluation(module: DefinitionModule): QuestionEvaluation[] {
  const champRequis = module.champs.find((c) => c.obligatoire) ?? module.champs[0];
  const document = module.documents[0]?.nom ?? `Document ${module.nom} A4`;
  return [
    {
      id: 'q1',
      question: `Quel objet métier principal gère le module « ${module.nom} » ?`,
      options: [module.objetCentral, 'Un compte cloud distant', "Un réglage d'imprimante système"],
      correcte: 0,
    },
    {
      id: 'q2',
      question: `Lequel de ces champs appartient au formulaire du module « ${module.nom} » ?`,
      options: ['Clé API distante', champRequis?.libelle ?? 'Référence', 'Mot de passe serveur'],
      correcte: 1,
    },
    {
      id: 'q3',
      question: "Quel document officiel ce module permet-il d'éditer ?",
      options: ['Aucun document', document, 'Une page web externe'],
      correcte: 1,
    },
    {
      id: 'q4',
      question: 'Où sont enregistrées vos données saisies en mode formation ?',
      options: [
        "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles",
        "Elles remplacent définitivement les données réelles de l'entreprise",
        'Sur un serveur externe sur Internet',
      ],
      correcte: 0,
    },
    {
      id: 'q5',
      question:
        "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?",
      options: [
        'Attendre une connexion Internet obligatoire',
        "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application",
        'Supprimer la base locale avant chaque saisie',
      ],
      correcte: 1,
    },
  ];
}
