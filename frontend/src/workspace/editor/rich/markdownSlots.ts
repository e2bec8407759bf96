import { escapeHtml } from "./escapeHtml";

/**
 * Pieces of a page that must reach the editor as one block whatever Markdown would make of them
 * (conflict regions, sketch fences, blocks the editor cannot show) are swapped for a one-line
 * placeholder before the Markdown converter runs, and their HTML is put in afterwards. The
 * placeholder is an HTML block of its own, so blank lines inside the piece cannot split it.
 *
 * A placeholder that lands where Markdown does not read HTML (inside a fenced code block, or
 * inside a raw HTML block) gets the piece's own source text back, so nothing changes there.
 */
export class MarkdownSlots {
  private readonly nonce = Math.random().toString(36).slice(2, 10);
  private readonly pieces: { html: string; source: string }[] = [];

  /**
   * The text that stands in for `source` in the Markdown. It ends with the line feed that keeps
   * the following line out of the placeholder's HTML block; `restore` takes that one away again.
   */
  add(html: string, source: string): string {
    this.pieces.push({ html, source });
    return `${this.placeholder(this.pieces.length - 1)}\n`;
  }

  get size(): number {
    return this.pieces.length;
  }

  /** Puts each piece's HTML in place of its placeholder block in the converter's output. */
  fill(html: string): string {
    let out = html;
    this.pieces.forEach((piece, index) => {
      const raw = this.placeholder(index);
      out = out.split(raw).join(piece.html);
      // Where the converter showed the placeholder as text (code), the source comes back as text.
      out = out.split(`${escapeHtml(raw)}\n`).join(escapeHtml(piece.source));
      out = out.split(escapeHtml(raw)).join(escapeHtml(piece.source));
    });
    return out;
  }

  /** The source text of `text`, a piece of the Markdown that may hold placeholders. */
  restore(text: string): string {
    let out = text;
    this.pieces.forEach((piece, index) => {
      const raw = this.placeholder(index);
      out = out.split(`${raw}\n`).join(piece.source);
      out = out.split(raw).join(piece.source);
    });
    return out;
  }

  /**
   * For `text`, the Markdown with placeholders in it, the offset in the Markdown before the
   * placeholders went in of each offset of `text`. A placeholder line stands for its piece: an
   * offset inside the placeholder maps to the piece's start, one on its line end to the piece's end.
   */
  sourceOffsets(text: string): (offset: number) => number {
    const found: { at: number; length: number; source: number }[] = [];
    const pattern = new RegExp(`<div data-editor-slot="${this.nonce}-(\\d+)"></div>\n`, "g");
    for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
      found.push({ at: match.index, length: match[0].length, source: this.pieces[Number(match[1])].source.length });
    }
    if (found.length === 0) return (offset) => offset;
    return (offset) => {
      let shift = 0;
      for (const slot of found) {
        if (offset <= slot.at) break;
        if (offset < slot.at + slot.length - 1) return slot.at + shift;
        if (offset === slot.at + slot.length - 1) return slot.at + shift + slot.source;
        shift += slot.source - slot.length;
      }
      return offset + shift;
    };
  }

  isPlaceholder(html: string): boolean {
    return new RegExp(`^<div data-editor-slot="${this.nonce}-\\d+"></div>\\s*$`).test(html);
  }

  private placeholder(index: number): string {
    return `<div data-editor-slot="${this.nonce}-${index}"></div>`;
  }
}

// The converter runs synchronously, so the slots of the conversion under way can sit here, where
// the nodes' converter rules find them.
let active: MarkdownSlots | null = null;

/** Runs `convert` with `slots` as the slots of the conversion under way. */
export function withActiveSlots<T>(slots: MarkdownSlots, convert: () => T): T {
  active = slots;
  try {
    return convert();
  } finally {
    active = null;
  }
}

/** `text`, a piece of the Markdown being converted, with its placeholders' source put back. */
export function restoreActiveSlots(text: string): string {
  return active ? active.restore(text) : text;
}

/** Whether `html` is a placeholder block of the conversion under way. */
export function isActivePlaceholder(html: string): boolean {
  return active?.isPlaceholder(html) ?? false;
}
