// The test cases of a JUnit XML report (ctest --output-junit) and how each ended.

/** Each case's name and outcome: "passed", "failed" or "skipped". */
export function junitCases(xml) {
  const cases = xml.match(/<testcase\b[\s\S]*?(?:\/>|<\/testcase>)/g) ?? [];
  return cases.map((c) => ({ name: /name="([^"]*)"/.exec(c)?.[1] ?? "?", outcome: outcomeOf(c) }));
}

function outcomeOf(c) {
  if (/status="run"/.test(c) && !/<failure|<error/.test(c)) return "passed";
  if (/status="notrun"|<skipped/.test(c)) return "skipped";
  return "failed";
}
