import { ToastStack } from "../ui/Toast";
import { ChangedOnDiskDialog } from "./dialogs/ChangedOnDiskDialog";
import { UnsavedChangesDialog } from "./dialogs/UnsavedChangesDialog";
import type { ProjectStore } from "./store/projectStore";
import { useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

const unsavedPromptOf = (s: WorkspaceState) => s.unsavedPrompt;
const diskConflictOf = (s: WorkspaceState) => s.diskConflict;

function UnsavedPromptSlot({ store }: { store: ProjectStore }) {
  const prompt = useWorkspaceSlice(store, unsavedPromptOf);
  if (!prompt) return null;
  return (
    <UnsavedChangesDialog
      prompt={prompt}
      onSave={() => void store.promptSave()}
      onDontSave={() => store.promptDontSave()}
      onCancel={() => store.promptCancel()}
    />
  );
}

function ChangedOnDiskSlot({ store }: { store: ProjectStore }) {
  const conflict = useWorkspaceSlice(store, diskConflictOf);
  if (!conflict) return null;
  return <ChangedOnDiskDialog conflict={conflict} onAnswer={(overwrite) => store.answerChangedOnDisk(overwrite)} />;
}

/** The window's toasts and its two prompts: unsaved changes, and a file changed on disk. */
export function WorkspaceNotices({ store }: { store: ProjectStore }) {
  return (
    <>
      <ToastStack />
      <UnsavedPromptSlot store={store} />
      <ChangedOnDiskSlot store={store} />
    </>
  );
}
