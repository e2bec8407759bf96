// The schemes with which an address in a page stays a live link. Every view of a page reads this
// one list (the reading view filters addresses with it, the rich editor keeps links with it), so
// an address that one view links the other links too. None of these schemes can run script or
// read local files.
export const SAFE_LINK_SCHEMES: ReadonlySet<string> = new Set(["http", "https", "irc", "ircs", "mailto", "xmpp"]);

/**
 * The scheme of `address` in lower case: the text before its first ":", unless a "/", "?" or "#"
 * comes earlier. Null for an address without one (a page path, a fragment, a query).
 */
export function addressScheme(address: string): string | null {
  const colon = address.indexOf(":");
  if (colon === -1) return null;
  for (const stop of ["/", "?", "#"]) {
    const at = address.indexOf(stop);
    if (at !== -1 && at < colon) return null;
  }
  return address.slice(0, colon).toLowerCase();
}

/** Whether `address` is relative or has one of the safe schemes. */
export function hasSafeLinkScheme(address: string): boolean {
  const scheme = addressScheme(address);
  return scheme === null || SAFE_LINK_SCHEMES.has(scheme);
}
