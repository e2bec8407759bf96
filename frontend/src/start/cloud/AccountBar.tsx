import { CircleUser, CloudOff, Download, LoaderCircle, LogIn, LogOut } from "lucide-react";
import type { ReactNode } from "react";
import type { CliAccountStatus } from "../../native/types";

interface Props {
  account: CliAccountStatus | undefined;
  polling: boolean;
  onSignIn: () => void;
  onSignOut: () => void;
  onCancelPolling: () => void;
  onInstall: () => void;
}

// One height in every state (a button, a spinner, a long text), so the cards below never move.
export const ACCOUNT_BAR_HEIGHT = "h-11";
const bar = `flex ${ACCOUNT_BAR_HEIGHT} shrink-0 items-center gap-2 overflow-hidden rounded-lg px-3 text-sm`;
const amber = `${bar} border border-amber-300 bg-amber-50 text-amber-900 dark:border-amber-800 dark:bg-amber-950/50 dark:text-amber-200`;
const plain = `${bar} border border-zinc-200 bg-white dark:border-zinc-800 dark:bg-zinc-900`;
const button =
  "ml-auto inline-flex shrink-0 items-center gap-1.5 rounded-md border border-zinc-300 px-2.5 py-1 text-xs font-medium hover:bg-zinc-100 dark:border-zinc-700 dark:hover:bg-zinc-800";

function BarButton({ icon, label, onClick }: { icon: ReactNode; label: string; onClick: () => void }) {
  return (
    <button type="button" onClick={onClick} className={button}>
      {icon}
      {label}
    </button>
  );
}

/** The sign-in state of Verdalune Cloud on the start screen. */
export function AccountBar({ account, polling, onSignIn, onSignOut, onCancelPolling, onInstall }: Props) {
  if (account === undefined) return <div className={ACCOUNT_BAR_HEIGHT} aria-hidden="true" data-testid="account-bar" />;

  if (polling) {
    return (
      <div data-testid="account-bar" className={`${bar} border border-sky-300 bg-sky-50 text-sky-900 dark:border-sky-800 dark:bg-sky-950/50 dark:text-sky-200`}>
        <LoaderCircle size={16} className="shrink-0 animate-spin" aria-hidden />
        <span className="min-w-0 truncate">Waiting for sign-in to finish in your browser…</span>
        <button type="button" onClick={onCancelPolling} className="ml-auto shrink-0 text-xs font-medium underline-offset-2 hover:underline">
          Cancel
        </button>
      </div>
    );
  }

  switch (account.status) {
    case "logged_in":
      return (
        <div data-testid="account-bar" className={plain}>
          <CircleUser size={16} className="shrink-0 text-emerald-600 dark:text-emerald-400" aria-hidden />
          <span className="min-w-0 truncate">
            Signed in as <span className="font-mono">@{account.handle ?? "you"}</span>
            {account.orgs.length > 0 && ` · ${account.orgs[0]}`}
          </span>
          <BarButton icon={<LogOut size={14} aria-hidden />} label="Sign out" onClick={onSignOut} />
        </div>
      );
    case "not_installed":
      return (
        <div data-testid="account-bar" className={amber}>
          <CloudOff size={16} className="shrink-0" aria-hidden />
          <span className="min-w-0 truncate" title="Verdalune CLI not installed — needed to open cloud projects.">
            Verdalune CLI not installed — needed to open cloud projects.
          </span>
          <BarButton icon={<Download size={14} aria-hidden />} label="Install" onClick={onInstall} />
        </div>
      );
    case "error":
      return (
        <div data-testid="account-bar" className={amber}>
          <CloudOff size={16} className="shrink-0" aria-hidden />
          <span className="min-w-0 truncate" title={`Verdalune CLI error: ${account.message}`}>
            Verdalune CLI error: {account.message}
          </span>
        </div>
      );
    default:
      return (
        <div data-testid="account-bar" className={plain}>
          <CloudOff size={16} className="shrink-0 text-zinc-400" aria-hidden />
          <span className="min-w-0 truncate text-zinc-600 dark:text-zinc-300">Not signed in to Verdalune Cloud</span>
          <BarButton icon={<LogIn size={14} aria-hidden />} label="Sign in" onClick={onSignIn} />
        </div>
      );
  }
}
