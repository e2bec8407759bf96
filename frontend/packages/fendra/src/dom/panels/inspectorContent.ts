// What the inspector shows for the selection of an editor.
import type { AttrValue, ComponentInstance, FlexContainer, SketchElement } from "../../model/types";
import { inspectorFields, type InspectorField } from "../../model/inspectorFields";
import type { FendraEdit } from "../edit/FendraEdit";
import { checkField, choiceField, colorField, monoText, numberField, row, textField } from "./inspectorFieldsView";
import { panelButton, part, sectionHeader, muted } from "./widgets";
import { el } from "./widgets";

const TEXT_KEYS = ["fontSize", "overflow", "textAlign", "minFontSize"];
const NUMERIC_TEXT = /^-?\d+(?:\.\d+)?$/;

export function inspectorContent(edit: FendraEdit): HTMLElement[] {
  const editor = edit.editor;
  const ids = [...editor.selection];
  if (ids.length === 0) return [muted("Nothing selected.")];
  if (ids.length > 1) return [muted(`${ids.length} items selected.`)];
  const item = editor.findItem(ids[0]);
  if (!item) return [muted("Nothing selected.")];
  if (item.kind === "flex-container") return containerSections(item);
  if (item.kind === "component-instance") return callSections(edit, item);
  return elementSections(edit, item);
}

function section(title: string, rows: HTMLElement[]): HTMLElement {
  const box = part(el("div", { padding: "0 10px 6px" }), "inspector-section");
  box.append(sectionHeader(title), ...rows);
  return box;
}

function containerSections(item: FlexContainer): HTMLElement[] {
  return [section("Common", [row("ID", monoText(item.id)), row("Type", monoText(item.direction))])];
}

function geometry(edit: FendraEdit, item: SketchElement | ComponentInstance): HTMLElement {
  const editor = edit.editor;
  const shown = (v: number | "auto", auto: number) => (v === "auto" ? auto : v);
  const w = shown(item.w, 200);
  const h = shown(item.h, 120);
  const origin = { x: item.x, y: item.y, w, h };
  return section("Geometry", [
    row("X", numberField("x", item.x, (n) => editor.move([item.id], n - item.x, 0))),
    row("Y", numberField("y", item.y, (n) => editor.move([item.id], 0, n - item.y))),
    row("W", numberField("w", w, (n) => editor.resize(item.id, "e", n - w, 0, origin))),
    row("H", numberField("h", h, (n) => editor.resize(item.id, "s", 0, n - h, origin))),
  ]);
}

function elementSections(edit: FendraEdit, item: SketchElement): HTMLElement[] {
  const editor = edit.editor;
  const set = (key: string, value: AttrValue | undefined) => editor.setAttr(item.id, key, value);
  const attrs = item.attrs;
  const fontDefault = item.type === "heading" ? 22 : item.type === "label" ? 15 : 13;
  const fields = inspectorFields(item.type);
  const own = new Set([...TEXT_KEYS, ...fields.map((f) => f.key)]);
  const others = Object.keys(attrs).filter((k) => !own.has(k));
  const out = [
    section("Common", [
      row("ID", monoText(item.id)),
      row("Type", monoText(item.type)),
      row("Label", textField("label", item.label, (t) => editor.setLabel(item.id, t))),
    ]),
    geometry(edit, item),
    section("Text", [
      row("fontSize", numberField("fontSize", typeof attrs.fontSize === "number" ? attrs.fontSize : fontDefault, (n) => set("fontSize", n))),
      row("overflow", choiceField("overflow", ["ellipsis", "wrap", "clip", "shrink"], textOf(attrs.overflow), (c) => set("overflow", c || undefined), "(default)")),
      row("textAlign", choiceField("textAlign", ["left", "center", "right"], textOf(attrs.textAlign), (c) => set("textAlign", c || undefined), "(default)")),
    ]),
  ];
  if (fields.length > 0) out.push(section(`${item.type} attrs`, fields.map((f) => row(f.key, typeField(f, attrs[f.key], set)))));
  if (others.length > 0) {
    out.push(
      section(
        "Other attrs",
        others.map((key) =>
          row(
            key,
            textField(`attr:${key}`, String(attrs[key]), (t) => set(key, t === "" ? undefined : NUMERIC_TEXT.test(t) ? Number(t) : t)),
          ),
        ),
      ),
    );
  }
  return out;
}

const textOf = (v: AttrValue | undefined): string => (v === undefined ? "" : String(v));

function typeField(f: InspectorField, value: AttrValue | undefined, set: (key: string, value: AttrValue | undefined) => void): HTMLElement {
  switch (f.kind) {
    case "number":
      return numberField(f.key, typeof value === "number" ? value : undefined, (n) => set(f.key, n), f.default === undefined ? "" : String(f.default));
    case "enum":
      return choiceField(f.key, f.options ?? [], textOf(value ?? f.default), (c) => set(f.key, c || undefined));
    case "bool": {
      const on = value === undefined ? f.default === "true" : value === "true" || value === 1 || value === "yes" || value === "";
      return checkField(f.key, on, (checked) => set(f.key, checked ? "true" : "false"));
    }
    case "color":
      return colorField(f.key, textOf(value ?? f.default), (c) => set(f.key, c));
    default:
      return textField(f.key, value === undefined ? "" : String(value), (t) => set(f.key, t === "" ? undefined : t), f.hint, f.default === undefined ? "" : String(f.default));
  }
}

function callSections(edit: FendraEdit, call: ComponentInstance): HTMLElement[] {
  const editor = edit.editor;
  const info = editor.components().find((c) => c.name === call.componentName);
  const local = info?.origin === "local";
  const action = panelButton(local ? "Edit" : "Go to source");
  action.addEventListener("click", () => {
    if (local) editor.enterComponentEditMode(call.componentName);
    else edit.goToDefinition(call.componentName);
  });
  const name = el("div", { display: "flex", alignItems: "center", justifyContent: "space-between", gap: "6px" });
  name.append(monoText(call.componentName), action);
  const params = (info?.params ?? []).map((p) =>
    row(
      p,
      textField(`param:${p}`, call.params[p] ?? "", (t) => editor.updateInstanceParams(call.id, { ...call.params, [p]: t })),
    ),
  );
  const out = [section("Component", [name])];
  if (params.length > 0) out.push(section("Parameters", params));
  out.push(geometry(edit, call));
  return out;
}
