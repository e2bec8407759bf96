import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { routeFromLocation } from "./app/route";
import { preloadWorkspace } from "./app/lazyWorkspace";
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
