// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests, type UpdaterProgress } from "../native/bridge";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";
import { stubSystemScheme } from "../test/matchMedia";
import { UpdaterScreen } from "./UpdaterScreen";

let fake: FakeBridge;
const offer = { version: "0.3.9", currentVersion: "0.3.8", date: null, body: "## New\n\n- Faster start.\n\n| a |\n|---|\n| b |" };

beforeEach(() => {
  vi.useFakeTimers();
  stubSystemScheme(false);
  localStorage.clear();
  fake = createFakeBridge("updater");
  fake.handle("show_current_window", null);
  setBridgeForTests(fake);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  setBridgeForTests(undefined);
});

const settle = () => act(async () => {});
const closes = () => fake.windowCalls.filter((c) => c.method === "close").length;

async function mount() {
  render(<UpdaterScreen />);
  await settle();
}

describe("UpdaterScreen", () => {
  it("with no update it says so, shows itself at once and closes after 1.8 s without storing anything", async () => {
    await mount();
    expect(screen.getByText("You're on the latest version.")).toBeTruthy();
    expect(fake.callsOf("show_current_window")).toHaveLength(1);
    act(() => void vi.advanceTimersByTime(1_799));
    expect(closes()).toBe(0);
    act(() => void vi.advanceTimersByTime(1));
    expect(closes()).toBe(1);
    expect(localStorage.length).toBe(0);
  });

  it("a slow check still shows the window after 600 ms", async () => {
    fake.updater.check = () => new Promise(() => {});
    await mount();
    expect(screen.getByText("Checking for updates…")).toBeTruthy();
    act(() => void vi.advanceTimersByTime(599));
    expect(fake.callsOf("show_current_window")).toHaveLength(0);
    act(() => void vi.advanceTimersByTime(1));
    expect(fake.callsOf("show_current_window")).toHaveLength(1);
  });

  it.each([
    ["Later", () => fireEvent.click(screen.getByRole("button", { name: "Later" }))],
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
  ])("%s on an offered update records it as skipped and closes", async (_, put_off) => {
    fake.updateOffer = offer;
    await mount();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Update to 0.3.9");
    expect(screen.getByText("You're on 0.3.8")).toBeTruthy();
    const notes = screen.getByTestId("release-notes");
    expect(notes.querySelector("h2")?.textContent).toBe("New");
    expect(notes.querySelector("li")?.textContent).toBe("Faster start.");
    // Without the GitHub extensions a pipe table stays text.
    expect(notes.querySelector("table")).toBeNull();
    put_off();
    expect(localStorage.getItem("fendra-docs-skip-version")).toBe("0.3.9");
    expect(closes()).toBe(1);
  });

  it("shows the download's progress and restarts when the install returns", async () => {
    fake.updateOffer = { ...offer, body: "" };
    let report: (event: UpdaterProgress) => void = () => {};
    let finish: () => void = () => {};
    fake.updater.downloadAndInstall = (onEvent) =>
      new Promise<void>((resolve) => {
        report = onEvent ?? (() => {});
        finish = resolve;
      });
    const restart = vi.fn(async () => {});
    fake.process.restart = restart;
    await mount();
    expect(screen.getByText("No release notes provided.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    expect(screen.getByRole("heading").textContent).toBe("Installing 0.3.9…");
    expect(screen.getByTestId("update-progress").style.width).toBe("30%");
    expect(screen.getByText("Downloading…")).toBeTruthy();

    act(() => report({ event: "Started", data: { contentLength: 10 * 1024 * 1024 } }));
    act(() => report({ event: "Progress", data: { chunkLength: 2_621_440 } }));
    expect(screen.getByTestId("update-progress").style.width).toBe("25%");
    expect(screen.getByText("2.5 / 10.0 MB")).toBeTruthy();
    act(() => report({ event: "Finished" }));
    expect(screen.getByText("10.0 / 10.0 MB")).toBeTruthy();
    // Checking and installing the download are not stopped halfway.
    expect((screen.getByRole("button", { name: "Cancel" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(fake.callsOf("cancel_update_download")).toEqual([]);
    expect(closes()).toBe(0);
    expect(restart).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(restart).toHaveBeenCalledOnce();
  });

  it("a download without a length keeps the 30 % bar until it finishes", async () => {
    fake.updateOffer = offer;
    let report: (event: UpdaterProgress) => void = () => {};
    fake.updater.downloadAndInstall = (onEvent) => {
      report = onEvent ?? (() => {});
      return new Promise(() => {});
    };
    await mount();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    act(() => report({ event: "Started", data: { contentLength: null } }));
    act(() => report({ event: "Progress", data: { chunkLength: 5_000_000 } }));
    expect(screen.getByTestId("update-progress").style.width).toBe("30%");
    expect(screen.getByText("Downloading…")).toBeTruthy();
  });

  it.each([
    ["the Cancel button", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
  ])("%s stops the download, and the update is offered again as before", async (_, cancel) => {
    fake.updateOffer = offer;
    let stop: (error: string) => void = () => {};
    let attempts = 0;
    fake.updater.downloadAndInstall = () => {
      attempts++;
      return new Promise<void>((_resolve, reject) => (stop = reject));
    };
    fake.handle("cancel_update_download", () => {
      stop("download cancelled");
      return null;
    });
    await mount();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    cancel();
    await settle();
    expect(fake.callsOf("cancel_update_download")).toHaveLength(1);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Update to 0.3.9");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(closes()).toBe(0);
    expect(localStorage.getItem("fendra-docs-skip-version")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    expect(attempts).toBe(2);
  });

  it("a refused install shows its text and can be tried again; closing then skips nothing", async () => {
    fake.updateOffer = offer;
    let attempts = 0;
    fake.updater.downloadAndInstall = async () => {
      attempts++;
      throw "The update was refused: the signature does not match the package";
    };
    await mount();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    await settle();
    expect(screen.getByText("Couldn't check for updates")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toBe("The update was refused: the signature does not match the package");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await settle();
    expect(attempts).toBe(2);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(closes()).toBe(1);
    expect(localStorage.getItem("fendra-docs-skip-version")).toBeNull();
  });

  it("a window that keeps its unsaved work stops the restart, and the screen says when the update applies", async () => {
    fake.updateOffer = offer;
    fake.process.restart = async () => {
      throw "A window with unsaved changes stayed open, so the program was not restarted.";
    };
    await mount();
    fireEvent.click(screen.getByRole("button", { name: "Install and restart" }));
    await settle();
    expect(screen.getByText("0.3.9 is installed.")).toBeTruthy();
    expect(screen.getByText(/The update takes effect at the next start\.$/)).toBeTruthy();
  });

  it("a failed check shows the updater's text", async () => {
    fake.updateOffer = new Error("Could not fetch the release manifest: download failed: HTTP 500 Internal Server Error for https://x");
    await mount();
    expect(screen.getByText("Couldn't check for updates")).toBeTruthy();
    // Nothing was offered, so there is nothing to try again: the next check is the way.
    expect(screen.queryByRole("button", { name: "Try again" })).toBeNull();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(closes()).toBe(1);
  });
});
