// Page text arrives from other people through git, so every address in it is filtered before it
// reaches the DOM: only addresses that cannot run script or read local files survive.

const SAFE_SCHEME = /^(https?|ircs?|mailto|xmpp)$/i;
// A picture embedded in the page itself. Drawn by an image element it cannot run script, even as
// SVG, so it stays allowed where data: links are not.
const DATA_IMAGE = /^data:image\/[a-z0-9.+-]+[;,]/i;

/**
 * An address without a scheme (no ":" before the first "/", "?" or "#") or with one of the schemes
 * http, https, irc, ircs, mailto and xmpp is kept; `data:image/…` is kept for image sources; any
 * other address (`javascript:`, `vbscript:`, `file:`, `data:` links, …) becomes the empty text.
 */
export function filterUrl(url: string, attribute: string, tagName: string): string {
  const colon = url.indexOf(":");
  if (colon === -1) return url;
  for (const stop of ["/", "?", "#"]) {
    const at = url.indexOf(stop);
    if (at !== -1 && at < colon) return url;
  }
  if (SAFE_SCHEME.test(url.slice(0, colon))) return url;
  if (tagName === "img" && attribute === "src" && DATA_IMAGE.test(url)) return url;
  return "";
}
