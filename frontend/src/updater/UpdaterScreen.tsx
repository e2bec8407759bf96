import { CircleAlert, CircleCheck, Download, LoaderCircle } from "lucide-react";
import { useEffect } from "react";
import { startWindowDrag } from "../shell/dragRegion";
import { useNativeColours } from "../shell/useNativeWindow";
import { useThemeMode } from "../theme/useThemeMode";
import { ReleaseNotes } from "./ReleaseNotes";
import { progressPercent, progressText, type UpdaterState } from "./updaterState";
import { useUpdater } from "./useUpdater";

const primary = "rounded-md bg-sky-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-sky-500";
const secondary =
  "rounded-md border border-zinc-300 px-3 py-1.5 text-sm hover:bg-zinc-100 disabled:opacity-50 disabled:hover:bg-transparent dark:border-zinc-700 dark:hover:bg-zinc-800";

/** The updater window's page. */
export function UpdaterScreen() {
  const { resolved } = useThemeMode();
  useEffect(() => {
    document.documentElement.classList.toggle("dark", resolved === "dark");
  }, [resolved]);
  // The window is created dark; without its colour the empty top strip would stay dark.
  useNativeColours(resolved);
  const updater = useUpdater();

  return (
    <div onMouseDown={startWindowDrag} className="flex h-full flex-col select-none">
      <div className="h-9 shrink-0" />
      <div className="flex min-h-0 flex-1 flex-col px-6 pb-6">
        <Content state={updater.state} onDismiss={updater.dismiss} onInstall={() => void updater.install()} onCancel={updater.cancel} />
      </div>
    </div>
  );
}

function Centred({ children }: { children: React.ReactNode }) {
  return <div className="flex flex-1 flex-col items-center justify-center gap-3 text-center">{children}</div>;
}

interface ContentProps {
  state: UpdaterState;
  onDismiss: () => void;
  onInstall: () => void;
  onCancel: () => void;
}

function Content({ state, onDismiss, onInstall, onCancel }: ContentProps) {
  switch (state.kind) {
    case "checking":
      return (
        <Centred>
          <LoaderCircle size={28} className="animate-spin text-sky-600 dark:text-sky-400" aria-hidden />
          <p>Checking for updates…</p>
        </Centred>
      );
    case "none":
      return (
        <Centred>
          <CircleCheck size={28} className="text-emerald-600 dark:text-emerald-400" aria-hidden />
          <p className="font-medium">You're on the latest version.</p>
          <p className="text-sm text-zinc-500 dark:text-zinc-400">This window will close automatically.</p>
        </Centred>
      );
    case "error":
      return (
        <Centred>
          <CircleAlert size={28} className="text-red-600 dark:text-red-400" aria-hidden />
          <p className="font-medium">Couldn't check for updates</p>
          <pre role="alert" className="max-h-32 w-full overflow-auto rounded-md bg-zinc-100 p-2 text-left text-xs whitespace-pre-wrap select-text dark:bg-zinc-900">
            {state.message}
          </pre>
          <div className="flex gap-2">
            <button type="button" className={secondary} onClick={onDismiss}>
              Close
            </button>
            {state.canRetry && (
              <button type="button" className={primary} onClick={onInstall}>
                Try again
              </button>
            )}
          </div>
        </Centred>
      );
    case "available":
      return (
        <div className="flex min-h-0 flex-1 flex-col gap-3">
          <div className="flex items-start gap-3">
            <Download size={24} className="mt-0.5 shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
            <div>
              <h1 className="text-lg font-semibold">Update to {state.version}</h1>
              <p className="text-sm text-zinc-500 dark:text-zinc-400">You're on {state.currentVersion}</p>
            </div>
          </div>
          <div data-testid="release-notes" className="min-h-0 flex-1 overflow-y-auto rounded-md border border-zinc-200 p-3 select-text dark:border-zinc-800">
            <ReleaseNotes notes={state.notes} />
          </div>
          <div className="flex justify-end gap-2">
            <button type="button" className={secondary} onClick={onDismiss}>
              Later
            </button>
            <button type="button" className={primary} onClick={onInstall}>
              Install and restart
            </button>
          </div>
        </div>
      );
    case "installing": {
      const percent = progressPercent(state.downloaded, state.total);
      return (
        <div className="flex flex-1 flex-col justify-center gap-3">
          <h1 className="text-lg font-semibold">Installing {state.version}…</h1>
          <div className="h-1 overflow-hidden rounded-full bg-zinc-200 dark:bg-zinc-800">
            <div data-testid="update-progress" className="h-full bg-sky-600 transition-[width]" style={{ width: `${percent}%` }} />
          </div>
          <p className="text-sm text-zinc-500 dark:text-zinc-400">{progressText(state.downloaded, state.total)}</p>
          <p className="text-sm text-zinc-500 dark:text-zinc-400">The app will restart automatically when the install finishes.</p>
          <div className="flex justify-end">
            {/* Once the download is in, checking and installing it are too short to stop halfway. */}
            <button type="button" className={secondary} disabled={state.finished || state.cancelling} onClick={onCancel}>
              {state.cancelling ? "Cancelling…" : "Cancel"}
            </button>
          </div>
        </div>
      );
    }
    case "installed":
      return (
        <Centred>
          <CircleCheck size={28} className="text-emerald-600 dark:text-emerald-400" aria-hidden />
          <p className="font-medium">{state.version} is installed.</p>
          <p className="text-sm text-zinc-500 dark:text-zinc-400">{state.message} The update takes effect at the next start.</p>
          <button type="button" className={secondary} onClick={onDismiss}>
            Close
          </button>
        </Centred>
      );
  }
}
