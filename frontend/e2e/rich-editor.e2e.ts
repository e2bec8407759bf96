// The rich editor in the real program: typing with real key presses, formatting from the toolbar
// and from the keyboard, a link to another page, two pasted images stored in _assets, Ctrl+S,
// and the file on disk compared byte for byte; pages written elsewhere (a short one, a package's
// README) that must stay as they were but for the one letter typed; a line break typed in a
// table cell; a word made bold in such a page; then pages with a merge conflict, one with a side
// git wrote no line for.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { By } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, screenshot, startApp, switchToLabel, waitFor } from "./harness";

const PAGES: Record<string, string> = {
  "index.md": "---\ntitle: Home\n---\n\n# Home\n",
  "01-guide.md": "---\ntitle: Guide\n---\n\n# Guide\n",
  "01-guide/01-setup.md": "---\ntitle: Setup\n---\n\n# Setup\n",
};

let work: string;
let root: string;
let docs: string;
let app: AppSession;

function writePage(rel: string, text: string): void {
  const file = join(docs, rel);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, text);
}

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-rich-")));
  root = join(work, "handbook");
  docs = join(root, ".project/docs");
  mkdirSync(join(docs, "_assets"), { recursive: true });
  for (const [rel, text] of Object.entries(PAGES)) writePage(rel, text);
  // A project is a folder of a git working tree.
  execFileSync("git", ["init", "-q", root]);
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows[0].label);
  await waitFor(() => inPageAsync<boolean>(app.driver, "return !!window.__workspaceStore;"), "the workspace");
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true });
});

async function store<T>(body: string, ...args: unknown[]): Promise<T> {
  return inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
}

/** Writes a page as another program would, and waits for the tree to show it. */
async function addPage(rel: string, text: string): Promise<void> {
  writePage(rel, text);
  await waitFor(() => store<boolean>("return store.getSnapshot().docs.some((d) => d.rel_path === arguments[0]);", rel), "the new page in the tree");
}

/** Opens a page in the rich editor and gives it the keyboard focus, the cursor at its end. */
async function editInRichText(path: string): Promise<void> {
  await store("store.select(arguments[0]);", path);
  await waitFor(
    () => store<boolean>("const s = store.getSnapshot(); return s.saved && s.saved.path === arguments[0] && s.saved.state !== 'loading';", path),
    `${path} to be read`,
  );
  await store("store.setFlavour('rich'); if (!store.getSnapshot().editMode) store.toggleEdit();");
  await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.ProseMirror');"), "the rich editor");
  // The window must hold the keyboard focus for the X server to send it keys.
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
  await app.driver.findElement(By.css(".ProseMirror")).click();
  key("ctrl+End");
  await waitFor(
    () => inPageAsync<boolean>(app.driver, "return document.activeElement === document.querySelector('.ProseMirror');"),
    "the focus in the text",
  );
}

function key(...keys: string[]): void {
  const pressed = spawnSync("xdotool", ["key", "--clearmodifiers", ...keys], { env: process.env });
  expect(pressed.status).toBe(0);
}

function type(text: string): void {
  const typed = spawnSync("xdotool", ["type", "--delay", "15", text], { env: process.env });
  expect(typed.status).toBe(0);
}

async function editorText(): Promise<string> {
  return inPageAsync<string>(app.driver, "return document.querySelector('.ProseMirror').innerText;");
}

async function draftOf(path: string): Promise<string | null> {
  return store<string | null>("return store.getSnapshot().drafts.get(arguments[0])?.text ?? null;", path);
}

/** Waits for the page's draft to be `expected`; when it does not come, says what it is. */
async function draftBecomes(path: string, expected: string, what: string, timeoutMs?: number): Promise<void> {
  await waitFor(async () => (await draftOf(path)) === expected, what, timeoutMs).catch(async (error) => {
    throw new Error(`${String(error)}\ndraft: ${JSON.stringify(await draftOf(path))}`);
  });
}

