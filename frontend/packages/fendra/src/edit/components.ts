// The components of the sketch being edited: the local and imported ones and their calls on the
// shown page, defining, renaming and deleting them, calling them, lifting a selection into one,
// and editing a component's body in place of a page.
import type { ComponentDef, ComponentDefaults, ComponentInstance, ComponentShell, SketchItem } from "../model/types";
import { PARAM_PATTERN, setOwn } from "../model/names";
import { checkComponentName, cleanParams, ComponentMutationError, takenNameMessage } from "./componentErrors";
import { countCalls, dropParams, removeCalls, renameCalls } from "./componentTree";
import { editingPageOf, renamedEditingPage } from "./editingPage";
import type { EditSession } from "./editSession";
import { cloneItem, coord, firstFreeId, isPlaced, walkDeep, walkInstances } from "./items";
import { planPromotion } from "./promote";

export interface ComponentInfo {
  name: string;
  params: string[];
  origin: "local" | "imported";
  definition: ComponentDef;
  /** Instances on the current page. */
  instanceCount: number;
  hint?: string;
}

const DEFAULT_BODY_BOX = { w: 200, h: 100 };
const DEFAULT_INSTANCE_SIZE = { w: 200, h: 120 };

export class ComponentEdits {
  /** Where each imported component comes from, as the host tells it. */
  private readonly hints = new Map<string, string>();

  constructor(private readonly session: EditSession) {}

  list(): ComponentInfo[] {
    const s = this.session;
    const counts = new Map<string, number>();
    for (const call of walkInstances(s.currentPage.elements)) {
      counts.set(call.componentName, (counts.get(call.componentName) ?? 0) + 1);
    }
    const local = new Set(s.doc.components.map((c) => c.name));
    const info = (def: ComponentDef, origin: "local" | "imported"): ComponentInfo => {
      const entry: ComponentInfo = {
        name: def.name,
        params: [...def.params],
        origin,
        definition: def,
        instanceCount: counts.get(def.name) ?? 0,
      };
      const hint = origin === "imported" ? this.hints.get(def.name) : undefined;
      if (hint !== undefined) entry.hint = hint;
      return entry;
    };
    return [
      ...s.doc.components.map((d) => info(d, "local")),
      ...s.importedDefs.filter((d) => !local.has(d.name)).map((d) => info(d, "imported")),
    ];
  }

  instances(name?: string): ComponentInstance[] {
    return [...walkInstances(this.session.currentPage.elements)].filter((c) => name === undefined || c.componentName === name);
  }

  tagImportOrigin(name: string, hint: string): void {
    if (hint === "") this.hints.delete(name);
    else this.hints.set(name, hint);
  }

  create(request: { name: string; params?: readonly string[]; body?: SketchItem[] }): ComponentDef {
    const s = this.session;
    if (s.isReadonly) throw new Error("editor is readonly");
    checkComponentName(request.name);
    const params = cleanParams(request.name, request.params ?? []);
    if (this.taken(request.name)) throw new ComponentMutationError(`Component "${request.name}" already exists`);
    const body: SketchItem[] =
      request.body && request.body.length > 0
        ? request.body.map((i) => cloneItem(i))
        : [{ id: "c0", type: "box", x: 0, y: 0, ...DEFAULT_BODY_BOX, label: "", attrs: {} }];
    const before = s.beforeText(true);
    const def: ComponentDef = { name: request.name, params, body };
    s.doc.components.push(def);
    s.changed(before);
    return def;
  }

  delete(name: string, options: { deleteInstances?: boolean } = {}): void {
    const s = this.session;
    if (s.isReadonly) return;
    if (s.editing?.name === name) return s.refuse(`Cannot delete component "${name}" while editing it`);
    const index = s.doc.components.findIndex((c) => c.name === name);
    if (index < 0) return s.refuse(`Unknown component "${name}"`);
    const count = countCalls(s.doc, name);
    if (count > 0 && !options.deleteInstances) {
      throw new ComponentMutationError(
        `Cannot delete component "${name}": ${count} instance(s) still reference it. Pass { deleteInstances: true } to drop them.`,
      );
    }
    const before = s.beforeText(true);
    const { removed, bodiesChanged } = removeCalls(s.doc, name);
    s.doc.components.splice(index, 1);
    s.rebuildEditingPage();
    s.selected = new Set([...s.selected].filter((id) => !removed.has(id)));
    s.emitSelect();
    // Expansions of the components that called it still show it until they are expanded anew.
    if (bodiesChanged) s.reparseAndCommit(before);
    else s.changed(before);
  }

  rename(from: string, to: string): void {
    const s = this.session;
    if (s.isReadonly || from === to) return;
    const def = s.doc.components.find((c) => c.name === from);
    if (!def) return;
    checkComponentName(to);
    if (this.taken(to)) throw new ComponentMutationError(takenNameMessage(to));
    const before = s.beforeText(true);
    def.name = to;
    renameCalls(s.doc, from, to);
    if (s.editing?.name === from) {
      s.editing = { name: to, page: renamedEditingPage(s.editing.page, to) };
      s.events.emit("page", { pageId: s.editing.page.id });
    }
    s.changed(before);
  }

