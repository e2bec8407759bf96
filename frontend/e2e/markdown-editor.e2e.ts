// The Markdown editor and the reading view's links on the real program, with real key presses:
// the text typed stays where it was typed across saves and changes made by another program, a
// CRLF page (and a long README written elsewhere) keeps its line ends, and links and pictures
// whose names hold blanks or accents work.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, screenshot, startApp, switchToLabel, waitFor } from "./harness";
import { makePng } from "./png";

const PLAIN = "# Plain\n\nThe first paragraph.\n\nThe last line.\n";
const WINDOWS = "---\r\ntitle: Windows page\r\n---\r\n\r\n# Windows page\r\n\r\n* one\r\n* two\r\n\r\nThe end.\r\n";
const filler = (n: number) => Array.from({ length: n }, (_, i) => `Paragraph ${i + 1} of the notes, long enough to fill the page.`).join("\n\n");
const LINKS = [
  "# Home",
  "",
  "[accented page](03-café-notes.md) [bracketed page](<04 release notes.md>) [escaped page](04%20release%20notes.md)",
  "",
  "[accented heading](03-café-notes.md#café--crème)",
  "",
  "![blank picture](<_assets/my pic.png>) ![accented picture](_assets/été.png)",
  "",
].join("\n");

let work: string;
let root: string;
let docs: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-md-")));
  root = join(work, "notes");
  docs = join(root, ".project/docs");
  mkdirSync(join(docs, "_assets"), { recursive: true });
  writeFileSync(join(docs, "index.md"), LINKS);
  writeFileSync(join(docs, "01-plain.md"), PLAIN);
  writeFileSync(join(docs, "02-windows.md"), WINDOWS);
  writeFileSync(join(docs, "03-café-notes.md"), `# Café notes\n\n${filler(60)}\n\n## Café — crème\n\nAt the heading.\n\n${filler(20)}\n`);
  writeFileSync(join(docs, "04 release notes.md"), "# Release notes\n\nVersion one.\n");
  const png = makePng(40, 30, () => [200, 40, 40]);
  writeFileSync(join(docs, "_assets/my pic.png"), png);
  writeFileSync(join(docs, "_assets/été.png"), png);
  execFileSync("git", ["init", "-q", root]);
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string; project_path: string | null }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows.find((w) => w.project_path === root)?.label ?? windows[0].label);
  await waitFor(() => store<boolean>("return store.getSnapshot().saved?.state === 'ready';"), "the first page");
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function store<T>(body: string, ...args: unknown[]): Promise<T> {
  return inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
}

function key(...keys: string[]): void {
  expect(spawnSync("xdotool", ["key", "--clearmodifiers", ...keys], { env: process.env }).status).toBe(0);
}

function type(text: string): void {
  expect(spawnSync("xdotool", ["type", "--delay", "30", text], { env: process.env }).status).toBe(0);
}

const page = (rel: string) => readFileSync(join(docs, rel), "utf8");

/** The editor on screen: an id that changes when another editor replaces it, its text and cursor. */
async function editor(): Promise<{ id: number; text: string; cursor: number }> {
  return inPageAsync(
    app.driver,
    `const view = window.__markdownEditorView;
     if (!view) return { id: -1, text: "", cursor: -1 };
     view.__id ??= Math.random();
     return { id: view.__id, text: view.state.sliceDoc(), cursor: view.state.selection.main.head };`,
  );
}

/** Opens `rel` in the Markdown editor with the keyboard focus and the cursor at the end. */
async function editAtEnd(rel: string): Promise<void> {
  await store(
    `store.setFlavour("markdown");
     store.select(arguments[0]);
     if (!store.getSnapshot().editMode) store.toggleEdit();`,
    rel,
  );
  await waitFor(
    () => store<boolean>("const s = store.getSnapshot(); return s.saved?.path === arguments[0] && s.saved.state === 'ready' && !!window.__markdownEditorView;", rel),
    `${rel} in the Markdown editor`,
  );
  // The window must hold the keyboard focus for the X server to send it keys.
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
  await inPageAsync(
    app.driver,
    `const view = window.__markdownEditorView;
     view.focus();
     view.dispatch({ selection: { anchor: view.state.doc.length } });`,
  );
  await waitFor(() => inPageAsync<boolean>(app.driver, "return window.__markdownEditorView.hasFocus;"), "the focus in the editor");
}

const readId = () => store<number>("return store.getSnapshot().saved.readId;");

/** Ctrl+S, then the watcher's re-read of what was saved. */
async function saveAndWaitForReread(rel: string, expected: string): Promise<void> {
  const before = await readId();
  key("ctrl+s");
  await waitFor(() => page(rel) === expected, `${rel} to be saved`);
  await waitFor(async () => (await readId()) > before, "the saved page to be read again");
}

