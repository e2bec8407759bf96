// The pages of the window: which one is selected, its text as read from disk, and the drafts of
// every page. A draft is the only copy of unsaved text: it follows its file through moves, goes
// with a deleted file, and is removed only by a save, by editing back to the saved text or by
// the user dropping it.
import { read_doc } from "../../native/commands";
import { errorText } from "../../shared/errorText";
import { nextTask } from "../../shared/nextTask";
import { extractHeadings, extractHeadingsInTurns, parseFrontMatter, serializeFrontMatter, type FrontMatterFields, type Heading } from "../pageText";
import { displayedText, isEditable } from "./derived";
import { applyEdit, dropRemovedDrafts, rekeyDrafts, type Draft, type Drafts } from "./drafts";
import type { SectionCell } from "./stateCell";

/** The selected page's text as last read from disk or saved. */
export interface SavedPage {
  path: string;
  /** "loading" until its text has arrived; "failed" holds the failure text, never editable. */
  state: "loading" | "ready" | "failed";
  text: string;
  /** Counts the reads, so a view can tell a fresh read (and restore the scroll offset). */
  readId: number;
  /** The headings of the text ("On this page"); null while a long text's are being found. */
  headings: Heading[] | null;
}

// Above this length (in characters) a page's text is taken in over tasks of its own, so input
// and painting get through between them: the bridge's answer, the page drawn with its text, then
// its headings, found a few milliseconds at a time. On a page of megabytes each of these took
// tens of milliseconds.
const TAKEN_IN_ONE_TASK = 200_000;

export interface PagesSlice {
  selected: string | null;
  saved: SavedPage | null;
  drafts: Drafts;
  /** The number of conflict blocks the rich editor last reported for the page it shows. */
  openConflictBlocks: number | null;
}

export const initialPagesSlice = (): PagesSlice => ({ selected: null, saved: null, drafts: new Map(), openConflictBlocks: null });

export class PagesSection {
  private readonly scrollOffsets = new Map<string, number>();
  private readSeq = 0;
  private pendingEdits: (() => void) | null = null;
  /**
   * Pages that changed on disk while they had a draft: read again once the draft goes. A save's
   * own change often arrives before the save's answer, and another program may write the file
   * right after it; without this, the page would show what was saved, not what is on disk.
   */
  private readonly changedUnderDraft = new Set<string>();

  constructor(
    private readonly cell: SectionCell<PagesSlice>,
    private readonly root: string,
  ) {}

  /**
   * The editor on screen lends the flush of the keys it has not reported yet (null when it
   * goes). It reports the text of a long page once typing pauses, not on every key.
   */
  setPendingEdits(flush: (() => void) | null): void {
    this.pendingEdits = flush;
  }

  /** Takes the editor's latest text into the drafts; everything that reads them calls it first. */
  takePendingEdits(): void {
    this.pendingEdits?.();
  }

  select(path: string): void {
    const { selected, saved } = this.cell.get();
    if (path === selected && saved?.path === path) return;
    // The keys typed into the page being left belong to it, not to the next one.
    this.takePendingEdits();
    this.cell.write({ selected: path, openConflictBlocks: null });
    this.readSelected(path, false);
  }

  /** After a change on disk: the selected page is read again unless it has a draft. */
  rereadSelected(): void {
    this.takePendingEdits();
    const { selected, drafts } = this.cell.get();
    if (selected === null) return;
    if (drafts.has(selected)) this.changedUnderDraft.add(selected);
    else this.readSelected(selected, true);
  }

  /**
   * Reads the selected page. A fresh selection shows nothing until its text arrives; a quiet
   * re-read (a change on disk) keeps showing the old text meanwhile and is dropped when a draft
   * was started in between.
   */
  private readSelected(path: string, quiet: boolean): void {
    const seq = ++this.readSeq;
    this.changedUnderDraft.delete(path);
    if (!quiet) this.cell.write({ saved: { path, state: "loading", text: "", readId: seq, headings: [] } });
    const stillWanted = () => {
      const state = this.cell.get();
      return seq === this.readSeq && state.selected === path && !(quiet && state.drafts.has(path));
    };
    const take = (text: string) => {
      if (!stillWanted()) return;
      if (text.length <= TAKEN_IN_ONE_TASK) {
        this.cell.write({ saved: { path, state: "ready", text, readId: seq, headings: extractHeadings(text) } });
        return;
      }
      // A quiet re-read keeps listing the headings it had until the new ones are found.
      const before = this.cell.get().saved;
      const kept = quiet && before?.path === path ? before.headings : null;
      this.cell.write({ saved: { path, state: "ready", text, readId: seq, headings: kept } });
      extractHeadingsInTurns(
        text,
        nextTask,
        () => this.cell.get().saved?.readId === seq,
        (headings) => {
          const saved = this.cell.get().saved;
          if (saved) this.cell.write({ saved: { ...saved, headings } });
        },
      );
    };
    read_doc(this.root, path).then(
      (text) => (text.length <= TAKEN_IN_ONE_TASK ? take(text) : nextTask(() => take(text))),
      (error) => {
        if (!stillWanted()) return;
        const text = `> Failed to read ${path}: ${errorText(error)}`;
        this.cell.write({ saved: { path, state: "failed", text, readId: seq, headings: [] } });
      },
    );
  }

