import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./App";
import { routeFromLocation } from "./route";
import { loadSketchElements } from "./sketch/loadSketchElements";
import "./index.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

// Project windows show sketches; their elements load beside the first paint, not before it.
if (routeFromLocation(window.location.search).kind === "project") {
  // The failure is already on the console; the window works on without sketches.
  loadSketchElements().catch(() => undefined);
}
