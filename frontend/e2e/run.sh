#!/usr/bin/env bash
# Runs the end-to-end suite against build/bin/verdalune-docs on a private Xvfb display and leaves
# "<passed> <failed>" in "$1/e2e.counts" (default build/test-results). Screenshots go to
# build/test-artifacts/. Arguments after the first go to vitest: run.sh DIR e2e/shell.e2e.ts
set -uo pipefail
cd "$(dirname "$0")/.."
results=${1:-$PWD/../build/test-results}
shift || true  # further arguments go to vitest (a test file, -t "name")
mkdir -p "$results" ../build/test-artifacts
counts="$results/e2e.counts"
echo "0 1" >"$counts"

if [[ ! -x ../build/bin/verdalune-docs ]]; then
  echo "e2e: build/bin/verdalune-docs is missing (make program)" >&2
  exit 1
fi
for tool in Xvfb WebKitWebDriver; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is not installed" >&2
    exit 1
  fi
done

# Every temporary home, project and folder of the run lives below one folder, removed at the end
# whatever a test file left behind.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/vd-e2e-run.XXXXXX")
export TMPDIR=$run_tmp

# Xvfb picks a free display itself and writes its number to the pipe.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1400x900x24 -nolisten tcp -noreset &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$run_tmp"' EXIT
if ! read -r -t 15 -u "$display_fd" display; then
  echo "e2e: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"

report=$run_tmp/report.json
npx vitest run -c vitest.e2e.config.ts --reporter=default --reporter=json --outputFile="$report" "$@"
rc=$?
node -e '
  const fs = require("fs");
  // A test file that failed with no failed test (its set-up broke) counts as one failure.
  let r;
  try { r = JSON.parse(fs.readFileSync(process.argv[1], "utf8")); } catch { console.log("0 1"); process.exit(0); }
  const broken = (r.testResults || []).filter((s) => s.status === "failed" && !(s.assertionResults || []).some((a) => a.status === "failed")).length;
  console.log(`${r.numPassedTests} ${r.numFailedTests + broken + (r.numTotalTestSuites === 0 ? 1 : 0)}`);
' "$report" >"$counts"
cp "$report" "$results/e2e.json" 2>/dev/null || true
exit $rc
