// Prints "<passed> <failed>" for a JUnit XML report (ctest --output-junit).
import { readFileSync } from "node:fs";

const xml = readFileSync(process.argv[2], "utf8");
const cases = xml.match(/<testcase\b[\s\S]*?(?:\/>|<\/testcase>)/g) ?? [];
let failed = 0;
let passed = 0;
for (const c of cases) {
  if (/status="run"/.test(c) && !/<failure|<error/.test(c)) passed += 1;
  else if (/status="notrun"|<skipped/.test(c)) continue;
  else failed += 1;
}
console.log(`${passed} ${failed}`);
