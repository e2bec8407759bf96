// Compares the page's wrappers for native commands and its event names with the contract the
// program writes from its own command table (build/native/bridge-contract.json). Works on the
// source texts, so a new command needs nothing here: only its wrapper in commands.ts.

export interface ContractArg {
  key: string;
  kind: string;
  optional: boolean;
}

export interface BridgeContract {
  /** `fails`: "git error" when the error text is a GitError's JSON, else "text". */
  commands: { name: string; args: ContractArg[]; runs: string; fails?: string }[];
  events: string[];
  records: Record<string, string[]>;
  /** The kinds a GitError can have. */
  gitErrorKinds?: string[];
}

export interface WrapperArg {
  key: string;
  /** The parameter's TypeScript type as written, without "| undefined". */
  type: string;
  optional: boolean;
}

export interface Wrapper {
  command: string;
  args: WrapperArg[];
  /** "gitCall" decodes a GitError from the rejection; "call" passes the error text on. */
  via: "call" | "gitCall";
}

// The TypeScript types that carry each argument kind.
const typesOfKind: Record<string, string[]> = {
  text: ["string"],
  "optional text": ["string"],
  flag: ["boolean"],
  "optional count": ["number"],
  index: ["number"],
  "text list": ["string[]", "readonly string[]"],
  "recent entry": ["RecentEntry"],
};

/** Splits `text` at top-level commas (outside brackets, braces, parentheses and generics). */
function splitTopLevel(text: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if ("([{<".includes(c)) depth++;
    else if (")]}>".includes(c) && text[i - 1] !== "=") depth--;
    else if (c === "," && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts.map((p) => p.trim()).filter((p) => p.length > 0);
}

/** The text between the bracket at `open` and its match. */
function enclosed(text: string, open: number): string {
  const pairs: Record<string, string> = { "(": ")", "{": "}" };
  const close = pairs[text[open]];
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === text[open]) depth++;
    else if (text[i] === close && --depth === 0) return text.slice(open + 1, i);
  }
  return text.slice(open + 1);
}

/**
 * Every exported wrapper of commands.ts written as
 * `export const name = (params) => call<T>("command", { keys })` (or `gitCall<T>(...)`).
 */
