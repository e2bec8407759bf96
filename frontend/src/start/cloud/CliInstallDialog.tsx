import { CircleCheck, Download, ExternalLink, LoaderCircle, Terminal } from "lucide-react";
import type { ReactNode } from "react";
import { openAppLink } from "../../shell/externalLinks";
import { Dialog, DialogHeader } from "../../ui/Dialog";
import { CopyButton } from "./CopyButton";
import { formatByteSize } from "./formatByteSize";
import { lastLines } from "./installLog";
import { LogBox } from "./LogBox";
import { FALLBACK_MANUAL_INSTALL } from "./manualInstall";
import { useInstallSteps, type InstallState } from "./useInstallSteps";

interface Props {
  open: boolean;
  onClose: () => void;
  onInstalled: () => void;
}

const primary =
  "inline-flex items-center gap-1.5 rounded-md bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500 disabled:opacity-60";
const secondary =
  "inline-flex items-center gap-1.5 rounded-md border border-zinc-300 px-3 py-1.5 hover:bg-zinc-100 dark:border-zinc-700 dark:hover:bg-zinc-800";

/** Installs the command-line tool, with a private Node.js runtime first when npm is missing. */
export function CliInstallDialog({ open, onClose, onInstalled }: Props) {
  if (!open) return null;
  return <InstallDialogBody onClose={onClose} onInstalled={onInstalled} />;
}

function InstallDialogBody({ onClose, onInstalled }: Omit<Props, "open">) {
  const steps = useInstallSteps(onInstalled);
  const closable = steps.state.kind !== "installing";
  return (
    <Dialog onDismiss={closable ? onClose : undefined} labelledBy="install-title" className="w-full max-w-[32rem]">
      <DialogHeader
        id="install-title"
        icon={<Terminal size={18} className="text-sky-600 dark:text-sky-400" aria-hidden />}
        title="Install Verdalune CLI"
        onClose={onClose}
        closeDisabled={!closable}
      />
      <div className="flex min-h-0 flex-col gap-3 overflow-y-auto p-4">
        <StepContent state={steps.state} steps={steps} onClose={onClose} />
      </div>
    </Dialog>
  );
}

function Busy({ children }: { children: ReactNode }) {
  return (
    <p className="flex items-center gap-2">
      <LoaderCircle size={16} className="animate-spin text-sky-600" aria-hidden />
      {children}
    </p>
  );
}

type Steps = ReturnType<typeof useInstallSteps>;

