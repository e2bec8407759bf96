// The project workspace end to end: the real program on a real git project, its page tree,
// drafts, saving with a real key press, the unsaved-changes guard and changes made on disk by
// another program.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync, unlinkSync, watch, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, screenshot, startApp, switchToLabel, waitFor } from "./harness";
import { COMMITTED, makeGitProject, pagesOnDisk, writePage } from "./workspace-fixtures";

interface WindowInfo {
  label: string;
  project_path: string | null;
}

interface Row {
  path: string;
  title: string;
  icon: boolean;
  dot: string | null;
  draft: boolean;
  selected: boolean;
}

let work: string;
let root: string;
let docs: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-ws-")));
  root = makeGitProject(work, "handbook");
  docs = join(root, ".project/docs");
  app = await startApp({ args: [root] });
  const windows = await invokeOk<WindowInfo[]>(app.driver, "list_open_windows").catch(() => [] as WindowInfo[]);
  const label = windows.find((w) => w.project_path === root)?.label;
  await switchToLabel(app.driver, label ?? (await projectLabel()));
  await waitFor(() => rows().then((r) => r.length >= 7), "the tree to show the pages");
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function projectLabel(): Promise<string> {
  return waitFor(async () => {
    for (const handle of await app.driver.getAllWindowHandles()) {
      await app.driver.switchTo().window(handle);
      const label = await app.driver.executeScript<string | null>("return window.__bridge ? window.__bridge.window.label : null;");
      if (label?.startsWith("project-")) return label;
    }
    return null;
  }, "a project window");
}

async function rows(): Promise<Row[]> {
  return app.driver.executeScript<Row[]>(`
    return Array.from(document.querySelectorAll("[data-doc-row]")).map((row) => ({
      path: row.getAttribute("data-doc-row"),
      title: row.querySelector("button[title]:not([aria-label])")?.textContent ?? "",
      icon: !!row.querySelector("svg.lucide"),
      dot: row.querySelector("span.rounded-full[aria-label]")?.getAttribute("aria-label") ?? null,
      draft: !!row.querySelector("[aria-label='Unsaved draft']"),
      selected: row.closest("[aria-selected='true']") !== null && row.closest("li").getAttribute("aria-selected") === "true",
    }));`);
}

async function store<T>(body: string, ...args: unknown[]): Promise<T> {
  return inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
}

async function select(path: string): Promise<void> {
  await store("store.select(arguments[0]);", path);
  await waitFor(
    () => store<boolean>("const s = store.getSnapshot(); return s.saved && s.saved.path === arguments[0] && s.saved.state !== 'loading';", path),
    `${path} to be read`,
  );
}

/** Edits the selected page as an editor would, by handing the store a new full text. */
async function edit(path: string, text: string): Promise<void> {
  await select(path);
  await store("store.changeText(arguments[0]);", text);
}

async function draftPaths(): Promise<string[]> {
  return store<string[]>("return Array.from(store.getSnapshot().drafts.keys());");
}

async function dropAllDrafts(): Promise<void> {
  await store("store.update({ drafts: new Map() });");
}

/** Whether the X server has a window with exactly this title (the native title, not the page's). */
function windowTitled(title: string): boolean {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return spawnSync("xdotool", ["search", "--name", `^${escaped}$`], { env: process.env }).status === 0;
}

/** Drags one row onto another with the browser's own drag events, at a height inside the target. */
async function drag(src: string, target: string, fraction: number): Promise<void> {
  await app.driver.executeScript(
    `const [src, target, fraction] = arguments;
     const from = document.querySelector('[data-doc-row="' + src + '"]');
     const to = document.querySelector('[data-doc-row="' + target + '"]');
     const data = new DataTransfer();
     const box = to.getBoundingClientRect();
     const at = { clientX: box.left + 20, clientY: box.top + box.height * fraction, bubbles: true, cancelable: true, dataTransfer: data };
     from.dispatchEvent(new DragEvent("dragstart", { bubbles: true, cancelable: true, dataTransfer: data }));
     to.dispatchEvent(new DragEvent("dragover", at));
     to.dispatchEvent(new DragEvent("drop", at));
     from.dispatchEvent(new DragEvent("dragend", { bubbles: true, dataTransfer: data }));`,
    src,
    target,
    fraction,
  );
}

