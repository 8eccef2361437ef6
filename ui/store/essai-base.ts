// Remise à zéro de la base entre deux essais (fake-indexeddb).
import { base } from './base';

export async function viderBase(): Promise<void> {
  const db = base();
  await Promise.all(db.tables.map((t) => t.clear()));
}
