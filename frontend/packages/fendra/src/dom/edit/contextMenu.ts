// The sketch's context menu: component actions, stacking order, duplicate and delete.
import type { FendraEdit } from "./FendraEdit";
import { askPromotion, showMessage } from "./dialogs";
import { panelVar } from "./style";
import { shortcutHint } from "../keyHints";

interface MenuItem {
  label: string;
  hint?: string;
  disabled?: boolean;
  run: () => void;
}

type MenuEntry = MenuItem | "separator";

const MARGIN = 8;

export class SketchContextMenu {
  private readonly root: HTMLDivElement;
  private readonly closers: (() => void)[] = [];

  constructor(private readonly host: FendraEdit) {
    this.root = document.createElement("div");
    this.root.className = "fendra-context-menu";
    this.root.setAttribute("role", "menu");
    Object.assign(this.root.style, {
      position: "fixed",
      display: "none",
      minWidth: "180px",
      zIndex: "2147483000",
      padding: "4px 0",
      background: panelVar("bg", "#ffffff"),
      color: panelVar("fg", "#222222"),
      border: `1px solid ${panelVar("border", "#e4e4e7")}`,
      borderRadius: "6px",
      boxShadow: "0 6px 24px rgba(0,0,0,0.18)",
      font: "13px system-ui, -apple-system, sans-serif",
      userSelect: "none",
    });
    document.body.append(this.root);
  }

  get element(): HTMLDivElement {
    return this.root;
  }

  open(clientX: number, clientY: number): void {
    this.close();
    this.root.replaceChildren(...this.entries().map((e) => this.render(e)));
    this.root.style.display = "block";
    this.root.style.left = `${clientX}px`;
    this.root.style.top = `${clientY}px`;
    const r = this.root.getBoundingClientRect();
    const left = Math.max(MARGIN, Math.min(clientX, window.innerWidth - r.width - MARGIN));
    const top = Math.max(MARGIN, Math.min(clientY, window.innerHeight - r.height - MARGIN));
    this.root.style.left = `${left}px`;
    this.root.style.top = `${top}px`;
    const outside = (e: Event) => {
      if (!this.root.contains(e.target as Node)) this.close();
    };
    const escape = (e: KeyboardEvent) => {
      if (e.key === "Escape") this.close();
    };
    const close = () => this.close();
    this.on(window, "pointerdown", outside, true);
    this.on(window, "keydown", escape as EventListener, true);
    this.on(window, "blur", close);
    this.on(window, "resize", close);
    this.on(window, "scroll", close, true);
  }

  close(): void {
    for (const off of this.closers.splice(0)) off();
    this.root.style.display = "none";
  }

  dispose(): void {
    this.close();
    this.root.remove();
  }

  private on(target: Window, type: string, fn: EventListener, capture = false): void {
    target.addEventListener(type, fn, capture);
    this.closers.push(() => target.removeEventListener(type, fn, capture));
  }

  private entries(): MenuEntry[] {
    const editor = this.host.editor;
    const ids = [...editor.selection];
    const none = ids.length === 0;
    const out: MenuEntry[] = [];
    const single = ids.length === 1 ? editor.findItem(ids[0]) : undefined;
    if (single?.kind === "component-instance") {
      const name = single.componentName;
      const local = editor.doc.components.some((c) => c.name === name);
      out.push(
        local
          ? { label: "Edit component", run: () => editor.enterComponentEditMode(name) }
          : { label: "Go to source", run: () => this.host.goToDefinition(name) },
        { label: "Find instances", run: () => editor.select(editor.instances(name).map((i) => i.id)) },
        "separator",
      );
    }
    if (ids.length >= 2) {
      out.push({ label: "Make component from selection…", run: () => void this.promote(ids) }, "separator");
    }
    out.push(
      { label: "Bring to Front", hint: shortcutHint("Shift+]"), disabled: none, run: () => editor.bringToFront(ids) },
      { label: "Bring Forward", hint: shortcutHint("]"), disabled: none, run: () => editor.bringForward(ids) },
      { label: "Send Backward", hint: shortcutHint("["), disabled: none, run: () => editor.sendBackward(ids) },
      { label: "Send to Back", hint: shortcutHint("Shift+["), disabled: none, run: () => editor.sendToBack(ids) },
      "separator",
      { label: "Duplicate", hint: shortcutHint("D"), disabled: none, run: () => void editor.duplicateItems(ids) },
      { label: "Delete", hint: "Del", disabled: none, run: () => editor.removeItems(ids) },
    );
    return out;
  }

  private render(entry: MenuEntry): HTMLElement {
    if (entry === "separator") {
      const line = document.createElement("div");
      line.setAttribute("role", "separator");
      Object.assign(line.style, { height: "1px", margin: "4px 0", background: panelVar("border", "#e4e4e7") });
      return line;
    }
    const row = document.createElement("button");
    row.type = "button";
    row.setAttribute("role", "menuitem");
    row.dataset.fendraMenuItem = entry.label;
    row.disabled = entry.disabled === true;
    Object.assign(row.style, {
      display: "flex",
      justifyContent: "space-between",
      gap: "16px",
      width: "100%",
      padding: "6px 12px",
      border: "0",
      background: "transparent",
      color: "inherit",
      font: "inherit",
      textAlign: "left",
      cursor: entry.disabled ? "default" : "pointer",
      opacity: entry.disabled ? "0.45" : "1",
    });
    const label = document.createElement("span");
    label.textContent = entry.label;
    row.append(label);
    if (entry.hint) {
      const hint = document.createElement("span");
      hint.textContent = entry.hint;
      hint.style.color = panelVar("muted", "#71717a");
      row.append(hint);
    }
    row.addEventListener("mouseenter", () => {
      if (!row.disabled) row.style.background = panelVar("hover-bg", "#f4f4f5");
    });
    row.addEventListener("mouseleave", () => (row.style.background = "transparent"));
    row.addEventListener("click", () => {
      if (row.disabled) return;
      this.close();
      entry.run();
    });
    return row;
  }

  private async promote(ids: string[]): Promise<void> {
    const answer = await askPromotion();
    if (!answer) return;
    try {
      this.host.editor.promoteToComponent({ ids, name: answer.name, ...(answer.params.length > 0 ? { params: answer.params } : {}) });
    } catch (e) {
      showMessage(e instanceof Error ? e.message : String(e));
    }
  }
}