describe("the Markdown editor keeps what the user types where it was typed", () => {
  it("types, saves, types and saves again at the end of the page", async () => {
    await editAtEnd("01-plain.md");
    const first = await editor();
    type("First.");
    await saveAndWaitForReread("01-plain.md", `${PLAIN}First.`);
    type("Second.");
    await saveAndWaitForReread("01-plain.md", `${PLAIN}First.Second.`);
    const now = await editor();
    expect(now.id).toBe(first.id);
    expect(now.text).toBe(`${PLAIN}First.Second.`);
    expect(now.cursor).toBe(now.text.length);
    expect(await store("return store.getSnapshot().drafts.size;")).toBe(0);
  });

  it("takes another program's change without moving the cursor or the text typed", async () => {
    const before = await editor();
    writeFileSync(join(docs, "01-plain.md"), `Added elsewhere.\n${page("01-plain.md")}`);
    await waitFor(async () => (await editor()).text.startsWith("Added elsewhere.\n"), "the change on disk in the editor");
    const after = await editor();
    expect(after.id).toBe(before.id);
    expect(after.cursor).toBe(before.cursor + "Added elsewhere.\n".length);
    type("Third.");
    await saveAndWaitForReread("01-plain.md", `Added elsewhere.\n${PLAIN}First.Second.Third.`);
    await screenshot(app.driver, "markdown-editor-after-saves");
  });
});

describe("a CRLF page in the Markdown editor", () => {
  it("is shown without becoming a draft, and a key press and Ctrl+S keep every CRLF", async () => {
    await editAtEnd("02-windows.md");
    expect((await editor()).text).toBe(WINDOWS);
    // Well past the time a change would have taken to reach the draft.
    await new Promise((r) => setTimeout(r, 1500));
    expect(await store("return store.getSnapshot().drafts.size;")).toBe(0);
    await inPageAsync(app.driver, "const view = window.__markdownEditorView; view.dispatch({ selection: { anchor: view.state.doc.line(10).to } });");
    type("!");
    key("ctrl+s");
    await waitFor(() => page("02-windows.md") !== WINDOWS, "the CRLF page to be saved");
    expect(readFileSync(join(docs, "02-windows.md"))).toEqual(Buffer.from(WINDOWS.replace("The end.", "The end.!")));
  });

  it("keeps every byte of a long README written elsewhere but the letter typed", async () => {
    // A package's own README with Windows line ends, longer than the answers the bridge hands
    // over as escaped text.
    const readme = fileURLToPath(new URL("../node_modules/picomatch/README.md", import.meta.url));
    const original = readFileSync(readme, "utf8").replace(/\r?\n/g, "\r\n");
    writeFileSync(join(docs, "05-readme.md"), original);
    await waitFor(() => store<boolean>("return store.getSnapshot().docs.some((d) => d.rel_path === '05-readme.md');"), "the README in the tree");
    await editAtEnd("05-readme.md");
    expect((await editor()).text === original, "the editor shows the file as it is").toBe(true);
    await inPageAsync(app.driver, "const view = window.__markdownEditorView; view.dispatch({ selection: { anchor: view.state.doc.line(12).to } });");
    type("!");
    key("ctrl+s");
    await waitFor(() => page("05-readme.md") !== original, "the README to be saved");
    const lines = original.split("\r\n");
    lines[11] += "!";
    expect(readFileSync(join(docs, "05-readme.md")).equals(Buffer.from(lines.join("\r\n")))).toBe(true);
  });
});

describe("links and pictures whose names hold blanks and accents", () => {
  async function readingIndex(): Promise<void> {
    await store(`if (store.getSnapshot().editMode) store.toggleEdit(); store.select("index.md");`);
    await waitFor(
      () => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.prose-doc a') && window.__workspaceStore.getSnapshot().selected === 'index.md';"),
      "the home page in the reading view",
    );
  }

  async function follow(text: string): Promise<string> {
    await readingIndex();
    await inPageAsync(app.driver, "[...document.querySelectorAll('.prose-doc a')].find((a) => a.textContent === arguments[0]).click();", text);
    await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.doc-viewer h1') && !document.querySelector('.doc-viewer h1').textContent.includes('Home');"), `the page of "${text}"`);
    return store<string>("return store.getSnapshot().selected;");
  }

  it.each([
    ["accented page", "03-café-notes.md"],
    ["bracketed page", "04 release notes.md"],
    ["escaped page", "04 release notes.md"],
  ])("%s opens %s", async (text, rel) => {
    expect(await follow(text)).toBe(rel);
    expect(await inPageAsync<string>(app.driver, "return document.querySelector('.doc-viewer h1').textContent;")).not.toBe("Pick a doc on the left.");
  });

  it("scrolls to an accented heading of another page", async () => {
    expect(await follow("accented heading")).toBe("03-café-notes.md");
    await waitFor(
      () =>
        inPageAsync<boolean>(
          app.driver,
          `const heading = document.getElementById("café--crème");
           const column = document.querySelector("main");
           return !!heading && column.scrollTop > 200 && Math.abs(heading.getBoundingClientRect().top - column.getBoundingClientRect().top) < 80;`,
        ),
      "the heading at the top of the view",
    );
  });

  it("shows both pictures", async () => {
    await readingIndex();
    const pictures = await waitFor(
      () =>
        inPageAsync<{ alt: string; width: number }[] | null>(
          app.driver,
          `const images = [...document.querySelectorAll(".prose-doc img")];
           if (images.length < 2 || !images.every((i) => i.complete)) return null;
           return images.map((i) => ({ alt: i.alt, width: i.naturalWidth }));`,
        ),
      "the pictures to load",
    );
    expect(pictures).toEqual([
      { alt: "blank picture", width: 40 },
      { alt: "accented picture", width: 40 },
    ]);
    await screenshot(app.driver, "reading-view-accented-links");
  });
});
