import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { routeFromLocation } from "./app/route";
import { preloadWorkspace } from "./app/lazyWorkspace";
import { askForRecentsEarly } from "./start/recentsRequest";
import "./index.css";

// A project window needs the workspace for its first paint: its chunk loads beside React's start.
// The start screen's list is asked for while React starts.
const route = routeFromLocation(window.location.search).kind;
if (route === "project") void preloadWorkspace();
else if (route === "picker") askForRecentsEarly();

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
