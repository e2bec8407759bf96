// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import type { ProjectInfo, RecentEntry } from "../native/types";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";
import { stubSystemScheme } from "../test/matchMedia";
import { ProjectPicker } from "./ProjectPicker";

let fake: FakeBridge;
let recents: RecentEntry[];

const entry = (name: string, pinned = false): RecentEntry => ({
  path: `/work/${name}`,
  display_name: name,
  last_opened_at: "2026-12-01T10:00:00.000Z",
  pinned,
});
const project = (name: string, has_docs = true): ProjectInfo => ({ root: `/work/${name}`, display_name: name, has_docs });

beforeEach(() => {
  stubSystemScheme(false);
  fake = createFakeBridge();
  setBridgeForTests(fake);
  recents = [];
  fake.handle("list_recent", () => recents);
  fake.handle("push_recent", ({ entry: pushed }) => (recents = [pushed as RecentEntry, ...recents.filter((e) => e.path !== (pushed as RecentEntry).path)]));
  fake.handle("remove_recent", ({ path }) => (recents = recents.filter((e) => e.path !== path)));
  fake.handle("set_pinned", ({ path, pinned }) => (recents = recents.map((e) => (e.path === path ? { ...e, pinned: pinned as boolean } : e))));
  fake.handle("git_sync_status", { branch: "main", upstream: "origin/main", ahead: 0, behind: 0, fetched: false, fetch_error: null });
  fake.handle("git_status", []);
  fake.handle("git_merge_state", { in_progress: false, conflicting_files: [] });
  fake.handle("open_project_window", ({ path }) => ({ label: "project-1", project_path: path, display_name: "x", was_existing: false }));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  setBridgeForTests(undefined);
});

async function mount() {
  render(<ProjectPicker />);
  await waitFor(() => expect(fake.callsOf("list_recent")).toHaveLength(1));
}

describe("opening a folder", () => {
  it("shows the notice for a folder outside any git working tree", async () => {
    fake.folderChoice = "/tmp/loose";
    fake.handle("validate_project", null);
    await mount();
    fireEvent.click(screen.getByRole("button", { name: /Open folder…/ }));
    expect(await screen.findByRole("alert")).toHaveProperty(
      "textContent",
      "Not a Verdalune project — folder must be inside a git working tree and contain a `.project/` directory.",
    );
    expect(fake.callsOf("open_project_window")).toEqual([]);
  });

  it("offers to initialise the docs, then opens the project in its own window", async () => {
    fake.folderChoice = "/work/tool";
    fake.handle("validate_project", project("tool", false));
    fake.handle("init_docs", project("tool"));
    await mount();
    fireEvent.click(screen.getByRole("button", { name: /Open folder…/ }));
    expect(await screen.findByText(/^Opened/)).toHaveProperty("textContent", "Opened tool, but there's no docs yet.");
    fireEvent.click(screen.getByRole("button", { name: "Initialize docs" }));
    await waitFor(() => expect(fake.callsOf("open_project_window")).toEqual([{ path: "/work/tool" }]));
    expect(fake.callsOf("init_docs")).toEqual([{ projectRoot: "/work/tool" }]);
    expect(screen.queryByText(/no docs yet/)).toBeNull();
    const [pushed] = fake.callsOf("push_recent");
    expect(pushed.entry).toMatchObject({ path: "/work/tool", display_name: "tool", pinned: false });
    expect((pushed.entry as RecentEntry).last_opened_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it("keeps the prompt and says why when initialising fails", async () => {
    fake.folderChoice = "/work/tool";
    fake.handle("validate_project", project("tool", false));
    fake.handle("init_docs", () => {
      throw "create docs dir: Permission denied (os error 13)";
    });
    await mount();
    fireEvent.click(screen.getByRole("button", { name: /Open folder…/ }));
    fireEvent.click(await screen.findByRole("button", { name: "Initialize docs" }));
    expect(await screen.findByRole("alert")).toHaveProperty(
      "textContent",
      "Couldn't initialize docs: create docs dir: Permission denied (os error 13)",
    );
    expect(screen.getByRole("button", { name: "Initialize docs" })).toHaveProperty("disabled", false);
  });

  it("reports a window that cannot be opened", async () => {
    fake.folderChoice = "/work/handbook";
    fake.handle("validate_project", project("handbook"));
    fake.handle("open_project_window", () => {
      throw "create project window: no display";
    });
    await mount();
    fireEvent.click(screen.getByRole("button", { name: /Open folder…/ }));
    expect(await screen.findByRole("alert")).toHaveProperty(
      "textContent",
      "Couldn't open project window: create project window: no display",
    );
  });
});

describe("the recent list", () => {
  it("reads each entry's status once, without fetching", async () => {
    recents = [entry("handbook"), entry("api")];
    await mount();
    await waitFor(() => expect(screen.getAllByText("up to date")).toHaveLength(2));
    expect(fake.callsOf("git_sync_status")).toEqual([
      { projectRoot: "/work/handbook", fetch: false },
      { projectRoot: "/work/api", fetch: false },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Pin handbook" }));
    await screen.findByRole("heading", { name: "Pinned" });
    expect(fake.callsOf("git_status")).toHaveLength(2);
  });

  it("marks an entry whose status cannot be read", async () => {
    recents = [entry("moved")];
    fake.handle("git_status", () => {
      throw "git status: not a git repository";
    });
    await mount();
    expect(await screen.findByText("Not available — folder may have moved")).toBeTruthy();
  });

  it("moves the only entry to Pinned and back", async () => {
    recents = [entry("handbook")];
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: "Pin handbook" }));
    await screen.findByRole("heading", { name: "Pinned" });
    expect(screen.queryByRole("heading", { name: "Recent" })).toBeNull();
    expect(fake.callsOf("set_pinned")).toEqual([{ path: "/work/handbook", pinned: true }]);

    fireEvent.click(screen.getByRole("button", { name: "Unpin handbook" }));
    await screen.findByRole("heading", { name: "Recent" });
    expect(screen.queryByRole("heading", { name: "Pinned" })).toBeNull();
    expect(fake.callsOf("open_project_window")).toEqual([]);
  });

  it("removes an entry", async () => {
    recents = [entry("handbook"), entry("api")];
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: "Remove api from recent" }));
    await waitFor(() => expect(screen.queryByText("api")).toBeNull());
    expect(fake.callsOf("remove_recent")).toEqual([{ path: "/work/api" }]);
  });

  it("leaves the list as it was when a recents command fails", async () => {
    recents = [entry("handbook")];
    fake.handle("remove_recent", () => {
      throw "no home dir";
    });
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: "Remove handbook from recent" }));
    await waitFor(() => expect(fake.callsOf("remove_recent")).toHaveLength(1));
    expect(screen.getByText("handbook")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("asks for the window of a deleted folder first, then drops the entry", async () => {
    recents = [entry("gone"), entry("handbook")];
    fake.handle("validate_project", null);
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: /^gone/ }));
    await waitFor(() => expect(screen.queryByText("gone")).toBeNull());
    const order = fake.calls.map((c) => c.command).filter((c) => ["open_project_window", "validate_project", "remove_recent"].includes(c));
    expect(order).toEqual(["open_project_window", "validate_project", "remove_recent"]);
  });
});

