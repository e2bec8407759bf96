// Equality of the values the store hands out. The store keeps a value it already holds when a
// new answer equals it, and views compare their slices with these, so a refresh that brings
// nothing new renders nothing.

export type Equality<T> = (a: T, b: T) => boolean;

/** Equal when both hold the same keys with identical values (objects of fields a view draws). */
export function shallowEqual<T>(a: T, b: T): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keys = Object.keys(a) as (keyof T)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && Object.is(a[key], b[key]));
}

/** Equal when both sets hold the same members, in any order. */
export function sameMembers<T>(a: ReadonlySet<T>, b: ReadonlySet<T>): boolean {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  for (const member of a) if (!b.has(member)) return false;
  return true;
}

/** Equal when both lists hold equal flat records in the same order (entries as git or the tree lists them). */
export function sameRecords<T>(a: readonly T[], b: readonly T[]): boolean {
  return a === b || (a.length === b.length && a.every((item, i) => shallowEqual(item, b[i])));
}