describe("the page tree", () => {
  it("lists the pages in order with their icons and git status, and opens index.md", async () => {
    const shown = await waitFor(async () => {
      const r = await rows();
      return r.every((row) => row.icon) && r.some((row) => row.dot) ? r : null;
    }, "icons and status dots");
    expect(shown.map((r) => r.path)).toEqual([
      "index.md",
      "01-guide.md",
      "01-guide/01-setup.md",
      "01-guide/02-usage.md",
      "02-api.md",
      "03-faq.md",
      "04-notes.md",
    ]);
    expect(shown.map((r) => r.title)).toEqual(["Home", "Guide", "Setup", "Usage", "API", "FAQ", "Notes"]);
    const dots = Object.fromEntries(shown.map((r) => [r.path, r.dot]));
    expect(dots).toMatchObject({ "02-api.md": "Modified", "04-notes.md": "Untracked", "index.md": null });
    expect(await store<string>("return store.getSnapshot().selected;")).toBe("index.md");
    await waitFor(() => windowTitled("Home — handbook"), "the window title");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.querySelector('main').innerText.includes('Welcome');"),
      "the page to show",
    );
    await screenshot(app.driver, "workspace-tree");
  });

  it("marks drafts in the tree and in the window title", async () => {
    await edit("01-guide/01-setup.md", `${COMMITTED["01-guide/01-setup.md"]}\nMore.\n`);
    await waitFor(async () => (await rows()).find((r) => r.path === "01-guide/01-setup.md")?.draft, "the draft mark");
    await waitFor(() => windowTitled("• Setup — handbook"), "the draft title");
    await store("store.changeText(arguments[0]);", COMMITTED["01-guide/01-setup.md"]);
    await waitFor(() => windowTitled("Setup — handbook"), "the title without the draft");
    expect((await rows()).some((r) => r.draft)).toBe(false);
  });
});

describe("saving", () => {
  /** Counts the atomic replacements of one page file while `action` runs and settles. */
  async function replacementsDuring(file: string, action: () => Promise<void>, settled: () => Promise<boolean>): Promise<number> {
    let count = 0;
    const watcher = watch(docs, (_kind, name) => {
      if (name === file) count += 1;
    });
    try {
      await action();
      await waitFor(settled, `${file} to be written`);
      // Anything a second write would have done has happened by now.
      await new Promise((r) => setTimeout(r, 800));
    } finally {
      watcher.close();
    }
    return count;
  }

  it("writes the exact text once for one real Ctrl+S", async () => {
    const file = join(docs, "03-faq.md");
    const baseline = await replacementsDuring(
      "03-faq.md",
      () => invokeOk(app.driver, "write_doc", { projectRoot: root, relPath: "03-faq.md", content: COMMITTED["03-faq.md"] }).then(() => {}),
      async () => readFileSync(file, "utf8") === COMMITTED["03-faq.md"],
    );
    expect(baseline).toBeGreaterThan(0);

    const text = `${COMMITTED["03-faq.md"]}\nQ: Does Ctrl+S save once?\n`;
    await edit("03-faq.md", text);
    await invokeOk(app.driver, "open_project_window", { path: root });
    await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
    const writes = await replacementsDuring(
      "03-faq.md",
      async () => {
        const pressed = spawnSync("xdotool", ["key", "--clearmodifiers", "ctrl+s"], { env: process.env });
        expect(pressed.status).toBe(0);
      },
      async () => readFileSync(file, "utf8") === text,
    );
    expect(writes).toBe(baseline);
    expect(readFileSync(file, "utf8")).toBe(text);
    // The file is written before write_doc's answer reaches the page, which then drops the draft.
    await waitFor(async () => (await draftPaths()).length === 0, "the saved page's draft to be dropped");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.body.innerText.includes('Saved 03-faq.md');"),
      "the saved toast",
    );
  });

  it("asks before writing over a page another program changed", async () => {
    const file = join(docs, "03-faq.md");
    await edit("03-faq.md", "mine\n");
    writeFileSync(file, "theirs\n");
    await store("store.save();");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.body.innerText.includes('03-faq.md changed on disk since you started editing.');"),
      "the changed-on-disk prompt",
    );
    await screenshot(app.driver, "workspace-changed-on-disk");
    await app.driver.executeScript("Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent === 'Cancel').click();");
    await waitFor(async () => (await store<boolean>("return store.getSnapshot().diskConflict === null;")), "the prompt to close");
    expect(readFileSync(file, "utf8")).toBe("theirs\n");
    expect(await draftPaths()).toEqual(["03-faq.md"]);
    await dropAllDrafts();
  });
});

