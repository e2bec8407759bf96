// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { CommitInfo, SyncStatus } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { ToastStack } from "../../ui/Toast";
import { windowToasts } from "../../ui/toastRecord";
import { GitStatusBar, type GitStatusBarProps } from "./GitStatusBar";

let fake: FakeBridge;

const commit = (short: string, message: string): CommitInfo => ({
  sha: `${short}000`,
  short_sha: short,
  author: "Ada",
  date: "2026-12-01T10:00:00Z",
  message,
});
const upToDate: SyncStatus = { branch: "main", upstream: "origin/main", ahead: 0, behind: 0, fetched: true, fetch_error: null };

beforeEach(() => {
  fake = createFakeBridge("project-1");
  setBridgeForTests(fake);
  fake.handle("git_last_commit", ({ relPath }) => (relPath ? commit("p1", `Edit ${String(relPath)}`) : commit("h1", "Head")));
  fake.handle("git_log", ({ relPath }) => (relPath ? [commit("f1", "File change")] : [commit("a1", "Project one"), commit("a2", "Project two")]));
});
afterEach(() => {
  cleanup();
  windowToasts.clear();
  setBridgeForTests(undefined);
});

function mount(patch: Partial<GitStatusBarProps> = {}) {
  const props: GitStatusBarProps = {
    projectRoot: "/p",
    lastCommit: commit("h1", "Head"),
    pagePath: "index.md",
    pageStatus: " M",
    pageHasDraft: false,
    sync: upToDate,
    changedFiles: [],
    persistDrafts: vi.fn(async () => true),
    onPublished: vi.fn(),
    onPublishConflict: vi.fn(),
    refreshSync: vi.fn(async () => upToDate),
    ...patch,
  };
  // The window's toasts, where the bar's own go too.
  const view = render(
    <>
      <GitStatusBar {...props} />
      <ToastStack />
    </>,
  );
  return {
    props,
    rerender: (next: Partial<GitStatusBarProps>) =>
      view.rerender(
        <>
          <GitStatusBar {...props} {...next} />
          <ToastStack />
        </>,
      ),
  };
}

const toastTexts = () => screen.queryAllByRole("status").map((el) => el.textContent);

const menu = (id: string) => act(() => fake.fire(id));

