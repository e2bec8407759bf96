// The one error type of the reader.

export interface FendraParseErrorInit {
  /** 1-based line within the block being parsed. */
  line?: number;
  /** That line's text. */
  source?: string;
  /** 1-based line within the whole text given to parseSketch. */
  absoluteLine?: number;
}

export class FendraParseError extends Error {
  readonly line?: number;
  readonly source?: string;
  readonly absoluteLine?: number;

  constructor(message: string, init: FendraParseErrorInit = {}) {
    super(message);
    this.name = "FendraParseError";
    if (init.line !== undefined) this.line = init.line;
    if (init.source !== undefined) this.source = init.source;
    if (init.absoluteLine !== undefined) this.absoluteLine = init.absoluteLine;
  }
}

/** A line of a block, with where the block sits in the whole text (undefined for imports). */
export interface LineRef {
  line: number;
  source: string;
  /** 0-based index in the whole text of the block's line 1, when the block comes from it. */
  offset?: number;
}

export function errorAt(ref: LineRef, message: string): FendraParseError {
  return new FendraParseError(message, {
    line: ref.line,
    source: ref.source,
    absoluteLine: ref.offset === undefined ? undefined : ref.offset + ref.line,
  });
}
