// The built-in element types. The order is fixed: the linter's nearest-type suggestion takes the
// earliest type on ties.

export const ELEMENT_TYPES = [
  "box", "card", "modal", "navbar", "divider", "sidebar", "heading", "label", "breadcrumb",
  "input", "textarea", "button", "primary-button", "select", "checkbox", "radio", "switch",
  "slider", "search", "segmented-control", "image", "video", "avatar", "list", "table", "tabs",
  "badge", "progress", "pagination", "alert", "chip", "code-block", "accordion", "chat-bubble",
  "calendar", "dropdown-menu", "tooltip", "toast", "spinner", "skeleton", "chart-bar",
  "chart-line", "chart-donut", "phone-frame", "status-bar", "home-indicator", "fab", "app-icon",
  "window-frame", "browser-frame", "terminal", "combobox", "date-picker", "color-picker",
  "file-upload", "rating", "otp-input", "tag-input", "stepper-input", "range-slider", "tree",
  "stepper", "carousel", "popover", "kbd", "quote", "status-dot", "notification-bell", "mention",
  "ai-suggestion", "presence-cursor", "chart-area", "chart-sparkline", "gantt", "heatmap", "map",
  "code-diff", "glass-window", "gaze-cursor", "pinch-indicator", "volumetric-scene",
  "passthrough-frame", "voice-input",
] as const;

export type ElementType = (typeof ELEMENT_TYPES)[number];

const TYPE_SET: ReadonlySet<string> = new Set(ELEMENT_TYPES);

export function isElementType(name: string): name is ElementType {
  return TYPE_SET.has(name);
}
