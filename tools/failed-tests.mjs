// Names every failed test in a results folder (ctest's JUnit XML, vitest's JSON reports), one a
// line, so the last lines of a long run say what broke and not only how many.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { junitCases } from "./junit.mjs";

const dir = process.argv[2];
const names = [];
const suiteOf = (file) => basename(file, extname(file));

for (const file of readdirSync(dir)) {
  const path = join(dir, file);
  if (file.endsWith(".xml")) names.push(...junitFailures(readFileSync(path, "utf8"), suiteOf(file)));
  else if (file.endsWith(".json")) names.push(...vitestFailures(path, suiteOf(file)));
}
// A suite that failed without naming a test (lint, a build, a crash before its report) still shows.
for (const file of readdirSync(dir).filter((f) => f.endsWith(".counts"))) {
  const suite = suiteOf(file);
  const failed = Number(readFileSync(join(dir, file), "utf8").trim().split(/\s+/)[1] ?? 0);
  if (failed > 0 && !names.some((n) => n.startsWith(`${suite}: `))) names.push(`${suite}: see its output above`);
}
for (const name of names) console.log(`FAILED ${name}`);

function junitFailures(xml, suite) {
  return junitCases(xml)
    .filter((c) => c.outcome === "failed")
    .map((c) => `${suite}: ${c.name}`);
}

function vitestFailures(path, suite) {
  if (!existsSync(path)) return [];
  let report;
  try {
    report = JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return [`${suite}: the report could not be read`];
  }
  const out = [];
  for (const file of report.testResults ?? []) {
    const failed = (file.assertionResults ?? []).filter((a) => a.status === "failed");
    for (const a of failed) out.push(`${suite}: ${file.name} > ${a.fullName ?? a.title}`);
    if (file.status === "failed" && failed.length === 0) out.push(`${suite}: ${file.name} (${file.message ?? "set-up failed"})`.slice(0, 400));
  }
  return out;
}
