import { LoaderCircle, TriangleAlert } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { cli_install } from "../../native/commands";
import { EVENTS, listenEvent } from "../../native/events";
import { errorText } from "../../shared/errorText";
import { compareCliVersion } from "../../shell/cliVersion";
import { Dialog } from "../../ui/Dialog";
import { appendNpmLine } from "./installLog";
import { LogBox } from "./LogBox";

interface Props {
  current: string | null;
  required: string;
  /** Reads the tool's version again; answers it (null when unknown). */
  onUpdated: () => Promise<string | null>;
  onDismiss: () => void;
}

type UpdateState = { kind: "idle" } | { kind: "installing"; lines: string[] } | { kind: "failed"; message: string; lines: string[] };

const stillOld = (version: string | null, required: string) =>
  `The update finished, but the CLI reports version ${version ?? "unknown"}; ${required} or newer is needed.`;

const code = "rounded bg-zinc-100 px-1 font-mono text-[0.9em] dark:bg-zinc-800";

/**
 * Asks for a tool update when the installed tool is too old. After a successful install it stays
 * in its installing state until the shell, having read the new version, removes it.
 */
export function CliUpdateDialog({ current, required, onUpdated, onDismiss }: Props) {
  const [state, setState] = useState<UpdateState>({ kind: "idle" });
  const updateButton = useRef<HTMLButtonElement>(null);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    updateButton.current?.focus();
    return () => {
      live.current = false;
    };
  }, []);

  const update = async () => {
    setState({ kind: "installing", lines: [] });
    let lines: string[] = [];
    let off: (() => void) | undefined;
    try {
      off = await listenEvent(EVENTS.cliInstallLine, (line) => {
        lines = appendNpmLine(lines, line);
        const shown = lines;
        if (live.current) setState((s) => (s.kind === "installing" ? { kind: "installing", lines: shown } : s));
      });
    } catch (error) {
      console.warn("could not follow npm's output:", error);
    }
    try {
      await cli_install();
    } catch (error) {
      if (live.current) setState({ kind: "failed", message: errorText(error), lines });
      return;
    } finally {
      off?.();
    }
    const now = await onUpdated();
    // Normally the shell removes the dialog now; a tool that still reports an old version gets
    // a way to try again instead of a spinner for ever.
    if (live.current && (now === null || compareCliVersion(now, required))) {
      setState({ kind: "failed", message: stillOld(now, required), lines });
    }
  };

  const installing = state.kind === "installing";
  return (
    <Dialog
      role="alertdialog"
      raised
      // Its own buttons and Escape only: a stray click beside it must not put the update off.
      keepOnOutsidePress
      onDismiss={installing ? undefined : onDismiss}
      labelledBy="cli-update-title"
      initialFocus={updateButton}
      className="w-full max-w-[32rem] gap-3 p-5"
    >
      <div className="flex items-start gap-3">
        <TriangleAlert size={20} className="mt-0.5 shrink-0 text-amber-500" aria-hidden />
        <div className="flex min-w-0 flex-col gap-2">
          <h2 id="cli-update-title" className="font-semibold">
            Verdalune CLI update required
          </h2>
          <p>
            This app needs CLI <code className={code}>{required}</code> or newer to push to cloud projects. You have{" "}
            <code className={code}>{current ?? "unknown"}</code>.
          </p>
          <p className="text-xs text-zinc-500 dark:text-zinc-400">
            Older versions cache per-tenant Tolvash tokens, which fail with "invalid or expired token" against org-owned
            repos. The new version routes through the Lumaquay git gateway instead.
          </p>
        </div>
      </div>
      {state.kind !== "idle" && (
        <LogBox lines={state.lines} placeholder="Starting npm install…" follow label="npm output" />
      )}
      {state.kind === "failed" && (
        <p role="alert" className="break-words text-red-700 dark:text-red-400">
          {state.message}
        </p>
      )}
      <div className="flex justify-end gap-2">
        {installing ? (
          <span className="inline-flex items-center gap-2 text-zinc-500">
            <LoaderCircle size={16} className="animate-spin" aria-hidden />
            Updating…
          </span>
        ) : (
          <>
            <button type="button" title="Esc" onClick={onDismiss} className="rounded-md px-3 py-1.5 text-zinc-600 hover:bg-zinc-100 dark:text-zinc-300 dark:hover:bg-zinc-800">
              Later
            </button>
            <button ref={updateButton} type="button" onClick={() => void update()} className="rounded-md bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500">
              {state.kind === "failed" ? "Retry" : "Update now"}
            </button>
          </>
        )}
      </div>
    </Dialog>
  );
}
