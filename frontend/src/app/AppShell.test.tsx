// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { App } from "./App";
import { setBridgeForTests } from "../native/bridge";
import type { ProjectInfo } from "../native/types";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";
import { stubSystemScheme } from "../test/matchMedia";
import { resetThemeStoreForTests } from "../theme/themeStore";
import { preloadWorkspace } from "./lazyWorkspace";
import { SKIP_VERSION_KEY } from "../shell/updates";
import { windowToasts } from "../ui/toastRecord";

let fake: FakeBridge;
const handbook: ProjectInfo = { root: "/work/handbook", display_name: "handbook", has_docs: true };

function at(search: string, label = "picker") {
  window.history.replaceState({}, "", `/index.html${search}`);
  fake = createFakeBridge(label);
  setBridgeForTests(fake);
  fake.handle("list_recent", []);
  fake.handle("cli_version", "0.9.5");
  fake.handle("show_current_window", null);
  fake.handle("open_updater_window", null);
  fake.handle("open_picker_window", { label: "picker", project_path: null, display_name: null, was_existing: true });
}

const titles = () => fake.windowCalls.filter((c) => c.method === "setTitle").map((c) => c.arg);
const lastTitle = () => titles().at(-1);
const menu = (id: string) => act(() => fake.fire(id));

// The first import of the workspace's chunk compiles most of the app, which on a busy machine
// takes longer than any one test's bound; it is paid here once, outside every test.
beforeAll(() => preloadWorkspace().then(() => {}), 60_000);

beforeEach(() => {
  localStorage.clear();
  resetThemeStoreForTests();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  setBridgeForTests(undefined);
  // The window's toasts outlive a render (errors stay until dismissed); each case starts with none.
  windowToasts.clear();
});

describe("a picker page", () => {
  beforeEach(() => at(""));

  it("shows its window once, after it has rendered", async () => {
    stubSystemScheme(false);
    render(<App />);
    await waitFor(() => expect(fake.callsOf("show_current_window")).toHaveLength(1));
    expect(lastTitle()).toBe("Verdalune Docs");
    expect(screen.getByRole("heading", { name: "Verdalune Docs" })).toBeTruthy();
  });

  it("keeps the native window colours in step with the theme", async () => {
    stubSystemScheme(true);
    render(<App />);
    await waitFor(() => expect(fake.windowCalls).toContainEqual({ method: "setTheme", arg: "dark" }));
    expect(fake.windowCalls).toContainEqual({ method: "setBackgroundColor", arg: "#09090b" });
    // "Toggle theme" from system-dark goes to light, never back to system.
    await waitFor(() => expect(fake.listenerCount("menu:toggle-theme")).toBe(1));
    menu("menu:toggle-theme");
    expect(localStorage.getItem("docs-app:theme")).toBe("light");
    await waitFor(() => expect(fake.windowCalls).toContainEqual({ method: "setBackgroundColor", arg: "#fafafa" }));
    menu("menu:toggle-theme");
    expect(localStorage.getItem("docs-app:theme")).toBe("dark");
  });

  it.each([
    ["menu:help", "https://verdalune.cloud/docs"],
    ["menu:visit-website", "https://verdalune.cloud"],
    ["menu:report-issue", "https://verdalune.cloud/issues"],
  ])("%s opens %s in the browser, not in a new web view", async (id, url) => {
    stubSystemScheme(false);
    const open = vi.spyOn(window, "open").mockImplementation(() => null);
    render(<App />);
    await waitFor(() => expect(fake.listenerCount(id)).toBe(1));
    menu(id);
    expect(fake.opened).toEqual([url]);
    expect(open).not.toHaveBeenCalled();
  });

  it("shows a project chosen with Open Folder in this window, and ignores a folder without docs", async () => {
    stubSystemScheme(false);
    fake.handle("validate_project", ({ path }) => (path === "/work/handbook" ? handbook : { ...handbook, has_docs: false }));
    render(<App />);
    await waitFor(() => expect(fake.listenerCount("menu:open-folder")).toBe(1));

    fake.folderChoice = "/work/bare";
    menu("menu:open-folder");
    await waitFor(() => expect(fake.callsOf("validate_project")).toHaveLength(1));
    expect(screen.getByRole("button", { name: /Open folder…/ })).toBeTruthy();

    fake.folderChoice = "/work/handbook";
    menu("menu:open-folder");
    await waitFor(() => expect(lastTitle()).toBe("handbook"));
    expect(fake.callsOf("open_project_window")).toEqual([]);

    // Leaving shows the start screen again in the picker window (the workspace loads on demand).
    fireEvent.click(await screen.findByRole("button", { name: "Projects" }));
    await waitFor(() => expect(lastTitle()).toBe("Verdalune Docs"));
    expect(fake.windowCalls.filter((c) => c.method === "close")).toEqual([]);
  });

  it("opens a folder chosen with Open Folder in New Window in its own window", async () => {
    stubSystemScheme(false);
    fake.folderChoice = "/work/handbook";
    fake.handle("open_project_window", { label: "project-1", project_path: "/work/handbook", display_name: "handbook", was_existing: false });
    render(<App />);
    await waitFor(() => expect(fake.listenerCount("menu:open-folder-new-window")).toBe(1));
    menu("menu:open-folder-new-window");
    await waitFor(() => expect(fake.callsOf("open_project_window")).toEqual([{ path: "/work/handbook" }]));
  });
});

