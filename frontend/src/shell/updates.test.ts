import { afterEach, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { createFakeBridge } from "../test/fakeBridge";
import { checkForUpdate } from "./updates";

afterEach(() => setBridgeForTests(undefined));

describe("checkForUpdate never rejects", () => {
  const update = { version: "0.4.0", currentVersion: "0.3.8", date: null, body: "Notes" };
  it.each([
    ["an offered update", update, { kind: "available", update }],
    ["no update", null, { kind: "none" }],
    ["a failed check", new Error("error sending request"), { kind: "error", error: "error sending request" }],
  ])("%s", async (_, offer, expected) => {
    const fake = createFakeBridge();
    fake.updateOffer = offer;
    setBridgeForTests(fake);
    await expect(checkForUpdate()).resolves.toEqual(expected);
  });

  it("reports a missing bridge as an error", async () => {
    await expect(checkForUpdate()).resolves.toMatchObject({ kind: "error" });
  });
});
