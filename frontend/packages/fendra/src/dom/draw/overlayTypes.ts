// Menus, tooltips, toasts and loading states.
import { stateStroke } from "../canvas/colors";
import { clampedInt, fit, items, labelOr, polygonPath, sideTriangle, text, type DrawRoutine } from "./shared";

const dropdownMenu: DrawRoutine = (d) => {
  d.c.rect(d.x + 3, d.y + 3, d.w, d.h, { fill: "rgba(0,0,0,0.15)" });
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  const rows = items(d, "items", ["Edit", "Duplicate", "---", "Delete"]);
  for (let i = 0; i < rows.length; i++) {
    const top = d.y + 6 + i * 28;
    if (top + 28 > d.y + d.h) break;
    if (rows[i] === "---") {
      d.c.line(d.x + 8, top + 14, d.x + d.w - 8, top + 14, { stroke: "#e4e4e7", width: 1 });
      continue;
    }
    d.c.text(rows[i], d.x + 12, top + 14, { size: 13, color: rows[i].toLowerCase() === "delete" ? "#dc2626" : "#222", baseline: "middle", maxWidth: d.w - 24 });
  }
};

const tooltip: DrawRoutine = (d) => {
  const box = { x: d.x, y: d.y, w: d.w, h: d.h };
  d.c.path(polygonPath(sideTriangle(box, text(d, "arrow", "top"), 6)), { fill: "#1f2937" });
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1f2937", stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : "#1f2937", roughness: 1 });
  fit(d, labelOr(d, "Tooltip"), { policy: "ellipsis", align: "center", baseline: "middle", size: 12, color: "#fff", inset: 6 });
};

const TOAST_VARIANTS: Readonly<Record<string, [string, string]>> = {
  info: ["#1f2937", "#60a5fa"],
  success: ["#14532d", "#22c55e"],
  warn: ["#78350f", "#f59e0b"],
  error: ["#7f1d1d", "#ef4444"],
};

const toast: DrawRoutine = (d) => {
  const variant = text(d, "variant", "info");
  const [bg, dot] = Object.prototype.hasOwnProperty.call(TOAST_VARIANTS, variant) ? TOAST_VARIANTS[variant] : TOAST_VARIANTS.info;
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: bg, stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : bg });
  d.c.arc(d.x + 16, d.y + d.h / 2, 6, { fill: dot });
  fit(d, labelOr(d, "Toast notification"), { policy: "ellipsis", align: "left", baseline: "middle", size: 13, color: "#fff", box: { x: d.x + 32, y: d.y, w: Math.max(0, d.w - 40), h: d.h } });
};

const spinner: DrawRoutine = (d) => {
  d.c.arcSegment(d.x + d.w / 2, d.y + d.h / 2, Math.min(d.w, d.h) / 2 - 2, Math.PI / 2, 2 * Math.PI, { stroke: "#444", width: 3 });
};

const skeleton: DrawRoutine = (d) => {
  const lines = clampedInt(d, "lines", 3, 1, 12);
  const bh = Math.max(8, Math.min(16, (d.h - (lines - 1) * 6) / lines));
  for (let i = 0; i < lines; i++) {
    const top = d.y + i * (bh + 6);
    if (top + bh > d.y + d.h) break;
    d.c.rect(d.x, top, i === lines - 1 ? d.w * 0.65 : d.w, bh, { fill: "#e4e4e7" });
  }
};

export const OVERLAY_ROUTINES = { "dropdown-menu": dropdownMenu, tooltip, toast, spinner, skeleton } as const;
