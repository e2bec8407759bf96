// Media placeholders: images, video and avatars.
import { stateStroke } from "../canvas/colors";
import { labelOr, polygonPath, type DrawRoutine } from "./shared";

const image: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#f0f0ec", stroke: stateStroke(d.state), width: 2 });
  const [l, t, r, b] = [d.x + 6, d.y + 6, d.x + d.w - 6, d.y + d.h - 6];
  if (r > l && b > t) {
    d.c.roughLine(l, t, r, b, { stroke: "#ccc", width: 1 });
    d.c.roughLine(r, t, l, b, { stroke: "#ccc", width: 1 });
  }
  d.c.arc(d.x + d.w * 0.35, d.y + d.h * 0.35, Math.max(0, Math.min(8, Math.min(d.w, d.h) / 10)), { fill: "#ddd", stroke: "#bbb", width: 1 });
  d.c.text(labelOr(d, "image"), d.x + d.w / 2, d.y + d.h / 2 + 10, { italic: true, size: 12, color: "#aaa", align: "center", baseline: "middle", maxWidth: d.w - 12 });
};

const video: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: "#1a1a2e", stroke: stateStroke(d.state), width: 2 });
  const cx = d.x + d.w / 2;
  const cy = d.y + d.h / 2;
  const s = Math.max(0, Math.min(18, Math.min(d.w, d.h) / 5));
  d.c.path(polygonPath([[cx - s * 0.6, cy - s], [cx + s, cy], [cx - s * 0.6, cy + s]]), { fill: "#fff" });
  d.c.text(labelOr(d, "video"), cx, d.y + d.h - 14, { size: 12, color: "#888", align: "center", baseline: "middle", maxWidth: d.w - 12 });
};

const avatar: DrawRoutine = (d) => {
  const r = Math.max(0, Math.min(d.w, d.h) / 2);
  const cx = d.x + r;
  const cy = d.y + d.h / 2;
  d.c.arc(cx, cy, r, { fill: "#d0d0d0", stroke: stateStroke(d.state), width: 1.5 });
  d.c.group({ clip: { x: cx - r, y: cy - r, w: 2 * r, h: 2 * r } }, () => {
    d.c.arc(cx, cy - r * 0.2, r * 0.35, { fill: "#f4f4f4" });
    d.c.arcSegment(cx, cy + r * 0.9, r * 0.65, Math.PI, 2 * Math.PI, { fill: "#f4f4f4", closed: true });
  });
  if (d.el.label !== "") d.c.text(d.el.label, d.x + 2 * r + 8, cy, { size: 13, baseline: "middle" });
};

export const MEDIA_ROUTINES = { image, video, avatar } as const;
