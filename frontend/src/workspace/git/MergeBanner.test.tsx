// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MergeBanner, type MergeBannerProps } from "./MergeBanner";

afterEach(cleanup);

function mount(patch: Partial<MergeBannerProps>) {
  const props: MergeBannerProps = {
    total: 2,
    resolvedCount: 0,
    currentIsConflicting: true,
    openRegions: 0,
    onOpenList: vi.fn(),
    onMarkResolved: vi.fn(),
    ...patch,
  };
  render(<MergeBanner {...props} />);
  return props;
}

describe("the merge banner", () => {
  it.each([
    [2, "2 left", "Resolve 2 conflicts above first"],
    [1, "1 left", "Resolve 1 conflict above first"],
  ])("holds the resolve button back while %i regions are open", (openRegions, label, hint) => {
    const props = mount({ openRegions });
    const button = screen.getByRole("button", { name: label }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe(hint);
    fireEvent.click(button);
    expect(props.onMarkResolved).not.toHaveBeenCalled();
  });

  it("offers to mark the page resolved once no region is left, and opens the list from its count", () => {
    const props = mount({ resolvedCount: 1 });
    fireEvent.click(screen.getByRole("button", { name: "Mark file resolved" }));
    expect(props.onMarkResolved).toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "1 of 2 files left" }));
    expect(props.onOpenList).toHaveBeenCalled();
  });

  it("has no resolve button on a page that is not in conflict", () => {
    mount({ currentIsConflicting: false });
    expect(screen.queryByRole("button", { name: "Mark file resolved" })).toBeNull();
  });
});
