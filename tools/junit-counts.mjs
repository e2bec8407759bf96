// Prints "<passed> <failed>" for a JUnit XML report (ctest --output-junit).
import { readFileSync } from "node:fs";
import { junitCases } from "./junit.mjs";

const cases = junitCases(readFileSync(process.argv[2], "utf8"));
const count = (outcome) => cases.filter((c) => c.outcome === outcome).length;
console.log(`${count("passed")} ${count("failed")}`);
