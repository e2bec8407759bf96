// Device and system chrome: phones, status bars, windows, browsers and terminals.
import { stateStroke } from "../canvas/colors";
import { fontText } from "../canvas/fonts";
import { items, labelOr, num, text, type DrawRoutine } from "./shared";
import { pillPath } from "./formTypes";

const phoneFrame: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1f2937", stroke: stateStroke(d.state), width: 2 });
  d.c.rect(d.x + 8, d.y + 8, Math.max(0, d.w - 16), Math.max(0, d.h - 16), { fill: "#fff" });
  if (text(d, "model", "iphone") !== "android") {
    const nw = d.w * 0.32;
    d.c.path(pillPath(d.x + (d.w - nw) / 2, d.y + 8, nw, 18), { fill: "#1f2937" });
  } else {
    d.c.arc(d.x + d.w / 2, d.y + 18, 4, { fill: "#1f2937" });
  }
  d.c.rect(d.x + d.w, d.y + d.h * 0.2, 3, 40, { fill: "#374151" });
  d.c.rect(d.x + d.w, d.y + d.h * 0.2 + 50, 3, 24, { fill: "#374151" });
};

const statusBar: DrawRoutine = (d) => {
  const bg = d.el.attrs.bg;
  if (bg !== undefined) d.c.rect(d.x, d.y, d.w, d.h, { fill: String(bg) });
  const cy = d.y + d.h / 2;
  d.c.text(labelOr(d, "9:41"), d.x + 14, cy, { bold: true, size: 12, baseline: "middle" });
  const right = d.x + d.w - 14;
  d.c.rect(right - 22, cy - 5, 20, 10, { stroke: "#222", width: 1 });
  d.c.rect(right - 20, cy - 3, 13, 6, { fill: "#222" });
  d.c.rect(right - 2, cy - 2, 2, 4, { fill: "#222" });
  for (const r of [3, 6, 9]) d.c.arcSegment(right - 36, cy + 4, r, -Math.PI * 0.75, -Math.PI * 0.25, { stroke: "#222", width: 1.5 });
  for (let i = 0; i < 4; i++) d.c.rect(right - 66 + i * 5, cy + 4 - (i + 1) * 2.5, 3, (i + 1) * 2.5, { fill: "#222" });
};

const homeIndicator: DrawRoutine = (d) => {
  const bw = Math.min(0.32 * d.w, 140);
  const bh = Math.min(d.h, 5);
  d.c.path(pillPath(d.x + (d.w - bw) / 2, d.y + (d.h - bh) / 2, bw, bh), { fill: "#222" });
};

const fab: DrawRoutine = (d) => {
  const r = Math.max(0, Math.min(d.w, d.h) / 2 - 2);
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  d.c.arc(cx + 2, cy + 3, r, { fill: "rgba(0,0,0,0.2)" });
  d.c.arc(cx, cy, r, { fill: "#3b82c4", stroke: stateStroke(d.state), width: 1.5 });
  d.c.text(labelOr(d, text(d, "glyph", "+")), cx, cy, { bold: true, size: Math.max(1, 0.9 * r), color: "#fff", align: "center", baseline: "middle", maxWidth: 2 * r });
};

const appIcon: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: text(d, "bg", "#3b82c4"), stroke: stateStroke(d.state), width: 1.5 });
  const glyph = text(d, "glyph", labelOr(d, "A"));
  d.c.text(glyph, d.x + d.w / 2, d.y + d.h / 2, { bold: true, size: Math.max(1, 0.45 * d.h), color: "#fff", align: "center", baseline: "middle", maxWidth: d.w - 4 });
  const count = Math.floor(num(d, "badge", 0));
  if (count > 0) {
    d.c.arc(d.x + d.w - 4, d.y + 4, 10, { fill: "#dc2626", stroke: "#fff", width: 1.5 });
    d.c.text(count > 99 ? "99+" : String(count), d.x + d.w - 4, d.y + 4, { bold: true, size: 10, color: "#fff", align: "center", baseline: "middle", maxWidth: 18 });
  }
};

