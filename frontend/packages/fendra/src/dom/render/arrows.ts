// Arrows between two items: a gently bent curve from the bottom of one to the top of the other.
import type { Box, SketchArrow } from "../../model/types";
import type { SketchCanvas } from "../canvas/SketchCanvas";

/** Half the angle between the arrowhead's sides. */
const HEAD_HALF_ANGLE = Math.PI / 7;
const HEAD_SIDE = 12;

export function drawArrow(c: SketchCanvas, arrow: SketchArrow, from: Box, to: Box): void {
  const x1 = from.x + from.w / 2;
  const y1 = from.y + from.h;
  const x2 = to.x + to.w / 2;
  const y2 = to.y;
  const dx = x2 - x1;
  const dy = y2 - y1;
  if (Math.hypot(dx, dy) < 1) return;
  const cx = c.jitter((x1 + x2) / 2 + 0.18 * dy, 0.5);
  const cy = c.jitter((y1 + y2) / 2 - 0.18 * dx, 0.5);
  const sx = c.jitter(x1);
  const sy = c.jitter(y1);
  const ex = c.jitter(x2, 0.5);
  const ey = c.jitter(y2, 0.5);
  c.path(`M${sx} ${sy} Q${cx} ${cy} ${ex} ${ey}`, { stroke: "#444", width: 2 });
  // The head points along the curve's last tangent: from the control point to the end.
  const angle = Math.atan2(ey - cy, ex - cx);
  const left = [ex - HEAD_SIDE * Math.cos(angle - HEAD_HALF_ANGLE), ey - HEAD_SIDE * Math.sin(angle - HEAD_HALF_ANGLE)];
  const right = [ex - HEAD_SIDE * Math.cos(angle + HEAD_HALF_ANGLE), ey - HEAD_SIDE * Math.sin(angle + HEAD_HALF_ANGLE)];
  c.path(`M${ex} ${ey} L${left[0]} ${left[1]} L${right[0]} ${right[1]} Z`, { fill: "#444", stroke: "#444", width: 1 });
  if (arrow.label) c.text(arrow.label, cx, cy - 4, { size: 12, color: "#555", align: "center", baseline: "bottom" });
}
