// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { createFakeBridge } from "../../test/fakeBridge";
import { memoryGitHost } from "../../test/gitSyncHost";
import { createGitSync } from "../store/gitSync";
import { MergeBannerSlot } from "./MergeBannerSlot";

const region = "<<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> origin/main\n";

beforeEach(() => setBridgeForTests(createFakeBridge("project-1")));
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

function merging() {
  const host = memoryGitHost();
  const sync = createGitSync(host);
  sync.pullConflict(["a.md", "b.md"]);
  return { host, sync };
}

describe("the merge banner", () => {
  it("counts the conflict regions of the text on screen, whichever view shows it", () => {
    const { host, sync } = merging();
    const view = (text: string, path: string | null = "a.md") => (
      <MergeBannerSlot sync={sync} merge={host.state} currentPath={path} displayedText={text} />
    );
    const { rerender } = render(view(`# A\n${region}\nmiddle\n${region}`));
    expect(screen.getByRole("button", { name: "2 of 2 files left" })).toBeTruthy();
    const resolve = screen.getByRole("button", { name: "2 left" }) as HTMLButtonElement;
    expect(resolve.disabled).toBe(true);
    expect(resolve.title).toBe("Resolve 2 conflicts above first");

    rerender(view(`# A\n${region}`));
    expect(screen.getByRole("button", { name: "1 left" }).title).toBe("Resolve 1 conflict above first");

    rerender(view("# A\nmine\n"));
    expect((screen.getByRole("button", { name: "Mark file resolved" }) as HTMLButtonElement).disabled).toBe(false);

    rerender(view("# Other\n", "other.md"));
    expect(screen.queryByRole("button", { name: "Mark file resolved" })).toBeNull();
    expect(screen.queryByRole("button", { name: /^\d+ left$/ })).toBeNull();
  });

  it("opens the conflict list from its count", () => {
    const { host, sync } = merging();
    sync.closeConflictList();
    render(<MergeBannerSlot sync={sync} merge={host.state} currentPath={null} displayedText="" />);
    fireEvent.click(screen.getByRole("button", { name: "2 of 2 files left" }));
    expect(host.state.conflictListOpen).toBe(true);
  });
});
