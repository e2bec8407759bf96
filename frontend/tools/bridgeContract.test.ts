import { describe, expect, it } from "vitest";
import { compareContract, readWrappers, type BridgeContract } from "./bridgeContract";

const contract: BridgeContract = {
  commands: [
    {
      name: "read_doc",
      args: [
        { key: "projectRoot", kind: "text", optional: false },
        { key: "relPath", kind: "text", optional: false },
      ],
      runs: "page queue",
    },
    {
      name: "git_log",
      args: [
        { key: "projectRoot", kind: "text", optional: false },
        { key: "relPath", kind: "optional text", optional: true },
        { key: "limit", kind: "optional count", optional: true },
      ],
      runs: "git queue",
    },
    { name: "list_recent", args: [], runs: "main thread" },
  ],
  events: ["docs:changed"],
  records: { RecentEntry: ["path", "pinned"] },
};

const commands = `
export const read_doc = (projectRoot: string, relPath: string) =>
  call<string>("read_doc", { projectRoot, relPath });
/** Leave relPath out for the whole project. */
export const git_log = (projectRoot: string, relPath?: string, limit?: number) =>
  call<CommitInfo[]>("git_log", { projectRoot, relPath, limit });
export const list_recent = () => call<RecentEntry[]>("list_recent");
`;
const events = `
export const EVENTS = { docsChanged: "docs:changed" } as const;
export interface EventPayloads { "docs:changed": DocsChangedPayload; }
`;
const types = `export interface RecentEntry {\n  path: string;\n  pinned: boolean;\n}\n`;

describe("the bridge contract check", () => {
  it("reads each wrapper's command, keys, types and optional parameters", () => {
    expect(readWrappers(commands)).toEqual([
      {
        command: "read_doc",
        args: [
          { key: "projectRoot", type: "string", optional: false },
          { key: "relPath", type: "string", optional: false },
        ],
      },
      {
        command: "git_log",
        args: [
          { key: "projectRoot", type: "string", optional: false },
          { key: "relPath", type: "string", optional: true },
          { key: "limit", type: "number", optional: true },
        ],
      },
      { command: "list_recent", args: [] },
    ]);
  });

  it("finds nothing when the page agrees with the native side", () => {
    expect(compareContract(contract, { commands, events, types })).toEqual([]);
  });

  it("names a misspelled argument key both ways", () => {
    const misspelled = commands.replace('call<string>("read_doc", { projectRoot, relPath })', 'call<string>("read_doc", { projectRoot, relpath: relPath })');
    expect(compareContract(contract, { commands: misspelled, events, types })).toEqual([
      'read_doc: the wrapper does not send "relPath" (text)',
      'read_doc: the wrapper sends "relpath", which the native side never reads (it reads "projectRoot", "relPath")',
    ]);
  });

  it("names wrong kinds, optional flags, missing wrappers, events and record fields", () => {
    const drifted = commands
      .replace("limit?: number", "limit: string")
      .replace('export const list_recent = () => call<RecentEntry[]>("list_recent");', 'export const list_recents = () => call("list_recents");');
    const problems = compareContract(
      { ...contract, events: ["docs:changed", "recents-changed"], records: { RecentEntry: ["path", "pinned", "display_name"] } },
      { commands: drifted, events, types },
    );
    expect(problems).toEqual([
      'git_log: "limit" is optional count natively, the wrapper passes string',
      'git_log: "limit" is optional natively, the wrapper makes it required',
      "list_recent: the native command has no wrapper in commands.ts",
      "list_recents: commands.ts wraps a command the native side does not have",
      'event "recents-changed": raised natively, missing from EVENTS in events.ts',
      'event "recents-changed": raised natively, missing from EventPayloads in events.ts',
      'RecentEntry: types.ts lacks the field "display_name"',
    ]);
  });
});
