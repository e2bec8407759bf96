import { describe, expect, it } from "vitest";
import { conflictMarkerLines, countConflictRegions, unresolvedMarkersText } from "./conflictMarkers";

const region = (ours: string, theirs: string) => `<<<<<<< HEAD\n${ours}\n=======\n${theirs}\n>>>>>>> origin/main`;

describe("countConflictRegions", () => {
  it.each<[string, string, number]>([
    ["no markers", "# Title\n\nText\n", 0],
    ["one region", `# T\n${region("mine", "theirs")}\n`, 1],
    ["two regions with text between", `${region("a", "b")}\nmiddle\n${region("c", "d")}\n`, 2],
    ["empty sides", region("", ""), 1],
    ["a common-ancestor section inside mine", "<<<<<<< HEAD\nmine\n||||||| base\nold\n=======\ntheirs\n>>>>>>> x", 1],
    ["no closing line", "<<<<<<< HEAD\nmine\n=======\ntheirs\n", 0],
    ["a marker not at a line start", "text <<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> x", 0],
    ["a setext heading underline alone", "Title\n=======\n", 0],
  ])("%s", (_, text, count) => {
    expect(countConflictRegions(text)).toBe(count);
  });
});

describe("unresolvedMarkersText", () => {
  it("names each marker line left, opening and closing anywhere", () => {
    const text = "Keep this\n<<<<<<< HEAD\nmine\n=======\ntheirs\n";
    expect(conflictMarkerLines(text)).toEqual([
      { line: 2, marker: "<<<<<<<" },
      { line: 4, marker: "=======" },
    ]);
    expect(unresolvedMarkersText("guide.md", text)).toBe("guide.md still has conflict markers: <<<<<<< on line 2, ======= on line 4");
    expect(unresolvedMarkersText("guide.md", "fixed\n>>>>>>> origin/main\n")).toBe("guide.md still has conflict markers: >>>>>>> on line 2");
  });

  it("lets a page with a heading underline and no markers through", () => {
    expect(unresolvedMarkersText("guide.md", "Title\n=======\n\nResolved text\n")).toBeNull();
  });
});
