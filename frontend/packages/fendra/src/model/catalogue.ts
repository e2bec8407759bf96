// The palette's catalogue: categories in order, and the size and label a newly inserted element gets.
import type { ElementType } from "./elementTypes";

export interface CatalogueEntry {
  type: ElementType;
  w: number;
  h: number;
  label: string;
}

export interface CatalogueCategory {
  name: string;
  entries: CatalogueEntry[];
}

type Row = [ElementType, number, number, string?];

function category(name: string, rows: Row[]): CatalogueCategory {
  return { name, entries: rows.map(([type, w, h, label]) => ({ type, w, h, label: label ?? "" })) };
}

export const ELEMENT_CATALOGUE: readonly CatalogueCategory[] = [
  category("Layout", [
    ["box", 200, 120, "Box"], ["card", 280, 160, "Card"], ["modal", 420, 260, "Modal"],
    ["navbar", 600, 44, "Navbar"], ["divider", 300, 1], ["sidebar", 220, 360, "Sidebar"],
  ]),
  category("Typography", [
    ["heading", 400, 32, "Heading"], ["label", 200, 22, "Text label"], ["breadcrumb", 320, 24],
  ]),
  category("Form", [
    ["input", 240, 36, "Placeholder…"], ["textarea", 240, 120], ["button", 120, 36, "Button"],
    ["primary-button", 140, 36, "Submit"], ["select", 200, 36, "Choose…"],
    ["checkbox", 160, 24, "Option"], ["radio", 160, 24, "Option"], ["switch", 80, 28],
    ["slider", 200, 24], ["range-slider", 200, 24], ["search", 280, 36, "Search…"],
    ["segmented-control", 240, 32], ["combobox", 220, 36, "Pick one…"],
    ["date-picker", 200, 36, "Pick a date"], ["color-picker", 180, 36],
    ["file-upload", 280, 80, "Drop a file"], ["rating", 140, 24], ["otp-input", 220, 40],
    ["tag-input", 260, 40], ["stepper-input", 120, 32, "0"],
  ]),
  category("Media", [["image", 240, 160, "Image"], ["video", 280, 160, "Video"], ["avatar", 48, 48]]),
  category("Content", [
    ["list", 240, 160], ["table", 320, 180], ["tabs", 320, 200], ["badge", 60, 22, "New"],
    ["progress", 200, 18], ["pagination", 240, 32], ["alert", 320, 56, "Alert message here"],
    ["chip", 90, 26, "Chip"], ["code-block", 320, 140], ["accordion", 320, 80, "Section title"],
    ["chat-bubble", 240, 60, "Hi there"], ["calendar", 240, 220], ["tree", 220, 180],
    ["stepper", 320, 56], ["carousel", 320, 180], ["popover", 220, 120, "Popover"],
    ["kbd", 36, 22, "⌘K"], ["quote", 320, 100, "Quoted text…"], ["status-dot", 12, 12],
    ["notification-bell", 32, 32], ["mention", 90, 22, "@name"],
    ["ai-suggestion", 320, 60, "Try: summarize this thread"], ["presence-cursor", 18, 18, "You"],
  ]),
  category("Navigation / overlays", [
    ["dropdown-menu", 200, 140], ["tooltip", 100, 28, "Tooltip"],
    ["toast", 320, 56, "Toast notification"],
  ]),
  category("Feedback", [["spinner", 32, 32], ["skeleton", 240, 80]]),
  category("Data viz", [
    ["chart-bar", 240, 160], ["chart-line", 240, 160], ["chart-donut", 180, 180],
    ["chart-area", 240, 160], ["chart-sparkline", 140, 40], ["gantt", 320, 180],
    ["heatmap", 240, 160], ["map", 280, 180], ["code-diff", 320, 200],
  ]),
  category("Mobile chrome", [
    ["phone-frame", 320, 600], ["status-bar", 320, 24], ["home-indicator", 320, 8],
    ["fab", 56, 56, "+"], ["app-icon", 72, 96, "App"],
  ]),
  category("System chrome", [
    ["window-frame", 400, 300], ["browser-frame", 480, 320], ["terminal", 400, 240],
  ]),
  category("AR / spatial", [
    ["glass-window", 300, 200], ["gaze-cursor", 32, 32], ["pinch-indicator", 60, 60],
    ["volumetric-scene", 300, 200], ["passthrough-frame", 320, 200], ["voice-input", 280, 56],
  ]),
];

const BY_TYPE: ReadonlyMap<string, CatalogueEntry> = new Map(
  ELEMENT_CATALOGUE.flatMap((c) => c.entries.map((e) => [e.type, e] as const)),
);

/** Size and label of a newly inserted element of that type (120 by 36, no label, when unknown). */
export function catalogueEntry(type: string): { w: number; h: number; label: string } {
  const entry = BY_TYPE.get(type);
  return entry ? { w: entry.w, h: entry.h, label: entry.label } : { w: 120, h: 36, label: "" };
}
