// The "Markdown" flavour of edit mode: the page's whole text as source, with sketch fences
// coloured and linted. One editor lives as long as its page is open, so the cursor, the
// selection, the scroll position and the undo history survive saves and re-reads; a text handed
// in from outside (a change on disk, the properties panel) reaches it as the smallest change.
// The page keeps its own line ends, and the editor's text reaches the workspace without a copy
// of the whole page on every key (see TextReporter).
import { closeBrackets, closeBracketsKeymap } from "@codemirror/autocomplete";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { bracketMatching, indentOnInput, indentUnit } from "@codemirror/language";
import { lintKeymap } from "@codemirror/lint";
import { highlightSelectionMatches, searchKeymap } from "@codemirror/search";
import { Annotation, Compartment, EditorState, Transaction } from "@codemirror/state";
import { drawSelection, dropCursor, EditorView, keymap, rectangularSelection } from "@codemirror/view";
import { useEffect, useRef } from "react";
import { useThemeMode } from "../../../theme/useThemeMode";
import { exposeMarkdownEditorForAutomation } from "./automationProbe";
import { sourceEditorTheme } from "./editorTheme";
import { DocText } from "./docText";
import { lineSeparatorOf, withLineEnds, type LineSeparator } from "./lineSeparator";
import { sketchLint } from "./sketchLint";
import { markdownWithSketches } from "./sketchLanguage";
import { SOURCE_HIGHLIGHT } from "./sourceHighlight";
import { lineChanges } from "./textChanges";
import { TextReporter } from "./textReporter";
import { viewportHighlighting } from "./viewportHighlight";

export interface MarkdownEditorProps {
  /** The page's whole text, front matter included. */
  text: string;
  /** Whether the page has a draft: its first change is then reported at once, for the mark. */
  hasDraft: boolean;
  onChange: (text: string) => void;
  onSave: () => void;
  /**
   * Receives the editor's flush while it is shown (null when it goes): whoever reads the page's
   * draft calls it first, so the latest keys are in it.
   */
  onFlushReady?: (flush: (() => void) | null) => void;
}

const FOCUS_DELAY_MS = 30;

/** Marks a change that came from outside: it is neither reported back nor undoable. */
const fromOutside = Annotation.define<boolean>();

function isSaveKey(event: KeyboardEvent): boolean {
  return (event.metaKey || event.ctrlKey) && !event.altKey && event.key.toLowerCase() === "s";
}

interface EditorSetup {
  dark: boolean;
  onUserChange: () => void;
  onSaveKey: () => void;
  themeSlot: Compartment;
}

function themeExtensions(dark: boolean) {
  return [sourceEditorTheme(dark), viewportHighlighting(SOURCE_HIGHLIGHT[dark ? "dark" : "light"])];
}

function createState(text: string, setup: EditorSetup): EditorState {
  const separator = lineSeparatorOf(text);
  return EditorState.create({
    doc: text,
    extensions: [
      EditorState.lineSeparator.of(separator),
      EditorView.contentAttributes.of({ "aria-label": "Page source" }),
      EditorView.clipboardInputFilter.of((pasted) => withLineEnds(pasted, separator)),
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
      setup.themeSlot.of(themeExtensions(setup.dark)),
      sketchLint(),
      keymap.of([...closeBracketsKeymap, ...defaultKeymap, ...searchKeymap, ...historyKeymap, ...lintKeymap, indentWithTab]),
      // The page sees keys before the menu; one press of Ctrl+S saves once, here.
      EditorView.domEventHandlers({
        keydown: (event) => {
          if (!isSaveKey(event)) return false;
          event.preventDefault();
          event.stopPropagation();
          setup.onSaveKey();
          return true;
        },
      }),
      EditorView.updateListener.of((update) => {
        if (update.docChanged && !update.transactions.some((tr) => tr.annotation(fromOutside))) setup.onUserChange();
      }),
    ],
  });
}

/** Makes the editor hold `text`, changing as little as possible. */
function takeText(view: EditorView, text: string, setup: EditorSetup): void {
  const state = view.state;
  const separator = state.lineBreak as LineSeparator;
  if (lineSeparatorOf(text) !== separator) {
    // The page's line ends changed as a whole: a new document (its history would not fit).
    view.setState(createState(text, setup));
    return;
  }
  const lines: string[] = [];
  for (const iter = state.doc.iterLines(); !iter.next().done; ) lines.push(iter.value);
  const changes = lineChanges(lines, text.split(separator), separator);
  if (changes.length === 0) return;
  view.dispatch({
    changes,
    annotations: [fromOutside.of(true), Transaction.addToHistory.of(false)],
  });
}

export default function MarkdownEditor({ text, hasDraft, onChange, onSave, onFlushReady }: MarkdownEditorProps) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const reporter = useRef<TextReporter | null>(null);
  const setup = useRef<EditorSetup | null>(null);
  const docText = useRef(new DocText("\n"));
  const textOf = (state: EditorState) => {
    if (docText.current.separator !== state.lineBreak) docText.current = new DocText(state.lineBreak);
    return docText.current.of(state.doc);
  };
  // The text the workspace and the editor last agreed on: handed in, or reported.
  const agreed = useRef(text);
  const callbacks = useRef({ onChange, onSave, onFlushReady, hasDraft });
  callbacks.current = { onChange, onSave, onFlushReady, hasDraft };
  const { resolved } = useThemeMode();
  const initial = useRef({ text, dark: resolved === "dark" });

  useEffect(() => {
    const report = (next: string) => {
      agreed.current = next;
      callbacks.current.onChange(next);
    };
    const editorSetup: EditorSetup = {
      dark: initial.current.dark,
      themeSlot: new Compartment(),
      onUserChange: () => reporter.current?.changed(callbacks.current.hasDraft),
      onSaveKey: () => {
        reporter.current?.flush();
        callbacks.current.onSave();
      },
    };
    setup.current = editorSetup;
    const created = new EditorView({ state: createState(initial.current.text, editorSetup), parent: host.current! });
    view.current = created;
    const hideFromAutomation = exposeMarkdownEditorForAutomation(created);
    const textReporter = new TextReporter(() => textOf(created.state), report);
    reporter.current = textReporter;
    const flush = () => textReporter.flush();
    callbacks.current.onFlushReady?.(flush);
    created.contentDOM.addEventListener("blur", flush);
    const focusTimer = window.setTimeout(() => created.focus(), FOCUS_DELAY_MS);
    return () => {
      window.clearTimeout(focusTimer);
      created.contentDOM.removeEventListener("blur", flush);
      callbacks.current.onFlushReady?.(null);
      // Whatever was typed last reaches the draft before the editor goes.
      textReporter.dispose();
      hideFromAutomation();
      created.destroy();
      view.current = null;
      reporter.current = null;
    };
  }, []);

  useEffect(() => {
    const current = setup.current;
    if (current) current.dark = resolved === "dark";
    view.current?.dispatch({ effects: current?.themeSlot.reconfigure(themeExtensions(resolved === "dark")) });
  }, [resolved]);

  useEffect(() => {
    const v = view.current;
    if (!v || !setup.current || text === agreed.current) return;
    const textReporter = reporter.current;
    if (textReporter?.pending) {
      // Keys not yet reported are the newest text: they go first, and this text is outdated.
      textReporter.flush();
      return;
    }
    agreed.current = text;
    if (textOf(v.state) !== text) takeText(v, text, setup.current);
  }, [text]);

  return <div ref={host} className="markdown-editor h-full min-h-full" data-testid="markdown-editor" />;
}
