// The rich editor's nodes, one entry each: the extensions that make it, how a page's Markdown
// becomes it and how it is written back as Markdown. The editor's extensions and both conversions
// are built from this one list, so a new node is added here and nowhere else. Order counts: an
// entry's extensions come before a later entry's; its pieces of the text are set aside before a
// later entry's and its finishing steps run first; its converter and writing rules are consulted
// after a later entry's.
import type { AnyExtension } from "@tiptap/core";
import type { RendererObject } from "marked";
import type TurndownService from "turndown";
import { ConflictBlock, conflictBlockRules, slotConflictRegions } from "./conflictBlock";
import { FendraBlock, fendraBlockRules, slotFendraFences } from "./fendraBlock";
import { finishImages, imageExtensions, imageReading, imageRules } from "./image";
import { noteReferenceTargets } from "./link";
import { listReading, listRules, listTightness, markListTightness, openItemsWithParagraph, type ElementToMarkdown } from "./lists";
import type { MarkdownSlots } from "./markdownSlots";
import type { PageContext } from "./pageContext";
import { SoftBreak, softBreakReading, softBreakRules } from "./softBreak";
import { inlineCode, markdownAttributes, starterKit, starterKitReading, starterKitRules } from "./starterKit";
import { tableExtensions, tableReading, tableRules } from "./table";
import { markTaskLists, taskItemRules, taskListExtensions } from "./taskItem";
import { slotFrontMatterLike, VerbatimBlock, verbatimBlockReading, verbatimBlockRules } from "./verbatimBlock";
import { VerbatimInline, verbatimInlineReading, verbatimInlineRules } from "./verbatimInline";

/** Markdown → editor document: the entry's part of reading a page. */
export interface NodeReading {
  /**
   * Sets the node's pieces of the text aside before the converter reads it, so each reaches the
   * editor whole as the node's HTML (see MarkdownSlots); answers the text with placeholders.
   */
  slot?: (text: string, slots: MarkdownSlots) => string;
  /** The converter's rules for the tokens the node is made from. */
  renderer?: RendererObject;
  /** A step over the converter's HTML, run when the HTML holds one of the `when` texts. */
  finish?: { when: readonly string[]; run: (root: HTMLElement, page: PageContext) => void };
}

/** Editor document → Markdown: the entry's part of writing a block anew. */
export interface NodeWriting {
  /** The writer's rules for the node's HTML; `convert` writes an element's content. */
  rules: (convert: ElementToMarkdown) => Record<string, TurndownService.Rule>;
  /**
   * Names of the rules whose elements stand for written text even when they show nothing (an
   * empty list item, an empty conflict side, a line break): the writer would skip them as blank.
   */
  keptWhenBlank?: readonly string[];
}

export interface EditorNode {
  name: string;
  extensions: readonly AnyExtension[];
  fromMarkdown: NodeReading;
  toMarkdown: NodeWriting;
}

function buildEditorNodes(): readonly EditorNode[] {
  return [
    {
      name: "standard nodes and marks",
      extensions: [starterKit, inlineCode, markdownAttributes],
      fromMarkdown: {
        renderer: starterKitReading,
        finish: { when: ["<a"], run: (root) => noteReferenceTargets(root, "a") },
      },
      toMarkdown: { rules: () => starterKitRules },
    },
    {
      name: "lists and task lists",
      extensions: [listTightness, ...taskListExtensions],
      fromMarkdown: {
        renderer: listReading,
        finish: {
          when: ["<li"],
          // Tightness is judged on the converter's own paragraphs, before items get one more;
          // a task item's box goes before its first block is looked at.
          run: (root) => {
            markListTightness(root);
            markTaskLists(root);
            openItemsWithParagraph(root);
          },
        },
      },
      toMarkdown: {
        rules: (convert) => ({ ...listRules(convert), ...taskItemRules(convert) }),
        keptWhenBlank: ["listItem", "taskItem"],
      },
    },
    {
      name: "images",
      extensions: imageExtensions,
      fromMarkdown: { renderer: imageReading, finish: { when: ["<img"], run: finishImages } },
      toMarkdown: { rules: () => imageRules },
    },
    {
      name: "tables",
      extensions: tableExtensions,
      fromMarkdown: { renderer: tableReading },
      toMarkdown: { rules: (convert) => tableRules((cell) => convert(cell as HTMLElement)) },
    },
    {
      name: "conflict blocks",
      extensions: [ConflictBlock],
      // First, so a region is one block whatever its sides hold (sketch fences among them).
      fromMarkdown: { slot: slotConflictRegions },
      toMarkdown: { rules: () => conflictBlockRules, keptWhenBlank: ["conflictBlock"] },
    },
    {
      name: "sketch blocks",
      extensions: [FendraBlock],
      fromMarkdown: { slot: slotFendraFences },
      toMarkdown: { rules: () => fendraBlockRules, keptWhenBlank: ["fendraBlock"] },
    },
    {
      name: "blocks kept as written",
      extensions: [VerbatimBlock],
      fromMarkdown: { slot: slotFrontMatterLike, renderer: verbatimBlockReading },
      toMarkdown: { rules: () => verbatimBlockRules, keptWhenBlank: ["verbatimBlock"] },
    },
    {
      name: "inline pieces kept as written",
      extensions: [VerbatimInline],
      fromMarkdown: { renderer: verbatimInlineReading },
      toMarkdown: { rules: () => verbatimInlineRules, keptWhenBlank: ["verbatimInline"] },
    },
    {
      name: "soft line breaks",
      extensions: [SoftBreak],
      fromMarkdown: { renderer: softBreakReading },
      toMarkdown: { rules: () => softBreakRules, keptWhenBlank: ["softBreak"] },
    },
  ];
}

let built: readonly EditorNode[] | null = null;

/**
 * The list, made on first use: the node modules and the conversions import each other (a
 * conflict block's view writes through the page's writer), so nothing is read at load time.
 */
export function editorNodes(): readonly EditorNode[] {
  built ??= buildEditorNodes();
  return built;
}