describe("the unsaved-changes guard", () => {
  async function dialogText(): Promise<string | null> {
    return app.driver.executeScript<string | null>("const d = document.querySelector('[role=dialog]'); return d ? d.innerText : null;");
  }

  async function press(label: string): Promise<void> {
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent.startsWith(arguments[0])).click();",
      label,
    );
  }

  async function twoDrafts(): Promise<void> {
    await edit("01-guide/02-usage.md", "usage draft\n");
    await edit("02-api.md", "api draft\n");
  }

  async function leave(): Promise<void> {
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('header button')).find((b) => b.textContent.includes('Projects')).click();",
    );
  }

  it("asks when leaving with two drafts; Cancel keeps them", async () => {
    await twoDrafts();
    await leave();
    const text = await waitFor(dialogText, "the prompt");
    expect(text).toContain("You have unsaved changes");
    expect(text).toContain("2 docs have unsaved changes. Save before you leave the project?");
    await screenshot(app.driver, "workspace-unsaved-prompt");
    await press("Cancel");
    await waitFor(async () => (await dialogText()) === null, "the prompt to close");
    expect(await draftPaths()).toEqual(["01-guide/02-usage.md", "02-api.md"]);
  });

  it("keeps the window, the project and every draft when a write fails on Save", async () => {
    // A folder where the page file was makes its replacement fail.
    const usage = join(docs, "01-guide/02-usage.md");
    unlinkSync(usage);
    mkdirSync(usage);
    try {
      await leave();
      await waitFor(dialogText, "the prompt");
      await press("Save");
      // A folder can be neither compared nor written over: the save fails at once.
      await waitFor(
        () => app.driver.executeScript<boolean>("return document.body.innerText.includes('Save failed for 01-guide/02-usage.md');"),
        "the failure toast",
      );
      expect(await draftPaths()).toEqual(["01-guide/02-usage.md", "02-api.md"]);
      expect(await store<string>("return store.root;")).toBe(root);
    } finally {
      rmSync(usage, { recursive: true });
      writeFileSync(usage, COMMITTED["01-guide/02-usage.md"]);
    }
  });

  it("asks with quit when the window is closed", async () => {
    await app.driver.executeScript("window.__bridge.window.close();");
    const text = await waitFor(dialogText, "the prompt");
    expect(text).toContain("2 docs have unsaved changes. Save before you quit?");
    await press("Cancel");
    await waitFor(async () => (await dialogText()) === null, "the prompt to close");
    expect(await draftPaths()).toHaveLength(2);
  });

  it("Don't Save drops the drafts and leaves", async () => {
    await store(
      "window.__left = false; store.guard('leave the project', () => { window.__left = true; });",
    );
    await waitFor(dialogText, "the prompt");
    await press("Don't Save");
    expect(await store<boolean>("return window.__left;")).toBe(true);
    expect(await draftPaths()).toEqual([]);
    expect(readFileSync(join(docs, "03-faq.md"), "utf8")).not.toBe("dropped\n");
  });
});

describe("changes on disk", () => {
  it("shows a page another program added, and a change to the open page without a draft", async () => {
    writePage(root, "05-extra.md", "---\ntitle: Extra\n---\n\n# Extra\n");
    await waitFor(async () => (await rows()).some((r) => r.path === "05-extra.md"), "the new page in the tree");
    await select("03-faq.md");
    writeFileSync(join(docs, "03-faq.md"), "# FAQ\n\nRewritten elsewhere.\n");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.querySelector('main').innerText.includes('Rewritten elsewhere.');"),
      "the open page to follow the file",
    );
  });
});

describe("a page deleted on disk while it has a draft", () => {
  it("says it was deleted, and writes the draft back as the page when asked", async () => {
    const file = join(docs, "04-notes.md");
    await edit("04-notes.md", "---\ntitle: Notes\n---\n\n# Notes\n\nKept in the draft.\n");
    unlinkSync(file);
    await waitFor(async () => !(await rows()).some((r) => r.path === "04-notes.md"), "the tree to drop the page");
    await store("store.save();");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.body.innerText.includes('04-notes.md was deleted on disk since you started editing.');"),
      "the deleted-on-disk prompt",
    );
    expect(existsSync(file)).toBe(false);
    await screenshot(app.driver, "workspace-deleted-on-disk");
    await app.driver.executeScript("Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent === 'Write back').click();");
    await waitFor(() => existsSync(file), "the page written back");
    expect(readFileSync(file, "utf8")).toBe("---\ntitle: Notes\n---\n\n# Notes\n\nKept in the draft.\n");
    await waitFor(async () => (await draftPaths()).length === 0, "the draft to become the page");
    await waitFor(async () => (await rows()).some((r) => r.path === "04-notes.md"), "the tree to show the page again");
  });
});

