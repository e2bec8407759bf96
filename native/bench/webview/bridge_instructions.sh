#!/usr/bin/env bash
# Benchmark, not a test: the instructions the program's own process spends on one bridge round
# trip, against the bare WebKitGTK program's (its script-message reply is the floor), counted by
# valgrind's callgrind. Unlike times, the counts hardly move with the load of the machine.
#   native/bench/webview/bridge_instructions.sh [program]     (after make program)
# Each program runs twice under callgrind with the web-view probe, its page making 1,000 and then
# 3,000 sequential round trips of an unknown command through window.__bridge (the bare page posts
# the same text); the difference over 2,000 trips is the cost of one, start-up excluded. The web
# processes run outside valgrind, at full speed.
set -euo pipefail
cd "$(dirname "$0")/../../.."
program=${1:-build/bin/verdalune-docs}
bare=build/native/bench/bare-webview
probe=$PWD/build/native/bench/libwebview-probe.so
for file in "$program" "$bare" "$probe"; do
  [[ -e $file ]] || { echo "$file is missing (make program)" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vd-bridge-instructions.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
if [[ -z ${DISPLAY:-} ]]; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1400x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 15 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
fi

script() {  # $1: round trips
  cat <<EOF
(() => {
  if (window !== window.top) return;
  const handlers = window.webkit.messageHandlers;
  const text = JSON.stringify({ kind: "invoke", name: "no_such_command", args: {} });
  const call = window.__bridge
    ? () => window.__bridge.invoke("no_such_command").then(null, () => null)
    : () => handlers.bare.postMessage(text);
  // Long enough for the start-up's own calls and the engine's settling, even under valgrind.
  setTimeout(async () => {
    for (let i = 0; i < $1; i++) await call();
    handlers.vdProbe.postMessage("done");
  }, 20000);
})();
EOF
}

# Runs $1 (args in $3...) with $2 round trips; prints the process's instruction count.
count() {
  local binary=$1 trips=$2 run
  shift 2
  run=$(mktemp -d "$work/run.XXXXXX")
  mkdir -p "$run/home/.config" "$run/home/.local/share" "$run/home/.cache" "$run/home/runtime"
  chmod 700 "$run/home/runtime"
  script "$trips" >"$run/page.js"
  : >"$run/probe.out"
  env -i PATH="$PATH" DISPLAY="$DISPLAY" LANG=C.UTF-8 HOME="$run/home" \
    XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
    XDG_CACHE_HOME="$run/home/.cache" XDG_RUNTIME_DIR="$run/home/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$run/home/runtime/no-bus" GTK_USE_PORTAL=0 NO_AT_BRIDGE=1 \
    LIBGL_ALWAYS_SOFTWARE=1 VD_PROBE_OUT="$run/probe.out" VD_PROBE_SCRIPT="$run/page.js" \
    VD_PROBE_EXE="$(basename "$binary")" LD_PRELOAD="$probe" \
    valgrind --tool=callgrind --callgrind-out-file="$run/callgrind.out" --trace-children=no -q \
    "$binary" "$@" >"$run/log" 2>&1 &
  local pid=$!
  pids+=($pid)
  for _ in $(seq 1 3000); do
    grep -q '^page [0-9]* done$' "$run/probe.out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  grep -q '^page [0-9]* done$' "$run/probe.out" || { echo "$binary did not finish its round trips" >&2; exit 1; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  grep '^totals:' "$run/callgrind.out" | awk '{print $2}'
}

# The four runs at once: each is one valgrind process and a web process.
declare -A total
runs=()
for pass in "bare 1000" "bare 3000" "program 1000" "program 3000"; do
  set -- $pass
  if [[ $1 == bare ]]; then count "$bare" "$2" 1 >"$work/$1.$2" & else count "$program" "$2" >"$work/$1.$2" & fi
  runs+=($!)
done
# Only the runs: the display this script may have started runs on until the end.
wait "${runs[@]}"
for pass in bare.1000 bare.3000 program.1000 program.3000; do
  total[$pass]=$(cat "$work/$pass")
  [[ -n ${total[$pass]} ]] || { echo "the $pass run gave no count" >&2; exit 1; }
done
per_trip() { echo $(( (total[$1.3000] - total[$1.1000]) / 2000 )); }
bare_trip=$(per_trip bare)
program_trip=$(per_trip program)
echo "Instructions of the UI process per bridge round trip (callgrind, 3,000 minus 1,000 trips):"
echo "  bare WebKitGTK script-message reply (baseline)   $bare_trip"
echo "  unknown command through window.__bridge          $program_trip   ratio $(awk "BEGIN { printf \"%.2f\", $program_trip / $bare_trip }")x"
