// How the sketch editor's hints name keys: the Command sign and the key symbols on Apple
// platforms, elsewhere the names printed on the keys (Ctrl, Shift, Alt). The same rule as the
// application's own hints, which this package cannot import.

export function isApplePlatform(platform = typeof navigator === "undefined" ? "" : navigator.platform): boolean {
  return /Mac|iPhone|iPad/.test(platform);
}

const APPLE_SIGNS: Record<string, string> = { Shift: "⇧", Alt: "⌥" };

/**
 * The hint of a shortcut with the Command or Control key: `shortcutHint("D")` is "Ctrl+D" (on
 * Apple platforms "⌘D"); further modifiers go before the key: "Shift+]" gives "Ctrl+Shift+]"
 * ("⌘⇧]").
 */
export function shortcutHint(keys: string, platform?: string): string {
  if (!isApplePlatform(platform)) return `Ctrl+${keys}`;
  const parts = keys.split("+");
  const key = parts.pop() ?? "";
  return `⌘${parts.map((part) => APPLE_SIGNS[part] ?? part).join("")}${key}`;
}
