// The accessibility rules of axe-core, run inside the real window over what it shows now.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { WebDriver } from "selenium-webdriver";
import { inPageAsync } from "./harness";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

export interface AxeFinding {
  rule: string;
  impact: string;
  help: string;
  /** The first elements it found, as selectors with what axe says about each. */
  nodes: string[];
}

/**
 * The serious and critical findings of axe's rules in the current window, and landmarks of the
 * same name (a moderate finding, but two of them leave a reader unable to tell the panels apart).
 * The rule that an element's accessible name contains its visible text is off by default in axe;
 * it is run too.
 */
export async function axeFindings(driver: WebDriver): Promise<AxeFinding[]> {
  await driver.executeScript(`if (!window.axe) { ${axeSource} }`);
  return inPageAsync<AxeFinding[]>(
    driver,
    `const result = await window.axe.run(document, { resultTypes: ["violations"], rules: { "label-content-name-mismatch": { enabled: true } } });
     return result.violations
       .filter((v) => v.impact === "serious" || v.impact === "critical" || v.id === "landmark-unique")
       .map((v) => ({ rule: v.id, impact: v.impact, help: v.help, nodes: v.nodes.slice(0, 6).map((n) => n.target.join(" ") + " " + n.html.slice(0, 160) + " — " + n.failureSummary.replace(/\\s+/g, " ")) }));`,
  );
}

/** The findings as lines to read in a failed test. */
export function describeFindings(view: string, findings: AxeFinding[]): string {
  return findings.map((f) => `${view}: ${f.rule} (${f.impact}) ${f.help}\n    ${f.nodes.join("\n    ")}`).join("\n");
}
