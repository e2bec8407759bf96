// The source editor's syntax colours for what is on screen. The editor's own highlighter walks the
// page's top-level blocks one by one from the start of the page up to the screen, after every key:
// far into a long page that alone outlasts a frame. This one descends the tree's balanced groups
// to the blocks on screen and colours only those, with the same classes.
import { syntaxTree } from "@codemirror/language";
import { Prec, RangeSetBuilder, type Extension } from "@codemirror/state";
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from "@codemirror/view";
import { NodeProp, NodeType, Tree, type TreeBuffer } from "@lezer/common";
import { getStyleTags, highlightTree, type Highlighter } from "@lezer/highlight";

type PutStyle = (from: number, to: number, classes: string) => void;

/**
 * Calls `put` for the styled ranges of `tree` within [from, to), as `highlightTree` does over the
 * whole tree, entering only the top-level pieces that reach into the range.
 */
export function highlightWithin(tree: Tree, highlighter: Highlighter, put: PutStyle, from: number, to: number): void {
  // A page whose root carries a style of its own, or another language's, takes the general way.
  if (!tree.type.isTop || highlighter.scope || getStyleTags(tree.topNode)) {
    highlightTree(tree, highlighter, put, from, to);
    return;
  }
  visit(tree, 0);

  function visit(node: Tree, offset: number): void {
    for (let i = 0; i < node.children.length; i++) {
      const child = node.children[i];
      const start = offset + node.positions[i];
      const end = start + child.length;
      if (end <= from) continue;
      if (start >= to) break;
      if (child instanceof Tree && child.type.isAnonymous && !child.prop(NodeProp.mounted)) {
        visit(child, start);
        continue;
      }
      highlightTree(asTree(child), highlighter, (a, b, classes) => put(a + start, b + start, classes), Math.max(from, start) - start, Math.min(to, end) - start);
    }
  }
}

function asTree(piece: Tree | TreeBuffer): Tree {
  return piece instanceof Tree ? piece : new Tree(NodeType.none, [piece], [0], piece.length);
}

class ViewportHighlighter {
  private readonly marks = new Map<string, Decoration>();
  private tree: Tree;
  private decoratedTo: number;
  decorations: DecorationSet;

  constructor(
    view: EditorView,
    private readonly highlighter: Highlighter,
  ) {
    this.tree = syntaxTree(view.state);
    this.decorations = this.build(view);
    this.decoratedTo = view.viewport.to;
  }

  update(update: ViewUpdate): void {
    const tree = syntaxTree(update.state);
    const { viewport } = update.view;
    const decoratedTo = update.changes.mapPos(this.decoratedTo, 1);
    // The parse has not reached the end of the screen yet: keep the colours that are there.
    if (tree.length < viewport.to && tree.type === this.tree.type && decoratedTo >= viewport.to) {
      this.decorations = this.decorations.map(update.changes);
      this.decoratedTo = decoratedTo;
    } else if (tree !== this.tree || update.viewportChanged) {
      this.tree = tree;
      this.decorations = this.build(update.view);
      this.decoratedTo = viewport.to;
    }
  }

  private build(view: EditorView): DecorationSet {
    if (!this.tree.length) return Decoration.none;
    const builder = new RangeSetBuilder<Decoration>();
    const put: PutStyle = (from, to, classes) => builder.add(from, to, this.mark(classes));
    for (const { from, to } of view.visibleRanges) highlightWithin(this.tree, this.highlighter, put, from, to);
    return builder.finish();
  }

  private mark(classes: string): Decoration {
    let mark = this.marks.get(classes);
    if (!mark) this.marks.set(classes, (mark = Decoration.mark({ class: classes })));
    return mark;
  }
}

/** Syntax colours by `highlighter` (a highlight style, whose own CSS it also installs). */
export function viewportHighlighting(highlighter: Highlighter & { module?: unknown }): Extension {
  // Above other marks, as the editor's own highlighter is, so the colours nest the same way.
  const plugin = Prec.high(ViewPlugin.define((view) => new ViewportHighlighter(view, highlighter), { decorations: (v) => v.decorations }));
  return highlighter.module ? [plugin, EditorView.styleModule.of(highlighter.module as never)] : plugin;
}
