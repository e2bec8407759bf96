import { describe, expect, it } from "vitest";
import { darkPaint } from "./darkPaint";

describe("a sketch colour on a dark page", () => {
  it.each([
    ["#fff", "#000000"],
    ["#fafaf8", "#070705"],
    ["#333", "#cccccc"],
    // The hue stays: a mid blue keeps its blue, a pale yellow note turns a deep yellow.
    ["#4a90d9", "#266cb5"],
    ["#fef08a", "#756701"],
    // Alpha stays, in every written form.
    ["rgba(255,255,255,0.92)", "rgba(0,0,0,0.92)"],
    ["rgb(0 0 0 / 50%)", "rgba(255,255,255,0.5)"],
    ["#00000080", "rgba(255,255,255,0.502)"],
  ])("%s is drawn as %s", (light, dark) => {
    expect(darkPaint(light)).toBe(dark);
  });

  it("reads any other CSS colour as the canvas writes it out, and keeps one it cannot read", () => {
    expect(darkPaint("white", (c) => (c === "white" ? "#ffffff" : c))).toBe("#000000");
    expect(darkPaint("no-such-colour", (c) => c)).toBe("no-such-colour");
    expect(darkPaint("transparent", () => "rgba(0, 0, 0, 0)")).toBe("rgba(255,255,255,0)");
  });
});
