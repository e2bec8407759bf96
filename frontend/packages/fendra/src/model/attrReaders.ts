// How draw routines read `attrs`: a value of the wrong kind counts as absent.
import type { Attrs } from "./types";
import { getOwn } from "./names";
import { readStrictNumber } from "../parse/numbers";

/**
 * A number past the safe-integer range counts as absent: there adding one gives the same number,
 * so a drawing that counts up to it would never end, and no wireframe means such a value.
 */
export function readNumber(attrs: Attrs, key: string, fallback: number): number {
  const v = getOwn(attrs, key);
  return typeof v === "number" && Math.abs(v) <= Number.MAX_SAFE_INTEGER ? v : fallback;
}

export function readText(attrs: Attrs, key: string, fallback: string): string {
  const v = getOwn(attrs, key);
  return typeof v === "string" ? v : fallback;
}

export function readPipeList(attrs: Attrs, key: string, fallback: readonly string[]): string[] {
  const v = getOwn(attrs, key);
  return typeof v === "string" && v !== "" ? v.split("|").map((p) => p.trim()) : [...fallback];
}

export function readNumberList(attrs: Attrs, key: string, fallback: readonly number[]): number[] {
  const v = getOwn(attrs, key);
  if (typeof v !== "string" || v === "") return [...fallback];
  const values = v
    .split(",")
    .map(readStrictNumber)
    .filter((n): n is number => n !== undefined);
  return values.length > 0 ? values : [...fallback];
}

const TRUE_TEXTS: ReadonlySet<string> = new Set(["true", "yes", "1", ""]);

export function readFlag(attrs: Attrs, key: string, fallback: boolean): boolean {
  const v = getOwn(attrs, key);
  if (v === undefined) return fallback;
  if (typeof v === "number") return v !== 0;
  return TRUE_TEXTS.has(v);
}

/** Cuts a value into [low, high], the lower bound first. */
export function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}
