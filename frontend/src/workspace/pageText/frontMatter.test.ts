import fc from "fast-check";
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { parseFrontMatter, serializeFrontMatter } from "./frontMatter";

interface FrontMatterCase {
  what: string;
  text: string;
  fields: Record<string, string>;
  body: string;
  /** The title the page list shows for the case. */
  title: string;
}

// The page list's reader on the native side is tested against the same cases.
const shared = JSON.parse(
  readFileSync(new URL("../../../../tests/fixtures/front-matter-cases.json", import.meta.url), "utf8"),
) as { cases: FrontMatterCase[] };

describe("parseFrontMatter", () => {
  it.each(shared.cases.map((c) => [c.what, c] as const))("%s", (_what, c) => {
    const parsed = parseFrontMatter(c.text);
    expect(parsed.body).toBe(c.body);
    expect(Object.entries(parsed.fields)).toEqual(Object.entries(c.fields));
    // The reading view's heading is the page's title when it has one, else the list's title.
    expect(parsed.fields.title || c.title).toBe(c.title);
  });

  it("reads the same fields from line feeds and Windows line ends", () => {
    const lf = "---\ntitle: Guide\nicon: BookOpen\nbanner: _assets/b.png\nbannerPosition: 50% 20%\n---\nText\n";
    expect(parseFrontMatter(lf.replace(/\n/g, "\r\n")).fields).toEqual(parseFrontMatter(lf).fields);
  });
});

describe("serializeFrontMatter without a source page", () => {
  it.each([
    ["no fields: the body alone, leading breaks dropped", {}, "\n\nBody", "Body"],
    ["empty values are left out", { title: "A", icon: "" }, "B", "---\ntitle: A\n---\n\nB"],
    [
      "owned names first, then the rest by code unit",
      { zeta: "z", Alpha: "a", bannerPosition: "50% 50%", banner: "_assets/a.png", icon: "star", title: "T" },
      "\nB",
      "---\ntitle: T\nicon: star\nbanner: _assets/a.png\nbannerPosition: 50% 50%\nAlpha: a\nzeta: z\n---\n\nB",
    ],
    ["a colon is quoted", { title: "Setup: part 1" }, "", '---\ntitle: "Setup: part 1"\n---\n\n'],
    ["a hash is quoted", { title: "C# notes" }, "", '---\ntitle: "C# notes"\n---\n\n'],
    ["leading or trailing blanks are quoted", { title: " pad " }, "", '---\ntitle: " pad "\n---\n\n'],
    ["a leading indicator is quoted", { title: "*bold*" }, "", '---\ntitle: "*bold*"\n---\n\n'],
    ["a leading backtick is quoted", { title: "`code`" }, "", '---\ntitle: "`code`"\n---\n\n'],
    ["quotes and backslashes are escaped", { title: '"q" \\' }, "", '---\ntitle: "\\"q\\" \\\\"\n---\n\n'],
    ["a line break becomes a blank", { title: "two\nlines" }, "", "---\ntitle: two lines\n---\n\n"],
  ])("%s", (_name, fields, body, expected) => {
    expect(serializeFrontMatter(fields, body)).toBe(expected);
  });

  it("gives back the fields it was given", () => {
    const value = fc.string({ unit: "grapheme", maxLength: 20 }).filter((v) => !/[\r\n]/.test(v));
    fc.assert(
      fc.property(value, value, (title, icon) => {
        const fields = { title, icon };
        const read = parseFrontMatter(serializeFrontMatter(fields, "Body")).fields;
        // Empty values are left out, and a value with blanks at its ends is read back trimmed
        // only when it was not quoted, which never happens: those are always quoted.
        for (const [name, written] of Object.entries(fields)) {
          if (written === "") expect(read[name]).toBeUndefined();
          else expect(read[name]).toBe(written);
        }
      }),
    );
  });

  it("keeps a title with quotes and backslashes through many save and read cycles", () => {
    let text = serializeFrontMatter({ title: 'He said "a\\b" \'' }, "Body");
    for (let i = 0; i < 5; i++) {
      const { fields, body } = parseFrontMatter(text);
      text = serializeFrontMatter(fields, body);
    }
    expect(parseFrontMatter(text).fields.title).toBe('He said "a\\b" \'');
  });
});

