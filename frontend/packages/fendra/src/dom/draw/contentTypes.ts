// Content blocks: lists, tables, tabs, badges, progress, alerts and text blocks.
import { clamp } from "../../model/attrReaders";
import { stateFill, stateStroke } from "../canvas/colors";
import { fontText } from "../canvas/fonts";
import { clampedInt, fit, flag, items, labelOr, MAX_LIST_ITEMS, num, text, wrapped, chevron, type DrawArgs, type DrawRoutine } from "./shared";

const list: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: stateFill(d.state), stroke: stateStroke(d.state), width: 1.5 });
  const rows = items(d, "items", ["Item one", "Item two", "Item three", "Item four"]);
  const rh = Math.min(24, d.h / rows.length);
  for (let i = 0; i < rows.length; i++) {
    const top = d.y + i * rh;
    if (top + rh > d.y + d.h || rh <= 0) break;
    const cy = top + rh / 2 + 4;
    d.c.line(d.x + 8, cy, d.x + 14, cy, { stroke: "#888", width: 1.5 });
    d.c.text(rows[i], d.x + 20, cy, { size: 13, baseline: "middle", maxWidth: d.w - 28 });
  }
};

/** Table rows and columns; a count from the text never exceeds what the box can show. */
function tableShape(d: DrawArgs): { headers: string[]; data: string[][]; cols: number; rows: number } {
  const headers = items(d, "headers", []);
  const dataText = text(d, "data", "");
  const data = dataText === "" ? [] : dataText.split(";").slice(0, MAX_LIST_ITEMS).map((r) => r.split("|").slice(0, MAX_LIST_ITEMS).map((c) => c.trim()));
  const widest = data.reduce((n, r) => Math.max(n, r.length), 0);
  const colsAttr = d.el.attrs.cols;
  const rowsAttr = d.el.attrs.rows;
  const cols = typeof colsAttr === "number" ? colsAttr : widest > 0 ? widest : headers.length > 0 ? headers.length : 3;
  const rows = typeof rowsAttr === "number" ? rowsAttr : data.length > 0 ? data.length + 1 : 4;
  return { headers, data, cols: visibleCount(cols, d.w), rows: visibleCount(rows, d.h) };
}

/** At least one, at most one per 4 px of the span (and never more than the list limit). */
function visibleCount(n: number, span: number): number {
  const most = clamp(Math.floor(span / 4), 1, MAX_LIST_ITEMS);
  return clamp(Number.isFinite(n) ? Math.floor(n) : 1, 1, most);
}

const table: DrawRoutine = (d) => {
  const { headers, data, cols, rows } = tableShape(d);
  const cw = d.w / cols;
  const rh = d.h / rows;
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.rect(d.x + 1, d.y + 1, Math.max(0, d.w - 2), Math.max(0, rh - 1), { fill: "#e8e8e8" });
  for (let c = 1; c < cols; c++) d.c.line(d.x + c * cw, d.y, d.x + c * cw, d.y + d.h, { stroke: "#ddd", width: 1 });
  for (let r = 1; r < rows; r++) d.c.line(d.x, d.y + r * rh, d.x + d.w, d.y + r * rh, { stroke: "#ddd", width: 1 });
  for (let c = 0; c < cols; c++) {
    d.c.text(headers[c] ?? `Col ${c + 1}`, d.x + c * cw + cw / 2, d.y + rh / 2, { bold: true, size: 12, align: "center", baseline: "middle", maxWidth: cw - 8 });
  }
  for (let r = 1; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const cell = data.length > 0 ? (data[r - 1]?.[c] ?? "") : sampleCell(r, c);
      d.c.text(cell, d.x + c * cw + 6, d.y + r * rh + rh / 2, { size: 11, color: "#666", baseline: "middle", maxWidth: cw - 12 });
    }
  }
};

function sampleCell(row: number, col: number): string {
  if (col === 0 && row <= 2) return "● Item";
  if (col === 1 && row === 1) return "Value";
  return "···";
}

