// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { createFakeBridge } from "../test/fakeBridge";
import { useToolVersionWarning } from "./useToolVersionWarning";

afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

function mount(answer: unknown) {
  const fake = createFakeBridge();
  fake.handle("cli_version", answer);
  setBridgeForTests(fake);
  return { fake, ...renderHook(() => useToolVersionWarning()) };
}

describe("the tool-update warning", () => {
  it.each([
    ["0.9.4", true],
    ["0.9", true],
    ["0.9.5", false],
    ["0.10.0", false],
    ["1.0", false],
    [null, false], // the tool is not installed
  ])("with the tool at %o it is due: %s", async (version, due) => {
    const { result } = mount(version);
    await waitFor(() => expect(result.current.version).toBe(version));
    expect(result.current.due).toBe(due);
  });

  it("stays away once dismissed, and goes when the updated tool is new enough", async () => {
    const { result, fake } = mount("0.9.4");
    await waitFor(() => expect(result.current.due).toBe(true));
    act(() => result.current.dismiss());
    expect(result.current.due).toBe(false);

    const second = mount("0.9.4");
    await waitFor(() => expect(second.result.current.due).toBe(true));
    second.fake.handle("cli_version", "0.9.5");
    act(() => void second.result.current.refresh());
    await waitFor(() => expect(second.result.current.due).toBe(false));
    expect(fake.callsOf("cli_version")).toHaveLength(1);
  });

  it("treats a failed version call as no tool", async () => {
    const fake = createFakeBridge();
    fake.handle("cli_version", () => {
      throw "spawn failed";
    });
    setBridgeForTests(fake);
    const { result } = renderHook(() => useToolVersionWarning());
    await waitFor(() => expect(result.current.version).toBeNull());
    expect(result.current.due).toBe(false);
  });
});
