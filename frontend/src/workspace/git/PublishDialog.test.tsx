// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { GitStatusEntry } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { PublishDialog, type PublishDialogProps } from "./PublishDialog";

let fake: FakeBridge;
/** The commit HEAD names; a pull that brings commits moves it. */
let head = "1111111aaaa";
const changed: GitStatusEntry[] = [{ rel_path: "index.md", code: " M" }];

beforeEach(() => {
  fake = createFakeBridge("project-1");
  setBridgeForTests(fake);
  fake.handle("git_commit", "abc1234");
  fake.handle("git_push", "ok");
  fake.handle("git_pull", "Fast-forward");
  fake.handle("git_last_commit", () => ({ sha: head, short_sha: head.slice(0, 7), author: "Ada", date: "", message: "" }));
  head = "1111111aaaa";
});
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

function mount(patch: Partial<PublishDialogProps> = {}) {
  const props: PublishDialogProps = {
    open: true,
    projectRoot: "/p",
    files: changed,
    ahead: 0,
    hasUpstream: true,
    persistDrafts: vi.fn(async () => true),
    onConflict: vi.fn(),
    onClose: vi.fn(),
    onSuccess: vi.fn(),
    onError: vi.fn(),
    onCommitted: vi.fn(),
    ...patch,
  };
  const view = render(<PublishDialog {...props} />);
  return { props, rerender: (next: Partial<PublishDialogProps>) => view.rerender(<PublishDialog {...props} {...next} />) };
}

const mainButton = (name: string) => screen.getByRole("button", { name });
const message = () => screen.getByPlaceholderText("What changed?") as HTMLTextAreaElement;

