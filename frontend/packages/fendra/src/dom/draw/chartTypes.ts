// Charts and data views: bars, lines, donuts, areas, sparklines, gantt, heatmap, map, diff.
import { clamp } from "../../model/attrReaders";
import { stateStroke } from "../canvas/colors";
import { clampedInt, labelOr, num, numbers, round1, text, type DrawArgs, type DrawRoutine } from "./shared";

function frame(d: DrawArgs): { x: number; y: number; w: number; h: number } {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  return { x: d.x + 12, y: d.y + 12, w: Math.max(0, d.w - 24), h: Math.max(0, d.h - 24) };
}

/** Evenly spaced points of the values over the inner box, the largest value at the top. */
function chartPoints(d: DrawArgs, values: number[], inner: { x: number; y: number; w: number; h: number }): [number, number][] {
  const max = Math.max(1, ...values);
  const step = values.length > 1 ? inner.w / (values.length - 1) : 0;
  return values.map((v, i) => [d.c.jitter(inner.x + i * step, 1), d.c.jitter(inner.y + inner.h - (clamp(v, 0, max) / max) * inner.h, 1)]);
}

const chartBar: DrawRoutine = (d) => {
  const inner = frame(d);
  const values = numbers(d, "data", [3, 5, 2, 7, 4, 6, 3]);
  const max = Math.max(1, ...values);
  const bw = (inner.w - (values.length - 1) * 4) / values.length;
  if (bw <= 0) return;
  values.forEach((v, i) => {
    const bh = (clamp(v, 0, max) / max) * inner.h;
    d.c.rect(inner.x + i * (bw + 4), inner.y + inner.h - bh, bw, bh, { fill: "#3b82c4" });
  });
};

const chartLine: DrawRoutine = (d) => {
  const inner = frame(d);
  const points = chartPoints(d, numbers(d, "data", [3, 5, 2, 7, 4, 8, 6]), inner);
  d.c.poly(points, false, { stroke: "#3b82c4", width: 2 });
  for (const [px, py] of points) d.c.arc(px, py, 3, { fill: "#3b82c4", stroke: "#fff", width: 1 });
};

const chartArea: DrawRoutine = (d) => {
  const inner = frame(d);
  const points = chartPoints(d, numbers(d, "data", [3, 5, 2, 7, 4, 8, 6]), inner);
  const bottom = inner.y + inner.h;
  d.c.poly([[inner.x, bottom], ...points, [inner.x + inner.w, bottom]], true, { fill: "rgba(59,130,196,0.25)", stroke: "#3b82c4", width: 2 });
};

const DONUT_COLORS = ["#3b82c4", "#22c55e", "#f59e0b", "#dc2626", "#8b5cf6", "#06b6d4"];

/** A pie slice from the centre, clockwise from `start` to `end` (radians). */
export function slicePath(cx: number, cy: number, r: number, start: number, end: number): string {
  const [x1, y1] = [cx + r * Math.cos(start), cy + r * Math.sin(start)];
  const [x2, y2] = [cx + r * Math.cos(end), cy + r * Math.sin(end)];
  const large = end - start > Math.PI ? 1 : 0;
  return `M${round1(cx)} ${round1(cy)} L${round1(x1)} ${round1(y1)} A${round1(r)} ${round1(r)} 0 ${large} 1 ${round1(x2)} ${round1(y2)} Z`;
}

const chartDonut: DrawRoutine = (d) => {
  const values = numbers(d, "data", [40, 30, 20, 10]).map((v) => Math.max(0, v));
  const sum = values.reduce((a, b) => a + b, 0) || 1;
  const r = Math.max(0, Math.min(d.w, d.h) / 2 - 6);
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  let angle = -Math.PI / 2;
  values.forEach((v, i) => {
    const sweep = (v / sum) * Math.PI * 2;
    const style = { fill: DONUT_COLORS[i % DONUT_COLORS.length], stroke: "#fff", width: 2 };
    if (sweep >= Math.PI * 2 - 1e-9) d.c.arc(cx, cy, r, style);
    else if (sweep > 0) d.c.path(slicePath(cx, cy, r, angle, angle + sweep), style);
    angle += sweep;
  });
  d.c.arc(cx, cy, r * 0.55, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
};

const chartSparkline: DrawRoutine = (d) => {
  const values = numbers(d, "data", [3, 5, 2, 7, 4, 8, 6, 9, 5, 7]);
  const low = Math.min(...values);
  const range = Math.max(1, Math.max(...values) - low);
  const step = values.length > 1 ? d.w / (values.length - 1) : 0;
  const points = values.map((v, i): [number, number] => [round1(d.x + i * step), round1(d.y + d.h - ((v - low) / range) * d.h)]);
  d.c.poly(points, false, { stroke: "#3b82c4", width: 1.5 });
  const last = points[points.length - 1];
  d.c.arc(last[0], last[1], 2.5, { fill: "#3b82c4" });
};

interface GanttTask {
  name: string;
  start: number;
  end: number;
}

const SAMPLE_TASKS: GanttTask[] = [
  { name: "Design", start: 0, end: 3 },
  { name: "Build", start: 2, end: 6 },
  { name: "QA", start: 5, end: 7 },
  { name: "Ship", start: 7, end: 8 },
];

/** Tasks written name:start:end, separated by "|"; malformed ones are left out. */
export function ganttTasks(source: string): GanttTask[] {
  if (source === "") return SAMPLE_TASKS;
  const tasks: GanttTask[] = [];
  for (const part of source.split("|").slice(0, 200)) {
    const [name, start, end] = part.split(":");
    const s = Number(start);
    const e = Number(end);
    if (name === undefined || !Number.isFinite(s) || !Number.isFinite(e)) continue;
    tasks.push({ name: name.trim(), start: s, end: e });
  }
  return tasks.length > 0 ? tasks : SAMPLE_TASKS;
}

/** The scale's end: at least 1, and no more grid lines than can be told apart. */
export const MAX_GANTT_TOTAL = 500;

const gantt: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  const total = clamp(Math.floor(num(d, "total", 8)), 1, MAX_GANTT_TOTAL);
  const left = d.x + 80;
  const span = Math.max(0, d.w - 88);
  const at = (t: number) => left + (clamp(t, 0, total) / total) * span;
  for (let i = 0; i <= total; i++) d.c.line(at(i), d.y + 4, at(i), d.y + d.h - 4, { stroke: "#eee", width: 1 });
  const tasks = ganttTasks(text(d, "tasks", ""));
  const rh = Math.max(0, d.h - 16) / tasks.length;
  tasks.forEach((t, i) => {
    const top = d.y + 8 + i * rh;
    d.c.text(t.name, d.x + 8, top + rh / 2, { size: 11, baseline: "middle", maxWidth: 70 });
    const from = at(Math.min(t.start, t.end));
    d.c.rect(from, top + rh * 0.2, Math.max(0, at(Math.max(t.start, t.end)) - from), rh * 0.6, { fill: "#3b82c4" });
  });
};

