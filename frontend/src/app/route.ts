// Which screen a window shows, read from its page address.
export type Route =
  | { kind: "picker" }
  | { kind: "project"; path: string }
  | { kind: "updater" };

export function routeFromLocation(search: string): Route {
  const params = new URLSearchParams(search);
  if (params.get("route") === "updater") return { kind: "updater" };
  const path = params.get("path");
  if (path !== null && path !== "") return { kind: "project", path };
  return { kind: "picker" };
}
