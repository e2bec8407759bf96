import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { routeFromLocation } from "./route";
import { preloadWorkspace } from "./shell/lazyWorkspace";
import "./index.css";

// A project window needs the workspace for its first paint: its chunk loads beside React's start.
const isProjectWindow = routeFromLocation(window.location.search).kind === "project";
if (isProjectWindow) void preloadWorkspace();

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
