// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { GitCommandError } from "../../native/gitFailure";
import type { GitError } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { PullDialog, type PullDialogProps } from "./PullDialog";
import { ReportedError } from "./reportedError";

let fake: FakeBridge;
const dirtyError: GitError = { kind: "working_tree_dirty", files: ["src/app.ts"], message: "Local changes would be overwritten by merge" };
const dirty = JSON.stringify(dirtyError);
/** How the workspace's operations fail: with the wrappers' typed error. */
const failing = (error: GitError) => Promise.reject(new GitCommandError("git_set_aside_and_pull", error));

beforeEach(() => {
  fake = createFakeBridge("project-1");
  setBridgeForTests(fake);
  fake.handle("git_pull", "Fast-forward");
});
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

function mount(patch: Partial<PullDialogProps> = {}) {
  const props: PullDialogProps = {
    open: true,
    projectRoot: "/p",
    behind: 2,
    hasLocalDrafts: false,
    hasLocalChanges: false,
    publishAndPull: vi.fn(async () => "Published and pulled"),
    setAsideAndContinue: vi.fn(async () => "Pulled — your outside files are back where you left them"),
    includeAndPublish: vi.fn(async () => "Included and published"),
    onConflict: vi.fn(),
    onClose: vi.fn(),
    onSuccess: vi.fn(),
    onError: vi.fn(),
    ...patch,
  };
  render(<PullDialog {...props} />);
  return props;
}

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("PullDialog", () => {
  it("pulls and closes", async () => {
    const props = mount({ behind: 1 });
    expect(screen.getByRole("heading").textContent).toBe("1 new change in the cloud");
    fireEvent.click(button("Pull now"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Fast-forward"));
    expect(props.onClose).toHaveBeenCalled();
  });

  it("offers publish and pull with local work", async () => {
    const props = mount({ hasLocalChanges: true });
    expect(screen.getByText(/We'll publish them first, then pull — one click./)).toBeTruthy();
    fireEvent.click(button("Publish & pull"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Published and pulled"));
  });

  it.each([
    ["Pull now", false, "pull", "pull cloud changes"],
    ["Publish & pull", true, "publishAndPull", "publish your docs + pull cloud changes"],
  ])("%s with a file in the way shows the notice with its intent", async (action, local, intent, words) => {
    fake.handle("git_pull", () => Promise.reject(dirty));
    const props = mount({ hasLocalChanges: local, publishAndPull: vi.fn(() => failing(dirtyError)) });
    fireEvent.click(button(action));
    await screen.findByText("Files outside your docs are in the way");
    expect(screen.getByText("src/app.ts")).toBeTruthy();
    expect(screen.getByText(new RegExp(`we'll stash them, ${words.replace("+", "\\+")}, then put them back`))).toBeTruthy();
    fireEvent.click(button("Set aside & continue"));
    await waitFor(() => expect(props.setAsideAndContinue).toHaveBeenCalledWith(["src/app.ts"], intent, expect.any(String)));
    expect(props.onClose).toHaveBeenCalled();
  });

  it("stays on the notice when setting aside fails, and hands a conflict over", async () => {
    fake.handle("git_pull", () => Promise.reject(dirty));
    const setAside = vi.fn(() => failing({ kind: "network", message: "offline" }));
    const props = mount({ setAsideAndContinue: setAside });
    fireEvent.click(button("Pull now"));
    fireEvent.click(await screen.findByRole("button", { name: "Set aside & continue" }));
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith("Cloud is unreachable: Check your connection or try again in a moment.", "offline"));
    expect(props.onClose).not.toHaveBeenCalled();
    expect(screen.getByText("Files outside your docs are in the way")).toBeTruthy();

    setAside.mockImplementation(() => failing({ kind: "merge_conflict", files: ["a.md"] }));
    fireEvent.click(button("Set aside & continue"));
    await waitFor(() => expect(props.onConflict).toHaveBeenCalledWith(["a.md"]));
    expect(props.onClose).toHaveBeenCalled();
  });

  it("hands a pull conflict to the workspace and words other failures", async () => {
    fake.handle("git_pull", () => Promise.reject(JSON.stringify({ kind: "merge_conflict" })));
    const props = mount();
    fireEvent.click(button("Pull now"));
    await waitFor(() => expect(props.onConflict).toHaveBeenCalledWith([]));

    cleanup();
    fake.handle("git_pull", () => Promise.reject("fatal: not a git repository"));
    const second = mount();
    fireEvent.click(button("Pull now"));
    await waitFor(() => expect(second.onError).toHaveBeenCalledWith("Git error: Something went wrong with git.", "fatal: not a git repository"));
    expect(second.onClose).toHaveBeenCalled();
  });

  it("closes once the files stayed in the stash: the sync itself ran", async () => {
    fake.handle("git_pull", () => Promise.reject(dirty));
    const stashKept: GitError = { kind: "stash_kept", files: ["src/app.ts"], message: "conflict" };
    const setAside = vi.fn(() => Promise.reject(new ReportedError("kept", new GitCommandError("git_set_aside_and_pull", stashKept))));
    const props = mount({ setAsideAndContinue: setAside });
    fireEvent.click(button("Pull now"));
    fireEvent.click(await screen.findByRole("button", { name: "Set aside & continue" }));
    await waitFor(() => expect(props.onClose).toHaveBeenCalled());
    expect(props.onError).not.toHaveBeenCalled();
  });

  it.each<[string, Partial<PullDialogProps>, string]>([
    ["Pull now", {}, "git_pull"],
    ["Publish & pull", { hasLocalChanges: true }, "publishAndPull"],
  ])("Cancel during %s stops that run and says where the repository stands", async (action, patch, run) => {
    let fail: (error: unknown) => void = () => {};
    const pending = () => new Promise<string>((_, reject) => (fail = reject));
    fake.handle("git_pull", pending);
    const onCancel = vi.fn();
    const onStopped = vi.fn();
    const publishAndPull = vi.fn(pending);
    const props = mount({ ...patch, publishAndPull, onCancel, onStopped });
    fireEvent.click(button(action));
    await waitFor(() => expect(button("Cancel").disabled).toBe(false));
    fireEvent.click(button("Cancel"));
    const ticket = run === "git_pull" ? fake.callsOf("git_pull")[0].ticket : (publishAndPull.mock.calls[0] as unknown[])[0];
    expect(typeof ticket).toBe("string");
    expect(onCancel).toHaveBeenCalledWith(ticket);
    expect(screen.getByText("Stopping git…")).toBeTruthy();
    const where = "Nothing was pulled: your branch and files are as they were.";
    await act(async () => fail(new GitCommandError("git_pull", { kind: "cancelled", message: where })));
    await waitFor(() => expect(onStopped).toHaveBeenCalledWith(`Pull stopped. ${where}`));
    expect(props.onClose).toHaveBeenCalled();
  });
});
