// Stylesheet rules whose last compound is a bare structural pseudo-class (`>:last-child`,
// `:not(:first-child)`, `*:nth-child(2)`) are tried on every element of a window, and the engine
// then marks every parent as depending on its children's order: adding or removing any child
// restyles all of a neighbouring child's contents. With a long page in the reading view, a toast
// added to the body cost two seconds of restyling. A structural rule names the elements it is
// for (`h2:first-child`, `.item:last-child`); this check fails the build on one that does not.
import type { Plugin } from "vite";
import { rulePreludes, selectorsOf, splitTopLevel } from "./selectorLists";

const STRUCTURAL = /:(?:first|last|only|nth|nth-last)-(?:child|of-type)\b/;

/** The last compound of a complex selector ("a > b c:last-child" → "c:last-child"). */
function lastCompound(selector: string): string {
  const compounds = splitTopLevel(selector.trim(), (char) => char === " " || char === ">" || char === "+" || char === "~");
  return compounds.filter((compound) => compound !== "").at(-1) ?? "";
}

/** The compound with every parenthesised argument and pseudo-element taken out. */
function outerPart(compound: string): string {
  let depth = 0;
  let outer = "";
  for (let i = 0; i < compound.length; i++) {
    const char = compound[i]!;
    if (char === "\\") {
      if (depth === 0) outer += char + (compound[i + 1] ?? "");
      i++;
    } else if (char === "(") depth++;
    else if (char === ")") depth--;
    else if (depth === 0) outer += char;
  }
  return outer.replace(/::[\w-]+/g, "");
}

/** Whether the compound names no element: no type, class, id or attribute outside its arguments. */
function namesNoElement(compound: string): boolean {
  const outer = outerPart(compound);
  return !/^[a-zA-Z]|[.#[]/.test(outer);
}

/** Whether a complex selector ends in a structural pseudo-class on an element it does not name. */
function endsBare(selector: string): boolean {
  const compound = lastCompound(selector);
  // ":where(.a > :last-child)" ends where the selectors inside it end.
  const outer = outerPart(compound);
  if (outer === ":where" || outer === ":is") return selectorsOf(compound.slice(outer.length + 1, -1)).some(endsBare);
  return STRUCTURAL.test(compound) && namesNoElement(compound);
}

/** The selectors of a stylesheet's rules that end in a bare structural pseudo-class. */
export function bareStructuralSelectors(css: string): string[] {
  const found: string[] = [];
  for (const { text } of rulePreludes(css)) {
    if (!STRUCTURAL.test(text)) continue;
    for (const selector of selectorsOf(text)) if (endsBare(selector)) found.push(selector);
  }
  return found;
}

/** Fails the build on a stylesheet of the app's own with such a rule (diagram libraries' own
 * stylesheets, loaded with a diagram, are theirs). */
export function structuralSelectors(): Plugin {
  return {
    name: "verdalune-structural-selectors",
    apply: "build",
    generateBundle(_options, bundle) {
      const found: string[] = [];
      for (const item of Object.values(bundle)) {
        if (item.type !== "asset" || !item.fileName.endsWith(".css")) continue;
        const sources = item.originalFileNames ?? [];
        if (sources.length > 0 && sources.every((source) => source.includes("node_modules/"))) continue;
        for (const selector of bareStructuralSelectors(String(item.source))) found.push(`${item.fileName}: ${selector}`);
      }
      if (found.length > 0) {
        this.error(
          `These rules end in a structural pseudo-class on any element; name the element (a tag or class) it is for:\n${found.join("\n")}`,
        );
      }
    },
  };
}