describe("GitStatusBar", () => {
  it("says the status is unknown while it cannot be read, with git's reason, and not once it can", async () => {
    const { rerender } = mount({ statusError: "git status failed: fatal: not a git repository" });
    const unknown = await screen.findByTestId("status-unknown");
    expect(unknown.textContent).toBe("Status unknown");
    expect(unknown.getAttribute("title")).toBe("Couldn't read the project's git status: git status failed: fatal: not a git repository");
    rerender({ statusError: null });
    expect(screen.queryByTestId("status-unknown")).toBeNull();
  });

  it("shows the page's last commit and its status dot", async () => {
    mount({ pageHasDraft: true });
    await screen.findByText("Edit index.md");
    expect(screen.getByText("Draft")).toBeTruthy();
    expect(screen.getByRole("img", { name: "Modified" })).toBeTruthy();
  });

  it("drops a page's last commit that arrives after another page was opened", async () => {
    let answerFirst: (c: CommitInfo) => void = () => {};
    fake.handle("git_last_commit", ({ relPath }) =>
      relPath === "a.md" ? new Promise<CommitInfo>((resolve) => (answerFirst = resolve)) : commit("b1", "Edit b.md"),
    );
    const { rerender } = mount({ pagePath: "a.md" });
    rerender({ pagePath: "b.md" });
    await screen.findByText("Edit b.md");
    await act(async () => answerFirst(commit("a1", "Edit a.md")));
    expect(screen.queryByText("Edit a.md")).toBeNull();
  });

  it("toggles the history between the project and the page", async () => {
    mount();
    await screen.findByText("Edit index.md");
    fireEvent.click(screen.getByRole("button", { name: /^Project history:/ }));
    await screen.findByText("Project two");
    expect(fake.callsOf("git_log").at(-1)).toEqual({ projectRoot: "/p", limit: 30 });
    fireEvent.click(screen.getByRole("button", { name: /^Page history:/ }));
    await screen.findByText("File change");
    expect(fake.callsOf("git_log").at(-1)).toEqual({ projectRoot: "/p", relPath: "index.md", limit: 30 });
    expect(document.querySelector("section[aria-label=\"Commit history\"]")!.getAttribute("aria-hidden")).toBe("false");
    fireEvent.click(screen.getByRole("button", { name: /^Page history:/ }));
    expect(document.querySelector("section[aria-label=\"Commit history\"]")!.getAttribute("aria-hidden")).toBe("true");
  });

  it("disables the page area for a page never committed", async () => {
    fake.handle("git_last_commit", ({ relPath }) => (relPath ? null : commit("h1", "Head")));
    mount();
    await waitFor(() => expect(fake.callsOf("git_last_commit")).toHaveLength(1));
    expect((screen.getByRole("button", { name: /^Page history:/ }) as HTMLButtonElement).disabled).toBe(true);
  });

  it.each([
    [[{ rel_path: "a.md", code: " M" }, { rel_path: "b.md", code: "??" }], 0, "Publish 2", "Save 2 changes to cloud"],
    [[], 3, "Push 3", "Push 3 commits to cloud"],
  ])("labels the publish button for %j and ahead %i", (changedFiles, ahead, label, hint) => {
    mount({ changedFiles, sync: { ...upToDate, ahead } });
    expect(screen.getByRole("button", { name: label }).title).toBe(hint);
  });

  it("opens the publish dialog from the menu only when there is something to publish", async () => {
    const { rerender } = mount();
    await waitFor(() => expect(fake.listenerCount("menu:publish")).toBe(1));
    menu("menu:publish");
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender({ changedFiles: [{ rel_path: "a.md", code: " M" }] });
    menu("menu:publish");
    expect(screen.getByRole("dialog").textContent).toContain("Save changes to cloud");
  });

  it("offers no publish while pages are in conflict", async () => {
    mount({ changedFiles: [{ rel_path: "a.md", code: "UU" }], mergeInProgress: true });
    await waitFor(() => expect(fake.listenerCount("menu:publish")).toBe(1));
    expect(screen.queryByRole("button", { name: "Publish 1" })).toBeNull();
    menu("menu:publish");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("syncs once from the menu or the button, and toasts the answer", async () => {
    let answer: (s: SyncStatus | null) => void = () => {};
    const refreshSync = vi.fn(() => new Promise<SyncStatus | null>((resolve) => (answer = resolve)));
    mount({ refreshSync });
    await waitFor(() => expect(fake.listenerCount("menu:sync")).toBe(1));
    menu("menu:sync");
    fireEvent.click(screen.getByRole("button", { name: "Sync with remote" }));
    expect(refreshSync).toHaveBeenCalledTimes(1);
    await act(async () => answer({ ...upToDate, behind: 2, ahead: 1 }));
    expect(toastTexts()).toEqual(["2 new commits to pull · 1 unpushed"]);
    fireEvent.click(screen.getByRole("button", { name: "Sync with remote" }));
    await act(async () => answer(null));
    // The window's queue: the failure joins the earlier answer instead of hiding it.
    expect(toastTexts()).toEqual(["2 new commits to pull · 1 unpushed", "Sync failed: could not run git"]);
  });

  it("refreshes after a publish that committed but could not push", async () => {
    fake.handle("git_commit", "abc1234");
    fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "network", message: "offline" })));
    const { props } = mount({ changedFiles: [{ rel_path: "a.md", code: " M" }] });
    fireEvent.click(screen.getByRole("button", { name: "Publish 1" }));
    fireEvent.click(screen.getByRole("button", { name: "Publish" }));
    await waitFor(() =>
      expect(toastTexts()).toEqual(["Pushed locally only — cloud is unreachable: Check your connection or try again in a moment.offline"]),
    );
    expect(windowToasts.getSnapshot()[0]).toMatchObject({ kind: "error", detail: "offline" });
    expect(props.onPublished).toHaveBeenCalled();
  });

  // After a publish or a pull the project's last commit moves, and the page's may have moved too.
  it("asks for the page's last commit again when the project's moves", async () => {
    const { rerender } = mount();
    await screen.findByText("Edit index.md");
    fake.handle("git_last_commit", ({ relPath }) => (relPath ? commit("p2", "Publish index.md") : commit("h2", "Publish")));
    rerender({ lastCommit: commit("h2", "Publish") });
    await screen.findByText("Publish index.md");
    expect(fake.callsOf("git_last_commit")).toEqual([
      { projectRoot: "/p", relPath: "index.md" },
      { projectRoot: "/p", relPath: "index.md" },
    ]);
  });

  it("counts the pages with drafts among what a publish commits", () => {
    mount({ changedFiles: [{ rel_path: "a.md", code: " M" }], draftPaths: ["a.md", "b.md"] });
    expect(screen.getByRole("button", { name: "Publish 2" }).title).toBe("Save 2 changes to cloud");
  });

  it("opens no publish dialog over another dialog, and tells the window when it opens and closes", async () => {
    const onPublishOpenChange = vi.fn();
    const { rerender } = mount({ changedFiles: [{ rel_path: "a.md", code: " M" }], otherDialogOpen: true, onPublishOpenChange });
    await waitFor(() => expect(fake.listenerCount("menu:publish")).toBe(1));
    menu("menu:publish");
    fireEvent.click(screen.getByRole("button", { name: "Publish 1" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(onPublishOpenChange).not.toHaveBeenCalled();

    rerender({ otherDialogOpen: false });
    menu("menu:publish");
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(onPublishOpenChange).toHaveBeenLastCalledWith(true);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(onPublishOpenChange).toHaveBeenLastCalledWith(false);
  });

  it("removes its menu listeners when it goes", async () => {
    const view = mount();
    await waitFor(() => expect(fake.listenerCount("menu:sync")).toBe(1));
    void view;
    cleanup();
    expect(fake.listenerCount("menu:sync")).toBe(0);
    expect(fake.listenerCount("menu:publish")).toBe(0);
  });
});
