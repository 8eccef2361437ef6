// Identité du fabricant, fixée à la construction : marque, slogan, numéro d'assistance, portail,
// ville et signataire des titres, images (logo, signature, cachet) servies depuis medias/.
import fabricant from '../../../config/fabricant.json';

export const FABRICANT = {
  marque: fabricant.marque,
  slogan: fabricant.slogan,
  telephoneSupport: fabricant.telephoneSupport,
  siteOfficiel: fabricant.siteOfficiel,
  ville: fabricant.ville,
  signataireTitre: fabricant.signataireTitre,
  signataireNom: fabricant.signataireNom,
  logo: `./${fabricant.logoFabricant}`,
  signature: `./${fabricant.signature}`,
  cachet: `./${fabricant.cachet}`,
} as const;
