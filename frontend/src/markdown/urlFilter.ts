// Page text arrives from other people through git, so every address in it is filtered before it
// reaches the DOM: only addresses that cannot run script or read local files survive.
import { hasSafeLinkScheme } from "./linkSchemes";

// A picture embedded in the page itself. Drawn by an image element it cannot run script, even as
// SVG, so it stays allowed where data: links are not.
const DATA_IMAGE = /^data:image\/[a-z0-9.+-]+[;,]/i;

/**
 * An address without a scheme (no ":" before the first "/", "?" or "#") or with one of the
 * `SAFE_LINK_SCHEMES` is kept; `data:image/…` is kept for image sources; any other address
 * (`javascript:`, `vbscript:`, `file:`, `data:` links, …) becomes the empty text.
 */
export function filterUrl(url: string, attribute: string, tagName: string): string {
  if (hasSafeLinkScheme(url)) return url;
  if (tagName === "img" && attribute === "src" && DATA_IMAGE.test(url)) return url;
  return "";
}