describe("creating and deleting pages", () => {
  async function clickButton(selector: string): Promise<void> {
    await app.driver.executeScript("document.querySelector(arguments[0]).click();", selector);
  }

  async function createIn(buttonSelector: string, title: string): Promise<void> {
    await clickButton(buttonSelector);
    const field = await waitFor(async () => (await app.driver.findElements({ css: "[role=dialog] input" }))[0], "the new-page dialog");
    await field.sendKeys(title);
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent === 'Create').click();",
    );
    await waitFor(async () => (await app.driver.findElements({ css: "[role=dialog]" })).length === 0, "the dialog to close");
  }

  it("creates a top-level page and a sub-page, each selected when made", async () => {
    await createIn('button[aria-label="New top-level page"]', "Release notes");
    expect(readFileSync(join(docs, "06-release-notes.md"), "utf8")).toContain("Release notes");
    await waitFor(async () => (await store<string>("return store.getSnapshot().selected;")) === "06-release-notes.md", "the new page selected");
    await createIn('button[aria-label="New subpage in Release notes"]', "First quarter");
    expect(existsSync(join(docs, "06-release-notes/01-first-quarter.md"))).toBe(true);
    await waitFor(
      async () => (await store<string>("return store.getSnapshot().selected;")) === "06-release-notes/01-first-quarter.md",
      "the sub-page selected",
    );
  });

  /** Opens the delete dialog of the row `path` from its context menu. */
  async function openDeleteDialog(path: string): Promise<void> {
    await app.driver.executeScript(
      `const row = document.querySelector('[data-doc-row="' + arguments[0] + '"]');
       const box = row.getBoundingClientRect();
       row.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true, clientX: box.left + 30, clientY: box.top + 10 }));`,
      path,
    );
    await waitFor(async () => (await app.driver.findElements({ css: "[role=menu]" })).length === 1, "the context menu");
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=menu] button')).find((b) => b.textContent.startsWith('Delete')).click();",
    );
  }

  /** The delete dialog's text once it holds `sentence` (git answered). */
  function deleteDialogSays(sentence: string): Promise<string> {
    return waitFor(async () => {
      const text = await app.driver.executeScript<string | null>("const d = document.querySelector('[role=dialog]'); return d ? d.innerText : null;");
      return text?.includes(sentence) ? text : null;
    }, `the delete dialog to say: ${sentence}`);
  }

  it("promises recovery from git's history only for a page the history holds as it is", async () => {
    const cases: [string, string][] = [
      ["04-notes.md", "This page was never committed, so deleting it cannot be undone."],
      ["02-api.md", "This page has changes that were never committed, so deleting it cannot be undone."],
      ["01-guide/01-setup.md", "If your project is under git, the deletion is recoverable from history."],
    ];
    for (const [path, sentence] of cases) {
      await openDeleteDialog(path);
      const text = await deleteDialogSays(sentence);
      if (!sentence.includes("recoverable")) expect(text).not.toContain("recoverable");
      for (const theme of ["light", "dark"]) {
        await app.driver.executeScript("document.documentElement.classList.toggle('dark', arguments[0] === 'dark');", theme);
        // The toasts' colours ease over to the theme.
        await waitFor(() => app.driver.executeScript<boolean>("return document.getAnimations().length === 0;"), "the colours to settle");
        await screenshot(app.driver, `workspace-delete-${path.replace(/\W+/g, "-")}-${theme}`);
      }
      await app.driver.executeScript("Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent === 'Cancel').click();");
      await waitFor(async () => (await app.driver.findElements({ css: "[role=dialog]" })).length === 0, "the dialog to close");
      expect(existsSync(join(docs, path))).toBe(true);
    }
    await app.driver.executeScript("document.documentElement.classList.remove('dark');");
  });

  it("deletes a page with its sub-pages after confirmation", async () => {
    await edit("06-release-notes/01-first-quarter.md", "unsaved words\n");
    await app.driver.executeScript(
      `const row = document.querySelector('[data-doc-row="06-release-notes.md"]');
       const box = row.getBoundingClientRect();
       row.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true, clientX: box.left + 30, clientY: box.top + 10 }));`,
    );
    await waitFor(async () => (await app.driver.findElements({ css: "[role=menu]" })).length === 1, "the context menu");
    await screenshot(app.driver, "workspace-context-menu");
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=menu] button')).find((b) => b.textContent.startsWith('Delete')).click();",
    );
    const text = await waitFor(
      () => app.driver.executeScript<string | null>("const d = document.querySelector('[role=dialog]'); return d ? d.innerText : null;"),
      "the delete dialog",
    );
    expect(text).toContain("Delete this page?");
    expect(text).toContain("This page has nested subpages — they will be deleted too.");
    expect(text).toContain("1 unsaved page will be discarded.");
    // Made in this run, never committed: git's history cannot bring them back.
    expect(await deleteDialogSays("This page was never committed, so deleting it cannot be undone.")).not.toContain("recoverable");
    await screenshot(app.driver, "workspace-delete-dialog");
    expect(existsSync(join(docs, "06-release-notes.md"))).toBe(true);
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent === 'Delete').click();",
    );
    await waitFor(() => !existsSync(join(docs, "06-release-notes.md")), "the page removed");
    // The page and its folder are two removals: the folder may go a moment after the page.
    await waitFor(() => !existsSync(join(docs, "06-release-notes")), "the sub-pages' folder removed");
    // The files are gone before delete_doc's answer reaches the page, which then drops the drafts.
    await waitFor(async () => (await draftPaths()).length === 0, "the removed pages' drafts to be dropped");
    await waitFor(async () => !(await rows()).some((r) => r.path.startsWith("06-release-notes")), "the tree to follow");
  });
});

