#!/usr/bin/env bash
# Benchmark, not a test: the reading view's renderer in the web view's own script engine, outside
# any web view, against the reader with its own patterns (the engine runs several of them in its
# interpreter). The page is the highlighter's changelog (frontend/node_modules/highlight.js/
# CHANGES.md, about 153 KB) unless another file is given.
#   native/bench/webview/renderer_in_engine.sh [markdown file] [rounds]   (after make program)
# With JSC_useSamplingProfiler=1 JSC_samplingProfilerPath=DIR set, the engine writes its
# sampling profile of the run (functions and their compiler tiers) to DIR.
set -euo pipefail
page=${1:+$(realpath -- "$1")}
rounds=${2:-20}
cd "$(dirname "$0")/../../.."
runner=build/native/bench/script-engine-run
page=${page:-frontend/node_modules/highlight.js/CHANGES.md}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "rounds must be a whole number above 0: $rounds" >&2; exit 1; }
for file in "$runner" frontend/node_modules/.bin/vite; do
  [[ -e $file ]] || { echo "$file is missing (make program)" >&2; exit 1; }
done
[[ -f $page ]] || { echo "no such page: $page" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vd-renderer-in-engine.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd frontend && VD_BUNDLE_OUT="$work" node --input-type=module -e '
  import { build } from "vite";
  await build({
    configFile: false,
    logLevel: "warn",
    build: {
      outDir: process.env.VD_BUNDLE_OUT,
      emptyOutDir: false,
      minify: false,
      lib: { entry: "bench/readerInEngine.ts", formats: ["iife"], name: "readerInEngine", fileName: () => "reader.js" },
    },
  });
')
"$runner" "$work/reader.js" "$page" "$rounds"
