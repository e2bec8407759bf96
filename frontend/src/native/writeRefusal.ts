// A save that named the text its draft started from is refused when the file holds something
// else by then, or is gone; the refusal arrives as the JSON text of a `WriteRefusal`, every
// other failure of `write_doc` as plain text.
import type { WriteRefusal } from "./types";

export function writeRefusalOf(error: unknown): WriteRefusal | null {
  if (typeof error !== "string" || !error.startsWith("{")) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(error);
  } catch {
    return null; // a plain failure text that happens to start with a brace
  }
  if (typeof parsed !== "object" || parsed === null) return null;
  const record = parsed as Partial<Record<keyof WriteRefusal, unknown>>;
  if (record.kind !== "changed_on_disk" && record.kind !== "deleted_on_disk") return null;
  return {
    kind: record.kind,
    message: typeof record.message === "string" ? record.message : "",
    files: Array.isArray(record.files) ? record.files.filter((f): f is string => typeof f === "string") : [],
  };
}
