// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { CliAccountStatus } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { AccountBar } from "./AccountBar";
import { SIGN_IN_POLL_MS, useCloudAccount } from "./useCloudAccount";

let fake: FakeBridge;
beforeEach(() => {
  fake = createFakeBridge();
  setBridgeForTests(fake);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  setBridgeForTests(undefined);
});

const noop = () => {};
const bar = (account: CliAccountStatus | undefined, polling = false) =>
  render(
    <AccountBar account={account} polling={polling} onSignIn={noop} onSignOut={noop} onCancelPolling={noop} onInstall={noop} />,
  ).getByTestId("account-bar");

describe("AccountBar", () => {
  it.each<[string, CliAccountStatus | undefined, boolean, string]>([
    ["nothing known yet", undefined, false, ""],
    ["polling wins over the account", { status: "logged_out" }, true, "Waiting for sign-in to finish in your browser…Cancel"],
    ["a handle and organisations", { status: "logged_in", handle: "ada", email: null, orgs: ["acme", "ops"] }, false, "Signed in as @ada · acmeSign out"],
    ["no handle, no organisation", { status: "logged_in", handle: null, email: null, orgs: [] }, false, "Signed in as @youSign out"],
    ["no tool", { status: "not_installed" }, false, "Verdalune CLI not installed — needed to open cloud projects.Install"],
    ["a tool error", { status: "error", message: "whoami failed" }, false, "Verdalune CLI error: whoami failed"],
    ["signed out", { status: "logged_out" }, false, "Not signed in to Verdalune CloudSign in"],
  ])("%s", (_, account, polling, text) => {
    expect(bar(account, polling).textContent).toBe(text);
  });
});

describe("useCloudAccount", () => {
  const signedIn: CliAccountStatus = { status: "logged_in", handle: "ada", email: null, orgs: [] };

  async function mounted(setMessage = vi.fn()) {
    vi.useFakeTimers();
    const hook = renderHook(() => useCloudAccount(setMessage));
    await act(async () => {});
    return { ...hook, setMessage };
  }
  const tick = () => act(async () => void vi.advanceTimersByTime(SIGN_IN_POLL_MS));

  it("a failed first look reads as the whoami error", async () => {
    fake.handle("cli_whoami", () => {
      throw "boom";
    });
    const { result } = await mounted();
    expect(result.current.account).toEqual({ status: "error", message: "whoami failed" });
  });

  it("polls every 2 s after sign-in until the tool reports a user, ignoring failed ticks", async () => {
    let answers: (CliAccountStatus | "fail")[] = [{ status: "logged_out" }, "fail", { status: "logged_out" }, signedIn];
    fake.handle("cli_whoami", () => {
      const next = answers[0];
      answers = answers.slice(1);
      if (next === "fail") throw "tool crashed";
      return next ?? signedIn;
    });
    fake.handle("cli_login", null);
    const { result } = await mounted();
    await act(() => result.current.signIn());
    expect(result.current.polling).toBe(true);
    await tick();
    await tick();
    expect(result.current.account).toEqual({ status: "logged_out" });
    await tick();
    expect(result.current.account).toEqual(signedIn);
    expect(result.current.polling).toBe(false);
    await tick();
    expect(fake.callsOf("cli_whoami")).toHaveLength(4);
  });

  it("gives up after 90 ticks and keeps the previous account", async () => {
    fake.handle("cli_whoami", { status: "logged_out" });
    fake.handle("cli_login", null);
    const { result } = await mounted();
    await act(() => result.current.signIn());
    for (let i = 0; i < 89; i++) await tick();
    expect(result.current.polling).toBe(true);
    await tick();
    expect(result.current.polling).toBe(false);
    expect(result.current.account).toEqual({ status: "logged_out" });
    for (let i = 0; i < 5; i++) await tick();
    expect(fake.callsOf("cli_whoami")).toHaveLength(1 + 90);
  });

  it("Cancel stops at once and drops an answer still on its way", async () => {
    let answer: (value: CliAccountStatus) => void = () => {};
    fake.handle("cli_whoami", { status: "logged_out" });
    fake.handle("cli_login", null);
    const { result } = await mounted();
    await act(() => result.current.signIn());
    fake.handle("cli_whoami", () => new Promise<CliAccountStatus>((resolve) => (answer = resolve)));
    await tick();
    act(() => result.current.cancelPolling());
    await act(async () => answer(signedIn));
    expect(result.current.polling).toBe(false);
    expect(result.current.account).toEqual({ status: "logged_out" });
  });

  it("sign-in and sign-out failures reach the start screen's message", async () => {
    fake.handle("cli_whoami", { status: "logged_out" });
    fake.handle("cli_login", () => {
      throw "Verdalune CLI not installed — install from https://verdalune.cloud";
    });
    fake.handle("cli_logout", () => {
      throw "logout failed: No such file or directory (os error 2)";
    });
    const { result, setMessage } = await mounted();
    await act(() => result.current.signIn());
    expect(result.current.polling).toBe(false);
    await act(() => result.current.signOut());
    expect(setMessage.mock.calls).toEqual([
      [null],
      ["Verdalune CLI not installed — install from https://verdalune.cloud"],
      ["Sign out failed: logout failed: No such file or directory (os error 2)"],
    ]);
  });
});

describe("the bar's buttons", () => {
  it("Install opens the install dialog", () => {
    const onInstall = vi.fn();
    render(<AccountBar account={{ status: "not_installed" }} polling={false} onSignIn={noop} onSignOut={noop} onCancelPolling={noop} onInstall={onInstall} />);
    fireEvent.click(screen.getByRole("button", { name: "Install" }));
    expect(onInstall).toHaveBeenCalledOnce();
  });
});
