// Which edit element a panel follows.
import { SketchEditor } from "../../edit/SketchEditor";
import { getActiveEditor } from "../edit/activeEditor";
import type { FendraEdit } from "../edit/FendraEdit";

/** An edit element whose model exists (it may not be upgraded yet). */
export function asEditElement(el: Element | null): FendraEdit | null {
  const editor = (el as Partial<FendraEdit> | null)?.editor;
  return editor instanceof SketchEditor ? (el as FendraEdit) : null;
}

/**
 * The element named by the panel's `for` attribute; else the nearest enclosing edit element; else,
 * when asked, the active editor; else the first edit element of the document. A panel with `for`
 * waits for that very element rather than following some other editor in the meantime.
 */
export function findEditor(panel: HTMLElement, useActive: boolean): FendraEdit | null {
  const id = panel.getAttribute("for");
  if (id) return asEditElement(document.getElementById(id));
  const enclosing = closestEdit(panel);
  if (enclosing) return enclosing;
  if (useActive) {
    const active = asEditElement(getActiveEditor());
    if (active) return active;
  }
  return asEditElement(document.querySelector("fendra-edit"));
}

/** The nearest enclosing edit element, whatever tag name it was registered under. */
function closestEdit(from: HTMLElement): FendraEdit | null {
  for (let el = from.parentElement; el; el = el.parentElement) {
    const edit = asEditElement(el);
    if (edit) return edit;
  }
  return null;
}
