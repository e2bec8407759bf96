import { CloudDownload, FolderOpen, Pin, type LucideIcon } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import logo from "../assets/verdalune-logo.png";
import { listenMenu, MENU, subscription } from "../native/events";
import { startWindowDrag } from "../shell/dragRegion";
import { ThemeToggle } from "../theme/ThemeToggle";
import { AccountBar } from "./cloud/AccountBar";
import { CliInstallDialog } from "./cloud/CliInstallDialog";
import { CloudCloneDialog } from "./cloud/CloudCloneDialog";
import { useCloudAccount } from "./cloud/useCloudAccount";
import { InitPrompt } from "./InitPrompt";
import { PinnedProjectCard } from "./PinnedProjectCard";
import { RecentRow } from "./RecentRow";
import { useStartScreen } from "./useStartScreen";

const code = "rounded bg-zinc-200/70 px-1 font-mono text-[0.9em] dark:bg-zinc-800";

/** A text for the notice from outside the start screen (a failed menu action); a new id shows it. */
export interface StartNotice {
  id: number;
  text: string;
}

export function ProjectPicker({ notice = null }: { notice?: StartNotice | null }) {
  const screen = useStartScreen();
  const pinned = screen.recents.filter((entry) => entry.pinned);
  const unpinned = screen.recents.filter((entry) => !entry.pinned);
  const { setMessage, checkFolder } = screen;
  const cloud = useCloudAccount(setMessage);
  const [installOpen, setInstallOpen] = useState(false);
  const [cloneOpen, setCloneOpen] = useState(false);
  const signedIn = cloud.account?.status === "logged_in";

  useEffect(() => {
    if (notice) setMessage(notice.text);
  }, [notice, setMessage]);

  // The menu's "Open from Cloud…" opens the dialog whatever the account says; the dialog then
  // reports its own failure.
  useEffect(
    () =>
      subscription(() =>
        listenMenu(MENU.openCloud, () => {
          setMessage(null);
          setCloneOpen(true);
        }),
      ),
    [setMessage],
  );

  return (
    <div className="flex h-full flex-col">
      <header
        onMouseDown={startWindowDrag}
        className="flex h-11 shrink-0 items-center border-b border-zinc-200 pr-3 select-none dark:border-zinc-800"
      >
        <div className="w-[var(--traffic-light-w)] shrink-0" />
        <span className="flex-1 text-sm font-medium text-zinc-600 dark:text-zinc-300">Verdalune Docs</span>
        <ThemeToggle />
      </header>

      <main className="flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-3xl flex-col gap-6 px-6 py-10">
          <div className="flex items-center gap-4">
            <img src={logo} alt="" width={56} height={56} draggable={false} className="h-14 w-14" />
            <div>
              <h1 className="text-2xl font-semibold tracking-tight">Verdalune Docs</h1>
              <p className="text-sm text-zinc-500 dark:text-zinc-400">
                Open a project folder to browse its <code className={code}>.project/docs/</code> tree.
              </p>
            </div>
          </div>

          <AccountBar
            account={cloud.account}
            polling={cloud.polling}
            onSignIn={() => void cloud.signIn()}
            onSignOut={() => void cloud.signOut()}
            onCancelPolling={cloud.cancelPolling}
            onInstall={() => setInstallOpen(true)}
          />

          <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
            <BigButton icon={FolderOpen} title="Open folder…" onClick={() => void screen.openFolder()}>
              A local clone with <code className={code}>.git</code> and <code className={code}>.project/</code>.
            </BigButton>
            <BigButton
              icon={CloudDownload}
              title="Open from cloud…"
              disabled={!signedIn}
              onClick={() => {
                setMessage(null);
                setCloneOpen(true);
              }}
              hint={signedIn ? "Browse projects from Verdalune Cloud" : "Sign in to browse cloud projects"}
            >
              Clone a project from Verdalune Cloud.
            </BigButton>
          </div>

          {screen.initPrompt && (
            <InitPrompt
              prompt={screen.initPrompt}
              busy={screen.initBusy}
              onInit={() => void screen.initDocs()}
              onDismiss={screen.dismissInit}
            />
          )}

          {screen.message && (
            <div
              role="alert"
              className="rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900 dark:border-amber-800 dark:bg-amber-950/50 dark:text-amber-200"
            >
              {screen.message}
            </div>
          )}

          {pinned.length > 0 && (
            <section aria-labelledby="pinned-heading">
              <h2 id="pinned-heading" className={sectionHeading}>
                <Pin size={12} aria-hidden />
                Pinned
              </h2>
              <ul className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3">
                {pinned.map((entry) => (
                  <PinnedProjectCard
                    key={entry.path}
                    entry={entry}
                    status={screen.statuses.get(entry.path)}
                    opening={screen.opening === entry.path}
                    onOpen={() => void screen.openEntry(entry)}
                    onUnpin={() => screen.togglePin(entry)}
                  />
                ))}
              </ul>
            </section>
          )}

          {unpinned.length > 0 && (
            <section aria-labelledby="recent-heading">
              <h2 id="recent-heading" className={sectionHeading}>
                Recent
              </h2>
              <ul className="-mx-3 flex flex-col">
                {unpinned.map((entry) => (
                  <RecentRow
                    key={entry.path}
                    entry={entry}
                    status={screen.statuses.get(entry.path)}
                    opening={screen.opening === entry.path}
                    onOpen={() => void screen.openEntry(entry)}
                    onTogglePin={() => screen.togglePin(entry)}
                    onRemove={() => screen.removeEntry(entry)}
                  />
                ))}
              </ul>
            </section>
          )}
        </div>
      </main>
      <CliInstallDialog open={installOpen} onClose={() => setInstallOpen(false)} onInstalled={cloud.reload} />
      <CloudCloneDialog
        open={cloneOpen}
        onClose={() => setCloneOpen(false)}
        onCloned={(path) => void checkFolder(path, "clone")}
        onError={setMessage}
      />
    </div>
  );
}

const sectionHeading =
  "mb-2 flex items-center gap-1.5 text-xs font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400";

interface BigButtonProps {
  icon: LucideIcon;
  title: string;
  hint?: string;
  disabled?: boolean;
  onClick?: () => void;
  children: ReactNode;
}

function BigButton({ icon: Icon, title, hint, disabled, onClick, children }: BigButtonProps) {
  return (
    <button
      type="button"
      title={hint}
      disabled={disabled}
      onClick={onClick}
      className="flex items-start gap-3 rounded-xl border border-zinc-200 bg-white p-4 text-left shadow-sm hover:border-sky-400 hover:bg-sky-50/50 disabled:cursor-not-allowed disabled:opacity-50 disabled:hover:border-zinc-200 disabled:hover:bg-white dark:border-zinc-800 dark:bg-zinc-900 dark:hover:border-sky-600 dark:hover:bg-sky-950/30 dark:disabled:hover:border-zinc-800 dark:disabled:hover:bg-zinc-900"
    >
      <Icon size={20} className="mt-0.5 shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
      <span>
        <span className="block font-medium">{title}</span>
        <span className="mt-0.5 block text-xs text-zinc-500 dark:text-zinc-400">{children}</span>
      </span>
    </button>
  );
}
