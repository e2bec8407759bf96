// The attribute fields the inspector offers per type. A default is only what an empty field
// shows; nothing is written until the user changes the field.

export type InspectorFieldKind = "number" | "enum" | "bool" | "color" | "text";

export interface InspectorField {
  key: string;
  kind: InspectorFieldKind;
  default?: string | number;
  hint?: string;
  /** The choices of an enum field. */
  options?: readonly string[];
}

const num = (key: string, def?: number, hint?: string): InspectorField => field(key, "number", def, hint);
const text = (key: string, def?: string, hint?: string): InspectorField => field(key, "text", def, hint);
const bool = (key: string, hint?: string): InspectorField => field(key, "bool", "false", hint);
const color = (key: string, def?: string): InspectorField => field(key, "color", def);
const choice = (key: string, options: readonly string[], def: string): InspectorField => ({
  ...field(key, "enum", def),
  options,
});

function field(key: string, kind: InspectorFieldKind, def?: string | number, hint?: string): InspectorField {
  const f: InspectorField = { key, kind };
  if (def !== undefined) f.default = def;
  if (hint !== undefined) f.hint = hint;
  return f;
}

const INDEX_HINT = "0-based index";

export const INSPECTOR_FIELDS: Readonly<Record<string, readonly InspectorField[]>> = {
  navbar: [text("items", "Home|About|Contact", "Right-aligned menu items")],
  sidebar: [
    text("items", "Home|Inbox|Settings", "Sidebar rows"),
    num("active", 0, INDEX_HINT),
    bool("collapsed", "Icon-only mode"),
  ],
  tabs: [text("tabNames", "Tab 1|Tab 2|Tab 3"), num("active", 0, INDEX_HINT)],
  "segmented-control": [text("items", "Day|Week|Month"), num("active", 0)],
  switch: [bool("on")],
  slider: [num("value", 50), num("min", 0), num("max", 100)],
  "range-slider": [num("low", 25), num("high", 75), num("min", 0), num("max", 100)],
  search: [text("value", undefined, "Current search text")],
  "tag-input": [text("tags", "design|wireframe|ui")],
  list: [text("items", "Item one|Item two|Item three", "Bullet list items")],
  table: [
    text("headers", "Col 1|Col 2|Col 3"),
    text("data", undefined, 'Rows separated by ";", cells by "|"'),
    num("rows", 4),
    num("cols", 3),
  ],
  badge: [color("badgeColor", "#e94560")],
  progress: [num("progress", 60, "0–100")],
  pagination: [num("current", 2), num("total", 10)],
  alert: [color("alertColor", "#4a90d9")],
  chip: [bool("closable"), color("chipColor", "#e4e4e7")],
  "code-block": [text("lang", undefined, "e.g. js, ts, py")],
  accordion: [bool("expanded")],
  "chat-bubble": [choice("side", ["left", "right"], "left"), color("bubbleColor"), color("textColor")],
  calendar: [num("month", 1, "1–12"), num("year", 2026), num("selected", undefined, "Highlighted day-of-month")],
  stepper: [text("steps", "Cart|Address|Payment|Done"), num("active", 1)],
  rating: [num("value", 3, "0–5"), num("max", 5)],
  carousel: [num("slides", 4), num("active", 0)],
  "dropdown-menu": [text("items", "Edit|Duplicate|---|Delete", "Use `---` for a separator")],
  tooltip: [choice("arrow", ["top", "bottom", "left", "right"], "top")],
  toast: [choice("variant", ["info", "success", "warn", "error"], "info")],
  skeleton: [num("lines", 3)],
  "chart-bar": [text("data", "3,5,2,7,4")],
  "chart-line": [text("data", "3,5,2,7,4,6,5")],
  "chart-donut": [text("data", "40,30,20,10")],
  "chart-area": [text("data", "2,4,3,5,4,6,5")],
  "chart-sparkline": [text("data", "1,3,2,4,3,5")],
  gantt: [num("tasks", 5)],
  "phone-frame": [choice("model", ["iphone", "android", "generic"], "iphone")],
  "app-icon": [
    color("bg", "#3b82c4"),
    text("glyph", undefined, "Single character / emoji"),
    num("badge", undefined, "Notification count"),
  ],
  "browser-frame": [text("url", "https://example.com")],
  terminal: [text("prompt", "$")],
};

export function inspectorFields(type: string): readonly InspectorField[] {
  return Object.prototype.hasOwnProperty.call(INSPECTOR_FIELDS, type) ? INSPECTOR_FIELDS[type] : [];
}
