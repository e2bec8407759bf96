import type { AnyExtension } from "@tiptap/core";
import Placeholder from "@tiptap/extension-placeholder";
import { ConflictBlock } from "./conflictBlock";
import { EditorKeys } from "./editorKeys";
import { FendraBlock } from "./fendraBlock";
import { imageExtensions } from "./image";
import { ImageDrop, type ImageDropOptions } from "./imageDrop";
import { LinkBehaviour } from "./link";
import { listTightness } from "./lists";
import { SoftBreak } from "./softBreak";
import { markdownAttributes, starterKit } from "./starterKit";
import { tableExtensions } from "./table";
import { taskListExtensions } from "./taskItem";
import { VerbatimBlock } from "./verbatimBlock";
import { VerbatimInline } from "./verbatimInline";

export interface EditorHooks {
  /** Markdown to editor HTML for the page being edited (kept conflict sides go through it). */
  toEditorHtml: (markdown: string) => string;
  openLinkDialog?: () => void;
  save?: () => void;
  imageDrop?: ImageDropOptions;
}

/** Every node, mark and behaviour of the rich editor. */
export function editorExtensions(hooks: EditorHooks): AnyExtension[] {
  return [
    starterKit,
    markdownAttributes,
    listTightness,
    ...imageExtensions,
    Placeholder.configure({ placeholder: "Start writing…" }),
    ...taskListExtensions,
    ...tableExtensions,
    FendraBlock,
    ConflictBlock.configure({ toEditorHtml: hooks.toEditorHtml }),
    VerbatimBlock,
    VerbatimInline,
    SoftBreak,
    LinkBehaviour.configure({ openLinkDialog: hooks.openLinkDialog ?? (() => {}) }),
    EditorKeys.configure({ save: hooks.save ?? (() => {}) }),
    ...(hooks.imageDrop ? [ImageDrop.configure(hooks.imageDrop)] : []),
  ];
}
