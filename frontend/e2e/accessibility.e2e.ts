// axe-core's accessibility rules in the real windows: the start screen, the project window's
// reading view, both editors, the sketch editor with its panels, every dialog and menu, in the
// light and the dark theme. No serious or critical finding is allowed.
import { By, Key } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { axeFindings, describeFindings } from "./axe";
import { makeFakeCli } from "./fake-cli";
import { type AppSession, makeHome, screenshot, showTheme, startApp, switchToLabel, waitFor } from "./harness";
import { openPage, startWithPages, storeIn, type ProjectSession } from "./projectWindow";

const THEMES = ["light", "dark"] as const;

const js = <T>(app: AppSession, script: string, ...args: unknown[]) => app.driver.executeScript<T>(script, ...args);

async function expectNoFindings(app: AppSession, view: string): Promise<void> {
  // Colours are read as drawn: a panel still fading in would count as faint text.
  await waitFor(
    () => js<boolean>(app, "return document.getAnimations().every((a) => a.playState !== 'running' || a.effect.getTiming().iterations === Infinity);"),
    "transitions to end",
  );
  await screenshot(app.driver, `a11y-${view}`);
  const findings = await axeFindings(app.driver);
  expect(describeFindings(view, findings)).toBe("");
}

// The start screen with a stand-in cloud tool: installed and signed in, with its clone dialog;
// not installed, with its install dialog.
describe.each([
  ["signed in", true, "Open from cloud…Clone a project from Verdalune Cloud.", "clone"],
  ["without the tool", false, "Install", "install"],
] as const)("the start screen %s", (_state, withTool, opens, dialog) => {
  let app: AppSession;
  beforeAll(async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool });
    cli.set("signed-in-at", "1");
    cli.set("repos.json", JSON.stringify([{ tolvash_repo_id: "acme/handbook", project_id: "p1", name: "Handbook", folder: "handbook" }]));
    app = await startApp({ home, env: { PATH: cli.path } });
    await switchToLabel(app.driver, "picker");
  });
  afterAll(async () => {
    await app?.close();
  });

  it.each(THEMES)(`in the %s theme, with the ${dialog} dialog`, async (theme) => {
    await showTheme(app.driver, theme);
    const button = await waitFor(async () => {
      const found = await app.driver.findElements(By.xpath(`//button[normalize-space(.)='${opens}']`));
      return found.length > 0 && (await found[0]!.isEnabled()) ? found[0] : null;
    }, `the button ${opens}`);
    await expectNoFindings(app, `start-${dialog}-${theme}`);
    await button!.click();
    await waitFor(() => js<boolean>(app, "return !!document.querySelector('dialog[open]');"), "the dialog");
    await expectNoFindings(app, `start-${dialog}-dialog-${theme}`);
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await waitFor(() => js<boolean>(app, "return !document.querySelector('dialog[open]');"), "the dialog to close");
  });
});

// A tool too old for the program: the update dialog comes up over the start screen by itself.
describe("the tool-update dialog", () => {
  let app: AppSession;
  beforeAll(async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    cli.set("version", "verdalune 0.9.4\n");
    app = await startApp({ home, env: { PATH: cli.path } });
    await switchToLabel(app.driver, "picker");
    await waitFor(() => js<boolean>(app, "return !!document.querySelector('dialog[open]');"), "the update dialog");
  });
  afterAll(async () => {
    await app?.close();
  });

  it.each(THEMES)("in the %s theme", async (theme) => {
    await showTheme(app.driver, theme);
    await expectNoFindings(app, `cli-update-${theme}`);
  });
});

const SKETCH_PAGE = '# Sketch\n\nA wireframe.\n\n```fendra\nelement box#a 40 40 120 60 "A"\nelement button#b 220 40 120 36 "B"\n```\n';

