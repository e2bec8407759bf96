// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { CloudRepo } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { CliInstallDialog } from "./CliInstallDialog";
import { CliUpdateDialog } from "./CliUpdateDialog";
import { CloudCloneDialog } from "./CloudCloneDialog";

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

/** A command that answers when the test says so. */
function pending<T>(command: string) {
  const gate: { resolve: (value: T) => void; reject: (error: string) => void } = { resolve: () => {}, reject: () => {} };
  fake.handle(command, () => new Promise<T>((resolve, reject) => Object.assign(gate, { resolve, reject })));
  return gate;
}

describe("CloudCloneDialog", () => {
  const repos: CloudRepo[] = [
    { tolvash_repo_id: "acme/handbook", project_id: "p1", name: "Handbook", folder: "handbook" },
    { tolvash_repo_id: "acme/site-2024", project_id: "p2", name: "Website", folder: "site" },
  ];
  const props = () => ({ onClose: vi.fn(), onCloned: vi.fn(), onError: vi.fn() });

  it("filters by name or id and clones the chosen project into the chosen folder", async () => {
    fake.handle("cli_repo_list", repos);
    const clone = pending<string>("cli_repo_clone");
    fake.folderChoice = "/home/ada/src";
    const p = props();
    render(<CloudCloneDialog open {...p} />);
    expect(screen.getByText("Loading projects…")).toBeTruthy();
    const filter = await screen.findByPlaceholderText("Filter projects…");
    expect(document.activeElement).toBe(filter);
    await screen.findByText("Handbook");

    fireEvent.change(filter, { target: { value: "SITE-20" } });
    expect(screen.queryByText("Handbook")).toBeNull();
    fireEvent.change(filter, { target: { value: "zzz" } });
    expect(screen.getByText('No projects matching "zzz".')).toBeTruthy();
    fireEvent.change(filter, { target: { value: "  " } });
    fireEvent.click(screen.getByText("Website"));

    await waitFor(() => expect(fake.callsOf("cli_repo_clone")).toEqual([{ repoId: "acme/site-2024", parentDir: "/home/ada/src" }]));
    expect(screen.getByText("Cloning… this can take a moment for large repos.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Close" })).toHaveProperty("disabled", true);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(p.onClose).not.toHaveBeenCalled();

    await act(async () => clone.resolve("/home/ada/src/site-2024"));
    expect(p.onCloned).toHaveBeenCalledWith("/home/ada/src/site-2024");
    expect(p.onClose).toHaveBeenCalledOnce();
  });

  it("a failed clone shows inside the dialog, which stays open; a failed list reports and closes", async () => {
    fake.handle("cli_repo_list", repos);
    let failures = 1;
    fake.handle("cli_repo_clone", () => {
      if (failures-- > 0) throw "fatal: repository not found";
      return "/tmp/handbook";
    });
    fake.folderChoice = "/tmp";
    const p = props();
    render(<CloudCloneDialog open {...p} />);
    fireEvent.click(await screen.findByText("Handbook"));
    const alert = await screen.findByRole("alert");
    expect(screen.getByRole("dialog").contains(alert)).toBe(true);
    expect(alert.textContent).toBe("Clone failed: fatal: repository not found");
    expect(p.onError).not.toHaveBeenCalled();
    expect(p.onClose).not.toHaveBeenCalled();
    expect(screen.getByText("Pick a project — you'll choose where to clone it next.")).toBeTruthy();
    // Trying again clears the failure and clones.
    fireEvent.click(screen.getByText("Handbook"));
    await waitFor(() => expect(p.onCloned).toHaveBeenCalledWith("/tmp/handbook"));
    expect(screen.queryByRole("alert")).toBeNull();
    cleanup();

    fake.handle("cli_repo_list", () => {
      throw "Verdalune CLI not installed";
    });
    const q = props();
    render(<CloudCloneDialog open {...q} />);
    await waitFor(() => expect(q.onError).toHaveBeenCalledWith("Couldn't load cloud projects: Verdalune CLI not installed"));
    expect(q.onClose).toHaveBeenCalledOnce();
  });

  it("an empty account says where to create a project; a cancelled folder choice clones nothing", async () => {
    fake.handle("cli_repo_list", []);
    render(<CloudCloneDialog open {...props()} />);
    expect(await screen.findByText("No projects available — create one in the Verdalune web app.")).toBeTruthy();
    cleanup();

    fake.handle("cli_repo_list", repos);
    fake.folderChoice = null;
    render(<CloudCloneDialog open {...props()} />);
    fireEvent.click(await screen.findByText("Handbook"));
    await waitFor(() => expect(fake.callsOf("cli_repo_list")).toHaveLength(2));
    await act(async () => {});
    expect(fake.callsOf("cli_repo_clone")).toEqual([]);
  });
});

