// One git action at a time per window. A second request (a double click, a menu publish while a
// pull runs) waits for the first to finish instead of racing it on the same working tree.

let tail: Promise<unknown> = Promise.resolve();

export function runGitWork<T>(work: () => Promise<T>): Promise<T> {
  const run = tail.then(work);
  tail = run.then(
    () => undefined,
    () => undefined,
  );
  return run;
}

let tickets = 0;

/** A name for one push or pull of this window, by which Cancel stops it. */
export function newGitTicket(): string {
  tickets += 1;
  return `${Date.now().toString(36)}-${tickets}`;
}
