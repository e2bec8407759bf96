// The editor's document as one string. The document is a tree of line chunks that edits share
// between versions, so each chunk's text is kept and only the chunks an edit replaced are joined
// again; turning a large page into text after a few keys then costs little more than one copy.
import type { Text } from "@codemirror/state";

export class DocText {
  private readonly chunks = new WeakMap<Text, string>();

  constructor(readonly separator: string) {}

  of(doc: Text): string {
    let text = this.chunks.get(doc);
    if (text === undefined) {
      text = doc.children ? doc.children.map((child) => this.of(child)).join(this.separator) : doc.toJSON().join(this.separator);
      this.chunks.set(doc, text);
    }
    return text;
  }
}
