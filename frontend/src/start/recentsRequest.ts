// The start screen's recent projects are asked for as the page starts, before React's first
// render and frame, so the list can come with the first screen instead of a frame after it.
import { list_recent } from "../native/commands";
import type { RecentEntry } from "../native/types";

let early: Promise<RecentEntry[]> | null = null;

/** Asks for the recent projects now; the start screen's first mount takes this answer. */
export function askForRecentsEarly(): void {
  early ??= list_recent();
  // The mount that takes the answer reports a failure; until then it is nobody's news.
  early.catch(() => {});
}

/** The early answer the first time, a fresh request every other time. */
export function recentProjects(): Promise<RecentEntry[]> {
  const answer = early ?? list_recent();
  early = null;
  return answer;
}
