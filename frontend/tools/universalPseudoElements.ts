// A rule for every element's ::before and ::after, as in the reset the stylesheet framework puts
// first (`*, ::after, ::before { box-sizing: border-box; margin: 0; … }`), has the engine work out
// both pseudo-elements of every element it styles, only to find they have no content. That was
// half of all the styling of a long page in the reading view. The build takes such pseudo-elements
// out of rules that are for every element; the rules keep the elements and any other
// pseudo-element. The app's pseudo-elements with content (the editors' placeholder, cursor and
// tooltip arrows, the diagram libraries' icons) set no padding or border that the reset's sizing
// would change.
import type { Plugin } from "vite";
import { rulePreludes, selectorsOf } from "./selectorLists";

const EVERY_ELEMENTS_PSEUDO = /^\*?::?(?:before|after)$/;

/** `css` with `::before` and `::after` taken out of every selector list that also holds `*`. */
export function withoutUniversalPseudoElements(css: string): string {
  let out = "";
  let at = 0;
  for (const { text, start, end } of rulePreludes(css)) {
    const selectors = selectorsOf(text);
    if (!selectors.includes("*") || !selectors.some((selector) => EVERY_ELEMENTS_PSEUDO.test(selector))) continue;
    out += css.slice(at, start) + selectors.filter((selector) => !EVERY_ELEMENTS_PSEUDO.test(selector)).join(",");
    at = end;
  }
  return out + css.slice(at);
}

/** Rewrites the stylesheets of the build. */
export function universalPseudoElements(): Plugin {
  return {
    name: "verdalune-universal-pseudo-elements",
    apply: "build",
    generateBundle(_options, bundle) {
      for (const item of Object.values(bundle)) {
        if (item.type !== "asset" || !item.fileName.endsWith(".css")) continue;
        const css = typeof item.source === "string" ? item.source : new TextDecoder().decode(item.source);
        item.source = withoutUniversalPseudoElements(css);
      }
    },
  };
}