const tabs: DrawRoutine = (d) => {
  const names = items(d, "tabNames", ["Tab 1", "Tab 2", "Tab 3"]);
  const active = clampedInt(d, "active", 0, 0, names.length - 1);
  const tw = d.w / names.length;
  const th = Math.min(32, d.h);
  d.c.roughRect(d.x, d.y + th, d.w, Math.max(0, d.h - th), { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  names.forEach((name, i) => {
    const on = i === active;
    d.c.roughRect(d.x + i * tw, d.y, tw, th, { fill: on ? "#fff" : "#f0f0f0", stroke: stateStroke(d.state), width: 1.2, roughness: 1 });
    d.c.text(name, d.x + i * tw + tw / 2, d.y + th / 2, { size: 13, bold: on, color: on ? "#222" : "#888", align: "center", baseline: "middle", maxWidth: tw - 8 });
  });
  d.c.text(labelOr(d, "Tab content"), d.x + 10, d.y + 44, { italic: true, size: 13, color: "#999", maxWidth: d.w - 20 });
};

const badge: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: text(d, "badgeColor", "#e94560"), stroke: "transparent", roughness: 1 });
  fit(d, labelOr(d, "Badge"), { policy: "ellipsis", align: "center", baseline: "middle", size: 11, bold: true, color: "#fff", inset: 4 });
};

const progress: DrawRoutine = (d) => {
  const value = clamp(num(d, "progress", 60), 0, 100);
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#eee", stroke: stateStroke(d.state), width: 1.2, roughness: 1 });
  d.c.rect(d.x + 1, d.y + 1, Math.max(0, ((d.w - 2) * value) / 100), Math.max(0, d.h - 2), { fill: "#4a90d9" });
  d.c.text(`${value}%`, d.x + d.w / 2, d.y + d.h / 2, { bold: true, size: 11, color: "#fff", align: "center", baseline: "middle" });
};

/** The buttons of a pagination bar: arrows, the pages near the current one, gaps as "…". */
export function paginationButtons(total: number, current: number): string[] {
  const pages: (number | "…")[] = [];
  if (total <= 7) {
    for (let p = 1; p <= total; p++) pages.push(p);
  } else {
    pages.push(1);
    if (current > 3) pages.push("…");
    // The pages next to the current one, at most three, whatever the numbers.
    for (const p of [current - 1, current, current + 1]) if (p >= 2 && p <= total - 1) pages.push(p);
    if (current < total - 2) pages.push("…");
    pages.push(total);
  }
  return ["‹", ...pages.map(String), "›"];
}

const pagination: DrawRoutine = (d) => {
  const total = Math.max(1, Math.floor(num(d, "total", 10)));
  const current = clamp(Math.floor(num(d, "current", 2)), 1, total);
  const buttons = paginationButtons(total, current);
  const bw = d.w / buttons.length;
  buttons.forEach((b, i) => {
    const on = b === String(current);
    d.c.roughRect(d.x + i * bw + 2, d.y, Math.max(0, bw - 4), d.h, { fill: on ? "#4a90d9" : "#fff", stroke: stateStroke(d.state), width: 1.2, roughness: 1 });
    d.c.text(b, d.x + i * bw + bw / 2, d.y + d.h / 2, { size: 12, bold: on, color: on ? "#fff" : "#555", align: "center", baseline: "middle", maxWidth: bw - 6 });
  });
};

const alert: DrawRoutine = (d) => {
  const color = text(d, "alertColor", "#4a90d9");
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: `${color}22`, stroke: color, width: 2 });
  const centred = d.h <= 32;
  d.c.text("ℹ", d.x + 12, d.y + (centred ? d.h / 2 : 16), { size: 14, color, baseline: "middle" });
  fit(d, labelOr(d, "Alert message here"), {
    policy: "wrap",
    align: "left",
    baseline: centred ? "middle" : "top",
    size: 13,
    color: "#333",
    lineHeight: 16,
    box: centred ? { x: d.x + 30, y: d.y, w: Math.max(0, d.w - 38), h: d.h } : { x: d.x + 30, y: d.y + 8, w: Math.max(0, d.w - 38), h: Math.max(0, d.h - 16) },
  });
};