const heatmap: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#fff", stroke: stateStroke(d.state), width: 1.5 });
  const cols = clampedInt(d, "cols", 12, 1, 50);
  const rows = clampedInt(d, "rows", 7, 1, 20);
  const cw = Math.max(0, d.w - 16) / cols;
  const ch = Math.max(0, d.h - 16) / rows;
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const a = 0.1 + 0.85 * d.c.randomFraction();
      d.c.rect(d.x + 8 + c * cw, d.y + 8 + r * ch, Math.max(0, cw - 1), Math.max(0, ch - 1), { fill: `rgba(34,197,94,${a.toFixed(3)})` });
    }
  }
};

const map: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#e0e7ff", stroke: stateStroke(d.state), width: 1.5 });
  d.c.group({ clip: { x: d.x, y: d.y, w: d.w, h: d.h } }, () => {
    for (let i = 0; i < 5; i++) {
      const t = (i + 0.5) / 5;
      const vertical = i % 2 === 1;
      const path = vertical
        ? `M${d.x + d.w * t} ${d.y} Q${d.x + d.w * (t + 0.12)} ${d.y + d.h / 2} ${d.x + d.w * t} ${d.y + d.h}`
        : `M${d.x} ${d.y + d.h * t} Q${d.x + d.w / 2} ${d.y + d.h * (t - 0.15)} ${d.x + d.w} ${d.y + d.h * t}`;
      d.c.path(path, { stroke: "#fff", width: 4 });
    }
  });
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  d.c.path(`M${cx} ${cy} L${cx - 8} ${cy - 14} A9 9 0 1 1 ${cx + 8} ${cy - 14} Z`, { fill: "#dc2626", stroke: "#991b1b", width: 1 });
  d.c.arc(cx, cy - 18, 3, { fill: "#fff" });
  if (d.el.label !== "") d.c.text(d.el.label, cx, cy + 6, { bold: true, size: 12, align: "center", maxWidth: d.w - 8 });
};

const SAMPLE_DIFF = " function total(items) {\n-  return items.length;\n+  return items.reduce((n, i) => n + i.qty, 0);\n }\n+export { total };";

const codeDiff: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1e293b", stroke: stateStroke(d.state), width: 1.5 });
  const lines = labelOr(d, SAMPLE_DIFF).split("\n");
  const most = Math.max(0, Math.floor((d.h - 12) / 16));
  lines.slice(0, most).forEach((line, i) => {
    const top = d.y + 6 + i * 16;
    const sign = line[0] === "+" || line[0] === "-" ? line[0] : "";
    if (sign !== "") d.c.rect(d.x + 2, top, Math.max(0, d.w - 4), 16, { fill: sign === "+" ? "rgba(34,197,94,0.18)" : "rgba(239,68,68,0.18)" });
    const color = sign === "+" ? "#86efac" : sign === "-" ? "#fca5a5" : "#e2e8f0";
    if (sign !== "") d.c.text(sign, d.x + 8, top + 8, { size: 12, mono: true, color, baseline: "middle" });
    const body = sign !== "" ? line.slice(1).replace(/^ /, "") : line.replace(/^ /, "");
    d.c.text(body, d.x + 24, top + 8, { size: 12, mono: true, color, baseline: "middle", maxWidth: Math.max(1, d.w - 30) });
  });
};

export const CHART_ROUTINES = {
  "chart-bar": chartBar,
  "chart-line": chartLine,
  "chart-donut": chartDonut,
  "chart-area": chartArea,
  "chart-sparkline": chartSparkline,
  gantt,
  heatmap,
  map,
  "code-diff": codeDiff,
} as const;
