// <fendra-palette>: the catalogue of element types to insert into the bound editor.
import { ELEMENT_CATALOGUE, type CatalogueEntry } from "../../model/catalogue";
import { ELEMENT_TYPES } from "../../model/elementTypes";
import { catalogueEntry } from "../../model/catalogue";
import type { FendraEdit } from "../edit/FendraEdit";
import { ELEMENT_DRAG_TYPE, insertCentred } from "../edit/controller";
import { getActiveEditor } from "../edit/activeEditor";
import { findEditor } from "./binding";
import { PANEL_ATTRIBUTES, PanelElement } from "./PanelElement";
import { PaletteHint } from "./paletteHint";
import { shortcutHint } from "../keyHints";
import { v } from "./theme";
import { el, part, sectionHeader, textInput } from "./widgets";

const EDGE = 8;

export class FendraPalette extends PanelElement {
  static readonly observedAttributes = PANEL_ATTRIBUTES;

  protected readonly panelTitle = `Add element  (${shortcutHint("K")})`;
  protected readonly frameWidth = 520;
  protected override readonly bindsEagerly = false;
  private found: FendraEdit | null = null;
  private search: HTMLInputElement | undefined;
  private list: HTMLDivElement | undefined;
  private readonly hint = new PaletteHint();
  private stopFocusWatch: (() => void) | undefined;
  private readonly onKey = (e: KeyboardEvent) => this.shortcut(e);

  protected defaultPosition() {
    return { x: 16, y: 16 };
  }

  override connectedCallback(): void {
    super.connectedCallback();
    this.buildBody();
    window.addEventListener("keydown", this.onKey, true);
    void this.editorElement;
  }

  override disconnectedCallback(): void {
    window.removeEventListener("keydown", this.onKey, true);
    this.stopFocusWatch?.();
    this.stopFocusWatch = undefined;
    this.hint.dispose();
    super.disconnectedCallback();
  }

  override attributeChangedCallback(name: string, oldValue: string | null, value: string | null): void {
    if (name === "for" && oldValue !== value) this.found = null;
    const opening = name === "open" && value !== null && oldValue === null;
    super.attributeChangedCallback(name, oldValue, value);
    if (opening && this.isConnected && !this.isDocked) this.placeOnOpen();
  }

  /** The editor this palette inserts into, found again once it is gone. */
  get editorElement(): FendraEdit | null {
    if (!this.found?.isConnected) {
      this.found = findEditor(this, false);
      this.watchFocus();
    }
    return this.found;
  }

  /** Inserts the type centred at a canvas point; returns the new id. */
  insertAt(type: string, x: number, y: number): string | undefined {
    const edit = this.editorElement;
    return edit ? insertCentred(edit, type, x, y) : undefined;
  }

  protected resolveEditor(): FendraEdit | null {
    return this.editorElement;
  }

  protected subscribe(): (() => void)[] {
    return [];
  }

  protected redraw(): void {
    this.renderList();
  }

  protected override activeEditorChanged(): void {
    const active = getActiveEditor();
    if (active && active !== this.editorElement && !this.isDocked && this.hasAttribute("open")) this.removeAttribute("open");
  }

