import { ToastStack } from "../ui/Toast";
import { ChangedOnDiskDialog, UnsavedChangesDialog } from "./dialogs";
import { type ProjectStore, useWorkspaceSlice, type WorkspaceState } from "./store";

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
