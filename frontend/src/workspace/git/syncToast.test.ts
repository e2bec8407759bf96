import { describe, expect, it } from "vitest";
import type { SyncStatus } from "../../native/types";
import { formatCommitDate } from "./formatCommitDate";
import { syncToast } from "./syncToast";

const sync = (patch: Partial<SyncStatus>): SyncStatus => ({
  branch: "main",
  upstream: "origin/main",
  ahead: 0,
  behind: 0,
  fetched: true,
  fetch_error: null,
  ...patch,
});

describe("syncToast", () => {
  it.each<[string, SyncStatus | null, string, string]>([
    ["no answer", null, "error", "Sync failed: could not run git"],
    ["a failed fetch", sync({ fetch_error: "fatal: could not read from remote", behind: 2 }), "error", "Sync failed: fatal: could not read from remote"],
    ["no upstream", sync({ upstream: null, branch: "draft" }), "info", 'Branch "draft" has no upstream configured'],
    ["up to date", sync({}), "success", "Up to date with origin/main"],
    ["behind 2, ahead 1", sync({ behind: 2, ahead: 1 }), "info", "2 new commits to pull · 1 unpushed"],
    ["behind 1", sync({ behind: 1 }), "info", "1 new commit to pull"],
    ["ahead 3", sync({ ahead: 3 }), "info", "3 unpushed"],
  ])("%s", (_, answer, kind, message) => {
    const toast = syncToast(answer);
    expect(toast).toMatchObject({ kind, message });
    expect(toast.id).toBeGreaterThan(0);
  });
});

describe("formatCommitDate", () => {
  it("shows the short month, the day and a two-digit time", () => {
    const text = formatCommitDate("2026-03-05T09:07:00Z", "en-GB");
    expect(text).toMatch(/5 Mar/);
    expect(text).toMatch(/\d{2}:07/);
  });

  it.each(["", "yesterday", "2026-13-45T99:99"])("answers the empty text for %j", (input) => {
    expect(formatCommitDate(input)).toBe("");
  });
});
