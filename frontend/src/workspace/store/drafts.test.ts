import { describe, expect, it } from "vitest";
import { pages } from "../../test/docEntries";
import { applyEdit, draftsRemovedBy, dropRemovedDrafts, rekeyDrafts, renamesOfMove, type Drafts } from "./drafts";

const drafts = (...paths: string[]): Drafts => new Map(paths.map((p) => [p, { text: `draft of ${p}`, base: `saved ${p}` }]));

describe("applyEdit (the draft rule)", () => {
  it.each([
    ["an edit makes a draft based on the saved text", new Map(), "new", [["a.md", { text: "new", base: "saved" }]]],
    ["editing back to the saved text removes it", new Map([["a.md", { text: "x", base: "saved" }]]), "saved", []],
    ["a later edit keeps the first base", new Map([["a.md", { text: "x", base: "older" }]]), "y", [["a.md", { text: "y", base: "older" }]]],
  ])("%s", (_name, before: Drafts, text, expected) => {
    expect([...applyEdit(before, "a.md", text, "saved")]).toEqual(expected);
  });

  it("keeps the save order of the other drafts", () => {
    const next = applyEdit(drafts("b.md", "a.md"), "c.md", "t", "s");
    expect([...next.keys()]).toEqual(["b.md", "a.md", "c.md"]);
  });
});

describe("drafts after a move", () => {
  it.each([
    {
      name: "a reorder renumbers the folder, index.md first",
      before: pages("index.md", "01-a.md", "02-b.md", "02-b/01-x.md", "03-c.md"),
      after: pages("index.md", "01-c.md", "02-a.md", "03-b.md", "03-b/01-x.md"),
      move: { src: "03-c.md", destParent: "", answer: "01-c.md" },
      moves: { "03-c.md": "01-c.md", "01-a.md": "02-a.md", "02-b.md": "03-b.md", "02-b/01-x.md": "03-b/01-x.md", "index.md": "index.md" },
    },
    {
      name: "into a sibling's sub-pages, whose folder the renumbering renames",
      before: pages("01-a.md", "02-b.md", "03-c.md", "03-c/01-x.md"),
      after: pages("01-b.md", "02-c.md", "02-c/01-x.md", "02-c/02-a.md"),
      move: { src: "01-a.md", destParent: "03-c", answer: "02-c/02-a.md" },
      moves: { "01-a.md": "02-c/02-a.md", "02-b.md": "01-b.md", "03-c.md": "02-c.md", "03-c/01-x.md": "02-c/01-x.md" },
    },
    {
      name: "out of a folder that the destination's renumbering renames",
      before: pages("01-a.md", "02-x.md", "02-x/01-p.md", "02-x/02-q.md"),
      after: pages("01-p.md", "02-a.md", "03-x.md", "03-x/01-q.md"),
      move: { src: "02-x/01-p.md", destParent: "", answer: "01-p.md" },
      moves: { "02-x/01-p.md": "01-p.md", "02-x/02-q.md": "03-x/01-q.md", "02-x.md": "03-x.md", "01-a.md": "02-a.md" },
    },
    {
      name: "a page with sub-pages takes them along",
      before: pages("01-g.md", "01-g/01-s.md", "01-g/01-s/01-t.md", "02-r.md"),
      after: pages("01-r.md", "01-r/01-g.md", "01-r/01-g/01-s.md", "01-r/01-g/01-s/01-t.md"),
      move: { src: "01-g.md", destParent: "02-r", answer: "01-r/01-g.md" },
      moves: { "01-g.md": "01-r/01-g.md", "01-g/01-s.md": "01-r/01-g/01-s.md", "01-g/01-s/01-t.md": "01-r/01-g/01-s/01-t.md", "02-r.md": "01-r.md" },
    },
    {
      name: "pages of other folders stay where they are",
      before: pages("01-a.md", "02-b.md", "03-o.md", "03-o/01-z.md"),
      after: pages("01-b.md", "02-a.md", "03-o.md", "03-o/01-z.md"),
      move: { src: "01-a.md", destParent: "", answer: "02-a.md" },
      moves: { "03-o/01-z.md": "03-o/01-z.md", "03-o.md": "03-o.md" },
    },
  ])("$name", ({ before, after, move, moves }) => {
    const rename = renamesOfMove(before, after, move);
    for (const [from, to] of Object.entries(moves)) expect(`${from} → ${rename(from)}`).toBe(`${from} → ${to}`);
  });

  it("re-keys the drafts and keeps their texts and order", () => {
    const before = pages("01-a.md", "02-b.md", "03-c.md");
    const after = pages("01-c.md", "02-a.md", "03-b.md");
    const rename = renamesOfMove(before, after, { src: "03-c.md", destParent: "", answer: "01-c.md" });
    const next = rekeyDrafts(drafts("02-b.md", "03-c.md"), rename);
    expect([...next]).toEqual([
      ["03-b.md", { text: "draft of 02-b.md", base: "saved 02-b.md" }],
      ["01-c.md", { text: "draft of 03-c.md", base: "saved 03-c.md" }],
    ]);
  });

  it("matches by name when the folder changed meanwhile", () => {
    const before = pages("01-a.md", "02-b.md", "03-c.md");
    const after = pages("01-c.md", "02-a.md", "03-b.md", "04-new.md");
    const rename = renamesOfMove(before, after, { src: "03-c.md", destParent: "", answer: "01-c.md" });
    expect(rename("02-b.md")).toBe("03-b.md");
  });
});

describe("drafts after a delete", () => {
  it.each([
    ["a page", ["02-g.md"], ["01-a.md", "02-g/01-s.md", "03-gx.md"]],
    ["a page and its sub-pages", ["02-g.md", "02-g/"], ["01-a.md", "03-gx.md"]],
    ["a folder", ["02-g/"], ["01-a.md", "02-g.md", "03-gx.md"]],
  ])("%s", (_name, removed, kept) => {
    const before = drafts("01-a.md", "02-g.md", "02-g/01-s.md", "03-gx.md");
    expect([...dropRemovedDrafts(before, removed).keys()]).toEqual(kept);
  });

  it("counts the drafts a delete would discard", () => {
    const all = drafts("02-g.md", "02-g/01-s.md", "02-gx.md", "03-h.md");
    expect(draftsRemovedBy(all, { rel_path: "02-g.md", is_dir: false })).toBe(2);
    expect(draftsRemovedBy(all, { rel_path: "02-g/", is_dir: true })).toBe(1);
    expect(draftsRemovedBy(all, { rel_path: "04-none.md", is_dir: false })).toBe(0);
  });
});
