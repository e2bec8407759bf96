// Pointer and keyboard editing on the edit element's canvas.
import type { Box } from "../../model/types";
import { catalogueEntry } from "../../model/catalogue";
import type { ResizeEdge } from "../../edit/SketchEditor";
import type { FendraEdit } from "./FendraEdit";

export const ELEMENT_DRAG_TYPE = "application/fendra-element-type";

type Gesture =
  | { kind: "idle" }
  | { kind: "move"; ids: string[]; pointer: number; startX: number; startY: number; appliedX: number; appliedY: number }
  | { kind: "resize"; id: string; edge: ResizeEdge; pointer: number; startX: number; startY: number; origin: Box }
  | { kind: "rubber"; pointer: number; startX: number; startY: number; rect: Box };

const hasModifier = (e: MouseEvent | KeyboardEvent) => e.shiftKey || e.metaKey || e.ctrlKey;

export class EditController {
  private gesture: Gesture = { kind: "idle" };
  private readonly canvas: HTMLCanvasElement;
  private readonly off: (() => void)[] = [];

  constructor(private readonly host: FendraEdit) {
    this.canvas = host.canvas;
    this.listen("pointerdown", (e) => this.pointerDown(e as PointerEvent));
    this.listen("pointermove", (e) => this.pointerMove(e as PointerEvent));
    this.listen("pointerup", (e) => this.pointerUp(e as PointerEvent));
    this.listen("pointercancel", (e) => this.pointerUp(e as PointerEvent));
    this.listen("pointerleave", () => this.host.setHovered(undefined));
    this.listen("dblclick", (e) => this.doubleClick(e as MouseEvent));
    this.listen("contextmenu", (e) => this.contextMenu(e as MouseEvent));
    this.listen("keydown", (e) => this.key(e as KeyboardEvent));
    this.listen("mousedown", (e) => {
      // A host editor around the sketch must not act on a secondary button meant for the sketch.
      if ((e as MouseEvent).button !== 0) e.stopPropagation();
    });
    this.listen("dragover", (e) => this.dragOver(e as DragEvent));
    this.listen("drop", (e) => this.drop(e as DragEvent));
  }

  dispose(): void {
    for (const off of this.off.splice(0)) off();
    if (this.gesture.kind === "move" || this.gesture.kind === "resize") this.host.editor.commitTransaction();
    this.gesture = { kind: "idle" };
    this.host.setRubberBand(undefined);
  }

  /** Whether a press is being dragged (a move, a resize or a rubber band). */
  get gestureActive(): boolean {
    return this.gesture.kind !== "idle";
  }

  private get editor() {
    return this.host.editor;
  }

  private listen(type: string, handler: (e: Event) => void): void {
    this.canvas.addEventListener(type, handler);
    this.off.push(() => this.canvas.removeEventListener(type, handler));
  }

  private pointerDown(e: PointerEvent): void {
    if (this.editor.readonly) return;
    if (e.button !== 0) {
      e.stopPropagation();
      return;
    }
    this.canvas.setPointerCapture?.(e.pointerId);
    this.canvas.focus({ preventScroll: true });
    const p = this.host.toSketchPoint(e.clientX, e.clientY);
    const handle = this.editor.hitHandle(p.x, p.y);
    const first = [...this.editor.selection].find((id) => this.editor.boxOf(id));
    if (handle && first) {
      const origin = this.editor.boxOf(first) as Box;
      this.editor.beginTransaction();
      this.gesture = { kind: "resize", id: first, edge: handle.edge, pointer: e.pointerId, startX: p.x, startY: p.y, origin };
      return;
    }
    const item = this.editor.hitTestTop(p.x, p.y);
    if (item) {
      if (hasModifier(e)) this.editor.select([item.id], "toggle");
      else if (!this.editor.selection.has(item.id)) this.editor.select([item.id]);
      if (this.editor.selection.has(item.id)) {
        this.editor.beginTransaction();
        const ids = [...this.editor.selection];
        this.gesture = { kind: "move", ids, pointer: e.pointerId, startX: p.x, startY: p.y, appliedX: 0, appliedY: 0 };
      }
      return;
    }
    if (!hasModifier(e)) this.editor.clearSelection();
    this.gesture = { kind: "rubber", pointer: e.pointerId, startX: p.x, startY: p.y, rect: { x: p.x, y: p.y, w: 0, h: 0 } };
  }

  private pointerMove(e: PointerEvent): void {
    const p = this.host.toSketchPoint(e.clientX, e.clientY);
    const g = this.gesture;
    if (g.kind === "idle") {
      this.host.setHovered(this.editor.hitTestTop(p.x, p.y)?.id);
      return;
    }
    if (e.pointerId !== g.pointer) return;
    if (g.kind === "move") {
      // Whole pixels of the distance since the press, so fractional pointer steps never get lost.
      const dx = Math.round(p.x - g.startX) - g.appliedX;
      const dy = Math.round(p.y - g.startY) - g.appliedY;
      if (dx === 0 && dy === 0) return;
      g.appliedX += dx;
      g.appliedY += dy;
      this.editor.move(g.ids, dx, dy, { commit: false });
      this.host.scheduleRepaint();
    } else if (g.kind === "resize") {
      this.editor.resize(g.id, g.edge, p.x - g.startX, p.y - g.startY, g.origin, { commit: false });
      this.host.scheduleRepaint();
    } else {
      g.rect = {
        x: Math.min(g.startX, p.x),
        y: Math.min(g.startY, p.y),
        w: Math.abs(p.x - g.startX),
        h: Math.abs(p.y - g.startY),
      };
      this.host.setRubberBand(g.rect);
    }
  }

