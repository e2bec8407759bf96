import { describe, expect, it } from "vitest";
import type { CloudRepo } from "../../native/types";
import { visibleRepos } from "./cloneFilter";
import { formatByteSize } from "./formatByteSize";
import { appendNodeLine, appendNpmLine } from "./installLog";

describe("formatByteSize", () => {
  it.each([
    [0, "0 MB"],
    [-5, "0 MB"],
    [Number.NaN, "0 MB"],
    [1, "0 KB"],
    [512, "1 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [31_457_280, "30.0 MB"],
    [1_153_434, "1.1 MB"],
  ])("%s bytes read %s", (bytes, text) => {
    expect(formatByteSize(bytes)).toBe(text);
  });
});

describe("install logs", () => {
  const fill = (n: number, append: (lines: string[], line: string) => string[]) => {
    let lines: string[] = [];
    for (let i = 1; i <= n; i++) lines = append(lines, `line ${i}`);
    return lines;
  };

  it("700 npm lines leave exactly the last 500", () => {
    const lines = fill(700, appendNpmLine);
    expect(lines).toHaveLength(500);
    expect(lines[0]).toBe("line 201");
    expect(lines.at(-1)).toBe("line 700");
  });

  it("the unpacking log keeps the last 30 lines", () => {
    const lines = fill(45, appendNodeLine);
    expect(lines).toHaveLength(30);
    expect(lines[0]).toBe("line 16");
  });
});

describe("visibleRepos", () => {
  const repo = (name: string, id: string): CloudRepo => ({ name, tolvash_repo_id: id, project_id: "p", folder: "f" });
  const repos = [repo("Handbook", "acme/handbook"), repo("Website", "acme/site-2024"), repo("Billing", "ops/ledger")];

  it.each([
    ["", ["Handbook", "Website", "Billing"]],
    ["   ", ["Handbook", "Website", "Billing"]],
    ["BOOK", ["Handbook"]],
    ["  ledger ", ["Billing"]],
    ["acme/", ["Handbook", "Website"]],
    ["nothing", []],
  ])("filter %j keeps %j", (filter, names) => {
    expect(visibleRepos(repos, filter).map((r) => r.name)).toEqual(names);
  });
});
