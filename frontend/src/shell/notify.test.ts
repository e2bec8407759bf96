// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";

let fake: FakeBridge;
let shown: { title: string; body?: string }[];

// The permission is settled once per page load, so every case loads the module afresh.
async function load(focused: boolean, granted: boolean, reply: "granted" | "denied" = "denied") {
  vi.resetModules();
  vi.spyOn(document, "hasFocus").mockReturnValue(focused);
  fake = createFakeBridge();
  shown = [];
  fake.notification.isPermissionGranted = vi.fn(async () => granted);
  fake.notification.requestPermission = vi.fn(async () => reply);
  fake.notification.notify = async (n) => void shown.push(n);
  const bridgeModule = await import("../native/bridge");
  bridgeModule.setBridgeForTests(fake);
  return (await import("./notify")).notifyIfBackground;
}

beforeEach(() => vi.stubGlobal("Notification", { permission: "default" }));
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  setBridgeForTests(undefined);
});

describe("notifyIfBackground", () => {
  it.each([
    ["a focused page", true, false, true, 0],
    ["a focused page, forced", true, true, true, 1],
    ["a page in the background", false, false, true, 1],
    ["a page without permission", false, false, false, 0],
  ])("%s", async (_, focused, force, granted, count) => {
    const notify = await load(focused, granted);
    await notify("Published", "handbook is on the cloud", force);
    expect(shown).toHaveLength(count);
  });

  it("asks for permission once per page load", async () => {
    const notify = await load(false, false, "granted");
    await notify("Published", "one");
    await notify("Published", "two");
    expect(fake.notification.requestPermission).toHaveBeenCalledTimes(1);
    expect(shown.map((n) => n.body)).toEqual(["one", "two"]);
  });

  it("uses the web view's own answer once it has one", async () => {
    vi.stubGlobal("Notification", { permission: "denied" });
    const notify = await load(false, true);
    await notify("Published", "handbook");
    expect(shown).toEqual([]);
    expect(fake.notification.isPermissionGranted).not.toHaveBeenCalled();
  });
});
