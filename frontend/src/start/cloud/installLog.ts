// The log boxes of the install dialogs keep a bounded tail of npm's and the unpacker's output, so
// a chatty install cannot grow the page without end.

/** The Node.js unpacking log shows only its last lines. */
export const NODE_LOG_LINES = 30;
/** The npm log holds at most this many lines. */
export const NPM_LOG_LINES = 500;

/** Keeps the last `NODE_LOG_LINES - 1` lines and adds the new one. */
export function appendNodeLine(lines: readonly string[], line: string): string[] {
  return [...lines.slice(-(NODE_LOG_LINES - 1)), line];
}

/** Adds a line; once `NPM_LOG_LINES` are held, the oldest ones make room. */
export function appendNpmLine(lines: readonly string[], line: string): string[] {
  const kept = lines.length >= NPM_LOG_LINES ? lines.slice(-(NPM_LOG_LINES - 1)) : lines;
  return [...kept, line];
}

/** What the failed state shows of the log: its last lines. */
export function lastLines(lines: readonly string[]): string[] {
  return lines.slice(-NODE_LOG_LINES);
}
