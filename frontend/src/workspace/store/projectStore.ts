// The state of one project window and every step that changes it: loading the tree, reading,
// editing and saving pages, the unsaved-changes guard, following changes on disk and the git
// refresh schedule. Views read snapshots through `useWorkspace` and call these operations; none
// of them keeps page state of its own. The git work of the window (publishing with a pull,
// merges) lives in `gitSync`, which this store hosts: it lends it the drafts, the refreshes and
// the toast.
import { bridge } from "../../native/bridge";
import {
  create_doc,
  create_subpage,
  delete_doc,
  git_last_commit,
  git_merge_state,
  git_status,
  git_sync_status,
  list_docs,
  move_doc,
  read_doc,
  reveal_path,
  unwatch_project,
  watch_project,
  write_doc,
} from "../../native/commands";
import { listenEvent, subscription } from "../../native/events";
import type { DocEntry, ProjectInfo, SyncStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";
import { makeToast, type ToastKind } from "../../ui/toastRecord";
import { docsFolderPath } from "../pageText/docPaths";
import { parseFrontMatter, serializeFrontMatter, type FrontMatterFields } from "../pageText/frontMatter";
import { displayedText, isEditable } from "./derived";
import type { WorkspaceImportResolver } from "../sketchImports";
import { createSketchImportResolver } from "../sketch/importResolver";
import { getActiveSketchEditor, subscribeActiveSketchEditor } from "../../sketch/activeSketchEditor";
import { notifyIfBackground } from "../../shell/notify";
import { createGitSync, type GitSync } from "./gitSync";
import { applyEdit, dropRemovedDrafts, rekeyDrafts, renamesOfMove, type Drafts } from "./drafts";
import { clampSidebarWidth, readLayoutPrefs, SIDEBAR_DEFAULT, writeLayoutPref, type EditorFlavour } from "./layoutPrefs";
import { initialState, type LeaveDestination, type WorkspaceState } from "./workspaceState";

export const SYNC_INTERVAL_MS = 900_000;
/** A burst of change events (a move renames many files) is gathered into one reload. */
export const DOCS_CHANGED_GATHER_MS = 40;

/** Where a new page goes: the top level, inside a folder entry, or below a page. */
export type NewPageTarget = { kind: "top" } | { kind: "dir"; entry: DocEntry } | { kind: "page"; entry: DocEntry };

export function unsavedMessage(count: number): string {
  return count === 1 ? "1 doc has unsaved changes." : `${count} docs have unsaved changes.`;
}

export function changedOnDiskMessage(path: string): string {
  return `${path} changed on disk since you started editing.`;
}

function firstPage(docs: readonly DocEntry[]): string | null {
  const index = docs.find((entry) => entry.rel_path === "index.md" && !entry.is_dir);
  return (index ?? docs.find((entry) => !entry.is_dir))?.rel_path ?? null;
}

/**
 * The window stays after all: a restart waiting for it to close (after an update) stops, and the
 * program keeps running.
 */
function reportCloseGivenUp(): void {
  bridge()
    .window.reportCloseCancelled()
    .catch((error: unknown) => console.warn("could not report the kept window:", error));
}

export class ProjectStore {
  private state: WorkspaceState;
  private readonly listeners = new Set<() => void>();
  private readonly scrollOffsets = new Map<string, number>();
  private readSeq = 0;
  private readonly savingPaths = new Set<string>();
  private proceedAfterPrompt: (() => void) | null = null;
  private answerDiskConflict: ((overwrite: boolean) => void) | null = null;
  private reloadTimer: ReturnType<typeof setTimeout> | null = null;
  private reloading = false;
  private reloadAgain = false;
  private importResolver: WorkspaceImportResolver | null = null;
  readonly git: GitSync;

  constructor(project: ProjectInfo) {
    this.state = initialState(project, readLayoutPrefs());
    this.importResolver = createSketchImportResolver(project.root);
    this.git = createGitSync({
      projectRoot: project.root,
      displayName: project.display_name,
      saveAllDrafts: () => this.saveAllDrafts(),
      refreshStatus: () => this.statusRefresh(),
      refreshSync: (fetch) => this.syncRefresh(fetch),
      reloadDocs: () => this.loadDocs(),
      toast: (message, kind, duration) => this.update({ toast: makeToast(message, kind, duration) }),
      notify: (title, body, force) => void notifyIfBackground(title, body, force),
      merge: () => this.state.merge,
      setMerge: (patch) => this.update((s) => ({ merge: { ...s.merge, ...patch } })),
      currentPage: () => {
        const text = displayedText(this.state);
        const path = this.state.selected;
        return path !== null && text !== null && isEditable(this.state) ? { path, text } : null;
      },
      pageWritten: (path, text) => this.markWritten(path, text),
      openForResolving: (path) => {
        this.select(path);
        this.setFlavour("rich");
        this.update({ editMode: true });
      },
    });
  }

  get root(): string {
    return this.state.project.root;
  }

  getSnapshot = (): WorkspaceState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** Replaces part of the state and tells every view. */
  update(patch: Partial<WorkspaceState> | ((state: WorkspaceState) => Partial<WorkspaceState>)): void {
    const changes = typeof patch === "function" ? patch(this.state) : patch;
    this.state = { ...this.state, ...changes };
    for (const listener of [...this.listeners]) listener();
  }

  // ---- Mount ----------------------------------------------------------------------------

  /** The mount sequence; the returned function undoes it (unmount, or another root). */
  start(): () => void {
    const root = this.root;
    // The page commands of a project run one after another, and setting up the watcher walks
    // the whole docs tree: it is asked for once the first page's read is on its way, so a large
    // project shows its first page without waiting for it.
    void this.loadDocs().then(() =>
      watch_project(root).catch(() => {
        // Without a watcher the tree follows only this window's own changes.
      }),
    );
    const timers = [
      setTimeout(() => void this.statusRefresh(), 0),
      setTimeout(() => void this.syncRefresh(false), 50),
      setTimeout(() => {
        void this.syncRefresh(true);
        interval = setInterval(() => void this.syncRefresh(true), SYNC_INTERVAL_MS);
      }, 400),
    ];
    let interval: ReturnType<typeof setInterval> | undefined;
    git_merge_state(root).then(
      (merge) => {
        if (merge.in_progress && merge.conflicting_files.length > 0) {
          this.update((s) => ({
            merge: { ...s.merge, conflictingFiles: merge.conflicting_files, resolved: [], conflictListOpen: true },
          }));
        }
      },
      () => {
        // Without an answer there is no merge to show; the next pull or publish finds it.
      },
    );
    const stopListening = subscription(() => listenEvent("docs:changed", () => this.docsChanged()));
    const followSketchEditor = () => {
      const id = getActiveSketchEditor();
      this.update((s) => ({ sketchEditor: id, railDismissed: id !== null && id !== s.sketchEditor ? false : s.railDismissed }));
    };
    followSketchEditor();
    const stopFollowing = subscribeActiveSketchEditor(followSketchEditor);
    const stopCloseGuard = subscription(() =>
      bridge().window.onCloseRequested((event) => {
        if (this.state.drafts.size === 0) return;
        event.preventDefault();
        this.guard("quit", () => void bridge().window.destroy().catch(() => {}));
      }),
    );
    return () => {
      timers.forEach(clearTimeout);
      if (interval !== undefined) clearInterval(interval);
      if (this.reloadTimer !== null) clearTimeout(this.reloadTimer);
      this.reloadTimer = null;
      stopListening();
      stopFollowing();
      stopCloseGuard();
      unwatch_project(root).catch(() => {
        // The watcher ends with the window in any case.
      });
    };
  }

  /** The sketch rail's back button: the right panel shows the page properties again. */
  dismissRail(): void {
    this.update({ railDismissed: true });
  }

  /** The sketch import resolver of this root. */
  setImportResolver(resolver: WorkspaceImportResolver | null): void {
    this.importResolver = resolver;
  }

  getImportResolver(): WorkspaceImportResolver | null {
    return this.importResolver;
  }

  // ---- The tree -------------------------------------------------------------------------

  private async fetchDocs(): Promise<DocEntry[]> {
    try {
      return await list_docs(this.root);
    } catch {
      // An unreadable tree shows as an empty one; the next change on disk tries again.
      return [];
    }
  }

  async loadDocs(): Promise<void> {
    const docs = await this.fetchDocs();
    this.applyDocs(docs);
  }

  private applyDocs(docs: DocEntry[]): void {
    const first = this.state.selected === null ? firstPage(docs) : null;
    this.update({ docs, loading: false });
    if (first !== null && this.state.selected === null) this.select(first);
  }

  /** After a tree change: reload the list, then select the given page. */
  async treeChanged(select: string | null): Promise<void> {
    await this.loadDocs();
    if (select !== null) this.select(select);
  }

  async createPage(target: NewPageTarget, title: string): Promise<string> {
    const root = this.root;
    const created =
      target.kind === "top"
        ? await create_doc(root, "", title)
        : target.kind === "dir"
          ? await create_doc(root, target.entry.rel_path.replace(/\/+$/, ""), title)
          : await create_subpage(root, target.entry.rel_path, title);
    await this.treeChanged(created);
    return created;
  }

  /** Deletes a page or folder; the drafts of everything it removed go with it. */
  async deletePage(relPath: string): Promise<void> {
    const removed = await delete_doc(this.root, relPath);
    this.update((s) => ({ drafts: dropRemovedDrafts(s.drafts, removed) }));
    await this.treeChanged(null);
  }

  /** Moves a page; every draft whose file the move renamed follows it. */
  async movePage(srcRel: string, destParentRel: string, destPosition: number): Promise<void> {
    const before = this.state.docs;
    let answer: string;
    try {
      answer = await move_doc(this.root, srcRel, destParentRel, destPosition);
    } catch (error) {
      console.error("[move_doc]", error);
      this.showToast(`Move failed: ${errorText(error)}`, "error");
      return;
    }
    const after = await this.fetchDocs();
    const rename = renamesOfMove(before, after, { src: srcRel, destParent: destParentRel, answer });
    this.update((s) => ({ drafts: rekeyDrafts(s.drafts, rename) }));
    this.applyDocs(after);
    this.select(answer);
  }

  // ---- Pages ----------------------------------------------------------------------------

  select(path: string): void {
    if (path === this.state.selected && this.state.saved?.path === path) return;
    this.update({ selected: path, openConflictBlocks: null });
    this.readSelected(path, false);
  }

  /**
   * Reads the selected page. A fresh selection shows nothing until its text arrives; a quiet
   * re-read (a change on disk) keeps showing the old text meanwhile and is dropped when a draft
   * was started in between.
   */
  private readSelected(path: string, quiet: boolean): void {
    const seq = ++this.readSeq;
    if (!quiet) this.update({ saved: { path, state: "loading", text: "", readId: seq } });
    const stillWanted = () =>
      seq === this.readSeq && this.state.selected === path && !(quiet && this.state.drafts.has(path));
    read_doc(this.root, path).then(
      (text) => {
        if (stillWanted()) this.update({ saved: { path, state: "ready", text, readId: seq } });
      },
      (error) => {
        if (!stillWanted()) return;
        const text = `> Failed to read ${path}: ${errorText(error)}`;
        this.update({ saved: { path, state: "failed", text, readId: seq } });
      },
    );
  }

  /**
   * A new full text from an editor or the properties panel. Taken only once the selected
   * page's own text has arrived and was read without failure, so no text is ever filed
   * under the wrong path and a failure text never becomes a draft.
   */
  changeText(text: string): void {
    const { selected, saved } = this.state;
    if (selected === null || !saved || saved.path !== selected || saved.state !== "ready") return;
    const drafts = applyEdit(this.state.drafts, selected, text, saved.text);
    if (drafts !== this.state.drafts) this.update({ drafts });
  }

  /** A new body from the rich editor; the front matter stays as the displayed text has it. */
  changeBody(body: string): void {
    const text = displayedText(this.state);
    if (text === null) return;
    this.changeText(serializeFrontMatter(parseFrontMatter(text).fields, body, text));
  }

  /** New front-matter fields from the properties panel; the body stays as it is. */
  changeFields(fields: FrontMatterFields): void {
    const text = displayedText(this.state);
    if (text === null) return;
    this.changeText(serializeFrontMatter(fields, parseFrontMatter(text).body, text));
  }

  rememberScroll(path: string, offset: number): void {
    this.scrollOffsets.set(path, offset);
  }

  scrollOffset(path: string): number {
    return this.scrollOffsets.get(path) ?? 0;
  }

  // ---- Saving ---------------------------------------------------------------------------

  /**
   * Answers whether the file still holds the text its draft started from; when it does not
   * (another program or a pull changed it), asks whether to overwrite it.
   */
  private async confirmOverwrite(path: string, base: string): Promise<boolean> {
    let onDisk: string | null;
    try {
      onDisk = await read_doc(this.root, path);
    } catch {
      // Gone or unreadable: writing would put back a file someone removed, so ask as well.
      onDisk = null;
    }
    if (onDisk === base) return true;
    this.answerDiskConflict?.(false);
    return new Promise<boolean>((resolve) => {
      this.answerDiskConflict = resolve;
      this.update({ diskConflict: { path, message: changedOnDiskMessage(path) } });
    });
  }

  /** "Overwrite" (true) or "Cancel" (false) in the changed-on-disk prompt. */
  answerChangedOnDisk(overwrite: boolean): void {
    const answer = this.answerDiskConflict;
    this.answerDiskConflict = null;
    this.update({ diskConflict: null });
    answer?.(overwrite);
  }

  /** The text is on disk now: it becomes the saved text, and its draft goes unless edited since. */
  private markWritten(path: string, text: string): void {
    this.update((s) => {
      const drafts = new Map(s.drafts);
      const draft = drafts.get(path);
      if (draft?.text === text) drafts.delete(path);
      else if (draft) drafts.set(path, { text: draft.text, base: text });
      const saved = s.saved?.path === path ? { ...s.saved, state: "ready" as const, text } : s.saved;
      return { drafts, saved };
    });
  }

  /** Saves the selected page's draft; one request writes the file at most once. */
  async save(): Promise<void> {
    const path = this.state.selected;
    if (path === null || !this.state.drafts.has(path) || this.savingPaths.has(path)) return;
    this.savingPaths.add(path);
    try {
      if (!(await this.confirmOverwrite(path, this.state.drafts.get(path)!.base))) return;
      const draft = this.state.drafts.get(path);
      if (!draft) return;
      try {
        await write_doc(this.root, path, draft.text);
      } catch (error) {
        this.showToast(`Save failed: ${errorText(error)}`, "error");
        return;
      }
      this.markWritten(path, draft.text);
      this.showToast(`Saved ${path}`, "success");
      void this.statusRefresh();
    } finally {
      this.savingPaths.delete(path);
    }
  }

  /**
   * Writes every draft in the order they were started. The first failure (or a refusal to
   * overwrite a file changed on disk) stops and answers false with every draft still in place.
   */
  async saveAllDrafts(): Promise<boolean> {
    const written: [string, string][] = [];
    for (const path of [...this.state.drafts.keys()]) {
      const draft = this.state.drafts.get(path);
      if (!draft) continue;
      let ok = await this.confirmOverwrite(path, draft.base);
      if (ok) {
        try {
          await write_doc(this.root, path, draft.text);
          written.push([path, draft.text]);
        } catch (error) {
          this.showToast(`Save failed for ${path}: ${errorText(error)}`, "error");
          ok = false;
        }
      }
      if (!ok) {
        // What was written is on disk now; its drafts stay, based on that text.
        this.update((s) => {
          const drafts = new Map(s.drafts);
          for (const [done, text] of written) {
            const kept = drafts.get(done);
            if (kept) drafts.set(done, { text: kept.text, base: text });
          }
          return { drafts };
        });
        return false;
      }
    }
    for (const [path, text] of written) this.markWritten(path, text);
    void this.statusRefresh();
    return true;
  }

  // ---- The unsaved-changes guard --------------------------------------------------------

  /** Runs `proceed` at once without drafts; otherwise asks first. */
  guard(destination: LeaveDestination, proceed: () => void): void {
    const count = this.state.drafts.size;
    if (count === 0) {
      proceed();
      return;
    }
    this.proceedAfterPrompt = proceed;
    this.update({ unsavedPrompt: { message: unsavedMessage(count), destination } });
  }

  private closePrompt(): (() => void) | null {
    const proceed = this.proceedAfterPrompt;
    this.proceedAfterPrompt = null;
    this.update({ unsavedPrompt: null });
    return proceed;
  }

  async promptSave(): Promise<void> {
    const quitting = this.state.unsavedPrompt?.destination === "quit";
    const proceed = this.closePrompt();
    if (await this.saveAllDrafts()) proceed?.();
    else if (quitting) reportCloseGivenUp();
  }

  promptDontSave(): void {
    const proceed = this.closePrompt();
    this.update({ drafts: new Map() });
    proceed?.();
  }

  promptCancel(): void {
    const quitting = this.state.unsavedPrompt?.destination === "quit";
    this.closePrompt();
    if (quitting) reportCloseGivenUp();
  }

  // ---- Git refreshes --------------------------------------------------------------------

  async statusRefresh(): Promise<void> {
    const root = this.root;
    const [status, last] = await Promise.all([
      git_status(root).catch(() => []),
      git_last_commit(root).catch(() => null),
    ]);
    this.update({
      statusMap: new Map(status.map((entry) => [entry.rel_path, entry.code])),
      changedFiles: status,
      lastCommit: last,
    });
  }

  /** Answers the new sync state, or null when git could not tell (the old one then stays). */
  async syncRefresh(fetch: boolean): Promise<SyncStatus | null> {
    let sync: SyncStatus;
    try {
      sync = await git_sync_status(this.root, fetch);
    } catch {
      return null;
    }
    this.update((s) => {
      const key = sync.upstream !== null && sync.behind > 0 ? `${sync.upstream}:${sync.behind}` : null;
      if (key === null || key === s.pullKey) return { sync };
      return { sync, pullKey: key, merge: { ...s.merge, pullDialogOpen: true } };
    });
    return sync;
  }

  /** The page list, the status and the sync state (without fetching), all at once. */
  async refreshAll(): Promise<void> {
    await Promise.all([this.loadDocs(), this.statusRefresh(), this.syncRefresh(false)]);
  }

  // ---- Changes on disk ------------------------------------------------------------------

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
      this.importResolver?.clearCache();
      const selected = this.state.selected;
      if (selected !== null && !this.state.drafts.has(selected)) this.readSelected(selected, true);
      await this.refreshAll();
    } finally {
      this.reloading = false;
      if (this.reloadAgain) this.docsChanged();
    }
  }

  // ---- Layout and mode ------------------------------------------------------------------

  toggleEdit(): void {
    this.update((s) => ({ editMode: !s.editMode }));
  }

  setFlavour(flavour: EditorFlavour): void {
    writeLayoutPref("flavour", flavour);
    this.update({ flavour });
  }

  toggleSidebar(): void {
    const sidebarCollapsed = !this.state.sidebarCollapsed;
    writeLayoutPref("sidebarCollapsed", sidebarCollapsed);
    this.update({ sidebarCollapsed });
  }

  toggleRightPanel(): void {
    const rightPanelCollapsed = !this.state.rightPanelCollapsed;
    writeLayoutPref("rightPanelCollapsed", rightPanelCollapsed);
    this.update({ rightPanelCollapsed });
  }

  setSidebarWidth(width: number): void {
    const sidebarWidth = clampSidebarWidth(Math.round(width));
    writeLayoutPref("sidebarWidth", sidebarWidth);
    this.update({ sidebarWidth });
  }

  resetSidebarWidth(): void {
    this.setSidebarWidth(SIDEBAR_DEFAULT);
  }

  // ---- Toasts and the file manager ------------------------------------------------------

  showToast(message: string, kind: ToastKind = "info"): void {
    this.update({ toast: makeToast(message, kind) });
  }

  dismissToast(): void {
    this.update({ toast: null });
  }

  async revealDocsFolder(): Promise<void> {
    try {
      await reveal_path(docsFolderPath(this.root));
    } catch (error) {
      this.showToast(`Couldn't open file manager: ${errorText(error)}`, "error");
    }
  }

  /** The rich editor's count of conflict blocks still open on the page it shows. */
  setOpenConflictBlocks(count: number): void {
    if (this.state.openConflictBlocks !== count) this.update({ openConflictBlocks: count });
  }

  /** Every draft as it stands, for views that need to count or list them. */
  get drafts(): Drafts {
    return this.state.drafts;
  }
}
