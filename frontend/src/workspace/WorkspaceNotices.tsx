import { Toast } from "../ui/Toast";
import { ChangedOnDiskDialog } from "./dialogs/ChangedOnDiskDialog";
import { UnsavedChangesDialog } from "./dialogs/UnsavedChangesDialog";
import type { ProjectStore } from "./store/projectStore";
import { useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

const toastOf = (s: WorkspaceState) => s.toast;
const unsavedPromptOf = (s: WorkspaceState) => s.unsavedPrompt;
const diskConflictOf = (s: WorkspaceState) => s.diskConflict;

function WorkspaceToast({ store }: { store: ProjectStore }) {
  const toast = useWorkspaceSlice(store, toastOf);
  return <Toast toast={toast} onRemove={() => store.dismissToast()} />;
}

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

/** The window's toast and its two prompts: unsaved changes, and a file changed on disk. */
export function WorkspaceNotices({ store }: { store: ProjectStore }) {
  return (
    <>
      <WorkspaceToast store={store} />
      <UnsavedPromptSlot store={store} />
      <ChangedOnDiskSlot store={store} />
    </>
  );
}
