#!/usr/bin/env bash
# Runs every test suite and ends with one line "N passed, N failed" over all of them.
# Each suite leaves "<passed> <failed>" in build/test-results/<suite>.counts; a suite that
# breaks before it can count is one failure.
set -uo pipefail
cd "$(dirname "$0")/.."
results=build/test-results
rm -rf "$results"
mkdir -p "$results"
status=0

run_suite() {
  local name=$1
  shift
  echo "=== $name"
  if ! "$@"; then status=1; fi
  if [[ ! -s $results/$name.counts ]]; then
    echo "0 1" >"$results/$name.counts"
    status=1
  fi
}

native_suite() {
  local dir=build/native-asan
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure --output-junit "$PWD/$results/native.xml" -j "$(nproc)"
  local rc=$?
  node tools/junit-counts.mjs "$results/native.xml" >"$results/native.counts" || true
  return $rc
}

frontend_suite() {
  # The program's build wrote its bridge contract; the page's wrappers are checked against it.
  (cd frontend && VD_BRIDGE_CONTRACT="$PWD/../build/native/bridge-contract.json" npx vitest run --reporter=default --reporter=json --outputFile="../$results/frontend.json")
  local rc=$?
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    // A file that failed with no failed test (its set-up broke) counts as one failure.
    const broken = (r.testResults || []).filter((f) => f.status === "failed" && !(f.assertionResults || []).some((a) => a.status === "failed")).length;
    console.log(`${r.numPassedTests} ${r.numFailedTests + broken + (r.numTotalTestSuites === 0 ? 1 : 0)}`);
  ' "$results/frontend.json" >"$results/frontend.counts" || true
  return $rc
}

lint_suite() {
  local failed=0
  (cd frontend && npx eslint . && npx tsc --noEmit -p tsconfig.json) || failed=1
  echo "$((1 - failed)) $failed" >"$results/lint.counts"
  return $failed
}

e2e_suite() {
  if [[ -x frontend/e2e/run.sh ]]; then
    frontend/e2e/run.sh "$PWD/$results"
  else
    echo "0 0" >"$results/e2e.counts"
  fi
}

run_suite native native_suite
run_suite frontend frontend_suite
run_suite lint lint_suite
run_suite e2e e2e_suite

passed=0
failed=0
for f in "$results"/*.counts; do
  read -r p fl <"$f"
  passed=$((passed + p))
  failed=$((failed + fl))
done
node tools/failed-tests.mjs "$results" || true
echo "$passed passed, $failed failed"
if ((failed > 0 || status != 0)); then exit 1; fi
