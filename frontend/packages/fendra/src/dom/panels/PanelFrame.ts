// The frame every panel lives in: floating above the page in a draggable box, or docked into a host.
import { applyTheme, v } from "./theme";

export interface FrameOptions {
  title: string;
  width: number;
  x: number;
  y: number;
  closable: boolean;
  onClose: () => void;
}

const FLOATING_LAYER = "2147482000";

export class PanelFrame {
  readonly root: HTMLDivElement;
  readonly body: HTMLDivElement;
  private readonly header: HTMLDivElement;
  private readonly title: HTMLSpanElement;
  private docked = false;
  private stopDrag: (() => void) | undefined;

  constructor(private readonly options: FrameOptions) {
    this.root = document.createElement("div");
    this.root.dataset.fendraPanel = "root";
    this.header = document.createElement("div");
    this.header.dataset.fendraPanel = "header";
    this.title = document.createElement("span");
    this.title.dataset.fendraPanel = "title";
    this.title.textContent = options.title;
    this.body = document.createElement("div");
    this.body.dataset.fendraPanel = "body";
    this.root.append(this.header, this.body);
    Object.assign(this.root.style, {
      boxSizing: "border-box",
      display: "flex",
      flexDirection: "column",
      background: v("bg"),
      color: v("fg"),
      font: "13px system-ui, -apple-system, 'Segoe UI', sans-serif",
      userSelect: "none",
      overflow: "hidden",
    });
    Object.assign(this.header.style, {
      display: "flex",
      alignItems: "center",
      gap: "8px",
      padding: "8px 10px",
      borderBottom: `1px solid ${v("border")}`,
      fontWeight: "600",
      flex: "0 0 auto",
    });
    Object.assign(this.body.style, { overflow: "auto", flex: "1 1 auto", position: "relative" });
  }

  mount(parent: HTMLElement): void {
    if (this.root.parentElement !== parent) parent.append(this.root);
  }

  remove(): void {
    this.stopDrag?.();
    this.root.remove();
  }

  setTheme(theme: string | null): void {
    applyTheme(this.root, theme);
  }

  setDocked(docked: boolean, width?: number, height?: number): void {
    this.docked = docked;
    this.buildHeader();
    const s = this.root.style;
    if (docked) {
      this.root.dataset.fendraPanelMode = "dock";
      Object.assign(s, {
        position: "static",
        width: width !== undefined ? `${width}px` : "100%",
        height: "100%",
        maxHeight: height !== undefined ? `${height}px` : "100%",
        border: "0",
        borderRadius: "0",
        boxShadow: "none",
        zIndex: "",
      });
    } else {
      delete this.root.dataset.fendraPanelMode;
      Object.assign(s, {
        position: "fixed",
        width: `${width ?? this.options.width}px`,
        height: "",
        maxHeight: height !== undefined ? `${height}px` : "80vh",
        border: `1px solid ${v("border")}`,
        borderRadius: "8px",
        boxShadow: "0 10px 30px rgba(0,0,0,0.18)",
        zIndex: FLOATING_LAYER,
      });
    }
  }

  get isDocked(): boolean {
    return this.docked;
  }

  moveTo(x: number, y: number): void {
    this.root.style.left = `${x}px`;
    this.root.style.top = `${y}px`;
  }

  setVisible(visible: boolean): void {
    this.root.style.display = visible ? "flex" : "none";
  }

  get visible(): boolean {
    return this.root.style.display !== "none";
  }

  private buildHeader(): void {
    const parts: HTMLElement[] = [];
    if (!this.docked) {
      const grip = document.createElement("span");
      grip.dataset.fendraPanel = "grip";
      grip.textContent = "⋮⋮";
      Object.assign(grip.style, { cursor: "grab", color: v("muted"), touchAction: "none" });
      grip.addEventListener("pointerdown", (e) => this.startDrag(e));
      parts.push(grip);
    }
    this.title.style.flex = "1 1 auto";
    parts.push(this.title);
    if (!this.docked && this.options.closable) {
      const close = document.createElement("button");
      close.type = "button";
      close.dataset.fendraPanel = "close";
      close.textContent = "×";
      close.setAttribute("aria-label", "Close");
      Object.assign(close.style, { border: "0", background: "transparent", color: v("muted"), fontSize: "16px", cursor: "pointer" });
      close.addEventListener("click", () => this.options.onClose());
      parts.push(close);
    }
    this.header.replaceChildren(...parts);
  }

  private startDrag(e: PointerEvent): void {
    e.preventDefault();
    const r = this.root.getBoundingClientRect();
    const dx = e.clientX - r.left;
    const dy = e.clientY - r.top;
    const move = (m: PointerEvent) => this.moveTo(Math.max(0, m.clientX - dx), Math.max(0, m.clientY - dy));
    const up = () => this.stopDrag?.();
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", up);
    this.stopDrag = () => {
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", up);
      this.stopDrag = undefined;
    };
  }
}
