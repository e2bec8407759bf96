// The project window's dialogs: its modal look, the questions it asks before a page is left or
// overwritten, and the dialogs several features open (the project's image library).
export { BUTTON_DANGER, BUTTON_PLAIN, BUTTON_PRIMARY, Modal } from "./Modal";
export { ChangedOnDiskDialog } from "./ChangedOnDiskDialog";
export { UnsavedChangesDialog } from "./UnsavedChangesDialog";
export { EditorDialogFrame } from "./dialogParts";
export { ImageLibraryDialog } from "./ImageLibraryDialog";
export type { ImageLibraryDialogProps } from "./ImageLibraryDialog";