describe("the opening mark", () => {
  const dots = () => screen.queryByRole("status", { name: "Opening project" });

  async function openHandbook() {
    recents = [entry("handbook")];
    fake.handle("validate_project", project("handbook"));
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: /^handbook/ }));
    await waitFor(() => expect(fake.callsOf("open_project_window")).toHaveLength(1));
  }

  it("shows until that folder's window reports ready", async () => {
    await openHandbook();
    expect(dots()).toBeTruthy();
    act(() => fake.fire("project-window:ready", { label: "project-2", path: "/work/other" }));
    expect(dots()).toBeTruthy();
    act(() => fake.fire("project-window:ready", { label: "project-1", path: "/work/handbook" }));
    expect(dots()).toBeNull();
  });

  it("clears at once when the window already existed", async () => {
    fake.handle("open_project_window", ({ path }) => ({ label: "project-1", project_path: path, display_name: "handbook", was_existing: true }));
    await openHandbook();
    await waitFor(() => expect(dots()).toBeNull());
  });

  it("gives up after 5 seconds for a window that never reports ready", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    await openHandbook();
    expect(dots()).toBeTruthy();
    act(() => void vi.advanceTimersByTime(4_900));
    expect(dots()).toBeTruthy();
    act(() => void vi.advanceTimersByTime(200));
    expect(dots()).toBeNull();
  });

  it("stops listening when the start screen goes away", async () => {
    await openHandbook();
    expect(fake.listenerCount("project-window:ready")).toBe(1);
    cleanup();
    expect(fake.listenerCount("project-window:ready")).toBe(0);
  });
});

describe("the cloud button", () => {
  it("stays disabled without a signed-in account", async () => {
    await mount();
    const button = screen.getByRole("button", { name: /Open from cloud…/ });
    expect(button).toMatchObject({ disabled: true, title: "Sign in to browse cloud projects" });
    expect(within(button).getByText("Clone a project from Verdalune Cloud.")).toBeTruthy();
  });
});

describe("the cloud", () => {
  it("Open from Cloud… in the menu opens the clone dialog while signed out; a clone without docs asks to initialise", async () => {
    fake.handle("cli_whoami", { status: "logged_out" });
    fake.handle("cli_repo_list", [{ tolvash_repo_id: "acme/handbook", project_id: "p", name: "Handbook", folder: "handbook" }]);
    fake.handle("cli_repo_clone", "/work/handbook");
    fake.handle("validate_project", project("handbook", false));
    await mount();
    expect(screen.getByRole("button", { name: /Open from cloud…/ })).toHaveProperty("disabled", true);
    await waitFor(() => expect(fake.listenerCount("menu:open-cloud")).toBe(1));
    act(() => fake.fire("menu:open-cloud"));
    fake.folderChoice = "/work";
    fireEvent.click(await screen.findByText("Handbook"));
    expect(await screen.findByText(/^Cloned/)).toBeTruthy();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(fake.callsOf("validate_project")).toEqual([{ path: "/work/handbook" }]);
  });

  it("signed in, the cloud button opens the dialog; the install dialog's success reads the account again", async () => {
    fake.handle("cli_whoami", { status: "not_installed" });
    fake.handle("cli_npm_status", { status: "available", version: "10.9.2" });
    fake.handle("cli_install", "/home/ada/.verdalune/cli");
    await mount();
    fireEvent.click(await screen.findByRole("button", { name: "Install" }));
    fake.handle("cli_whoami", { status: "logged_in", handle: "ada", email: null, orgs: [] });
    const dialog = await screen.findByRole("dialog");
    fireEvent.click(await within(dialog).findByRole("button", { name: "Install" }));
    await screen.findByText("CLI installed. You can sign in now.");
    const cloud = await screen.findByRole("button", { name: /Open from cloud…/ });
    await waitFor(() => expect(cloud).toHaveProperty("disabled", false));
    expect(cloud.getAttribute("title")).toBe("Browse projects from Verdalune Cloud");
  });
});