const windowFrame: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : "#0f172a" });
  const bar = Math.min(28, d.h);
  d.c.rect(d.x + 1, d.y + 1, Math.max(0, d.w - 2), Math.max(0, bar - 1), { fill: "#e8e8ee" });
  ["#ef4444", "#f59e0b", "#22c55e"].forEach((color, i) => d.c.arc(d.x + 12 + i * 16, d.y + bar / 2, 6, { fill: color }));
  if (d.el.label !== "") d.c.text(d.el.label, d.x + d.w / 2, d.y + bar / 2, { bold: true, size: 12, align: "center", baseline: "middle", maxWidth: Math.max(1, d.w - 120) });
};

/** The address a browser frame shows when its label is empty. */
export const BROWSER_DEFAULT_ADDRESS = "https://verdalune.example";

const browserFrame: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.8 });
  d.c.rect(d.x + 1, d.y + 1, Math.max(0, d.w - 2), Math.min(29, d.h), { fill: "#e2e8f0" });
  const font = fontText({ size: 12 });
  let tx = d.x + 8;
  items(d, "tabs", ["Fendra · Wireframes that fit in markdown"]).forEach((title, i) => {
    const tw = Math.min(220, d.c.measureText(title, font) + 36);
    if (tx + tw > d.x + d.w) return;
    if (i === 0) d.c.rect(tx, d.y + 6, tw, 24, { fill: "#fff" });
    d.c.text(title, tx + 10, d.y + 18, { font, color: i === 0 ? "#222" : "#64748b", baseline: "middle", maxWidth: tw - 30 });
    if (i === 0) d.c.text("×", tx + tw - 12, d.y + 18, { size: 12, color: "#64748b", align: "center", baseline: "middle" });
    tx += tw + 2;
  });
  const bandY = d.y + 30;
  d.c.line(d.x, bandY + 36, d.x + d.w, bandY + 36, { stroke: "#e2e8f0", width: 1 });
  ["‹", "›", "↻"].forEach((glyph, i) => d.c.text(glyph, d.x + 14 + i * 18, bandY + 18, { size: 15, color: "#475569", align: "center", baseline: "middle" }));
  const fw = Math.max(0, d.w - 80);
  d.c.path(pillPath(d.x + 70, bandY + 6, fw, 24), { fill: "#f1f5f9", stroke: "#cbd5e1", width: 1 });
  d.c.text(`🔒 ${labelOr(d, BROWSER_DEFAULT_ADDRESS)}`, d.x + 82, bandY + 18, { size: 12, mono: true, color: "#334155", baseline: "middle", maxWidth: Math.max(1, fw - 24) });
};

const SAMPLE_SESSION = "$ npm test\n✓ 42 tests passed\n$ ";

const terminal: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#0f172a", stroke: stateStroke(d.state), width: 1.5 });
  let top = d.y + 12;
  if (d.h > 100) {
    d.c.rect(d.x + 1, d.y + 1, Math.max(0, d.w - 2), 21, { fill: "#1e293b" });
    ["#ef4444", "#f59e0b", "#22c55e"].forEach((color, i) => d.c.arc(d.x + 12 + i * 14, d.y + 11, 4, { fill: color }));
    top = d.y + 32;
  }
  const font = fontText({ size: 12, mono: true });
  const lines = labelOr(d, SAMPLE_SESSION).split("\n");
  const most = Math.max(1, Math.floor((d.y + d.h - top) / 16));
  const shown = lines.slice(0, most);
  shown.forEach((line, i) => {
    const color = line.startsWith("$") ? "#a5d6ff" : line.startsWith("✓") ? "#86efac" : "#e2e8f0";
    d.c.text(line, d.x + 12, top + i * 16, { font, color, maxWidth: Math.max(1, d.w - 24) });
  });
  const last = shown[shown.length - 1] ?? "";
  const cx = d.x + 12 + Math.min(d.c.measureText(last, font), Math.max(0, d.w - 32));
  d.c.rect(cx + 1, top + (shown.length - 1) * 16, 8, 14, { fill: "#e2e8f0" });
};

export const CHROME_ROUTINES = {
  "phone-frame": phoneFrame,
  "status-bar": statusBar,
  "home-indicator": homeIndicator,
  fab,
  "app-icon": appIcon,
  "window-frame": windowFrame,
  "browser-frame": browserFrame,
  terminal,
} as const;
