// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { GitStatusEntry } from "../../native/types";
import { DeletePageDialog } from "./DeletePageDialog";

afterEach(cleanup);

const recoverable = "If your project is under git, the deletion is recoverable from history. Otherwise this is permanent.";

function mount(answer: Promise<GitStatusEntry[]>, relPath = "02-guide.md", isDir = false) {
  const onDelete = vi.fn(async () => {});
  render(
    <DeletePageDialog
      title="Guide"
      relPath={relPath}
      isDir={isDir}
      hasChildren={false}
      uncommittedFiles={() => answer}
      draftCount={0}
      onDelete={onDelete}
      onClose={vi.fn()}
    />,
  );
  return { onDelete };
}

const deleteButton = () => screen.getByRole("button", { name: /^Delet/ }) as HTMLButtonElement;

describe("DeletePageDialog says whether git's history brings the page back", () => {
  it.each<[string, GitStatusEntry[], string]>([
    ["a clean committed page", [], recoverable],
    ["a page never committed", [{ rel_path: "02-guide.md", code: "??" }], "This page was never committed, so deleting it cannot be undone."],
    ["a page staged but never committed", [{ rel_path: "02-guide.md", code: "A " }], "This page was never committed, so deleting it cannot be undone."],
    [
      "a committed page with edits not committed",
      [{ rel_path: "02-guide.md", code: " M" }],
      "This page has changes that were never committed, so deleting it cannot be undone.",
    ],
    [
      "a clean page with sub-pages that are not",
      [
        { rel_path: "02-guide/01-step.md", code: "??" },
        { rel_path: "02-guide/notes.draft", code: "!!" },
      ],
      "2 files below it have changes that were never committed, so deleting it cannot be undone.",
    ],
  ])("for %s", async (_, uncommitted, sentence) => {
    mount(Promise.resolve(uncommitted));
    expect(await screen.findByText(sentence)).toBeTruthy();
    expect(deleteButton().disabled).toBe(false);
    if (sentence !== recoverable) expect(screen.queryByText(recoverable)).toBeNull();
  });

  it("for a folder, counts the files in it", async () => {
    mount(Promise.resolve([{ rel_path: "guides/01-a.md", code: " M" }]), "guides/", true);
    expect(await screen.findByText("1 file in it has changes that were never committed, so deleting it cannot be undone.")).toBeTruthy();
  });

  it("promises nothing when git cannot tell, and shows git's reason", async () => {
    mount(Promise.reject("git status --porcelain=v1: fatal: not a git repository"));
    expect(await screen.findByText("Git could not check this page's history, so treat the deletion as permanent.")).toBeTruthy();
    expect(screen.getByText("git status --porcelain=v1: fatal: not a git repository")).toBeTruthy();
  });

  it("takes no confirmation, by button or Enter, before it has said so", async () => {
    let answer: (files: GitStatusEntry[]) => void = () => {};
    const { onDelete } = mount(new Promise((resolve) => (answer = resolve)));
    expect(screen.getByText("Checking what git's history holds…")).toBeTruthy();
    expect(deleteButton().disabled).toBe(true);
    fireEvent.keyDown(window, { key: "Enter" });
    expect(onDelete).not.toHaveBeenCalled();
    await act(async () => answer([{ rel_path: "02-guide.md", code: "??" }]));
    fireEvent.keyDown(window, { key: "Enter" });
    expect(onDelete).toHaveBeenCalledTimes(1);
  });

  it("leaves Enter on a focused button to that button: on Cancel it deletes nothing", async () => {
    const { onDelete } = mount(Promise.resolve([]));
    await screen.findByText(recoverable);
    fireEvent.keyDown(screen.getByRole("button", { name: "Cancel" }), { key: "Enter" });
    expect(onDelete).not.toHaveBeenCalled();
    fireEvent.keyDown(deleteButton(), { key: "Enter" });
    expect(onDelete).not.toHaveBeenCalled(); // the button's own press deletes, not the key
  });
});
