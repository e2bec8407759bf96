import { describe, expect, it } from "vitest";
import { routeFromLocation } from "./route";

describe("routeFromLocation", () => {
  it.each([
    ["", { kind: "picker" }],
    ["?route=updater", { kind: "updater" }],
    ["?path=%2Fhome%2Fu%2Fmy%20docs", { kind: "project", path: "/home/u/my docs" }],
    ["?path=", { kind: "picker" }],
  ])("%s", (search, expected) => {
    expect(routeFromLocation(search)).toEqual(expected);
  });
});
