import type { AnyExtension } from "@tiptap/core";
import Placeholder from "@tiptap/extension-placeholder";
import { EditorKeys } from "./editorKeys";
import { editorNodes } from "./editorNodes";
import { ImageDrop, type ImageDropOptions } from "./imageDrop";
import { LinkBehaviour } from "./link";
import type { PageContext } from "./pageContext";
import { SourceKeeping } from "./sourceKeeping";
import { TypedText } from "./typedText";

export interface EditorHooks {
  /** Where the page being edited sits. */
  page: () => PageContext;
  /** The editor's upload table: temporary address → the path written in the page. */
  uploads?: ReadonlyMap<string, string>;
  openLinkDialog?: () => void;
  save?: () => void;
  imageDrop?: ImageDropOptions;
}

/** Every node and mark of the rich editor (the list of nodes), then its behaviours. */
export function editorExtensions(hooks: EditorHooks): AnyExtension[] {
  return [
    ...editorNodes().flatMap((node) => node.extensions),
    Placeholder.configure({ placeholder: "Start writing…" }),
    SourceKeeping.configure({ page: hooks.page, uploads: hooks.uploads ?? new Map() }),
    LinkBehaviour.configure({ openLinkDialog: hooks.openLinkDialog ?? (() => {}) }),
    EditorKeys.configure({ save: hooks.save ?? (() => {}) }),
    TypedText,
    ...(hooks.imageDrop ? [ImageDrop.configure(hooks.imageDrop)] : []),
  ];
}
