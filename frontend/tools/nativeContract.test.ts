// The page's wrappers and event names against the contract the program writes from its own
// command table when it is built. `make test` sets VD_BRIDGE_CONTRACT, so a missing contract fails
// there; a quick run without a built program skips this check.
import { existsSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { compareContract, type BridgeContract } from "./bridgeContract";

const frontend = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const required = process.env.VD_BRIDGE_CONTRACT;
const contractFile = required ?? join(frontend, "../build/native/bridge-contract.json");
const source = (file: string) => readFileSync(join(frontend, "src/native", file), "utf8");

describe("the page's side of the bridge", () => {
  it.skipIf(!required && !existsSync(contractFile))("follows the native command table and events", () => {
    expect(existsSync(contractFile), `${contractFile} is missing: build the program first`).toBe(true);
    const contract = JSON.parse(readFileSync(contractFile, "utf8")) as BridgeContract;
    expect(compareContract(contract, { commands: source("commands.ts"), events: source("events.ts"), types: source("types.ts") })).toEqual([]);
  });

  it("carries the program's version, which native/CMakeLists.txt names", () => {
    const cmake = readFileSync(join(frontend, "../native/CMakeLists.txt"), "utf8");
    const version = /project\(verdalune_docs VERSION (\S+)/.exec(cmake)?.[1];
    const pkg = JSON.parse(readFileSync(join(frontend, "package.json"), "utf8")) as { version: string };
    expect(pkg.version).toBe(version);
  });
});
