// Spatial (AR and VR) pieces: glass windows, gaze and pinch marks, scenes and voice input.
import { stateStroke } from "../canvas/colors";
import { labelOr, polygonPath, type DrawRoutine } from "./shared";
import { pillPath } from "./formTypes";

const glassWindow: DrawRoutine = (d) => {
  d.c.group({ shadow: { color: "rgba(15,23,42,0.25)", blur: 18, x: 4, y: 6 } }, () => {
    d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "rgba(241,245,249,0.85)", stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : "rgba(255,255,255,0.7)", width: 1.5 });
  });
  d.c.line(d.x + 12, d.y + 3, d.x + d.w - 12, d.y + 3, { stroke: "rgba(255,255,255,0.9)", width: 2 });
  const bw = Math.min(0.18 * d.w, 80);
  d.c.path(pillPath(d.x + (d.w - bw) / 2, d.y + d.h + 8, bw, 5), { fill: "rgba(148,163,184,0.8)" });
  if (d.el.label !== "") d.c.text(d.el.label, d.x + 16, d.y + 16, { bold: true, size: 14, color: "#0f172a", maxWidth: d.w - 32 });
};

const gazeCursor: DrawRoutine = (d) => {
  const r = Math.max(0, Math.min(d.w, d.h) / 2 - 3);
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  d.c.arc(cx, cy, r, { stroke: "#3b82c4", width: 2 });
  d.c.arc(cx, cy, Math.max(2, 0.18 * r), { fill: "#3b82c4" });
};

const pinchIndicator: DrawRoutine = (d) => {
  const r = Math.max(0, Math.min(d.w, d.h) / 4);
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  d.c.arc(cx, cy, 1.6 * r, { stroke: "rgba(59,130,196,0.3)", width: 2 });
  d.c.arc(cx - r * 0.45, cy, r, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.arc(cx + r * 0.45, cy, r, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.arc(cx, cy, Math.max(1.5, r * 0.15), { fill: "#3b82c4" });
};

const volumetricScene: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1e293b", stroke: stateStroke(d.state), width: 1.5 });
  const horizon = d.y + d.h * 0.55;
  const cx = d.x + d.w / 2;
  d.c.group({ clip: { x: d.x, y: d.y, w: d.w, h: d.h } }, () => {
    for (let i = 0; i <= 8; i++) {
      const t = i / 8;
      d.c.line(cx + (t - 0.5) * d.w * 0.3, horizon, cx + (t - 0.5) * d.w * 1.6, d.y + d.h, { stroke: "rgba(148,163,184,0.35)", width: 1 });
    }
    for (let i = 1; i <= 4; i++) {
      const yy = horizon + (d.y + d.h - horizon) * (i / 4) ** 1.6;
      d.c.line(d.x, yy, d.x + d.w, yy, { stroke: "rgba(148,163,184,0.35)", width: 1 });
    }
  });
  const s = Math.max(0, Math.min(d.w, d.h) * 0.18);
  const cy = d.y + d.h / 2;
  const top: [number, number][] = [[cx, cy - s], [cx + s, cy - s / 2], [cx, cy], [cx - s, cy - s / 2]];
  d.c.path(polygonPath(top), { fill: "#93c5fd" });
  d.c.path(polygonPath([[cx - s, cy - s / 2], [cx, cy], [cx, cy + s], [cx - s, cy + s / 2]]), { fill: "#3b82c4" });
  d.c.path(polygonPath([[cx + s, cy - s / 2], [cx, cy], [cx, cy + s], [cx + s, cy + s / 2]]), { fill: "#1d4ed8" });
  if (d.el.label !== "") d.c.text(d.el.label, d.x + d.w / 2, d.y + 10, { italic: true, size: 12, color: "#cbd5e1", align: "center", maxWidth: d.w - 16 });
};

const passthroughFrame: DrawRoutine = (d) => {
  const band = "rgba(15,23,42,0.85)";
  const t = Math.min(10, d.w / 2, d.h / 2);
  d.c.rect(d.x, d.y, d.w, t, { fill: band });
  d.c.rect(d.x, d.y + d.h - t, d.w, t, { fill: band });
  d.c.rect(d.x, d.y + t, t, Math.max(0, d.h - 2 * t), { fill: band });
  d.c.rect(d.x + d.w - t, d.y + t, t, Math.max(0, d.h - 2 * t), { fill: band });
  d.c.roughRect(d.x + t, d.y + t, Math.max(0, d.w - 2 * t), Math.max(0, d.h - 2 * t), { fill: "transparent", stroke: stateStroke(d.state), width: 1.2 });
  d.c.arc(d.x + d.w - 5, d.y + 5, 3, { fill: "#ef4444" });
  d.c.text(labelOr(d, "PASSTHROUGH"), d.x + d.w / 2, d.y + d.h - t / 2, { bold: true, size: 10, color: "#fff", align: "center", baseline: "middle", maxWidth: d.w - 8 });
};

const voiceInput: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#0f172a", stroke: d.state.selected || d.state.hovered ? stateStroke(d.state) : "#3b82c4", width: 2 });
  const span = d.w * 0.7;
  const bw = Math.max(0, (span - 11 * 4) / 12);
  const left = d.x + (d.w - span) / 2;
  const cy = d.y + d.h / 2;
  for (let i = 0; i < 12; i++) {
    const peak = 1 - Math.abs(i - 5.5) / 5.5;
    const bh = 0.55 * d.h * (0.4 + 0.6 * peak);
    d.c.rect(left + i * (bw + 4), cy - bh / 2, bw, bh, { fill: "#3b82c4" });
  }
  if (d.el.label !== "") d.c.text(d.el.label, d.x + d.w / 2, d.y + d.h - 4, { bold: true, size: 11, color: "#94a3b8", align: "center", baseline: "bottom", maxWidth: d.w - 8 });
};

export const SPATIAL_ROUTINES = {
  "glass-window": glassWindow,
  "gaze-cursor": gazeCursor,
  "pinch-indicator": pinchIndicator,
  "volumetric-scene": volumetricScene,
  "passthrough-frame": passthroughFrame,
  "voice-input": voiceInput,
} as const;
