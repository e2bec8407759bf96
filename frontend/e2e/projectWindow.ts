// A started program with a project of given pages, its project window in front, and the workspace
// store of that window to read and steer it with.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { type AppSession, inPageAsync, makeProject, startApp, switchToLabel, waitFor } from "./harness";
import { git, writePage } from "./workspace-fixtures";

export interface ProjectSession {
  app: AppSession;
  root: string;
  docs: string;
  /** Ends the program and removes the project. */
  close(): Promise<void>;
}

/** A git project holding `pages` (docs-relative path to text), opened in the real program. */
export async function startWithPages(name: string, pages: Record<string, string>): Promise<ProjectSession> {
  const work = realpathSync(mkdtempSync(join(tmpdir(), `vd-e2e-${name}-`)));
  const root = makeProject(work, name);
  git(root, "init", "-q", "-b", "main");
  for (const [path, text] of Object.entries(pages)) writePage(root, path, text);
  const app = await startApp({ args: [root] });
  await switchToProjectWindow(app, Object.keys(pages).length);
  return {
    app,
    root,
    docs: join(root, ".project/docs"),
    close: async () => {
      await app.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}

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

/** Runs `body` in the page with `store` bound to the window's workspace store. */
export function storeIn<T>(app: AppSession, body: string, ...args: unknown[]): Promise<T> {
  return inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
}

/** Shows a page: read, then, for an editor, in that editor. */
export async function openPage(app: AppSession, path: string, mode: "read" | "rich" | "markdown"): Promise<void> {
  await storeIn(app, "store.update({ editMode: false }); store.select(arguments[0]);", path);
  await waitFor(
    () => storeIn<boolean>(app, "const s = store.getSnapshot(); return !!s.saved && s.saved.path === arguments[0] && s.saved.state === 'ready';", path),
    `${path} to be read`,
  );
  if (mode !== "read") await storeIn(app, "store.setFlavour(arguments[0]); store.update({ editMode: true });", mode);
}

/** The shown page's text: its draft when it has one, else as saved. */
export const shownPageText = (app: AppSession): Promise<string | null> =>
  storeIn<string | null>(app, "const s = store.getSnapshot(); const d = s.drafts.get(s.selected); return d === undefined ? (s.saved ? s.saved.text : null) : d.text;");