describe("PublishDialog", () => {
  it("publishes with the automatic message and closes", async () => {
    const { props } = mount();
    expect(message().value).toBe("Update index.md");
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Published abc1234"));
    expect(props.persistDrafts).toHaveBeenCalled();
    expect(fake.callsOf("git_commit")).toEqual([{ projectRoot: "/p", message: "Update index.md" }]);
    expect(props.onClose).toHaveBeenCalled();
  });

  it("saves the drafts, then refuses an emptied message without committing", async () => {
    const { props } = mount();
    fireEvent.change(message(), { target: { value: "   " } });
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith("Commit message is empty.", null));
    expect(props.persistDrafts).toHaveBeenCalled();
    expect(fake.callsOf("git_commit")).toEqual([]);
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it("stops before git when the drafts could not be saved, leaving the save's own toast", async () => {
    const { props } = mount({ persistDrafts: vi.fn(async () => false) });
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect((mainButton("Publish") as HTMLButtonElement).disabled).toBe(false));
    expect(fake.callsOf("git_commit")).toEqual([]);
    expect(props.onError).not.toHaveBeenCalled();
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it("commits locally without an upstream", async () => {
    const { props } = mount({ hasUpstream: false });
    expect(screen.getByText("No cloud branch configured — will commit locally only.")).toBeTruthy();
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Committed abc1234 locally (no upstream to push)"));
    expect(fake.callsOf("git_push")).toEqual([]);
  });

  it("keeps what was typed when the run's own save refreshes the file list", async () => {
    let finishSave: () => void = () => {};
    const persistDrafts = vi.fn(() => new Promise<boolean>((resolve) => (finishSave = () => resolve(true))));
    const { props, rerender } = mount({ persistDrafts });
    fireEvent.change(message(), { target: { value: "Rewrite the welcome page" } });
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(persistDrafts).toHaveBeenCalled());
    rerender({ persistDrafts, files: [...changed, { rel_path: "02-new.md", code: "??" }] });
    await act(async () => finishSave());
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalled());
    expect(fake.callsOf("git_commit")).toEqual([{ projectRoot: "/p", message: "Rewrite the welcome page" }]);
  });

  it("starts one run for a double click", async () => {
    const { props } = mount();
    fireEvent.click(mainButton("Publish"));
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledTimes(1));
    expect(fake.callsOf("git_commit")).toHaveLength(1);
  });

  it("offers to pull first after a rejected push, then publishes", async () => {
    fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "push_rejected" })));
    const { props, rerender } = mount();
    fireEvent.click(mainButton("Publish"));
    await screen.findByText(/We saved your commit locally/);
    // The window learns of the commit, and the committed change leaves the file list; the strip
    // stays.
    expect(props.onCommitted).toHaveBeenCalledTimes(1);
    rerender({ files: [], ahead: 1 });
    expect(screen.getByRole("alert")).toBeTruthy();
    fake.handle("git_push", "ok");
    fireEvent.click(mainButton("Pull then publish"));
    await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Published abc1234"));
    expect(fake.callsOf("git_pull")).toHaveLength(1);
    expect(fake.callsOf("git_commit")).toHaveLength(1);
  });

  describe("a push that pulling would not help", () => {
    const hookLines = "remote: Protected branch: main takes merge requests only.\n! [remote rejected] main -> main (pre-receive hook declined)";
    const refusedByHook = () => Promise.reject(JSON.stringify({ kind: "remote_rejected", message: hookLines }));
    const pullButton = () => screen.queryByRole("button", { name: "Pull then publish" });

    it("shows the remote's own lines under a sentence for people, and offers no pull", async () => {
      fake.handle("git_push", refusedByHook);
      const { props } = mount();
      fireEvent.click(mainButton("Publish"));
      const strip = await screen.findByRole("alert");
      expect(strip.textContent).toContain("The cloud refused the push");
      expect(strip.textContent).toContain("remote: Protected branch: main takes merge requests only.");
      expect(strip.textContent).toContain("[remote rejected] main -> main (pre-receive hook declined)");
      expect(screen.getByText("Your commit abc1234 is saved on this computer.")).toBeTruthy();
      expect(pullButton()).toBeNull();
      expect(screen.queryByRole("button", { name: "Publish" })).toBeNull();
      expect(props.onError).not.toHaveBeenCalled();
      expect(props.onCommitted).toHaveBeenCalledTimes(1);
      // The foot's button, beside the title's.
      fireEvent.click(screen.getByText("Close", { selector: "button" }));
      expect(props.onClose).toHaveBeenCalled();
      expect(fake.callsOf("git_pull")).toEqual([]);
    });

    it("says so when the retry's pull brings nothing and the push is turned down again", async () => {
      fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "push_rejected" })));
      const { props } = mount();
      fireEvent.click(mainButton("Publish"));
      fireEvent.click(await screen.findByRole("button", { name: "Pull then publish" }));
      await screen.findByText("The cloud still refuses the push");
      expect(pullButton()).toBeNull();
      expect(fake.callsOf("git_pull")).toHaveLength(1);
      expect(fake.callsOf("git_push")).toHaveLength(2);
      expect(props.onError).not.toHaveBeenCalled();
    });

    it("offers the pull again when the retry's pull brought commits and the cloud moved on once more", async () => {
      fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "push_rejected" })));
      fake.handle("git_pull", () => {
        head = "2222222bbbb";
        return "Updating 1111111..2222222";
      });
      const { props } = mount();
      fireEvent.click(mainButton("Publish"));
      fireEvent.click(await screen.findByRole("button", { name: "Pull then publish" }));
      await waitFor(() => expect(props.onError).toHaveBeenCalled());
      expect(pullButton()).not.toBeNull();
    });

    it("shows the remote's lines when the push after the retry's pull is refused", async () => {
      let pushes = 0;
      fake.handle("git_push", () => (++pushes === 1 ? Promise.reject(JSON.stringify({ kind: "push_rejected" })) : refusedByHook()));
      mount();
      fireEvent.click(mainButton("Publish"));
      fireEvent.click(await screen.findByRole("button", { name: "Pull then publish" }));
      await screen.findByText("The cloud refused the push");
      expect(screen.getByText(/pre-receive hook declined/)).toBeTruthy();
      expect(pullButton()).toBeNull();
    });
  });

  it("hands a conflict of the retry's pull to the conflict list", async () => {
    fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "push_rejected" })));
    fake.handle("git_pull", () => Promise.reject(JSON.stringify({ kind: "merge_conflict", files: ["index.md"] })));
    const { props } = mount();
    fireEvent.click(mainButton("Publish"));
    fireEvent.click(await screen.findByRole("button", { name: "Pull then publish" }));
    await waitFor(() => expect(props.onConflict).toHaveBeenCalledWith(["index.md"]));
    expect(props.onClose).toHaveBeenCalled();
  });

  it("reports a push that cannot reach the cloud after the commit, and closes", async () => {
    fake.handle("git_push", () => Promise.reject(JSON.stringify({ kind: "network", message: "fatal: Could not read from remote repository." })));
    const { props } = mount();
    fireEvent.click(mainButton("Publish"));
    await waitFor(() =>
      expect(props.onError).toHaveBeenCalledWith(
        "Pushed locally only — cloud is unreachable: Check your connection or try again in a moment.",
        "fatal: Could not read from remote repository.",
      ),
    );
    expect(props.onClose).toHaveBeenCalled();
  });

  it("describes a failed commit instead of showing its JSON", async () => {
    fake.handle("git_commit", () => Promise.reject(JSON.stringify({ kind: "other", message: "no changes to commit" })));
    const { props } = mount();
    fireEvent.click(mainButton("Publish"));
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith("Git error: Something went wrong with git.", "no changes to commit"));
  });

  it.each([
    [[], 0, "Nothing to publish", "Publish", true],
    [[], 3, "Push 3 commits to cloud", "Push", false],
    [[], 1, "Push 1 commit to cloud", "Push", false],
  ])("with files %j and ahead %i reads %j", (files, ahead, title, button, disabled) => {
    mount({ files, ahead });
    expect(screen.getByRole("heading").textContent).toBe(title);
    expect((mainButton(button) as HTMLButtonElement).disabled).toBe(disabled);
  });

  describe("with unsaved pages", () => {
    it.each<[string[], string]>([
      [["index.md"], "1 unsaved page will be saved and published"],
      [["index.md", "02-faq.md"], "2 unsaved pages will be saved and published"],
    ])("with drafts of %j says %j", (draftPaths, sentence) => {
      mount({ draftPaths });
      expect(screen.getByText(sentence)).toBeTruthy();
    });

    it("lists them, saves them first and names every page the commit holds", async () => {
      // A draft on the changed page and one on a page saved unchanged so far.
      const { props } = mount({ draftPaths: ["index.md", "02-faq.md"] });
      expect(screen.getByText("Changes (2)")).toBeTruthy();
      expect(screen.getAllByText("Unsaved")).toHaveLength(2);
      expect(message().value).toBe("Update 2 docs: index.md, 02-faq.md");
      // What the save left changed on disk, with a page another program changed meanwhile.
      fake.handle("git_status", [
        { rel_path: "index.md", code: " M" },
        { rel_path: "02-faq.md", code: " M" },
        { rel_path: "03-new.md", code: "??" },
      ]);
      fireEvent.click(mainButton("Publish"));
      await waitFor(() => expect(props.onSuccess).toHaveBeenCalledWith("Published abc1234"));
      expect(props.persistDrafts).toHaveBeenCalled();
      expect(fake.callsOf("git_commit")).toEqual([{ projectRoot: "/p", message: "Update 2, add 1 docs: index.md, 02-faq.md, 03-new.md" }]);
    });

    it("has something to publish when only drafts are there", () => {
      mount({ files: [], draftPaths: ["02-faq.md"] });
      expect(screen.getByRole("heading").textContent).toBe("Save changes to cloud");
      expect(message().value).toBe("Update 02-faq.md");
      expect((mainButton("Publish") as HTMLButtonElement).disabled).toBe(false);
    });
  });

  describe("Cancel while git talks to the cloud", () => {
    const stopped = "Nothing more was sent: your commits are saved on this computer, and the cloud may not have them yet.";

    it("stops the push it started and says where the repository stands", async () => {
      let failPush: (error: string) => void = () => {};
      fake.handle("git_push", () => new Promise((_, reject) => (failPush = reject)));
      const onCancel = vi.fn();
      const onStopped = vi.fn();
      const { props } = mount({ onCancel, onStopped });
      expect((mainButton("Cancel") as HTMLButtonElement).disabled).toBe(false);
      fireEvent.click(mainButton("Publish"));
      await screen.findByText("Uploading to cloud…");
      fireEvent.click(mainButton("Cancel"));
      const ticket = fake.callsOf("git_push")[0].ticket;
      expect(onCancel).toHaveBeenCalledWith(ticket);
      expect(screen.getByText("Stopping git…")).toBeTruthy();
      expect((mainButton("Cancel") as HTMLButtonElement).disabled).toBe(true);
      await act(async () => failPush(JSON.stringify({ kind: "cancelled", message: stopped })));
      await waitFor(() => expect(onStopped).toHaveBeenCalledWith(`Committed abc1234; the push was stopped. ${stopped}`));
      expect(props.onError).not.toHaveBeenCalled();
      expect(props.onClose).toHaveBeenCalled();
    });

    it("cannot stop the local steps, which end on their own", async () => {
      let finishSave: () => void = () => {};
      const persistDrafts = vi.fn(() => new Promise<boolean>((resolve) => (finishSave = () => resolve(true))));
      mount({ persistDrafts, onCancel: vi.fn() });
      fireEvent.click(mainButton("Publish"));
      await screen.findByText("Saving local edits…");
      expect((mainButton("Cancel") as HTMLButtonElement).disabled).toBe(true);
      await act(async () => finishSave());
    });
  });
});