describe("the project window", () => {
  let session: ProjectSession;
  let app: AppSession;
  const store = <T>(body: string, ...args: unknown[]) => storeIn<T>(app, body, ...args);
  const keys = (...sequence: string[]) => app.driver.actions().sendKeys(...sequence).perform();
  const withKey = (modifier: string, ...sequence: string[]) => app.driver.actions().keyDown(modifier).sendKeys(...sequence).keyUp(modifier).perform();
  const dialogOpen = () => waitFor(() => js<boolean>(app, "return !!document.querySelector('dialog[open]');"), "a dialog");
  const closeDialog = async () => {
    await keys(Key.ESCAPE);
    await waitFor(() => js<boolean>(app, "return !document.querySelector('dialog[open]');"), "the dialog to close");
  };

  /** The sketch page in the rich editor, its block in visual editing. */
  async function openSketch(): Promise<void> {
    await openPage(app, "01-sketch.md", "rich");
    await waitFor(() => js<boolean>(app, "return !!document.querySelector(\"button[title='Edit visually']\");"), "the sketch block");
    await js(app, "document.querySelector(\"button[title='Edit visually']\").click();");
    await waitFor(() => js<boolean>(app, "const e = document.querySelector('fendra-edit'); return !!(e && e.editor && e.editor.doc.pages[0].elements.length > 0);"), "the sketch editor");
  }

  /** The sketch's context menu with both of its items selected. */
  async function openSketchMenu(): Promise<void> {
    await openSketch();
    await js(app, "const ed = document.querySelector('fendra-edit'); ed.editor.select(['a', 'b']); const r = ed.canvas.getBoundingClientRect(); ed.openContextMenu(r.left + 60, r.top + 60);");
    await waitFor(() => js<boolean>(app, "const m = document.querySelector('.fendra-context-menu'); return !!m && m.style.display !== 'none';"), "the sketch's menu");
  }

  beforeAll(async () => {
    session = await startWithPages("a11y", {
      "index.md": "---\ntitle: Home\n---\n\n# Home\n\n## Welcome\n\nSome `code` and a [link](02-guide.md).\n\n## Next\n\nMore.\n",
      "01-sketch.md": SKETCH_PAGE,
      "02-guide.md": "# Guide\n\n- one\n- two\n",
    });
    app = session.app;
  }, 60_000);
  afterAll(async () => {
    await session?.close();
  });

  // Each view is opened, checked and closed again in both themes.
  const views: [string, () => Promise<void>, (() => Promise<void>)?][] = [
    ["reading", () => openPage(app, "index.md", "read")],
    ["panels-folded", async () => {
      await openPage(app, "index.md", "read");
      await store("store.toggleSidebar(); store.toggleRightPanel();");
    }, () => store("store.toggleSidebar(); store.toggleRightPanel();")],
    ["history", async () => {
      await js(app, "document.querySelector('button[aria-label^=\"Project history\"], footer button[title^=\"Show project history\"]')?.click();");
    }, () => keys(Key.ESCAPE)],
    ["rich", () => openPage(app, "index.md", "rich")],
    ["link-dialog", async () => {
      await openPage(app, "index.md", "rich");
      await js(app, "document.querySelector('.ProseMirror').focus();");
      await withKey(Key.CONTROL, "k");
      await dialogOpen();
    }, closeDialog],
    ["image-library", async () => {
      await openPage(app, "index.md", "rich");
      await waitFor(() => js<boolean>(app, "return !!document.querySelector('button[aria-label=\"Insert image\"]');"), "the toolbar");
      await js(app, "document.querySelector('button[aria-label=\"Insert image\"]').click();");
      await dialogOpen();
    }, closeDialog],
    ["markdown", () => openPage(app, "index.md", "markdown")],
    ["sketch", () => openSketch()],
    ["sketch-palette", async () => {
      await openSketch();
      await js(app, "document.querySelector('fendra-edit').canvas.focus();");
      await withKey(Key.CONTROL, "k");
      await waitFor(() => js<boolean>(app, "return [...document.querySelectorAll('fendra-palette')].some((p) => p.hasAttribute('open') && !p.hasAttribute('dock'));"), "the floating palette");
    }, () => keys(Key.ESCAPE)],
    ["sketch-menu", openSketchMenu, () => keys(Key.ESCAPE)],
    ["sketch-promote", async () => {
      await openSketchMenu();
      await js(app, "document.querySelector('.fendra-context-menu [data-fendra-menu-item=\"Make component from selection…\"]').click();");
      await waitFor(() => js<boolean>(app, "return [...document.querySelectorAll('*')].some((e) => e.shadowRoot && e.shadowRoot.querySelector('form')) || !!document.querySelector('form');"), "the promote dialog");
    }, () => keys(Key.ESCAPE)],
    ["tree-menu", async () => {
      await openPage(app, "index.md", "read");
      await js(app, "document.querySelector('[data-doc-row=\"02-guide.md\"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 60, clientY: 120 }));");
      await waitFor(() => js<boolean>(app, "return !!document.querySelector('[role=menu]');"), "the tree's menu");
    }, () => keys(Key.ESCAPE)],
    ["new-page", async () => {
      await js(app, "document.querySelector('button[aria-label=\"New top-level page\"]').click();");
      await dialogOpen();
    }, closeDialog],
    ["delete", async () => {
      await js(app, "document.querySelector('[data-row-id=\"02-guide\"]').focus();");
      await keys(Key.DELETE);
      await dialogOpen();
    }, closeDialog],
    ["publish", async () => {
      await js(app, "document.querySelector('footer button[title*=\"to cloud\"]').click();");
      await dialogOpen();
    }, closeDialog],
    ["pull", async () => {
      await store("store.gitState.setMerge({ pullDialogOpen: true });");
      await dialogOpen();
    }, closeDialog],
    ["conflicts", async () => {
      await store("store.gitState.setMerge({ conflictingFiles: ['.project/docs/02-guide.md'], conflictListOpen: true });");
      await dialogOpen();
    }, async () => {
      await closeDialog();
      await store("store.gitState.setMerge({ conflictingFiles: [], conflictListOpen: false });");
    }],
    ["changed-on-disk", async () => {
      await store("store.update({ diskConflict: { path: 'index.md', message: 'index.md was changed by another program since it was opened.', deleted: false } });");
      await dialogOpen();
    }, async () => {
      await store("store.update({ diskConflict: null });");
    }],
    ["held-stash", async () => {
      await store("store.gitState.setHeldStash({ ref: 'stash@{0}', sha: '0123abc', files: ['notes.txt'] });");
      await dialogOpen();
    }, async () => {
      await store("store.gitState.setHeldStash(null);");
    }],
    ["unsaved", async () => {
      await store("store.changeText('# Home\\n\\nchanged\\n', 'index.md'); store.guard('leave', () => {});");
      await dialogOpen();
    }, async () => {
      await closeDialog();
      await store("store.update({ drafts: new Map() });");
    }],
  ];

  for (const theme of THEMES) {
    describe(`in the ${theme} theme`, () => {
      beforeAll(() => showTheme(app.driver, theme));
      it.each(views)("%s", async (name, open, close) => {
        await open();
        try {
          await expectNoFindings(app, `${name}-${theme}`);
        } finally {
          await close?.();
          await store("store.update({ editMode: false });");
        }
      });
    });
  }
});
