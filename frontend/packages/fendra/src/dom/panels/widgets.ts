// Small building blocks the panels share. Every text goes in as text.
import { v } from "./theme";

export function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  style: Partial<CSSStyleDeclaration> = {},
  text?: string,
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  Object.assign(node.style, style);
  if (text !== undefined) node.textContent = text;
  return node;
}

export function part<T extends HTMLElement>(node: T, name: string): T {
  node.dataset.fendraPanel = name;
  return node;
}

export function textInput(placeholder: string): HTMLInputElement {
  const input = el("input", {
    boxSizing: "border-box",
    width: "100%",
    padding: "5px 8px",
    border: `1px solid ${v("input-border")}`,
    borderRadius: "4px",
    background: v("input-bg"),
    color: v("fg"),
    font: "inherit",
    userSelect: "text",
  });
  input.placeholder = placeholder;
  return input;
}

export function panelButton(text: string, primary = false): HTMLButtonElement {
  const b = el(
    "button",
    {
      padding: "3px 8px",
      border: `1px solid ${primary ? v("accent") : v("border")}`,
      borderRadius: "4px",
      background: primary ? v("accent") : v("secondary-bg"),
      color: primary ? v("accent-fg") : v("fg"),
      font: "inherit",
      fontSize: "12px",
      cursor: "pointer",
    },
    text,
  );
  b.type = "button";
  return b;
}

export function sectionHeader(text: string): HTMLDivElement {
  return el(
    "div",
    { fontSize: "11px", textTransform: "uppercase", letterSpacing: "0.04em", color: v("muted"), margin: "10px 0 4px" },
    text,
  );
}

export function muted(text: string): HTMLDivElement {
  return el("div", { color: v("muted"), padding: "10px" }, text);
}
