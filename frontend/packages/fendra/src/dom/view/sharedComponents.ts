// The components a whole page of sketches shares. Every sketch block of a page may use the
// components of all the others and of the imported pages; parsing those texts again for each
// block makes a page of n blocks cost n² parses. They are parsed once per set of texts instead,
// and each view takes the finished definitions.
import type { ComponentDef } from "../../model/types";
import { FendraParseError } from "../../parse/errors";
import { parseSketch } from "../../parse/parseSketch";
import { importedComponentDefs } from "./importedComponents";

const KEPT_SETS = 8;
const cache = new Map<string, readonly ComponentDef[]>();

function parseTogether(texts: readonly string[]): readonly ComponentDef[] {
  try {
    // Each text is a sketch fence; side by side they are one text whose components are all of them.
    return parseSketch(texts.join("\n\n")).components;
  } catch (error) {
    if (!(error instanceof FendraParseError)) throw error;
    // One text that does not parse (or a name defined twice) spoils the whole; each text then
    // brings what it defines with the others in scope.
    return importedComponentDefs(texts);
  }
}

/** The component definitions of sketch fence texts, parsed once for each distinct set. */
export function sharedComponentDefs(texts: readonly string[]): readonly ComponentDef[] {
  const key = texts.join("\u0000");
  let defs = cache.get(key);
  if (defs === undefined) {
    defs = parseTogether(texts);
    if (cache.size >= KEPT_SETS) cache.delete(cache.keys().next().value!);
  } else {
    cache.delete(key);
  }
  cache.set(key, defs);
  return defs;
}

const DEFINITION = /^[ \t]*component[ \t]+([A-Za-z][A-Za-z0-9_-]*)/gm;

/**
 * What one sketch of such a page takes from the shared definitions: all but those it defines
 * itself, which its own text brings. Its own fence is not read again as an import of itself.
 */
export function componentsForSketch(shared: readonly ComponentDef[], ownText: string): readonly ComponentDef[] {
  const own = new Set([...ownText.matchAll(DEFINITION)].map((m) => m[1]));
  return own.size === 0 ? shared : shared.filter((def) => !own.has(def.name));
}
