// The "Markdown" flavour of edit mode: the page's whole text as source, with sketch fences
// coloured and linted. The editor owns its undo history; a text handed in from outside (a reload,
// a change in the properties panel) replaces the document only when it differs from it.
import { closeBrackets, closeBracketsKeymap } from "@codemirror/autocomplete";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { bracketMatching, indentOnInput, indentUnit, syntaxHighlighting } from "@codemirror/language";
import { lintGutter, lintKeymap, linter } from "@codemirror/lint";
import { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
import { Compartment, EditorState } from "@codemirror/state";
import { drawSelection, dropCursor, EditorView, keymap, rectangularSelection } from "@codemirror/view";
import { useEffect, useRef } from "react";
import { useThemeMode } from "../../../theme/useThemeMode";
import { sourceEditorTheme } from "./editorTheme";
import { sketchDiagnostics } from "./sketchDiagnostics";
import { markdownWithSketches } from "./sketchLanguage";
import { SOURCE_HIGHLIGHT } from "./sourceHighlight";

export interface MarkdownEditorProps {
  /** The page's whole text, front matter included. */
  text: string;
  onChange: (text: string) => void;
  onSave: () => void;
}

const FOCUS_DELAY_MS = 30;
const LINT_DELAY_MS = 300;

function isSaveKey(event: KeyboardEvent): boolean {
  return (event.metaKey || event.ctrlKey) && !event.altKey && event.key.toLowerCase() === "s";
}

export default function MarkdownEditor({ text, onChange, onSave }: MarkdownEditorProps) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const themeSlot = useRef(new Compartment());
  const callbacks = useRef({ onChange, onSave });
  callbacks.current = { onChange, onSave };
  const { resolved } = useThemeMode();
  const initial = useRef({ text, dark: resolved === "dark" });

  useEffect(() => {
    const replaceAll = (next: string) => {
      const v = view.current;
      if (v) v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: next } });
    };
    const state = EditorState.create({
      doc: initial.current.text,
      extensions: [
        history(),
        drawSelection(),
        dropCursor(),
        EditorState.allowMultipleSelections.of(true),
        rectangularSelection(),
        indentOnInput(),
        bracketMatching(),
        closeBrackets(),
        highlightSelectionMatches(),
        EditorState.tabSize.of(2),
        indentUnit.of("  "),
        EditorView.lineWrapping,
        markdownWithSketches(),
        themeSlot.current.of(themeExtensions(initial.current.dark)),
        lintGutter(),
        linter((v) => sketchDiagnostics(v.state.doc, replaceAll), { delay: LINT_DELAY_MS }),
        keymap.of([...closeBracketsKeymap, ...defaultKeymap, ...searchKeymap, ...historyKeymap, ...lintKeymap, indentWithTab]),
        // The page sees keys before the menu; one press of Ctrl+S saves once, here.
        EditorView.domEventHandlers({
          keydown: (event) => {
            if (!isSaveKey(event)) return false;
            event.preventDefault();
            event.stopPropagation();
            callbacks.current.onSave();
            return true;
          },
        }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) callbacks.current.onChange(update.state.doc.toString());
        }),
      ],
    });
    const created = new EditorView({ state, parent: host.current! });
    view.current = created;
    const focusTimer = window.setTimeout(() => created.focus(), FOCUS_DELAY_MS);
    return () => {
      window.clearTimeout(focusTimer);
      created.destroy();
      view.current = null;
    };
  }, []);

  useEffect(() => {
    view.current?.dispatch({ effects: themeSlot.current.reconfigure(themeExtensions(resolved === "dark")) });
  }, [resolved]);

  useEffect(() => {
    const v = view.current;
    if (!v || v.state.doc.toString() === text) return;
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: text } });
  }, [text]);

  return <div ref={host} className="markdown-editor h-full min-h-full" data-testid="markdown-editor" />;
}

function themeExtensions(dark: boolean) {
  return [sourceEditorTheme(dark), syntaxHighlighting(SOURCE_HIGHLIGHT[dark ? "dark" : "light"])];
}
