// Writes the editor's document as Markdown after every change without converting the whole page
// each time: the document's top-level blocks are immutable and shared between versions, so a
// block that did not change is the same object and its Markdown is taken from the cache.
import { DOMSerializer, Fragment, type Node as PMNode, type Schema } from "@tiptap/pm/model";
import { countConflictBlocks } from "./conflictBlock";
import { blockToMarkdown, joinBlocks } from "./editorHtmlToMarkdown";
import type { PageContext } from "./pageContext";

interface Written {
  markdown: string;
  conflicts: number;
}

export class MarkdownWriter {
  private cache = new WeakMap<PMNode, Written>();
  private serializer: DOMSerializer | null = null;
  private schema: Schema | null = null;

  constructor(
    private page: PageContext,
    private readonly uploads: ReadonlyMap<string, string>,
  ) {}

  /** The page or the upload table changed: every block is written anew. */
  reset(page: PageContext = this.page): void {
    this.page = page;
    this.cache = new WeakMap();
  }

  write(doc: PMNode): Written {
    if (this.schema !== doc.type.schema) {
      this.schema = doc.type.schema;
      this.serializer = DOMSerializer.fromSchema(doc.type.schema);
    }
    const blocks: string[] = [];
    let conflicts = 0;
    doc.forEach((block) => {
      let written = this.cache.get(block);
      if (!written) {
        written = { markdown: this.blockMarkdown(block), conflicts: countConflictBlocks(block) };
        this.cache.set(block, written);
      }
      blocks.push(written.markdown);
      conflicts += written.conflicts;
    });
    return { markdown: joinBlocks(blocks, this.uploads), conflicts };
  }

  private blockMarkdown(block: PMNode): string {
    const holder = document.createElement("div");
    holder.appendChild(this.serializer!.serializeFragment(Fragment.from(block), { document }));
    const node = holder.firstChild;
    return node ? blockToMarkdown(node, this.page, this.uploads) : "";
  }
}
