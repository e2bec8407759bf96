// @vitest-environment jsdom
// Markdown nobody wrote for this program: the READMEs and change logs of the installed packages,
// opened in the rich editor, one character typed, a blank typed beside a blank, or two characters
// or a word made bold in one block, and saved. Every byte outside that block stays as it was (a
// blank changes nothing but itself), the block keeps its lines and their end blanks, and the page
// reads back as edited.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { createTestEditor } from "./roundTripHarness";
import { changeOneCharacter } from "./sourceKeepingCheck";

const MODULES = join(__dirname, "../../../../node_modules");
const WANTED = /^(readme|changelog|history)\.md$/i;

function pagesUnder(folder: string, depth: number): string[] {
  const found: string[] = [];
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    const info = statSync(path, { throwIfNoEntry: false });
    if (!info) continue;
    if (info.isDirectory() && depth < 3 && name !== ".bin" && name !== ".vite") found.push(...pagesUnder(path, depth + 1));
    else if (info.isFile() && WANTED.test(name) && info.size < 48_000) found.push(path);
  }
  return found;
}

// A fixed spread over all of them, so a run stays short and every run takes the same pages.
const all = pagesUnder(MODULES, 0);
const pages = all.filter((_, i) => i % Math.max(1, Math.floor(all.length / 48)) === 0);

describe("real-world pages from the installed packages", { timeout: 300_000 }, () => {
  const editor = createTestEditor();
  afterAll(() => editor.destroy());

  it("there are such pages to try", () => {
    expect(pages.length).toBeGreaterThan(20);
  });

  it.each(["insert", "blank", "bold", "boldWord"] as const)("%s: only the changed block differs, its lines stay, and the page reads back as edited", (change) => {
    const failing: string[] = [];
    for (const path of pages) {
      const outcome = changeOneCharacter(editor, readFileSync(path, "utf8"), change);
      const name = relative(MODULES, path);
      if (outcome.untouchedDiffers) failing.push(`${name}: changed by opening and saving`);
      else if (outcome.outsideDiffers) failing.push(`${name}: bytes outside the block`);
      else if (outcome.readsBackDifferently) failing.push(`${name}: lossy`);
      else if (outcome.moreThanTheBlank) failing.push(`${name}: written anew for a blank`);
      else if (outcome.restructured) failing.push(`${name}: lines of the block restructured`);
    }
    expect(failing).toEqual([]);
  });
});
