// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { ConflictListDialog, type ConflictListDialogProps } from "./ConflictListDialog";

let fake: FakeBridge;

beforeEach(() => {
  fake = createFakeBridge("project-1");
  setBridgeForTests(fake);
  fake.handle("git_reset_to_remote", "origin/main");
});
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

function mount(patch: Partial<ConflictListDialogProps> = {}) {
  const props: ConflictListDialogProps = {
    open: true,
    projectRoot: "/p",
    files: ["a.md", "b.md"],
    resolved: new Set(),
    onClose: vi.fn(),
    onResolveFile: vi.fn(),
    onDiscarded: vi.fn(),
    onError: vi.fn(),
    ...patch,
  };
  render(<ConflictListDialog {...props} />);
  return props;
}

describe("ConflictListDialog", () => {
  it.each<[string[], string[], string]>([
    [["a.md", "b.md", "c.md"], ["a.md", "b.md"], "1 left"],
    [["a.md", "b.md"], ["a.md", "b.md"], "All resolved — close to finish"],
    [[], [], "0 left"],
  ])("with files %j and resolved %j reads %j", (files, resolved, foot) => {
    mount({ files, resolved: new Set(resolved) });
    expect(screen.getByText(foot)).toBeTruthy();
  });

  it("opens a file to resolve, and a resolved one to reopen", () => {
    const props = mount({ resolved: new Set(["a.md"]) });
    fireEvent.click(screen.getByRole("button", { name: "Reopen" }));
    fireEvent.click(screen.getByRole("button", { name: "Resolve" }));
    expect(props.onResolveFile).toHaveBeenNthCalledWith(1, "a.md");
    expect(props.onResolveFile).toHaveBeenNthCalledWith(2, "b.md");
  });

  it("discards only after the explicit confirmation", async () => {
    const props = mount();
    fireEvent.click(screen.getByRole("button", { name: "Discard all and use cloud" }));
    expect(fake.callsOf("git_reset_to_remote")).toEqual([]);
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("button", { name: "Yes, discard everything" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Discard all and use cloud" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, discard everything" }));
    await waitFor(() => expect(props.onDiscarded).toHaveBeenCalledWith("Reset to origin/main"));
    expect(props.onClose).toHaveBeenCalled();
  });

  it.each([
    [JSON.stringify({ kind: "no_upstream" }), "Discard failed: No cloud branch configured: This branch isn't tracking a remote — commits will stay local.", null],
    [
      JSON.stringify({ kind: "outside_changes", files: ["src/app.ts"], message: "Local changes outside the docs would be lost by reset" }),
      "Discard failed: Files outside your docs have changes: Taking the cloud version would throw away your changes to src/app.ts. Commit or set them aside first, then try again.",
      null,
    ],
    [
      JSON.stringify({ kind: "network", message: "fatal: unable to access 'https://h/': Could not resolve host: h" }),
      "Discard failed: Cloud is unreachable: Check your connection or try again in a moment.",
      "fatal: unable to access 'https://h/': Could not resolve host: h",
    ],
  ])("words a refused discard for people: %s", async (error, text, detail) => {
    fake.handle("git_reset_to_remote", () => Promise.reject(error));
    const props = mount();
    fireEvent.click(screen.getByRole("button", { name: "Discard all and use cloud" }));
    fireEvent.click(screen.getByRole("button", { name: "Yes, discard everything" }));
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith(text, detail));
    expect(props.onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog")).toBeTruthy();
  });

  it("closes on Escape but not on a press outside", () => {
    const props = mount();
    fireEvent.mouseDown(document.body);
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(props.onClose).toHaveBeenCalled();
  });
});
