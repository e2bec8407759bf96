import { describe, expect, it } from "vitest";
import { isApplePlatform as isAppleInSketches, shortcutHint } from "../../packages/fendra/src/dom/keyHints";
import { deleteKeyHint, isApplePlatform, keyHint } from "./keyHints";

describe("key hints", () => {
  it.each([
    ["MacIntel", "S", "⌘S"],
    ["iPhone", "B", "⌘B"],
    ["iPad", "Shift+P", "⌘⇧P"],
    ["MacIntel", "Alt+Shift+L", "⌘⌥⇧L"],
    ["Linux x86_64", "S", "Ctrl+S"],
    ["Linux x86_64", "Shift+P", "Ctrl+Shift+P"],
    ["Win32", "D", "Ctrl+D"],
    ["", "J", "Ctrl+J"],
    ["Linux x86_64", "Shift+]", "Ctrl+Shift+]"],
  ])("on %j, %s is %s, in the sketch editor too", (platform, keys, hint) => {
    expect(keyHint(keys, platform)).toBe(hint);
    expect(shortcutHint(keys, platform)).toBe(hint);
  });

  it("names the delete key of the platform and agrees with the sketch panels on which is Apple's", () => {
    expect([deleteKeyHint("MacIntel"), deleteKeyHint("Linux x86_64")]).toEqual(["⌫", "Del"]);
    const platforms = ["MacIntel", "iPhone", "iPad", "Linux armv8l", "X11"];
    expect(platforms.map((p) => isApplePlatform(p))).toEqual([true, true, true, false, false]);
    expect(platforms.map((p) => isAppleInSketches(p))).toEqual([true, true, true, false, false]);
  });
});
