// A stand-in for the cloud command-line tool and for npm, as shell scripts in a throw-away home:
// the tool answers from files in $HOME/.fake-cli, so a test decides when the browser sign-in
// finishes, which projects the account has and which version is installed.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { writeExecutable } from "./release-server";

const TOOL = `#!/bin/sh
state="$HOME/.fake-cli"
mkdir -p "$state"
case "$1" in
  --version) cat "$state/version" 2>/dev/null || echo "verdalune 0.9.5" ;;
  whoami)
    # One line per look, appended: looks may overlap, and an append never loses one.
    echo . >> "$state/whoami-calls"
    n=$(wc -l < "$state/whoami-calls")
    if [ -f "$state/signed-in-at" ] && [ "$n" -ge "$(cat "$state/signed-in-at")" ]; then
      printf 'Handle: @ada\\nEmail: ada@example.com\\nOrgs: acme, ops\\n'
    else
      echo "Not logged in"; exit 1
    fi ;;
  login) : ;;
  logout) rm -f "$state/signed-in-at" ;;
  repo)
    if [ "$2" = list ]; then cat "$state/repos.json"
    elif [ "$2" = clone ]; then
      if [ -f "$state/clone-fails" ]; then cat "$state/clone-fails" >&2; exit 128; fi
      name=\${3##*/}
      mkdir -p "$name/.project" && git -C "$name" init -q -b main
      echo "$3" >> "$state/cloned"
    fi ;;
esac
`;

/** npm: "--version" answers 10.9.2 (or fails when told to); "install" prints lines and installs the tool. */
const NPM = `#!/bin/sh
state="$HOME/.fake-cli"
if [ "$1" = "--version" ]; then
  [ -f "$state/no-npm" ] && exit 1
  echo "10.9.2"; exit 0
fi
i=1
while [ $i -le 3 ]; do echo "npm http fetch GET 200 @verdalune-labs/cli step $i"; i=$((i+1)); done
mkdir -p "$HOME/.verdalune/cli/node_modules/.bin"
cp "$state/tool.sh" "$HOME/.verdalune/cli/node_modules/.bin/verdalune"
chmod 755 "$HOME/.verdalune/cli/node_modules/.bin/verdalune"
echo "verdalune 0.9.5" > "$state/version"
echo "added 1 package"
`;

export interface FakeCli {
  state: string;
  bin: string;
  /** PATH for the program: the fake npm first. */
  path: string;
  installTool(): void;
  set(file: string, text: string): void;
  whoamiCalls(): number;
}

export function makeFakeCli(home: string, options: { withTool: boolean }): FakeCli {
  const state = join(home, ".fake-cli");
  const bin = join(home, "fake-bin");
  mkdirSync(state, { recursive: true });
  mkdirSync(bin, { recursive: true });
  writeFileSync(join(state, "tool.sh"), TOOL);
  writeExecutable(join(bin, "npm"), NPM);
  const cli: FakeCli = {
    state,
    bin,
    path: `${bin}:${process.env.PATH ?? ""}`,
    installTool() {
      const dir = join(home, ".verdalune/cli/node_modules/.bin");
      mkdirSync(dir, { recursive: true });
      writeExecutable(join(dir, "verdalune"), TOOL);
    },
    set(file, text) {
      writeFileSync(join(state, file), text);
    },
    whoamiCalls() {
      try {
        return readFileSync(join(state, "whoami-calls"), "utf8").split("\n").length - 1;
      } catch {
        return 0;
      }
    },
  };
  if (options.withTool) cli.installTool();
  return cli;
}
