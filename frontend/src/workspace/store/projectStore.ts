// One project window's store: the state cell, the sections that each own a slice of it (the
// tree, the pages and their drafts, saving, the close guard, following the disk, git, the layout;
// toasts go to the window's queue), the drafts kept through an end by a signal, and the wiring
// between them. Views read their slice with `useWorkspaceSlice` and call the operations below;
// none of them keeps page state of its own. The operations only hand over to the section that
// does the work.
import { reveal_path } from "../../native/commands";
import type { GitStatusEntry, ProjectInfo, SyncStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";
import type { ToastKind, ToastOptions } from "../../ui/toastRecord";
import { notifyIfBackground } from "../../shell/notify";
import { docsFolderPath, type FrontMatterFields } from "../pageText";
import { createSketchImportResolver, type SketchImportResolver } from "../sketch";
import { CloseGuardSection, initialCloseGuardSlice, type LeaveDestination } from "./closeGuardSection";
import { DiskSection } from "./diskSection";
import { DraftKeeping } from "./draftKeeping";
import type { Drafts } from "./drafts";
import { GitSection, initialGitSlice } from "./gitSection";
import { createGitSync, type GitSync } from "./gitSync";
import { initialLayoutSlice, LayoutSection } from "./layoutSection";
import { readLayoutPrefs, type EditorFlavour } from "./layoutPrefs";
import { initialPagesSlice, PagesSection } from "./pagesSection";
import { initialSavingSlice, SavingSection } from "./savingSection";
import { sectionCell, StateCell, type Patch, type WorkspaceSource } from "./stateCell";
import { ToastSection } from "./toastSection";
import { initialTreeSlice, TreeSection, type NewPageTarget } from "./treeSection";
import { initialState, type WorkspaceState } from "./workspaceState";

export { unsavedMessage } from "./closeGuardSection";
export { DOCS_CHANGED_GATHER_MS } from "./diskSection";
export { SYNC_INTERVAL_MS } from "./gitSection";
export { changedOnDiskMessage } from "./savingSection";
export type { NewPageTarget } from "./treeSection";

export class ProjectStore implements WorkspaceSource {
  private readonly cell: StateCell;
  private readonly toasts: ToastSection;
  private readonly layout: LayoutSection;
  private readonly pages: PagesSection;
  private readonly saving: SavingSection;
  private readonly tree: TreeSection;
  private readonly closeGuard: CloseGuardSection;
  private readonly keeping: DraftKeeping;
  private readonly gitState: GitSection;
  private readonly disk: DiskSection;
  private importResolver: SketchImportResolver | null;
  /** The git operations of the window (publishing with a pull, merges). */
  readonly git: GitSync;

  constructor(project: ProjectInfo) {
    const root = project.root;
    const prefs = readLayoutPrefs();
    this.cell = new StateCell(initialState(project, prefs));
    const cell = this.cell;
    const toast = (message: string, kind: ToastKind, options?: ToastOptions) => this.toasts.show(message, kind, options);
    this.toasts = new ToastSection();
    this.layout = new LayoutSection(sectionCell(cell, initialLayoutSlice(prefs)));
    this.pages = new PagesSection(sectionCell(cell, initialPagesSlice()), root);
    this.gitState = new GitSection(sectionCell(cell, initialGitSlice()), root, { subscribe: cell.subscribe });
    this.saving = new SavingSection(sectionCell(cell, initialSavingSlice()), {
      root,
      pages: this.pages,
      toast,
      refreshStatus: () => void this.gitState.statusRefresh(),
    });
    this.tree = new TreeSection(sectionCell(cell, initialTreeSlice()), { root, pages: this.pages, toast });
    this.closeGuard = new CloseGuardSection(sectionCell(cell, initialCloseGuardSlice()), {
      saveAllDrafts: () => this.saving.saveAllDrafts(),
      dropAllDrafts: () => this.pages.dropAllDrafts(),
      takePendingEdits: () => this.pages.takePendingEdits(),
    });
    this.keeping = new DraftKeeping({
      root,
      state: cell.getSnapshot,
      subscribe: cell.subscribe,
      takePendingEdits: () => this.pages.takePendingEdits(),
      restoreDrafts: (kept) => this.pages.restoreDrafts(kept),
      toast,
    });
    this.importResolver = createSketchImportResolver(root);
    this.disk = new DiskSection({
      root,
      reload: async () => {
        this.importResolver?.clearCache();
        this.pages.rereadSelected();
        await this.refreshAll();
      },
    });
    this.git = createGitSync({
      projectRoot: root,
      displayName: project.display_name,
      saveAllDrafts: () => this.saving.saveAllDrafts(),
      refreshStatus: () => this.gitState.statusRefresh(),
      refreshSync: (fetch) => this.gitState.syncRefresh(fetch),
      reloadDocs: () => this.tree.loadDocs(),
      toast: (message, kind, options) => this.toasts.show(message, kind, options),
      notify: (title, body, force) => void notifyIfBackground(title, body, force),
      merge: () => this.gitState.merge(),
      setMerge: (patch) => this.gitState.setMerge(patch),
      currentPage: () => this.pages.currentPage(),
      pageWritten: (path, text) => this.pages.markWritten(path, text),
      openForResolving: (path) => {
        this.pages.select(path);
        this.layout.setFlavour("rich");
        this.layout.setEditMode(true);
      },
      heldStash: () => this.cell.getSnapshot().heldStash,
      setHeldStash: (held) => this.gitState.setHeldStash(held),
      checkHeldStash: () => this.gitState.checkHeldStash(),
    });
  }

  get root(): string {
    return this.cell.getSnapshot().project.root;
  }

  getSnapshot = (): WorkspaceState => this.cell.getSnapshot();

  subscribe = (listener: () => void): (() => void) => this.cell.subscribe(listener);

  /** Replaces part of the state directly; for tests and driven runs, never for views. */
  update(patch: Patch<WorkspaceState>): void {
    this.cell.update(patch);
  }

  /** The mount sequence; the returned function undoes it (unmount, or another root). */
  start(): () => void {
    const stops = [
      this.disk.start(this.tree.loadDocs()),
      this.gitState.start(),
      this.layout.start(),
      this.closeGuard.start(),
      this.keeping.start(),
    ];
    return () => stops.forEach((stop) => stop());
  }

  // ---- The tree -------------------------------------------------------------------------

  loadDocs(): Promise<void> {
    return this.tree.loadDocs();
  }

  treeChanged(select: string | null): Promise<void> {
    return this.tree.treeChanged(select);
  }

  createPage(target: NewPageTarget, title: string): Promise<string> {
    return this.tree.createPage(target, title);
  }

  uncommittedFiles(relPath: string): Promise<GitStatusEntry[]> {
    return this.tree.uncommittedFiles(relPath);
  }

  deletePage(relPath: string): Promise<void> {
    return this.tree.deletePage(relPath);
  }

  movePage(srcRel: string, destParentRel: string, destPosition: number): Promise<void> {
    return this.tree.movePage(srcRel, destParentRel, destPosition);
  }

  // ---- Pages ----------------------------------------------------------------------------

  select(path: string): void {
    this.pages.select(path);
  }

  changeText(text: string, path?: string): void {
    this.pages.changeText(text, path);
  }

  setPendingEdits(flush: (() => void) | null): void {
    this.pages.setPendingEdits(flush);
  }

  changeBody(body: string): void {
    this.pages.changeBody(body);
  }

  changeFields(fields: FrontMatterFields): void {
    this.pages.changeFields(fields);
  }

  rememberScroll(path: string, offset: number): void {
    this.pages.rememberScroll(path, offset);
  }

  scrollOffset(path: string): number {
    return this.pages.scrollOffset(path);
  }

  setOpenConflictBlocks(count: number): void {
    this.pages.setOpenConflictBlocks(count);
  }

  /** Every draft as it stands, for handlers that need to count or list them. */
  get drafts(): Drafts {
    return this.cell.getSnapshot().drafts;
  }

  // ---- Saving ---------------------------------------------------------------------------

  save(): Promise<void> {
    return this.saving.save();
  }

  saveAllDrafts(): Promise<boolean> {
    return this.saving.saveAllDrafts();
  }

  answerChangedOnDisk(overwrite: boolean): void {
    this.saving.answerChangedOnDisk(overwrite);
  }

  // ---- The unsaved-changes guard --------------------------------------------------------

  guard(destination: LeaveDestination, proceed: () => void): void {
    this.closeGuard.guard(destination, proceed);
  }

  promptSave(): Promise<void> {
    return this.closeGuard.promptSave();
  }

  promptDontSave(): void {
    this.closeGuard.promptDontSave();
  }

  promptCancel(): void {
    this.closeGuard.promptCancel();
  }

  // ---- Git and the disk -----------------------------------------------------------------

  statusRefresh(): Promise<void> {
    return this.gitState.statusRefresh();
  }

  syncRefresh(fetch: boolean): Promise<SyncStatus | null> {
    return this.gitState.syncRefresh(fetch);
  }

  /** The user's Sync: fetches, and offers the pull dialog whenever the branch is behind. */
  syncNow(): Promise<SyncStatus | null> {
    return this.gitState.syncRefresh(true, true);
  }

  /** The status bar's publish dialog opened or closed. */
  setPublishDialogOpen(open: boolean): void {
    this.gitState.setPublishDialogOpen(open);
  }

  /** The page list, the status and the sync state (without fetching), all at once. */
  async refreshAll(): Promise<void> {
    await Promise.all([this.tree.loadDocs(), this.gitState.statusRefresh(), this.gitState.syncRefresh(false)]);
  }

  docsChanged(): void {
    this.disk.docsChanged();
  }

  /** The sketch import resolver of this root. */
  setImportResolver(resolver: SketchImportResolver | null): void {
    this.importResolver = resolver;
  }

  getImportResolver(): SketchImportResolver | null {
    return this.importResolver;
  }

  // ---- Layout and mode ------------------------------------------------------------------

  toggleEdit(): void {
    this.layout.toggleEdit();
  }

  setFlavour(flavour: EditorFlavour): void {
    this.layout.setFlavour(flavour);
  }

  toggleSidebar(): void {
    this.layout.toggleSidebar();
  }

  setWindowWidth(width: number): void {
    this.layout.setWindowWidth(width);
  }

  closeOverlays(): void {
    this.layout.closeOverlays();
  }

  toggleRightPanel(): void {
    this.layout.toggleRightPanel();
  }

  setSidebarWidth(width: number): void {
    this.layout.setSidebarWidth(width);
  }

  resetSidebarWidth(): void {
    this.layout.resetSidebarWidth();
  }

  dismissRail(): void {
    this.layout.dismissRail();
  }

  // ---- Toasts and the file manager ------------------------------------------------------

  showToast(message: string, kind: ToastKind = "info", options?: ToastOptions): void {
    this.toasts.show(message, kind, options);
  }

  async revealDocsFolder(): Promise<void> {
    try {
      await reveal_path(docsFolderPath(this.root));
    } catch (error) {
      this.showToast(`Couldn't open file manager: ${errorText(error)}`, "error");
    }
  }
}
