import type { Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import {
  Bold,
  Code,
  CodeXml,
  Heading1,
  Heading2,
  Heading3,
  Image as ImageIcon,
  Italic,
  LayoutTemplate,
  Link,
  List,
  ListChecks,
  ListOrdered,
  Minus,
  Quote,
  Strikethrough,
  Underline,
  type LucideIcon,
} from "lucide-react";
import { Fragment, useRef } from "react";
import { useToastLift } from "../../../ui/toastLift";
import { FENDRA_BLOCK } from "./fendraBlock";
import { keyHint } from "../../../shared/keyHints";

interface ToolbarButton {
  hint: string;
  icon: LucideIcon;
  run: (editor: Editor) => void;
  /** The format the button shows as active, if it has one. */
  active?: (editor: Editor) => boolean;
}

export interface EditorToolbarProps {
  editor: Editor;
  onLink: () => void;
  onImage: () => void;
}

function groups({ onLink, onImage }: Omit<EditorToolbarProps, "editor">): ToolbarButton[][] {
  const chain = (editor: Editor) => editor.chain().focus();
  return [
    [
      { hint: `Bold (${keyHint("B")})`, icon: Bold, run: (e) => chain(e).toggleBold().run(), active: (e) => e.isActive("bold") },
      { hint: `Italic (${keyHint("I")})`, icon: Italic, run: (e) => chain(e).toggleItalic().run(), active: (e) => e.isActive("italic") },
      { hint: `Underline (${keyHint("U")})`, icon: Underline, run: (e) => chain(e).toggleUnderline().run(), active: (e) => e.isActive("underline") },
      { hint: "Strikethrough", icon: Strikethrough, run: (e) => chain(e).toggleStrike().run(), active: (e) => e.isActive("strike") },
    ],
    ([1, 2, 3] as const).map((level) => ({
      hint: `Heading ${level}`,
      icon: [Heading1, Heading2, Heading3][level - 1],
      run: (e: Editor) => chain(e).toggleHeading({ level }).run(),
      active: (e: Editor) => e.isActive("heading", { level }),
    })),
    [
      { hint: "Bullet list", icon: List, run: (e) => chain(e).toggleBulletList().run(), active: (e) => e.isActive("bulletList") },
      { hint: "Ordered list", icon: ListOrdered, run: (e) => chain(e).toggleOrderedList().run(), active: (e) => e.isActive("orderedList") },
      { hint: "Task list", icon: ListChecks, run: (e) => chain(e).toggleTaskList().run(), active: (e) => e.isActive("taskList") },
    ],
    [
      { hint: `Link (${keyHint("K")})`, icon: Link, run: (e) => (e.commands.focus(), onLink()), active: (e) => e.isActive("link") },
      { hint: "Insert image", icon: ImageIcon, run: (e) => (e.commands.focus(), onImage()) },
      { hint: "Inline code", icon: Code, run: (e) => chain(e).toggleCode().run(), active: (e) => e.isActive("code") },
      { hint: "Code block", icon: CodeXml, run: (e) => chain(e).toggleCodeBlock().run(), active: (e) => e.isActive("codeBlock") },
      {
        hint: "Insert wireframe / mockup",
        icon: LayoutTemplate,
        run: (e) => chain(e).insertFendraBlock().run(),
        active: (e) => e.isActive(FENDRA_BLOCK),
      },
      { hint: "Blockquote", icon: Quote, run: (e) => chain(e).toggleBlockquote().run(), active: (e) => e.isActive("blockquote") },
      { hint: "Horizontal rule", icon: Minus, run: (e) => chain(e).setHorizontalRule().run() },
    ],
  ];
}

/**
 * The format bar, floating at the bottom of the page's column: it sits in the page's flow after
 * the text (so the end of the page scrolls clear of it), stays on screen while the page scrolls,
 * wraps instead of running over the side panels, and lifts the toasts above itself.
 */
export function EditorToolbar({ editor, onLink, onImage }: EditorToolbarProps) {
  const buttons = groups({ onLink, onImage });
  const bar = useRef<HTMLDivElement>(null);
  useToastLift(bar);
  // Redrawn on every selection change and every change of the document.
  const active = useEditorState({
    editor,
    selector: ({ editor: current }) => buttons.flat().map((button) => !!button.active?.(current)),
  });
  let index = 0;
  return (
    <div
      role="toolbar"
      aria-label="Formatting"
      ref={bar}
      className="sticky bottom-3 z-30 mx-auto mt-4 mb-3 flex w-fit max-w-[calc(100%-1.5rem)] flex-wrap items-center justify-center gap-0.5 rounded-xl border border-zinc-200/80 bg-white/80 px-1.5 py-1 shadow-lg backdrop-blur-md dark:border-zinc-700/80 dark:bg-zinc-900/80"
    >
      {buttons.map((group, g) => (
        <Fragment key={g}>
          {g > 0 ? <span className="mx-1 h-4 w-px bg-zinc-300 dark:bg-zinc-700" aria-hidden /> : null}
          {group.map((button) => {
            const on = active?.[index++] ?? false;
            const Icon = button.icon;
            return (
              <button
                key={button.hint}
                type="button"
                title={button.hint}
                aria-label={button.hint}
                aria-pressed={button.active ? on : undefined}
                // Pressing a button leaves the focus in the text.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => button.run(editor)}
                className={`flex h-7 w-7 items-center justify-center rounded-md ${
                  on
                    ? "bg-zinc-900 text-white dark:bg-zinc-100 dark:text-zinc-900"
                    : "text-zinc-600 hover:bg-zinc-200/70 dark:text-zinc-300 dark:hover:bg-zinc-800"
                }`}
              >
                <Icon size={14} aria-hidden />
              </button>
            );
          })}
        </Fragment>
      ))}
    </div>
  );
}
