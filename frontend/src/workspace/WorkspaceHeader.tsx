import { ArrowLeft, Eye, PanelLeft, PanelRight, Pencil } from "lucide-react";
import { startWindowDrag } from "../shell/dragRegion";
import { ThemeToggle } from "../theme/ThemeToggle";
import {
  currentEntry,
  type ProjectStore,
  rightPanelPlacement,
  savedHeadings,
  shallowEqual,
  sidebarPlacement,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";
import { keyHint } from "../shared/keyHints";

interface Props {
  store: ProjectStore;
  onLeave: () => void;
}

function headerSlice(s: WorkspaceState) {
  return {
    project: s.project,
    hasEntry: currentEntry(s) !== null,
    hasHeadings: savedHeadings(s).length > 0,
    // What the toggles show and hide is what is on screen, folded panels included.
    sidebarShown: sidebarPlacement(s) !== "hidden",
    editMode: s.editMode,
    flavour: s.flavour,
    rightPanelShown: rightPanelPlacement(s) !== "hidden",
  };
}

const ICON_BUTTON =
  "inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-md text-zinc-500 hover:bg-zinc-200/70 hover:text-zinc-900 disabled:opacity-40 disabled:hover:bg-transparent dark:text-zinc-400 dark:hover:bg-zinc-800 dark:hover:text-zinc-100";

function editHint(hasEntry: boolean, editMode: boolean): string {
  if (!hasEntry) return "Open a doc to edit";
  return editMode ? `Switch to preview (${keyHint("E")})` : `Edit doc (${keyHint("E")})`;
}

function rightPanelHint(editMode: boolean, collapsed: boolean, hasHeadings: boolean): string {
  if (editMode) return `${collapsed ? "Show" : "Hide"} properties (${keyHint("J")})`;
  if (!hasHeadings) return "No headings in this doc";
  return `${collapsed ? "Show" : "Hide"} on-this-page (${keyHint("J")})`;
}

export function WorkspaceHeader({ store, onLeave }: Props) {
  const state = useWorkspaceSlice(store, headerSlice, shallowEqual);
  const { hasEntry, hasHeadings } = state;
  return (
    <header
      onMouseDown={startWindowDrag}
      // Three columns: the project's name stays centred on the window, and each side gets the same
      // width, so neither the editor switch nor the path can run under the name.
      className="grid h-11 shrink-0 grid-cols-[minmax(0,1fr)_auto_minmax(0,1fr)] items-center gap-2 border-b border-zinc-200 px-2 select-none dark:border-zinc-800"
    >
      <div className="flex min-w-0 items-center gap-1" style={{ paddingLeft: "calc(var(--traffic-light-w) - 0.5rem)" }}>
        <button
          type="button"
          onClick={() => store.guard("leave the project", onLeave)}
          className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm text-zinc-600 hover:bg-zinc-200/70 dark:text-zinc-300 dark:hover:bg-zinc-800"
        >
          <ArrowLeft size={14} aria-hidden />
          Projects
        </button>
        <button
          type="button"
          aria-label="Toggle sidebar"
          title={`${state.sidebarShown ? "Hide" : "Show"} sidebar (${keyHint("B")})`}
          onClick={() => store.toggleSidebar()}
          className={ICON_BUTTON}
        >
          <PanelLeft size={16} aria-hidden />
        </button>
      </div>
      <span className="max-w-[30vw] truncate text-sm font-medium" title={state.project.display_name}>
        {state.project.display_name}
      </span>
      <div className="flex min-w-0 items-center justify-end gap-1">
        {state.editMode && hasEntry && (
          <div role="tablist" aria-label="Editor flavor" className="mr-2 flex shrink-0 rounded-md bg-zinc-200/70 p-0.5 text-xs dark:bg-zinc-800">
            {(["rich", "markdown"] as const).map((flavour) => (
              <button
                key={flavour}
                type="button"
                role="tab"
                aria-selected={state.flavour === flavour}
                onClick={() => store.setFlavour(flavour)}
                className={`rounded px-2 py-0.5 ${
                  state.flavour === flavour ? "bg-white shadow-sm dark:bg-zinc-950" : "text-zinc-500 dark:text-zinc-400"
                }`}
              >
                {flavour === "rich" ? "Rich Text" : "Markdown"}
              </button>
            ))}
          </div>
        )}
        <span className="min-w-0 truncate font-mono text-[11px] text-zinc-500" title={state.project.root}>
          {state.project.root}
        </span>
        <button
          type="button"
          aria-label="Toggle edit mode"
          title={editHint(hasEntry, state.editMode)}
          disabled={!hasEntry}
          onClick={() => store.toggleEdit()}
          className={ICON_BUTTON}
        >
          {state.editMode ? <Eye size={16} aria-hidden /> : <Pencil size={16} aria-hidden />}
        </button>
        <button
          type="button"
          aria-label="Toggle right panel"
          title={rightPanelHint(state.editMode, !state.rightPanelShown, hasHeadings)}
          disabled={!state.editMode && !hasHeadings}
          onClick={() => store.toggleRightPanel()}
          className={ICON_BUTTON}
        >
          <PanelRight size={16} aria-hidden />
        </button>
        <ThemeToggle />
      </div>
    </header>
  );
}
