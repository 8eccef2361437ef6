// Cœur d'empreinte en WebAssembly : host/hachage-wasm/pbkdf2_sha256.cpp compilé par le clang-14 de
// Debian (cible wasm32, édition de liens wasm-ld, sans Emscripten ni bibliothèque standard) à chaque
// construction, et livré en Base64 dans le module virtuel `virtual:hachage-wasm` : aucun fichier de
// plus à servir, aucun type de contenu .wasm à connaître côté serveur.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import type { Plugin } from 'vite';

export const SOURCE_HACHAGE_WASM = resolve(
  import.meta.dirname,
  '../../host/hachage-wasm/pbkdf2_sha256.cpp',
);
const ID = 'virtual:hachage-wasm';
const ID_RESOLU = `\0${ID}`;

/** Octets du module WebAssembly compilé depuis la source C++. */
export function compilerHachageWasm(): Buffer {
  const dossier = mkdtempSync(join(tmpdir(), 'tolvex-hachage-wasm-'));
  const sortie = join(dossier, 'pbkdf2_sha256.wasm');
  try {
    execFileSync(
      'clang-14',
      [
        '--target=wasm32',
        '-O3',
        '-msimd128',
        '-nostdlib',
        '-ffreestanding',
        '-fno-exceptions',
        '-fno-rtti',
        '-std=c++20',
        '-Wall',
        '-Wextra',
        '-Werror',
        '-Wl,--no-entry',
        '-Wl,--strip-all',
        '-o',
        sortie,
        SOURCE_HACHAGE_WASM,
      ],
      { stdio: ['ignore', 'ignore', 'inherit'] },
    );
    return readFileSync(sortie);
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
}

// Une compilation par processus, partagée par la page et le worker (deux constructions).
let base64: string | undefined;

export function pluginHachageWasm(): Plugin {
  return {
    name: 'tolvex-hachage-wasm',
    resolveId(id) {
      return id === ID ? ID_RESOLU : undefined;
    },
    load(id) {
      if (id !== ID_RESOLU) return undefined;
      this.addWatchFile(SOURCE_HACHAGE_WASM);
      base64 ??= compilerHachageWasm().toString('base64');
      return `export default ${JSON.stringify(base64)};`;
    },
    watchChange(id) {
      if (id === SOURCE_HACHAGE_WASM) base64 = undefined;
    },
  };
}
