// Form controls: fields, buttons, toggles, sliders and pickers.
import { clamp } from "../../model/attrReaders";
import { SELECTION, stateStroke } from "../canvas/colors";
import { fontText } from "../canvas/fonts";
import { chevron, clampedInt, field, fit, flag, items, labelOr, num, polygonPath, text, type DrawArgs, type DrawRoutine } from "./shared";

const input: DrawRoutine = (d) => {
  field(d);
  fit(d, labelOr(d, "placeholder…"), { policy: "ellipsis", align: "left", baseline: "middle", size: 13, italic: true, color: "#aaa", inset: 8 });
  const caretTop = d.y + Math.min(8, d.h / 4);
  d.c.line(d.x + 8, caretTop, d.x + 8, d.y + d.h - Math.min(8, d.h / 4), { stroke: "#555", width: 1 });
};

const textarea: DrawRoutine = (d) => {
  field(d);
  const empty = d.el.label === "";
  fit(d, labelOr(d, "Enter text…"), { policy: "wrap", align: "left", baseline: "top", size: 13, lineHeight: 16, inset: 8, italic: empty, color: empty ? "#aaa" : "#222" });
  const rx = d.x + d.w - 4;
  const ry = d.y + d.h - 4;
  for (const k of [4, 8, 12]) d.c.line(rx - k, ry, rx, ry - k, { stroke: "#aaa", width: 1 });
};

const button: DrawRoutine = (d) => {
  const fill = d.state.selected ? "#d0e8fa" : d.state.hovered ? "#e0eefc" : "#e8e8e8";
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill, stroke: stateStroke(d.state), width: 2.2 });
  fit(d, labelOr(d, "Button"), { policy: "ellipsis", align: "center", baseline: "middle", size: 13, bold: true, color: "#111", inset: 8 });
};

const primaryButton: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: d.state.selected ? "#2e6baa" : "#3b82c4", stroke: d.state.selected ? SELECTION : "#1a5590" });
  fit(d, labelOr(d, "Submit"), { policy: "ellipsis", align: "center", baseline: "middle", size: 13, bold: true, color: "#fff", inset: 8 });
};

const select: DrawRoutine = (d) => {
  field(d);
  fit(d, labelOr(d, "Choose…"), { policy: "ellipsis", align: "left", baseline: "middle", size: 13, color: "#555", inset: 8, box: { x: d.x, y: d.y, w: Math.max(0, d.w - 20), h: d.h } });
  chevron(d, d.x + d.w - 12, d.y + d.h / 2, "down");
};

const checkbox: DrawRoutine = (d) => {
  const top = d.y + d.h / 2 - 8;
  d.c.roughRect(d.x, top, 16, 16, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5, roughness: 1 });
  d.c.poly([[d.x + 3, top + 8], [d.x + 7, top + 12], [d.x + 13, top + 4]], false, { stroke: "#222", width: 2 });
  d.c.text(labelOr(d, "Option"), d.x + 23, d.y + d.h / 2, { size: 14, baseline: "middle", maxWidth: d.w - 23 });
};

