// Following the disk: the docs folder is watched while the window shows the project, and every
// change under it reloads the page list and git state and re-reads the open page (unless it has
// a draft). A burst of change events (a move renames many files) is gathered into one reload.
import { listenEvent, subscription } from "../../native/events";
import { unwatch_project, watch_project } from "../../native/commands";

export const DOCS_CHANGED_GATHER_MS = 40;

export interface DiskNeeds {
  root: string;
  /** Everything that follows the files: the page list, git state, the open page, caches. */
  reload(): Promise<void>;
}

export class DiskSection {
  private reloadTimer: ReturnType<typeof setTimeout> | null = null;
  private reloading = false;
  private reloadAgain = false;

  constructor(private readonly needs: DiskNeeds) {}

  /**
   * Watches once `firstList` has settled and listens for changes, until the returned function
   * is called. The page commands of a project run one after another, and setting up the watcher
   * walks the whole docs tree: asked for after the first page list, a large project shows its
   * first page without waiting for it.
   */
  start(firstList: Promise<void>): () => void {
    const root = this.needs.root;
    void firstList.then(() =>
      watch_project(root).catch(() => {
        // Without a watcher the tree follows only this window's own changes.
      }),
    );
    const stopListening = subscription(() => listenEvent("docs:changed", () => this.docsChanged()));
    return () => {
      if (this.reloadTimer !== null) clearTimeout(this.reloadTimer);
      this.reloadTimer = null;
      stopListening();
      unwatch_project(root).catch(() => {
        // The watcher ends with the window in any case.
      });
    };
  }

  /** A change under some docs root. Bursts are gathered; the last event always gets its reload. */
  docsChanged(): void {
    if (this.reloading) {
      this.reloadAgain = true;
      return;
    }
    if (this.reloadTimer !== null) return;
    this.reloadTimer = setTimeout(() => {
      this.reloadTimer = null;
      void this.reloadFromDisk();
    }, DOCS_CHANGED_GATHER_MS);
  }

  private async reloadFromDisk(): Promise<void> {
    this.reloading = true;
    this.reloadAgain = false;
    try {
      await this.needs.reload();
    } finally {
      this.reloading = false;
      if (this.reloadAgain) this.docsChanged();
    }
  }
}
