import { CloudDownload, FolderOpen, LoaderCircle, Search } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { bridge } from "../../native/bridge";
import { cli_repo_clone, cli_repo_list } from "../../native/commands";
import type { CloudRepo } from "../../native/types";
import { errorText } from "../../shared/errorText";
import { Dialog, DialogHeader } from "../../ui/Dialog";
import { visibleRepos } from "./cloneFilter";

interface Props {
  open: boolean;
  onClose: () => void;
  /** The folder the project was cloned into. */
  onCloned: (path: string) => void;
  /** A failure that closes the dialog (the list could not be loaded), for the start screen. */
  onError: (message: string) => void;
}

/** Lists the user's cloud projects and clones the chosen one into a folder the user picks. */
export function CloudCloneDialog({ open, onClose, onCloned, onError }: Props) {
  if (!open) return null;
  return <CloneDialogBody onClose={onClose} onCloned={onCloned} onError={onError} />;
}

function CloneDialogBody({ onClose, onCloned, onError }: Omit<Props, "open">) {
  const [repos, setRepos] = useState<CloudRepo[] | null>(null);
  const [loading, setLoading] = useState(true);
  const [filter, setFilter] = useState("");
  const [cloning, setCloning] = useState<string | null>(null);
  // A failed clone is shown here, where the user is looking; the dialog stays for another try.
  const [failure, setFailure] = useState<string | null>(null);
  const filterField = useRef<HTMLInputElement>(null);
  const live = useRef(true);
  const callbacks = useRef({ onClose, onError });
  callbacks.current = { onClose, onError };

  useEffect(() => {
    live.current = true;
    filterField.current?.focus();
    cli_repo_list().then(
      (list) => {
        if (!live.current) return;
        setRepos(list);
        setLoading(false);
      },
      (error) => {
        if (!live.current) return;
        setLoading(false);
        callbacks.current.onError(`Couldn't load cloud projects: ${errorText(error)}`);
        callbacks.current.onClose();
      },
    );
    return () => {
      live.current = false;
    };
  }, []);

  const clone = async (repo: CloudRepo) => {
    let folder: string | null;
    try {
      folder = await bridge().dialog.openFolder({ title: `Clone "${repo.name}" into…` });
    } catch (error) {
      if (live.current) setFailure(`Clone failed: ${errorText(error)}`);
      return;
    }
    if (folder === null || !live.current) return;
    setFailure(null);
    setCloning(repo.tolvash_repo_id);
    try {
      const path = await cli_repo_clone(repo.tolvash_repo_id, folder);
      if (!live.current) return;
      onCloned(path);
      onClose();
    } catch (error) {
      if (live.current) setFailure(`Clone failed: ${errorText(error)}`);
    } finally {
      if (live.current) setCloning(null);
    }
  };

  const busy = cloning !== null;
  const shown = repos ? visibleRepos(repos, filter) : [];
  const trimmed = filter.trim();

  return (
    <Dialog onDismiss={busy ? undefined : onClose} labelledBy="clone-title" initialFocus={filterField} className="max-h-[80vh] w-full max-w-[36rem]">
      <DialogHeader
        id="clone-title"
        icon={<CloudDownload size={18} className="text-sky-600 dark:text-sky-400" aria-hidden />}
        title="Open from cloud"
        onClose={onClose}
        closeDisabled={busy}
      />
      <div className="border-b border-zinc-200 px-4 py-2 dark:border-zinc-800">
        <label className="flex items-center gap-2 rounded-md border border-zinc-300 px-2 py-1.5 dark:border-zinc-700">
          <Search size={14} className="text-zinc-400" aria-hidden />
          <input
            ref={filterField}
            value={filter}
            onChange={(event) => setFilter(event.target.value)}
            placeholder="Filter projects…"
            aria-label="Filter projects"
            className="min-w-0 flex-1 bg-transparent outline-none"
          />
        </label>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-2">
        {loading ? (
          <p className="flex items-center justify-center gap-2 py-8 text-zinc-500">
            <LoaderCircle size={16} className="animate-spin" aria-hidden />
            Loading projects…
          </p>
        ) : shown.length === 0 ? (
          <p className="px-2 py-8 text-center text-zinc-500">
            {trimmed !== "" ? `No projects matching "${filter}".` : "No projects available — create one in the Verdalune web app."}
          </p>
        ) : (
          <ul className="flex flex-col">
            {shown.map((repo) => (
              <li key={repo.tolvash_repo_id}>
                <button
                  type="button"
                  disabled={busy}
                  onClick={() => void clone(repo)}
                  className="flex w-full items-center gap-3 rounded-md px-2 py-2 text-left hover:bg-zinc-100 disabled:cursor-default disabled:opacity-60 disabled:hover:bg-transparent dark:hover:bg-zinc-800"
                >
                  <FolderOpen size={16} className="shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate font-medium">{repo.name}</span>
                    <span className="block truncate font-mono text-xs text-zinc-500">{repo.tolvash_repo_id}</span>
                  </span>
                  {cloning === repo.tolvash_repo_id && <LoaderCircle size={16} className="shrink-0 animate-spin" aria-label="Cloning" />}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      {failure && (
        <p role="alert" className="mx-4 mb-2 rounded-md border border-red-300 bg-red-50 px-3 py-2 break-words text-red-800 dark:border-red-900 dark:bg-red-950/50 dark:text-red-200">
          {failure}
        </p>
      )}
      <footer className="border-t border-zinc-200 px-4 py-2 text-xs text-zinc-500 dark:border-zinc-800">
        {busy ? "Cloning… this can take a moment for large repos." : "Pick a project — you'll choose where to clone it next."}
      </footer>
    </Dialog>
  );
}
