import { bridge } from "../../native/bridge";

/** Puts text on the system clipboard; resolves false when that did not work. */
export async function copyToClipboard(text: string): Promise<boolean> {
  try {
    await bridge().clipboard.writeText(text);
    return true;
  } catch (error) {
    // The button simply does not say "Copied!"; the command stays visible to copy by hand.
    console.warn("copy to clipboard failed:", error);
    return false;
  }
}