  updateDef(
    name: string,
    change: { params?: readonly string[]; shell?: ComponentShell | null; defaults?: ComponentDefaults | null },
  ): void {
    const s = this.session;
    if (s.isReadonly) return;
    const def = s.doc.components.find((c) => c.name === name);
    if (!def) return s.refuse(`Unknown component "${name}"`);
    const params = change.params === undefined ? undefined : cleanParams(name, change.params);
    const before = s.beforeText(true);
    if (params !== undefined) {
      def.params = params;
      dropParams(s.doc, name, params);
    }
    if (change.shell === null) delete def.shell;
    else if (change.shell !== undefined) def.shell = { ...change.shell };
    if (change.defaults === null) delete def.defaults;
    else if (change.defaults !== undefined) def.defaults = { ...change.defaults };
    s.reparseAndCommit(before);
  }

  addInstance(name: string, x: number, y: number, size: { w?: number; h?: number } = {}): string | undefined {
    const s = this.session;
    if (s.isReadonly) return undefined;
    if (s.editing) {
      s.refuse("Cannot add an instance while editing a component body");
      return undefined;
    }
    if (!s.doc.components.some((c) => c.name === name)) {
      s.refuse(`Cannot instantiate "${name}": no such local component`);
      return undefined;
    }
    const before = s.beforeText(true);
    const id = firstFreeId(name, s.allIds());
    const call: ComponentInstance = {
      kind: "component-instance",
      id,
      componentName: name,
      x: coord(x),
      y: coord(y),
      w: coord(size.w ?? DEFAULT_INSTANCE_SIZE.w),
      h: coord(size.h ?? DEFAULT_INSTANCE_SIZE.h),
      params: {},
      expanded: [],
    };
    s.currentPage.elements.push(call);
    return s.reparseAndCommit(before) ? id : undefined;
  }

  updateInstanceParams(id: string, params: Record<string, string>): void {
    const s = this.session;
    if (s.isReadonly) return;
    const call = s.editable(id);
    if (call?.kind !== "component-instance") return;
    const before = s.beforeText(true);
    const next: Record<string, string> = {};
    for (const [key, value] of Object.entries(params)) {
      if (value === "") continue;
      if (!PARAM_PATTERN.test(key)) return s.refuse(`Invalid parameter name "${key}"`);
      setOwn(next, key, value);
    }
    call.params = next;
    s.reparseAndCommit(before);
  }

  promote(request: { ids: readonly string[]; name: string; params?: readonly string[] }): {
    instanceId: string;
    componentName: string;
  } {
    const s = this.session;
    if (s.isReadonly) throw new Error("editor is readonly");
    if (s.editing) throw new Error("Cannot promote to component while editing a component body");
    if (request.ids.length === 0) throw new ComponentMutationError("Cannot promote: no items selected");
    checkComponentName(request.name);
    if (this.taken(request.name)) throw new ComponentMutationError(takenNameMessage(request.name));
    const page = s.currentPage;
    const taken = s.allIds();
    const plan = planPromotion(page, request.ids, request.name, request.params, firstFreeId(request.name, taken));
    const before = s.beforeText(true);
    const touched = new Set<string>();
    for (const item of page.elements) {
      if (isPlaced(item) && plan.lifted.has(item.id)) for (const i of walkDeep([item])) if (isPlaced(i)) touched.add(i.id);
    }
    page.elements = page.elements.filter((i) => !(isPlaced(i) && plan.lifted.has(i.id)));
    page.arrows = page.arrows.filter((a) => !touched.has(a.from) && !touched.has(a.to));
    s.doc.components.push(plan.def);
    page.elements.push(plan.call);
    if (!s.reparse(before)) throw new Error(s.lastRefusal ?? "Cannot promote the selection");
    const first = this.instances(request.name)[0];
    s.selected = new Set(first ? [first.id] : []);
    s.emitSelect();
    s.changed(before);
    return { instanceId: first?.id ?? plan.call.id, componentName: request.name };
  }

  enterEditMode(name: string): void {
    const s = this.session;
    if (s.isReadonly || s.editing?.name === name) return;
    const def = s.doc.components.find((c) => c.name === name);
    if (!def) return s.refuse(`Cannot edit unknown or imported component "${name}"`);
    s.editing = { name, page: editingPageOf(def) };
    s.selected = new Set();
    s.emitSelect();
    s.events.emit("page", { pageId: s.editing.page.id });
    s.relayout();
  }

  exitEditMode(): void {
    const s = this.session;
    if (!s.editing) return;
    s.editing = undefined;
    s.selected = new Set();
    s.emitSelect();
    s.events.emit("page", { pageId: s.currentPage.id });
    s.relayout();
  }

  /** Local and imported names alike: a local one would silently replace the imported one's calls. */
  private taken(name: string): boolean {
    const s = this.session;
    return s.doc.components.some((c) => c.name === name) || s.importedDefs.some((c) => c.name === name);
  }
}