  /**
   * A new full text from an editor or the properties panel. Taken only once the selected
   * page's own text has arrived and was read without failure, so no text is ever filed
   * under the wrong path and a failure text never becomes a draft. An editor names the page
   * its text belongs to (`path`), and a text for a page no longer selected is not taken.
   */
  changeText(text: string, path?: string): void {
    const { selected, saved, drafts } = this.cell.get();
    if (selected === null || !saved || saved.path !== selected || saved.state !== "ready") return;
    if (path !== undefined && path !== selected) return;
    const next = applyEdit(drafts, selected, text, saved.text);
    if (next !== drafts) this.cell.write({ drafts: next });
  }

  /** A new body from the rich editor; the front matter stays as the displayed text has it. */
  changeBody(body: string): void {
    this.takePendingEdits();
    const text = displayedText(this.cell.get());
    if (text === null) return;
    this.changeText(serializeFrontMatter(parseFrontMatter(text).fields, body, text));
  }

  /** New front-matter fields from the properties panel; the body stays as it is. */
  changeFields(fields: FrontMatterFields): void {
    this.takePendingEdits();
    const text = displayedText(this.cell.get());
    if (text === null) return;
    this.changeText(serializeFrontMatter(fields, parseFrontMatter(text).body, text));
  }

  /** The page shown now with the text on screen, when it can be edited. */
  currentPage(): { path: string; text: string } | null {
    this.takePendingEdits();
    const state = this.cell.get();
    const text = displayedText(state);
    return state.selected !== null && text !== null && isEditable(state) ? { path: state.selected, text } : null;
  }

  rememberScroll(path: string, offset: number): void {
    this.scrollOffsets.set(path, offset);
  }

  scrollOffset(path: string): number {
    return this.scrollOffsets.get(path) ?? 0;
  }

  /** The rich editor's count of conflict blocks still open on the page it shows. */
  setOpenConflictBlocks(count: number): void {
    this.cell.write({ openConflictBlocks: count });
  }

  // ---- What other sections do to the drafts ----------------------------------------------

  /** The text is on disk now: it becomes the saved text, and its draft goes unless edited since. */
  markWritten(path: string, text: string): void {
    this.cell.write((s) => {
      const drafts = new Map(s.drafts);
      const draft = drafts.get(path);
      if (draft?.text === text) drafts.delete(path);
      else if (draft) drafts.set(path, { text: draft.text, base: text });
      const saved = s.saved?.path === path ? { ...s.saved, state: "ready" as const, text } : s.saved;
      return { drafts, saved };
    });
    const { selected, drafts } = this.cell.get();
    if (selected === path && !drafts.has(path) && this.changedUnderDraft.has(path)) this.readSelected(path, true);
  }

  /** These texts are on disk now, but their drafts stay: each is based on what was written. */
  rebaseDrafts(written: readonly (readonly [path: string, text: string])[]): void {
    this.cell.write((s) => {
      const drafts = new Map(s.drafts);
      for (const [path, text] of written) {
        const kept = drafts.get(path);
        if (kept) drafts.set(path, { text: kept.text, base: text });
      }
      return { drafts };
    });
  }

  /**
   * Drafts kept while the program was not running come back; a page edited here since keeps
   * its own. Answers how many came back.
   */
  restoreDrafts(kept: readonly (readonly [path: string, draft: Draft])[]): number {
    let restored = 0;
    this.cell.write((s) => {
      const drafts = new Map(s.drafts);
      for (const [path, draft] of kept) {
        if (drafts.has(path) || draft.text === draft.base) continue;
        drafts.set(path, draft);
        restored++;
      }
      return restored > 0 ? { drafts } : {};
    });
    return restored;
  }

  /** "Don't Save": every draft goes. */
  dropAllDrafts(): void {
    this.cell.write({ drafts: new Map() });
  }

  /** A move renamed files: each draft follows its file. */
  renameDrafts(rename: (path: string) => string): void {
    this.takePendingEdits();
    this.cell.write((s) => ({ drafts: rekeyDrafts(s.drafts, rename) }));
  }

  /** A delete removed these paths (a trailing "/" for a folder): their drafts go with them. */
  dropDraftsOf(removed: readonly string[]): void {
    this.takePendingEdits();
    this.cell.write((s) => ({ drafts: dropRemovedDrafts(s.drafts, removed) }));
  }
}
