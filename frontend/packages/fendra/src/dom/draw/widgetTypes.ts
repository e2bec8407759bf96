// Content widgets: calendar, tree, stepper, carousel, popover and the small inline marks.
import { clamp } from "../../model/attrReaders";
import { stateStroke } from "../canvas/colors";
import { fontText } from "../canvas/fonts";
import { clampedInt, items, labelOr, num, polygonPath, sideTriangle, text, wrapped, type DrawRoutine } from "./shared";
import { pillPath } from "./formTypes";

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

/** Weekday (0 = Sunday) of the first of the month and its number of days. */
export function monthShape(year: number, month: number): { firstWeekday: number; days: number } {
  const first = new Date(Date.UTC(year, month - 1, 1));
  const days = new Date(Date.UTC(year, month, 0)).getUTCDate();
  return { firstWeekday: first.getUTCDay(), days };
}

const calendar: DrawRoutine = (d) => {
  const month = clampedInt(d, "month", 1, 1, 12);
  // Years outside what a date can hold would give no weekday at all.
  const year = clamp(Math.floor(num(d, "year", 2026)), -200000, 200000);
  const selected = Math.floor(num(d, "selected", -1));
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.text(`${MONTHS[month - 1]} ${year}`, d.x + d.w / 2, d.y + 14, { bold: true, size: 13, align: "center", baseline: "middle", maxWidth: d.w - 8 });
  const cw = d.w / 7;
  ["S", "M", "T", "W", "T", "F", "S"].forEach((day, i) =>
    d.c.text(day, d.x + i * cw + cw / 2, d.y + 36, { size: 10, color: "#888", align: "center", baseline: "middle" }),
  );
  const top = d.y + 46;
  const rh = Math.max(0, d.y + d.h - top) / 6;
  const { firstWeekday, days } = monthShape(year, month);
  for (let day = 1; day <= days; day++) {
    const cell = firstWeekday + day - 1;
    const row = Math.floor(cell / 7);
    if (row >= 6) break;
    const cx = d.x + (cell % 7) * cw + cw / 2;
    const cy = top + row * rh + rh / 2;
    const on = day === selected;
    if (on) d.c.arc(cx, cy, Math.max(0, Math.min(cw, rh) / 2 - 1), { fill: "#3b82c4" });
    d.c.text(String(day), cx, cy, { size: 11, bold: on, color: on ? "#fff" : "#333", align: "center", baseline: "middle" });
  }
};

const SAMPLE_TREE = ["src", "/components", "//Button.tsx", "//Card.tsx", "/index.ts", "package.json"];

const tree: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.2 });
  const rows = items(d, "items", SAMPLE_TREE);
  for (let i = 0; i < rows.length; i++) {
    const top = d.y + 8 + i * 22;
    if (top + 22 > d.y + d.h) break;
    const depth = rows[i].length - rows[i].replace(/^\/+/, "").length;
    const name = rows[i].slice(depth);
    const x = d.x + 10 + Math.min(depth, 20) * 16;
    d.c.text(`${name.includes(".") ? "◦" : "▸"} ${name}`, x, top + 11, { size: 12, baseline: "middle", maxWidth: Math.max(1, d.x + d.w - x - 6) });
  }
};

const stepper: DrawRoutine = (d) => {
  const steps = items(d, "items", ["Account", "Profile", "Confirm", "Done"]);
  const current = clampedInt(d, "current", 1, 0, steps.length - 1);
  const cy = d.y + 20;
  const first = d.x + 16;
  const span = Math.max(0, d.w - 32);
  const at = (i: number) => (steps.length === 1 ? first + span / 2 : first + (span * i) / (steps.length - 1));
  for (let i = 0; i + 1 < steps.length; i++) d.c.line(at(i), cy, at(i + 1), cy, { stroke: i < current ? "#22c55e" : "#cbd5e1", width: 2 });
  steps.forEach((step, i) => {
    const done = i < current;
    const now = i === current;
    d.c.arc(at(i), cy, 14, { fill: done ? "#22c55e" : now ? "#3b82c4" : "#fff", stroke: done ? "#16a34a" : now ? "#1a5590" : "#cbd5e1", width: 1.5 });
    d.c.text(done ? "✓" : String(i + 1), at(i), cy, { size: 12, bold: true, color: done || now ? "#fff" : "#64748b", align: "center", baseline: "middle" });
    d.c.text(step, at(i), cy + 24, { size: 11, bold: now, color: "#333", align: "center", baseline: "middle", maxWidth: Math.max(1, span / steps.length) });
  });
};

