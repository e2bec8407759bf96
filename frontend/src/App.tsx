import { routeFromLocation } from "./route";
import { AppShell } from "./shell/AppShell";
import { UpdaterScreen } from "./updater/UpdaterScreen";

/** Every window runs this page; its address says which screen it shows. */
export function App() {
  const route = routeFromLocation(window.location.search);
  if (route.kind === "updater") return <UpdaterScreen />;
  return <AppShell projectPath={route.kind === "project" ? route.path : null} />;
}
