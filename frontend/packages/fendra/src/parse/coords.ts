// The positional X, Y, W and H slots.
import type { Size } from "../model/types";
import { errorAt, type LineRef } from "./errors";
import { isNonNegativeInteger, readStrictNumber } from "./numbers";
import type { Token } from "./tokenize";

export type CoordName = "x" | "y" | "w" | "h";

export function integerMessage(name: string, got: string): string {
  return `'${name}' must be a non-negative integer, got "${got}"`;
}

export function readCoord(token: Token, name: CoordName, ref: LineRef): number {
  const n = readStrictNumber(token.value);
  if (!isNonNegativeInteger(n)) throw errorAt(ref, integerMessage(name, token.value));
  return n;
}

/** A W or H slot, which may also be the bare word auto. */
export function readSize(token: Token, name: CoordName, ref: LineRef): Size {
  if (token.value === "auto" && !token.quoted) return "auto";
  return readCoord(token, name, ref);
}
