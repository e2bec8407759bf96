import { describe, expect, it } from "vitest";
import { compareCliVersion, REQUIRED_CLI_VERSION } from "./cliVersion";

describe("compareCliVersion against the required 0.9.5", () => {
  it.each([
    ["0.9.4", true],
    ["0.9.5", false],
    ["0.9.6", false],
    ["0.10.0", false],
    ["1.0", false],
    ["0.9", true], // the missing patch counts as 0
    ["0.8.99", true],
    ["0.9.5-beta.1", false], // only the leading digits of a part count
    ["0.9.4.9", true], // a fourth part is never looked at
    ["v1.2.3", true], // no leading digits: 0.2.3
    ["", true],
  ])("%s is older: %s", (installed, older) => {
    expect(compareCliVersion(installed, REQUIRED_CLI_VERSION)).toBe(older);
  });

  it("compares numbers, not text", () => {
    expect(compareCliVersion("0.9.10", "0.9.9")).toBe(false);
    expect(compareCliVersion("2.0.0", "10.0.0")).toBe(true);
  });
});
