// <fendra-components>: the components of the bound editor and what can be done with them.
import type { FendraEdit } from "../edit/FendraEdit";
import { findEditor } from "./binding";
import { componentList, newComponentForm } from "./componentsContent";
import { PANEL_ATTRIBUTES, PanelElement } from "./PanelElement";
import { v } from "./theme";
import { el, panelButton, part, textInput } from "./widgets";

export class FendraComponents extends PanelElement {
  static readonly observedAttributes = PANEL_ATTRIBUTES;

  protected readonly panelTitle = "Components";
  protected readonly frameWidth = 320;
  protected override readonly followsActive = true;
  private query = "";
  private creating = false;
  private chip: HTMLDivElement | undefined;
  private toolbar: HTMLDivElement | undefined;
  private list: HTMLDivElement | undefined;
  private search: HTMLInputElement | undefined;

  protected defaultPosition() {
    return { x: 16, y: 240 };
  }

  protected resolveEditor(): FendraEdit | null {
    return findEditor(this, true);
  }

  protected subscribe(edit: FendraEdit): (() => void)[] {
    const redraw = () => this.redraw();
    return [edit.editor.on("change", redraw), edit.editor.on("select", redraw), edit.editor.on("page", redraw)];
  }

  protected redraw(): void {
    const frame = this.frame;
    if (!frame) return;
    if (!this.list) this.build(frame.body);
    const edit = this.bound;
    const editing = edit?.editor.editingComponent;
    this.chip?.replaceChildren();
    if (this.chip) this.chip.style.display = editing ? "flex" : "none";
    if (editing && this.chip && edit) {
      const done = panelButton("Done");
      done.addEventListener("click", () => edit.editor.exitComponentEditMode());
      this.chip.append(el("span", { flex: "1 1 auto" }, `Editing: ${editing}`), done);
    }
    if (this.creating) return;
    this.list?.replaceChildren(...(edit ? componentList(edit, this.query) : []));
  }

  private build(body: HTMLElement): void {
    this.chip = part(
      el("div", {
        display: "none",
        alignItems: "center",
        gap: "8px",
        margin: "8px",
        padding: "6px 8px",
        borderRadius: "6px",
        background: v("warning-bg"),
        color: v("warning-fg"),
        border: `1px solid ${v("warning-border")}`,
      }),
      "edit-mode-chip",
    );
    this.toolbar = part(
      el("div", { position: "sticky", top: "0", display: "flex", gap: "6px", padding: "8px", background: v("bg"), zIndex: "1" }),
      "search-row",
    );
    const search = part(textInput("Search components…"), "search");
    search.type = "search";
    search.addEventListener("input", () => {
      this.query = search.value;
      this.redraw();
    });
    const add = panelButton("+ New");
    add.addEventListener("click", () => this.showForm());
    this.toolbar.append(search, add);
    this.search = search;
    this.list = part(el("div", { padding: "0 10px 8px" }), "list");
    body.append(this.chip, this.toolbar, this.list);
  }

  private showForm(): void {
    if (!this.list) return;
    this.creating = true;
    this.list.replaceChildren(
      newComponentForm(this.bound, () => {
        this.creating = false;
        this.redraw();
      }),
    );
  }

  get searchField(): HTMLInputElement | undefined {
    return this.search;
  }
}

export function defineFendraComponents(name = "fendra-components"): void {
  if (typeof customElements === "undefined" || customElements.get(name)) return;
  customElements.define(name, class extends FendraComponents {});
}
