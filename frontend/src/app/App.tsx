import { lazy, Suspense, useEffect } from "react";
import { installTooltips } from "../ui/tooltips";
import { routeFromLocation } from "./route";
import { AppShell } from "./AppShell";

// The updater renders release notes with the Markdown renderer, which the start screen never
// needs; only the updater window loads that chunk.
const UpdaterScreen = lazy(() => import("../updater/UpdaterScreen").then((module) => ({ default: module.UpdaterScreen })));

/** Every window runs this page; its address says which screen it shows. */
export function App() {
  useEffect(() => installTooltips(), []);
  const route = routeFromLocation(window.location.search);
  if (route.kind === "updater")
    return (
      <Suspense fallback={null}>
        <UpdaterScreen />
      </Suspense>
    );
  return <AppShell projectPath={route.kind === "project" ? route.path : null} />;
}
