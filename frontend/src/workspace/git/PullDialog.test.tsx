// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { PullDialog, type PullDialogProps } from "./PullDialog";

let fake: FakeBridge;
const dirty = JSON.stringify({ kind: "working_tree_dirty", files: ["src/app.ts"], message: "Local changes would be overwritten by merge" });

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
    const props = mount({ hasLocalChanges: local, publishAndPull: vi.fn(() => Promise.reject(dirty)) });
    fireEvent.click(button(action));
    await screen.findByText("Files outside your docs are in the way");
    expect(screen.getByText("src/app.ts")).toBeTruthy();
    expect(screen.getByText(new RegExp(`we'll stash them, ${words.replace("+", "\\+")}, then put them back`))).toBeTruthy();
    fireEvent.click(button("Set aside & continue"));
    await waitFor(() => expect(props.setAsideAndContinue).toHaveBeenCalledWith(["src/app.ts"], intent));
    expect(props.onClose).toHaveBeenCalled();
  });

  it("stays on the notice when setting aside fails, and hands a conflict over", async () => {
    fake.handle("git_pull", () => Promise.reject(dirty));
    const setAside = vi.fn(() => Promise.reject(JSON.stringify({ kind: "network", message: "offline" })));
    const props = mount({ setAsideAndContinue: setAside });
    fireEvent.click(button("Pull now"));
    fireEvent.click(await screen.findByRole("button", { name: "Set aside & continue" }));
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith("Cloud is unreachable: offline"));
    expect(props.onClose).not.toHaveBeenCalled();
    expect(screen.getByText("Files outside your docs are in the way")).toBeTruthy();

    setAside.mockImplementation(() => Promise.reject(JSON.stringify({ kind: "merge_conflict", files: ["a.md"] })));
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
    await waitFor(() => expect(second.onError).toHaveBeenCalledWith("Git error: fatal: not a git repository"));
    expect(second.onClose).toHaveBeenCalled();
  });
});