describe("serializeFrontMatter over the page it was read from", () => {
  const page = [
    "---",
    "title: Guide",
    "# kept comment",
    "owner: team-a",
    "fendra:",
    "  imports:",
    "    - shared/widgets.md",
    "tags: [a, b]",
    "---",
    "Body text",
  ].join("\n");

  it.each([
    ["a page without front matter", "Just text\n\n"],
    ["a page with a block", page],
    ["a page with Windows line ends", page.replace(/\n/g, "\r\n")],
    ["a byte-order mark and no blank line after the block", "\uFEFF---\ntitle: A\n---\nB"],
    ["an empty block", "---\n---\nBody"],
    ["dashes that run on after the closing line", "---\ntitle: A\n-----\nB"],
    ["a field on the opening line", "---title: A\r\n---"],
    ["an indented first field", "---\n title: A\n---"],
    ["a byte-order mark inside the block", "---\uFEFFtitle: A\n---"],
    ["a byte-order mark on the opening line before an indented field", "---\uFEFF\r\n title: A\r\n---"],
  ])("gives %s back unchanged when nothing changed", (_name, text) => {
    const { fields, body } = parseFrontMatter(text);
    expect(serializeFrontMatter(fields, body, text)).toBe(text);
  });

  it("gives any text back unchanged when nothing changed", () => {
    const piece = fc.constantFrom("---", "\n", "\r\n", "title: A", "x:", " ", '"', "\uFEFF", "b", "#");
    fc.assert(
      fc.property(fc.array(piece, { maxLength: 12 }), (pieces) => {
        const text = pieces.join("");
        const { fields, body } = parseFrontMatter(text);
        expect(serializeFrontMatter(fields, body, text)).toBe(text);
      }),
      { numRuns: 3000 },
    );
  });

  it("edits an owned field in place and keeps every other line", () => {
    const { fields, body } = parseFrontMatter(page);
    const next = serializeFrontMatter({ ...fields, title: "Guide: two" }, `${body}!`, page);
    expect(next).toBe(page.replace("title: Guide", 'title: "Guide: two"') + "!");
  });

  it("adds new owned fields after the owned ones and removes cleared ones", () => {
    const text = "---\ntitle: A\nicon: star\nextra: 1\n---\nB";
    const { fields, body } = parseFrontMatter(text);
    expect(serializeFrontMatter({ ...fields, icon: "", banner: "_assets/x.png" }, body, text)).toBe(
      "---\ntitle: A\nbanner: _assets/x.png\nextra: 1\n---\nB",
    );
  });

  it("writes added lines with the block's Windows line ends", () => {
    const text = "---\r\ntitle: A\r\n---\r\nB";
    const { fields, body } = parseFrontMatter(text);
    expect(serializeFrontMatter({ ...fields, icon: "star" }, body, text)).toBe("---\r\ntitle: A\r\nicon: star\r\n---\r\nB");
  });

  it("rewrites the last of repeated lines and drops the earlier ones", () => {
    const text = "---\ntitle: One\nx: 1\ntitle: Two\n---\nB";
    expect(serializeFrontMatter({ title: "Three", x: "1" }, "B", text)).toBe("---\nx: 1\ntitle: Three\n---\nB");
  });

  it("drops the block when its last field is cleared", () => {
    const text = "---\ntitle: A\n---\nB";
    expect(serializeFrontMatter({ title: "" }, "B", text)).toBe("B");
  });

  it("writes a line break inside a value as a blank, never as a broken block", () => {
    const { fields, body } = parseFrontMatter(page);
    const next = serializeFrontMatter({ ...fields, title: "one\r\ntwo\n---\nthree" }, body, page);
    const read = parseFrontMatter(next);
    expect(read.fields.title).toBe("one two --- three");
    expect(read.body).toBe(body);
    expect(next).toContain("    - shared/widgets.md");
  });

  it("starts a block on a page that had none", () => {
    expect(serializeFrontMatter({ title: "New" }, "Body", "Body")).toBe("---\ntitle: New\n---\n\nBody");
  });
});