describe("a project page", () => {
  const search = `?path=${encodeURIComponent(handbook.root)}`;

  it("shows its project, titled by the project, and shows its window once painted", async () => {
    at(search, "project-1");
    stubSystemScheme(false);
    fake.handle("validate_project", handbook);
    render(<App />);
    await waitFor(() => expect(lastTitle()).toBe("handbook"));
    await waitFor(() => expect(fake.callsOf("show_current_window")).toHaveLength(1));
    expect(fake.callsOf("validate_project")).toEqual([{ path: "/work/handbook" }]);
  });

  it("falls back to the start screen, and leaves showing the window to the native side, without docs", async () => {
    at(search, "project-1");
    stubSystemScheme(false);
    fake.handle("validate_project", { ...handbook, has_docs: false });
    render(<App />);
    await waitFor(() => expect(fake.callsOf("validate_project")).toHaveLength(1));
    // Give the page the frames after which a picker page would have shown itself.
    for (let i = 0; i < 3; i++) await act(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    expect(screen.getByRole("button", { name: /Open folder…/ })).toBeTruthy();
    expect(fake.callsOf("show_current_window")).toEqual([]);
  });

  it.each([
    ["closes itself once the picker is open", null, [{ method: "close" }], "handbook"],
    ["shows the start screen when the picker cannot open", "create picker window: no display", [], "Verdalune Docs"],
  ])("on leaving, %s", async (_, pickerError, closes, title) => {
    at(search, "project-1");
    stubSystemScheme(false);
    fake.handle("validate_project", handbook);
    if (pickerError)
      fake.handle("open_picker_window", () => {
        throw pickerError;
      });
    render(<App />);
    fireEvent.click(await screen.findByRole("button", { name: "Projects" }));
    await waitFor(() => expect(fake.callsOf("open_picker_window")).toHaveLength(1));
    await waitFor(() => expect(lastTitle()).toBe(title));
    expect(fake.windowCalls.filter((c) => c.method === "close")).toEqual(closes);
  });
});

// The menu has nowhere to show a failure: the start screen shows it as its notice, the
// workspace as an error toast.
describe("a failed menu action", () => {
  const cases: [string, (f: FakeBridge) => void, () => void, string][] = [
    [
      "Open Folder whose check fails",
      (f) => {
        f.folderChoice = "/work/locked";
        f.handle("validate_project", ({ path }) => {
          if (path === handbook.root) return handbook;
          throw "permission denied (os error 13)";
        });
      },
      () => fake.fire("menu:open-folder"),
      "Couldn't open the folder: permission denied (os error 13)",
    ],
    [
      "Open Folder on a folder that is no project",
      (f) => {
        f.folderChoice = "/tmp";
        f.handle("validate_project", ({ path }) => (path === handbook.root ? handbook : null));
      },
      () => fake.fire("menu:open-folder"),
      "Not a Verdalune project — folder must be inside a git working tree and contain a `.project/` directory.",
    ],
    [
      "Open Folder in New Window whose window cannot open",
      (f) => {
        f.folderChoice = "/work/handbook";
        f.handle("open_project_window", () => {
          throw "create project window: no display";
        });
      },
      () => fake.fire("menu:open-folder-new-window"),
      "Couldn't open project window: create project window: no display",
    ],
    [
      "Check for Updates",
      (f) =>
        f.handle("open_updater_window", () => {
          throw "create updater window: no display";
        }),
      () => fake.fire("menu:check-updates"),
      "Couldn't check for updates: create updater window: no display",
    ],
    [
      "New Window, which the native side runs",
      () => {},
      () => fake.fire("menu:failed", { id: "menu:new-window", error: "create picker window: no display" }),
      "Couldn't open a new window: create picker window: no display",
    ],
    [
      "an Open Recent entry",
      () => {},
      () => fake.fire("menu:failed", { id: "menu:recent:/gone", error: "not a folder" }),
      "Couldn't open project window: not a folder",
    ],
  ];

  it.each(cases)("shows on the start screen: %s", async (_what, arrange, act_, text) => {
    at("");
    stubSystemScheme(false);
    arrange(fake);
    render(<App />);
    await waitFor(() => expect(fake.listenerCount("menu:check-updates")).toBe(1));
    await waitFor(() => expect(fake.listenerCount("menu:failed")).toBe(1));
    act(act_);
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it.each(cases)("shows in the workspace as an error toast: %s", async (_what, arrange, act_, text) => {
    at(`?path=${encodeURIComponent(handbook.root)}`, "project-1");
    stubSystemScheme(false);
    fake.handle("validate_project", handbook);
    fake.handle("list_docs", []);
    arrange(fake); // an Open Folder case answers the project's own check too
    render(<App />);
    await screen.findByRole("button", { name: "Projects" }, { timeout: 5000 });
    await waitFor(() => expect(fake.listenerCount("menu:failed")).toBe(1));
    act(act_);
    const toast = await screen.findByRole("status");
    expect(toast.textContent).toBe(text);
  });
});

describe("the periodic update check", () => {
  const offer = { version: "0.4.0", currentVersion: "0.3.8" };

  async function runFirstCheck(skipped: string | null) {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    at("");
    stubSystemScheme(false);
    if (skipped) localStorage.setItem(SKIP_VERSION_KEY, skipped);
    fake.updateOffer = offer;
    render(<App />);
    await act(async () => void (await vi.advanceTimersByTimeAsync(4_999)));
    expect(fake.callsOf("open_updater_window")).toEqual([]);
    await act(async () => void (await vi.advanceTimersByTimeAsync(1)));
  }

  it("opens the updater window 5 seconds after start for an offered version", async () => {
    await runFirstCheck(null);
    expect(fake.callsOf("open_updater_window")).toHaveLength(1);
    await act(async () => void (await vi.advanceTimersByTimeAsync(21_600_000)));
    expect(fake.callsOf("open_updater_window")).toHaveLength(2);
  });

  it("never opens it for the skipped version, while Check for Updates still does", async () => {
    await runFirstCheck("0.4.0");
    expect(fake.callsOf("open_updater_window")).toEqual([]);
    menu("menu:check-updates");
    await act(async () => void (await vi.advanceTimersByTimeAsync(0)));
    expect(fake.callsOf("open_updater_window")).toHaveLength(1);
  });

  it("does nothing when the page is gone before the check answers", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    at("");
    stubSystemScheme(false);
    let answer!: (value: typeof offer) => void;
    fake.updater.check = () => new Promise((resolve) => (answer = resolve));
    render(<App />);
    await act(async () => void (await vi.advanceTimersByTimeAsync(5_000)));
    cleanup();
    answer(offer);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.callsOf("open_updater_window")).toEqual([]);
  });
});