  private pointerUp(e: PointerEvent): void {
    const g = this.gesture;
    if (g.kind === "idle" || e.pointerId !== g.pointer) return;
    if (this.canvas.hasPointerCapture?.(e.pointerId)) this.canvas.releasePointerCapture(e.pointerId);
    this.gesture = { kind: "idle" };
    if (g.kind === "move" || g.kind === "resize") this.editor.commitTransaction();
    else {
      this.host.setRubberBand(undefined);
      if (g.rect.w > 0 || g.rect.h > 0) this.editor.select(this.editor.itemsInRect(g.rect));
    }
    this.host.scheduleRepaint();
  }

  private doubleClick(e: MouseEvent): void {
    if (this.editor.readonly) return;
    const p = this.host.toSketchPoint(e.clientX, e.clientY);
    const path = this.editor.hitTestPath(p.x, p.y);
    // A label inside an expansion would be lost at the next read: the outermost call answers.
    const call = path.find((i) => i.kind === "component-instance");
    if (call?.kind === "component-instance") {
      const local = this.editor.doc.components.some((c) => c.name === call.componentName);
      if (local) this.editor.enterComponentEditMode(call.componentName);
      else this.host.goToDefinition(call.componentName);
      return;
    }
    const leaf = path[path.length - 1];
    if (leaf && leaf.kind !== "flex-container") this.host.openLabelEditor(leaf.id);
  }

  private contextMenu(e: MouseEvent): void {
    e.preventDefault();
    if (this.editor.readonly) return;
    const p = this.host.toSketchPoint(e.clientX, e.clientY);
    const item = this.editor.hitTestTop(p.x, p.y);
    if (item && !this.editor.selection.has(item.id)) this.editor.select([item.id]);
    this.host.openContextMenu(e.clientX, e.clientY);
  }

  private key(e: KeyboardEvent): void {
    if (this.editor.readonly) return;
    const mod = e.ctrlKey || e.metaKey;
    const key = e.key;
    const selection = [...this.editor.selection];
    let handled = true;
    if (mod && key.toLowerCase() === "z") {
      if (e.shiftKey) this.editor.redo();
      else this.editor.undo();
    } else if (mod && key.toLowerCase() === "d") {
      this.editor.duplicateItems(selection);
    } else if (mod && (key === "]" || key === "}" || e.code === "BracketRight")) {
      if (e.shiftKey) this.editor.bringToFront(selection);
      else this.editor.bringForward(selection);
    } else if (mod && (key === "[" || key === "{" || e.code === "BracketLeft")) {
      if (e.shiftKey) this.editor.sendToBack(selection);
      else this.editor.sendBackward(selection);
    } else if (!mod && (key === "Backspace" || key === "Delete")) {
      this.editor.removeItems(selection);
    } else if (!mod && key.startsWith("Arrow") && selection.length > 0) {
      const step = e.shiftKey ? 10 : 1;
      const [dx, dy] = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] }[key] ?? [0, 0];
      this.editor.move(selection, dx, dy);
    } else {
      handled = false;
    }
    if (handled) e.preventDefault();
  }

  private dragOver(e: DragEvent): void {
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = "copy";
  }

  private drop(e: DragEvent): void {
    const type = e.dataTransfer?.getData(ELEMENT_DRAG_TYPE);
    if (!type) return;
    e.preventDefault();
    const p = this.host.toSketchPoint(e.clientX, e.clientY);
    const id = insertCentred(this.host, type, p.x, p.y);
    if (id) this.canvas.focus({ preventScroll: true });
  }
}

/**
 * Adds an element of a built-in type (its catalogue size and label) or an instance of a local
 * component centred on a sketch point, and selects it. Anything else the editor refuses.
 */
export function insertCentred(host: FendraEdit, type: string, x: number, y: number): string | undefined {
  const editor = host.editor;
  const isComponent = editor.doc.components.some((c) => c.name === type);
  const entry = catalogueEntry(type);
  const w = isComponent ? 200 : entry.w;
  const h = isComponent ? 120 : entry.h;
  const at = { x: Math.max(0, Math.round(x - w / 2)), y: Math.max(0, Math.round(y - h / 2)) };
  const id = isComponent
    ? editor.addInstance(type, at.x, at.y, { w, h })
    : editor.addElement(type, at.x, at.y, { w, h, label: entry.label });
  if (id) editor.select([id]);
  return id;
}