const carousel: DrawRoutine = (d) => {
  const total = clampedInt(d, "total", 5, 1, 12);
  const active = clampedInt(d, "active", 0, 0, total - 1);
  const sh = Math.max(0, d.h - 18);
  d.c.roughRect(d.x, d.y, d.w, sh, { fill: "#f1f5f9", stroke: stateStroke(d.state), width: 1.5 });
  if (d.w > 12 && sh > 12) {
    d.c.roughLine(d.x + 6, d.y + 6, d.x + d.w - 6, d.y + sh - 6, { stroke: "#cbd5e1", width: 1 });
    d.c.roughLine(d.x + d.w - 6, d.y + 6, d.x + 6, d.y + sh - 6, { stroke: "#cbd5e1", width: 1 });
  }
  if (d.el.label !== "") d.c.text(d.el.label, d.x + d.w / 2, d.y + sh / 2, { size: 13, bold: true, align: "center", baseline: "middle", maxWidth: d.w - 60 });
  for (const [cx, glyph] of [[d.x + 16, "‹"], [d.x + d.w - 16, "›"]] as const) {
    d.c.arc(cx, d.y + sh / 2, 11, { fill: "#fff", stroke: "#94a3b8", width: 1 });
    d.c.text(glyph, cx, d.y + sh / 2, { size: 14, bold: true, color: "#475569", align: "center", baseline: "middle" });
  }
  const dotsLeft = d.x + d.w / 2 - ((total - 1) * 12) / 2;
  for (let i = 0; i < total; i++) {
    const on = i === active;
    d.c.arc(dotsLeft + i * 12, d.y + d.h - 7, on ? 5 : 3, { fill: on ? "#222" : "#cbd5e1" });
  }
};

