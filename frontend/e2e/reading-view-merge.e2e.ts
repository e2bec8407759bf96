// The reading view of a project opened in the middle of a merge: each conflict region of a page is
// a read-only block with both sides as plain text, and the rest of the page (a long one, with code
// and a diagram) is drawn as usual, by the renderer worker.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, makeProject, screenshot, startApp, switchToLabel, waitFor } from "./harness";
import { git, writePage } from "./workspace-fixtures";

const filler = (what: string, n: number) =>
  Array.from({ length: n }, (_, i) => `${what} paragraph ${i + 1}: the reading view keeps long pages readable and quick.`).join("\n\n");

function page(limit: string): string {
  return `---
title: Release checklist
---

Before a release, go through the list.

\`\`\`ts
export function release(version: string): void {
  tag(version); // then publish
}
\`\`\`

\`\`\`mermaid
graph LR
  Build --> Test --> Release
\`\`\`

## Limits

The upload limit is ${limit}.

${filler("Background", 60)}
`;
}

let work: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-merge-view-")));
  const root = makeProject(work, "merging");
  git(root, "init", "-q", "-b", "main");
  writePage(root, "index.md", page("10 MB"));
  git(root, "add", "--", ".project/docs");
  git(root, "commit", "-q", "-m", "Checklist");
  git(root, "checkout", "-q", "-b", "other");
  writePage(root, "index.md", page("25 MB, or **50 MB** with a <plan>"));
  git(root, "commit", "-q", "-am", "Their limit");
  git(root, "checkout", "-q", "main");
  writePage(root, "index.md", page("20 MB"));
  git(root, "commit", "-q", "-am", "Our limit");
  try {
    git(root, "merge", "-q", "other");
  } catch {
    // The conflict is the point: the merge stays in progress.
  }
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string; project_path: string | null }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows.find((w) => w.project_path === root)?.label ?? windows[0]!.label);
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const js = <T>(script: string) => inPageAsync<T>(app.driver, script);

describe("a page in conflict", () => {
  it("shows its conflict region as a read-only block with both sides as plain text", async () => {
    await waitFor(() => js<boolean>("return !!document.querySelector('[role=alertdialog], [role=dialog]');"), "the conflict list");
    await app.driver.actions().sendKeys("\uE00C").perform();
    await waitFor(() => js<boolean>("return document.querySelector('.prose-doc')?.dataset.renderState === 'done';"), "the page");
    const shown = await js<Record<string, unknown>>(`
      const body = document.querySelector('.prose-doc');
      const block = body.querySelector('[data-conflict-view=read-only]');
      return {
        renderer: body.dataset.renderer,
        sides: block ? [...block.querySelectorAll('pre[data-side]')].map((p) => p.textContent) : null,
        buttons: block ? block.querySelectorAll('button').length : null,
        markersAsMarkdown: [...body.querySelectorAll('h1, h2, blockquote')].some((e) => /<<<<<<<|>>>>>>>|=======/.test(e.textContent)),
        limitsHeading: !!body.querySelector('h2#limits'),
      };`);
    expect(shown).toEqual({
      renderer: "page",
      sides: ["The upload limit is 20 MB.", "The upload limit is 25 MB, or **50 MB** with a <plan>."],
      buttons: 0,
      markersAsMarkdown: false,
      limitsHeading: true,
    });
  });

  it("looks right in light and dark, with code and a diagram around it", async () => {
    await waitFor(() => js<boolean>("return !!document.querySelector('.prose-doc pre code.hljs .hljs-keyword');"), "the highlighted code");
    await waitFor(() => js<boolean>("return !!document.querySelector('[data-testid=mermaid-diagram] .diagram-svg > svg');"), "the diagram");
    await js("document.querySelector('[data-testid=mermaid-diagram]').scrollIntoView({ block: 'start' });");
    await js("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));");
    await screenshot(app.driver, "reading-view-merge-light");
    await js("document.documentElement.classList.add('dark'); await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));");
    await screenshot(app.driver, "reading-view-merge-dark");
    await js("document.documentElement.classList.remove('dark');");
  });
});
