// Thin React wrappers that place the sketch elements; each registers its element once when first
// mounted. Attributes go through as attributes, imports as a property, events through listeners.
import { createElement, useEffect, useId, useRef, type CSSProperties, type MutableRefObject } from "react";
import type { SketchDoc, SketchPage } from "../model/types";
import { defineFendraView } from "../dom/view/FendraView";
import { defineFendraEdit, type FendraEdit } from "../dom/edit/index";
import { defineFendraComponents, defineFendraInspector, defineFendraPalette } from "../dom/panels/index";

type Attr = string | number | boolean | undefined;

/** React 18 writes every prop of a custom element as an attribute; a flag is present or absent. */
function attributes(props: Record<string, Attr>): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [name, value] of Object.entries(props)) {
    if (value === undefined || value === false) continue;
    out[name] = value === true ? "" : String(value);
  }
  return out;
}

interface Common {
  className?: string;
  style?: CSSProperties;
}

function useImports(ref: MutableRefObject<HTMLElement | null>, imports: string | undefined): void {
  useEffect(() => {
    const el = ref.current as (HTMLElement & { imports?: string }) | null;
    if (el && el.imports !== imports) el.imports = imports;
  }, [ref, imports]);
}

function useEvent<T>(ref: MutableRefObject<HTMLElement | null>, type: string, handler: ((detail: T) => void) | undefined): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const listener = (e: Event) => latest.current?.((e as CustomEvent<T>).detail);
    el.addEventListener(type, listener);
    return () => el.removeEventListener(type, listener);
  }, [ref, type]);
}

export interface SketchViewProps extends Common {
  code?: string;
  src?: string;
  width?: number;
  height?: number;
  page?: string | number;
  /** "content": the canvas grows to show the whole sketch. */
  fit?: "content";
  imports?: string;
  onRender?: (doc: SketchDoc, page: SketchPage | undefined) => void;
}

export function SketchView({ code, src, width, height, page, fit, imports, className, style, onRender }: SketchViewProps) {
  defineFendraView();
  const ref = useRef<HTMLElement | null>(null);
  useImports(ref, imports);
  useEvent<{ doc: SketchDoc; page: SketchPage | undefined }>(ref, "fendra-render", (d) => onRender?.(d.doc, d.page));
  return createElement("fendra-view", { ref, className, style, ...attributes({ code, src, width, height, page, fit }) });
}

export interface SketchEditProps extends Common {
  id?: string;
  code?: string;
  src?: string;
  width?: number;
  height?: number;
  page?: string | number;
  readOnly?: boolean;
  /** "content": the drawing is scaled down until the whole sketch shows. */
  fit?: "content";
  imports?: string;
  innerRef?: (el: FendraEdit | null) => void;
  onChange?: (code: string) => void;
}

export function SketchEdit({ id, code, src, width, height, page, readOnly, fit, imports, className, style, innerRef, onChange }: SketchEditProps) {
  defineFendraEdit();
  const ref = useRef<HTMLElement | null>(null);
  useImports(ref, imports);
  useEvent<{ code: string }>(ref, "change", (d) => onChange?.(d.code));
  const setRef = (el: HTMLElement | null) => {
    ref.current = el;
    innerRef?.(el as FendraEdit | null);
  };
  return createElement("fendra-edit", {
    ref: setRef,
    id,
    className,
    style,
    ...attributes({ code, src, width, height, page, readonly: readOnly, fit }),
  });
}

export interface PanelProps extends Common {
  for?: string;
  mount?: string;
  dock?: boolean;
  theme?: "light" | "dark" | "auto";
}

export function SketchPalette(props: PanelProps) {
  defineFendraPalette();
  return panel("fendra-palette", props, {});
}

export function SketchInspector({ auto = true, ...props }: PanelProps & { auto?: boolean }) {
  defineFendraInspector();
  return panel("fendra-inspector", props, { auto });
}

export function SketchComponents({ open, ...props }: PanelProps & { open?: boolean }) {
  defineFendraComponents();
  return panel("fendra-components", props, { open });
}

function panel(tag: string, { for: target, mount, dock, theme, className, style }: PanelProps, extra: Record<string, Attr>) {
  return createElement(tag, { className, style, ...attributes({ for: target, mount, dock, theme, ...extra }) });
}

export interface FendraEditorProps extends Omit<SketchEditProps, "className" | "style"> {
  className?: string;
  style?: CSSProperties;
  palette?: boolean;
  inspector?: boolean;
  inspectorAuto?: boolean;
  components?: boolean;
}

/** An edit element with a palette, an inspector and, on request, the components panel bound to it by id. */
export function FendraEditor({ id, palette = true, inspector = true, inspectorAuto = true, components = false, ...edit }: FendraEditorProps) {
  const generated = `fendra-${useId()}`.replace(/[^A-Za-z0-9_-]/g, "");
  const editorId = id ?? generated;
  return createElement(
    "div",
    null,
    createElement(SketchEdit, { ...edit, id: editorId }),
    palette ? createElement(SketchPalette, { for: editorId }) : null,
    inspector ? createElement(SketchInspector, { for: editorId, auto: inspectorAuto }) : null,
    components ? createElement(SketchComponents, { for: editorId, open: true }) : null,
  );
}