describe("CliInstallDialog", () => {
  const mount = (onClose = vi.fn(), onInstalled = vi.fn()) => {
    render(<CliInstallDialog open onClose={onClose} onInstalled={onInstalled} />);
    return { onClose, onInstalled };
  };

  it("installs Node.js with a download of unknown length, then finds npm", async () => {
    fake.handle("cli_npm_status", { status: "not_installed" });
    const node = pending<string>("cli_install_node");
    mount();
    fireEvent.click(await screen.findByRole("button", { name: /Install Node automatically/ }));
    await waitFor(() => expect(fake.listenerCount("node-install:progress")).toBe(1));
    act(() => fake.fire("node-install:progress", { downloaded: 700_000, total: 0 }));
    expect(screen.getByText("684 KB downloaded")).toBeTruthy();
    expect(screen.getByText("starting…")).toBeTruthy();
    expect(parseFloat(screen.getByTestId("node-progress").style.width)).toBe(10);

    act(() => fake.fire("node-install:progress", { downloaded: 15_728_640, total: 31_457_280 }));
    expect(screen.getByText("15.0 MB / 30.0 MB")).toBeTruthy();
    expect(screen.getByText("50%")).toBeTruthy();
    act(() => fake.fire("node-install:line", "Extracting archive…"));
    expect(screen.getByLabelText("Install output").textContent).toBe("Extracting archive…");

    fake.handle("cli_npm_status", { status: "available", version: "10.9.2" });
    await act(async () => node.resolve("/home/ada/.verdalune/node"));
    expect(await screen.findByText("npm 10.9.2 detected")).toBeTruthy();
    expect(fake.listenerCount("node-install:progress")).toBe(0);
    expect(fake.listenerCount("node-install:line")).toBe(0);
  });

  it("Cancel stops the Node.js download and offers the choices again, without a failure", async () => {
    fake.handle("cli_npm_status", { status: "not_installed" });
    const node = pending<string>("cli_install_node");
    fake.handle("cli_cancel_node_install", () => {
      node.reject("download cancelled");
      return null;
    });
    mount();
    fireEvent.click(await screen.findByRole("button", { name: /Install Node automatically/ }));
    await waitFor(() => expect(fake.listenerCount("node-install:progress")).toBe(1));
    act(() => fake.fire("node-install:progress", { downloaded: 1_048_576, total: 3_145_728 }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(await screen.findByRole("button", { name: /Install Node automatically/ })).toBeTruthy();
    expect(fake.callsOf("cli_cancel_node_install")).toHaveLength(1);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(fake.listenerCount("node-install:progress")).toBe(0);
  });

  it("once unpacking has begun the download can no longer be cancelled", async () => {
    fake.handle("cli_npm_status", { status: "not_installed" });
    pending<string>("cli_install_node");
    mount();
    fireEvent.click(await screen.findByRole("button", { name: /Install Node automatically/ }));
    await waitFor(() => expect(fake.listenerCount("node-install:line")).toBe(1));
    expect(screen.getByRole("button", { name: "Cancel" })).toBeTruthy();
    act(() => fake.fire("node-install:line", "Extracting archive…"));
    expect(screen.queryByRole("button", { name: "Cancel" })).toBeNull();
  });

  it.each([
    [
      "without npm, Node.js comes first",
      { needs_node: true, command: "npm install --prefix /home/ada/.verdalune/cli @verdalune-labs/cli --foreground-scripts" },
      "To install it yourself, first install Node.js, then run this in a terminal:",
    ],
    [
      "with the private runtime, its npm on PATH",
      {
        needs_node: false,
        command:
          'PATH=/home/ada/.verdalune/node/node-v22.13.0-linux-x64/bin:"$PATH" npm install --prefix /home/ada/.verdalune/cli @verdalune-labs/cli --foreground-scripts',
      },
      "If this looks like a permissions issue, try running the command yourself in a terminal:",
    ],
  ])("after a failure the command to run by hand is this machine's: %s", async (_what, manual, advice) => {
    fake.handle("cli_npm_status", { status: "not_installed" });
    fake.handle("cli_install_node", () => {
      throw "download stream: less than 10 KB a second arrived for 30 seconds";
    });
    fake.handle("cli_manual_install", manual);
    mount();
    fireEvent.click(await screen.findByRole("button", { name: /Install Node automatically/ }));
    await waitFor(() => expect(screen.getByTestId("manual-command").textContent).toBe(manual.command));
    expect(screen.getByTestId("manual-command").parentElement?.previousElementSibling?.textContent).toBe(advice);
    expect(screen.getByTestId("manual-command").textContent).not.toContain("-g ");
  });

  it("Try again after a failed Node.js download downloads Node.js again", async () => {
    fake.handle("cli_npm_status", () => {
      throw "npm spawn failed";
    });
    fake.handle("cli_install_node", () => {
      throw "download stream: Operation too slow";
    });
    mount();
    fireEvent.click(await screen.findByRole("button", { name: /Install Node automatically/ }));
    expect((await screen.findByRole("alert")).textContent).toBe("download stream: Operation too slow");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(fake.callsOf("cli_install_node")).toHaveLength(2));
    expect(fake.callsOf("cli_install")).toHaveLength(0);
  });

  it("installs the tool with a bounded log, cannot be closed meanwhile, and reports success", async () => {
    fake.handle("cli_npm_status", { status: "available", version: "10.9.2" });
    const install = pending<string>("cli_install");
    const { onClose, onInstalled } = mount();
    fireEvent.click(await screen.findByRole("button", { name: "Install" }));
    expect(screen.getByLabelText("npm output").textContent).toBe("Spawning npm…\n");
    await waitFor(() => expect(fake.listenerCount("cli-install:line")).toBe(1));
    act(() => {
      for (let i = 1; i <= 700; i++) fake.fire("cli-install:line", `npm line ${i}`);
    });
    const log = screen.getByLabelText("npm output").textContent ?? "";
    expect(log.split("\n")).toHaveLength(500);
    expect(log.startsWith("npm line 201\n")).toBe(true);
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(document.querySelector(".fixed") as Element);
    expect(onClose).not.toHaveBeenCalled();

    await act(async () => install.resolve("/home/ada/.verdalune/cli"));
    expect(screen.getByText("CLI installed. You can sign in now.")).toBeTruthy();
    expect(onInstalled).toHaveBeenCalledOnce();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("a failed install keeps its last lines, offers the command to copy, and says Copied! for 2 s", async () => {
    fake.handle("cli_npm_status", { status: "available", version: "10.9.2" });
    const install = pending<string>("cli_install");
    mount();
    fireEvent.click(await screen.findByRole("button", { name: "Install" }));
    await waitFor(() => expect(fake.listenerCount("cli-install:line")).toBe(1));
    act(() => {
      for (let i = 1; i <= 40; i++) fake.fire("cli-install:line", `npm ERR! ${i}`);
    });
    const command = "npm install --prefix /home/ada/.verdalune/cli @verdalune-labs/cli --foreground-scripts";
    fake.handle("cli_manual_install", { needs_node: false, command });
    await act(async () => install.reject("npm install exited with status 1"));
    expect(screen.getByRole("alert").textContent).toBe("npm install exited with status 1");
    expect(screen.getByLabelText("npm output").textContent?.split("\n")).toHaveLength(30);
    await waitFor(() => expect(screen.getByTestId("manual-command").textContent).toBe(command));

    vi.useFakeTimers();
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy" })));
    expect(fake.copied).toEqual([command]);
    expect(screen.getByRole("button", { name: "Copied!" })).toBeTruthy();
    act(() => void vi.advanceTimersByTime(2_000));
    expect(screen.getByRole("button", { name: "Copy" })).toBeTruthy();

    fake.clipboardFails = true;
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy" })));
    expect(screen.queryByRole("button", { name: "Copied!" })).toBeNull();
    vi.useRealTimers();
    vi.spyOn(console, "warn").mockImplementation(() => {});

    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(fake.callsOf("cli_install")).toHaveLength(2));
  });

  it("the link for installing Node.js by hand opens the configured download page in the browser", async () => {
    fake.handle("cli_npm_status", { status: "not_installed" });
    mount();
    fireEvent.click(await screen.findByRole("button", { name: "I'll install it myself" }));
    expect(fake.opened).toEqual(["https://nodejs.org/en/download"]);
  });
});

describe("CliUpdateDialog", () => {
  it("Escape reaches it before other handlers and dismisses; it does nothing while updating", async () => {
    const onDismiss = vi.fn();
    const other = vi.fn();
    window.addEventListener("keydown", other);
    const install = pending<string>("cli_install");
    render(<CliUpdateDialog current="0.9.4" required="0.9.5" onUpdated={async () => "0.9.5"} onDismiss={onDismiss} />);
    expect(screen.getByRole("alertdialog").textContent).toContain("This app needs CLI 0.9.5 or newer to push to cloud projects. You have 0.9.4.");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Update now" }));
    fireEvent.click(screen.getByRole("button", { name: "Update now" }));
    expect(screen.getByLabelText("npm output").textContent).toBe("Starting npm install…");
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onDismiss).not.toHaveBeenCalled();
    expect(screen.getByText("Updating…")).toBeTruthy();

    await waitFor(() => expect(fake.callsOf("cli_install")).toHaveLength(1));
    await act(async () => install.reject("npm install exited with status 1"));
    expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onDismiss).toHaveBeenCalledOnce();
    expect(other).not.toHaveBeenCalled();
    window.removeEventListener("keydown", other);
  });

  it("a tool that still reports an old version after the update can be retried", async () => {
    fake.handle("cli_install", "/home/ada/.verdalune/cli");
    render(<CliUpdateDialog current={null} required="0.9.5" onUpdated={async () => "0.9.4"} onDismiss={() => {}} />);
    expect(screen.getByRole("alertdialog").textContent).toContain("You have unknown.");
    fireEvent.click(screen.getByRole("button", { name: "Update now" }));
    expect((await screen.findByRole("alert")).textContent).toBe(
      "The update finished, but the CLI reports version 0.9.4; 0.9.5 or newer is needed.",
    );
    expect(screen.getByRole("button", { name: "Retry" })).toBeTruthy();
  });
});
