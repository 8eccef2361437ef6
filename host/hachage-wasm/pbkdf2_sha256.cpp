// Cœur PBKDF2-HMAC-SHA-256 compilé en WebAssembly (autonome : ni bibliothèque standard ni allocation).
// Sert aux pages sans crypto.subtle (collaborateur servi en http://) : toute la boucle des itérations
// reste dans le module, la page n'appelle qu'une fois.
// Construit par ui/access/plugin-hachage-wasm.ts : clang --target=wasm32 -O3 -msimd128 -nostdlib.

#include <wasm_simd128.h>

using u8 = unsigned char;
using u32 = unsigned int;
using u64 = unsigned long long;

namespace {

constexpr u32 K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr u32 H0[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

inline u32 rotr(u32 x, u32 n) {
  return (x >> n) | (x << (32 - n));
}

inline v128_t rotr4(v128_t x, int n) {
  return wasm_v128_or(wasm_u32x4_shr(x, n), wasm_i32x4_shl(x, 32 - n));
}

// σ0 et σ1 du plan de message, sur quatre mots à la fois.
inline v128_t petit_sigma0(v128_t x) {
  return wasm_v128_xor(wasm_v128_xor(rotr4(x, 7), rotr4(x, 18)), wasm_u32x4_shr(x, 3));
}
inline v128_t petit_sigma1(v128_t x) {
  return wasm_v128_xor(wasm_v128_xor(rotr4(x, 17), rotr4(x, 19)), wasm_u32x4_shr(x, 10));
}

// Les 64 tours sur le bloc x0..x3 à partir de l'état init ; sortie = init + résultat des tours.
// Toujours incorporée : chaque appelant donne ses mots constants au compilateur qui les replie.
__attribute__((always_inline)) inline void tours(const u32* __restrict init, u32* __restrict sortie,
                                                 v128_t x0, v128_t x1, v128_t x2, v128_t x3) {
  // Plan de message en quatre vecteurs glissants W[t-16..t-1] gardés en registres (les lectures
  // décalées par la mémoire casseraient la réexpédition des écritures), calculé par groupes de quatre
  // mots entrelacés avec les tours pour que le processeur mène les deux de front.
  alignas(16) u32 wk[64];  // W[t] + K[t], lu par les tours
  const v128_t zero = wasm_i32x4_splat(0);
  wasm_v128_store(wk, wasm_i32x4_add(x0, wasm_v128_load(K)));
  wasm_v128_store(wk + 4, wasm_i32x4_add(x1, wasm_v128_load(K + 4)));
  wasm_v128_store(wk + 8, wasm_i32x4_add(x2, wasm_v128_load(K + 8)));
  wasm_v128_store(wk + 12, wasm_i32x4_add(x3, wasm_v128_load(K + 12)));

  u32 a = init[0], b = init[1], c = init[2], d = init[3];
  u32 e = init[4], f = init[5], g = init[6], h = init[7];
  u32 a_xor_b = b ^ c;  // Maj(a,b,c) = ((a^b) & (b^c)) ^ b, b^c étant le a^b du tour précédent
#pragma clang loop unroll(full)
  for (int q = 0; q < 16; ++q) {
    if (q < 12) {
      // W[t..t+3] : les deux premiers mots ne dépendent que du passé ; les deux derniers ont besoin
      // de σ1 des deux premiers, d'où la seconde passe sur les couloirs hauts.
      const int t = 16 + 4 * q;
      const v128_t w15 = wasm_i32x4_shuffle(x0, x1, 1, 2, 3, 4);
      const v128_t w7 = wasm_i32x4_shuffle(x2, x3, 1, 2, 3, 4);
      const v128_t base = wasm_i32x4_add(wasm_i32x4_add(x0, petit_sigma0(w15)), w7);
      v128_t x = wasm_i32x4_add(base, petit_sigma1(wasm_i32x4_shuffle(x3, zero, 2, 3, 4, 4)));
      x = wasm_i32x4_add(x, petit_sigma1(wasm_i32x4_shuffle(x, zero, 4, 4, 0, 1)));
      wasm_v128_store(wk + t, wasm_i32x4_add(x, wasm_v128_load(K + t)));
      x0 = x1;
      x1 = x2;
      x2 = x3;
      x3 = x;
    }
#pragma clang loop unroll(full)
    for (int r = 0; r < 4; ++r) {
      const u32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + (((f ^ g) & e) ^ g) + wk[4 * q + r];
      const u32 nouveau_xor = a ^ b;
      const u32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((nouveau_xor & a_xor_b) ^ b);
      a_xor_b = nouveau_xor;
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
  }
  sortie[0] = init[0] + a;
  sortie[1] = init[1] + b;
  sortie[2] = init[2] + c;
  sortie[3] = init[3] + d;
  sortie[4] = init[4] + e;
  sortie[5] = init[5] + f;
  sortie[6] = init[6] + g;
  sortie[7] = init[7] + h;
}

// Fonctions de compression hors ligne : appelées 1,2 million de fois, le moteur les passe vite à son
// compilateur optimisant, ce qu'il ne ferait pas pour une seule grande boucle jamais ressortie.

// Bloc quelconque (clé trop longue, sel, premier HMAC), état mis à jour sur place.
__attribute__((noinline)) void compresser(u32* __restrict etat, const u32* __restrict bloc) {
  alignas(16) u32 init[8];
  for (int i = 0; i < 8; ++i) init[i] = etat[i];
  tours(init, etat, wasm_v128_load(bloc), wasm_v128_load(bloc + 4), wasm_v128_load(bloc + 8),
        wasm_v128_load(bloc + 12));
}

// Bloc d'une empreinte de 32 octets après un bloc de clé (longueur 64 + 32 octets = 768 bits) : les
// huit derniers mots, bourrage et longueur, sont constants ; le plan de message et les tours 8 à 15
// se replient en partie à la compilation (un dixième du temps des itérations).
__attribute__((noinline)) void compresser_empreinte(const u32* __restrict init, const u32* __restrict mots,
                                                    u32* __restrict sortie) {
  tours(init, sortie, wasm_v128_load(mots), wasm_v128_load(mots + 4), wasm_u32x4_const(0x80000000, 0, 0, 0),
        wasm_u32x4_const(0, 0, 0, 768));
}

// SHA-256 en flux sur des octets quelconques : clé trop longue, sel suivi du numéro de bloc.
struct Sha256 {
  alignas(16) u32 etat[8];
  alignas(16) u32 bloc[16];
  u32 rempli;  // octets déjà placés dans le bloc
  u64 total;

  void commencer() {
    for (int i = 0; i < 8; ++i) etat[i] = H0[i];
    for (int i = 0; i < 16; ++i) bloc[i] = 0;
    rempli = 0;
    total = 0;
  }

  void octet(u8 o) {
    bloc[rempli / 4] |= u32(o) << (24 - 8 * (rempli % 4));
    if (++rempli == 64) {
      compresser(etat, bloc);
      for (int i = 0; i < 16; ++i) bloc[i] = 0;
      rempli = 0;
    }
    ++total;
  }

  void ajouter(const u8* donnees, u32 n) {
    for (u32 i = 0; i < n; ++i) octet(donnees[i]);
  }

  // Empreinte en mots (gros-boutiste par construction).
  void terminer(u32* sortie) {
    const u64 bits = total * 8;
    octet(0x80);
    while (rempli != 56) octet(0);
    for (int i = 7; i >= 0; --i) octet(u8(bits >> (8 * i)));
    for (int i = 0; i < 8; ++i) sortie[i] = etat[i];
  }
};

// État après le bloc de clé xoré avec le bourrage (0x36 intérieur, 0x5c extérieur).
void etat_hmac(const u32* cle, u32 motif, u32* etat) {
  alignas(16) u32 bloc[16];
  for (int i = 0; i < 16; ++i) bloc[i] = cle[i] ^ motif;
  for (int i = 0; i < 8; ++i) etat[i] = H0[i];
  compresser(etat, bloc);
}

}  // namespace

extern "C" {

extern u8 __heap_base;

// Début de la mémoire libre : la page y écrit le secret et le sel, puis y lit le résultat.
__attribute__((export_name("debut_zone"))) u8* debut_zone() {
  return &__heap_base;
}

// Dérive 32 octets (un seul bloc PBKDF2) dans sortie.
__attribute__((export_name("pbkdf2_hmac_sha256"))) void pbkdf2_hmac_sha256(const u8* secret,
                                                                           u32 taille_secret, const u8* sel,
                                                                           u32 taille_sel, u32 iterations,
                                                                           u8* sortie) {
  // Clé HMAC en mots : le secret, ou son empreinte s'il dépasse un bloc, complété de zéros.
  alignas(16) u32 cle[16];
  for (int i = 0; i < 16; ++i) cle[i] = 0;
  Sha256 sha;
  if (taille_secret > 64) {
    sha.commencer();
    sha.ajouter(secret, taille_secret);
    sha.terminer(cle);
  } else {
    for (u32 i = 0; i < taille_secret; ++i) cle[i / 4] |= u32(secret[i]) << (24 - 8 * (i % 4));
  }
  alignas(16) u32 interieur[8];
  alignas(16) u32 exterieur[8];
  etat_hmac(cle, 0x36363636, interieur);
  etat_hmac(cle, 0x5c5c5c5c, exterieur);

  // U1 = HMAC(secret, sel || 00 00 00 01), par le chemin en flux.
  alignas(16) u32 u[8];
  sha.commencer();
  for (int i = 0; i < 8; ++i) sha.etat[i] = interieur[i];
  sha.total = 64;
  sha.ajouter(sel, taille_sel);
  const u8 numero[4] = {0, 0, 0, 1};
  sha.ajouter(numero, 4);
  sha.terminer(u);
  sha.commencer();
  for (int i = 0; i < 8; ++i) sha.etat[i] = exterieur[i];
  sha.total = 64;
  for (int i = 0; i < 8; ++i) {
    for (int o = 24; o >= 0; o -= 8) sha.octet(u8(u[i] >> o));
  }
  sha.terminer(u);

  alignas(16) u32 t[8];
  for (int i = 0; i < 8; ++i) t[i] = u[i];

  // Itérations suivantes : chaque HMAC d'une empreinte de 32 octets tient en deux compressions d'un
  // bloc déjà bourré, sans repasser par les octets.
  alignas(16) u32 milieu[8];
  for (u32 n = 1; n < iterations; ++n) {
    compresser_empreinte(interieur, u, milieu);
    compresser_empreinte(exterieur, milieu, u);
    for (int i = 0; i < 8; ++i) t[i] ^= u[i];
  }

  for (int i = 0; i < 8; ++i) {
    for (int o = 0; o < 4; ++o) sortie[4 * i + o] = u8(t[i] >> (24 - 8 * o));
  }
}
}
