// Fetching a view's sketch from its src address.

export type SourceOutcome = { ok: true; text: string } | { ok: false; reason: string };

export async function loadSource(src: string, signal: AbortSignal): Promise<SourceOutcome> {
  let response: Response;
  try {
    response = await fetch(src, { signal });
  } catch (error) {
    if (signal.aborted) return { ok: false, reason: "aborted" };
    return { ok: false, reason: `The sketch at ${src} could not be loaded: ${error instanceof Error ? error.message : String(error)}` };
  }
  if (!response.ok) return { ok: false, reason: `The sketch at ${src} could not be loaded (HTTP ${response.status}).` };
  try {
    return { ok: true, text: await response.text() };
  } catch (error) {
    return { ok: false, reason: `The sketch at ${src} could not be read: ${error instanceof Error ? error.message : String(error)}` };
  }
}
