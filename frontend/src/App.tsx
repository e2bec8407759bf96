import { routeFromLocation } from "./route";

export function App() {
  const route = routeFromLocation(window.location.search);
  return <main data-route={route.kind}>Verdalune Docs</main>;
}