  private buildBody(): void {
    if (!this.frame || this.search) return;
    const row = part(el("div", { position: "sticky", top: "0", padding: "8px", background: v("bg"), zIndex: "1" }), "search-row");
    const search = part(textInput(`Search ${ELEMENT_TYPES.length} elements…`), "search");
    search.type = "search";
    search.addEventListener("input", () => this.renderList());
    search.addEventListener("keydown", (e) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      if (search.value !== "") {
        search.value = "";
        this.renderList();
      } else {
        this.removeAttribute("open");
      }
    });
    row.append(search);
    const list = part(el("div", { padding: "0 8px 8px" }), "list");
    this.frame.body.append(row, list);
    this.search = search;
    this.list = list;
    this.renderList();
  }

  private renderList(): void {
    const list = this.list;
    if (!list) return;
    const query = (this.search?.value ?? "").trim().toLowerCase();
    if (query === "") {
      list.replaceChildren(
        ...ELEMENT_CATALOGUE.flatMap((category) => [
          part(sectionHeader(category.name), "category"),
          this.grid(category.entries),
        ]),
      );
      return;
    }
    const matches = ELEMENT_TYPES.filter((t) => t.includes(query)).map((t) => ({ type: t, ...catalogueEntry(t) }));
    list.replaceChildren(
      matches.length > 0
        ? this.grid(matches)
        : el("div", { color: v("muted"), padding: "12px 4px" }, `No matches for "${query}".`),
    );
  }

  private grid(entries: readonly CatalogueEntry[]): HTMLDivElement {
    const grid = part(
      el("div", { display: "grid", gridTemplateColumns: "repeat(auto-fill, minmax(130px, 1fr))", gap: "4px" }),
      "grid",
    );
    for (const entry of entries) grid.append(this.item(entry.type));
    return grid;
  }

  private item(type: string): HTMLButtonElement {
    const button = part(
      el(
        "button",
        {
          textAlign: "left",
          padding: "6px 8px",
          border: `1px solid ${v("border")}`,
          borderRadius: "4px",
          background: v("secondary-bg"),
          color: v("fg"),
          font: "12px ui-monospace, monospace",
          cursor: "pointer",
        },
        type,
      ),
      "item",
    );
    button.type = "button";
    button.dataset.elementType = type;
    button.draggable = true;
    button.addEventListener("click", () => this.insertInView(type));
    button.addEventListener("dragstart", (e) => {
      if (!e.dataTransfer) return;
      e.dataTransfer.setData(ELEMENT_DRAG_TYPE, type);
      e.dataTransfer.setData("text/plain", type);
      e.dataTransfer.effectAllowed = "copy";
    });
    button.addEventListener("mouseenter", () => (button.style.background = v("hover-bg")));
    button.addEventListener("mouseleave", () => (button.style.background = v("secondary-bg")));
    return button;
  }

  private insertInView(type: string): void {
    const edit = this.editorElement;
    if (!edit) return;
    const c = edit.visibleCenter();
    insertCentred(edit, type, c.x, c.y);
    this.search?.focus();
  }

  /** A floating palette opens over its editor, unless the page placed it. */
  private placeOnOpen(): void {
    const frame = this.frame;
    if (!frame) return;
    if (!this.hasAttribute("x") && !this.hasAttribute("y")) {
      const edit = this.editorElement;
      const box = edit?.getBoundingClientRect();
      const width = frame.root.getBoundingClientRect().width || this.frameWidth;
      const area = box && box.width > 0 ? box : { left: 0, top: 0, width: window.innerWidth };
      const padding = this.numberAttr("top-padding", 32);
      const left = area.left + area.width / 2 - width / 2;
      const top = area.top + padding;
      const height = frame.root.getBoundingClientRect().height;
      frame.moveTo(
        Math.max(EDGE, Math.min(left, window.innerWidth - width - EDGE)),
        Math.max(EDGE, Math.min(top, window.innerHeight - height - EDGE)),
      );
    }
    this.hint.dismiss();
    this.search?.focus();
    this.search?.select();
  }

  private shortcut(e: KeyboardEvent): void {
    if (!(e.metaKey || e.ctrlKey) || e.key.toLowerCase() !== "k" || e.altKey) return;
    const edit = this.editorElement;
    if (!edit) return;
    const active = getActiveEditor();
    if (active && active !== edit) return;
    const focused = deepActiveElement();
    if (focused && isTextEntry(focused) && !this.frame?.root.contains(focused) && !edit.contains(focused) && !edit.shadowRoot?.contains(focused)) return;
    e.preventDefault();
    e.stopPropagation();
    this.hint.dismiss();
    if (this.hasAttribute("open")) this.removeAttribute("open");
    else this.setAttribute("open", "");
  }

  private watchFocus(): void {
    this.stopFocusWatch?.();
    this.stopFocusWatch = undefined;
    const edit = this.found;
    if (!edit) return;
    const onFocus = () => {
      if (!this.isDocked && !this.hasAttribute("open")) this.hint.showOnce();
    };
    edit.addEventListener("focusin", onFocus);
    this.stopFocusWatch = () => edit.removeEventListener("focusin", onFocus);
  }
}

function deepActiveElement(): Element | null {
  let node: Element | null = document.activeElement;
  while (node?.shadowRoot?.activeElement) node = node.shadowRoot.activeElement;
  return node;
}

function isTextEntry(node: Element): boolean {
  const tag = node.tagName;
  return tag === "INPUT" || tag === "TEXTAREA" || tag === "SELECT" || (node as HTMLElement).isContentEditable;
}

export function defineFendraPalette(name = "fendra-palette"): void {
  if (typeof customElements === "undefined" || customElements.get(name)) return;
  customElements.define(name, class extends FendraPalette {});
}
