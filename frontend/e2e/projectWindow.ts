// Finds the project window a started program opened for its folder argument, and waits for its
// page list.
import type { AppSession } from "./harness";
import { switchToLabel, waitFor } from "./harness";

export async function switchToProjectWindow(app: AppSession, pages: number): Promise<void> {
  const js = <T>(script: string) => app.driver.executeScript<T>(script);
  await waitFor(async () => {
    for (const handle of await app.driver.getAllWindowHandles()) {
      await app.driver.switchTo().window(handle);
      const label = await js<string | null>("return window.__bridge ? window.__bridge.window.label : null;");
      if (label?.startsWith("project-")) return switchToLabel(app.driver, label);
    }
    return null;
  }, "the project window");
  await waitFor(
    () => js<boolean>(`return !!window.__workspaceStore && window.__workspaceStore.getSnapshot().docs.length >= ${pages};`),
    "the page list",
  );
}
