// Identité du fabricant, fixée à la construction : marque, slogan, numéro d'assistance et images
// (logo, signature, cachet) servies depuis le dossier medias/.
import fabricant from '../../config/fabricant.json';

export const FABRICANT = {
  marque: fabricant.marque,
  slogan: fabricant.slogan,
  telephoneSupport: fabricant.telephoneSupport,
  logo: `./${fabricant.logoFabricant}`,
  signature: `./${fabricant.signature}`,
  cachet: `./${fabricant.cachet}`,
} as const;
