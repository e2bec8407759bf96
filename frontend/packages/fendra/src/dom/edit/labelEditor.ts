// Editing a label in place, in a box laid over the item on the canvas.
import { itemBox } from "../../edit/items";
import type { FendraEdit } from "./FendraEdit";

const MIN_SIDE = 20;

export class LabelEditor {
  private box: HTMLDivElement | undefined;
  private itemId: string | undefined;

  constructor(
    private readonly host: FendraEdit,
    private readonly wrapper: HTMLElement,
  ) {}

  open(id: string): void {
    const item = this.host.editor.findItem(id);
    if (!item || item.kind === "flex-container" || item.kind === "component-instance") return;
    this.close(false);
    this.itemId = id;
    const b = this.host.toWrapperBox(itemBox(item));
    const box = document.createElement("div");
    box.className = "inline-edit";
    box.setAttribute("part", "inline-edit");
    box.contentEditable = "true";
    box.spellcheck = false;
    // Sketch text only ever reaches the page as text.
    box.textContent = item.label;
    Object.assign(box.style, {
      left: `${b.x}px`,
      top: `${b.y}px`,
      width: `${Math.max(MIN_SIDE, b.w)}px`,
      height: `${Math.max(MIN_SIDE, b.h)}px`,
    });
    box.addEventListener("keydown", (e) => {
      e.stopPropagation();
      if (e.key === "Enter" && !e.shiftKey) {
        e.preventDefault();
        this.close(true);
      } else if (e.key === "Escape") {
        e.preventDefault();
        this.close(false);
      }
    });
    box.addEventListener("blur", () => this.close(true));
    this.wrapper.append(box);
    this.box = box;
    box.focus();
    const range = document.createRange();
    range.selectNodeContents(box);
    const selection = window.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
  }

  dispose(): void {
    this.close(false);
  }

  private close(commit: boolean): void {
    const box = this.box;
    const id = this.itemId;
    if (!box || id === undefined) return;
    this.box = undefined;
    this.itemId = undefined;
    const text = box.innerText.replace(/\n$/, "");
    box.remove();
    if (commit) this.host.editor.setLabel(id, text);
    this.host.canvas.focus({ preventScroll: true });
  }
}
