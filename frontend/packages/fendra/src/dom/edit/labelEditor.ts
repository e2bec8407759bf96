// Editing a label in place, in a box laid over the item on the canvas.
import { itemBox } from "../../edit/items";
import type { FendraEdit } from "./FendraEdit";

const MIN_SIDE = 20;

export class LabelEditor {
  private box: HTMLTextAreaElement | undefined;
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
    // A text area: its value is plain text both ways, and selection inside a shadow root works.
    const box = document.createElement("textarea");
    box.className = "inline-edit";
    box.setAttribute("part", "inline-edit");
    box.spellcheck = false;
    box.value = item.label;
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
    box.select();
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
    const text = box.value;
    box.remove();
    if (commit) this.host.editor.setLabel(id, text);
    this.host.canvas.focus({ preventScroll: true });
  }
}