export function readWrappers(source: string): Wrapper[] {
  const wrappers: Wrapper[] = [];
  const start = /export const \w+\s*=\s*\(/g;
  for (let match = start.exec(source); match; match = start.exec(source)) {
    const paramsOpen = match.index + match[0].length - 1;
    const params = enclosed(source, paramsOpen);
    const rest = source.slice(paramsOpen + params.length + 2);
    const callMatch = /^\s*=>\s*(call|gitCall)(?:<[^(]*>)?\(\s*"([^"]+)"\s*(,\s*\{)?/.exec(rest);
    if (!callMatch) continue;
    const types = new Map<string, WrapperArg>();
    for (const param of splitTopLevel(params)) {
      const named = /^(\w+)(\??)\s*:\s*([\s\S]+)$/.exec(param);
      if (!named) continue;
      const alternatives = named[3].split("|").map((t) => t.trim());
      const optional = named[2] === "?" || alternatives.includes("undefined");
      const type = alternatives.filter((t) => t !== "undefined" && t !== "null").join(" | ");
      types.set(named[1], { key: named[1], type, optional });
    }
    const args: WrapperArg[] = [];
    if (callMatch[3]) {
      const objectOpen = callMatch.index + callMatch[0].length - 1;
      for (const entry of splitTopLevel(enclosed(rest, objectOpen))) {
        const [key, value] = entry.split(":").map((s) => s.trim());
        const param = types.get(value ?? key);
        args.push({ key, type: param?.type ?? "unknown", optional: param?.optional ?? false });
      }
    }
    wrappers.push({ command: callMatch[2], args, via: callMatch[1] as Wrapper["via"] });
  }
  return wrappers;
}

/** The event names of events.ts: the values of EVENTS and the keys of EventPayloads. */
export function readEventNames(source: string): { listed: string[]; typed: string[] } {
  const block = (name: string) => {
    const at = source.search(new RegExp(`(export const ${name}\\s*=|export interface ${name})\\s*\\{`));
    return at < 0 ? "" : enclosed(source, source.indexOf("{", at));
  };
  const listed = [...block("EVENTS").matchAll(/:\s*"([^"]+)"/g)].map((m) => m[1]);
  const typed = [...block("EventPayloads").matchAll(/"([^"]+)"\s*:/g)].map((m) => m[1]);
  return { listed, typed };
}

/** The field names of `export interface <name>` in types.ts. */
export function readInterfaceFields(source: string, name: string): string[] {
  const at = source.search(new RegExp(`export interface ${name}\\s*\\{`));
  if (at < 0) return [];
  return [...enclosed(source, source.indexOf("{", at)).matchAll(/^\s*(\w+)\??\s*:/gm)].map((m) => m[1]);
}

/** The string literals of `export const GIT_ERROR_KINDS = [...]` in types.ts. */
export function readGitErrorKinds(source: string): string[] {
  const at = source.search(/export const GIT_ERROR_KINDS\s*=\s*\[/);
  if (at < 0) return [];
  const open = source.indexOf("[", at);
  const close = source.indexOf("]", open);
  return [...source.slice(open, close).matchAll(/"([^"]+)"/g)].map((m) => m[1]);
}

export interface PageSources {
  commands: string;
  events: string;
  types: string;
}

/** Every difference between the contract and the page's sources; empty when they agree. */
export function compareContract(contract: BridgeContract, sources: PageSources): string[] {
  const problems: string[] = [];
  const wrappers = readWrappers(sources.commands);
  const byCommand = new Map(wrappers.map((w) => [w.command, w]));
  const native = new Set(contract.commands.map((c) => c.name));

  for (const command of contract.commands) {
    const wrapper = byCommand.get(command.name);
    if (!wrapper) {
      problems.push(`${command.name}: the native command has no wrapper in commands.ts`);
      continue;
    }
    const sent = new Map(wrapper.args.map((a) => [a.key, a]));
    for (const arg of command.args) {
      const mine = sent.get(arg.key);
      if (!mine) {
        problems.push(`${command.name}: the wrapper does not send "${arg.key}" (${arg.kind})`);
        continue;
      }
      if (!(typesOfKind[arg.kind] ?? []).includes(mine.type)) {
        problems.push(`${command.name}: "${arg.key}" is ${arg.kind} natively, the wrapper passes ${mine.type}`);
      }
      if (mine.optional !== arg.optional) {
        problems.push(
          `${command.name}: "${arg.key}" is ${arg.optional ? "optional" : "required"} natively, ` +
            `the wrapper makes it ${mine.optional ? "optional" : "required"}`,
        );
      }
    }
    const wanted = command.fails === "git error" ? "gitCall" : "call";
    if (command.fails !== undefined && wrapper.via !== wanted) {
      problems.push(
        command.fails === "git error"
          ? `${command.name}: fails with a GitError natively, the wrapper passes the text on (use gitCall)`
          : `${command.name}: fails with plain text natively, the wrapper decodes a GitError (use call)`,
      );
    }
    const read = new Set(command.args.map((a) => a.key));
    for (const arg of wrapper.args) {
      if (!read.has(arg.key)) {
        problems.push(
          `${command.name}: the wrapper sends "${arg.key}", which the native side never reads ` +
            `(it reads ${command.args.map((a) => `"${a.key}"`).join(", ") || "nothing"})`,
        );
      }
    }
  }
  for (const wrapper of wrappers) {
    if (!native.has(wrapper.command)) problems.push(`${wrapper.command}: commands.ts wraps a command the native side does not have`);
  }

  const { listed, typed } = readEventNames(sources.events);
  const raised = new Set(contract.events);
  for (const event of contract.events) {
    if (!listed.includes(event)) problems.push(`event "${event}": raised natively, missing from EVENTS in events.ts`);
    if (!typed.includes(event)) problems.push(`event "${event}": raised natively, missing from EventPayloads in events.ts`);
  }
  for (const event of new Set([...listed, ...typed])) {
    if (!raised.has(event)) problems.push(`event "${event}": events.ts names it, the native side never raises it`);
  }

  if (contract.gitErrorKinds) {
    const declared = readGitErrorKinds(sources.types);
    for (const kind of contract.gitErrorKinds) {
      if (!declared.includes(kind)) problems.push(`GitError: types.ts lacks the kind "${kind}" in GIT_ERROR_KINDS`);
    }
    for (const kind of declared) {
      if (!contract.gitErrorKinds.includes(kind)) problems.push(`GitError: types.ts has the kind "${kind}", the native side does not`);
    }
  }

  for (const [record, fields] of Object.entries(contract.records)) {
    const declared = readInterfaceFields(sources.types, record);
    for (const field of fields) {
      if (!declared.includes(field)) problems.push(`${record}: types.ts lacks the field "${field}"`);
    }
    for (const field of declared) {
      if (!fields.includes(field)) problems.push(`${record}: types.ts has "${field}", the native record does not`);
    }
  }
  return problems;
}