/** Saves with Ctrl+S and waits for the page's file to hold `expected`, byte for byte. */
async function savedAs(path: string, expected: string): Promise<void> {
  key("ctrl+s");
  const file = join(docs, path);
  await waitFor(() => readFileSync(file, "utf8") === expected, "the page to be saved").catch(() => {
    throw new Error(`on disk: ${JSON.stringify(readFileSync(file, "utf8"))}\nexpected: ${JSON.stringify(expected)}`);
  });
  expect(readFileSync(file)).toEqual(Buffer.from(expected, "utf8"));
}

async function clickButton(name: string): Promise<void> {
  await app.driver.findElement(By.css(`button[aria-label="${name}"]`)).click();
}

describe("the rich editor", () => {
  it("types, formats, links, pastes two images and saves the exact Markdown", async () => {
    const page = "01-guide/01-setup.md";
    await editInRichText(page);

    key("Return");
    type("Plain words then bold");
    await waitFor(async () => (await editorText()).includes("then bold"), "the typed text");
    key("shift+ctrl+Left");
    await clickButton("Bold (Ctrl+B)");
    // Typing on after bold text stays bold, as in any word processor: Ctrl+B ends it.
    key("End", "ctrl+b", "Return");
    type("Italic by key: ");
    key("ctrl+i");
    type("slanted");
    key("ctrl+i");
    key("Return");
    type("## Sub heading");
    key("Return");
    type("See ");
    key("ctrl+k");
    const search = await waitFor(() => app.driver.findElement(By.css('input[placeholder="Search docs…"]')), "the link dialog");
    await search.sendKeys("Home");
    await screenshot(app.driver, "rich-editor-link-dialog");
    await app.driver.findElement(By.xpath("//*[@role='dialog']//button[.//span[text()='Home']]")).click();
    key("Return");

    // Two images on the clipboard at once, as a screenshot tool or a file manager puts them there.
    await inPageAsync(
      app.driver,
      `const png = (colour) => new Promise((resolve) => {
         const canvas = document.createElement("canvas");
         canvas.width = 40; canvas.height = 24;
         const context = canvas.getContext("2d");
         context.fillStyle = colour; context.fillRect(0, 0, 40, 24);
         canvas.toBlob(resolve, "image/png");
       });
       const data = new DataTransfer();
       data.items.add(new File([await png("#0ea5e9")], "first shot.png", { type: "image/png" }));
       data.items.add(new File([await png("#f59e0b")], "second.png", { type: "image/png" }));
       const event = new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true });
       document.querySelector(".ProseMirror").dispatchEvent(event);`,
    );
    const stored = await waitFor(() => {
      const names = readdirSync(join(docs, "_assets")).sort();
      return names.length === 2 ? names : null;
    }, "both images in _assets");
    expect(stored.map((name) => name.replace(/^\d{13}-/, ""))).toEqual(["first_shot.png", "second.png"]);
    const byName = (suffix: string) => stored.find((name) => name.endsWith(suffix))!;
    const body = [
      "# Setup",
      "",
      "Plain words then **bold**",
      "",
      "Italic by key: *slanted*",
      "",
      "## Sub heading",
      "",
      "See [Home](../index.md)",
      "",
      `![first shot.png](../_assets/${byName("first_shot.png")})![second.png](../_assets/${byName("second.png")})`,
    ].join("\n");
    const expected = `---\ntitle: Setup\n---\n\n${body}\n`;
    await draftBecomes(page, expected, "the draft to name both stored images", 15_000);
    await waitFor(
      () => inPageAsync<boolean>(app.driver, "return [...document.querySelectorAll('.ProseMirror img[src]')].every((img) => img.complete && img.naturalWidth === 40);"),
      "the pasted images to show from their files",
    );
    await screenshot(app.driver, "rich-editor-typed");

    await inPageAsync(app.driver, "window.__editorBeforeSave = document.querySelector('.ProseMirror');");
    await savedAs(page, expected);
    await waitFor(async () => (await draftOf(page)) === null, "the draft to be gone");
    // The watcher's report of our own write re-reads the page; the editor stays as it is, cursor
    // and undo history included.
    await waitFor(
      () => store<boolean>("const s = store.getSnapshot(); return s.saved.state === 'ready' && s.saved.text === arguments[0];", expected),
      "the page to be read again",
    );
    await new Promise((r) => setTimeout(r, 1000));
    expect(await inPageAsync<boolean>(app.driver, "return window.__editorBeforeSave === document.querySelector('.ProseMirror') && document.activeElement === window.__editorBeforeSave;")).toBe(true);
    type("!");
    await waitFor(async () => (await draftOf(page))?.endsWith(".png)!\n") ?? false, "typing on at the cursor after the save");
  });

  it("keeps the editor's own shortcuts inside the editor: Ctrl+B makes bold and leaves the sidebar", async () => {
    await editInRichText("index.md");
    const sidebar = () => store<boolean>("return store.getSnapshot().sidebarCollapsed;");
    const before = await sidebar();
    key("Return");
    key("ctrl+b");
    type("strong");
    await waitFor(async () => (await draftOf("index.md"))?.endsWith("**strong**\n") ?? false, "bold text in the draft");
    expect(await sidebar()).toBe(before);
  });

  it("changes a page written elsewhere by the one letter typed, and nothing else", async () => {
    const page = "03-elsewhere.md";
    const original = [
      "---",
      "title: Elsewhere",
      "---",
      "",
      "Guide",
      "=====",
      "",
      "* install it",
      "* run the [setup][setup] script",
      "",
      "See [`parse`](https://example.com/parse) and **`render`** &copy; 2024&nbsp;Verdalune.",
      "",
      "| key | value |",
      "|-----|-------|",
      "| a   | 1     |",
      "",
      "---",
      "",
      "[setup]: https://example.com/setup",
      "",
    ].join("\r\n");
    await addPage(page, original);
    await editInRichText(page);
    await app.driver.findElement(By.css(".ProseMirror h1")).click();
    key("End");
    type("s");
    const expected = original.replace("Guide\r\n=====", "Guides\r\n=====");
    await draftBecomes(page, expected, "the letter in the draft");
    await screenshot(app.driver, "rich-editor-elsewhere");
    await savedAs(page, expected);
  });

  // A table row is one line: Enter in a cell must not split it into lines the row cannot hold.
  it("keeps a line break typed in a table cell as <br>, and the other rows as written", async () => {
    const page = "06-table.md";
    const rows = ["| Name   | Value |", "|--------|-------|", "| first  | one   |", "| second | two   |"];
    const original = ["---", "title: Table", "---", "", ...rows, "", "After the table.", ""].join("\r\n");
    await addPage(page, original);
    await editInRichText(page);
    await app.driver.findElement(By.xpath("//*[contains(@class,'ProseMirror')]//td[p[text()='one']]/p")).click();
    key("End", "Return");
    type("more");
    // The cell keeps the blanks that pad it: only the break and the word are new.
    const expected = original.replace("| first  | one   |", "| first  | one<br>more   |");
    await draftBecomes(page, expected, "the break in the draft");
    await savedAs(page, expected);
  });

  // A word made bold and a letter typed in a page written elsewhere: the paragraph keeps its line
  // breaks, the code spans that run over two lines, the blanks at its lines' ends and its entities.
  it("makes a word bold with Ctrl+B and types a letter in a page written elsewhere, the rest as written", async () => {
    const page = "07-marks.md";
    const original = [
      "---",
      "title: Marks",
      "---",
      "",
      "Intro",
      "=====",
      "",
      "* install it  ",
      "* run the [setup][setup] script",
      "",
      '<div align="center">',
      "  <b>centred</b>",
      "</div>",
      "",
      "Call `parse(text,",
      "options)` then `render(tree,",
      "out)` &copy; 2024&nbsp;Verdalune, see [setup][] for more.  ",
      "Next line after a hard break. ",
      "",
      "[setup]: https://example.com/setup",
      "",
    ].join("\r\n");
    await addPage(page, original);
    await editInRichText(page);
    // Where a text stands in the editor's document: the first text node holding it.
    const placeOf = (text: string) =>
      inPageAsync<number>(
        app.driver,
        `let at = -1;
         document.querySelector(".ProseMirror").editor.state.doc.descendants((node, pos) => {
           if (at < 0 && node.isText && node.text.includes(arguments[0])) at = pos + node.text.indexOf(arguments[0]);
         });
         return at;`,
        text,
      );
    const select = (from: number, to: number) =>
      inPageAsync(app.driver, "document.querySelector('.ProseMirror').editor.chain().focus().setTextSelection({ from: arguments[0], to: arguments[1] }).run();", from, to);

    const then = await placeOf(" then ");
    expect(then).toBeGreaterThan(0);
    await select(then + 1, then + 5);
    key("ctrl+b");
    const bold = original.replace("options)` then `render", "options)` **then** `render");
    await draftBecomes(page, bold, "the bold word in the draft");

    const line = await placeOf("Next line");
    await select(line + 9, line + 9);
    type("s");
    const expected = bold.replace("Next line after", "Next lines after");
    await draftBecomes(page, expected, "the letter in the draft");
    await screenshot(app.driver, "rich-editor-bold-elsewhere");
    await savedAs(page, expected);
  });

  // Packages' own READMEs with Windows line ends, longer than the answers the bridge hands over
  // as escaped text: HTML blocks, "*" bullets, tables and fences; reference links and linked code.
  it.each([
    ["picomatch/README.md", "04-readme.md", "p"],
    ["unified/readme.md", "05-readme.md", "p:has(a code)"],
  ])("changes %s written elsewhere by the one letter typed", async (readmePath, page, target) => {
    const readme = fileURLToPath(new URL(`../node_modules/${readmePath}`, import.meta.url));
    const original = readFileSync(readme, "utf8").replace(/\r?\n/g, "\r\n");
    await addPage(page, original);
    await editInRichText(page);
    const paragraph = await app.driver.findElement(By.css(`.ProseMirror > ${target}`));
    await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", paragraph);
    await paragraph.click();
    key("End");
    type("s");
    await waitFor(async () => ((await draftOf(page)) ?? "").length === original.length + 1, "the letter in the draft");
    key("ctrl+s");
    const file = join(docs, page);
    await waitFor(() => readFileSync(file, "utf8") !== original, "the page to be saved");
    const saved = readFileSync(file, "utf8");
    const at = [...saved].findIndex((c, i) => c !== original[i]);
    expect(saved[at]).toBe("s");
    expect(saved.slice(0, at) + saved.slice(at + 1) === original, "nothing but the letter changed").toBe(true);
  });

  it("shows a merge conflict as a block and keeps the chosen side's lines", async () => {
    const page = "02-conflict.md";
    const mine = "## Install\n\n* run the setup\n* restart";
    await addPage(page, `---\ntitle: Conflict\n---\n\nBefore\n\n<<<<<<< HEAD\n${mine}\n=======\n## Install\n\nDownload it.\n>>>>>>> origin/main\n\nAfter\n`);
    await editInRichText(page);
    await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.conflict-block');"), "the conflict block");
    expect(await store<number>("return store.getSnapshot().openConflictBlocks;")).toBe(1);
    await screenshot(app.driver, "rich-editor-conflict");
    await app.driver.findElement(By.xpath("//button[text()='Keep mine']")).click();
    await waitFor(() => store<number>("return store.getSnapshot().openConflictBlocks;").then((n) => n === 0), "no open conflict block");
    await savedAs(page, `---\ntitle: Conflict\n---\n\nBefore\n\n${mine}\n\nAfter\n`);
  });

  // Git writes no line for a side that had none: keeping it leaves none, with the page's line ends.
  it("keeps a side without a line of a merge conflict as no line at all", async () => {
    const page = "08-empty-side.md";
    const original = "---\r\ntitle: Empty side\r\n---\r\n\r\nBefore\r\n\r\n<<<<<<< HEAD\r\n=======\r\nCloud words.\r\n>>>>>>> origin/main\r\n\r\nAfter\r\n";
    await addPage(page, original);
    await editInRichText(page);
    await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.conflict-block');"), "the conflict block");
    await screenshot(app.driver, "rich-editor-conflict-empty-side");
    await app.driver.findElement(By.xpath("//button[text()='Keep mine']")).click();
    await waitFor(() => store<number>("return store.getSnapshot().openConflictBlocks;").then((n) => n === 0), "no open conflict block");
    const expected = "---\r\ntitle: Empty side\r\n---\r\n\r\nBefore\r\n\r\n\r\nAfter\r\n";
    await draftBecomes(page, expected, "the kept side in the draft");
    await savedAs(page, expected);
  });
});
