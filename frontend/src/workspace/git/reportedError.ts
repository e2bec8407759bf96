/**
 * A failure that was already shown to the user (the drafts' own save toast, the stash toast);
 * whoever catches it adds no second message.
 */
export class ReportedError extends Error {
  constructor(
    message: string,
    readonly reason?: unknown,
  ) {
    super(message);
    this.name = "ReportedError";
  }
}
