/** The example slug the new-page dialog shows; the native side picks the real name. */
export function previewSlug(title: string): string {
  const slug = title
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
  return slug || "your-name";
}