function StepContent({ state, steps, onClose }: { state: InstallState; steps: Steps; onClose: () => void }) {
  switch (state.kind) {
    case "checking":
      return <Busy>Checking your system…</Busy>;
    case "needs_node":
      return (
        <>
          <p>
            The Verdalune CLI runs on <strong>Node.js</strong>, and we couldn't find it on your machine. We can install a
            private copy for you in your home folder — it won't touch your system Node if you add one later.
          </p>
          <div className="flex flex-wrap items-center gap-3">
            <button type="button" className={primary} onClick={() => void steps.installNode()}>
              <Download size={14} aria-hidden />
              Install Node automatically (~30 MB)
            </button>
            <button type="button" className="inline-flex items-center gap-1 text-sky-700 hover:underline dark:text-sky-400" onClick={() => openAppLink("nodeDownload")}>
              <ExternalLink size={14} aria-hidden />
              I'll install it myself
            </button>
          </div>
          <p className="text-xs text-zinc-500 dark:text-zinc-400">
            If you install Node yourself, click <strong>Re-check</strong> when you're done.
          </p>
          <div>
            <button type="button" className={secondary} onClick={() => void steps.recheck()}>
              Re-check
            </button>
          </div>
        </>
      );
    case "installing_node":
      return <NodeProgress state={state} onCancel={() => void steps.cancelNode()} />;
    case "ready":
      return (
        <>
          <p>Ready to install. We'll put the CLI in your home folder (no admin rights needed) and verify it works.</p>
          <p className="text-xs text-zinc-500 dark:text-zinc-400">npm {state.npmVersion} detected</p>
          <div className="flex gap-2">
            <button type="button" className={primary} onClick={() => void steps.installTool()}>
              <Download size={14} aria-hidden />
              Install
            </button>
            <CopyButton
              text={(steps.manual ?? FALLBACK_MANUAL_INSTALL).command}
              label="Copy command"
              hint="Copy the install command to run yourself in a terminal"
              className={secondary}
            />
          </div>
        </>
      );
    case "installing":
      return (
        <>
          <Busy>Installing — this usually takes 20-60 seconds…</Busy>
          <LogBox lines={state.lines} placeholder={"Spawning npm…\n"} follow label="npm output" />
        </>
      );
    case "installed":
      return (
        <>
          <p className="flex items-center gap-2">
            <CircleCheck size={16} className="text-emerald-600 dark:text-emerald-400" aria-hidden />
            CLI installed. You can sign in now.
          </p>
          <div>
            <button type="button" className={primary} onClick={onClose}>
              Continue
            </button>
          </div>
        </>
      );
    case "failed": {
      const tail = lastLines(state.lines);
      const manual = steps.manual ?? FALLBACK_MANUAL_INSTALL;
      return (
        <>
          <p role="alert" className="rounded-md border border-red-300 bg-red-50 px-3 py-2 break-words text-red-800 dark:border-red-900 dark:bg-red-950/50 dark:text-red-200">
            {state.message}
          </p>
          {tail.length > 0 && <LogBox lines={tail} follow={false} label="npm output" />}
          {manual.needs_node ? (
            <p className="text-xs text-zinc-500 dark:text-zinc-400">
              To install it yourself, first install{" "}
              <button type="button" className="text-sky-700 hover:underline dark:text-sky-400" onClick={() => openAppLink("nodeDownload")}>
                Node.js
              </button>
              , then run this in a terminal:
            </p>
          ) : (
            <p className="text-xs text-zinc-500 dark:text-zinc-400">
              If this looks like a permissions issue, try running the command yourself in a terminal:
            </p>
          )}
          <div className="flex items-center gap-2">
            <code data-testid="manual-command" className="min-w-0 flex-1 rounded bg-zinc-100 px-2 py-1 font-mono text-xs break-all dark:bg-zinc-800">
              {manual.command}
            </code>
            <CopyButton text={manual.command} label="Copy" className={secondary} />
          </div>
          <div>
            <button type="button" className={primary} onClick={steps.retry}>
              Try again
            </button>
          </div>
        </>
      );
    }
  }
}

function NodeProgress({ state, onCancel }: { state: Extract<InstallState, { kind: "installing_node" }>; onCancel: () => void }) {
  // Once unpacking has begun (its line arrived) the download is over and runs to its end.
  const downloading = state.lines.length === 0;
  const known = state.total > 0;
  const share = known ? Math.min(100, (state.downloaded / state.total) * 100) : 10;
  return (
    <>
      <Busy>Downloading Node.js…</Busy>
      <div className="h-1.5 overflow-hidden rounded-full bg-zinc-200 dark:bg-zinc-800">
        <div data-testid="node-progress" className="h-full bg-sky-600 transition-[width]" style={{ width: `${share.toFixed(1)}%` }} />
      </div>
      <div className="flex justify-between text-xs text-zinc-500 dark:text-zinc-400">
        <span>
          {known
            ? `${formatByteSize(state.downloaded)} / ${formatByteSize(state.total)}`
            : `${formatByteSize(state.downloaded)} downloaded`}
        </span>
        <span>{known ? `${Math.round(share)}%` : "starting…"}</span>
      </div>
      {state.lines.length > 0 && <LogBox lines={state.lines} follow label="Install output" />}
      {downloading && (
        <div>
          <button type="button" className={secondary} disabled={state.cancelling} onClick={onCancel}>
            {state.cancelling ? "Cancelling…" : "Cancel"}
          </button>
        </div>
      )}
    </>
  );
}
