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
import type { PageContext } from "./pageContext";
import { SourceKeeping } from "./sourceKeeping";
import { inlineCode, markdownAttributes, starterKit } from "./starterKit";
import { tableExtensions } from "./table";
import { taskListExtensions } from "./taskItem";
import { VerbatimBlock } from "./verbatimBlock";
import { VerbatimInline } from "./verbatimInline";

export interface EditorHooks {
  /** Where the page being edited sits. */
  page: () => PageContext;
  /** The editor's upload table: temporary address → the path written in the page. */
  uploads?: ReadonlyMap<string, string>;
  openLinkDialog?: () => void;
  save?: () => void;
  imageDrop?: ImageDropOptions;
}

/** Every node, mark and behaviour of the rich editor. */
export function editorExtensions(hooks: EditorHooks): AnyExtension[] {
  return [
    starterKit,
    inlineCode,
    markdownAttributes,
    listTightness,
    ...imageExtensions,
    Placeholder.configure({ placeholder: "Start writing…" }),
    ...taskListExtensions,
    ...tableExtensions,
    FendraBlock,
    ConflictBlock,
    VerbatimBlock,
    VerbatimInline,
    SoftBreak,
    SourceKeeping.configure({ page: hooks.page, uploads: hooks.uploads ?? new Map() }),
    LinkBehaviour.configure({ openLinkDialog: hooks.openLinkDialog ?? (() => {}) }),
    EditorKeys.configure({ save: hooks.save ?? (() => {}) }),
    ...(hooks.imageDrop ? [ImageDrop.configure(hooks.imageDrop)] : []),
  ];
}
