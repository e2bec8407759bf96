import { useCallback, useEffect, useRef, useState } from "react";
import { cli_cancel_node_install, cli_install, cli_install_node, cli_npm_status } from "../../native/commands";
import { EVENTS, listenEvent } from "../../native/events";
import { errorText } from "../../shared/errorText";
import type { ManualInstall } from "../../native/types";
import { appendNodeLine, appendNpmLine } from "./installLog";
import { manualInstall } from "./manualInstall";

export type InstallState =
  | { kind: "checking" }
  | { kind: "needs_node" }
  | { kind: "ready"; npmVersion: string }
  /** `cancelling` once the user asked to stop the download. */
  | { kind: "installing_node"; downloaded: number; total: number; lines: string[]; cancelling: boolean }
  | { kind: "installing"; lines: string[] }
  | { kind: "installed" }
  | { kind: "failed"; message: string; lines: string[]; failedStep: "node" | "tool" };

/** Listens for one event for as long as `work` runs; the listener is gone when it settles. */
async function whileListening<T>(register: () => Promise<() => void>, work: () => Promise<T>): Promise<T> {
  let off: (() => void) | undefined;
  try {
    off = await register();
  } catch (error) {
    console.warn("could not follow the install's progress:", error);
  }
  try {
    return await work();
  } finally {
    off?.();
  }
}

/**
 * The steps of the tool install dialog: check npm, install a private Node.js runtime when npm is
 * missing, then install the tool. A step that runs on after the dialog closed still finishes; its
 * result is dropped.
 */
export function useInstallSteps(onInstalled: () => void) {
  const [state, setState] = useState<InstallState>({ kind: "checking" });
  const live = useRef(true);
  const cancelRequested = useRef(false);
  const installedCallback = useRef(onInstalled);
  installedCallback.current = onInstalled;
  const set = useCallback((next: InstallState | ((previous: InstallState) => InstallState)) => {
    if (live.current) setState(next);
  }, []);

  // The line to run by hand; which one works depends on what is on the machine now (a runtime
  // half installed, npm found or not), so it is asked again with every check and failure.
  const [manual, setManual] = useState<ManualInstall | null>(null);
  const askManual = useCallback(() => {
    void manualInstall().then((answer) => live.current && setManual(answer));
  }, []);
  const fail = useCallback(
    (message: string, lines: string[], failedStep: "node" | "tool") => {
      set({ kind: "failed", message, lines, failedStep });
      askManual();
    },
    [askManual, set],
  );

  const recheck = useCallback(async () => {
    set({ kind: "checking" });
    askManual();
    try {
      const npm = await cli_npm_status();
      set(npm.status === "available" ? { kind: "ready", npmVersion: npm.version } : { kind: "needs_node" });
    } catch {
      set({ kind: "needs_node" }); // npm that cannot even be asked about counts as missing
    }
  }, [askManual, set]);

  useEffect(() => {
    live.current = true;
    void recheck();
    return () => {
      live.current = false;
    };
  }, [recheck]);

  const installNode = useCallback(async () => {
    set({ kind: "installing_node", downloaded: 0, total: 0, lines: [], cancelling: false });
    cancelRequested.current = false;
    const update = (change: (s: Extract<InstallState, { kind: "installing_node" }>) => InstallState) =>
      set((previous) => (previous.kind === "installing_node" ? change(previous) : previous));
    let offLines: (() => void) | undefined;
    try {
      offLines = await listenEvent(EVENTS.nodeInstallLine, (line) =>
        update((s) => ({ ...s, lines: appendNodeLine(s.lines, line) })),
      );
    } catch (error) {
      console.warn("could not follow the unpacking:", error);
    }
    try {
      await whileListening(
        () => listenEvent(EVENTS.nodeInstallProgress, (p) => update((s) => ({ ...s, downloaded: p.downloaded, total: p.total }))),
        () => cli_install_node(),
      );
    } catch (error) {
      // A download the user stopped is no failure: the dialog offers the choices again.
      if (cancelRequested.current) set({ kind: "needs_node" });
      else fail(errorText(error), [], "node");
      return;
    } finally {
      offLines?.();
    }
    await recheck();
  }, [fail, recheck, set]);

  /** Stops the Node.js download; the runtime's partial archive is removed. */
  const cancelNode = useCallback(async () => {
    cancelRequested.current = true;
    set((previous) => (previous.kind === "installing_node" ? { ...previous, cancelling: true } : previous));
    try {
      await cli_cancel_node_install();
    } catch (error) {
      cancelRequested.current = false;
      set((previous) => (previous.kind === "installing_node" ? { ...previous, cancelling: false } : previous));
      console.warn("could not stop the Node.js download:", error);
    }
  }, [set]);

  const installTool = useCallback(async () => {
    set({ kind: "installing", lines: [] });
    let gathered: string[] = [];
    try {
      await whileListening(
        () =>
          listenEvent(EVENTS.cliInstallLine, (line) => {
            gathered = appendNpmLine(gathered, line);
            const lines = gathered;
            set((previous) => (previous.kind === "installing" ? { kind: "installing", lines } : previous));
          }),
        () => cli_install(),
      );
    } catch (error) {
      fail(errorText(error), gathered, "tool");
      return;
    }
    set({ kind: "installed" });
    // Reported even after the dialog closed: the account bar should learn of the new tool.
    installedCallback.current();
  }, [fail, set]);

  /** "Try again" repeats the step that failed: the runtime download, or the tool install. */
  const retry = useCallback(() => {
    if (state.kind === "failed" && state.failedStep === "node") void installNode();
    else void installTool();
  }, [installNode, installTool, state]);

  return { state, manual, recheck, installNode, cancelNode, installTool, retry };
}
