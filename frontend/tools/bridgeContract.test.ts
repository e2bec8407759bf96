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
        via: "call",
      },
      {
        command: "git_log",
        args: [
          { key: "projectRoot", type: "string", optional: false },
          { key: "relPath", type: "string", optional: true },
          { key: "limit", type: "number", optional: true },
        ],
        via: "call",
      },
      { command: "list_recent", args: [], via: "call" },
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

  describe("git failures", () => {
    const gitContract: BridgeContract = {
      commands: [
        { name: "git_push", args: [{ key: "projectRoot", kind: "text", optional: false }], runs: "git queue", fails: "git error" },
        { name: "git_status", args: [{ key: "projectRoot", kind: "text", optional: false }], runs: "git queue", fails: "text" },
      ],
      events: [],
      records: { GitError: ["kind", "files", "message"] },
      gitErrorKinds: ["network", "other"],
    };
    const gitCommands = `
export const git_push = (projectRoot: string) => gitCall<string>("git_push", { projectRoot });
export const git_status = (projectRoot: string) => call<GitStatusEntry[]>("git_status", { projectRoot });
`;
    const gitTypes = `export const GIT_ERROR_KINDS = ["network", "other"] as const;
export interface GitError {\n  kind: GitErrorKind;\n  files?: string[];\n  message?: string;\n}\n`;
    const none = "export const EVENTS = {} as const;\nexport interface EventPayloads {}\n";

    it("agrees when each wrapper decodes what its command fails with, and the kinds match", () => {
      expect(compareContract(gitContract, { commands: gitCommands, events: none, types: gitTypes })).toEqual([]);
    });

    it("names a wrapper that passes a GitError on as text, one that decodes text, and drifted kinds", () => {
      const swapped = gitCommands.replace('gitCall<string>("git_push"', 'call<string>("git_push"').replace('call<GitStatusEntry[]>("git_status"', 'gitCall<GitStatusEntry[]>("git_status"');
      const kinds = gitTypes.replace('["network", "other"]', '["network", "offline", "other"]');
      expect(
        compareContract(
          { ...gitContract, gitErrorKinds: ["network", "remote_access", "other"] },
          { commands: swapped, events: none, types: kinds },
        ),
      ).toEqual([
        "git_push: fails with a GitError natively, the wrapper passes the text on (use gitCall)",
        "git_status: fails with plain text natively, the wrapper decodes a GitError (use call)",
        'GitError: types.ts lacks the kind "remote_access" in GIT_ERROR_KINDS',
        'GitError: types.ts has the kind "offline", the native side does not',
      ]);
    });
  });
});
