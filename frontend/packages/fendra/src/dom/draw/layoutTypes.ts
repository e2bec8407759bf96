// Layout and typography: boxes, cards, modals, bars, headings and labels.
import { SELECTION, stateFill, stateStroke } from "../canvas/colors";
import { fontText } from "../canvas/fonts";
import { clampedInt, fit, flag, items, labelOr, num, stateOutline, wrapped, type DrawArgs, type DrawRoutine } from "./shared";

const box: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: stateFill(d.state), stroke: stateStroke(d.state), width: d.state.selected ? 2.5 : 1.8 });
  wrapped(d, d.el.label, d.x + 6, d.y + 6, d.w - 12, { lineHeight: 16, maxLines: 2, size: 13, color: "#555" });
};

const card: DrawRoutine = (d) => {
  box(d);
  d.c.roughLine(d.x, d.y + 32, d.x + d.w, d.y + 32, { stroke: "#ccc" });
};

const modal: DrawRoutine = (d) => {
  d.c.rect(d.x + 6, d.y + 6, d.w, d.h, { fill: "rgba(0,0,0,0.25)" });
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 2.5 });
  const header = Math.min(36, d.h);
  d.c.rect(d.x + 1, d.y + 1, Math.max(0, d.w - 2), Math.max(0, header - 1), { fill: "#f5f5f5" });
  fit(d, labelOr(d, "Modal Title"), {
    policy: "ellipsis",
    align: "left",
    baseline: "middle",
    size: 14,
    bold: true,
    inset: 12,
    box: { x: d.x, y: d.y, w: Math.max(0, d.w - 36), h: header },
  });
  d.c.text("✕", d.x + d.w - 18, d.y + header / 2, { align: "center", baseline: "middle", size: 14, color: "#666" });
  d.c.roughLine(d.x, d.y + header, d.x + d.w, d.y + header, { stroke: "#ddd" });
};

const navbar: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#2d2d3a", stroke: d.state.selected ? SELECTION : "#111" });
  const mid = d.y + d.h / 2;
  d.c.text(labelOr(d, "Brand"), d.x + 12, mid, { bold: true, size: 14, color: "#fff", baseline: "middle" });
  const font = fontText({ size: 12 });
  let right = d.x + d.w - 10;
  for (const item of items(d, "items", ["Home", "About", "Contact"])) {
    const width = d.c.measureText(item, font);
    if (right - width < d.x) break;
    d.c.text(item, right, mid, { font, color: "#ccc", align: "right", baseline: "middle" });
    right -= width + 18;
  }
};

const divider: DrawRoutine = (d) => {
  const mid = d.y + d.h / 2;
  d.c.roughLine(d.x, mid, d.x + d.w, mid, { stroke: "#aaa", width: 2 });
  if (d.state.selected) d.c.rect(d.x - 2, mid - 4, d.w + 4, 8, { stroke: SELECTION, width: 1 });
};

const sidebar: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#f8f8fb", stroke: stateStroke(d.state), width: 1 });
  const collapsed = flag(d, "collapsed", false);
  const rows = items(d, "items", ["Home", "Inbox", "Settings"]);
  const active = clampedInt(d, "active", 0, -1, rows.length - 1);
  if (d.el.label !== "") d.c.text(d.el.label, d.x + 12, d.y + 14, { bold: true, size: 14, maxWidth: d.w - 24 });
  const top = d.y + (d.el.label !== "" ? 38 : 12);
  rows.forEach((row, i) => {
    const ry = top + i * 32;
    if (ry + 32 > d.y + d.h) return;
    const on = i === active;
    if (on) d.c.rect(d.x + 4, ry, d.w - 8, 28, { fill: "#e0eefc" });
    d.c.arc(d.x + 18, ry + 14, 4, { fill: on ? "#3b82c4" : "#a1a1aa" });
    if (!collapsed) d.c.text(row, d.x + 30, ry + 14, { size: 13, bold: on, color: on ? "#1a5590" : "#333", baseline: "middle", maxWidth: d.w - 40 });
  });
};

/** The fontSize attribute, at least 1 so a hostile value still draws. */
const headingSize = (d: DrawArgs, fallback: number): number => Math.max(1, num(d, "fontSize", fallback));

const heading: DrawRoutine = (d) => {
  const size = headingSize(d, 22);
  fit(d, labelOr(d, "Heading"), { policy: "wrap", align: "left", baseline: "middle", size, bold: true, color: "#111", lineHeight: Math.max(1, Math.round(size * 1.2)) });
  stateOutline(d);
};

const labelType: DrawRoutine = (d) => {
  const size = headingSize(d, 15);
  fit(d, labelOr(d, "Text label"), {
    policy: "wrap",
    align: "left",
    baseline: "top",
    size,
    color: d.state.selected ? SELECTION : "#222",
    lineHeight: Math.max(1, Math.round(size * 1.25)),
  });
  stateOutline(d);
};

const breadcrumb: DrawRoutine = (d) => {
  const parts = labelOr(d, "Home / Products / Detail").split("/").map((p) => p.trim());
  const font = fontText({ size: 13 });
  const mid = d.y + d.h / 2;
  let x = d.x + 4;
  parts.slice(0, 200).forEach((part, i) => {
    if (x > d.x + d.w) return;
    const last = i === parts.length - 1;
    d.c.text(part, x, mid, { font, color: last ? "#333" : "#4a90d9", baseline: "middle" });
    x += d.c.measureText(part, font) + 6;
    if (!last) {
      d.c.text("/", x, mid, { font, color: "#999", baseline: "middle" });
      x += d.c.measureText("/", font) + 6;
    }
  });
  stateOutline(d);
};

export const LAYOUT_ROUTINES = { box, card, modal, navbar, divider, sidebar, heading, label: labelType, breadcrumb } as const;