describe("moving pages", () => {
  it("drags a page above, below and into another, renaming the files on disk", async () => {
    await drag("05-extra.md", "02-api.md", 0.1);
    await waitFor(() => pagesOnDisk(docs).includes("02-extra.md"), "the page above 02-api");
    expect(pagesOnDisk(docs)).toEqual(
      ["01-guide.md", "01-guide/01-setup.md", "01-guide/02-usage.md", "02-extra.md", "03-api.md", "04-faq.md", "05-notes.md", "index.md"].sort(),
    );
    await waitFor(async () => (await rows()).some((r) => r.path === "02-extra.md"), "the tree to follow");
    await drag("02-extra.md", "04-faq.md", 0.9);
    await waitFor(() => pagesOnDisk(docs).includes("04-extra.md") && pagesOnDisk(docs).includes("03-faq.md"), "the page below 04-faq");
    await waitFor(async () => (await rows()).some((r) => r.path === "04-extra.md"), "the tree to follow");
    await drag("04-extra.md", "01-guide.md", 0.5);
    await waitFor(() => pagesOnDisk(docs).includes("01-guide/03-extra.md"), "the page inside 01-guide");
    expect(existsSync(join(docs, "03-extra.md"))).toBe(false);
    await waitFor(async () => (await store<string>("return store.getSnapshot().selected;")) === "01-guide/03-extra.md", "the moved page selected");
  });

  it("keeps the moved page's draft and a renumbered sibling's draft with their files", async () => {
    await waitFor(async () => (await rows()).some((r) => r.path === "01-guide/03-extra.md"), "the tree to follow");
    await edit("01-guide/03-extra.md", "extra draft\n");
    await edit("01-guide/02-usage.md", "usage draft 2\n");
    await drag("01-guide/03-extra.md", "01-guide/01-setup.md", 0.1);
    await waitFor(() => pagesOnDisk(docs).includes("01-guide/01-extra.md"), "the page first in its folder");
    await waitFor(async () => (await draftPaths()).sort().join() === ["01-guide/01-extra.md", "01-guide/03-usage.md"].join(), "the drafts to follow");
    await waitFor(async () => {
      const marked = (await rows()).filter((r) => r.draft).map((r) => r.path);
      return marked.sort().join() === "01-guide/01-extra.md,01-guide/03-usage.md";
    }, "the draft marks on the new paths");
    expect(await store<boolean>("return store.saveAllDrafts();")).toBe(true);
    expect(readFileSync(join(docs, "01-guide/01-extra.md"), "utf8")).toBe("extra draft\n");
    expect(readFileSync(join(docs, "01-guide/03-usage.md"), "utf8")).toBe("usage draft 2\n");
    expect(existsSync(join(docs, "01-guide/03-extra.md"))).toBe(false);
    await screenshot(app.driver, "workspace-after-moves");
  });
});

describe("leaving with Save", () => {
  it("writes every draft, then leaves for the picker", async () => {
    await edit("02-api.md", "api saved on leaving\n");
    await edit("03-faq.md", "faq saved on leaving\n");
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('header button')).find((b) => b.textContent.includes('Projects')).click();",
    );
    await waitFor(
      () => app.driver.executeScript<boolean>("return !!document.querySelector('[role=dialog]');"),
      "the prompt",
    );
    await app.driver.executeScript(
      "Array.from(document.querySelectorAll('[role=dialog] button')).find((b) => b.textContent.startsWith('Save')).click();",
    );
    await waitFor(() => readFileSync(join(docs, "03-faq.md"), "utf8") === "faq saved on leaving\n", "the drafts written");
    expect(readFileSync(join(docs, "02-api.md"), "utf8")).toBe("api saved on leaving\n");
    await switchToLabel(app.driver, "picker");
  });
});
