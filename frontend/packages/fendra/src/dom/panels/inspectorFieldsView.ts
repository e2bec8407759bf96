// The rows of the inspector: an 80 px label and one field each, committing on their change event.
import { v } from "./theme";
import { el, textInput } from "./widgets";

export function row(label: string, field: HTMLElement): HTMLDivElement {
  const line = el("div", { display: "grid", gridTemplateColumns: "80px 1fr", alignItems: "center", gap: "6px", margin: "3px 0" });
  line.append(el("span", { color: v("muted"), overflow: "hidden", textOverflow: "ellipsis" }, label), field);
  return line;
}

export function monoText(text: string): HTMLSpanElement {
  return el("span", { font: "12px ui-monospace, monospace", overflowWrap: "anywhere", userSelect: "text" }, text);
}

function keyed<T extends HTMLElement>(node: T, key: string): T {
  node.dataset.field = key;
  return node;
}

export function textField(key: string, value: string, commit: (text: string) => void, hint?: string, placeholder?: string): HTMLInputElement {
  const input = keyed(textInput(placeholder ?? ""), key);
  input.value = value;
  if (hint) input.title = hint;
  input.addEventListener("change", () => commit(input.value));
  return input;
}

export function numberField(key: string, value: number | undefined, commit: (n: number) => void, placeholder?: string): HTMLInputElement {
  const input = keyed(textInput(placeholder ?? ""), key);
  input.type = "number";
  input.value = value === undefined ? "" : String(value);
  input.addEventListener("change", () => {
    const n = Number(input.value);
    if (input.value.trim() !== "" && Number.isFinite(n)) commit(n);
  });
  return input;
}

/** A choice whose first option, the empty value, stands for "not set". */
export function choiceField(key: string, options: readonly string[], value: string, commit: (v: string) => void, emptyLabel?: string): HTMLSelectElement {
  const select = keyed(
    el("select", { width: "100%", padding: "4px", background: v("input-bg"), color: v("fg"), border: `1px solid ${v("input-border")}`, borderRadius: "4px", font: "inherit" }),
    key,
  );
  const all = emptyLabel !== undefined ? [["", emptyLabel], ...options.map((o) => [o, o])] : options.map((o) => [o, o]);
  for (const [val, label] of all) {
    const option = document.createElement("option");
    option.value = val;
    option.textContent = label;
    select.append(option);
  }
  select.value = value;
  select.addEventListener("change", () => commit(select.value));
  return select;
}

export function checkField(key: string, checked: boolean, commit: (on: boolean) => void): HTMLInputElement {
  const box = keyed(el("input", { justifySelf: "start" }), key);
  box.type = "checkbox";
  box.checked = checked;
  box.addEventListener("change", () => commit(box.checked));
  return box;
}

export function colorField(key: string, value: string, commit: (c: string) => void): HTMLInputElement {
  const input = keyed(el("input", { width: "48px", height: "24px", padding: "0", border: `1px solid ${v("input-border")}` }), key);
  input.type = "color";
  input.value = /^#[0-9a-fA-F]{6}$/.test(value) ? value : "#cccccc";
  input.addEventListener("change", () => commit(input.value));
  return input;
}