const popover: DrawRoutine = (d) => {
  const box = { x: d.x, y: d.y, w: d.w, h: d.h };
  d.c.rect(d.x + 3, d.y + 3, d.w, d.h, { fill: "rgba(0,0,0,0.15)" });
  d.c.path(polygonPath(sideTriangle(box, text(d, "arrow", "top"), 8)), { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  let top = d.y + 12;
  if (d.el.label !== "") {
    d.c.text(d.el.label, d.x + 12, top, { bold: true, size: 13, maxWidth: d.w - 24 });
    d.c.line(d.x + 8, top + 22, d.x + d.w - 8, top + 22, { stroke: "#e4e4e7", width: 1 });
    top += 32;
  }
  wrapped(d, "Popover content goes here.", d.x + 12, top, d.w - 24, { italic: true, size: 12, color: "#666", lineHeight: 16 });
};

const kbd: DrawRoutine = (d) => {
  d.c.rect(d.x + 1, d.y + 2, d.w, d.h, { fill: "#94a3b8" });
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#f8fafc", stroke: stateStroke(d.state), width: 1.2, roughness: 0.8 });
  d.c.text(labelOr(d, "⌘K"), d.x + d.w / 2, d.y + d.h / 2, { bold: true, mono: true, size: Math.max(1, Math.min(13, 0.55 * d.h)), align: "center", baseline: "middle", maxWidth: d.w - 4 });
};

const quote: DrawRoutine = (d) => {
  d.c.rect(d.x, d.y, 4, d.h, { fill: "#94a3b8" });
  d.c.text("“", d.x + 12, d.y + 4, { size: 32, color: "#cbd5e1" });
  wrapped(d, labelOr(d, "A short quote that wraps if needed."), d.x + 36, d.y + 16, d.w - 44, { italic: true, size: 14, color: "#475569", lineHeight: 18 });
};

const STATUS_COLORS: Readonly<Record<string, string>> = { online: "#22c55e", away: "#f59e0b", offline: "#94a3b8", busy: "#dc2626" };

const statusDot: DrawRoutine = (d) => {
  const status = text(d, "status", labelOr(d, "online"));
  const color = Object.prototype.hasOwnProperty.call(STATUS_COLORS, status) ? STATUS_COLORS[status] : STATUS_COLORS.online;
  d.c.arc(d.x + d.w / 2, d.y + d.h / 2, Math.min(d.w, d.h) / 2 - 1, { fill: color, stroke: "#fff", width: 1 });
};

const notificationBell: DrawRoutine = (d) => {
  const s = Math.min(d.w, d.h);
  const cx = d.x + d.w / 2;
  const top = d.y + d.h / 2 - s * 0.35;
  const bell = `M${cx - s * 0.28} ${top + s * 0.55} Q${cx - s * 0.28} ${top} ${cx} ${top} Q${cx + s * 0.28} ${top} ${cx + s * 0.28} ${top + s * 0.55} L${cx + s * 0.36} ${top + s * 0.65} L${cx - s * 0.36} ${top + s * 0.65} Z`;
  d.c.path(bell, { fill: "#475569", stroke: stateStroke(d.state), width: 1 });
  d.c.arc(cx, top + s * 0.72, s * 0.08, { fill: "#475569" });
  const count = Math.floor(num(d, "count", 3));
  if (count > 0) {
    const r = 0.22 * s;
    d.c.arc(d.x + d.w - r, d.y + r, r, { fill: "#dc2626", stroke: "#fff", width: 1 });
    d.c.text(count > 99 ? "99+" : String(count), d.x + d.w - r, d.y + r, { bold: true, size: Math.max(1, r * 1.1), color: "#fff", align: "center", baseline: "middle", maxWidth: 2 * r + 6 });
  }
};

const mention: DrawRoutine = (d) => {
  d.c.path(pillPath(d.x, d.y, d.w, d.h), { fill: "#e0eefc", stroke: "#3b82c4", width: 1 });
  d.c.text(`@${labelOr(d, "username").replace(/^@/, "")}`, d.x + d.w / 2, d.y + d.h / 2, { bold: true, size: 12, color: "#1a5590", align: "center", baseline: "middle", maxWidth: d.w - 8 });
};

const aiSuggestion: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "rgba(139,92,246,0.08)", stroke: "#8b5cf6", width: 1.5 });
  const cy = d.y + d.h / 2;
  d.c.text("✦", d.x + 10, cy, { size: 14, color: "#8b5cf6", baseline: "middle" });
  const hint = fontText({ size: 10, mono: true });
  const hw = d.c.measureText("[Tab]", hint) + 12;
  d.c.text(labelOr(d, "Apply suggestion"), d.x + 32, cy, { italic: true, size: 12, color: "#5b21b6", baseline: "middle", maxWidth: Math.max(1, d.w - 44 - hw) });
  d.c.path(pillPath(d.x + d.w - hw - 8, cy - 9, hw, 18), { fill: "#fff", stroke: "#c4b5fd", width: 1 });
  d.c.text("[Tab]", d.x + d.w - 8 - hw / 2, cy, { font: hint, color: "#6d28d9", align: "center", baseline: "middle" });
};

const presenceCursor: DrawRoutine = (d) => {
  const color = text(d, "cursorColor", "#dc2626");
  const s = Math.max(0, Math.min(d.w, d.h, 18));
  d.c.path(polygonPath([[d.x, d.y], [d.x, d.y + s], [d.x + s * 0.3, d.y + s * 0.72], [d.x + s * 0.55, d.y + s], [d.x + s * 0.7, d.y + s * 0.92], [d.x + s * 0.45, d.y + s * 0.65], [d.x + s * 0.8, d.y + s * 0.6]]), { fill: color, stroke: "#fff", width: 1 });
  if (d.el.label === "") return;
  const font = fontText({ bold: true, size: 11 });
  const tw = d.c.measureText(d.el.label, font) + 14;
  d.c.rect(d.x + 14, d.y + 12, tw, 20, { fill: color });
  d.c.text(d.el.label, d.x + 21, d.y + 22, { font, color: "#fff", baseline: "middle" });
};

export const WIDGET_ROUTINES = {
  calendar,
  tree,
  stepper,
  carousel,
  popover,
  kbd,
  quote,
  "status-dot": statusDot,
  "notification-bell": notificationBell,
  mention,
  "ai-suggestion": aiSuggestion,
  "presence-cursor": presenceCursor,
} as const;
