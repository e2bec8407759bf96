import { describe, expect, it, vi } from "vitest";
import { readLayoutPrefs } from "./layoutPrefs";
import { sectionCell, StateCell } from "./stateCell";
import { initialTreeSlice, type TreeSlice } from "./treeSection";
import { initialState } from "./workspaceState";

const project = { root: "/p", display_name: "p", has_docs: true };

function cell() {
  const state = new StateCell(initialState(project, readLayoutPrefs()));
  const heard = vi.fn();
  state.subscribe(heard);
  return { state, heard };
}

describe("the state cell", () => {
  it("tells its subscribers of a change, and nobody of a patch that changes nothing", () => {
    const { state, heard } = cell();
    const before = state.getSnapshot();
    state.update({ loading: true, selected: null });
    expect(heard).not.toHaveBeenCalled();
    expect(state.getSnapshot()).toBe(before);
    state.update((s) => ({ editMode: !s.editMode }));
    expect(heard).toHaveBeenCalledOnce();
    expect(state.getSnapshot().editMode).toBe(true);
    expect(state.getSnapshot().docs).toBe(before.docs);
  });

  it("lets a section write its own slice and stops it writing another's", () => {
    const { state } = cell();
    const tree = sectionCell<TreeSlice>(state, initialTreeSlice());
    tree.write({ loading: false });
    expect(state.getSnapshot().loading).toBe(false);
    const drafts = new Map([["index.md", { text: "x", base: "" }]]);
    expect(() => tree.write(() => ({ docs: [], drafts }) as Partial<TreeSlice>)).toThrow(/drafts/);
    expect(state.getSnapshot().drafts.size).toBe(0);
  });
});
