const KIB = 1024;
const MIB = 1024 * 1024;

/** The size text of the install dialog: whole KB below one MiB, MB with one decimal above. */
export function formatByteSize(bytes: number): string {
  if (!(bytes > 0)) return "0 MB";
  if (bytes < MIB) return `${(bytes / KIB).toFixed(0)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}
