/** "Dec 15, 14:05" in the user's locale; the empty text for a date that does not read. */
export function formatCommitDate(iso: string, locale?: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return "";
  return date.toLocaleString(locale, { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });
}

/** The full local date and time, for hints. */
export function fullCommitDate(iso: string, locale?: string): string {
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return iso;
  return date.toLocaleString(locale, { dateStyle: "full", timeStyle: "medium" });
}
