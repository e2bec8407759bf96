// <fendra-inspector>: the fields of the item selected in the bound editor.
import type { FendraEdit } from "../edit/FendraEdit";
import { getActiveEditor } from "../edit/activeEditor";
import { findEditor } from "./binding";
import { inspectorContent } from "./inspectorContent";
import { PANEL_ATTRIBUTES, PanelElement } from "./PanelElement";

export class FendraInspector extends PanelElement {
  static readonly observedAttributes = [...PANEL_ATTRIBUTES, "auto"];

  protected readonly panelTitle = "Inspector";
  protected readonly frameWidth = 300;

  protected defaultPosition() {
    return { x: Math.max(16, window.innerWidth - 320), y: 120 };
  }

  protected resolveEditor(): FendraEdit | null {
    return findEditor(this, false);
  }

  protected subscribe(edit: FendraEdit): (() => void)[] {
    return [
      edit.editor.on("select", () => {
        this.updateVisibility();
        this.redraw();
      }),
      edit.editor.on("change", () => {
        if (this.isDocked || this.frame?.visible) this.redraw();
      }),
      edit.editor.on("page", () => this.redraw()),
    ];
  }

  protected override wantsVisible(): boolean {
    if (this.isDocked) return true;
    if (!this.hasAttribute("auto")) return this.hasAttribute("open");
    const edit = this.bound;
    if (!edit || edit.editor.selection.size === 0) return false;
    const active = getActiveEditor();
    return active === null || active === edit;
  }

  protected override activeEditorChanged(): void {
    this.updateVisibility();
  }

  protected redraw(): void {
    const frame = this.frame;
    if (!frame) return;
    const focusedKey = (document.activeElement as HTMLElement | null)?.dataset?.field;
    const hadFocus = focusedKey !== undefined && frame.root.contains(document.activeElement);
    frame.body.replaceChildren(...(this.bound ? inspectorContent(this.bound) : []));
    if (hadFocus) frame.body.querySelector<HTMLElement>(`[data-field="${CSS.escape(focusedKey)}"]`)?.focus();
  }
}

export function defineFendraInspector(name = "fendra-inspector"): void {
  if (typeof customElements === "undefined" || customElements.get(name)) return;
  customElements.define(name, class extends FendraInspector {});
}
