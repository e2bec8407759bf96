// Undo and redo as document texts, with transactions that fold a gesture into one step.

export const DEFAULT_HISTORY_LIMIT = 100;

export class EditHistory {
  private readonly undoStack: string[] = [];
  private readonly redoStack: string[] = [];
  private depth = 0;
  private snapshot: string | undefined;
  readonly limit: number;

  constructor(limit = DEFAULT_HISTORY_LIMIT) {
    this.limit = Math.max(1, Math.floor(Number.isFinite(limit) ? limit : DEFAULT_HISTORY_LIMIT));
  }

  get canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  get canRedo(): boolean {
    return this.redoStack.length > 0;
  }

  get inTransaction(): boolean {
    return this.depth > 0;
  }

  /** Transactions begun and not yet committed. */
  get openLevels(): number {
    return this.depth;
  }

  /** The text from before the first uncommitted change of a gesture, when one is pending. */
  get pendingSnapshot(): string | undefined {
    return this.snapshot;
  }

  /** Ignored inside a transaction: the transaction records the whole of it when it ends. */
  record(before: string, after: string): void {
    if (this.depth > 0) return;
    this.snapshot = undefined;
    this.push(before, after);
  }

  /** Outside a transaction, an uncommitted change keeps the text it started from for a later commit. */
  holdSnapshot(text: () => string): void {
    if (this.snapshot === undefined) this.snapshot = text();
  }

  begin(current: () => string): void {
    if (this.depth === 0) this.holdSnapshot(current);
    this.depth++;
  }

  /** Ends one level; at the outermost one, records the change since the snapshot. */
  commit(current: string): void {
    if (this.depth > 0) this.depth--;
    if (this.depth > 0) return;
    const before = this.snapshot ?? current;
    this.snapshot = undefined;
    this.push(before, current);
  }

  /** The text to go back to, with the current text kept for redo. */
  undo(current: string): string | undefined {
    const text = this.undoStack.pop();
    if (text !== undefined) this.redoStack.push(current);
    return text;
  }

  redo(current: string): string | undefined {
    const text = this.redoStack.pop();
    if (text !== undefined) this.pushLimited(current);
    return text;
  }

  clear(): void {
    this.undoStack.length = 0;
    this.redoStack.length = 0;
    this.depth = 0;
    this.snapshot = undefined;
  }

  private push(before: string, after: string): void {
    if (before === after) return;
    this.pushLimited(before);
    this.redoStack.length = 0;
  }

  private pushLimited(text: string): void {
    this.undoStack.push(text);
    if (this.undoStack.length > this.limit) this.undoStack.splice(0, this.undoStack.length - this.limit);
  }
}