const chip: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: text(d, "chipColor", "#e4e4e7"), stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : "#a1a1aa", width: 1, roughness: 1 });
  const closable = flag(d, "closable", false);
  fit(d, labelOr(d, "Chip"), { policy: "ellipsis", align: "left", baseline: "middle", size: 12, box: { x: d.x + 8, y: d.y, w: Math.max(0, d.w - (closable ? 28 : 16)), h: d.h } });
  if (closable) d.c.text("x", d.x + d.w - 12, d.y + d.h / 2, { size: 12, color: "#555", align: "center", baseline: "middle" });
};

const SAMPLE_CODE = "function greet(name) {\n  return `Hello, ${name}!`;\n}";

const codeBlock: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1e1e2e", stroke: stateStroke(d.state), width: 1.5 });
  const lang = text(d, "lang", "");
  if (lang !== "") {
    const font = fontText({ size: 10, mono: true });
    const tw = d.c.measureText(lang, font) + 12;
    d.c.rect(d.x + d.w - tw - 6, d.y + 6, tw, 16, { fill: "#313244" });
    d.c.text(lang, d.x + d.w - 6 - tw / 2, d.y + 14, { font, color: "#cdd6f4", align: "center", baseline: "middle" });
  }
  const lines = labelOr(d, SAMPLE_CODE).split("\n");
  const most = Math.max(1, Math.floor((d.h - 24) / 16));
  lines.slice(0, most).forEach((line, i) => d.c.text(line, d.x + 12, d.y + 20 + i * 16, { size: 12, mono: true, color: "#a5d6ff", maxWidth: d.w - 24 }));
};

const accordion: DrawRoutine = (d) => {
  const expanded = flag(d, "expanded", false);
  const hh = Math.min(40, d.h);
  d.c.roughRect(d.x, d.y, d.w, hh, { fill: "#f4f4f5", stroke: stateStroke(d.state), width: 1.5 });
  fit(d, labelOr(d, "Section title"), { policy: "ellipsis", align: "left", baseline: "middle", size: 13, bold: true, inset: 12, box: { x: d.x, y: d.y, w: Math.max(0, d.w - 24), h: hh } });
  chevron(d, d.x + d.w - 16, d.y + hh / 2, expanded ? "down" : "right");
  if (expanded && d.h > hh) {
    d.c.roughRect(d.x, d.y + hh, d.w, d.h - hh, { fill: "#fff", stroke: stateStroke(d.state), width: 1.2 });
    d.c.text("Section content…", d.x + 12, d.y + hh + 12, { size: 12, color: "#666", maxWidth: d.w - 24 });
  }
};

const chatBubble: DrawRoutine = (d) => {
  const right = text(d, "side", "left") === "right";
  const fill = text(d, "bubbleColor", right ? "#3b82c4" : "#f4f4f5");
  const color = text(d, "textColor", right ? "#fff" : "#222");
  const bodyH = Math.max(0, d.h - 8);
  d.c.roughRect(d.x, d.y, d.w, bodyH, { fill, stroke: stateStroke(d.state), width: 1.2, roughness: 1 });
  const tx = right ? d.x + d.w - 18 : d.x + 18;
  d.c.poly([[tx - 6, d.y + bodyH], [tx + 6, d.y + bodyH], [right ? tx + 10 : tx - 10, d.y + d.h]], true, { fill, stroke: fill, width: 1 });
  wrapped(d, labelOr(d, "Message"), d.x + 10, d.y + 8, d.w - 20, { size: 13, lineHeight: 16, color });
};

export const CONTENT_ROUTINES = {
  list,
  table,
  tabs,
  badge,
  progress,
  pagination,
  alert,
  chip,
  "code-block": codeBlock,
  accordion,
  "chat-bubble": chatBubble,
} as const;
