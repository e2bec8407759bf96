// How the properties panel's edits change the front-matter fields: every change hands back a
// changed copy of the whole map; an emptied value removes its name.

export type FrontMatterFields = Readonly<Record<string, string>>;

function withField(fields: FrontMatterFields, name: string, value: string | null): Record<string, string> {
  const next = { ...fields };
  if (value === null || value === "") delete next[name];
  else next[name] = value;
  return next;
}

export const withTitle = (fields: FrontMatterFields, title: string) => withField(fields, "title", title);

export const withIcon = (fields: FrontMatterFields, icon: string | null) => withField(fields, "icon", icon);

export function withBanner(fields: FrontMatterFields, path: string | null, position: string | null) {
  if (path === null) return withField(withField(fields, "banner", null), "bannerPosition", null);
  return withField(withField(fields, "banner", path), "bannerPosition", position);
}
