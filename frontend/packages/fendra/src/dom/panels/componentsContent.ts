// The list of the components panel and its "+ New" form.
import type { ComponentInfo } from "../../edit/SketchEditor";
import type { FendraEdit } from "../edit/FendraEdit";
import { askConfirm, showMessage } from "../edit/dialogs";
import { v } from "./theme";
import { el, muted, panelButton, part, sectionHeader, textInput } from "./widgets";

export function componentList(edit: FendraEdit, query: string): HTMLElement[] {
  const q = query.trim().toLowerCase();
  const all = edit.editor.components().filter((c) => c.name.toLowerCase().includes(q));
  if (all.length === 0) return [muted(q === "" ? "No components yet." : `No matches for "${query.trim()}".`)];
  const out: HTMLElement[] = [];
  const local = all.filter((c) => c.origin === "local");
  const imported = all.filter((c) => c.origin === "imported");
  if (local.length > 0) out.push(sectionHeader("Local"), ...local.map((c) => entry(edit, c)));
  if (imported.length > 0) out.push(sectionHeader("Available elsewhere"), ...imported.map((c) => entry(edit, c)));
  return out;
}

function entry(edit: FendraEdit, info: ComponentInfo): HTMLElement {
  const editor = edit.editor;
  const box = el("div", { padding: "6px 0", borderBottom: `1px solid ${v("border")}` });
  box.dataset.component = info.name;
  const title = el("div", { display: "flex", justifyContent: "space-between", gap: "8px", alignItems: "baseline" });
  const signature = info.params.length > 0 ? `${info.name}(${info.params.join(", ")})` : info.name;
  title.append(
    el("span", { font: "12px ui-monospace, monospace", overflowWrap: "anywhere" }, signature),
    el("span", { color: v("muted"), fontSize: "12px" }, info.instanceCount === 0 ? "unused" : `×${info.instanceCount}`),
  );
  box.append(title);
  if (info.hint) box.append(el("div", { color: v("muted"), fontSize: "11px" }, info.hint));
  const actions = el("div", { display: "flex", gap: "4px", marginTop: "4px", flexWrap: "wrap" });
  const action = (label: string, run: () => void, disabled = false) => {
    const b = panelButton(label);
    b.disabled = disabled;
    b.addEventListener("click", run);
    actions.append(b);
  };
  action("Instantiate", () => {
    const c = edit.visibleCenter();
    const id = editor.addInstance(info.name, Math.max(0, Math.round(c.x - 100)), Math.max(0, Math.round(c.y - 60)), { w: 200, h: 120 });
    if (id) editor.select([id]);
  });
  if (info.origin === "local") {
    action("Edit", () => editor.enterComponentEditMode(info.name));
    action("Find", () => editor.select(editor.instances(info.name).map((i) => i.id)), info.instanceCount === 0);
    action("Delete", () => void deleteComponent(edit, info));
  } else {
    action("Go to source", () => {
      const detail = { componentName: info.name, origin: "imported", hint: info.hint };
      edit.dispatchEvent(new CustomEvent("gotodefinition", { detail, bubbles: true, composed: true }));
    });
  }
  box.append(actions);
  return box;
}

async function deleteComponent(edit: FendraEdit, info: ComponentInfo): Promise<void> {
  const editor = edit.editor;
  const count = info.instanceCount;
  try {
    if (count === 0) {
      editor.deleteComponent(info.name, { deleteInstances: false });
      return;
    }
    if (!(await askConfirm(`Delete component "${info.name}"? ${count} instance(s) will be removed too.`))) return;
    editor.deleteComponent(info.name, { deleteInstances: true });
  } catch (e) {
    showMessage(e instanceof Error ? e.message : String(e));
  }
}

/** The "+ New" form; `done` goes back to the list. */
export function newComponentForm(edit: FendraEdit | null, done: () => void): HTMLElement {
  const form = el("form", { display: "flex", flexDirection: "column", gap: "6px", padding: "8px 0" });
  const name = textInput("name (kebab-case)");
  name.required = true;
  const params = textInput("params (comma-separated, optional)");
  const buttons = el("div", { display: "flex", gap: "6px", justifyContent: "flex-end" });
  const cancel = panelButton("Cancel");
  cancel.addEventListener("click", done);
  const create = panelButton("Create", true);
  create.type = "submit";
  buttons.append(cancel, create);
  form.append(name, params, buttons);
  form.noValidate = true;
  form.addEventListener("submit", (e) => {
    e.preventDefault();
    const trimmed = name.value.trim();
    if (trimmed === "") {
      name.focus();
      return;
    }
    if (!edit) {
      showMessage("No editor is currently bound to the Components panel.");
      return;
    }
    const list = params.value.split(",").map((p) => p.trim()).filter((p) => p !== "");
    try {
      edit.editor.createComponent({ name: trimmed, params: list });
      edit.editor.enterComponentEditMode(trimmed);
      done();
    } catch (err) {
      showMessage(err instanceof Error ? err.message : String(err));
    }
  });
  queueMicrotask(() => name.focus());
  return part(form, "new-component");
}
