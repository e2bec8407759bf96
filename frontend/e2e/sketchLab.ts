// Puts the sketch elements into a blank page of the real program's web view. The end-to-end checks bundle
// them once per run; the page is about:blank, which the program admits and which has no bridge.
import { join } from "node:path";
import { build, type Rolldown } from "vite";
import type { WebDriver } from "selenium-webdriver";
import { inPageAsync, repoRoot, waitFor } from "./harness";

let bundle: Promise<string> | undefined;

export function sketchLabBundle(): Promise<string> {
  bundle ??= (async () => {
    const out = (await build({
      configFile: false,
      logLevel: "warn",
      root: join(repoRoot, "frontend"),
      build: {
        write: false,
        minify: false,
        lib: { entry: join(repoRoot, "frontend/e2e/fixtures/sketchLab.ts"), formats: ["iife"], name: "SketchLab", fileName: "lab" },
      },
    })) as Rolldown.RolldownOutput | Rolldown.RolldownOutput[];
    const outputs = Array.isArray(out) ? out : [out];
    const chunk = outputs.flatMap((o) => o.output).find((c) => c.type === "chunk");
    if (!chunk || chunk.type !== "chunk") throw new Error("the sketch lab bundle has no script");
    return chunk.code;
  })();
  return bundle;
}

/** A blank page holding `html` with the sketch elements defined; answers when edit elements have drawn. */
export async function openSketchLab(driver: WebDriver, html: string): Promise<void> {
  const code = await sketchLabBundle();
  await driver.get("about:blank");
  await driver.executeScript(code);
  await inPageAsync(
    driver,
    `document.documentElement.style.background = "#fff";
     document.body.style.margin = "0";
     document.body.innerHTML = arguments[0];`,
    html,
  );
  await waitFor(
    () =>
      driver.executeScript<boolean>(
        `const edits = [...document.querySelectorAll("fendra-edit")];
         return edits.length > 0 && edits.every((e) => e.editor && e.editor.doc.pages[0].elements.length > 0);`,
      ),
    "the edit elements to load their sketches",
  );
}
