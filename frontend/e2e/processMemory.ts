// Proportional memory (PSS) of a program and every process it started, read from /proc: the
// web-view engine runs each page and the network in child processes, so the program alone says
// little. Pages shared between processes are split among them, so the sum never counts one twice.
import { readdirSync, readFileSync } from "node:fs";

export interface ProcessMemory {
  pid: number;
  name: string;
  pssKiB: number;
  anonKiB: number;
}

function parentOf(pid: number): number | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    // The name field may hold spaces and brackets; the fields after its last ")" are plain.
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch {
    return null; // ended meanwhile
  }
}

function descendants(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    const pid = Number(entry);
    const parent = parentOf(pid);
    if (parent === null) continue;
    const siblings = children.get(parent);
    if (siblings) siblings.push(pid);
    else children.set(parent, [pid]);
  }
  const found: number[] = [];
  const queue = [root];
  while (queue.length > 0) {
    const pid = queue.shift()!;
    found.push(pid);
    queue.push(...(children.get(pid) ?? []));
  }
  return found;
}

function rollup(pid: number): ProcessMemory | null {
  try {
    const fields = new Map<string, number>();
    for (const line of readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").split("\n")) {
      const match = /^(\w+):\s+(\d+) kB$/.exec(line);
      if (match) fields.set(match[1]!, Number(match[2]));
    }
    // The command's own name; /proc's short name cuts it at 15 characters.
    const command = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0] ?? "";
    const name = command.slice(command.lastIndexOf("/") + 1);
    return { pid, name, pssKiB: fields.get("Pss") ?? 0, anonKiB: fields.get("Pss_Anon") ?? 0 };
  } catch {
    return null;
  }
}

/** The program `root` and its descendants, each with its share of memory. */
export function processTreeMemory(root: number): ProcessMemory[] {
  return descendants(root)
    .map(rollup)
    .filter((entry): entry is ProcessMemory => entry !== null);
}

export const totalPss = (tree: ProcessMemory[]): number => tree.reduce((sum, p) => sum + p.pssKiB, 0);
