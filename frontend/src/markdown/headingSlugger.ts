// Heading identifiers as GitHub makes them: lower case, every character but letters, digits,
// marks, "-", "_" and spaces removed, spaces turned into "-", and a repeated identifier numbered
// in order. Most headings are plain ASCII words, which never need the slugger's character class
// of some thousand ranges: they take a shortcut to the same identifier. A page of thousands of
// headings spent more time in that class than in finding the headings.
import { slug } from "github-slugger";

const PLAIN = /^[a-z0-9 _-]*$/;

export class HeadingSlugger {
  /** How many times each identifier was repeated so far. */
  private readonly repeats = new Map<string, number>();

  slug(text: string): string {
    const lower = text.toLowerCase();
    const base = PLAIN.test(lower) ? lower.replaceAll(" ", "-") : slug(text);
    let result = base;
    while (this.repeats.has(result)) {
      const count = (this.repeats.get(base) ?? 0) + 1;
      this.repeats.set(base, count);
      result = `${base}-${count}`;
    }
    this.repeats.set(result, 0);
    return result;
  }
}
