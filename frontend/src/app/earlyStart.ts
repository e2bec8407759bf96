// What a window asks for before the rest of the app's modules are even set up: main.tsx imports
// this first, so it runs ahead of React's and the screens' own module code, and the native side
// answers (or the workspace chunk loads) while they are set up. A project window needs the
// workspace for its first paint; the start screen asks for its list of recent projects.
import { preloadWorkspace } from "./lazyWorkspace";
import { routeFromLocation } from "./route";
import { askForRecentsEarly } from "../start/recentsRequest";

const route = routeFromLocation(window.location.search).kind;
if (route === "project") void preloadWorkspace();
else if (route === "picker") askForRecentsEarly();