const radio: DrawRoutine = (d) => {
  const cy = d.y + d.h / 2;
  d.c.arc(d.x + 8, cy, 8, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.arc(d.x + 8, cy, 4, { fill: "#222" });
  d.c.text(labelOr(d, "Option"), d.x + 23, cy, { size: 14, baseline: "middle", maxWidth: d.w - 23 });
};

const switchType: DrawRoutine = (d) => {
  const on = flag(d, "on", false);
  const th = Math.min(d.h, 28);
  const tw = Math.min(d.w, 1.85 * th);
  const top = d.y + (d.h - th) / 2;
  const r = th / 2;
  d.c.path(pillPath(d.x, top, tw, th), { fill: on ? "#22c55e" : "#d4d4d8", stroke: stateStroke(d.state), width: 1 });
  const knobR = Math.max(0, r - 3);
  d.c.arc(on ? d.x + tw - r : d.x + r, top + r, knobR, { fill: "#fff", stroke: "#a1a1aa", width: 1 });
  if (d.el.label !== "") d.c.text(d.el.label, d.x + tw + 8, d.y + d.h / 2, { size: 13, baseline: "middle", maxWidth: d.w - tw - 8 });
};

/** A rounded bar as SVG path data (radius half the height, never wider than allows). */
export function pillPath(x: number, y: number, w: number, h: number): string {
  const r = Math.max(0, Math.min(h / 2, w / 2));
  return `M${x + r} ${y} H${x + w - r} A${r} ${r} 0 0 1 ${x + w - r} ${y + h} H${x + r} A${r} ${r} 0 0 1 ${x + r} ${y} Z`;
}

function sliderTrack(d: DrawArgs, from: number, to: number, min: number, max: number): { cy: number; at: (v: number) => number } {
  const cy = d.y + d.h / 2;
  const left = d.x + 8;
  const width = Math.max(0, d.w - 16);
  const span = max - min;
  const at = (v: number) => left + (span > 0 ? ((v - min) / span) * width : 0);
  d.c.rect(left, cy - 2, width, 4, { fill: "#e4e4e7" });
  d.c.rect(at(from), cy - 2, Math.max(0, at(to) - at(from)), 4, { fill: "#3b82c4" });
  return { cy, at };
}

/** Bounds of a slider: max below min is taken as min, so the range is never inverted. */
function sliderRange(d: DrawArgs): [number, number] {
  const min = num(d, "min", 0);
  return [min, Math.max(min, num(d, "max", 100))];
}

const slider: DrawRoutine = (d) => {
  const [min, max] = sliderRange(d);
  const value = clamp(num(d, "value", (min + max) / 2), min, max);
  const { cy, at } = sliderTrack(d, min, value, min, max);
  d.c.arc(at(value), cy, 8, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
};

const rangeSlider: DrawRoutine = (d) => {
  const [min, max] = sliderRange(d);
  const low = clamp(num(d, "low", min + 0.3 * (max - min)), min, max);
  const high = clamp(num(d, "high", min + 0.7 * (max - min)), low, max);
  const { cy, at } = sliderTrack(d, low, high, min, max);
  for (const v of [low, high]) d.c.arc(at(v), cy, 8, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
};

const search: DrawRoutine = (d) => {
  field(d);
  const cy = d.y + d.h / 2;
  d.c.arc(d.x + 12, cy - 1, 5, { stroke: "#888", width: 1.5 });
  d.c.line(d.x + 16, cy + 3, d.x + 20, cy + 7, { stroke: "#888", width: 1.5 });
  const typed = d.el.attrs.value !== undefined;
  fit(d, labelOr(d, "Search…"), {
    policy: "ellipsis",
    align: "left",
    baseline: "middle",
    size: 13,
    italic: !typed,
    color: typed ? "#222" : "#aaa",
    box: { x: d.x + 28, y: d.y, w: Math.max(0, d.w - 36), h: d.h },
  });
};

const segmentedControl: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#f4f4f5", stroke: stateStroke(d.state), width: 1.5 });
  const segments = items(d, "items", ["Day", "Week", "Month"]);
  const active = clampedInt(d, "active", 0, 0, segments.length - 1);
  const sw = Math.max(0, d.w - 4) / segments.length;
  segments.forEach((s, i) => {
    const sx = d.x + 2 + i * sw;
    if (i === active) d.c.roughRect(sx, d.y + 2, sw, Math.max(0, d.h - 4), { fill: "#fff", stroke: "#d4d4d8", width: 1, roughness: 0.8 });
    d.c.text(s, sx + sw / 2, d.y + d.h / 2, { size: 12, bold: i === active, color: i === active ? "#222" : "#666", align: "center", baseline: "middle", maxWidth: sw - 4 });
  });
};

const combobox: DrawRoutine = (d) => {
  const fh = Math.min(36, d.h);
  field(d, { x: d.x, y: d.y, w: d.w, h: fh });
  fit(d, labelOr(d, "Type to search…"), { policy: "ellipsis", align: "left", baseline: "middle", size: 13, italic: true, color: "#aaa", inset: 8, box: { x: d.x, y: d.y, w: Math.max(0, d.w - 20), h: fh } });
  chevron(d, d.x + d.w - 12, d.y + fh / 2, "down");
  if (d.h - fh <= 20) return;
  const top = d.y + fh + 4;
  const rows = items(d, "items", ["Apple", "Banana", "Cherry"]);
  const height = Math.min(rows.length * 28, d.y + d.h - top);
  d.c.roughRect(d.x, top, d.w, height, { fill: "#fff", stroke: stateStroke(d.state), width: 1.2 });
  rows.forEach((row, i) => {
    const ry = top + i * 28;
    if (ry + 28 > d.y + d.h) return;
    if (i === 0) d.c.rect(d.x + 2, ry + 2, d.w - 4, 24, { fill: "#e0eefc" });
    d.c.text(row, d.x + 10, ry + 14, { size: 13, baseline: "middle", maxWidth: d.w - 20 });
  });
};

const datePicker: DrawRoutine = (d) => {
  field(d);
  const cy = d.y + d.h / 2;
  d.c.text(labelOr(d, "2026-03-15"), d.x + 12, cy, { size: 13, baseline: "middle", maxWidth: d.w - 40 });
  const gx = d.x + d.w - 26;
  d.c.rect(gx, cy - 7, 16, 14, { stroke: "#666", width: 1.2 });
  d.c.line(gx, cy - 3, gx + 16, cy - 3, { stroke: "#666", width: 1.2 });
  d.c.line(gx + 4, cy - 9, gx + 4, cy - 5, { stroke: "#666", width: 1.2 });
  d.c.line(gx + 12, cy - 9, gx + 12, cy - 5, { stroke: "#666", width: 1.2 });
};

const colorPicker: DrawRoutine = (d) => {
  field(d);
  const color = text(d, "color", labelOr(d, "#3b82c4"));
  const side = Math.max(0, d.h - 4);
  d.c.rect(d.x + 4, d.y + 2, side, side, { fill: color, stroke: "#999", width: 1 });
  d.c.text(color, d.x + side + 12, d.y + d.h / 2, { size: 13, mono: true, baseline: "middle", maxWidth: d.w - side - 16 });
};

const fileUpload: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#f8fafc", stroke: stateStroke(d.state), width: 1.5 });
  d.c.rect(d.x + 6, d.y + 6, Math.max(0, d.w - 12), Math.max(0, d.h - 12), { stroke: "#cbd5e1", width: 1, dash: [5, 4] });
  const cx = d.x + d.w / 2;
  const cy = d.y + Math.min(d.h / 2 - 6, 30);
  for (const [ox, oy, r] of [[-8, 2, 7], [0, -3, 9], [9, 2, 7]] as const) d.c.arc(cx + ox, cy + oy, r, { fill: "#e2e8f0", stroke: "#94a3b8", width: 1 });
  d.c.line(cx, cy + 8, cx, cy - 4, { stroke: "#475569", width: 1.5 });
  d.c.poly([[cx - 4, cy], [cx, cy - 4], [cx + 4, cy]], false, { stroke: "#475569", width: 1.5 });
  d.c.text(labelOr(d, "Drag & drop files here"), cx, d.y + d.h - 16, { size: 12, color: "#666", align: "center", baseline: "middle", maxWidth: d.w - 16 });
};

/** A five-pointed star as a 10-point path, the inner radius 0.45 of the outer. */
export function starPath(cx: number, cy: number, outer: number): string {
  const points: [number, number][] = [];
  for (let i = 0; i < 10; i++) {
    const r = i % 2 === 0 ? outer : outer * 0.45;
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    points.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return polygonPath(points);
}

const rating: DrawRoutine = (d) => {
  const max = clampedInt(d, "max", 5, 1, 10);
  const value = clamp(num(d, "value", 4), 0, max);
  const size = Math.max(0, Math.min(d.h, (d.w - (max - 1) * 4) / max));
  for (let i = 0; i < max; i++) {
    const cx = d.x + i * (size + 4) + size / 2;
    d.c.path(starPath(cx, d.y + d.h / 2, size / 2), { fill: i < Math.floor(value) ? "#f59e0b" : "#fff", stroke: "#d97706", width: 1 });
  }
};

const otpInput: DrawRoutine = (d) => {
  const count = clampedInt(d, "count", 6, 1, 10);
  const value = Array.from(text(d, "value", labelOr(d, "12")));
  const side = Math.max(0, Math.min(d.h, (d.w - (count - 1) * 6) / count));
  const top = d.y + (d.h - side) / 2;
  for (let i = 0; i < count; i++) {
    const bx = d.x + i * (side + 6);
    const filled = i < value.length;
    d.c.roughRect(bx, top, side, side, { fill: "#fff", stroke: filled ? SELECTION : "#a1a1aa", width: filled ? 2 : 1.2, roughness: 1 });
    if (filled) d.c.text(value[i], bx + side / 2, top + side / 2, { size: Math.max(1, side * 0.55), bold: true, mono: true, align: "center", baseline: "middle" });
  }
};

const tagInput: DrawRoutine = (d) => {
  field(d);
  const font = fontText({ size: 11 });
  const cy = d.y + d.h / 2;
  let x = d.x + 6;
  for (const tag of items(d, "tags", ["design", "wireframe"])) {
    const width = d.c.measureText(tag, font) + 22;
    if (x + width > d.x + d.w - 60) break;
    d.c.path(pillPath(x, cy - 10, width, 20), { fill: "#e0eefc", stroke: "#3b82c4", width: 1 });
    d.c.text(tag, x + 8, cy, { font, color: "#1a5590", baseline: "middle" });
    d.c.text("×", x + width - 8, cy, { size: 11, color: "#1a5590", align: "center", baseline: "middle" });
    x += width + 4;
  }
  d.c.text("Add tag…", x + 2, cy, { size: 12, italic: true, color: "#aaa", baseline: "middle", maxWidth: Math.max(1, d.x + d.w - x - 6) });
};

const stepperInput: DrawRoutine = (d) => {
  const side = Math.min(d.h, d.w / 2);
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.rect(d.x, d.y, side, d.h, { fill: "#f1f5f9", stroke: "#cbd5e1", width: 1 });
  d.c.rect(d.x + d.w - side, d.y, side, d.h, { fill: "#f1f5f9", stroke: "#cbd5e1", width: 1 });
  const cy = d.y + d.h / 2;
  d.c.text("−", d.x + side / 2, cy, { size: 16, align: "center", baseline: "middle" });
  d.c.text("+", d.x + d.w - side / 2, cy, { size: 16, align: "center", baseline: "middle" });
  d.c.text(text(d, "value", labelOr(d, "12")), d.x + d.w / 2, cy, { size: 14, bold: true, align: "center", baseline: "middle", maxWidth: Math.max(1, d.w - 2 * side - 4) });
};

export const FORM_ROUTINES = {
  input,
  textarea,
  button,
  "primary-button": primaryButton,
  select,
  checkbox,
  radio,
  switch: switchType,
  slider,
  search,
  "segmented-control": segmentedControl,
  combobox,
  "date-picker": datePicker,
  "color-picker": colorPicker,
  "file-upload": fileUpload,
  rating,
  "otp-input": otpInput,
  "tag-input": tagInput,
  "stepper-input": stepperInput,
  "range-slider": rangeSlider,
} as const;
