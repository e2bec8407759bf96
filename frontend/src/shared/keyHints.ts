// How hints name keys: the Command sign on Apple platforms, Ctrl elsewhere. The same platform
// rule as the sketch editor's (packages/fendra/src/dom/keyHints.ts: the package cannot import
// from the app, so it keeps its copy).

function currentPlatform(): string {
  return typeof navigator === "undefined" ? "" : navigator.platform;
}

export function isApplePlatform(platform = currentPlatform()): boolean {
  return /Mac|iPhone|iPad/.test(platform);
}

const APPLE_SIGNS: Record<string, string> = { Shift: "⇧", Alt: "⌥" };

/**
 * The hint of a shortcut with the Command or Control key: `keyHint("S")` is "⌘S" on Apple
 * platforms and "Ctrl+S" elsewhere; further modifiers go before the key ("Shift+P" gives "⌘⇧P" and
 * "Ctrl+Shift+P").
 */
export function keyHint(keys: string, platform = currentPlatform()): string {
  if (!isApplePlatform(platform)) return `Ctrl+${keys}`;
  const parts = keys.split("+");
  const key = parts.pop() ?? "";
  return `⌘${parts.map((part) => APPLE_SIGNS[part] ?? part).join("")}${key}`;
}

/** The key that deletes: "⌫" on Apple platforms, "Del" elsewhere. */
export function deleteKeyHint(platform = currentPlatform()): string {
  return isApplePlatform(platform) ? "⌫" : "Del";
}
